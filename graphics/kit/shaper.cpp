#include "graphics/kit/shaper.h"

#include "graphics/kit/plain_glyphs.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cstring>
#include <fontconfig/fontconfig.h>
#include <limits>
#include <optional>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>
#include <span>
#include <unordered_map>

namespace {

// The size at which faces are loaded: large enough that rounding to Pango's and Cairo's units does not show.
constexpr double kPixelsPerEm = 1024;
constexpr double kUnitsPerEm = kPixelsPerEm * PANGO_SCALE;

constexpr double kTabInterval = 2;
constexpr PangoGlyph kMissingGlyph = 0;
constexpr uint32_t kNoGlyph = UINT32_MAX;
constexpr gunichar kZeroWidthSpace = 0x200B, kReplacementCharacter = 0xFFFD;
constexpr char16_t kLeftToRightOverride = 0x202D, kPopDirection = 0x202C;
constexpr char16_t kDelete = 0x7F, kNoBreakSpace = 0xA0, kSoftHyphen = 0xAD, kAfterLatin = 0x0250;
constexpr guint kMostFontFeatures = 32;

template<auto release>
struct Releaser {
    void operator()(auto* object) const { release(object); }
};

template<typename Object, auto release = g_object_unref>
using Owned = std::unique_ptr<Object, Releaser<release>>;

// A line has no breaks, and controls other than the tab show nothing.
gunichar displayed(gunichar character)
{
    switch (g_unichar_type(character)) {
    case G_UNICODE_CONTROL: return character == '\t' ? character : kZeroWidthSpace;
    case G_UNICODE_LINE_SEPARATOR:
    case G_UNICODE_PARAGRAPH_SEPARATOR: return kZeroWidthSpace;
    case G_UNICODE_SURROGATE: return kReplacementCharacter;
    default: return character;
    }
}

std::string toDisplayedUtf8(std::u16string_view text)
{
    const auto isLead = [](char16_t unit) { return (unit & 0xFC00) == 0xD800; };
    const auto isTrail = [](char16_t unit) { return (unit & 0xFC00) == 0xDC00; };
    std::string utf8;
    for (size_t i = 0; i < text.size(); ++i) {
        gunichar character = text[i];
        if (isLead(text[i]) && i + 1 < text.size() && isTrail(text[i + 1]))
            character = 0x10000 + ((character & 0x3FF) << 10 | (text[++i] & 0x3FF));
        char bytes[6];
        utf8.append(bytes, g_unichar_to_utf8(displayed(character), bytes));
    }
    return utf8;
}

// For the start of each character, and for the end, how many UTF-16 units come before.
std::vector<size_t> codeUnitOffsetsOf(const std::string& utf8)
{
    std::vector<size_t> offsets{0};
    for (const uint8_t byte : utf8)
        offsets.push_back(offsets.back() + (byte >= 0xF0 ? 2 : (byte & 0xC0) != 0x80));
    return offsets;
}

// A name that finds this very face again.
std::string faceNameOf(PangoFont* font)
{
    FcPattern* pattern = nullptr;
    g_object_get(font, "pattern", &pattern, nullptr);
    for (const char* key : {FC_POSTSCRIPT_NAME, FC_FULLNAME, FC_FAMILY}) {
        if (FcChar8 * name; pattern && FcPatternGetString(pattern, key, 0, &name) == FcResultMatch)
            return reinterpret_cast<const char*>(name);
    }
    return {};
}

PangoStretch stretchOf(int percent)
{
    static constexpr int kUpperBounds[] = {56, 68, 81, 93, 106, 118, 137, 175};
    return static_cast<PangoStretch>(std::ranges::lower_bound(kUpperBounds, percent) - kUpperBounds);
}

Owned<PangoFontDescription, pango_font_description_free> describe(const VxGTypeface& face)
{
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, face.family.c_str());
    pango_font_description_set_weight(description, static_cast<PangoWeight>(face.weight));
    pango_font_description_set_stretch(description, stretchOf(face.width));
    if (face.isItalic)
        pango_font_description_set_style(description, face.isOblique ? PANGO_STYLE_OBLIQUE : PANGO_STYLE_ITALIC);
    pango_font_description_set_absolute_size(description, kUnitsPerEm);
    return {description, {}};
}

