/*
 * Wraps a VxGPixelSet in a heap-allocated region that its handle owns. Functions that replace the
 * whole content end in `assign`, which also turns a null region into a false result. Adding a
 * rectangle is adding a temporary region, so both kinds of union share one path.
 */
#include "graphics/region.h"

#include "graphics/kit/pixel_set.h"

namespace {

// A rotated region needs a rectangle for every row, so it cannot be as tall as others.
constexpr int32_t kRotatedRowLimit = 1 << 17;

bool assign(VxGRegionRef region, const VxGPixelSet& pixels)
{
    if (region)
        region->pixels = pixels;
    return region != nullptr;
}

} // namespace

bool VxGRegionCreate(VxGOwnedRegion& region)
{
    region = VxGOwnedRegion::adopted(new VxGRegion);
    return true;
}

bool VxGRegionCopy(VxGRegionRef region, VxGOwnedRegion& copy)
{
    if (region)
        copy = VxGOwnedRegion::adopted(new VxGRegion(*region));
    return region != nullptr;
}

void VxGRegionDestroy(VxGRegionRef region)
{
    delete region;
}

bool VxGRegionIsEmpty(VxGRegionRef region)
{
    // A null region has empty bounds, so it counts as empty.
    return VxGRegionGetBounds(region).isEmpty();
}

VxGIntegerRectangle VxGRegionGetBounds(VxGRegionRef region)
{
    return region ? region->pixels.bounds().rectangle() : VxGIntegerRectangle{};
}

bool VxGRegionSetEmpty(VxGRegionRef region)
{
    return assign(region, VxGPixelSet());
}

bool VxGRegionSetRect(VxGRegionRef region, const VxGIntegerRectangle& rectangle)
{
    return assign(region, VxGPixelSet(VxGBox::of(rectangle)));
}

bool VxGRegionSetRegion(VxGRegionRef region, VxGRegionRef source)
{
    return source && assign(region, source->pixels);
}

bool VxGRegionAddRect(VxGRegionRef region, const VxGIntegerRectangle& rectangle)
{
    // The temporary lives on the stack and is only read during the call. The null check is left to
    // VxGRegionAddRegion.
    VxGRegion other{VxGPixelSet(VxGBox::of(rectangle))};
    return VxGRegionAddRegion(region, &other);
}

bool VxGRegionAddRegion(VxGRegionRef region, VxGRegionRef other)
{
    if (!region || !other)
        return false;
    region->pixels.add(other->pixels);
    return true;
}

bool VxGRegionOffset(VxGRegionRef region, int32_t dx, int32_t dy)
{
    if (!region)
        return false;
    // A copy is moved and the set is then rebuilt from it, so the region changes in one step.
    std::vector<VxGBox> boxes = region->pixels.boxes();
    for (VxGBox& box : boxes)
        box = box.moved(dx, dy);
    return assign(region, VxGPixelSet(boxes));
}

std::vector<VxGIntegerRectangle> VxGRegionGetRectangles(VxGRegionRef region)
{
    std::vector<VxGIntegerRectangle> rectangles;
    if (region) {
        for (const VxGBox& box : region->pixels.boxes())
            rectangles.push_back(box.rectangle());
    }
    return rectangles;
}

bool VxGRegionTransform(VxGRegionRef region, const VxGAffineTransform& transform, VxGOwnedRegion& mapped)
{
    if (!region)
        return false;
    // The limit is centred on the origin. For rotation or skew it spans 2 x 131072 = 262144 rows,
    // which bounds the number of rectangles.
    const VxGBox limit = VxGBox{}.grown(VxGBox::kLimit, transform.isAxisAligned() ? VxGBox::kLimit : kRotatedRowLimit);
    // The result is computed before `mapped` changes, so `mapped` may be the handle that owns
    // `region`.
    mapped = VxGOwnedRegion::adopted(new VxGRegion{region->pixels.transformed(transform, limit)});
    return true;
}
