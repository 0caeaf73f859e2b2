/*
 * Reads a screen colour by taking a snapshot of one pixel, and can make it the current pen or
 * brush colour. Window points are first moved to screen coordinates by the origin of the window's
 * stack.
 */
#include "platform/color_picking.h"

#include "engine/core/defined_above/screen_device.h"
#include "engine/core/input_state.h"
#include "engine/core/settings/paint.h"
#include "engine/images/bitmap/bitmap.h"
#include "engine/images/image_state.h"
#include "engine/objects/dispatcher.h"
#include "engine/objects/stack/stack.h"

std::optional<VxColor> VxScreenPickColorAtPoint(VxPlatformWindow* window, VxPoint point)
{
    VxRectangle pixel{point.x, point.y, 1, 1};
    // A window without a stack leaves the point unshifted, as if it were a screen point.
    if (const VxStack* stack = window ? Vxdispatcher->findStackForWindow(window) : nullptr)
        pixel = VxUtilRectOffset(pixel, stack->getRect().x, stack->getRect().y);
    VxImageBitmap snapshot;
    if (!Vxscreen->snapshot(pixel, 0, snapshot))
        return std::nullopt;
    return VxColorFromPixel(VxImageBitmapGetPixel(snapshot, 0, 0));
}

void VxScreenPickPaintColorAtPoint(VxPlatformWindow* window, VxPoint point)
{
    // When the screen cannot be read, the colours and patterns stay as they were.
    if (const std::optional<VxColor> color = VxScreenPickColorAtPoint(window, point)) {
        const bool isForBrush = Vxmodifierstate & VxModifiers::Command;
        (isForBrush ? Vxbrushcolor : Vxpencolor) = {*color};
        (isForBrush ? Vxloadedbrushpattern : Vxloadedpenpattern).reset();
    }
}