VxGOutline toOutline(const cairo_path_t& path)
{
    VxGOutline outline;
    for (int i = 0; i < path.num_data; i += path.data[i].header.length) {
        const auto point = [&](int index) {
            const auto& [x, y] = path.data[i + index].point;
            return VxGPoint{static_cast<float>(x / kPixelsPerEm), static_cast<float>(y / kPixelsPerEm)};
        };
        switch (path.data[i].header.type) {
        case CAIRO_PATH_MOVE_TO: outline.moveTo(point(1)); break;
        case CAIRO_PATH_LINE_TO: outline.lineTo(point(1)); break;
        case CAIRO_PATH_CURVE_TO: outline.cubicTo(point(1), point(2), point(3)); break;
        case CAIRO_PATH_CLOSE_PATH: outline.close(); break;
        }
    }
    return outline;
}

cairo_scaled_font_t* scaledFontOf(PangoFont* font)
{
    return font ? pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(font)) : nullptr;
}

VxGGlyph loadGlyph(PangoFont* font, PangoGlyph number)
{
    cairo_scaled_font_t* scaledFont = scaledFontOf(font);
    if (!scaledFont)
        return {};
    // Unbounded, since Cairo drops the glyphs that lie outside a surface.
    const Owned<cairo_surface_t, cairo_surface_destroy> surface(
        cairo_recording_surface_create(CAIRO_CONTENT_ALPHA, nullptr));
    const Owned<cairo_t, cairo_destroy> cairo(cairo_create(surface.get()));
    const cairo_glyph_t glyph{number, 0, 0};
    cairo_set_scaled_font(cairo.get(), scaledFont);
    cairo_glyph_path(cairo.get(), &glyph, 1);

    VxGOutline outline = toOutline(*Owned<cairo_path_t, cairo_path_destroy>(cairo_copy_path(cairo.get())));
    const VxGRectangle ink = outline.bounds();
    return {std::move(outline), ink};
}

} // namespace

class VxGShaper::Engine {
public:
    explicit Engine(FcConfig* configuration)
    {
        if (configuration)
            pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(m_fontMap.get()), configuration);
    }

    VxGShapedLine shape(const VxGTypeface& face, std::u16string_view text)
    {
        VxGShapedLine line;
        line.width = shapeRuns(face, toDisplayedUtf8(text), [&](const PangoItem& item, double x) {
            forEachGlyph(x, [&](PangoGlyph number, VxGVector position, int) {
                place(glyphOf(item.analysis.font, number), position, line);
            });
        });
        return line;
    }

    std::optional<double> measurePlain(const VxGTypeface& face, std::u16string_view text)
    {
        return measureSimply(face, text, true);
    }

    size_t measureKnownAsciiWords(const VxGTypeface& face, std::string_view text, size_t longestRun,
                                  std::span<uint32_t> lengths, std::span<double> ems)
    {
        SimpleShaping& shaping = simpleShapingOf(face);
        if (!shaping.harfBuzzFont)
            return 0;
        const size_t room = std::min(lengths.size(), ems.size());
        size_t runs = 0;
        while (runs < room && !text.empty()) {
            // A run ends before a space that is not its first character.
            const size_t length = std::min(text.find(' ', 1), text.size());
            if (length >= longestRun)
                break;
            const std::optional<int64_t> width = knownAsciiWidthBetweenMarks(shaping, text.substr(0, length));
            if (!width)
                break;
            lengths[runs] = uint32_t(length);
            ems[runs++] = static_cast<double>(*width) / kUnitsPerEm;
            text.remove_prefix(length);
        }
        return runs;
    }

    // Without placing the glyphs, which a measure does not need.
    double measure(const VxGTypeface& face, std::u16string_view text)
    {
        if (const std::optional<double> width = measureSimply(face, text, false))
            return *width;
        return shapeRuns(face, toDisplayedUtf8(text), [](const PangoItem&, double) {});
    }

    std::vector<VxGGlyphRun> layOutRuns(const VxGTypeface& face, std::u16string_view text, float size)
    {
        const std::string utf8 = toDisplayedUtf8(text);
        const std::vector<size_t> unitAt = codeUnitOffsetsOf(utf8);
        std::vector<VxGGlyphRun> runs;
        shapeRuns(face, utf8, [&](const PangoItem& item, double x) {
            const size_t first = unitAt[item.offset];
            VxGGlyphRun run{.characters = text.substr(first, unitAt[item.offset + item.length] - first),
                            .clusters = {},
                            .glyphs = {},
                            .font = VxGPlatformFontCreate(faceNameOf(item.analysis.font), size, false, false)};
            run.clusters.assign(run.characters.size(), kNoGlyph);
            forEachGlyph(x, [&](PangoGlyph number, VxGVector position, int byte) {
                uint32_t& cluster = run.clusters[unitAt[item.offset + byte] - first];
                cluster = std::min(cluster, static_cast<uint32_t>(run.glyphs.size()));
                run.glyphs.push_back({number, position.x * size, position.y * size});
            });
            uint32_t previous = 0;
            for (uint32_t& cluster : run.clusters)
                previous = cluster = cluster == kNoGlyph ? previous : cluster;
            if (!run.glyphs.empty())
                runs.push_back(std::move(run));
        });
        return runs;
    }

    VxGFontMetrics metrics(const VxGTypeface& face)
    {
        const Owned<PangoFont> font(pango_context_load_font(contextFor(face), describe(face).get()));
        cairo_scaled_font_t* scaledFont = scaledFontOf(font.get());
        if (!scaledFont)
            return {};
        cairo_font_extents_t extents;
        cairo_scaled_font_extents(scaledFont, &extents);
        const auto ems = [](double pixels) { return static_cast<float>(std::max(pixels, 0.0) / kPixelsPerEm); };
        return {ems(extents.ascent), ems(extents.descent), ems(extents.height - extents.ascent - extents.descent),
                -shape(face, u"x").ink.y};
    }

