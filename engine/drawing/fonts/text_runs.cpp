// Measuring and drawing text, run by run.

#include "engine/drawing/fonts/font.h"
#include "foundation/numeric.h"
#include "foundation/string.h"
#include "graphics/text.h"
#include "platform/fonts.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr char16_t kPopDirection = 0x202C;
constexpr char16_t kLeftToRightOverride = 0x202D;
constexpr char16_t kRightToLeftOverride = 0x202E;
constexpr char16_t kFirstCombiningMark = 0x0300;
constexpr uint32_t kLongRun = 64;

// The length of the run at the start of the text, or at its end when reading backwards. A long stretch without a
// space is cut at its last slash, or else before its last character that is not a combining mark.
uint32_t measureRun(VxTextView text, bool backwards)
{
    const uint32_t length = text.length();
    const auto unitAt = [&](uint32_t taken) { return text[backwards ? length - 1 - taken : taken]; };
    const auto unitsOfCodepointAt = [&](uint32_t taken) -> uint32_t {
        const char16_t unit = unitAt(taken);
        const bool beginsPair = backwards ? VxUnicodeIsTrailSurrogate(unit) : VxUnicodeIsLeadSurrogate(unit);
        return beginsPair && taken + 1 < length ? 2 : 1;
    };

    uint32_t cut = 0;
    bool hasSlash = false;
    for (uint32_t taken = unitsOfCodepointAt(0); taken < length && (taken < kLongRun || cut == 0);
         taken += unitsOfCodepointAt(taken)) {
        const char16_t unit = unitAt(taken);
        if (unit == ' ')
            return taken;
        hasSlash = hasSlash || unit == '/';
        if (hasSlash ? unit == '/' : unit < kFirstCombiningMark || !VxUnicodeIsCombiningMark(unit))
            cut = taken;
    }
    return cut == 0 || length < kLongRun ? length : cut;
}

void appendUnits(std::u16string& units, VxTextView text)
{
    const size_t start = units.size();
    units.resize(start + text.length());
    for (uint32_t index = 0; index < text.length(); ++index)
        units[start + index] = text[index];
}

VxGFont graphicsFontOf(const VxFont& font)
{
    return {font.getPlatformFont().getHandle()};
}

VxRange wholeOf(VxStringRef text)
{
    return {0, VxStringGetLength(text)};
}

} // namespace

void VxFontForEachRun(VxStringRef text, VxRange range, bool rightToLeft,
                      const std::function<void(std::u16string_view run)>& visit)
{
    // Borrowed for the walk, so that measuring allocates nothing and a visitor may measure too.
    static std::u16string spareBuffer;
    std::u16string run = std::move(spareBuffer);

    for (VxTextView rest = VxStringGetView(text).slice(range); !rest.empty();) {
        const uint32_t length = measureRun(rest, rightToLeft), others = rest.length() - length;
        run.assign(1, rightToLeft ? kRightToLeftOverride : kLeftToRightOverride);
        appendUnits(run, rest.slice({rightToLeft ? others : 0, length}));
        run.push_back(kPopDirection);
        visit(run);
        rest = rest.slice({rightToLeft ? 0 : length, others});
    }
    spareBuffer = std::move(run);
}

float VxFontMeasureSubstringFloat(const VxFont* font, VxStringRef text, VxRange range, bool rightToLeft)
{
    float width = 0;
    if (font)
        VxFontForEachRun(text, range, rightToLeft, [&](std::u16string_view run) {
            width += VxGContextMeasurePlatformText(run, graphicsFontOf(*font));
        });
    return width;
}

float VxFontMeasureTextFloat(const VxFont* font, VxStringRef text)
{
    return VxFontMeasureSubstringFloat(font, text, wholeOf(text));
}

int32_t VxFontMeasureSubstring(const VxFont* font, VxStringRef text, VxRange range)
{
    return VxSaturate<int32_t>(std::floor(VxFontMeasureSubstringFloat(font, text, range)));
}

int32_t VxFontMeasureText(const VxFont* font, VxStringRef text)
{
    return VxFontMeasureSubstring(font, text, wholeOf(text));
}

VxGRectangle VxFontMeasureTextImageBounds(const VxFont* font, VxStringRef text)
{
    VxGRectangle bounds;
    if (font == nullptr)
        return bounds;
    float x = 0;
    VxFontForEachRun(text, wholeOf(text), false, [&](std::u16string_view run) {
        if (VxGRectangle ink; VxGContextMeasurePlatformTextImageBounds(run, graphicsFontOf(*font), ink)) {
            ink.x += x;
            bounds = VxGRectangleUnion(bounds, ink);
        }
        x += VxGContextMeasurePlatformText(run, graphicsFontOf(*font));
    });
    return bounds;
}

void VxFontDrawSubstring(VxGContextRef graphics, float x, float y, VxStringRef text, VxRange range, const VxFont* font,
                         bool rightToLeft, bool split)
{
    if (font == nullptr)
        return;
    if (split) {
        VxFontForEachRun(text, range, rightToLeft, [&](std::u16string_view run) {
            VxGContextDrawPlatformText(graphics, run, {x, y}, graphicsFontOf(*font));
            x += VxGContextMeasurePlatformText(run, graphicsFontOf(*font));
        });
        return;
    }
    std::u16string line;
    appendUnits(line, VxStringGetView(text).slice(range));
    VxGContextDrawPlatformText(graphics, line, {x, y}, graphicsFontOf(*font));
}

void VxFontDrawText(VxGContextRef graphics, float x, float y, VxStringRef text, const VxFont* font, bool rightToLeft,
                    bool split)
{
    VxFontDrawSubstring(graphics, x, y, text, wholeOf(text), font, rightToLeft, split);
}
