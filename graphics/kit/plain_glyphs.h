// The glyphs of a face that shaping under one plan moves by nothing but the kerning of each pair of neighbours taken
// by itself.
//
// A glyph is plain when the face does not call it a mark (whose advance some shapers drop) and no lookup of the plan
// can start at it, but for pair kerning that moves the first glyph of a pair alone, with no glyphs skipped between the
// two. A lookup starts only at a glyph that the coverage of its first place holds, and a context that needs a mark
// never starts among plain glyphs. Shaping a run of plain glyphs then gives each glyph its own advance, changed only by
// its pair with the next one: the run is as wide as its glyphs shaped alone, plus for each pair of neighbours what
// shaping the pair adds. Read once from the face's tables. A face that has tables of layout which this does not read
// (the extended kerning and morphing tables, tracking, and the legacy kerning table where it applies) has no plain
// glyphs at all, nor has one whose tables do not read as they should.

#pragma once

#include <hb.h>
#include <memory>
#include <span>

class VxGPlainGlyphs {
public:
    VxGPlainGlyphs(hb_font_t* font, const hb_segment_properties_t& properties, std::span<const hb_feature_t> features);

    bool isPlain(hb_codepoint_t glyph) const { return m_usable && !hb_set_has(m_touched.get(), glyph); }

private:
    struct SetDeleter {
        void operator()(hb_set_t* set) const { hb_set_destroy(set); }
    };
    using Set = std::unique_ptr<hb_set_t, SetDeleter>;

    Set m_touched{hb_set_create()};
    bool m_usable = false;
};
