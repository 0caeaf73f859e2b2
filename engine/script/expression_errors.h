// The errors of argument lists, which functions with a grammar of their own raise too.

#pragma once

#include "engine/core/error_codes.h"

namespace VxParseErrors {
constexpr VxParseError BadArgument{122};
constexpr VxParseError ArgumentWithoutOf{123};
constexpr VxParseError ArgumentsNotOpened{124};
constexpr VxParseError ArgumentsNotClosed{125};
constexpr VxParseError ArgumentsNotSeparated{126};
constexpr VxParseError SubscriptExpression{442};
constexpr VxParseError SubscriptUnclosed{443};
} // namespace VxParseErrors
