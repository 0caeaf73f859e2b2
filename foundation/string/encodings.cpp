/*
 * Converts strings to and from bytes in the supported encodings. Decoding turns the bytes into
 * UTF-16 units, unless they can be taken as native characters directly, and leaves
 * VxStringCreateWithText to choose the stored form. Encoding reads the string through a view or a
 * converted copy and builds a std::string, which VxStringEncode then wraps as data. The functions
 * that release their input do so only on success, so after a failure the caller still owns it.
 */
#include <algorithm>
#include <bit>

#include "foundation/data.h"
#include "foundation/memory.h"
#include "foundation/string.h"
#include "foundation/unicode/utf8.h"

namespace {

using Encoding = VxStringEncoding;

// Encodings that name no byte order get the machine's own, for which readUnits and writeUnits swap
// nothing.
std::endian byteOrderOf(Encoding encoding)
{
    switch (encoding) {
    case Encoding::Utf16LittleEndian:
    case Encoding::Utf32LittleEndian: return std::endian::little;
    case Encoding::Utf16BigEndian:
    case Encoding::Utf32BigEndian: return std::endian::big;
    default: return std::endian::native;
    }
}

// Works in place, one unit at a time: as char16_t, the bytes 20 AC become AC 20. Reversing twice
// restores the bytes, so reading and writing share it.
template<typename Unit>
void reverseBytesOfEach(char* bytes, size_t unitCount)
{
    for (size_t index = 0; index < unitCount; ++index, bytes += sizeof(Unit))
        std::reverse(bytes, bytes + sizeof(Unit));
}

// An incomplete last unit is ignored.
template<typename Unit>
std::basic_string<Unit> readUnits(std::string_view bytes, std::endian order)
{
    // The bytes are copied into real units rather than read through a cast pointer, since the
    // input need not be aligned for Unit. Seven bytes read as char16_t give three units, and the
    // last byte is left out.
    std::basic_string<Unit> units(bytes.size() / sizeof(Unit), 0);
    char* target = reinterpret_cast<char*>(units.data());
    bytes.copy(target, units.size() * sizeof(Unit));
    if (order != std::endian::native)
        reverseBytesOfEach<Unit>(target, units.size());
    return units;
}

template<typename Unit>
std::string writeUnits(const std::basic_string<Unit>& units, std::endian order)
{
    std::string bytes(reinterpret_cast<const char*>(units.data()), units.size() * sizeof(Unit));
    if (order != std::endian::native)
        reverseBytesOfEach<Unit>(bytes.data(), units.size());
    return bytes;
}

std::u16string fromUTF32(const std::u32string& codepoints)
{
    std::u16string units;
    // Only a lower bound, as a codepoint above U+FFFF takes two units.
    units.reserve(codepoints.size());
    for (const char32_t codepoint : codepoints) {
        char16_t pair[2];
        // A value past the last codepoint is replaced first, so that it is not split into
        // meaningless surrogates. U+1F600 gives the pair D83D DE00 and both units are appended;
        // U+0041 gives one.
        const bool both =
            VxUnicodeCodepointToSurrogates(codepoint <= kVxLastCodepoint ? codepoint : kVxReplacementCharacter, pair);
        units.append(pair, both ? 2 : 1);
    }
    return units;
}

std::u16string fromSingleBytes(std::string_view bytes, Encoding encoding)
{
    std::u16string units(bytes.size(), 0);
    // The uint8_t parameter keeps bytes above 0x7F positive where char is signed: 0xE9 becomes
    // U+00E9, not U+FFE9.
    std::ranges::transform(bytes, units.begin(), [=](uint8_t byte) {
        return encoding == Encoding::Windows1252 ? VxUnicodeMapFromWindows1252(byte) : char16_t(byte);
    });
    return units;
}

// Gives one byte for each UTF-16 unit, so offsets are kept, and puts kVxNativeLossChar where a
// unit has no byte. In Ascii and Latin1 a surrogate pair therefore becomes two loss characters.
std::string toSingleBytes(VxTextView text, Encoding encoding)
{
    const char16_t last = encoding == Encoding::Ascii ? kVxFirstNonAscii - 1 : UINT8_MAX;
    std::string bytes(text.length(), 0);
    for (uint32_t index = 0; index < text.length(); ++index) {
        // This cut-down value is used only when the unit is found to fit; for Windows1252 the
        // mapping function supplies the byte.
        uint8_t byte = uint8_t(text[index]);
        const bool exact =
            encoding == Encoding::Windows1252 ? VxUnicodeMapToWindows1252(text[index], byte) : text[index] <= last;
        bytes[index] = char(exact ? byte : kVxNativeLossChar);
    }
    return bytes;
}

std::string toUTF8(std::u16string_view units)
{
    // The first call has no target and only measures; the second fills a buffer of exactly that
    // size.
    std::string bytes(VxUnicodeCharsToUTF8(units.data(), units.size(), nullptr, 0), 0);
    VxUnicodeCharsToUTF8(units.data(), units.size(), reinterpret_cast<uint8_t*>(bytes.data()), bytes.size());
    return bytes;
}

bool createWithUnits(const std::u16string& units, VxStringRef& string)
{
    return VxStringCreateWithText(VxTextView(units), string);
}

} // namespace

