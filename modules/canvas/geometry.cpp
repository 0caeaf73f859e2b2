// Rectangles, points and colours.

#include "modules/canvas/function_tables.h"
#include "modules/canvas/lists.h"

namespace {

// Skips the set when the component already has this value, so the colour value stays the same
// object. A NaN is unequal to itself and is thus set each time. The pointer to member lets the
// four colour setters share this one test.
void setComponent(VxCanvasColorRef& color, float VxCanvasColor::*component, float value)
{
    if (color->payload.*component != value)
        VxCustomValueSet(color, component, value);
}

} // namespace

// Stores an origin and a size, not four edges. Left 10, top 20, right 110 and bottom 70 become x
// 10, y 20, width 100 and height 50. The edges are not put in order, so a right smaller than left
// gives a negative width.
VX_EXPORT void VxCanvasRectangleMakeWithLTRB(float left, float top, float right, float bottom,
                                             VxCanvasRectangleRef& rectangle)
{
    VxCustomValueMake(rectangle, {left, top, right - left, bottom - top});
}

// The list helper gives an empty optional for a list it cannot use, and the rectangle is then left
// unassigned. Points and colours made from lists work the same way.
VX_EXPORT void VxCanvasRectangleMakeWithList(VxProperListRef list, VxCanvasRectangleRef& rectangle)
{
    if (const auto given = VxCanvasRectangleFromList(list))
        VxCustomValueMake(rectangle, *given);
}

VX_EXPORT void VxCanvasRectangleGetLeft(VxCanvasRectangleRef rectangle, float& left)
{
    left = rectangle->payload.x;
}

// Setting an edge moves the rectangle.
VX_EXPORT void VxCanvasRectangleSetLeft(float left, VxCanvasRectangleRef& rectangle)
{
    // Changing x alone keeps the width. With x 10 and width 100, a left of 30 puts the right edge
    // at 130.
    VxCustomValueSet(rectangle, &VxGRectangle::x, left);
}

VX_EXPORT void VxCanvasRectangleGetTop(VxCanvasRectangleRef rectangle, float& top)
{
    top = rectangle->payload.y;
}

VX_EXPORT void VxCanvasRectangleSetTop(float top, VxCanvasRectangleRef& rectangle)
{
    // The height stays, so the bottom edge moves by the same amount as the top.
    VxCustomValueSet(rectangle, &VxGRectangle::y, top);
}

VX_EXPORT void VxCanvasRectangleGetRight(VxCanvasRectangleRef rectangle, float& right)
{
    // The right edge is not a stored field, so it is worked out from the others when asked for.
    right = rectangle->payload.right();
}

VX_EXPORT void VxCanvasRectangleSetRight(float right, VxCanvasRectangleRef& rectangle)
{
    // The left edge is placed so that the right one lands on the given value. With a width of 100,
    // a right of 200 gives x 100. To stretch the rectangle instead, set the width.
    VxCustomValueSet(rectangle, &VxGRectangle::x, right - rectangle->payload.width);
}

VX_EXPORT void VxCanvasRectangleGetBottom(VxCanvasRectangleRef rectangle, float& bottom)
{
    bottom = rectangle->payload.bottom();
}

VX_EXPORT void VxCanvasRectangleSetBottom(float bottom, VxCanvasRectangleRef& rectangle)
{
    // The vertical case of the same rule: with a height of 50, a bottom of 200 gives y 150.
    VxCustomValueSet(rectangle, &VxGRectangle::y, bottom - rectangle->payload.height);
}

VX_EXPORT void VxCanvasRectangleGetWidth(VxCanvasRectangleRef rectangle, float& width)
{
    width = rectangle->payload.width;
}

VX_EXPORT void VxCanvasRectangleSetWidth(float width, VxCanvasRectangleRef& rectangle)
{
    // Here the origin stays and the right edge moves. The value is taken as it comes, so zero and
    // negative widths are stored too.
    VxCustomValueSet(rectangle, &VxGRectangle::width, width);
}

VX_EXPORT void VxCanvasRectangleGetHeight(VxCanvasRectangleRef rectangle, float& height)
{
    height = rectangle->payload.height;
}

VX_EXPORT void VxCanvasRectangleSetHeight(float height, VxCanvasRectangleRef& rectangle)
{
    // Keeps the top where it is and moves the bottom edge.
    VxCustomValueSet(rectangle, &VxGRectangle::height, height);
}

VX_EXPORT void VxCanvasPointMake(float x, float y, VxCanvasPointRef& point)
{
    // The braces fill the point in the order x, y.
    VxCustomValueMake(point, {x, y});
}

VX_EXPORT void VxCanvasPointMakeWithList(VxProperListRef list, VxCanvasPointRef& point)
{
    if (const auto given = VxCanvasPointFromList(list))
        VxCustomValueMake(point, *given);
}

VX_EXPORT void VxCanvasPointGetX(VxCanvasPointRef point, float& x)
{
    x = point->payload.x;
}

VX_EXPORT void VxCanvasPointSetX(float x, VxCanvasPointRef& point)
{
    // Point setters write without the test for an equal value that the colour setters make.
    VxCustomValueSet(point, &VxGPoint::x, x);
}

VX_EXPORT void VxCanvasPointGetY(VxCanvasPointRef point, float& y)
{
    y = point->payload.y;
}

