/*
 * Turns on and off lengths into a repeating pattern, reduces the phase to one period, and finds
 * the length that holds a given distance.
 */
#include "graphics/kit/pen.h"

#include <cmath>

std::shared_ptr<const VxGDashes> VxGDashesCreate(float phase, std::span<const float> lengths)
{
    VxGDashes dashes{.phase = phase};
    // Lengths 3, 1, 2 become 3, 1, 2, 3, 1, 2 with a period of 12, so even indices are always on.
    for (size_t i = 0; i < lengths.size() * (1 + lengths.size() % 2); ++i) {
        const float length = lengths[i % lengths.size()];
        if (length < 0)
            return nullptr;
        dashes.lengths.push_back(length);
        dashes.period += length;
    }
    // Also catches NaN lengths, which pass the test for negative ones, and a sum of zero.
    if (!std::isnormal(dashes.period) || !std::isfinite(phase))
        return nullptr;
    // A phase before the pattern's start counts back from the end of a period.
    dashes.phase = std::fmod(dashes.phase, dashes.period);
    if (dashes.phase < 0)
        dashes.phase += dashes.period;
    return std::make_shared<const VxGDashes>(std::move(dashes));
}

double VxGDashes::offsetAt(double distance) const
{
    return std::fmod(phase + distance, period);
}

bool VxGDashes::isOnAt(double distance) const
{
    double remaining = offsetAt(distance);
    for (size_t i = 0; i < lengths.size(); ++i) {
        remaining -= lengths[i];
        // Being strict, this gives the exact end of a dash to the gap after it.
        if (remaining < 0)
            return i % 2 == 0;
    }
    return true;
}
