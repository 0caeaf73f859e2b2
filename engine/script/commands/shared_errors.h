// Errors that unrelated commands and functions raise under one number.

#pragma once

#include "engine/core/error_codes.h"

namespace VxParseErrors {
constexpr VxParseError ObjectContainer{65}; // The group or card that a new object goes into.
constexpr VxParseError SocketClause{259};
constexpr VxParseError WaitOperand{449};
} // namespace VxParseErrors

namespace VxExecErrors {
constexpr VxExecError TextOperand{163}; // A script to run, or the name of a printed anchor.
constexpr VxExecError OpenCallback{367};
constexpr VxExecError OpenOperand{368};
constexpr VxExecError ReadPosition{471};
} // namespace VxExecErrors
