// The errors of getting and setting properties, apart from the code that finds the rows, so that the conversions of
// property values can report them too.

#pragma once

#include "engine/core/error_codes.h"

namespace VxExecErrors {
constexpr VxExecError ObjectCannotGetProperty{348};
constexpr VxExecError ObjectCannotSetProperty{361};
constexpr VxExecError PropertyOutOfRange{453};
} // namespace VxExecErrors
