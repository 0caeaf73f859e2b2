#include "engine/system/streams/object_stream.h"

#include "foundation/name.h"
#include "foundation/string.h"

#include <bit>

namespace {

// The first word of a header holds the low 23 bits of the length above the low 8 bits of the tag. A second word holds
// 8 more bits of the length above the other 24 of the tag.
constexpr uint32_t kSecondWordFollows = 0x80000000;
constexpr int kLowTagBits = 8;
constexpr int kHighTagBits = 24;
constexpr int kLowLengthBits = 23;
constexpr uint32_t kLowTagMask = (1u << kLowTagBits) - 1;
constexpr uint32_t kLowLengthMask = (1u << kLowLengthBits) - 1;

std::string encode(VxStringRef string, bool unicode)
{
    if (VxStringIsEmpty(string))
        return {};
    if (unicode)
        return VxStringConvertToUTF8(string);
    const std::string native = VxStringConvertToNative(string);
    return native.substr(0, native.find('\0'));
}

} // namespace

VxIOStatus VxObjectInputStream::spend(uint32_t count)
{
    if (count > m_remaining)
        return VxIOStatus::EndOfFile;
    m_remaining -= count;
    return VxIOStatus::Normal;
}

VxIOStatus VxObjectInputStream::read(void* destination, uint32_t count)
{
    VX_IO_TRY(spend(count));
    return destination ? VxIoRead(m_source, destination, count) : VxIoSkip(m_source, count);
}

VxIOStatus VxObjectInputStream::readBytes(uint32_t count, std::string& bytes)
{
    VX_IO_TRY(spend(count));
    return VxIoReadBytes(m_source, count, bytes);
}

VxIOStatus VxObjectInputStream::skip(uint32_t length)
{
    const uint32_t taken = m_mark - m_remaining;
    return taken > length ? VxIOStatus::Error : read(nullptr, length - taken);
}

VxIOStatus VxObjectInputStream::readTag(uint32_t& tag, uint32_t& length, uint32_t& headerSize)
{
    const uint32_t before = m_remaining;
    VX_IO_TRY(readTag(tag, length));
    headerSize = before - m_remaining;
    return VxIOStatus::Normal;
}

VxIOStatus VxObjectInputStream::readTag(uint32_t& tag, uint32_t& length)
{
    uint32_t first;
    uint32_t second = 0;
    VX_IO_TRY(readUInt32(first));
    if (first & kSecondWordFollows)
        VX_IO_TRY(readUInt32(second));
    tag = second << kLowTagBits | (first & kLowTagMask);
    length = second >> kHighTagBits << kLowLengthBits | (first >> kLowTagBits & kLowLengthMask);
    return VxIOStatus::Normal;
}

VxIOStatus VxObjectInputStream::readFloat32(float& value)
{
    uint32_t bits;
    VX_IO_TRY(readUInt32(bits));
    value = std::bit_cast<float>(bits);
    return VxIOStatus::Normal;
}

VxIOStatus VxObjectInputStream::readFloat64(double& value)
{
    uint64_t bits;
    VX_IO_TRY(readUInt64(bits));
    value = std::bit_cast<double>(bits);
    return VxIOStatus::Normal;
}

VxIOStatus VxObjectInputStream::readColor(VxColor& color)
{
    VX_IO_TRY(spend(3 * sizeof(uint16_t)));
    return VxIoReadColor(m_source, color);
}

VxIOStatus VxObjectInputStream::readUpToZero(std::string& bytes)
{
    for (;;) {
        uint8_t byte;
        VX_IO_TRY(readUInt8(byte));
        if (byte == 0)
            return VxIOStatus::Normal;
        bytes += static_cast<char>(byte);
    }
}

VxIOStatus VxObjectInputStream::readString(VxOwnedString& string, bool unicode)
{
    std::string bytes;
    if (unicode) {
        uint32_t count;
        VX_IO_TRY(readUInt32(count));
        VX_IO_TRY(readBytes(count, bytes));
    } else {
        VX_IO_TRY(readUpToZero(bytes));
    }
    const VxStringEncoding encoding = unicode ? VxStringEncoding::Utf8 : VxStringEncoding::Native;
    return VxIOStatusOf(VxStringCreateWithBytes(bytes.data(), bytes.size(), encoding, string.out()));
}

VxIOStatus VxObjectInputStream::readName(VxOwnedName& name, bool unicode)
{
    VxOwnedString string;
    VX_IO_TRY(readString(string, unicode));
    return VxIOStatusOf(VxNameCreate(string, name.out()));
}

VxIOStatus VxObjectInputStream::readCString(VxOwnedString& string)
{
    std::string bytes;
    VX_IO_TRY(readUpToZero(bytes));
    if (VxIoForeignCharset)
        VxIoTranslateToNative(bytes);
    return VxIOStatusOf(VxStringCreateWithBytes(bytes.data(), bytes.size(), VxStringEncoding::Native, string.out()));
}

VxIOStatus VxObjectOutputStream::writeTag(uint32_t tag, uint32_t length)
{
    if (length > INT32_MAX)
        return VxIOStatus::Error;
    const uint32_t first = (length & kLowLengthMask) << kLowTagBits | (tag & kLowTagMask);
    const uint32_t second = length >> kLowLengthBits << kHighTagBits | tag >> kLowTagBits;
    return second == 0 ? writeUInt32(first) : VxIoWriteIntegers(m_target, first | kSecondWordFollows, second);
}

VxIOStatus VxObjectOutputStream::writeFloat32(float value)
{
    return writeUInt32(std::bit_cast<uint32_t>(value));
}

VxIOStatus VxObjectOutputStream::writeFloat64(double value)
{
    return writeUInt64(std::bit_cast<uint64_t>(value));
}

VxIOStatus VxObjectOutputStream::writeString(VxStringRef string, bool unicode)
{
    const std::string bytes = encode(string, unicode);
    return unicode ? VxIoWriteLegacyString(m_target, bytes, sizeof(uint32_t), false)
                   : write(bytes.c_str(), bytes.size() + 1);
}

VxIOStatus VxObjectOutputStream::writeName(VxNameRef name, bool unicode)
{
    return writeString(name ? VxNameGetString(name) : nullptr, unicode);
}

uint32_t VxObjectOutputStream::measureString(VxStringRef string, bool unicode)
{
    return static_cast<uint32_t>(encode(string, unicode).size() + (unicode ? sizeof(uint32_t) : 1));
}
