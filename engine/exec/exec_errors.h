// Execution errors that several areas raise.

#pragma once

#include "engine/script/error_codes.h"

namespace VxExecErrors {
constexpr VxExecError RecursionLimit{2};
constexpr VxExecError FunctionArgument{220};
} // namespace VxExecErrors
