/*
 * Keeps the attributes of a run in an immutable style that copies of the run share. Changes work
 * on a copy of the style and go through setStyle, which brings it to one settled form and replaces
 * the pointer, so other runs that share the old style are unaffected. Comparisons rely on that
 * form, in which a plain run has no style at all.
 */
#include "engine/text/text_run.h"

#include "engine/drawing/fonts/text_style.h"
#include "foundation/name.h"
#include "foundation/string.h"

namespace {

bool sameColor(const std::optional<VxColor>& first, const std::optional<VxColor>& second)
{
    if (!first || !second)
        return !first && !second;
    return first->red == second->red && first->green == second->green && first->blue == second->blue;
}

bool sameText(VxStringRef first, VxStringRef second)
{
    // Identical references, two nulls included, match without a look at the text.
    return first == second || (first && second && VxStringIsEqualTo(first, second, VxStringOptions::Exact));
}

void settle(VxOwnedString& text)
{
    // A shared style must not change through its strings, so a text that cannot be made immutable
    // is dropped.
    if (VxStringIsEmpty(text) || !VxStringMakeImmutable(text))
        text.reset();
}

void settle(std::optional<VxColor>& color)
{
    if (color)
        color = VxColorFromComponents(color->red, color->green, color->blue);
}

template<typename Attribute>
void takeIfPresent(Attribute& attribute, const Attribute& other)
{
    if (other)
        attribute = other;
}

} // namespace

bool VxRunStyle::isEmpty() const
{
    return !(foreColor || backColor || linkText || imageSource || metadata || hasFontAttributes() || textShift);
}

void VxRunStyle::overlay(const VxRunStyle& other)
{
    takeIfPresent(foreColor, other.foreColor);
    takeIfPresent(backColor, other.backColor);
    takeIfPresent(linkText, other.linkText);
    takeIfPresent(imageSource, other.imageSource);
    takeIfPresent(metadata, other.metadata);
    takeIfPresent(textFont, other.textFont);
    takeIfPresent(textSize, other.textSize);
    takeIfPresent(textStyle, other.textStyle);
    takeIfPresent(textShift, other.textShift);
}

bool VxRunStyle::operator==(const VxRunStyle& other) const
{
    // Names are compared by identity, texts by content.
    return textFont.get() == other.textFont.get() && textSize == other.textSize && textStyle == other.textStyle &&
           textShift == other.textShift && sameColor(foreColor, other.foreColor) &&
           sameColor(backColor, other.backColor) && sameText(linkText, other.linkText) &&
           sameText(imageSource, other.imageSource) && sameText(metadata, other.metadata);
}

const VxRunStyle& VxTextRun::getStyle() const
{
    static const VxRunStyle plain;
    return m_style ? *m_style : plain;
}

void VxTextRun::setStyle(VxRunStyle style)
{
    settle(style.foreColor);
    settle(style.backColor);
    settle(style.linkText);
    settle(style.imageSource);
    settle(style.metadata);
    // These resets must come before isEmpty below, or a style of nothing but zeros would count as
    // attributes.
    if (VxNameIsEmpty(style.textFont))
        style.textFont.reset();
    if (style.textStyle == 0)
        style.textStyle.reset();
    if (style.textShift == 0)
        style.textShift.reset();
    m_style = style.isEmpty() ? nullptr : std::make_shared<const VxRunStyle>(std::move(style));
}

void VxTextRun::importStyle(const VxRunStyle& style)
{
    // An imported text style of 0 replaces the run's own and is then dropped by setStyle, so the
    // inherited one applies.
    changeStyle([&](VxRunStyle& own) { own.overlay(style); });
}

bool VxTextRun::isLink() const
{
    return (getStyle().textStyle.value_or(0) & VxTextStyles::Link) != 0;
}

VxRunFont VxTextRun::getFontAttributes(const VxRunFont& inherited) const
{
    const VxRunStyle& own = getStyle();
    return {own.textFont ? own.textFont.get() : inherited.name, own.textSize.value_or(inherited.size),
            own.textStyle.value_or(inherited.style)};
}

bool VxTextRun::sameAttributes(const VxTextRun& other, bool lenient) const
{
    // Testing this run for an image is enough: if only the other has one, the styles differ.
    if (m_bidiLevel != other.m_bidiLevel || (!lenient && m_flags != other.m_flags) || hasImageSource())
        return false;
    // Copies often share the pointer, which spares the full comparison.
    return m_style == other.m_style || getStyle() == other.getStyle();
}

void VxTextRun::setRange(VxIndexRange range)
{
    m_range = range;
    // Only image runs lose their style when emptied; an empty bold run stays bold.
    if (range.isEmpty() && hasImageSource())
        clearAttributes();
}

VxTextRun VxTextRun::withRange(VxIndexRange range) const
{
    VxTextRun copy = *this;
    copy.setRange(range);
    return copy;
}
