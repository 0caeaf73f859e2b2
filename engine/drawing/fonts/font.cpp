/*
 * Makes the engine's shared fonts and answers their metrics. A request first leads to a platform
 * font in the platform list, and that font's `user` pointer then leads to the one VxFont around
 * it. The VxFont owns its platform font while `user` is weak, so the two do not keep each other
 * alive. Metrics are taken from the platform font at each call.
 */
#include "engine/drawing/fonts/font.h"

#include "engine/drawing/fonts/platform_fonts.h"
#include "engine/drawing/fonts/text_style.h"

namespace {

// The printing flag has no counterpart here, so requests that differ only in it reach the same
// platform font. Condensed is tested first, which makes it win when both widths are set.
VxTextStyle textStyleOf(VxFontStyle style)
{
    VxTextStyle word = VxTextStyles::Plain;
    VxTextStyleSetStyle(word, VxSingleTextStyle::Bold, style & kVxFontStyleBold);
    VxTextStyleSetStyle(word, VxSingleTextStyle::Italic, style & kVxFontStyleItalic);
    VxTextStyleSetStyle(word, VxSingleTextStyle::Oblique, style & kVxFontStyleOblique);
    if (style & kVxFontStyleCondensed)
        return VxTextStyleWithExpansion(word, kVxTextExpansionCondensed);
    return style & kVxFontStyleExpanded ? VxTextStyleWithExpansion(word, kVxTextExpansionExpanded) : word;
}

// Name, style and size count only when no VxFont is alive for the platform font; otherwise the
// existing one is returned with its own.
std::shared_ptr<VxFont> fontFor(const std::shared_ptr<VxPlatformFontInfo>& platformFont, VxNameRef name,
                                VxFontStyle style, uint32_t size)
{
    std::shared_ptr<VxFont> font = platformFont->user.lock();
    if (!font)
        platformFont->user = font = std::make_shared<VxFont>(name, style, size, platformFont);
    return font;
}

// A null font gets default metrics, which spares the four getters below a test of their own.
VxGFontMetrics metricsOf(const VxFont* font)
{
    return font ? font->getPlatformFont().getMetrics() : VxGFontMetrics{};
}

} // namespace

VxFont::VxFont(VxNameRef name, VxFontStyle style, uint32_t size, std::shared_ptr<VxPlatformFontInfo> platformFont)
    : m_name(VxRetained(name)), m_style(style), m_size(size), m_platformFont(std::move(platformFont))
{}

std::shared_ptr<VxFont> VxFontCreate(VxNameRef name, VxFontStyle style, uint32_t size)
{
    return fontFor(VxPlatformFontListGetFont(name, static_cast<uint16_t>(size), textStyleOf(style)), name, style, size);
}

// The style is 0 whatever the face looks like, and name and size come from the platform font,
// which may have been listed earlier under another name.
std::shared_ptr<VxFont> VxFontCreateWithPlatformFont(VxGPlatformFontRef handle, VxNameRef name)
{
    const std::shared_ptr<VxPlatformFontInfo> platformFont = VxPlatformFontListGetFontWithHandle(handle, name);
    return fontFor(platformFont, platformFont->getName(), 0, platformFont->getSize());
}

// Any weight above medium counts as bold. Expansion is compared with normal, so at most one of
// expanded and condensed is set, and the printing flag never is.
VxFontStyle VxFontStyleFromTextStyle(uint16_t textStyle)
{
    const auto flagIf = [](bool holds, VxFontStyle flag) { return holds ? flag : 0; };
    const uint8_t expansion = VxTextStyleGetExpansion(textStyle);
    return flagIf(VxTextStyleGetWeight(textStyle) > kVxTextWeightMedium, kVxFontStyleBold) |
           flagIf(textStyle & VxTextStyles::Italic, kVxFontStyleItalic) |
           flagIf(textStyle & VxTextStyles::Oblique, kVxFontStyleOblique) |
           flagIf(expansion > kVxTextExpansionNormal, kVxFontStyleExpanded) |
           flagIf(expansion < kVxTextExpansionNormal, kVxFontStyleCondensed);
}

bool VxFontIsFormatForPrinting(const VxFont* font)
{
    return font && (font->getStyle() & kVxFontStyleForPrinting);
}

float VxFontGetAscent(const VxFont* font)
{
    return metricsOf(font).ascent;
}

float VxFontGetDescent(const VxFont* font)
{
    return metricsOf(font).descent;
}

float VxFontGetLeading(const VxFont* font)
{
    return metricsOf(font).leading;
}

float VxFontGetXHeight(const VxFont* font)
{
    return metricsOf(font).xHeight;
}
