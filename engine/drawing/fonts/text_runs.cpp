// Measuring and drawing text, run by run.

#include "engine/drawing/fonts/font.h"
#include "engine/drawing/fonts/platform_fonts.h"
#include "foundation/numeric.h"
#include "foundation/string.h"
#include "graphics/text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>

namespace {

constexpr char16_t kPopDirection = 0x202C;
constexpr char16_t kLeftToRightOverride = 0x202D;
constexpr char16_t kRightToLeftOverride = 0x202E;
constexpr char16_t kFirstCombiningMark = 0x0300;
constexpr uint32_t kLongRun = 64;

// The length of the run at the start of the units, or at their end when reading backwards. A long stretch without a
// space is cut at its last slash, or else before its last character that is not a combining mark. Native characters
// are neither combining marks nor halves of pairs, and have the space and the slash where Unicode has them.
template<typename Unit>
uint32_t measureRunOf(const Unit* units, uint32_t length, bool backwards)
{
    constexpr bool isNative = sizeof(Unit) == 1;
    const auto unitAt = [&](uint32_t taken) -> char16_t { return units[backwards ? length - 1 - taken : taken]; };
    const auto unitsOfCodepointAt = [&](uint32_t taken) -> uint32_t {
        if (isNative)
            return 1;
        const char16_t unit = unitAt(taken);
        const bool beginsPair = backwards ? VxUnicodeIsTrailSurrogate(unit) : VxUnicodeIsLeadSurrogate(unit);
        return beginsPair && taken + 1 < length ? 2 : 1;
    };

    // Most runs end at a space long before they could be cut.
    for (uint32_t taken = unitsOfCodepointAt(0); taken < std::min(length, kLongRun); ++taken) {
        const char16_t unit = unitAt(taken);
        if (unit == ' ')
            return taken;
        if (!isNative && VxUnicodeIsSurrogate(unit))
            break;
    }

    uint32_t cut = 0;
    bool hasSlash = false;
    for (uint32_t taken = unitsOfCodepointAt(0); taken < length && (taken < kLongRun || cut == 0);
         taken += unitsOfCodepointAt(taken)) {
        const char16_t unit = unitAt(taken);
        if (unit == ' ')
            return taken;
        hasSlash = hasSlash || unit == '/';
        if (hasSlash ? unit == '/' : isNative || unit < kFirstCombiningMark || !VxUnicodeIsCombiningMark(unit))
            cut = taken;
    }
    return cut == 0 || length < kLongRun ? length : cut;
}

uint32_t measureRun(VxTextView text, bool backwards)
{
    // The most common case of all, found at once.
    if (text.isNative() && !backwards && text.length() > 1) {
        const size_t reach = std::min(text.length(), kLongRun);
        if (const void* space = std::memchr(text.native() + 1, ' ', reach - 1))
            return uint32_t(static_cast<const VxNativeChar*>(space) - text.native());
        // Short native text without a space is never cut.
        if (text.length() < kLongRun)
            return text.length();
    }
    return text.isNative() ? measureRunOf(text.native(), text.length(), backwards)
                           : measureRunOf(text.units(), text.length(), backwards);
}

void appendUnits(std::u16string& units, VxTextView text)
{
    const size_t start = units.size();
    units.resize(start + text.length());
    if (!text.isNative()) {
        std::copy_n(text.units(), text.length(), units.data() + start);
        return;
    }
    for (uint32_t index = 0; index < text.length(); ++index)
        units[start + index] = VxUnicodeCharMapFromNative(text.native()[index]);
}

VxGFont graphicsFontOf(const VxFont& font)
{
    return {font.getPlatformFont().getHandle()};
}

VxRange wholeOf(VxStringRef text)
{
    return {0, VxStringGetLength(text)};
}

// One run between the marks that force its direction, as the font system measures it.
float measureMarkedRun(const VxFont& font, VxTextView run, bool rightToLeft)
{
    // Borrowed, so that measuring allocates nothing.
    static std::u16string spareBuffer;
    std::u16string units = std::move(spareBuffer);
    units.assign(1, rightToLeft ? kRightToLeftOverride : kLeftToRightOverride);
    appendUnits(units, run);
    units.push_back(kPopDirection);
    const float width = VxGContextMeasurePlatformText(units, graphicsFontOf(font));
    spareBuffer = std::move(units);
    return width;
}

// Native text from left to right, as nearly all text is. Runs of printable ASCII whose characters and pairs the
// graphics have met before are added up from the bytes, many in one call, cut into runs there as measureRun cuts
// them: cheaper than writing out the units of each, and than a look for it among known widths. Any other run is
// measured by itself. The widths are added in the order of the runs, as the general walk adds them; with `known`,
// each is kept there too, for the break search, which measures the same runs again unit by unit. The walk ends once
// the width is past `enough`.
float measureNativeFromLeft(const VxFont& font, VxTextView whole, VxRange range, VxRunWidths* known,
                            float enough = std::numeric_limits<float>::infinity())
{
    constexpr size_t kBatch = 32;
    std::array<uint32_t, kBatch> lengths;
    std::array<float, kBatch> widths;
    float width = 0;
    range = range.clampedTo(whole.length());
    const std::string_view bytes = whole.nativeView();
    for (uint32_t at = range.offset, end = range.offset + range.length; at < end;) {
        const size_t runs = VxGContextMeasureKnownAsciiWords(bytes.substr(at, end - at), kLongRun, graphicsFontOf(font),
                                                             lengths, widths);
        for (size_t run = 0; run < runs; ++run) {
            if (known)
                known->add(&font, {at, lengths[run]}, false, widths[run]);
            width += widths[run];
            at += lengths[run];
        }
        if (width > enough)
            break;
        if (runs == kBatch || at == end)
            continue;
        const VxRange run{at, measureRun(whole.slice({at, end - at}), false)};
        const float* found = known ? known->find(&font, run, false) : nullptr;
        const float measured = found ? *found : measureMarkedRun(font, whole.slice(run), false);
        if (known && !found)
            known->add(&font, run, false, measured);
        width += measured;
        at += run.length;
    }
    return width;
}

// Visits each run with the range that it takes of the text, unless `isKnown` tells that the range needs no visit.
template<typename IsKnown, typename Visit>
void forEachRunIn(VxStringRef text, VxRange range, bool rightToLeft, IsKnown&& isKnown, Visit&& visit)
{
    // Borrowed for the walk, so that measuring allocates nothing and a visitor may measure too.
    static std::u16string spareBuffer;
    std::u16string run = std::move(spareBuffer);

    const VxTextView whole = VxStringGetView(text);
    range = range.clampedTo(whole.length());
    for (VxTextView rest = whole.slice(range); !rest.empty();) {
        const uint32_t length = measureRun(rest, rightToLeft), others = rest.length() - length;
        const VxRange taken{range.offset + (rightToLeft ? others : 0), length};
        if (!isKnown(taken)) {
            run.assign(1, rightToLeft ? kRightToLeftOverride : kLeftToRightOverride);
            appendUnits(run, rest.slice({rightToLeft ? others : 0, length}));
            run.push_back(kPopDirection);
            visit(std::u16string_view(run), taken);
        }
        rest = rest.slice({rightToLeft ? 0 : length, others});
        range = {rightToLeft ? range.offset : range.offset + length, others};
    }
    spareBuffer = std::move(run);
}

template<typename Visit>
void forEachRunIn(VxStringRef text, VxRange range, bool rightToLeft, Visit&& visit)
{
    forEachRunIn(
        text, range, rightToLeft, [](VxRange) { return false; }, visit);
}

} // namespace

