/*
 * Rounds measured pixels to whole ones: 10.2 gives 11 upward and 10 downward.
 */
#include "engine/text/text_types.h"

#include "foundation/numeric.h"

#include <cmath>

int32_t VxTextRoundUp(float pixels)
{
    return VxTextDistance(VxSaturate<int32_t>(std::ceil(pixels)));
}

int32_t VxTextRoundDown(float pixels)
{
    return VxTextDistance(VxSaturate<int32_t>(std::floor(pixels)));
}