VX_EXPORT void VxCanvasPointSetY(float y, VxCanvasPointRef& point)
{
    VxCustomValueSet(point, &VxGPoint::y, y);
}

// Components are floats in the order red, green, blue, alpha, and are stored as given, without a
// limit on their range here.
VX_EXPORT void VxCanvasColorMakeRGBA(float red, float green, float blue, float alpha, VxCanvasColorRef& color)
{
    VxCustomValueMake(color, {red, green, blue, alpha});
}

VX_EXPORT void VxCanvasColorMakeWithList(VxProperListRef list, VxCanvasColorRef& color)
{
    // The length and range of the list are the business of the helper. This handler just stores
    // what it returns.
    if (const auto given = VxCanvasColorFromList(list))
        VxCustomValueMake(color, *given);
}

VX_EXPORT void VxCanvasColorGetRed(VxCanvasColorRef color, float& red)
{
    red = color->payload.red;
}

VX_EXPORT void VxCanvasColorSetRed(float red, VxCanvasColorRef& color)
{
    // Goes through setComponent, so setting a red of 0.5 on a colour that already has 0.5 leaves
    // the value alone.
    setComponent(color, &VxCanvasColor::red, red);
}

VX_EXPORT void VxCanvasColorGetGreen(VxCanvasColorRef color, float& green)
{
    green = color->payload.green;
}

VX_EXPORT void VxCanvasColorSetGreen(float green, VxCanvasColorRef& color)
{
    setComponent(color, &VxCanvasColor::green, green);
}

VX_EXPORT void VxCanvasColorGetBlue(VxCanvasColorRef color, float& blue)
{
    blue = color->payload.blue;
}

VX_EXPORT void VxCanvasColorSetBlue(float blue, VxCanvasColorRef& color)
{
    setComponent(color, &VxCanvasColor::blue, blue);
}

VX_EXPORT void VxCanvasColorGetAlpha(VxCanvasColorRef color, float& alpha)
{
    alpha = color->payload.alpha;
}

VX_EXPORT void VxCanvasColorSetAlpha(float alpha, VxCanvasColorRef& color)
{
    // Alpha is set by itself. The other three components are not rescaled to match.
    setComponent(color, &VxCanvasColor::alpha, alpha);
}

namespace {

// Rows go by type: rectangles, points, colours. In each setter the new value comes before the
// inout argument, as in the C++ signatures.
constexpr VxBuiltinFunction kFunctions[] = {
    VX_FOREIGN(VxCanvasRectangleMakeWithLTRB, "Left, Top, Right, Bottom, Rectangle"),
    VX_FOREIGN(VxCanvasRectangleMakeWithList, "List, Rectangle"),
    VX_FOREIGN(VxCanvasRectangleGetLeft, "Rectangle, Left"),
    VX_FOREIGN(VxCanvasRectangleSetLeft, "Left, inout Rectangle"),
    VX_FOREIGN(VxCanvasRectangleGetTop, "Rectangle, Top"),
    VX_FOREIGN(VxCanvasRectangleSetTop, "Top, inout Rectangle"),
    VX_FOREIGN(VxCanvasRectangleGetRight, "Rectangle, Right"),
    VX_FOREIGN(VxCanvasRectangleSetRight, "Right, inout Rectangle"),
    VX_FOREIGN(VxCanvasRectangleGetBottom, "Rectangle, Bottom"),
    VX_FOREIGN(VxCanvasRectangleSetBottom, "Bottom, inout Rectangle"),
    VX_FOREIGN(VxCanvasRectangleGetWidth, "Rectangle, Width"),
    VX_FOREIGN(VxCanvasRectangleSetWidth, "Width, inout Rectangle"),
    VX_FOREIGN(VxCanvasRectangleGetHeight, "Rectangle, Height"),
    VX_FOREIGN(VxCanvasRectangleSetHeight, "Height, inout Rectangle"),
    VX_FOREIGN(VxCanvasPointMake, "X, Y, Point"),
    VX_FOREIGN(VxCanvasPointMakeWithList, "List, Point"),
    VX_FOREIGN(VxCanvasPointGetX, "Point, X"),
    VX_FOREIGN(VxCanvasPointSetX, "X, inout Point"),
    VX_FOREIGN(VxCanvasPointGetY, "Point, Y"),
    VX_FOREIGN(VxCanvasPointSetY, "Y, inout Point"),
    VX_FOREIGN(VxCanvasColorMakeRGBA, "Red, Green, Blue, Alpha, Color"),
    VX_FOREIGN(VxCanvasColorMakeWithList, "List, Color"),
    VX_FOREIGN(VxCanvasColorGetRed, "Color, Red"),
    VX_FOREIGN(VxCanvasColorSetRed, "Red, inout Color"),
    VX_FOREIGN(VxCanvasColorGetGreen, "Color, Green"),
    VX_FOREIGN(VxCanvasColorSetGreen, "Green, inout Color"),
    VX_FOREIGN(VxCanvasColorGetBlue, "Color, Blue"),
    VX_FOREIGN(VxCanvasColorSetBlue, "Blue, inout Color"),
    VX_FOREIGN(VxCanvasColorGetAlpha, "Color, Alpha"),
    VX_FOREIGN(VxCanvasColorSetAlpha, "Alpha, inout Color"),
};

} // namespace

// The span takes its length from the array, so a new row needs no count to be changed.
constinit const std::span<const VxBuiltinFunction> kVxCanvasGeometryFunctions = kFunctions;
