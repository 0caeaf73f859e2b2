// The engine's one abstraction of an open byte stream: a file, a pipe, a device or memory.
//
// A handle lives in a `VxOwnedFile` and closes when that lets go of it. Whoever wrote to it calls
// `close` first, because that is where a full disk shows. No operation reports any text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

enum class VxIOStatus : uint8_t {
    Normal = 0,
    Error = 2,
    EndOfFile = 3,
};

enum class VxSeekOrigin : int8_t {
    End = -1,
    Current = 0,
    Start = 1,
};

enum class VxFileMode : uint8_t {
    Read = 0,
    Write = 1,  // Created or emptied.
    Update = 2, // Read and written; created when missing.
    Append = 3,
    Create = 4, // Created or emptied, then read and written.
};

// The defaults are those of a stream that can only be read.
class VxFileHandle {
public:
    VxFileHandle() = default;
    VxFileHandle(const VxFileHandle&) = delete;
    VxFileHandle& operator=(const VxFileHandle&) = delete;
    virtual ~VxFileHandle() = default;

    // Flushes and gives the stream up. False when some written bytes did not arrive.
    [[nodiscard]] virtual bool close() { return true; }

    // A short count is no failure: `isEof` then tells the end of the stream from a non-blocking
    // stream that has nothing more for now.
    [[nodiscard]] virtual bool read(void* buffer, size_t length, size_t& count) = 0;
    [[nodiscard]] virtual bool write(const void* /*data*/, size_t /*length*/) { return false; }

    // Whether the last read met the end. It does not ask the stream.
    bool isEof() const { return m_eof; }

    // Whether there is nothing left to read, now or later.
    virtual bool isAtEnd() { return tell() == getSize(); }

    [[nodiscard]] virtual bool seek(int64_t offset, VxSeekOrigin origin) = 0;

    // -1 for a stream without positions.
    virtual int64_t tell() = 0;
    virtual int64_t getSize() { return 0; }

    // Cuts the stream at the current position.
    [[nodiscard]] virtual bool truncate() { return false; }

    // Brings the system's idea of the stream in line with the handle's.
    [[nodiscard]] virtual bool sync() { return true; }
    [[nodiscard]] virtual bool flush() { return true; }

    // Undoes the reading of `byte`.
    [[nodiscard]] virtual bool putBack(uint8_t /*byte*/) { return false; }

    // For scanning in place: shows some of the bytes that come next, without waiting for any. When there are none,
    // `isEof` tells why. They last until the next operation other than passing over some of them.
    [[nodiscard]] virtual bool peek(std::span<const uint8_t>& /*bytes*/) { return false; }
    virtual void skipPeeked(size_t /*count*/) {}

    // The system's descriptor, for polling; -1 when there is none.
    virtual int getDescriptor() const { return -1; }

    // Bytes that were read ahead, which polling the descriptor does not see.
    virtual size_t getBufferedCount() const { return 0; }

    // A text read ended in a carriage return before anything after it had arrived. The next text read passes over a
    // line feed that comes first, so that the two stay one line end; a move of the position forgets it.
    bool lineFeedMayFollow = false;

protected:
    bool m_eof = false;
};

using VxOwnedFile = std::unique_ptr<VxFileHandle>;
