#include "foundation/byte_block.h"

#include "foundation/data.h"
#include "foundation/error.h"
#include "foundation/memory.h"
#include "foundation/string.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// Up to this size a result is copied into a value of its own, rather than keep a block that may be mostly unused.
constexpr size_t kLargestCopied = 16 * 1024;

} // namespace

VxByteBlock::~VxByteBlock()
{
    VxMemoryDeallocate(m_bytes);
}

bool VxByteBlock::reserve(size_t count)
{
    if (m_capacity - m_size >= count)
        return true;
    const size_t capacity = std::max(2 * m_capacity, m_size + count);
    void* grown;
    if (capacity < m_size || !VxMemoryReallocate(m_bytes, capacity, grown))
        return false;
    m_bytes = static_cast<char*>(grown);
    m_capacity = capacity;
    return true;
}

bool VxByteBlock::append(std::string_view bytes)
{
    if (!reserve(bytes.size()))
        return false;
    if (!bytes.empty())
        std::memcpy(m_bytes + m_size, bytes.data(), bytes.size());
    m_size += bytes.size();
    return true;
}

bool VxByteBlock::release(char*& bytes)
{
    void* fitted;
    if (!VxMemoryReallocate(m_bytes, m_size + 1, fitted))
        return false;
    bytes = static_cast<char*>(fitted);
    m_bytes = nullptr;
    m_size = m_capacity = 0;
    return true;
}

bool VxByteBlock::takeNativeText(VxOwnedString& text)
{
    if (m_size > kVxStringMaxLength)
        return VxErrorThrowOutOfMemory();
    if (m_size <= kLargestCopied) {
        text = VxStringFromNative(view());
        m_size = 0;
        return true;
    }
    const auto length = static_cast<uint32_t>(m_size);
    char* bytes;
    if (!release(bytes))
        return false;
    if (VxStringCreateWithNativeCharBufferAndRelease(reinterpret_cast<VxNativeChar*>(bytes), length, length + 1,
                                                     text.out()))
        return true;
    VxMemoryDeallocate(bytes);
    return false;
}

bool VxByteBlock::takeData(VxOwnedData& data)
{
    if (m_size > UINT32_MAX)
        return VxErrorThrowOutOfMemory();
    if (m_size <= kLargestCopied) {
        const size_t count = std::exchange(m_size, 0);
        return VxDataCreateWithBytes(m_bytes, count, data.out());
    }
    const auto length = static_cast<uint32_t>(m_size);
    char* bytes;
    if (!release(bytes))
        return false;
    if (VxDataCreateWithBytesAndRelease(bytes, length, data.out()))
        return true;
    VxMemoryDeallocate(bytes);
    return false;
}
