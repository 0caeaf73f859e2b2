#include "graphics/kit/plain_glyphs.h"

#include <algorithm>
#include <bit>
#include <hb-ot.h>
#include <optional>
#include <vector>

#include "foundation/bytes.h"

namespace {

// The lookup types that need more than the coverage of the glyph where they start, in each table.
struct LookupTypes {
    uint16_t context, chainedContext, extension, pair, ligature;
};
constexpr LookupTypes kSubstitutionTypes{5, 6, 7, 0, 4};
constexpr LookupTypes kPositioningTypes{7, 8, 9, 2, 0};

enum LookupFlag : uint16_t { IgnoreBaseGlyphs = 0x2, IgnoreLigatures = 0x4 };
enum class CoverageFormat : uint16_t { Glyphs = 1, Ranges = 2 };
// The context formats that list a coverage for each place of the context.
constexpr uint16_t kCoverageContext = 3;

// Offsets within the headers of the layout tables, their lookups and subtables.
constexpr size_t kLookupListAt = 8;
constexpr size_t kCoverageAt = 2;
constexpr size_t kContextCoveragesAt = 6;
constexpr size_t kSecondValueFormatAt = 6;
constexpr size_t kExtendedTypeAt = 2;
constexpr size_t kLigatureSetsAt = 4;
constexpr size_t kLigaturePartsAt = 2;

// Tables that make HarfBuzz shape otherwise than by the lookups of its plan, or move glyphs beside them.
constexpr hb_tag_t kOtherLayoutTables[] = {HB_TAG('k', 'e', 'r', 'x'), HB_TAG('m', 'o', 'r', 'x'),
                                           HB_TAG('m', 'o', 'r', 't'), HB_TAG('t', 'r', 'a', 'k')};
constexpr hb_tag_t kLegacyKerning = HB_TAG('k', 'e', 'r', 'n');
constexpr hb_tag_t kKerningFeature = HB_TAG('k', 'e', 'r', 'n');
// HarfBuzz turns these on only around a fraction slash, which no run that is measured here holds.
constexpr hb_tag_t kFractionFeatures[] = {HB_TAG('f', 'r', 'a', 'c'), HB_TAG('n', 'u', 'm', 'r'),
                                          HB_TAG('d', 'n', 'o', 'm')};

struct BlobDeleter {
    void operator()(hb_blob_t* blob) const { hb_blob_destroy(blob); }
};

bool hasTable(hb_face_t* face, hb_tag_t tag)
{
    const std::unique_ptr<hb_blob_t, BlobDeleter> blob(hb_face_reference_table(face, tag));
    return hb_blob_get_length(blob.get()) > 0;
}

bool positionsHaveKerning(hb_face_t* face)
{
    std::vector<hb_tag_t> tags(hb_ot_layout_table_get_feature_tags(face, HB_OT_TAG_GPOS, 0, nullptr, nullptr));
    auto count = static_cast<unsigned int>(tags.size());
    hb_ot_layout_table_get_feature_tags(face, HB_OT_TAG_GPOS, 0, &count, tags.data());
    return std::ranges::find(tags.begin(), tags.begin() + count, kKerningFeature) != tags.begin() + count;
}

// Marks the glyphs at which a lookup of one table can start. Every lookup starts only at a glyph of the coverage of
// its subtable's first place, and a context or a ligature that needs a mark never starts in a run of no marks.
class StartingGlyphs {
public:
    StartingGlyphs(hb_face_t* face, hb_tag_t table, const LookupTypes& types, const hb_set_t* marks, hb_set_t* starts)
        : m_blob(hb_face_reference_table(face, table)),
          m_reader(bytesOf(m_blob.get()), std::endian::big),
          m_types(types),
          m_marks(marks),
          m_starts(starts)
    {}

    // False when the table does not hold the lookup as it should.
    [[nodiscard]] bool add(unsigned int index)
    {
        const size_t list = m_reader.seek(kLookupListAt).read<uint16_t>();
        if (index >= m_reader.seek(list).read<uint16_t>())
            return false;
        const size_t at = list + m_reader.seek(list + 2 + 2 * size_t{index}).read<uint16_t>();
        uint16_t type = m_reader.seek(at).read<uint16_t>();
        const uint16_t flags = m_reader.read<uint16_t>();
        std::vector<size_t> subtables(m_reader.read<uint16_t>());
        for (size_t& subtable : subtables)
            subtable = at + m_reader.read<uint16_t>();
        if (type == m_types.extension && !resolveExtensions(subtables, type))
            return false;
        if (type == m_types.pair && kernsPairsAlone(flags, subtables))
            return m_reader.ok();
        for (const size_t subtable : subtables) {
            if (!addSubtable(type, subtable))
                return false;
        }
        return m_reader.ok();
    }

private:
    static VxBytes bytesOf(hb_blob_t* blob)
    {
        unsigned int length = 0;
        const char* data = hb_blob_get_data(blob, &length);
        return {reinterpret_cast<const uint8_t*>(data), length};
    }

