// Parse errors that functions of several areas report under one number.

#pragma once

#include "engine/core/error_codes.h"

namespace VxParseErrors {
constexpr VxParseError AliasOrProxyArguments{9};
constexpr VxParseError FontNamesArgument{137};
} // namespace VxParseErrors