bool VxStringCreateWithUTF8(std::string_view utf8, VxStringRef& string)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(utf8.data());
    // ASCII bytes are the same in native form, so they need no decoding.
    if (VxUnicodeBytesAreAscii(bytes, utf8.size()))
        return VxStringCreateWithText(VxTextView(utf8), string);

    // No byte gives more than one unit.
    std::u16string units(utf8.size(), 0);
    // Shrinks the buffer to the units really produced: "é€" is five bytes but two units.
    units.resize(VxUnicodeCharsFromUTF8(bytes, utf8.size(), units.data(), units.size()));
    return createWithUnits(units, string);
}

bool VxStringCreateWithBytes(const void* bytes, size_t count, Encoding encoding, VxStringRef& string)
{
    // Answered before the pointer is used, so `bytes` may be null when count is 0.
    if (count == 0)
        return VxStringCopy(kVxEmptyString, string);

    const std::string_view encoded(static_cast<const char*>(bytes), count);
    switch (encoding) {
    case Encoding::Ascii:
    case Encoding::Native: return VxStringCreateWithText(VxTextView(encoded), string);
    case Encoding::Windows1252:
    case Encoding::Latin1: return createWithUnits(fromSingleBytes(encoded, encoding), string);
    case Encoding::Utf8: return VxStringCreateWithUTF8(encoded, string);
    case Encoding::Utf16LittleEndian:
    case Encoding::Utf16BigEndian:
    // UTF-16 input does not have to end up in Unicode form: units that all fit native are stored
    // as native.
    case Encoding::Utf16: return createWithUnits(readUnits<char16_t>(encoded, byteOrderOf(encoding)), string);
    case Encoding::Utf32LittleEndian:
    case Encoding::Utf32BigEndian:
    case Encoding::Utf32:
        return createWithUnits(fromUTF32(readUnits<char32_t>(encoded, byteOrderOf(encoding))), string);
    }
    // Reached only by a value that is none of the encodings above.
    return false;
}

bool VxStringCreateWithBytesAndRelease(void* bytes, size_t count, Encoding encoding, VxStringRef& string)
{
    // The count is checked before it is narrowed to 32 bits, where 4294967297 would turn into 1.
    // Within the limit the string takes the buffer over without decoding; otherwise the bytes are
    // decoded into a new string and then freed.
    if ((encoding == Encoding::Ascii || encoding == Encoding::Native) && count <= kVxStringMaxLength)
        return VxStringCreateWithNativeCharsAndRelease(static_cast<VxNativeChar*>(bytes), uint32_t(count), string);
    if (!VxStringCreateWithBytes(bytes, count, encoding, string))
        return false;
    VxMemoryDeallocate(bytes);
    return true;
}

