/*
 * Builds strings from text views, raw characters, data, pieces and buffers handed over by the
 * caller. Several entry points just wrap their arguments in a view for VxStringCreateWithText,
 * which shares existing strings for empty text and a lone native character, and otherwise stores
 * text in native form when it fits. The rest choose a form first, allocate for the full length and
 * fill the storage directly. Functions that return bool report failure with false, while those
 * that return an owned string give the empty string instead.
 */
#include <algorithm>

#include "foundation/data.h"
#include "foundation/error.h"
#include "foundation/memory.h"
#include "foundation/string/storage.h"

using VxStringStorage::Form;

namespace {

// A failure is swallowed here, so the caller cannot tell it from text that was empty.
VxOwnedString createOrEmpty(VxTextView text)
{
    VxOwnedString string;
    return VxStringCreateWithText(text, string.out()) ? std::move(string) : VxRetained(kVxEmptyString);
}

bool join(VxTextView first, VxTextView separator, VxTextView second, VxStringRef& string)
{
    // The two strings are judged by the form they are held in, but the separator by its content,
    // since it may arrive as a UTF-16 unit. A comma given as char16_t therefore still lets two
    // native strings join into a native one.
    const bool native = first.isNative() && second.isNative() && VxStringStorage::fitsNative(separator);
    // Summed in 64 bits, so that a total beyond UINT32_MAX reaches the allocation unwrapped.
    const uint64_t length = uint64_t(first.length()) + separator.length() + second.length();
    if (!VxStringStorage::allocate(length, native ? Form::Native : Form::Unicode, string))
        return false;
    // The three writes fill the allocated length exactly: "a", "," and "bc" go to offsets 0, 1 and
    // 2 of four.
    VxStringStorage::write(string, 0, first);
    VxStringStorage::write(string, first.length(), separator);
    VxStringStorage::write(string, first.length() + separator.length(), second);
    return true;
}

} // namespace

bool VxStringCreateWithText(VxTextView text, VxStringRef& string)
{
    // A view without storage counts as empty whatever length it claims. The shared string is
    // retained, so the caller owns a reference just as it would to a new string.
    if (text.empty() || text.storage() == nullptr) {
        string = VxValueRetain(kVxEmptyString);
        return true;
    }
    // Only a view already in native form takes this way; a single UTF-16 unit goes on to the
    // creation below, even if it fits native.
    if (text.length() == 1 && text.isNative()) {
        string = VxValueRetain(VxStringStorage::oneNativeCharacter(text.native()[0]));
        return true;
    }
    return VxStringStorage::create(text, VxStringStorage::fitsNative(text) ? Form::Native : Form::Unicode, string);
}

bool VxStringCreateWithNativeChars(const VxNativeChar* chars, uint32_t count, VxStringRef& string)
{
    return VxStringCreateWithText({chars, count}, string);
}

bool VxStringCreateWithNativeChars(const char* chars, uint32_t count, VxStringRef& string)
{
    return VxStringCreateWithText({reinterpret_cast<const VxNativeChar*>(chars), count}, string);
}

bool VxStringCreateWithCString(const char* nativeOrNull, VxStringRef& string)
{
    return VxStringCreateWithText(VxTextView(nativeOrNull ? nativeOrNull : ""), string);
}

// The first byte is the count, so it must be readable even for empty text, and at most 255
// characters can follow.
bool VxStringCreateWithPascalString(const uint8_t* lengthAndChars, VxStringRef& string)
{
    return VxStringCreateWithText({lengthAndChars + 1, lengthAndChars[0]}, string);
}

bool VxStringCreateWithChars(const char16_t* units, uint32_t count, VxStringRef& string)
{
    return VxStringCreateWithText({units, count}, string);
}

bool VxStringCreateWithWString(const char16_t* units, VxStringRef& string)
{
    return VxStringCreateWithText(VxTextView(units), string);
}

bool VxStringCreateWithLatin1Data(VxDataRef data, VxStringRef& string)
{
    const uint32_t length = VxDataGetLength(data);
    if (length == 0)
        return VxStringCopy(kVxEmptyString, string);
    // The string is made in Unicode form even when every byte is ASCII; each byte is widened to
    // the unit of the same number, as 0xE9 to U+00E9.
    if (!VxStringStorage::allocate(length, Form::Unicode, string))
        return false;
    std::copy_n(VxDataGetBytePtr(data), length, VxStringStorage::units(string));
    return true;
}

