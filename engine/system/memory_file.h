// A block of memory, read or written as if it were a file.
#pragma once

#include "engine/system/file_handle.h"
#include "foundation/value.h"

#include <span>

class VxMemoryFileHandle final : public VxFileHandle {
public:
    // An empty stream that grows as it is written.
    VxMemoryFileHandle() = default;

    // Reads a block in place. It stays the caller's, and must outlive the handle.
    VxMemoryFileHandle(const void* block, size_t length);

    ~VxMemoryFileHandle() override;

    bool read(void* buffer, size_t length, size_t& count) override;
    bool write(const void* data, size_t length) override;
    bool seek(int64_t offset, VxSeekOrigin origin) override;
    int64_t tell() override { return static_cast<int64_t>(m_position); }
    int64_t getSize() override { return static_cast<int64_t>(m_length); }
    bool truncate() override;
    bool putBack(uint8_t byte) override;

    // Valid until the next write.
    std::span<const uint8_t> bytes() const { return {m_readOnly ? m_borrowed : m_owned, m_length}; }

    // Hands over what was written without copying it, and starts again empty.
    [[nodiscard]] bool takeBuffer(VxOwnedData& data);

private:
    bool resizeBlock(size_t capacity);

    const uint8_t* m_borrowed = nullptr;
    uint8_t* m_owned = nullptr;
    size_t m_position = 0;
    size_t m_length = 0;
    size_t m_capacity = 0;
    bool m_readOnly = false;
};