bool VxStringConvertToBytes(VxStringRef self, Encoding encoding, std::string& bytes)
{
    switch (encoding) {
    case Encoding::Native: bytes = VxStringConvertToNative(self); return true;
    case Encoding::Ascii:
    case Encoding::Windows1252:
    case Encoding::Latin1: bytes = toSingleBytes(VxStringGetView(self), encoding); return true;
    case Encoding::Utf8: bytes = VxStringConvertToUTF8(self); return true;
    case Encoding::Utf16LittleEndian:
    case Encoding::Utf16BigEndian:
    case Encoding::Utf16: bytes = writeUnits(VxStringConvertToUnicode(self), byteOrderOf(encoding)); return true;
    case Encoding::Utf32LittleEndian:
    case Encoding::Utf32BigEndian:
    case Encoding::Utf32:
        // The only conversion here that can report failure, which it does for a lead surrogate
        // without its partner; `bytes` is then left as it was.
        if (std::u32string codepoints; VxStringConvertToUTF32(self, codepoints)) {
            bytes = writeUnits(codepoints, byteOrderOf(encoding));
            return true;
        }
        break;
    }
    return false;
}

bool VxStringEncode(VxStringRef self, Encoding encoding, VxDataRef& data)
{
    // Text already in native form is handed over straight from its storage, without building a
    // std::string in between.
    if (encoding == Encoding::Native && VxStringIsNative(self))
        return VxDataCreateWithBytes(VxStringGetView(self).storage(), self->length, data);
    std::string bytes;
    return VxStringConvertToBytes(self, encoding, bytes) && VxDataCreateWithBytes(bytes.data(), bytes.size(), data);
}

bool VxStringEncodeAndRelease(VxStringRef self, Encoding encoding, VxDataRef& data)
{
    if (!VxStringEncode(self, encoding, data))
        return false;
    // Released only now, as the encoding reads from it.
    VxValueRelease(self);
    return true;
}

bool VxStringDecode(VxDataRef data, Encoding encoding, VxStringRef& string)
{
    return VxStringCreateWithBytes(VxDataGetBytePtr(data), VxDataGetLength(data), encoding, string);
}

bool VxStringDecodeAndRelease(VxDataRef data, Encoding encoding, VxStringRef& string)
{
    if (!VxStringDecode(data, encoding, string))
        return false;
    // The data must outlive the decoding, which reads its bytes in place.
    VxValueRelease(data);
    return true;
}

std::string VxStringConvertToUTF8(VxStringRef self)
{
    const VxTextView text = VxStringGetView(self);
    if (!text.isNative())
        return toUTF8(text.unitsView());
    // Native characters beyond ASCII are not valid UTF-8 as they stand, so such text is widened to
    // UTF-16 first and then encoded.
    if (VxUnicodeBytesAreAscii(text.native(), text.length()))
        return std::string(text.nativeView());
    return toUTF8(VxStringConvertToUnicode(self));
}

std::string VxStringConvertToAscii(VxStringRef self)
{
    return toSingleBytes(VxStringGetView(self), Encoding::Ascii);
}

std::string VxStringConvertToNative(VxStringRef self)
{
    std::string native(self->length, 0);
    VxStringGetNativeChars(self, kVxWholeRange, reinterpret_cast<VxNativeChar*>(native.data()));
    return native;
}

std::u16string VxStringConvertToUnicode(VxStringRef self)
{
    std::u16string units(self->length, 0);
    VxStringGetChars(self, kVxWholeRange, units.data());
    return units;
}

bool VxStringConvertToUTF32(VxStringRef self, std::u32string& codepoints)
{
    const VxTextView text = VxStringGetView(self);
    std::u32string result;
    result.reserve(text.length());
    // Steps by the width of the codepoint just added: two units for a surrogate pair, otherwise
    // one.
    for (uint32_t index = 0; index < text.length(); index += VxUnicodeCodepointWidth(result.back())) {
        result += text.codepointAt(index);
        // A lead surrogate that comes back by itself had no trail after it, so D83D 0041 fails. As
        // the very last unit it is accepted and kept as it is.
        if (VxUnicodeIsLeadSurrogate(result.back()) && index + 1 < text.length())
            return false;
    }
    // Handed over only at the end, so a failure leaves the caller's string unchanged.
    codepoints = std::move(result);
    return true;
}

bool VxStringNormalizeAndConvertToNative(VxStringRef self, std::string& native)
{
    // Composing first lets a letter and its accent become one character: "e" followed by U+0301
    // turns into "é" and gives one native byte instead of two.
    VxOwnedString composed;
    if (!VxStringNormalizedCopyNFC(self, composed.out()))
        return false;
    native = VxStringConvertToNative(composed);
    return true;
}
