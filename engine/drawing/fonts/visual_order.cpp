/*
 * Splits a line into stretches of equal embedding level, reorders them for the screen and draws
 * them from left to right. The ranges keep pointing into the text as it is stored; only their
 * order changes. Drawing moves x along by the width of each run, measured in the direction in
 * which it is drawn.
 */
#include "engine/drawing/fonts/visual_order.h"

#include "engine/drawing/context.h"
#include "engine/drawing/fonts/font.h"
#include "foundation/string.h"
#include "foundation/unicode/bidi.h"

#include <algorithm>

namespace {

struct LevelRun {
    VxRange range;
    uint8_t level;
};

} // namespace

std::vector<VxVisualRun> VxTextVisualRuns(VxStringRef text)
{
    const uint32_t length = VxStringGetLength(text);
    if (length == 0)
        return {};
    std::vector<uint8_t> levels;
    // Native text holds no character that reads right to left.
    if (VxStringIsNative(text) || !VxBidiResolveLevels(text, VxBidiDirection::FirstStrong, levels) ||
        std::ranges::all_of(levels, [](uint8_t level) { return level == 0; }))
        return {{{0, length}, false}};

    std::vector<LevelRun> runs;
    for (uint32_t start = 0, end; start < length; start = end) {
        for (end = start + 1; end < length && levels[end] == levels[start];)
            ++end;
        runs.push_back({{start, end - start}, levels[start]});
    }
    // From the highest level down to the lowest odd one, every sequence of runs at that level or above turns round.
    const uint8_t highest = std::ranges::max(runs, {}, &LevelRun::level).level;
    // An even lowest level is raised to the odd one above it, so a line whose runs are all at
    // level 2 is not turned at all.
    uint8_t lowestOdd = std::ranges::min(runs, {}, &LevelRun::level).level;
    lowestOdd += (lowestOdd % 2 == 0) ? 1 : 0;
    for (int level = highest; level >= lowestOdd; --level) {
        for (auto first = runs.begin(); first != runs.end();) {
            if (first->level < level) {
                ++first;
                continue;
            }
            auto last = std::find_if(first, runs.end(), [&](const LevelRun& run) { return run.level < level; });
            // With runs A to E at levels 0, 1, 2, 1, 0, level 2 turns C alone and level 1 turns B
            // to D, which gives A D C B E.
            std::reverse(first, last);
            first = last;
        }
    }
    std::vector<VxVisualRun> visual;
    for (const LevelRun& run : runs)
        visual.push_back({run.range, run.level % 2 == 1});
    return visual;
}

void VxDrawTextInVisualOrder(VxDrawingContext& context, float x, int16_t y, VxStringRef text, const VxFont* font)
{
    const std::vector<VxVisualRun> runs = VxTextVisualRuns(text);
    // A single run from left to right needs no measuring. Empty text has no runs, so the loop
    // below draws nothing.
    if (runs.size() == 1 && !runs.front().rightToLeft)
        return context.drawText(x, y, text, font);
    for (const VxVisualRun& run : runs) {
        context.drawTextSubstring(x, y, text, run.range, font, {.rightToLeft = run.rightToLeft});
        x += VxFontMeasureSubstringFloat(font, text, run.range, run.rightToLeft);
    }
}
