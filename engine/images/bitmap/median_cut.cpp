/*
 * Builds a palette of a fixed size from the colours a bitmap shows. The pixels are first counted
 * into a histogram, which is used as it stands if it fits. Otherwise the histogram is cut into
 * boxes, the highest-ranking box first, and each box gives its average colour. Boxes are views
 * into the one histogram vector, which splitting reorders in place, so the vector must outlive
 * them and keep its size.
 */
#include <algorithm>
#include <array>
#include <list>
#include <span>
#include <unordered_map>

#include "engine/images/bitmap/quantization.h"

namespace {

constexpr size_t kAxisCount = 3;

struct CountedColor {
    std::array<uint8_t, kAxisCount> components; // Red, green, blue.
    uint32_t count;
};

// A run of the histogram, with the bounds of its colours.
struct ColorBox {
    explicit ColorBox(std::span<CountedColor> run) : colors(run)
    {
        for (const CountedColor& color : colors) {
            pixelCount += color.count;
            for (size_t axis = 0; axis < kAxisCount; ++axis) {
                low[axis] = std::min(low[axis], color.components[axis]);
                high[axis] = std::max(high[axis], color.components[axis]);
            }
        }
        for (size_t axis = 0; axis < kAxisCount; ++axis) {
            // The volume counts the colours the bounds could hold: red 10 to 13, green 5 and blue
            // 0 to 1 give 4 * 1 * 2 = 8. A volume of 1 means a single colour.
            volume *= high[axis] - low[axis] + 1;
            // Strictly greater, so equal sides favour red, then green.
            if (high[axis] - low[axis] > high[longestAxis] - low[longestAxis])
                longestAxis = axis;
        }
    }

    bool ranksBefore(const ColorBox& other) const
    {
        // Pixel counts are scaled against the larger of the two boxes, so a rank has meaning only
        // within one comparison and cannot be stored. With 100 pixels and volume 64 against 50
        // pixels and volume 512, the ranks are 255 * 64 >> 8 = 63 and 127 * 512 >> 8 = 254, and
        // the second box goes first.
        const auto rank = [most = std::max(pixelCount, other.pixelCount)](const ColorBox& box) {
            return box.pixelCount * UINT8_MAX / most * box.volume >> 8;
        };
        return rank(*this) > rank(other);
    }

    int median() const
    {
        std::array<uint64_t, 256> counts{};
        for (const CountedColor& color : colors)
            counts[color.components[longestAxis]] += color.count;
        int value = 0;
        // Stops at the lower median: two pixels at 10 and two at 20 give 10. The box must hold a
        // pixel, or `pixelCount - 1` would wrap around.
        for (uint64_t passed = counts[0]; passed <= (pixelCount - 1) / 2;)
            passed += counts[++value];
        return value;
    }

    // Cuts the longer side of the median in half.
    std::array<ColorBox, 2> split() const
    {
        const int middle = median(), lowest = low[longestAxis], highest = high[longestAxis];
        // For bounds 0 and 200 with the median at 50, the upper side is longer and the cut falls
        // at 125. While the bounds differ, the threshold is at least the lowest value and below
        // the highest, so neither half is empty.
        const int threshold = (middle + (highest - middle < middle - lowest ? lowest : highest)) / 2;
        const auto upper = std::partition(colors.begin(), colors.end(), [&](const CountedColor& color) {
            return color.components[longestAxis] <= threshold;
        });
        return {ColorBox({colors.begin(), upper}), ColorBox({upper, colors.end()})};
    }

    uint32_t average() const
    {
        const auto averageOn = [this](size_t axis) {
            // Starting from half the divisor rounds the average to the nearest.
            uint64_t sum = pixelCount / 2;
            for (const CountedColor& color : colors)
                sum += uint64_t{color.count} * color.components[axis];
            return static_cast<uint8_t>(sum / pixelCount);
        };
        return VxPixelPack(averageOn(0), averageOn(1), averageOn(2));
    }

    std::span<CountedColor> colors;
    uint64_t pixelCount = 0;
    uint64_t volume = 1;
    std::array<uint8_t, kAxisCount> low{UINT8_MAX, UINT8_MAX, UINT8_MAX};
    std::array<uint8_t, kAxisCount> high{};
    size_t longestAxis = 0;
};

// The visible colours, ordered by blue, then green, then red.
std::vector<CountedColor> makeHistogram(const VxImageBitmap& bitmap)
{
    std::unordered_map<uint32_t, uint32_t> counts;
    for (const uint32_t pixel : bitmap.pixels()) {
        // The mask drops alpha, so a partly transparent pixel counts in full under its stored
        // colour.
        if (VxPixelAlpha(pixel) > 0)
            ++counts[pixel & kVxPixelColorMask];
    }

    std::vector<CountedColor> histogram;
    histogram.reserve(counts.size());
    for (const auto& [pixel, count] : counts)
        histogram.push_back({{VxPixelRed(pixel), VxPixelGreen(pixel), VxPixelBlue(pixel)}, count});
    // The map's order is unspecified; sorting makes the palette order repeatable.
    std::sort(histogram.begin(), histogram.end(), [](const CountedColor& left, const CountedColor& right) {
        return std::lexicographical_compare(left.components.rbegin(), left.components.rend(), right.components.rbegin(),
                                            right.components.rend());
    });
    return histogram;
}

VxImagePalette VxImageQuantizeMedianCut(std::span<CountedColor> histogram, uint32_t count)
{
    std::list<ColorBox> active; // By falling rank.
    VxImagePalette finished;
    const auto add = [&](const ColorBox& box) {
        // A single colour cannot be split, so it leaves the queue at once but still counts towards
        // the total.
        if (box.volume == 1)
            finished.push_back(box.average());
        else
            active.insert(std::find_if(active.begin(), active.end(),
                                       [&](const ColorBox& queued) { return !queued.ranksBefore(box); }),
                          box);
    };

    add(ColorBox(histogram));
    // Each round replaces one box with two, so the total grows by one until it reaches `count` or
    // nothing is left to split.
    while (!active.empty() && active.size() + finished.size() < count) {
        const auto halves = active.front().split();
        active.pop_front();
        add(halves[0]);
        add(halves[1]);
    }
    for (const ColorBox& box : active)
        finished.push_back(box.average());
    return {finished.rbegin(), finished.rend()};
}

} // namespace

VxImagePalette VxImageMakeOptimalPalette(const VxImageBitmap& bitmap, uint32_t count)
{
    std::vector<CountedColor> histogram = makeHistogram(bitmap);
    VxImagePalette palette;
    if (count < histogram.size()) {
        palette = VxImageQuantizeMedianCut(histogram, count);
    } else {
        for (const auto& [components, pixelCount] : histogram)
            palette.push_back(VxPixelPack(components[0], components[1], components[2]));
    }
    // Five colours with a `count` of 16 get eleven black entries after them.
    palette.resize(count, kVxPixelBlack);
    return palette;
}