// On success the buffer belongs to the string, or has been freed if count is 0, so the caller must
// not touch it again.
bool VxStringCreateWithNativeCharBufferAndRelease(VxNativeChar* buffer, uint32_t count, uint32_t bufferSize,
                                                  VxStringRef& string)
{
    if (count == 0) {
        VxMemoryDeallocate(buffer);
        return VxStringCopy(kVxEmptyString, string);
    }
    if (count > kVxStringMaxLength)
        return VxErrorThrowOutOfMemory();

    // The string object is made before the buffer is touched, and nothing after the reallocation
    // can fail, so false is never returned once the buffer has moved.
    VxOwnedString created;
    if (!VxStringStorage::allocate(0, Form::Native, created.out()))
        return false;
    // The terminating zero needs a place after the characters: 5 characters in a buffer of 5 make
    // it grow to 6.
    if (bufferSize <= count) {
        bufferSize = count + 1;
        if (!VxMemoryReallocateArray(buffer, bufferSize))
            return false;
    }
    buffer[count] = 0;
    string = created.take();
    string->chars = buffer;
    string->length = count;
    // Capacity leaves out the terminator, so a buffer of 16 gives a capacity of 15.
    string->capacity = std::min(bufferSize - 1, kVxStringMaxLength);
    return true;
}

// Passing count as the buffer size means that a buffer with characters is always reallocated, to
// make room for the terminator.
bool VxStringCreateWithNativeCharsAndRelease(VxNativeChar* buffer, uint32_t count, VxStringRef& string)
{
    return VxStringCreateWithNativeCharBufferAndRelease(buffer, count, count, string);
}

bool VxStringCreateWithStrings(VxStringRef& string, VxStringRef first, VxStringRef second)
{
    return join(VxStringGetView(first), VxTextView(""), VxStringGetView(second), string);
}

bool VxStringCreateWithStringsAndSeparator(VxStringRef& string, char16_t separator, VxStringRef first,
                                           VxStringRef second)
{
    return join(VxStringGetView(first), {&separator, 1}, VxStringGetView(second), string);
}

bool VxStringCreateWithNativePieces(std::span<const VxNativePiece> pieces, VxStringRef& string)
{
    uint64_t length = 0;
    for (const VxNativePiece& piece : pieces)
        length += piece.length;
    if (length <= 1) {
        // The one character may follow empty pieces: with lengths 0, 0 and 1 it is taken from the
        // third. Going through VxStringCreateWithText gives the shared string.
        const auto first = std::ranges::find_if(pieces, [](const VxNativePiece& piece) { return piece.length != 0; });
        return VxStringCreateWithText(first == pieces.end() ? VxTextView("") : VxTextView({first->chars, 1}), string);
    }
    if (!VxStringStorage::allocate(length, Form::Native, string))
        return false;
    // The pieces are mostly a few characters each, which a call to copy would cost more than.
    VxNativeChar* next = VxStringStorage::nativeChars(string);
    for (const VxNativePiece& piece : pieces) {
        VxMemoryCopy(next, piece.chars, piece.length);
        next += piece.length;
    }
    return true;
}

VxOwnedString VxStringFromUTF8(std::string_view utf8)
{
    VxOwnedString string;
    return VxStringCreateWithUTF8(utf8, string.out()) ? std::move(string) : VxRetained(kVxEmptyString);
}

// Native bytes are already in the form that they are stored in.
VxOwnedString VxStringFromNative(std::string_view native)
{
    VxOwnedString string;
    // A single character gets a string of its own here, unlike in VxStringCreateWithText.
    if (native.empty() || !VxStringStorage::allocate(native.size(), Form::Native, string.out()))
        return VxRetained(kVxEmptyString);
    std::memcpy(VxStringStorage::nativeChars(string), native.data(), native.size());
    return string;
}

VxOwnedString VxStringFromUTF16(std::u16string_view units)
{
    return createOrEmpty(VxTextView(units));
}
