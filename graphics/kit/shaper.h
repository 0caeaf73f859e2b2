// Turns text into positioned outlines, with other faces standing in for characters that the chosen one lacks. Nothing
// is hinted, so one result serves every size: all lengths here are in ems.

#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "graphics/kit/matrix.h"
#include "graphics/kit/outline.h"
#include "graphics/kit/typefaces.h"
#include "graphics/text.h"

// Lives as long as its shaper.
struct VxGGlyph {
    VxGOutline outline;
    VxGRectangle ink;
};

struct VxGShapedLine {
    struct Placement {
        const VxGGlyph* glyph;
        VxGVector position;
    };

    std::vector<Placement> glyphs; // Only those that have ink.
    double width = 0;
    VxGRectangle ink;
};

// It finds the faces of the catalog that it was made for, which must outlive it.
class VxGShaper {
public:
    explicit VxGShaper(const VxGTypefaceCatalog& catalog);
    ~VxGShaper();

    VxGShapedLine shape(const VxGTypeface& face, std::u16string_view text);
    // The width of the line that shape gives, in ems.
    double measure(const VxGTypeface& face, std::u16string_view text);
    // The same for a line of simple text whose glyphs only pair kerning moves, which is measured in about the time that
    // a cache would take to find it; none for any other.
    std::optional<double> measurePlain(const VxGTypeface& face, std::u16string_view text);
    // The widths that measurePlain gives the runs of printable ASCII that the text is cut into before every space but
    // one that begins a run, each between a left-to-right override and the pop that ends it. It goes on for as long as
    // shaping has met every character and pair of a run before, the run is shorter than `longestRun`, and there is
    // room, and answers how many runs it measured. The bytes are the characters.
    size_t measureKnownAsciiWords(const VxGTypeface& face, std::string_view text, size_t longestRun,
                                  std::span<uint32_t> lengths, std::span<double> ems);
    // The same line as glyph numbers, at a size in pixels.
    std::vector<VxGGlyphRun> layOutRuns(const VxGTypeface& face, std::u16string_view text, float size);
    VxGFontMetrics metrics(const VxGTypeface& face);

private:
    class Engine;
    std::unique_ptr<Engine> m_engine;
};