private:
    // How one plan of simple runs treats each character that such a run may hold: the Latin ones, and the two marks of
    // direction after them. Widths are in the units of the font, each shaped once for all runs.
    struct PlainShaping {
        enum class Kind : uint8_t { Unknown, Missing, Plain, Shaped };
        static constexpr size_t kSlots = kAfterLatin + 2;
        static constexpr int64_t kUnknownWidth = std::numeric_limits<int64_t>::min();

        static size_t slotOf(char16_t unit)
        {
            return unit == kLeftToRightOverride ? kAfterLatin : unit == kPopDirection ? kAfterLatin + 1 : unit;
        }
        static char16_t unitOf(size_t slot)
        {
            return slot == kAfterLatin       ? kLeftToRightOverride
                   : slot == kAfterLatin + 1 ? kPopDirection
                                             : char16_t(slot);
        }

        std::optional<VxGPlainGlyphs> glyphs;
        std::array<Kind, kSlots> kinds{};
        std::array<int64_t, kSlots> widths = [] {
            std::array<int64_t, kSlots> unknown;
            unknown.fill(kUnknownWidth);
            return unknown;
        }();
        // What shaping two neighbours together adds to their widths alone, by their slots: for pairs of ASCII
        // characters and the marks of direction, which begin and end every run, in a table made on first use, and
        // for the others by key.
        static constexpr size_t kAscii = 0x80, kCommon = kAscii + 2;
        std::vector<int64_t> commonPairs;
        std::unordered_map<uint32_t, int64_t> otherPairs;

        static size_t commonIndexOf(size_t slot)
        {
            return slot < kAscii ? slot : slot >= kAfterLatin ? kAscii + (slot - kAfterLatin) : kCommon;
        }

        // For printable ASCII and the marks of direction: what a character adds after the one before, its width alone
        // and what their pair adds, by their common indices; kNoStep until both are known and the second is plain.
        // Nothing known changes again, so a step once set holds.
        static constexpr int32_t kNoStep = std::numeric_limits<int32_t>::min();
        std::vector<int32_t> steps;

        int32_t stepOf(size_t previous, size_t slot)
        {
            const size_t common = commonIndexOf(slot);
            if (steps.empty()) [[unlikely]]
                steps.assign(kCommon * kCommon, kNoStep);
            int32_t& step = steps[previous * kCommon + common];
            if (step != kNoStep || commonPairs.empty())
                return step;
            const int64_t addition = commonPairs[previous * kCommon + common];
            if (kinds[slot] != Kind::Plain || widths[slot] == kUnknownWidth || addition == kUnknownWidth)
                return kNoStep;
            const int64_t sum = widths[slot] + addition;
            if (sum > std::numeric_limits<int32_t>::max() || sum <= kNoStep)
                return kNoStep;
            return step = int32_t(sum);
        }

        int64_t& pairOf(size_t first, size_t second)
        {
            const size_t firstIndex = commonIndexOf(first), secondIndex = commonIndexOf(second);
            if (firstIndex == kCommon || secondIndex == kCommon) [[unlikely]]
                return otherPairs.try_emplace(uint32_t(first << 16 | second), kUnknownWidth).first->second;
            if (commonPairs.empty()) [[unlikely]]
                commonPairs.assign(kCommon * kCommon, kUnknownWidth);
            return commonPairs[firstIndex * kCommon + secondIndex];
        }
    };

    // What Pango shapes a simple run with: the face's own font, its features, and the language that it gives the
    // run's script.
    struct SimpleShaping {
        Owned<PangoFont> font;
        hb_font_t* harfBuzzFont = nullptr; // The font's own.
        std::vector<hb_feature_t> features;
        hb_language_t letters = HB_LANGUAGE_INVALID;
        hb_language_t others = HB_LANGUAGE_INVALID;
        PlainShaping plain[2]; // For runs without letters, and with.
    };

    // Pango shapes a run of Latin letters, digits, punctuation and the marks of direction as one item in the face
    // itself when that has them all. HarfBuzz alone then gives the same width, without the cost of itemizing; and a run
    // of plain glyphs needs not even HarfBuzz. With `plainOnly`, nothing but such a run is measured.
    std::optional<double> measureSimply(const VxGTypeface& face, std::u16string_view text, bool plainOnly)
    {
        if (const std::optional<int64_t> width = knownAsciiWidth(face, text))
            return static_cast<double>(*width) / kUnitsPerEm;
        bool hasLetter = false;
        for (const char16_t unit : text) {
            if (unit == kLeftToRightOverride || unit == kPopDirection)
                continue;
            if (unit < ' ' || (unit >= kDelete && unit < kNoBreakSpace) || unit >= kAfterLatin)
                return std::nullopt;
            hasLetter = hasLetter || isLetter(unit);
        }
        SimpleShaping& shaping = simpleShapingOf(face);
        hb_font_t* font = shaping.harfBuzzFont;
        if (!font)
            return std::nullopt;
        if (const std::optional<int64_t> width = plainWidth(shaping, hasLetter, font, text))
            return static_cast<double>(*width) / kUnitsPerEm;

        PlainShaping& plain = shaping.plain[hasLetter];
        for (const char16_t unit : text) {
            PlainShaping::Kind& kind = plain.kinds[PlainShaping::slotOf(unit)];
            if (kind == PlainShaping::Kind::Unknown)
                kind = kindOf(shaping, hasLetter, font, unit);
            if (kind == PlainShaping::Kind::Missing)
                return std::nullopt;
        }
        if (plainOnly)
            return std::nullopt;
        return static_cast<double>(shapedWidth(shaping, hasLetter, font, text)) / kUnitsPerEm;
    }

    // The width of a run of printable ASCII between the marks of direction, as plainWidth would add it up, once each
    // of its characters and pairs has been measured; none otherwise. Most runs are such, and this is what they cost.
    std::optional<int64_t> knownAsciiWidth(const VxGTypeface& face, std::u16string_view text)
    {
        // Most runs hold a letter, so the walk adds up in that plan as it tells; the others walk again in theirs.
        SimpleShaping& shaping = simpleShapingOf(face);
        const PlainShaping& plain = shaping.plain[true];
        if (!shaping.harfBuzzFont || plain.commonPairs.empty())
            return std::nullopt;
        bool hasLetter = false;
        int64_t width = 0;
        size_t previous = 0;
        for (size_t index = 0; index < text.size(); ++index) {
            const char16_t unit = text[index];
            if (unit < ' ' || unit >= kDelete) {
                if ((index != 0 && index + 1 != text.size()) || (unit != kLeftToRightOverride && unit != kPopDirection))
                    return std::nullopt;
            } else {
                hasLetter = hasLetter || ((unit | 0x20) >= 'a' && (unit | 0x20) <= 'z');
            }
            const size_t slot = PlainShaping::slotOf(unit);
            const int64_t alone = plain.widths[slot];
            const size_t common = PlainShaping::commonIndexOf(slot);
            const int64_t addition = index > 0 ? plain.commonPairs[previous * PlainShaping::kCommon + common] : 0;
            // With a letter the plan is this one, and what it does not know the general way learns or shapes.
            if (plain.kinds[slot] != PlainShaping::Kind::Plain || alone == PlainShaping::kUnknownWidth ||
                addition == PlainShaping::kUnknownWidth)
                return hasLetter ? std::nullopt : knownAsciiWidthInItsPlan(shaping, text);
            width += alone + addition;
            previous = common;
        }
        return hasLetter ? std::optional(width) : knownAsciiWidthInItsPlan(shaping, text);
    }

    // The same for printable ASCII given as bytes, between the marks of direction that a run from left to right
    // stands between, which are taken as read: native text needs neither the units nor the marks to be written out.
    // Each character costs a look at its class and one at its step.
    static std::optional<int64_t> knownAsciiWidthBetweenMarks(SimpleShaping& shaping, std::string_view text)
    {
        // 0 for what such a run cannot hold, 1 for the other printable characters, 2 for letters.
        static constexpr std::array<uint8_t, 256> kClasses = [] {
            std::array<uint8_t, 256> classes{};
            for (size_t unit = ' '; unit < kDelete; ++unit)
                classes[unit] = (unit | 0x20) >= 'a' && (unit | 0x20) <= 'z' ? 2 : 1;
            return classes;
        }();
        bool isPrintable = true;
        bool hasLetter = false;
        for (const char byte : text) {
            const uint8_t kind = kClasses[static_cast<unsigned char>(byte)];
            isPrintable &= kind != 0;
            hasLetter |= kind == 2;
        }
        if (!isPrintable || text.empty())
            return std::nullopt;
        PlainShaping& plain = shaping.plain[hasLetter];
        const size_t opening = PlainShaping::slotOf(kLeftToRightOverride);
        if (plain.kinds[opening] != PlainShaping::Kind::Plain || plain.widths[opening] == PlainShaping::kUnknownWidth)
            return std::nullopt;
        if (plain.steps.empty()) [[unlikely]]
            plain.steps.assign(PlainShaping::kCommon * PlainShaping::kCommon, PlainShaping::kNoStep);
        int64_t width = plain.widths[opening];
        size_t previous = PlainShaping::commonIndexOf(opening);
        for (const char byte : text) {
            const auto unit = static_cast<unsigned char>(byte);
            int32_t step = plain.steps[previous * PlainShaping::kCommon + unit];
            if (step == PlainShaping::kNoStep && (step = plain.stepOf(previous, unit)) == PlainShaping::kNoStep)
                return std::nullopt;
            width += step;
            previous = unit;
        }
        const size_t closingSlot = PlainShaping::slotOf(kPopDirection);
        int32_t closing = plain.steps[previous * PlainShaping::kCommon + PlainShaping::commonIndexOf(closingSlot)];
        if (closing == PlainShaping::kNoStep &&
            (closing = plain.stepOf(previous, closingSlot)) == PlainShaping::kNoStep)
            return std::nullopt;
        return width + closing;
    }

    std::optional<int64_t> knownAsciiWidthInItsPlan(SimpleShaping& shaping, std::u16string_view text)
    {
        bool hasLetter = false;
        for (size_t index = 0; index < text.size(); ++index) {
            const char16_t unit = text[index];
            const bool atEnd = index == 0 || index + 1 == text.size();
            if (unit < ' ' || unit >= kDelete) {
                if (!atEnd || (unit != kLeftToRightOverride && unit != kPopDirection))
                    return std::nullopt;
            } else {
                hasLetter = hasLetter || ((unit | 0x20) >= 'a' && (unit | 0x20) <= 'z');
            }
        }
        const PlainShaping& plain = shaping.plain[hasLetter];
        if (!shaping.harfBuzzFont || plain.commonPairs.empty())
            return std::nullopt;
        int64_t width = 0;
        size_t previous = 0;
        for (size_t index = 0; index < text.size(); ++index) {
            const size_t slot = PlainShaping::slotOf(text[index]);
            const int64_t alone = plain.widths[slot];
            if (plain.kinds[slot] != PlainShaping::Kind::Plain || alone == PlainShaping::kUnknownWidth)
                return std::nullopt;
            const size_t common = PlainShaping::commonIndexOf(slot);
            const int64_t addition = index > 0 ? plain.commonPairs[previous * PlainShaping::kCommon + common] : 0;
            if (addition == PlainShaping::kUnknownWidth)
                return std::nullopt;
            width += alone + addition;
            previous = common;
        }
        return width;
    }

    // As GLib tells, for the characters that a simple run may hold.
    static bool isLetter(char16_t unit)
    {
        static const std::bitset<kAfterLatin> letters = [] {
            std::bitset<kAfterLatin> found;
            for (char16_t each = 0; each < kAfterLatin; ++each)
                found[each] = g_unichar_isalpha(each);
            return found;
        }();
        return letters[unit];
    }

    PlainShaping::Kind kindOf(SimpleShaping& shaping, bool hasLetter, hb_font_t* font, char16_t unit)
    {
        hb_codepoint_t glyph = 0; // What shaping takes for a character that the font lacks.
        const bool isMark = unit == kLeftToRightOverride || unit == kPopDirection;
        if (!hb_font_get_nominal_glyph(font, unit, &glyph) && !isMark)
            return PlainShaping::Kind::Missing;
        // Shaping hides a soft hyphen, and lets kerning reach over it.
        if (unit == kSoftHyphen)
            return PlainShaping::Kind::Shaped;
        std::optional<VxGPlainGlyphs>& glyphs = shaping.plain[hasLetter].glyphs;
        if (!glyphs)
            glyphs.emplace(font, propertiesOf(shaping, hasLetter), shaping.features);
        return glyphs->isPlain(glyph) ? PlainShaping::Kind::Plain : PlainShaping::Kind::Shaped;
    }

    // The width that shaping gives a run of plain glyphs: those of its characters alone, and what each pair of
    // neighbours adds. None when a glyph is not plain, or a mark of direction stands inside the run, where kerning
    // reaches over it and shaping hides it. One walk both tells and adds up, since most runs are plain.
    std::optional<int64_t> plainWidth(SimpleShaping& shaping, bool hasLetter, hb_font_t* font, std::u16string_view text)
    {
        PlainShaping& plain = shaping.plain[hasLetter];
        const auto widthAlone = [&](size_t slot) {
            int64_t& width = plain.widths[slot];
            if (width == PlainShaping::kUnknownWidth) {
                const char16_t unit = PlainShaping::unitOf(slot);
                width = shapedWidth(shaping, hasLetter, font, {&unit, 1});
            }
            return width;
        };
        int64_t width = 0;
        size_t previous = 0;
        for (size_t index = 0; index < text.size(); ++index) {
            const char16_t unit = text[index];
            const size_t slot = PlainShaping::slotOf(unit);
            PlainShaping::Kind kind = plain.kinds[slot];
            if (kind == PlainShaping::Kind::Unknown)
                kind = plain.kinds[slot] = kindOf(shaping, hasLetter, font, unit);
            const bool isInnerMark = slot >= kAfterLatin && index > 0 && index + 1 < text.size();
            if (kind != PlainShaping::Kind::Plain || isInnerMark)
                return std::nullopt;
            width += widthAlone(slot);
            if (index > 0) {
                int64_t& addition = plain.pairOf(previous, slot);
                if (addition == PlainShaping::kUnknownWidth) {
                    addition = shapedWidth(shaping, hasLetter, font, text.substr(index - 1, 2)) - widthAlone(previous) -
                               widthAlone(slot);
                }
                width += addition;
            }
            previous = slot;
        }
        return width;
    }

    static hb_segment_properties_t propertiesOf(const SimpleShaping& shaping, bool hasLetter)
    {
        hb_segment_properties_t properties = HB_SEGMENT_PROPERTIES_DEFAULT;
        properties.direction = HB_DIRECTION_LTR;
        properties.script = hasLetter ? HB_SCRIPT_LATIN : HB_SCRIPT_COMMON;
        properties.language = hasLetter ? shaping.letters : shaping.others;
        return properties;
    }

    // In the units of the font.
    int64_t shapedWidth(const SimpleShaping& shaping, bool hasLetter, hb_font_t* font, std::u16string_view text)
    {
        hb_buffer_t* buffer = m_buffer.get();
        hb_buffer_clear_contents(buffer);
        const int length = static_cast<int>(text.size());
        hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(text.data()), length, 0, length);
        const hb_segment_properties_t properties = propertiesOf(shaping, hasLetter);
        hb_buffer_set_segment_properties(buffer, &properties);
        hb_buffer_set_flags(buffer, static_cast<hb_buffer_flags_t>(HB_BUFFER_FLAG_BOT | HB_BUFFER_FLAG_EOT));
        hb_buffer_set_invisible_glyph(buffer, PANGO_GLYPH_EMPTY);
        hb_shape(font, buffer, shaping.features.data(), static_cast<unsigned int>(shaping.features.size()));
        unsigned int count = 0;
        const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
        int64_t width = 0;
        for (const hb_glyph_position_t& position : std::span(positions, count))
            width += position.x_advance;
        return width;
    }

    SimpleShaping& simpleShapingOf(const VxGTypeface& face)
    {
        // Runs of one face mostly follow each other.
        if (&face == m_lastSimpleFace)
            return *m_lastSimpleShaping;
        const auto [entry, isNew] = m_simpleShapings.try_emplace(&face);
        SimpleShaping& shaping = entry->second;
        m_lastSimpleFace = &face;
        m_lastSimpleShaping = &shaping;
        if (!isNew)
            return shaping;
        shaping.font.reset(pango_context_load_font(contextFor(face), describe(face).get()));
        if (shaping.font) {
            shaping.harfBuzzFont = pango_font_get_hb_font(shaping.font.get());
            hb_feature_t features[kMostFontFeatures];
            guint count = 0;
            pango_font_get_features(shaping.font.get(), features, kMostFontFeatures, &count);
            shaping.features.assign(features, features + count);
        }
        shaping.letters = languageOfItem(face, "a");
        shaping.others = languageOfItem(face, "1");
        return shaping;
    }

    hb_language_t languageOfItem(const VxGTypeface& face, const char* sample)
    {
        GList* items = pango_itemize_with_base_dir(contextFor(face), PANGO_DIRECTION_LTR, sample, 0,
                                                   static_cast<int>(std::strlen(sample)), nullptr, nullptr);
        const PangoItem* item = items ? static_cast<const PangoItem*>(items->data) : nullptr;
        const hb_language_t language =
            item && item->analysis.language
                ? hb_language_from_string(pango_language_to_string(item->analysis.language), -1)
                : HB_LANGUAGE_INVALID;
        g_list_free_full(items, [](void* each) { pango_item_free(static_cast<PangoItem*>(each)); });
        return language;
    }

    struct LoadedFont {
        Owned<PangoFont> font;
        std::unordered_map<PangoGlyph, VxGGlyph> glyphs;
    };

    // That of the first letter which has one.
    static PangoDirection baseDirectionOf(const std::string& utf8)
    {
        G_GNUC_BEGIN_IGNORE_DEPRECATIONS
        const PangoDirection direction = pango_find_base_dir(utf8.data(), static_cast<int>(utf8.size()));
        G_GNUC_END_IGNORE_DEPRECATIONS
        return direction == PANGO_DIRECTION_RTL ? direction : PANGO_DIRECTION_LTR;
    }

    PangoContext* contextFor(const VxGTypeface& face)
    {
        Owned<PangoContext>& context = m_contexts[&face];
        if (!context) {
            const Owned<cairo_font_options_t, cairo_font_options_destroy> options(cairo_font_options_create());
            cairo_font_options_set_antialias(options.get(), CAIRO_ANTIALIAS_GRAY);
            cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
            cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
            context.reset(pango_font_map_create_context(m_fontMap.get()));
            pango_cairo_context_set_font_options(context.get(), options.get());
            pango_context_set_round_glyph_positions(context.get(), FALSE);
            pango_context_set_font_description(context.get(), describe(face).get());
        }
        return context.get();
    }

    // Visits the runs from left to right, each with where it starts and while it is in m_run. Answers the width.
    double shapeRuns(const VxGTypeface& face, const std::string& utf8, auto visit)
    {
        GList* items = pango_itemize_with_base_dir(contextFor(face), baseDirectionOf(utf8), utf8.data(), 0,
                                                   static_cast<int>(utf8.size()), nullptr, nullptr);
        const Owned<GList, g_list_free> leftToRight(pango_reorder_items(items));
        double width = 0;
        for (GList* node = leftToRight.get(); node; node = node->next) {
            const PangoItem& item = *static_cast<PangoItem*>(node->data);
            if (utf8[item.offset] == '\t') {
                width = (std::floor(width / kTabInterval) + item.length) * kTabInterval;
            } else if (item.analysis.font) {
                const double runWidth = shapeRun(utf8, item);
                visit(item, width);
                width += runWidth;
            }
        }
        g_list_free_full(items, [](void* item) { pango_item_free(static_cast<PangoItem*>(item)); });
        return width;
    }

    double shapeRun(const std::string& utf8, const PangoItem& item)
    {
        pango_shape_with_flags(utf8.data() + item.offset, item.length, utf8.data(), static_cast<int>(utf8.size()),
                               &item.analysis, m_run.get(), PANGO_SHAPE_NONE);
        double width = 0;
        for (PangoGlyphInfo& info : std::span(m_run->glyphs, m_run->num_glyphs)) {
            if (info.glyph & PANGO_GLYPH_UNKNOWN_FLAG) {
                PangoRectangle logical;
                pango_font_get_glyph_extents(item.analysis.font, kMissingGlyph, nullptr, &logical);
                info = {kMissingGlyph, {logical.width}};
            }
            width += info.geometry.width / kUnitsPerEm;
        }
        return width;
    }

    // Visits the glyphs of m_run, each with its position and the offset of its character within the run's bytes.
    void forEachGlyph(double x, auto visit) const
    {
        for (int index = 0; index < m_run->num_glyphs; ++index) {
            const auto& [number, geometry, attributes] = m_run->glyphs[index];
            if (number != PANGO_GLYPH_EMPTY)
                visit(number, VxGVector{x + geometry.x_offset / kUnitsPerEm, geometry.y_offset / kUnitsPerEm},
                      m_run->log_clusters[index]);
            x += geometry.width / kUnitsPerEm;
        }
    }

    static void place(const VxGGlyph& glyph, VxGVector position, VxGShapedLine& line)
    {
        if (glyph.ink.isEmpty())
            return;
        line.glyphs.push_back({&glyph, position});
        line.ink = VxGRectangleUnion(line.ink,
                                     {glyph.ink.x + static_cast<float>(position.x),
                                      glyph.ink.y + static_cast<float>(position.y), glyph.ink.width, glyph.ink.height});
    }

    const VxGGlyph& glyphOf(PangoFont* font, PangoGlyph number)
    {
        LoadedFont& loaded = m_fonts[font];
        if (!loaded.font)
            loaded.font.reset(g_object_ref(font));
        const auto [entry, isNew] = loaded.glyphs.try_emplace(number);
        if (isNew)
            entry->second = loadGlyph(font, number);
        return entry->second;
    }

    // A font map of our own takes no settings from the desktop, and finds its fonts where the catalog does.
    const Owned<PangoFontMap> m_fontMap{pango_cairo_font_map_new()};
    const Owned<PangoGlyphString, pango_glyph_string_free> m_run{pango_glyph_string_new()};
    std::unordered_map<const VxGTypeface*, Owned<PangoContext>> m_contexts;
    std::unordered_map<PangoFont*, LoadedFont> m_fonts;
    std::unordered_map<const VxGTypeface*, SimpleShaping> m_simpleShapings;
    const VxGTypeface* m_lastSimpleFace = nullptr;
    SimpleShaping* m_lastSimpleShaping = nullptr;
    const Owned<hb_buffer_t, hb_buffer_destroy> m_buffer{hb_buffer_create()};
};

