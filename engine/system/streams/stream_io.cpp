#include "engine/system/streams/stream_io.h"

#include "engine/core/machine_stack.h"
#include "foundation/data.h"
#include "foundation/name.h"
#include "foundation/string.h"

#include <algorithm>
#include <bit>

static_assert(std::endian::native == std::endian::little, "Reals are stored as a little-endian host holds them.");

const std::array<uint8_t, 256> VxIsoToNativeTable = {
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0xAD, 0xB0, //
    0xB2, 0xB3, 0xB6, 0xB7, 0xB8, 0xB9, 0xBA, 0xBD, 0xC3, 0xC5, 0x1A, 0xC6, 0xD7, 0xDA, 0xDE, 0xDF, //
    0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2A, 0x2B, 0x2C, 0x2D, 0x2E, 0x2F, //
    0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F, //
    0x40, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4A, 0x4B, 0x4C, 0x4D, 0x4E, 0x4F, //
    0x50, 0x51, 0x52, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5A, 0x5B, 0x5C, 0x5D, 0x5E, 0x5F, //
    0x60, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6A, 0x6B, 0x6C, 0x6D, 0x6E, 0x6F, //
    0x70, 0x71, 0x72, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7A, 0x7B, 0x7C, 0x7D, 0x7E, 0x7F, //
    0xF0, 0xF5, 0xE2, 0xC4, 0xE3, 0xC9, 0xA0, 0xE0, 0xF6, 0xE4, 0x01, 0xDC, 0xCE, 0xF9, 0xFA, 0xFB, //
    0xFD, 0xD4, 0xD5, 0xD2, 0xD3, 0xA5, 0xD0, 0xD1, 0xF7, 0xAA, 0x02, 0xDD, 0xCF, 0xFE, 0xFF, 0xD9, //
    0xCA, 0xC1, 0xA2, 0xA3, 0xDB, 0xB4, 0x03, 0xA4, 0xAC, 0xA9, 0xBB, 0xC7, 0xC2, 0x04, 0xA8, 0xF8, //
    0xA1, 0xB1, 0x05, 0x06, 0xAB, 0xB5, 0xA6, 0xE1, 0xFC, 0x07, 0xBC, 0xC8, 0x0B, 0x0C, 0x0E, 0xC0, //
    0xCB, 0xE7, 0xE5, 0xCC, 0x80, 0x81, 0xAE, 0x82, 0xE9, 0x83, 0xE6, 0xE8, 0xED, 0xEA, 0xEB, 0xEC, //
    0x0F, 0x84, 0xF1, 0xEE, 0xEF, 0xCD, 0x85, 0x10, 0xAF, 0xF4, 0xF2, 0xF3, 0x86, 0x11, 0x12, 0xA7, //
    0x88, 0x87, 0x89, 0x8B, 0x8A, 0x8C, 0xBE, 0x8D, 0x8F, 0x8E, 0x90, 0x91, 0x93, 0x92, 0x94, 0x95, //
    0x13, 0x96, 0x98, 0x97, 0x99, 0x9B, 0x9A, 0xD6, 0xBF, 0x9D, 0x9C, 0x9E, 0x9F, 0x14, 0x15, 0xD8, //
};

namespace {

constexpr size_t kPieceSize = 64 * 1024;

constexpr uint32_t kLargestOneWordValue = 0x3FFF;
constexpr uint32_t kLargestCompactValue = 0x7FFFFFFF;
constexpr uint16_t kSecondWordFollows = 0x8000;
constexpr int kFirstWordBits = 15;

template<typename Integer>
VxIOStatus readAs(VxFileHandle& file, uint32_t& length)
{
    Integer stored;
    VX_IO_TRY(VxIoReadInteger(file, stored));
    length = stored;
    return VxIOStatus::Normal;
}

VxIOStatus readLength(VxFileHandle& file, uint8_t width, uint32_t& length)
{
    if (width == 1)
        return readAs<uint8_t>(file, length);
    return width == 2 ? readAs<uint16_t>(file, length) : readAs<uint32_t>(file, length);
}

VxIOStatus writeLength(VxFileHandle& file, uint8_t width, size_t length)
{
    if (length >> 8 * width != 0)
        return VxIOStatus::Error;
    if (width == 1)
        return VxIoWriteUInt8(file, static_cast<uint8_t>(length));
    return width == 2 ? VxIoWriteUInt16(file, static_cast<uint16_t>(length))
                      : VxIoWriteUInt32(file, static_cast<uint32_t>(length));
}

std::string_view upToZero(std::string_view bytes)
{
    return bytes.substr(0, bytes.find('\0'));
}

VxIOStatus decode(std::string_view bytes, VxStringEncoding encoding, VxOwnedString& string)
{
    return VxIOStatusOf(VxStringCreateWithBytes(bytes.data(), bytes.size(), encoding, string.out()));
}

VxStringRef orEmpty(VxStringRef string)
{
    return string ? string : kVxEmptyString;
}

} // namespace

