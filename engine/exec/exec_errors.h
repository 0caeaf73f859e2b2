// Execution errors that several areas raise.

#pragma once

#include "engine/script/error_codes.h"

namespace VxExecErrors {
constexpr VxExecError OutOfMemory{1};
constexpr VxExecError RecursionLimit{2};
constexpr VxExecError FunctionArgument{220};
constexpr VxExecError HandlerAborted{240};
constexpr VxExecError InsertScript{265};
constexpr VxExecError StatementArgument{572};
constexpr VxExecError StatementFailed{573};
} // namespace VxExecErrors
