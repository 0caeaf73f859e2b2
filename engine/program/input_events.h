// The queued events that concern one stack's window, and what each does when its turn comes.

#pragma once

#include "engine/core/util/geometry.h"
#include "engine/program/event_queue.h"

#include <variant>

struct VxMouseFocusEvent {
    bool hasEntered;
};

struct VxMousePressEvent {
    uint32_t time;
    uint16_t modifiers;
    VxMousePressState state;
    int32_t button;
};

struct VxMousePositionEvent {
    uint32_t time;
    uint16_t modifiers;
    VxPoint point;
};

struct VxKeyFocusEvent {
    bool isGained;
};

struct VxKeyPressEvent {
    uint16_t modifiers;
    char16_t character;
    uint32_t keyCode;
};

struct VxCompositionEvent {
    bool isComposing;
    uint32_t caret;
    VxOwnedString text;
};

using VxInputEvent = std::variant<VxMouseFocusEvent, VxMousePressEvent, VxMousePositionEvent, VxKeyFocusEvent,
                                  VxKeyPressEvent, VxCompositionEvent>;

void VxInputEventDeliver(VxStack& stack, const VxInputEvent& event);