void VxIoTranslateToNative(std::string& text)
{
    for (char& character : text)
        character = static_cast<char>(VxIsoToNativeTable[static_cast<uint8_t>(character)]);
}

bool VxIoNestingGuard::isTooDeep() const
{
    return m_depth > kVxIoMaxNesting || VxMachineStackExhausted();
}

// Bytes

VxIOStatus VxIoReadBytes(VxFileHandle& file, size_t length, std::string& bytes)
{
    bytes.clear();
    while (bytes.size() < length) {
        const size_t done = bytes.size();
        bytes.resize(std::min(length, 2 * done + kPieceSize));
        VX_IO_TRY(VxIoRead(file, bytes.data() + done, bytes.size() - done));
    }
    return VxIOStatus::Normal;
}

VxIOStatus VxIoReadData(VxFileHandle& file, size_t length, VxOwnedData& data)
{
    std::string bytes;
    VX_IO_TRY(VxIoReadBytes(file, length, bytes));
    return VxIOStatusOf(VxDataCreateWithBytes(bytes.data(), bytes.size(), data.out()));
}

VxIOStatus VxIoSkip(VxFileHandle& file, size_t length)
{
    std::array<uint8_t, 4096> scratch;
    while (length > 0) {
        const size_t piece = std::min(length, scratch.size());
        VX_IO_TRY(VxIoRead(file, scratch.data(), piece));
        length -= piece;
    }
    return VxIOStatus::Normal;
}

// Numbers

VxIOStatus VxIoPatchUInt32(VxFileHandle& file, int64_t offset, uint32_t value)
{
    const uint32_t bigEndian = __builtin_bswap32(value);
    return VxSystemWriteFileAt(&bigEndian, sizeof bigEndian, offset, file);
}

VxIOStatus VxIoReadCompactUInt32(VxFileHandle& file, uint32_t& value)
{
    uint16_t low;
    uint16_t high = 0;
    VX_IO_TRY(VxIoReadUInt16(file, low));
    if (low & kSecondWordFollows)
        VX_IO_TRY(VxIoReadUInt16(file, high));
    value = uint32_t{high} << kFirstWordBits | (low & (kSecondWordFollows - 1u));
    return VxIOStatus::Normal;
}

VxIOStatus VxIoWriteCompactUInt32(VxFileHandle& file, uint32_t value)
{
    if (value <= kLargestOneWordValue)
        return VxIoWriteUInt16(file, static_cast<uint16_t>(value));
    if (value > kLargestCompactValue)
        return VxIOStatus::Error;
    return VxIoWriteIntegers(file, static_cast<uint16_t>(value | kSecondWordFollows),
                             static_cast<uint16_t>(value >> kFirstWordBits));
}

VxIOStatus VxIoReadDouble(VxFileHandle& file, double& value)
{
    return VxIoRead(file, &value, sizeof value);
}

VxIOStatus VxIoWriteDouble(VxFileHandle& file, double value)
{
    return VxIoWrite(file, &value, sizeof value);
}

VxIOStatus VxIoWriteFloat(VxFileHandle& file, float value)
{
    return VxIoWrite(file, &value, sizeof value);
}

VxIOStatus VxIoReadColor(VxFileHandle& file, VxColor& color)
{
    uint16_t red, green, blue;
    VX_IO_TRY(VxIoReadIntegers(file, red, green, blue));
    color = VxColorFromComponents(red, green, blue);
    return VxIOStatus::Normal;
}

VxIOStatus VxIoWriteColor(VxFileHandle& file, const VxColor& color)
{
    return VxIoWriteIntegers(file, color.red, color.green, color.blue);
}

// Strings

VxIOStatus VxIoReadLegacyString(VxFileHandle& file, std::string& bytes, uint8_t width, bool terminated, bool translate)
{
    uint32_t length;
    VX_IO_TRY(readLength(file, width, length));
    VX_IO_TRY(VxIoReadBytes(file, length, bytes));
    if (terminated && length != 0)
        bytes.pop_back();
    if (translate && VxIoForeignCharset)
        VxIoTranslateToNative(bytes);
    return VxIOStatus::Normal;
}