    // Each subtable of an extension stands for one of the same other type.
    bool resolveExtensions(std::vector<size_t>& subtables, uint16_t& type)
    {
        std::optional<uint16_t> extended;
        for (size_t& subtable : subtables) {
            const uint16_t each = m_reader.seek(subtable + kExtendedTypeAt).read<uint16_t>();
            if (extended.value_or(each) != each || each == m_types.extension)
                return false;
            extended = each;
            subtable += m_reader.read<uint32_t>();
        }
        type = extended.value_or(m_types.extension);
        return m_reader.ok();
    }

    // Kerning that moves the second glyph of a pair as well, or skips glyphs between the two, depends on more than the
    // pair.
    bool kernsPairsAlone(uint16_t flags, const std::vector<size_t>& subtables)
    {
        if (flags & (IgnoreBaseGlyphs | IgnoreLigatures))
            return false;
        return std::ranges::all_of(subtables, [&](size_t subtable) {
            const uint16_t format = m_reader.seek(subtable).read<uint16_t>();
            return (format == 1 || format == 2) &&
                   m_reader.seek(subtable + kSecondValueFormatAt).read<uint16_t>() == 0 && m_reader.ok();
        });
    }

    bool addSubtable(uint16_t type, size_t at)
    {
        const uint16_t format = m_reader.seek(at).read<uint16_t>();
        if (type == m_types.ligature)
            return addLigatures(at);
        if (format != kCoverageContext || (type != m_types.context && type != m_types.chainedContext))
            return addCoverage(at + m_reader.seek(at + kCoverageAt).read<uint16_t>());

        std::vector<size_t> others, inputs;
        const auto readCoverages = [&](std::vector<size_t>& into, size_t count) {
            for (size_t index = 0; index < count && m_reader.ok(); ++index)
                into.push_back(at + m_reader.read<uint16_t>());
        };
        if (type == m_types.context) {
            const uint16_t count = m_reader.seek(at + 2).read<uint16_t>();
            m_reader.seek(at + kContextCoveragesAt);
            readCoverages(inputs, count);
        } else {
            readCoverages(others, m_reader.seek(at + 2).read<uint16_t>());
            readCoverages(inputs, m_reader.read<uint16_t>());
            readCoverages(others, m_reader.read<uint16_t>());
        }
        if (inputs.empty() || !m_reader.ok())
            return false;
        others.insert(others.end(), inputs.begin() + 1, inputs.end());
        for (const size_t coverage : others) {
            bool marksOnly = true;
            if (!forEachCovered(coverage, [&](hb_codepoint_t first, hb_codepoint_t last) {
                    for (hb_codepoint_t glyph = first; glyph <= last && marksOnly; ++glyph)
                        marksOnly = hb_set_has(m_marks, glyph);
                }))
                return false;
            if (marksOnly)
                return true;
        }
        return addCoverage(inputs.front());
    }

    // A ligature of which a part is a mark never starts in a run of no marks.
    bool addLigatures(size_t at)
    {
        std::vector<hb_codepoint_t> firsts;
        if (!forEachCovered(at + m_reader.seek(at + kCoverageAt).read<uint16_t>(),
                            [&](hb_codepoint_t first, hb_codepoint_t last) {
                                for (hb_codepoint_t glyph = first; glyph <= last; ++glyph)
                                    firsts.push_back(glyph);
                            }))
            return false;
        if (m_reader.seek(at + kLigatureSetsAt).read<uint16_t>() != firsts.size())
            return false;
        std::vector<size_t> sets(firsts.size());
        for (size_t& set : sets)
            set = at + m_reader.read<uint16_t>();
        for (size_t index = 0; index < sets.size() && m_reader.ok(); ++index) {
            std::vector<size_t> ligatures(m_reader.seek(sets[index]).read<uint16_t>());
            for (size_t& ligature : ligatures)
                ligature = sets[index] + m_reader.read<uint16_t>();
            for (const size_t ligature : ligatures) {
                const uint16_t parts = m_reader.seek(ligature + kLigaturePartsAt).read<uint16_t>();
                bool hasMark = false;
                for (uint16_t part = 1; part < parts && m_reader.ok(); ++part)
                    hasMark = hb_set_has(m_marks, m_reader.read<uint16_t>()) || hasMark;
                if (!hasMark)
                    hb_set_add(m_starts, firsts[index]);
            }
        }
        return m_reader.ok();
    }

