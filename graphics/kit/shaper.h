// Turns text into positioned outlines, with other faces standing in for characters that the chosen one lacks. Nothing
// is hinted, so one result serves every size: all lengths here are in ems.

#pragma once

#include <memory>
#include <optional>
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

// It knows the font files that had been added when it was made. Typefaces must outlive it.
class VxGShaper {
public:
    VxGShaper();
    ~VxGShaper();

    VxGShapedLine shape(const VxGTypeface& face, std::u16string_view text);
    // The width of the line that shape gives, in ems.
    double measure(const VxGTypeface& face, std::u16string_view text);
    // The same for a line of simple text whose glyphs only pair kerning moves, which is measured in about the time that
    // a cache would take to find it; none for any other.
    std::optional<double> measurePlain(const VxGTypeface& face, std::u16string_view text);
    // The same line as glyph numbers, at a size in pixels.
    std::vector<VxGGlyphRun> layOutRuns(const VxGTypeface& face, std::u16string_view text, float size);
    VxGFontMetrics metrics(const VxGTypeface& face);

private:
    class Engine;
    std::unique_ptr<Engine> m_engine;
};
