// Execution errors that several areas raise.

#pragma once

#include "engine/core/error_codes.h"

namespace VxExecErrors {
constexpr VxExecError RecursionLimit{2};
constexpr VxExecError FunctionArgument{220};
constexpr VxExecError CallAborted{240};
constexpr VxExecError InsertScript{265};
constexpr VxExecError InObject{353}; // Names the object in whose handler the error came.
constexpr VxExecError PropertyNotANumber{354};
constexpr VxExecError StackNotFound{454};
constexpr VxExecError RepeatAborted{488};
constexpr VxExecError CommandArgument{572};
constexpr VxExecError CommandCall{573};
} // namespace VxExecErrors
