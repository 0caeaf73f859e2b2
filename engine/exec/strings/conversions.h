// Turning one text into another, or into a fact about it: case, character codes, encodings,
// normal forms, Unicode properties, length and direction.
#pragma once

#include "engine/core/error_codes.h"
#include "foundation/value.h"

#include "engine/exec/method_info.h"
#include <optional>

class VxExecutionContext;
class VxExecValue;

namespace VxExecErrors {
constexpr VxExecError ByteToNumSource{667};
constexpr VxExecError TextDecodeUnknownEncoding{833};
constexpr VxExecError TextEncodeUnknownEncoding{836};
constexpr VxExecError NormalizeTextUnknownForm{838};
constexpr VxExecError CodepointPropertyBadCharacter{840};
constexpr VxExecError CodepointPropertyUnknown{841};
} // namespace VxExecErrors

void VxStringsEvalToLower(VxExecutionContext& context, VxStringRef text, VxOwnedString& result);
void VxStringsEvalToUpper(VxExecutionContext& context, VxStringRef text, VxOwnedString& result);

// The legacy pair: a native character, or under useUnicode the two bytes of a UTF-16 unit.
void VxStringsEvalNumToChar(VxExecutionContext& context, uint32_t code, VxOwnedValue& result);
void VxStringsEvalCharToNum(VxExecutionContext& context, const VxExecValue& character, VxExecValue& result);

void VxStringsEvalNumToNativeChar(VxExecutionContext& context, uint32_t code, VxOwnedString& result);
void VxStringsEvalNativeCharToNum(VxExecutionContext& context, VxStringRef character, uint32_t& result);
void VxStringsEvalNumToUnicodeChar(VxExecutionContext& context, uint32_t code, VxOwnedString& result);
void VxStringsEvalUnicodeCharToNum(VxExecutionContext& context, VxStringRef character, uint32_t& result);
void VxStringsEvalNumToByte(VxExecutionContext& context, uint32_t code, VxOwnedData& result);
void VxStringsEvalByteToNum(VxExecutionContext& context, VxStringRef byte, uint32_t& result);

// The code point of a text that holds exactly one.
std::optional<char32_t> VxStringsGetSingleCodepoint(VxStringRef text);

// Names are matched loosely: "UTF-8", "utf_8" and "Utf 8" are the same.
[[nodiscard]] bool VxStringsLookupEncoding(VxStringRef name, VxStringEncoding& encoding);

void VxStringsEvalTextDecode(VxExecutionContext& context, VxDataRef data, VxStringRef encoding, VxOwnedString& result);
void VxStringsEvalTextEncode(VxExecutionContext& context, VxStringRef text, VxStringRef encoding, VxOwnedData& result);
void VxStringsEvalNormalizeText(VxExecutionContext& context, VxStringRef text, VxStringRef form, VxOwnedString& result);
void VxStringsEvalCodepointProperty(VxExecutionContext& context, VxStringRef character, VxStringRef property,
                                    VxOwnedValue& result);

// Counts characters as the user sees them.
void VxStringsEvalLength(VxExecutionContext& context, VxStringRef text, uint32_t& result);
void VxStringsEvalBidiDirection(VxExecutionContext& context, VxStringRef text, VxOwnedString& result);

// The empty string is not ASCII.
void VxStringsEvalIsAscii(VxExecutionContext& context, VxValueRef value, bool& result);
void VxStringsEvalIsNotAscii(VxExecutionContext& context, VxValueRef value, bool& result);

// The records of the operations above that syntax names.
VX_EXEC_METHOD(VxStringsEvalBidiDirection, "Strings.BidiDirection");
VX_EXEC_METHOD(VxStringsEvalByteToNum, "Strings.ByteToNum");
VX_EXEC_METHOD(VxStringsEvalCharToNum, "Strings.CharToNum");
VX_EXEC_METHOD(VxStringsEvalCodepointProperty, "Strings.CodepointProperty");
VX_EXEC_METHOD(VxStringsEvalIsAscii, "Strings.IsAscii");
VX_EXEC_METHOD(VxStringsEvalLength, "Strings.Length");
VX_EXEC_METHOD(VxStringsEvalNativeCharToNum, "Strings.NativeCharToNum");
VX_EXEC_METHOD(VxStringsEvalNormalizeText, "Strings.NormalizeText");
VX_EXEC_METHOD(VxStringsEvalNumToByte, "Strings.NumToByte");
VX_EXEC_METHOD(VxStringsEvalNumToChar, "Strings.NumToChar");
VX_EXEC_METHOD(VxStringsEvalNumToNativeChar, "Strings.NumToNativeChar");
VX_EXEC_METHOD(VxStringsEvalNumToUnicodeChar, "Strings.NumToUnicodeChar");
VX_EXEC_METHOD(VxStringsEvalTextDecode, "Strings.TextDecode");
VX_EXEC_METHOD(VxStringsEvalTextEncode, "Strings.TextEncode");
VX_EXEC_METHOD(VxStringsEvalToLower, "Strings.ToLower");
VX_EXEC_METHOD(VxStringsEvalToUpper, "Strings.ToUpper");
VX_EXEC_METHOD(VxStringsEvalUnicodeCharToNum, "Strings.UnicodeCharToNum");
