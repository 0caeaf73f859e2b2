#include "foundation/byte_block.h"

#include "foundation/core/large_tables.h"
#include "foundation/data.h"
#include "foundation/error.h"
#include "foundation/memory.h"
#include "foundation/page_aligned.h"
#include "foundation/string.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

// Up to this size a result is copied into a value of its own, rather than keep a block that may be mostly unused.
constexpr size_t kLargestCopied = 16 * 1024;
// From this size a block starts a page, since reads fill it. The C library grows a block this large by moving its
// pages, which keeps it at the start of a page; one that it copies elsewhere is moved back. From a few megabytes on,
// the block is made of huge pages, and made whole ones: a large file or a long output read into small pages spends
// more time on the pages, which the system hands over one by one as the read meets them, than on the bytes.
constexpr size_t kPageAlignedFrom = 64 * 1024;

bool startsPage(const void* bytes)
{
    return reinterpret_cast<uintptr_t>(bytes) % kVxPageSize == 0;
}

// The first `size` bytes of `bytes` move to a new block of `capacity` that starts a page, or a huge page when it can
// hold one.
bool moveToPage(char*& bytes, size_t size, size_t capacity)
{
    const size_t alignment = capacity >= kVxHugePagesFrom ? kVxHugePageSize : kVxPageSize;
    if (capacity > SIZE_MAX - alignment)
        return VxErrorThrowOutOfMemory();
    void* const moved = std::aligned_alloc(alignment, (capacity + alignment - 1) / alignment * alignment);
    if (moved == nullptr)
        return VxErrorThrowOutOfMemory();
    if (size != 0)
        std::memcpy(moved, bytes, size);
    VxMemoryDeallocate(bytes);
    bytes = static_cast<char*>(moved);
    return true;
}

} // namespace

VxByteBlock::~VxByteBlock()
{
    VxMemoryDeallocate(m_bytes);
}

bool VxByteBlock::reserve(size_t count)
{
    if (m_capacity - m_size >= count)
        return true;
    size_t capacity = std::max(2 * m_capacity, m_size + count);
    if (capacity < m_size || capacity > SIZE_MAX - kVxHugePageSize)
        return VxErrorThrowOutOfMemory();
    const bool isHuge = capacity >= kVxHugePagesFrom;
    if (isHuge)
        capacity = (capacity + kVxHugePageSize - 1) / kVxHugePageSize * kVxHugePageSize;
    const bool isLarge = capacity >= kPageAlignedFrom;
    if (isLarge && (m_bytes == nullptr || !startsPage(m_bytes))) {
        if (!moveToPage(m_bytes, m_size, capacity))
            return false;
    } else {
        void* grown;
        if (!VxMemoryReallocate(m_bytes, capacity, grown))
            return false;
        m_bytes = static_cast<char*>(grown);
        if (isLarge && !startsPage(m_bytes) && !moveToPage(m_bytes, m_size, capacity))
            return false;
    }
    if (isHuge)
        VxMemoryAdviseHugePages(m_bytes + m_size, capacity - m_size);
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
