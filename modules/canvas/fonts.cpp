/*
 * Makes, reads, changes and measures the fonts of the canvas module. A font is not edited in
 * place: each setter reads the name, style and size it keeps, creates a new font with the one it
 * changes, and replaces the caller's value. Sizes pass through usableSize on the way to the font
 * layer. Measuring takes either a font or a canvas, and a canvas lends the font of its current
 * state.
 */
#include "modules/canvas/fonts.h"

#include "engine/drawing/fonts/font.h"
#include "foundation/foundation.h"
#include "modules/canvas/canvas.h"
#include "modules/canvas/function_tables.h"

namespace {

// The size for handlers that take no size argument.
constexpr int32_t kDefaultSize = 12;

// The font layer keeps a size in 16 bits, and takes 0 for whichever size it has already, so sizes outside 1 to 65535
// would give a font of another size than the one asked for.
uint32_t usableSize(int64_t size)
{
    // The parameter is 64 bits wide so that both the signed size of the make handler and the
    // unsigned one of the setter arrive unchanged. A size of -5 or 0 becomes 1, and 70000 becomes
    // 65535.
    return static_cast<uint32_t>(std::clamp<int64_t>(size, 1, UINT16_MAX));
}

// The new font is created before the old value is replaced, so name may be one borrowed from the
// font being replaced.
void replace(VxCanvasFontRef& font, VxNameRef name, VxFontStyle style, uint32_t size)
{
    VxCustomValueReplace(font, VxFontCreate(name, style, usableSize(size)));
}

// Changes one bit and keeps the others: turning bold on for an italic font gives bold italic, and
// turning it off again leaves italic.
void setStyle(VxCanvasFontRef& font, VxFontStyle bit, bool isOn)
{
    // Refers into the font about to be replaced, so it must not be used after the call to replace.
    const VxFont& old = *font->payload;
    replace(font, old.getName(), isOn ? old.getStyle() | bit : old.getStyle() & ~bit, old.getSize());
}

} // namespace

// The y axis points down, so the top lies at minus the ascent. An ascent of 9 and a descent of 3
// give a top of -9 and a height of 12. The text affects the width alone.
VxGRectangle VxCanvasFontMeasureLayoutBounds(const VxFont* font, VxStringRef text)
{
    const float ascent = VxFontGetAscent(font);
    return {0, -ascent, VxFontMeasureTextFloat(font, text), ascent + VxFontGetDescent(font)};
}

VX_EXPORT void VxCanvasFontMakeWithSize(VxStringRef name, bool bold, bool italic, int32_t size, VxCanvasFontRef& font)
{
    const VxFontStyle style = (bold ? kVxFontStyleBold : 0) | (italic ? kVxFontStyleItalic : 0);
    // If the name cannot be created, the font is left unassigned. The owned name lives to the end
    // of the if statement, which covers the creation of the font.
    if (VxOwnedName family; VxNameCreate(name, family.out()))
        VxCustomValueMake(font, VxFontCreate(family, style, usableSize(size)));
}

// The shorter make handlers pass their defaults down the chain, so size limits and name handling
// stay in VxCanvasFontMakeWithSize.
VX_EXPORT void VxCanvasFontMakeWithStyle(VxStringRef name, bool bold, bool italic, VxCanvasFontRef& font)
{
    VxCanvasFontMakeWithSize(name, bold, italic, kDefaultSize, font);
}

VX_EXPORT void VxCanvasFontMake(VxStringRef name, VxCanvasFontRef& font)
{
    VxCanvasFontMakeWithStyle(name, false, false, font);
}

VX_EXPORT void VxCanvasFontGetName(VxCanvasFontRef font, VxStringRef& name)
{
    // The string belongs to the font's name, so it is retained to give the caller a reference of
    // its own.
    name = VxValueRetain(VxNameGetString(font->payload->getName()));
}

VX_EXPORT void VxCanvasFontSetName(VxStringRef name, VxCanvasFontRef& font)
{
    // The new name is made first. If that fails, the font keeps its old one.
    if (VxOwnedName family; VxNameCreate(name, family.out()))
        replace(font, family, font->payload->getStyle(), font->payload->getSize());
}

VX_EXPORT void VxCanvasFontGetBold(VxCanvasFontRef font, bool& bold)
{
    bold = (font->payload->getStyle() & kVxFontStyleBold) != 0;
}

VX_EXPORT void VxCanvasFontSetBold(bool bold, VxCanvasFontRef& font)
{
    // Style setters build a new font even when the bit already has the wanted value.
    setStyle(font, kVxFontStyleBold, bold);
}

