// Bytes gathered piece by piece into one block, which the text or the data made of them then keeps.
//
// However many there are, each byte is copied once, as it comes: the block grows by doubling, which moves a large
// block in the address space rather than copying it, and a large result keeps the block instead of a copy.

#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "foundation/value.h"

class VxByteBlock {
public:
    VxByteBlock() = default;
    VxByteBlock(const VxByteBlock&) = delete;
    VxByteBlock& operator=(const VxByteBlock&) = delete;
    ~VxByteBlock();

    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    std::string_view view() const { return {m_bytes, m_size}; }
    char& back() { return m_bytes[m_size - 1]; }

    // Room for at least so many more bytes, and twice as much as before when it grows. False, with the out-of-memory
    // error pending, when there is none.
    [[nodiscard]] bool reserve(size_t count);
    // The unused rest of the block, into which bytes may be written and then counted by `add`.
    std::span<char> room() { return {m_bytes + m_size, m_capacity - m_size}; }
    void add(size_t count) { m_size += count; }
    [[nodiscard]] bool append(std::string_view bytes);

    // Each leaves the block empty. A small result is a copy of its own size.
    [[nodiscard]] bool takeNativeText(VxOwnedString& text);
    [[nodiscard]] bool takeData(VxOwnedData& data);

private:
    // Gives a large block back its unused end, which moves nothing, and hands it over.
    [[nodiscard]] bool release(char*& bytes);

    char* m_bytes = nullptr;
    size_t m_size = 0;
    size_t m_capacity = 0;
};