void VxFontForEachRun(VxStringRef text, VxRange range, bool rightToLeft,
                      const std::function<void(std::u16string_view run)>& visit)
{
    forEachRunIn(text, range, rightToLeft, [&](std::u16string_view run, VxRange) { visit(run); });
}

float VxFontMeasureSubstringFloat(const VxFont* font, VxStringRef text, VxRange range, bool rightToLeft)
{
    float width = 0;
    if (!font)
        return width;
    if (const VxTextView whole = VxStringGetView(text); whole.isNative() && !rightToLeft)
        return measureNativeFromLeft(*font, whole, range, nullptr);
    forEachRunIn(text, range, rightToLeft, [&](std::u16string_view run, VxRange) {
        width += VxGContextMeasurePlatformText(run, graphicsFontOf(*font));
    });
    return width;
}

float VxFontMeasureSubstringFloat(const VxFont* font, VxStringRef text, VxRange range, bool rightToLeft,
                                  VxRunWidths& known, float enough)
{
    float width = 0;
    if (!font)
        return width;
    // A range that was a whole run before, as a line break's unit mostly is, is one run again when walked alone: a
    // short run has no space after its first character, and is never cut.
    if (range.length < kLongRun) {
        if (const float* found = known.find(font, range, rightToLeft))
            return *found;
    }
    if (const VxTextView whole = VxStringGetView(text); whole.isNative() && !rightToLeft)
        return measureNativeFromLeft(*font, whole, range, &known, enough);
    const auto isKnown = [&](VxRange run) {
        const float* found = known.find(font, run, rightToLeft);
        width += found ? *found : 0;
        return found != nullptr;
    };
    forEachRunIn(text, range, rightToLeft, isKnown, [&](std::u16string_view run, VxRange taken) {
        const float measured = VxGContextMeasurePlatformText(run, graphicsFontOf(*font));
        known.add(font, taken, rightToLeft, measured);
        width += measured;
    });
    return width;
}

