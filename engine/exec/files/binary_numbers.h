// The numbers of "read ... for 2 int4" and "write ... as real8".
//
// Integers are written big-endian but read in the host's order, because scripts have come to depend on both. Reals are
// in the host's order either way.

#pragma once

#include "engine/core/keyword_ids.h"
#include "foundation/bytes.h"

#include <string>

// 0 for a unit that is no number.
size_t VxBinaryNumberSize(VxUnitWord unit);

// So many numbers between commas. Bytes that are missing count as zeros.
std::string VxBinaryNumbersFormat(VxBytes bytes, VxUnitWord unit, uint32_t count);

void VxBinaryNumberAppend(std::vector<uint8_t>& bytes, double number, VxUnitWord unit);
