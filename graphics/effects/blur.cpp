#include "graphics/effects/blur.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

constexpr int32_t kMaximumSpread = 254;
constexpr uint8_t kTooFar = kMaximumSpread + 1;

// Writes `count` + 2 x radius averages, each truncated, `step` bytes apart: the window of 2 x radius + 1 bytes slides
// onto the row, along it and off it again, and a loop of its own for each keeps the inner loops free of tests.
void VxGBoxBlurPass(const uint8_t* source, int32_t count, int32_t radius, uint8_t* destination, size_t step)
{
    const int32_t diameter = 2 * radius;
    const uint32_t scale = (1 << 24) / (diameter + 1);
    const int32_t filling = std::min(count, diameter), full = std::max(count, diameter);
    uint32_t sum = 0;
    const auto write = [&](int32_t i) { destination[i * step] = sum * scale >> 24; };
    for (int32_t i = 0; i < filling; ++i) {
        sum += source[i];
        write(i);
    }
    // A row longer than the window: each step takes in one byte and lets one go. A shorter one lies whole in it.
    for (int32_t i = diameter; i < count; ++i) {
        sum += source[i];
        write(i);
        sum -= source[i - diameter];
    }
    for (int32_t i = count; i < diameter; ++i)
        write(i);
    for (int32_t i = full; i < count + diameter; ++i) {
        write(i);
        sum -= source[i - diameter];
    }
}

// Blurs each row and writes it as a column. Doing so twice blurs both ways, and always reads bytes in order.
bool blurRowsIntoColumns(const VxGMask& source, int32_t radius, VxGMask& result)
{
    const VxGBox& from = source.bounds();
    if (!result.reset({from.top, from.left - radius, from.bottom, from.right + radius}))
        return false;
    const int32_t first = (radius + 2) / 3, second = (radius - first + 1) / 2, third = radius - first - second;
    std::vector<uint8_t> once(from.width() + 2 * first), twice(once.size() + 2 * second);
    for (int32_t y = from.top; y < from.bottom; ++y) {
        VxGBoxBlurPass(source.at(from.left, y), from.width(), first, once.data(), 1);
        VxGBoxBlurPass(once.data(), static_cast<int32_t>(once.size()), second, twice.data(), 1);
        VxGBoxBlurPass(twice.data(), static_cast<int32_t>(twice.size()), third, result.at(y, result.bounds().top),
                       result.stride());
    }
    return true;
}

// Replaces each byte of a row with its distance to the nearest covered one.
void measureDistances(uint8_t* row, int32_t width)
{
    for (int32_t x = 0, distance = kTooFar; x < width; ++x)
        row[x] = distance = row[x] != 0 ? 0 : std::min<int32_t>(distance + 1, kTooFar);
    for (int32_t x = width - 2; x >= 0; --x)
        row[x] = std::min<int32_t>(row[x], row[x + 1] + 1);
}

// For each distance along a row: how many rows, beginning with that one, the ellipse covers in each direction.
std::array<uint8_t, kTooFar + 1> measureEllipse(int64_t rx, int64_t ry)
{
    std::array<uint8_t, kTooFar + 1> rows{};
    if (rx == 0)
        rows[0] = ry;
    for (int64_t x = 0, y = ry; x < rx; ++x) {
        while (y > 0 && y * y * rx * rx + x * x * ry * ry >= rx * rx * ry * ry)
            --y;
        rows[x] = y + 1;
    }
    return rows;
}

} // namespace

bool VxGSpreadMask(const VxGMask& source, int32_t radiusX, int32_t radiusY, VxGMask& spread)
{
    const VxGBox bounds = source.bounds().grown(radiusX, radiusY);
    VxGMask distances;
    if (!distances.reset(bounds) || !spread.reset(bounds))
        return false;
    distances.combine(source, [](uint8_t, uint8_t covered) { return covered; });
    for (int32_t y = bounds.top; y < bounds.bottom; ++y)
        measureDistances(distances.at(bounds.left, y), bounds.width());

    // One sweep down and one up, each carrying for every column the number of rows that are still to be covered.
    const auto rowsCovered = measureEllipse(radiusX, radiusY);
    for (bool isDownwards : {true, false}) {
        std::vector<uint8_t> remaining(bounds.width());
        for (int32_t i = 0; i < bounds.height(); ++i) {
            const int32_t y = isDownwards ? bounds.top + i : bounds.bottom - 1 - i;
            const uint8_t* distance = distances.at(bounds.left, y);
            uint8_t* row = spread.at(bounds.left, y);
            for (size_t x = 0; x < remaining.size(); ++x) {
                remaining[x] = std::max<int>(remaining[x] - 1, rowsCovered[distance[x]]);
                row[x] |= remaining[x] != 0 ? 255 : 0;
            }
        }
    }
    return true;
}

namespace {

// How far a blur reaches on each side: first as a hard edge, then softly.
struct VxGBlurReach {
    int32_t spreadX, spreadY, blurX, blurY;
};

VxGBlurReach reachOf(VxGSize size, float spread)
{
    const auto spreadOf = [&](float extent) {
        return std::clamp(VxSaturate<int32_t>(std::min(spread, 1.0f) * extent), 0, kMaximumSpread);
    };
    const int32_t spreadX = spreadOf(size.width), spreadY = spreadOf(size.height);
    return {spreadX, spreadY, VxSaturate<int32_t>(std::ceil(size.width - static_cast<float>(spreadX))),
            VxSaturate<int32_t>(std::ceil(size.height - static_cast<float>(spreadY)))};
}

double blurredArea(const VxGBox& source, const VxGBlurReach& reach)
{
    return (source.width() + 2.0 * reach.spreadX + 2.0 * reach.blurX) *
           (source.height() + 2.0 * reach.spreadY + 2.0 * reach.blurY);
}

} // namespace

double VxGBlurredArea(const VxGBox& source, VxGSize size, float spread)
{
    return blurredArea(source, reachOf(size, spread));
}

bool VxGBlurMask(const VxGMask& source, VxGSize size, float spread, VxGMask& blurred)
{
    const VxGBlurReach reach = reachOf(size, spread);
    if (source.bounds().isEmpty() || blurredArea(source.bounds(), reach) > kVxGMaximumBlurredArea)
        return false;

    const bool spreads = reach.spreadX != 0 || reach.spreadY != 0;
    VxGMask turned;
    return (!spreads || VxGSpreadMask(source, reach.spreadX, reach.spreadY, blurred)) &&
           blurRowsIntoColumns(spreads ? blurred : source, reach.blurX, turned) &&
           blurRowsIntoColumns(turned, reach.blurY, blurred);
}
