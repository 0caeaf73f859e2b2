// Memory that the system copies into, starting a page. A read copies fastest into a buffer that begins a page: on some
// processors a copy to a few bytes past the start of a page takes three times as long, and a large block of the C
// library begins just there, after its header.
#pragma once

#include <cstddef>
#include <new>

constexpr size_t kVxPageSize = 4096;

// For a standard container whose storage reads fill.
template<typename Element>
struct VxPageAlignedAllocator {
    using value_type = Element;

    VxPageAlignedAllocator() = default;
    template<typename Other>
    explicit VxPageAlignedAllocator(const VxPageAlignedAllocator<Other>&) noexcept
    {}

    Element* allocate(size_t count)
    {
        return static_cast<Element*>(::operator new (count * sizeof(Element), std::align_val_t{kVxPageSize}));
    }
    void deallocate(Element* block, size_t) noexcept { ::operator delete (block, std::align_val_t{kVxPageSize}); }

    friend bool operator==(const VxPageAlignedAllocator&, const VxPageAlignedAllocator&) = default;
};
