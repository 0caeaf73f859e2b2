// A buffered stream over a descriptor: a file, a pipe, a terminal or a serial port.
//
// Reads and writes may alternate freely. The end of the stream is not sticky, so a file that grows
// can be read on. Writes always complete, waiting when a non-blocking descriptor is full.
#pragma once

#include "engine/system/file_handle.h"
#include "foundation/page_aligned.h"

#include <vector>

struct VxDescriptorOptions {
    bool unbufferedWrites = false;

    // Reads take only what has arrived. This leaves alone the descriptor's own flags, which other
    // processes may share.
    bool neverWaitToRead = false;

    // The descriptor stays open when the handle closes.
    bool borrowed = false;

    // The opener has seen that the descriptor is a regular file, which the handle then need not ask.
    bool isRegularFile = false;
};

class VxDescriptorFileHandle final : public VxFileHandle {
public:
    VxDescriptorFileHandle(int descriptor, VxFileMode mode, VxDescriptorOptions options = {});
    ~VxDescriptorFileHandle() override;

    bool close() override;
    bool read(void* buffer, size_t length, size_t& count) override;
    bool write(const void* data, size_t length) override;
    bool isAtEnd() override;
    bool seek(int64_t offset, VxSeekOrigin origin) override;
    int64_t tell() override;
    int64_t getSize() override;
    bool truncate() override;
    bool sync() override;
    bool flush() override;
    bool putBack(uint8_t byte) override;
    bool peek(std::span<const uint8_t>& bytes) override;
    // What peek shows when bytes were read ahead and nothing waits to be written, as a read line after line meets
    // nearly every time: answered where it is called. False, with nothing changed, when only peek can tell.
    bool peekReadAhead(std::span<const uint8_t>& bytes)
    {
        if (getBufferedCount() == 0 || !m_output.empty() || m_descriptor < 0)
            return false;
        m_eof = false;
        bytes = {m_input.data() + m_inputStart, getBufferedCount()};
        return true;
    }
    void skipPeeked(size_t count) override { m_inputStart += count; }
    int getDescriptor() const override { return m_descriptor; }
    size_t getBufferedCount() const override { return m_inputEnd - m_inputStart; }

private:
    enum class Arrival { Bytes, NothingYet, End, Failure };

    Arrival receive(uint8_t* destination, size_t capacity, size_t& count);
    Arrival fillInput();
    size_t takeInput(uint8_t* destination, size_t length);
    void returnInput();
    bool send(const uint8_t* data, size_t length);

    int m_descriptor;
    VxFileMode m_mode;
    VxDescriptorOptions m_options;
    // A regular file always has something to read, or its end: nothing needs to be asked before a read. Nor does a
    // pipe or a socket of our own that never blocks, such as our end of a child's pipe: a read that finds nothing
    // says so.
    bool m_isRegularFile;
    bool m_isOwnNonBlocking;
    bool m_lostOutput = false;
    std::vector<uint8_t, VxPageAlignedAllocator<uint8_t>> m_input;
    size_t m_inputStart = 0;
    size_t m_inputEnd = 0;
    std::vector<uint8_t> m_output;
};
