// Every control that has a name, found by that name as scripts compare names: without regard to case or
// normalisation. A lookup on a card, in a group or in a stack asks here for the few controls that could answer, and
// checks for each whether it lies where the lookup looks; it walks the layers as before only when more than one does,
// so that the first in layer order still wins.
//
// The index follows names alone. Where a control lies is read afresh at each lookup, so creating, deleting, moving,
// grouping, layering and loading controls leave it as it is.

#pragma once

#include "foundation/value.h"

#include <cstdint>
#include <optional>
#include <span>

class VxControl;

namespace VxControlNames {

// The controls whose name equals the reference, in no particular order. Absent for a reference that holds a quotation
// mark, which may name a control by its type and its name in quotes: only the walk can tell.
std::optional<std::span<VxControl* const>> find(VxNameRef reference);

// Moves on whenever a control comes, goes or is renamed, so that what a lookup by name found holds while it stays.
uint64_t generation();

// Called by the control itself: when it comes to exist, when its name has changed and when it goes.
void enter(VxControl& control);
void rename(VxControl& control, VxNameRef before);
void leave(VxControl& control);

} // namespace VxControlNames