VxIOStatus VxIoWriteLegacyString(VxFileHandle& file, std::string_view bytes, uint8_t width, bool terminated)
{
    if (bytes.empty())
        return writeLength(file, width, 0);
    if (width == 1)
        bytes = bytes.substr(0, UINT8_MAX - terminated);
    VX_IO_TRY(writeLength(file, width, bytes.size() + terminated));
    VX_IO_TRY(VxIoWrite(file, bytes.data(), bytes.size()));
    return terminated ? VxIoWriteUInt8(file, 0) : VxIOStatus::Normal;
}

VxIOStatus VxIoReadLegacyCString(VxFileHandle& file, std::string& native, uint8_t width)
{
    VX_IO_TRY(VxIoReadLegacyString(file, native, width, true, true));
    native.resize(upToZero(native).size());
    return VxIOStatus::Normal;
}

VxIOStatus VxIoWriteCString(VxFileHandle& file, std::string_view native, uint8_t width)
{
    return VxIoWriteLegacyString(file, upToZero(native), width, true);
}

VxIOStatus VxIoReadUtf8CString(VxFileHandle& file, VxOwnedString& string, uint8_t width)
{
    std::string bytes;
    VX_IO_TRY(VxIoReadLegacyString(file, bytes, width, true, false));
    return decode(upToZero(bytes), VxStringEncoding::Utf8, string);
}

VxIOStatus VxIoWriteUtf8CString(VxFileHandle& file, VxStringRef string, uint8_t width)
{
    return VxIoWriteCString(file, VxStringConvertToUTF8(orEmpty(string)), width);
}

VxIOStatus VxIoReadStringValue(VxFileHandle& file, VxOwnedString& string, bool unicode, uint8_t width)
{
    if (!unicode)
        return VxIoReadEncodedString(file, string, false, width);
    uint32_t length;
    std::string bytes;
    VX_IO_TRY(VxIoReadCompactUInt32(file, length));
    VX_IO_TRY(VxIoReadBytes(file, length, bytes));
    return decode(bytes, VxStringEncoding::Utf8, string);
}

VxIOStatus VxIoWriteStringValue(VxFileHandle& file, VxStringRef string, bool unicode, uint8_t width)
{
    if (!unicode)
        return VxIoWriteEncodedString(file, string, false, width);
    const std::string bytes = VxStringConvertToUTF8(orEmpty(string));
    VX_IO_TRY(VxIoWriteCompactUInt32(file, static_cast<uint32_t>(std::min<size_t>(bytes.size(), UINT32_MAX))));
    return VxIoWrite(file, bytes.data(), bytes.size());
}

VxIOStatus VxIoReadNameValue(VxFileHandle& file, VxOwnedName& name, bool unicode, uint8_t width)
{
    VxOwnedString string;
    VX_IO_TRY(VxIoReadStringValue(file, string, unicode, width));
    return VxIOStatusOf(VxNameCreate(string, name.out()));
}

VxIOStatus VxIoWriteNameValue(VxFileHandle& file, VxNameRef name, bool unicode, uint8_t width)
{
    return VxIoWriteStringValue(file, name ? VxNameGetString(name) : nullptr, unicode, width);
}

VxIOStatus VxIoReadEncodedString(VxFileHandle& file, VxOwnedString& string, bool utf16, uint8_t width)
{
    std::string bytes;
    VX_IO_TRY(VxIoReadLegacyString(file, bytes, width, true, !utf16));
    return decode(bytes, utf16 ? VxStringEncoding::Utf16BigEndian : VxStringEncoding::Native, string);
}

VxIOStatus VxIoWriteEncodedString(VxFileHandle& file, VxStringRef string, bool utf16, uint8_t width)
{
    std::string bytes;
    if (!VxStringConvertToBytes(orEmpty(string), utf16 ? VxStringEncoding::Utf16BigEndian : VxStringEncoding::Native,
                                bytes))
        return VxIOStatus::Error;
    return VxIoWriteLegacyString(file, bytes, width, true);
}

VxIOStatus VxIoReadEncodedName(VxFileHandle& file, VxOwnedName& name, bool utf16, uint8_t width)
{
    VxOwnedString string;
    VX_IO_TRY(VxIoReadEncodedString(file, string, utf16, width));
    return VxIOStatusOf(VxNameCreate(string, name.out()));
}