VxGShaper::VxGShaper(const VxGTypefaceCatalog& catalog) : m_engine(std::make_unique<Engine>(catalog.configuration())) {}

VxGShaper::~VxGShaper() = default;

VxGShapedLine VxGShaper::shape(const VxGTypeface& face, std::u16string_view text)
{
    return text.empty() ? VxGShapedLine() : m_engine->shape(face, text);
}

double VxGShaper::measure(const VxGTypeface& face, std::u16string_view text)
{
    return text.empty() ? 0 : m_engine->measure(face, text);
}

std::optional<double> VxGShaper::measurePlain(const VxGTypeface& face, std::u16string_view text)
{
    return text.empty() ? 0 : m_engine->measurePlain(face, text);
}

size_t VxGShaper::measureKnownAsciiWords(const VxGTypeface& face, std::string_view text, size_t longestRun,
                                         std::span<uint32_t> lengths, std::span<double> ems)
{
    return m_engine->measureKnownAsciiWords(face, text, longestRun, lengths, ems);
}

std::vector<VxGGlyphRun> VxGShaper::layOutRuns(const VxGTypeface& face, std::u16string_view text, float size)
{
    return m_engine->layOutRuns(face, text, size);
}

VxGFontMetrics VxGShaper::metrics(const VxGTypeface& face)
{
    return m_engine->metrics(face);
}
