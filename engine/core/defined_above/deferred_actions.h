// Work that is asked for at any time and done between statements or when the engine waits. Any layer may ask; the
// work itself, which reaches objects and windows, is done in program/deferred_actions.cpp.

#pragma once

#include "engine/core/run_state.h"

#include <cstdint>

constexpr uint32_t kVxDeferredRedraw = 1;   // Windows need updating.
constexpr uint32_t kVxDeferredDeletion = 4; // Objects wait in the deletion pool.
constexpr uint32_t kVxDeferredAll = UINT32_MAX;

inline void VxUtilRequestDeferredActions(uint32_t actions)
{
    Vxdeferredactions |= actions;
}

// Does those of the given actions that have been asked for, deletions first.
void VxUtilRunDeferredActions(uint32_t actions);
