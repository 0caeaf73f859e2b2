// Text in the legacy character sets that scripts name by language, the runs of Unicode text that
// the native set can hold, and the line endings of text files.
#pragma once

#include "foundation/value.h"

#include <string>
#include <string_view>

// The numbers are stored in stack files.
enum class VxCharset : uint8_t {
    Ansi = 0,
    Roman = 1,
    Japanese = 2,
    Chinese = 3,
    Korean = 4,
    Arabic = 5,
    Hebrew = 6,
    Russian = 7,
    Turkish = 8,
    Bulgarian = 9,
    Ukrainian = 10,
    Polish = 11,
    Greek = 12,
    SimpleChinese = 13,
    Thai = 14,
    Vietnamese = 15,
    Lithuanian = 16,
    Unicode = 17, // UTF-16 in host order.
    Utf8 = 18,
};

// An unknown name is `Ansi`; an unknown number has the empty name. The name is borrowed.
VxCharset VxUtilCharsetNameToId(VxStringRef name);
VxNameRef VxUtilCharsetIdToName(VxCharset charset);

// To and from UTF-16 in host order.
[[nodiscard]] bool VxUtilCharsetDataToUnicode(VxDataRef data, VxCharset charset, VxOwnedData& unicode);
[[nodiscard]] bool VxUtilUnicodeDataToCharset(VxDataRef unicode, VxCharset charset, VxOwnedData& data);

// Identifies an encoding as RTF does. All values but these two belong to the system interface.
enum class VxTextEncodingId : uint32_t {
    Undefined = 0, // Decodes to nothing.
    Latin1 = 1,    // Every byte is its own code point.
};

[[nodiscard]] bool VxUtilBytesToUnicode(VxTextEncodingId encoding, std::string_view bytes, std::u16string& unicode);

// Takes the leading run of `text` that has a native form, or the one that has none, and returns
// its length. `native` receives the native form, and so is empty for a run of the second kind.
size_t VxUtilUnicodeToNativeRun(std::u16string_view text, std::string& native);

// Keyboard code marks a native character, as opposed to a code point, with this bit.
constexpr uint32_t kVxNativeCharCodeTag = 0x1000000;

// The lower-case form of a key's character code.
uint32_t VxUtilFoldCharCode(uint32_t code);

// As text files are written: every line feed becomes a carriage return.
[[nodiscard]] bool VxUtilStringLineEndingsToCR(VxStringRef text, VxOwnedString& converted);

// As text files are read: CR LF, LF CR, CR and U+2029 become LF, and U+2028 a vertical tab.
[[nodiscard]] bool VxUtilStringNormalizeLineEndings(VxStringRef text, VxOwnedString& normalized);
