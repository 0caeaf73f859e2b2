// The streams for the extended block of an object record. Unlike the rest of a stack file it is made of records that
// tell their length, so a reader can pass over what it does not know: readTag, mark, read, then skip(length).
//
// Everything is big-endian here, reals included. Neither stream owns its handle, which does the buffering.

#pragma once

#include "engine/system/streams/stream_io.h"

// Takes at most its budget from the source. Asking for more than that is EndOfFile.
class VxObjectInputStream {
public:
    VxObjectInputStream(VxFileHandle& source, uint32_t budget) : m_source(source), m_remaining(budget), m_mark(budget)
    {}

    uint32_t getRemaining() const { return m_remaining; }

    // A null destination skips the bytes.
    [[nodiscard]] VxIOStatus read(void* destination, uint32_t count);
    [[nodiscard]] VxIOStatus readBytes(uint32_t count, std::string& bytes);

    // There is one mark: the reader of a nested record moves it.
    void mark() { m_mark = m_remaining; }
    // Goes to so many bytes after the mark. Fails when more than that have been read.
    [[nodiscard]] VxIOStatus skip(uint32_t length);
    [[nodiscard]] VxIOStatus skipRest() { return read(nullptr, m_remaining); }

    [[nodiscard]] VxIOStatus readTag(uint32_t& tag, uint32_t& length, uint32_t& headerSize);
    [[nodiscard]] VxIOStatus readTag(uint32_t& tag, uint32_t& length);

    [[nodiscard]] VxIOStatus readUInt8(uint8_t& value) { return readInteger(value); }
    [[nodiscard]] VxIOStatus readInt8(int8_t& value) { return readInteger(value); }
    [[nodiscard]] VxIOStatus readUInt16(uint16_t& value) { return readInteger(value); }
    [[nodiscard]] VxIOStatus readInt16(int16_t& value) { return readInteger(value); }
    [[nodiscard]] VxIOStatus readUInt32(uint32_t& value) { return readInteger(value); }
    [[nodiscard]] VxIOStatus readInt32(int32_t& value) { return readInteger(value); }
    [[nodiscard]] VxIOStatus readUInt64(uint64_t& value) { return readInteger(value); }
    [[nodiscard]] VxIOStatus readFloat32(float& value);
    [[nodiscard]] VxIOStatus readFloat64(double& value);
    [[nodiscard]] VxIOStatus readColor(VxColor& color);

    // A 32-bit length and UTF-8, or else native text up to a zero byte.
    [[nodiscard]] VxIOStatus readString(VxOwnedString& string, bool unicode);
    [[nodiscard]] VxIOStatus readName(VxOwnedName& name, bool unicode);
    // The native form, translated when the file is in a foreign character set.
    [[nodiscard]] VxIOStatus readCString(VxOwnedString& string);

private:
    VxIOStatus spend(uint32_t count);
    VxIOStatus readUpToZero(std::string& bytes);

    template<typename Integer>
    VxIOStatus readInteger(Integer& value)
    {
        VX_IO_TRY(spend(sizeof value));
        return VxIoReadInteger(m_source, value);
    }

    VxFileHandle& m_source;
    uint32_t m_remaining;
    uint32_t m_mark; // What remained at the mark.
};

class VxObjectOutputStream {
public:
    explicit VxObjectOutputStream(VxFileHandle& target) : m_target(target) {}

    [[nodiscard]] VxIOStatus flush() { return VxIOStatusOf(m_target.flush()); }
    [[nodiscard]] VxIOStatus write(const void* bytes, size_t count) { return VxIoWrite(m_target, bytes, count); }

    // The length is that of what follows the header.
    [[nodiscard]] VxIOStatus writeTag(uint32_t tag, uint32_t length);

    [[nodiscard]] VxIOStatus writeUInt8(uint8_t value) { return VxIoWriteInteger(m_target, value); }
    [[nodiscard]] VxIOStatus writeUInt16(uint16_t value) { return VxIoWriteInteger(m_target, value); }
    [[nodiscard]] VxIOStatus writeUInt32(uint32_t value) { return VxIoWriteInteger(m_target, value); }
    [[nodiscard]] VxIOStatus writeUInt64(uint64_t value) { return VxIoWriteInteger(m_target, value); }
    [[nodiscard]] VxIOStatus writeFloat32(float value);
    [[nodiscard]] VxIOStatus writeFloat64(double value);
    [[nodiscard]] VxIOStatus writeColor(const VxColor& color) { return VxIoWriteColor(m_target, color); }

    // Null is written as the empty string. The native form ends at the first zero character.
    [[nodiscard]] VxIOStatus writeString(VxStringRef string, bool unicode);
    [[nodiscard]] VxIOStatus writeName(VxNameRef name, bool unicode);
    static uint32_t measureString(VxStringRef string, bool unicode);

private:
    VxFileHandle& m_target;
};
