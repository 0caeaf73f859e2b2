/*
 * Rotates bitmaps and finds the area of their visible pixels. A rotation is split into quarter
 * turns, done exactly by transposing and flipping, and a rest of at most 45 degrees. The rest is
 * done backwards: for each pixel of the result, the matching source position is computed in fixed
 * point and sampled there, so the result has no holes.
 */
#include "engine/images/bitmap/rotation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr int32_t kRightAngle = 90;

// Positions are sampled in 256ths of a pixel.
constexpr int kFractionBits = 8;
constexpr int32_t kOne = 1 << kFractionBits;

// The shift rounds down for negative positions too, so -1 falls in pixel -1, outside the bitmap,
// and not in pixel 0. VxImageBitmapGetPixel therefore has to cope with outside coordinates.
uint32_t sampleNearest(const VxImageBitmap& bitmap, int32_t x, int32_t y)
{
    return VxImageBitmapGetPixel(bitmap, x >> kFractionBits, y >> kFractionBits);
}

uint32_t sampleBilinear(const VxImageBitmap& bitmap, int32_t x, int32_t y)
{
    const uint32_t corners[] = {sampleNearest(bitmap, x, y), sampleNearest(bitmap, x + kOne, y),
                                sampleNearest(bitmap, x, y + kOne), sampleNearest(bitmap, x + kOne, y + kOne)};
    const uint32_t right = x & (kOne - 1), below = y & (kOne - 1);
    // The weights add up to 65536, and the sum below starts at half of that to round. With right =
    // 64 and below = 0 they are 49152, 16384, 0 and 0, so channel values 200 and 100 give 175.
    const uint32_t weights[] = {(kOne - right) * (kOne - below), right * (kOne - below), (kOne - right) * below,
                                right * below};
    uint32_t pixel = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        uint32_t sum = kOne * kOne / 2;
        for (size_t corner = 0; corner < std::size(corners); ++corner)
            sum += (corners[corner] >> shift & UINT8_MAX) * weights[corner];
        pixel |= sum / (kOne * kOne) << shift;
    }
    return pixel;
}

template<auto sample>
bool rotateFreely(const VxImageBitmap& bitmap, int32_t degrees, VxImageBitmap& rotated)
{
    const VxImageRotation turn(degrees);
    if (!VxImageBitmapCreate(turn.boxWidth(bitmap.width, bitmap.height), turn.boxHeight(bitmap.width, bitmap.height),
                             rotated))
        return false;

    // One step right in the result moves u and v in the source; one step down moves -v and u. At
    // 45 degrees both are 181.
    const auto u = static_cast<int32_t>(turn.cosine * kOne), v = static_cast<int32_t>(turn.sine * kOne);
    const int32_t firstColumn = -int32_t(rotated.width / 2);
    for (uint32_t row = 0; row < rotated.height; ++row) {
        const int32_t fromCenter = int32_t(row) - int32_t(rotated.height / 2);
        // Each row restarts from the centre, so errors from adding the truncated steps do not pile
        // up from row to row.
        int32_t x = int32_t(bitmap.width) * kOne / 2 + u * firstColumn - v * fromCenter;
        int32_t y = int32_t(bitmap.height) * kOne / 2 + v * firstColumn + u * fromCenter;
        for (uint32_t& pixel : rotated.row(row)) {
            pixel = sample(bitmap, x, y);
            x += u;
            y += v;
        }
    }
    VxImageBitmapCheckTransparency(rotated);
    return true;
}

bool turnByQuarters(const VxImageBitmap& bitmap, int32_t quarters, VxImageBitmap& turned)
{
    if (!(quarters % 2 ? VxImageBitmapTranspose(bitmap, turned) : VxImageBitmapCopy(bitmap, turned)))
        return false;
    // A transposed picture flipped vertically is a quarter turn counter-clockwise, flipped
    // horizontally a clockwise one. For 4 quarters the copy stays as it is.
    VxImageBitmapFlip(turned, quarters == 2 || quarters == 3, quarters == 1 || quarters == 2);
    return true;
}

} // namespace

VxImageRotation::VxImageRotation(int32_t degrees)
    : sine(std::sin(degrees * std::numbers::pi / 180)), cosine(std::cos(degrees * std::numbers::pi / 180))
{
    // Unrounded, the cosine of 90 degrees is about 6e-17, and boxWidth would round the width of a
    // turned 100 by 50 picture up to 51.
    if (degrees % kRightAngle == 0) {
        sine = std::round(sine);
        cosine = std::round(cosine);
    }
}

uint32_t VxImageRotation::boxWidth(uint32_t width, uint32_t height) const
{
    // The cap keeps the conversion to uint32_t defined for huge sides.
    return static_cast<uint32_t>(std::min(std::ceil(height * std::abs(sine) + width * std::abs(cosine)), 0x1p31));
}

bool VxImageBitmapRotate(const VxImageBitmap& bitmap, int32_t degrees, bool filtered, VxImageBitmap& rotated)
{
    // Up to 45 degrees gives no quarter turn, 46 gives one with a rest of -44, and 316 to 359 give
    // four with a negative rest.
    const int32_t quarters = (degrees + kRightAngle / 2 - 1) / kRightAngle;
    const int32_t rest = degrees - quarters * kRightAngle;
    if (rest == 0)
        return turnByQuarters(bitmap, quarters, rotated);

    VxImageBitmap turned;
    return turnByQuarters(bitmap, quarters, turned) && (filtered ? rotateFreely<sampleBilinear>(turned, rest, rotated)
                                                                 : rotateFreely<sampleNearest>(turned, rest, rotated));
}

VxRectangle VxImageBitmapGetOpaqueBounds(const VxImageBitmap& bitmap)
{
    const auto isVisible = [](uint32_t pixel) { return VxPixelAlpha(pixel) != 0; };
    // Right and bottom are exclusive. Visible pixels 3 to 6 in a row give left 3 and right 7, so
    // right stays 0 only if nothing is visible.
    int64_t left = bitmap.width, right = 0, top = bitmap.height, bottom = 0;
    for (uint32_t y = 0; y < bitmap.height; ++y) {
        const std::span<const uint32_t> row = bitmap.row(y);
        const auto first = std::ranges::find_if(row, isVisible);
        if (first == row.end())
            continue;
        left = std::min<int64_t>(left, first - row.begin());
        right = std::max<int64_t>(right, row.rend() - std::find_if(row.rbegin(), row.rend(), isVisible));
        top = std::min<int64_t>(top, y);
        bottom = y + 1;
    }
    return right == 0 ? VxRectangle{}
                      : VxUtilMakeRect(int32_t(left), int32_t(top), int32_t(right - left), int32_t(bottom - top));
}
