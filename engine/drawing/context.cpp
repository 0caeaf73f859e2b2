/*
 * Draws a whole string by passing its full range to the virtual drawTextSubstring, and answers two
 * colours that the screen object holds.
 */
#include "engine/drawing/context.h"

#include "engine/core/defined_above/screen_device.h"
#include "foundation/string.h"

void VxDrawingContext::drawText(float x, int16_t y, VxStringRef text, const VxFont* font, VxTextDrawing options)
{
    drawTextSubstring(x, y, text, {0, VxStringGetLength(text)}, font, options);
}

const VxColor& VxDrawingContext::getGray()
{
    return Vxscreen->gray();
}

const VxColor& VxDrawingContext::getBackground()
{
    return Vxscreen->background();
}