VX_EXPORT void VxCanvasFontGetItalic(VxCanvasFontRef font, bool& italic)
{
    italic = (font->payload->getStyle() & kVxFontStyleItalic) != 0;
}

VX_EXPORT void VxCanvasFontSetItalic(bool italic, VxCanvasFontRef& font)
{
    setStyle(font, kVxFontStyleItalic, italic);
}

VX_EXPORT void VxCanvasFontGetSize(VxCanvasFontRef font, uint32_t& size)
{
    size = font->payload->getSize();
}

VX_EXPORT void VxCanvasFontSetSize(uint32_t size, VxCanvasFontRef& font)
{
    // Needs no check of its own, as replace limits the size.
    replace(font, font->payload->getName(), font->payload->getStyle(), size);
}

VX_EXPORT void VxCanvasFontMeasureTextTypographicBounds(VxStringRef text, VxCanvasFontRef font,
                                                        VxCanvasRectangleRef& bounds)
{
    VxCustomValueMake(bounds, VxCanvasFontMeasureLayoutBounds(font->payload.get(), text));
}

// Uses the font in the canvas's current state, so the result changes when that font does. The same
// holds for the image bounds below.
VX_EXPORT void VxCanvasFontMeasureTextTypographicBoundsOnCanvas(VxStringRef text, VxCanvasRef canvas,
                                                                VxCanvasRectangleRef& bounds)
{
    VxCanvasFontMeasureTextTypographicBounds(text, canvas->payload.state().font, bounds);
}

// Unlike the typographic bounds, this rectangle comes whole from the font layer and is not put
// together from ascent and descent.
VX_EXPORT void VxCanvasFontMeasureTextImageBounds(VxStringRef text, VxCanvasFontRef font, VxCanvasRectangleRef& bounds)
{
    VxCustomValueMake(bounds, VxFontMeasureTextImageBounds(font->payload.get(), text));
}

VX_EXPORT void VxCanvasFontMeasureTextImageBoundsOnCanvas(VxStringRef text, VxCanvasRef canvas,
                                                          VxCanvasRectangleRef& bounds)
{
    VxCanvasFontMeasureTextImageBounds(text, canvas->payload.state().font, bounds);
}

namespace {

// Strings list the parameters in C++ order, with the result last in the make, get and measure
// handlers.
constexpr VxBuiltinFunction kFunctions[] = {
    VX_FOREIGN(VxCanvasFontMakeWithSize, "Name, Bold, Italic, Size, Font", "FontMakeWithSize"),
    VX_FOREIGN(VxCanvasFontMakeWithStyle, "Name, Bold, Italic, Font", "FontMakeWithStyle FontMakeWithStyleAndSize"),
    VX_FOREIGN(VxCanvasFontMake, "Name, Font", "FontMake"),
    VX_FOREIGN(VxCanvasFontGetName, "Font, Name", "FontPropertyName"),
    VX_FOREIGN(VxCanvasFontSetName, "Name, inout Font"),
    VX_FOREIGN(VxCanvasFontGetBold, "Font, Bold", "FontPropertyBold"),
    VX_FOREIGN(VxCanvasFontSetBold, "Bold, inout Font"),
    VX_FOREIGN(VxCanvasFontGetItalic, "Font, Italic", "FontPropertyItalic"),
    VX_FOREIGN(VxCanvasFontSetItalic, "Italic, inout Font"),
    VX_FOREIGN(VxCanvasFontGetSize, "Font, Size", "FontPropertySize"),
    VX_FOREIGN(VxCanvasFontSetSize, "Size, inout Font"),
    VX_FOREIGN(VxCanvasFontMeasureTextTypographicBounds, "Text, Font, Bounds", "FontOperationTextLayoutBounds"),
    VX_FOREIGN(VxCanvasFontMeasureTextTypographicBoundsOnCanvas, "Text, Canvas, Bounds",
               "FontOperationTextLayoutBoundsOnCanvas"),
    VX_FOREIGN(VxCanvasFontMeasureTextImageBounds, "Text, Font, Bounds", "FontOperationTextImageBounds"),
    VX_FOREIGN(VxCanvasFontMeasureTextImageBoundsOnCanvas, "Text, Canvas, Bounds",
               "FontOperationTextImageBoundsOnCanvas"),
};

} // namespace

// Refers to the array above without copying it, which is sound because both last as long as the
// program.
constinit const std::span<const VxBuiltinFunction> kVxCanvasFontFunctions = kFunctions;