void VxRunWidths::clear()
{
    m_taken = 0;
    // Slots of older stamps count as free, so that clearing does not touch them.
    if (++m_stamp == 0) {
        std::ranges::fill(m_slots, Slot{});
        m_stamp = 1;
    }
}

size_t VxRunWidths::slotOf(VxRange run, bool rightToLeft) const
{
    uint64_t key = (uint64_t(run.offset) << 32 | run.length) * 0x9E3779B97F4A7C15ull;
    key ^= key >> 29;
    return size_t(key + rightToLeft) & (m_slots.size() - 1);
}

const float* VxRunWidths::find(const VxFont* font, VxRange run, bool rightToLeft) const
{
    if (m_slots.empty())
        return nullptr;
    for (size_t index = slotOf(run, rightToLeft);; index = (index + 1) & (m_slots.size() - 1)) {
        const Slot& slot = m_slots[index];
        if (slot.stamp != m_stamp)
            return nullptr;
        if (slot.start == run.offset && slot.length == run.length && slot.rightToLeft == rightToLeft &&
            slot.font == font)
            return &slot.width;
    }
}

void VxRunWidths::add(const VxFont* font, VxRange run, bool rightToLeft, float width)
{
    if (2 * (m_taken + 1) > m_slots.size())
        grow();
    size_t index = slotOf(run, rightToLeft);
    while (m_slots[index].stamp == m_stamp)
        index = (index + 1) & (m_slots.size() - 1);
    m_slots[index] = {font, run.offset, run.length, width, m_stamp, rightToLeft};
    ++m_taken;
}

void VxRunWidths::grow()
{
    constexpr size_t kFirstSize = 64;
    std::vector<Slot> old = std::exchange(m_slots, std::vector<Slot>(std::max(kFirstSize, 2 * m_slots.size())));
    const uint32_t stamp = std::exchange(m_stamp, 1);
    m_taken = 0;
    for (const Slot& slot : old) {
        if (slot.stamp == stamp)
            add(slot.font, {slot.start, slot.length}, slot.rightToLeft, slot.width);
    }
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

int32_t VxFontMeasureSpace(const VxFont* font)
{
    if (font == nullptr)
        return 0;
    std::optional<int32_t>& known = font->getPlatformFont().knownSpaceWidth();
    if (!known)
        known = VxFontMeasureText(font, VxSTR(" "));
    return *known;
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
