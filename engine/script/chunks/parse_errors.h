// The parse errors of chunk and property expressions.

#pragma once

#include "engine/core/error_codes.h"

namespace VxParseErrors {
// Names the numbered errors that parsing can end in; the property parser hands one to its reader's
// `fail` and gives up on the expression.
constexpr VxParseError ChunkBadDestination{35};
constexpr VxParseError ChunkBadSource{36};
constexpr VxParseError ChunkBadOrder{37};
constexpr VxParseError ChunkBadPreposition{38};
constexpr VxParseError ChunkBadRange{39};
constexpr VxParseError ChunkIncomplete{41};
constexpr VxParseError ChunkBadEnd{42};
constexpr VxParseError ChunkBadStart{43};
constexpr VxParseError ChunkNoVariable{44};
constexpr VxParseError AdjectiveBadFunction{144};
constexpr VxParseError AdjectiveBadWord{145};
constexpr VxParseError AdjectiveNoWord{146};
constexpr VxParseError PropertyBadTarget{290};
constexpr VxParseError PropertyBadKey{291};
constexpr VxParseError AdjectiveBadProperty{292};
// Raised when `the number of lines` stops there, at the end of the line. If other words follow
// where "of" or "in" was due, CountNeedsOf is raised instead.
constexpr VxParseError CountNoContainer{293};
constexpr VxParseError PropertyNoTarget{294};
constexpr VxParseError PropertyNoName{295};
constexpr VxParseError PropertyUnknown{296};
constexpr VxParseError PropertyNeedsOf{297};
constexpr VxParseError CountNeedsOf{298};
} // namespace VxParseErrors
