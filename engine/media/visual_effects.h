// The transitions that scripts queue, and that play when a card changes, an object shows or the screen is unlocked.
// TODO(#15): no effect can be queued yet.

#pragma once

#include "engine/kernel/util/geometry.h"

class VxStack;

// What was captured when the screen was locked for an effect.
inline VxRectangle Vxeffectrect{};

inline bool VxVisualEffectsAreQueued()
{
    return false;
}

// Captures the picture that the effects start from.
inline void VxStackSnapshotForEffect(VxStack&, const VxRectangle&) {}

// Plays and empties the queue. False when the user aborts.
inline bool VxStackPlayVisualEffects(VxStack&, const VxRectangle&)
{
    return true;
}
