// The opaque handles of the graphics library and their owning forms. A plain `...Ref` is borrowed. Creators deliver
// through a `VxGOwned...`, which converts to the borrowed form and lets go by itself.

#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

// `Retain` is nullptr for a handle with a single owner, which can be moved but not copied.
template<typename Ref, auto Retain, auto Release>
class VxGOwned {
    static constexpr bool kIsCounted = !std::is_null_pointer_v<decltype(Retain)>;

public:
    VxGOwned() = default;
    VxGOwned(std::nullptr_t) {}
    VxGOwned(VxGOwned&& other) noexcept : m_ref(other.take()) {}
    VxGOwned(const VxGOwned& other) requires kIsCounted : m_ref(Retain(other.m_ref)) {}
    ~VxGOwned()
    {
        if (m_ref)
            Release(m_ref);
    }

    VxGOwned& operator=(VxGOwned other) noexcept
    {
        std::swap(m_ref, other.m_ref);
        return *this;
    }

    // Takes over a reference that the caller holds.
    static VxGOwned adopted(Ref ref)
    {
        VxGOwned owned;
        owned.m_ref = ref;
        return owned;
    }

    // Adds a reference of its own.
    static VxGOwned retained(Ref ref) requires kIsCounted { return adopted(Retain(ref)); }

    operator Ref() const { return m_ref; }
    Ref operator->() const { return m_ref; }
    Ref get() const { return m_ref; }
    [[nodiscard]] Ref take() { return std::exchange(m_ref, nullptr); }
    void reset() { *this = nullptr; }

private:
    Ref m_ref = nullptr;
};

using VxGContextRef = struct VxGContext*;
using VxGImageRef = struct VxGImage*;
using VxGPathRef = struct VxGPath*;
using VxGPlatformFontRef = struct VxGPlatformFont*;
using VxGRegionRef = struct VxGRegion*;

// All of these accept null. Only the counts of images are atomic.
VxGContextRef VxGContextRetain(VxGContextRef context);
void VxGContextRelease(VxGContextRef context);
VxGImageRef VxGImageRetain(VxGImageRef image);
void VxGImageRelease(VxGImageRef image);
VxGPathRef VxGPathRetain(VxGPathRef path);
void VxGPathRelease(VxGPathRef path);
VxGPlatformFontRef VxGPlatformFontRetain(VxGPlatformFontRef font);
void VxGPlatformFontRelease(VxGPlatformFontRef font);
void VxGRegionDestroy(VxGRegionRef region);

using VxGOwnedContext = VxGOwned<VxGContextRef, VxGContextRetain, VxGContextRelease>;
using VxGOwnedImage = VxGOwned<VxGImageRef, VxGImageRetain, VxGImageRelease>;
using VxGOwnedPath = VxGOwned<VxGPathRef, VxGPathRetain, VxGPathRelease>;
using VxGOwnedPlatformFont = VxGOwned<VxGPlatformFontRef, VxGPlatformFontRetain, VxGPlatformFontRelease>;
using VxGOwnedRegion = VxGOwned<VxGRegionRef, nullptr, VxGRegionDestroy>;
