// The rectangle of an object, and its edges, corners and sizes. Each has an effective form, which is about the area
// that the object covers with its borders and effects.

#include "engine/core/input_state.h"
#include "engine/core/properties/property_table.h"
#include "engine/objects/card.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/stack/stack.h"

#include <algorithm>

namespace {

// A place along one side of a rectangle.
enum class Anchor : uint8_t { Start, Middle, End };
// Chooses between x with width and y with height, so that one body serves both directions.
enum class Axis : uint8_t { X, Y };

// The distance from the origin of a side to the anchor. A middle is rounded down, so sizes 100 and
// 101 both give 50. The end is the full size: a rectangle at x 10 with width 100 has its right
// edge at 110. Getters add this distance and setters subtract it, which keeps the two in step.
constexpr int32_t offsetOf(Anchor anchor, uint16_t size)
{
    return anchor == Anchor::Start ? 0 : anchor == Anchor::Middle ? size / 2 : size;
}

// Returns a reference into the caller's rectangle, so that it can be assigned to. For this reason
// even the getters that use it work on a rectangle that is not const.
int16_t& originOf(VxRectangle& rect, Axis axis)
{
    return axis == Axis::X ? rect.x : rect.y;
}

uint16_t& sizeOf(VxRectangle& rect, Axis axis)
{
    return axis == Axis::X ? rect.width : rect.height;
}

// The argument is handed to the object when the rectangle is read and again when it is set, so a
// setter writes the same kind of rectangle that it started from.
template<bool effective>
struct Geometry {
    static VxRectangle getRect(const VxObject& object) { return object.getEffectiveRect(effective); }
    static void setRect(VxObject& object, VxRectangle rect) { object.SetRect(effective, rect); }

    template<Axis axis>
    static uint32_t getSize(const VxObject& object)
    {
        VxRectangle rect = getRect(object);
        return sizeOf(rect, axis);
    }

    // The middle stays where it is, unless the location is locked.
    template<Axis axis>
    static void setSize(VxObject& object, uint16_t size)
    {
        VxRectangle rect = getRect(object);
        // The origin moves by half the difference, and has to be worked out while rect still holds
        // the old size. Going from 100 to 60 at x 20 moves x to 40, and going from 100 to 160
        // moves it to -10; the middle is 70 in both cases. With the location locked, the origin
        // stays and only the far edge moves.
        if (!object.getFlag(VxObjectFlags::LockLocation))
            originOf(rect, axis) = static_cast<int16_t>(originOf(rect, axis) + ((sizeOf(rect, axis) - size) >> 1));
        // A size of 0 is stored as 1.
        sizeOf(rect, axis) = std::max<uint16_t>(size, 1);
        setRect(object, rect);
    }

    template<Axis axis, Anchor anchor>
    static int32_t getEdge(const VxObject& object)
    {
        VxRectangle rect = getRect(object);
        return originOf(rect, axis) + offsetOf(anchor, sizeOf(rect, axis));
    }

    // Moves the rectangle without resizing it: setting the right edge to 300 with a width of 100
    // puts x at 200, and the left edge follows.
    template<Axis axis, Anchor anchor>
    static void setEdge(VxObject& object, int16_t position)
    {
        VxRectangle rect = getRect(object);
        originOf(rect, axis) = static_cast<int16_t>(position - offsetOf(anchor, sizeOf(rect, axis)));
        setRect(object, rect);
    }

    template<Anchor across, Anchor down>
    static VxPoint getPoint(const VxObject& object)
    {
        const VxRectangle rect = getRect(object);
        return VxUtilMakePoint(rect.x + offsetOf(across, rect.width), rect.y + offsetOf(down, rect.height));
    }

    // Like setEdge, but in both directions at once and with a single call of setRect. For a size
    // of 100 by 40, setting the top right to 300,50 gives the origin 200,50, and setting the
    // location to 300,50 gives 250,30.
    template<Anchor across, Anchor down>
    static void setPoint(VxObject& object, VxPoint point)
    {
        const VxRectangle rect = getRect(object);
        setRect(object, VxUtilMakeRect(point.x - offsetOf(across, rect.width), point.y - offsetOf(down, rect.height),
                                       rect.width, rect.height));
    }
};

// Marks the row as effective or plain to match the Geometry that its functions come from. Both
// forms use the same property id, so this mark is what tells them apart.
template<auto Getter, auto Setter, bool effective>
constexpr VxPropertyInfo row(VxPropertyId id)
{
    const VxPropertyInfo shared = property<Getter, Setter>(id);
    return effective ? shared.effective() : shared.plain();
}

using enum Anchor;
using enum Axis;
using enum VxPropertyId;

// One list serves both forms, so a property added here gets its plain and its effective row
// together. Of is only a short name for the matching Geometry and is not meant to be passed.
template<bool effective, typename Of = Geometry<effective>>
constexpr VxPropertyInfo kRows[] = {
    row<&Of::getRect, &Of::setRect, effective>(Rectangle),
    row<&Of::template getSize<X>, &Of::template setSize<X>, effective>(Width),
    row<&Of::template getSize<Y>, &Of::template setSize<Y>, effective>(Height),
    row<&Of::template getEdge<X, Start>, &Of::template setEdge<X, Start>, effective>(Left),
    row<&Of::template getEdge<X, End>, &Of::template setEdge<X, End>, effective>(Right),
    row<&Of::template getEdge<Y, Start>, &Of::template setEdge<Y, Start>, effective>(Top),
    row<&Of::template getEdge<Y, End>, &Of::template setEdge<Y, End>, effective>(Bottom),
    row<&Of::template getPoint<Start, Start>, &Of::template setPoint<Start, Start>, effective>(TopLeft),
    row<&Of::template getPoint<End, Start>, &Of::template setPoint<End, Start>, effective>(TopRight),
    row<&Of::template getPoint<Start, End>, &Of::template setPoint<Start, End>, effective>(BottomLeft),
    row<&Of::template getPoint<End, End>, &Of::template setPoint<End, End>, effective>(BottomRight),
    row<&Of::template getPoint<Middle, Middle>, &Of::template setPoint<Middle, Middle>, effective>(Location),
};

// The template has to be named with each argument to exist at all, so both forms are registered
// separately.
const VxPropertyRegistration kPlain(Vxobjectproperties, kRows<false>);
const VxPropertyRegistration kEffective(Vxobjectproperties, kRows<true>);

} // namespace

VX_PROPERTY_HOME_ROWS(Geometry, kRows<false>, kRows<true>);