    bool addCoverage(size_t at)
    {
        return forEachCovered(
            at, [&](hb_codepoint_t first, hb_codepoint_t last) { hb_set_add_range(m_starts, first, last); });
    }

    // Visits the ranges of glyphs that a coverage table holds.
    bool forEachCovered(size_t at, auto visit)
    {
        const auto format = static_cast<CoverageFormat>(m_reader.seek(at).read<uint16_t>());
        const uint16_t count = m_reader.read<uint16_t>();
        for (uint16_t index = 0; index < count && m_reader.ok(); ++index) {
            if (format == CoverageFormat::Glyphs) {
                const uint16_t glyph = m_reader.read<uint16_t>();
                visit(glyph, glyph);
            } else if (format == CoverageFormat::Ranges) {
                const uint16_t first = m_reader.read<uint16_t>(), last = m_reader.read<uint16_t>();
                m_reader.skip(2);
                if (first <= last)
                    visit(first, last);
            } else {
                return false;
            }
        }
        return m_reader.ok();
    }

    const std::unique_ptr<hb_blob_t, BlobDeleter> m_blob;
    VxByteReader m_reader;
    const LookupTypes& m_types;
    const hb_set_t* m_marks;
    hb_set_t* m_starts;
};

} // namespace

VxGPlainGlyphs::VxGPlainGlyphs(hb_font_t* font, const hb_segment_properties_t& properties,
                               std::span<const hb_feature_t> features)
{
    hb_face_t* face = hb_font_get_face(font);
    for (const hb_tag_t tag : kOtherLayoutTables) {
        if (hasTable(face, tag))
            return;
    }
    // The legacy kerning table counts only where the positioning table has no kerning of its own.
    if (hasTable(face, kLegacyKerning) && !positionsHaveKerning(face))
        return;

    // The plan of the run, but for the features that only a fraction slash turns on, unless they are asked for.
    std::vector<hb_feature_t> planned(features.begin(), features.end());
    for (const hb_tag_t tag : kFractionFeatures) {
        if (std::ranges::none_of(features, [tag](const hb_feature_t& feature) { return feature.tag == tag; }))
            planned.push_back({tag, 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END});
    }
    unsigned int coordinateCount = 0;
    const int* coordinates = hb_font_get_var_coords_normalized(font, &coordinateCount);
    hb_shape_plan_t* plan =
        hb_shape_plan_create_cached2(face, &properties, planned.data(), static_cast<unsigned int>(planned.size()),
                                     coordinates, coordinateCount, nullptr);
    const Set substitutions(hb_set_create()), positionings(hb_set_create()), marks(hb_set_create());
    hb_ot_shape_plan_collect_lookups(plan, HB_OT_TAG_GSUB, substitutions.get());
    hb_ot_shape_plan_collect_lookups(plan, HB_OT_TAG_GPOS, positionings.get());
    hb_shape_plan_destroy(plan);

    // Shaping drops the advance of a mark in some scripts.
    hb_ot_layout_get_glyphs_in_class(face, HB_OT_LAYOUT_GLYPH_CLASS_MARK, marks.get());
    hb_set_union(m_touched.get(), marks.get());
    const auto addStarts = [&](hb_tag_t table, const LookupTypes& types, const hb_set_t* lookups) {
        StartingGlyphs starts(face, table, types, marks.get(), m_touched.get());
        for (hb_codepoint_t lookup = HB_SET_VALUE_INVALID; hb_set_next(lookups, &lookup);) {
            if (!starts.add(lookup))
                return false;
        }
        return true;
    };
    m_usable = addStarts(HB_OT_TAG_GSUB, kSubstitutionTypes, substitutions.get()) &&
               addStarts(HB_OT_TAG_GPOS, kPositioningTypes, positionings.get());
}
