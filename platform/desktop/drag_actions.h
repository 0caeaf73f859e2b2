// The engine numbers the actions of a drag move 1, copy 2 and link 4; the window system copy, link and move
// (VxDragActions). Both are used as single actions and as sets.

#pragma once

#include "engine/objects/dispatcher.h"
#include "platform/backend.h"

constexpr uint32_t VxPlatformDragActionsOf(uint32_t engine)
{
    uint32_t actions = 0;
    if (engine & static_cast<uint32_t>(VxDragAction::Move))
        actions |= VxDragActions::Move;
    if (engine & static_cast<uint32_t>(VxDragAction::Copy))
        actions |= VxDragActions::Copy;
    if (engine & static_cast<uint32_t>(VxDragAction::Link))
        actions |= VxDragActions::Link;
    return actions;
}

// A single action; none for anything else.
constexpr VxDragAction VxEngineDragActionOf(uint32_t platform)
{
    switch (platform) {
    case VxDragActions::Copy: return VxDragAction::Copy;
    case VxDragActions::Link: return VxDragAction::Link;
    case VxDragActions::Move: return VxDragAction::Move;
    default: return VxDragAction::None;
    }
}
