/*
 * Turns a standard shape or a bitmap into a counted cursor that owns a back-end peer. Most shapes
 * are asked of Vxbackend by name, while the watch is painted here from two bit tables and then
 * takes the same path as a bitmap: 32-bit pixels, wrapped as a raster, handed to the back end. A
 * new cursor starts with one reference, which the returned owner takes over, and the release that
 * brings the count to zero deletes it.
 */
#include "platform/windows/cursor.h"

#include "engine/images/bitmap/bitmap.h"
#include "engine/images/bitmap/pixel.h"
#include "platform/input/backend_link.h"

#include <algorithm>

namespace {

using enum VxStandardCursor;

constexpr int32_t kWatchSide = 16;
constexpr uint16_t kWatchInk[kWatchSide] = {0x07E0, 0x07E0, 0x07E0, 0x07E0, 0x0810, 0x1088, 0x1088, 0x1088,
                                            0x1388, 0x1008, 0x1008, 0x0810, 0x07E0, 0x07E0, 0x07E0, 0x07E0};
constexpr uint16_t kWatchMask[kWatchSide] = {0x07E0, 0x07E0, 0x07E0, 0x07E0, 0x0FF0, 0x1FF8, 0x1FF8, 0x1FF8,
                                             0x1FF8, 0x1FF8, 0x1FF8, 0x0FF0, 0x07E0, 0x07E0, 0x07E0, 0x07E0};

VxOwnedCursor cursorOf(std::unique_ptr<VxCursorPeer> peer)
{
    return VxOwnedCursor::adopted(new VxPlatformCursor(std::move(peer)));
}

VxOwnedCursor pictureCursor(std::span<uint32_t> pixels, int32_t width, VxBackendPoint hotSpot)
{
    // The height follows from the pixel count, so the width must not be zero: 256 pixels at width
    // 16 give 16 rows.
    const int32_t height = static_cast<int32_t>(pixels.size() / width);
    const VxBackendRaster picture{width, height, width * int32_t{sizeof(uint32_t)}, pixels.data(), true};
    // Clamping needs at least one column and one row. At width 16, a hot spot x of 20 becomes 15
    // and one of -3 becomes 0.
    return cursorOf(
        Vxbackend->createCursor(picture, {std::clamp(hotSpot.x, 0, width - 1), std::clamp(hotSpot.y, 0, height - 1)}));
}

VxOwnedCursor watchCursor()
{
    constexpr uint32_t kBlack = 0xFF000000, kWhite = 0xFFFFFFFF;
    std::array<uint32_t, kWatchSide * kWatchSide> pixels{};
    for (int32_t y = 0; y < kWatchSide; ++y) {
        for (int32_t x = 0; x < kWatchSide; ++x) {
            // The highest bit is the leftmost pixel: x = 0 tests 0x8000 and x = 15 tests 0x0001.
            const uint16_t bit = 1 << (kWatchSide - 1 - x);
            // The mask decides whether a pixel shows at all and the ink only picks black or white,
            // so a pixel without a mask bit stays 0, which is clear.
            if (kWatchMask[y] & bit)
                pixels[y * kWatchSide + x] = kWatchInk[y] & bit ? kBlack : kWhite;
        }
    }
    return pictureCursor(pixels, kWatchSide, {kWatchSide / 2, kWatchSide / 2});
}

} // namespace

VxPlatformCursor::VxPlatformCursor(std::unique_ptr<VxCursorPeer> peer) : m_peer(std::move(peer)) {}

// Defined here because the header only declares VxCursorPeer, and destroying the unique_ptr needs
// the complete type.
VxPlatformCursor::~VxPlatformCursor() = default;

VxPlatformCursor* VxPlatformCursorRetain(VxPlatformCursor* cursor)
{
    if (cursor)
        ++cursor->m_references;
    return cursor;
}

void VxPlatformCursorRelease(VxPlatformCursor* cursor)
{
    if (cursor && --cursor->m_references == 0)
        delete cursor;
}

VxOwnedCursor VxPlatformCursorCreateStandard(VxStandardCursor kind)
{
    switch (kind) {
    case Hidden: return cursorOf(Vxbackend->createCursor(VxCursorShape::Blank));
    case Watch: return watchCursor();
    case Crosshair: return cursorOf(Vxbackend->createCursor(VxCursorShape::Crosshair));
    case IBeam: return cursorOf(Vxbackend->createCursor(VxCursorShape::IBeam));
    default: return cursorOf(Vxbackend->createCursor(VxCursorShape::Arrow));
    }
}

VxOwnedCursor VxPlatformCursorCreateWithBitmap(const VxImageBitmap& bitmap, VxPoint hotSpot)
{
    std::vector<uint32_t> pixels(bitmap.pixels().size());
    // Leaves before pictureCursor() divides by the width, which may be zero for an empty bitmap.
    if (pixels.empty())
        return nullptr;
    std::ranges::transform(bitmap.pixels(), pixels.begin(), VxPixelPremultiply);
    return pictureCursor(pixels, static_cast<int32_t>(bitmap.width), {hotSpot.x, hotSpot.y});
}

VxStandardCursor VxPlatformCursorKindForId(uint32_t id)
{
    constexpr VxStandardCursor kKinds[] = {Hidden, Arrow, Arrow, Arrow, Arrow, Watch,     Watch, Crosshair,
                                           Arrow,  IBeam, Arrow, Arrow, Arrow, Crosshair, Watch, Arrow};
    // Ids past the table's 16 entries give the watch: 9 is an IBeam, 16 is a Watch.
    return id < std::size(kKinds) ? kKinds[id] : Watch;
}
