// Events that wait, first in and first out, until a wait that dispatches takes them one at a time.
//
// Main thread only: other threads post notifications. An event whose stack has gone is dropped. Positions are in window
// coordinates, times in milliseconds, and buttons count from 0.

#pragma once

#include "foundation/value.h"

#include <cstdint>
#include <memory>

class VxStack;

enum class VxMousePressState : uint32_t { Released = 0, Pressed = 1, ReleasedElsewhere = 2 };

// The queue destroys an action after running it, or unrun when it is flushed.
class VxDeferredAction {
public:
    virtual ~VxDeferredAction() = default;
    virtual void run() = 0;
};

void VxEventQueuePostDeferredAction(std::unique_ptr<VxDeferredAction> action);

// For code outside the engine. They answer whether the event was queued.
VX_EXPORT bool VxEventQueuePostMouseFocus(VxStack* stack, uint32_t time, bool hasEntered);
VX_EXPORT bool VxEventQueuePostMousePress(VxStack* stack, uint32_t time, uint32_t modifiers, VxMousePressState state,
                                          int32_t button);
// Replaces the stack's last queued mouse event when that is a position too.
VX_EXPORT bool VxEventQueuePostMousePosition(VxStack* stack, uint32_t time, uint32_t modifiers, int32_t x, int32_t y);
VX_EXPORT bool VxEventQueuePostKeyFocus(VxStack* stack, bool isGained);
// The character is one UTF-16 unit, or 0 for none.
VX_EXPORT bool VxEventQueuePostKeyPress(VxStack* stack, uint32_t modifiers, uint32_t character, uint32_t keyCode);
VX_EXPORT bool VxEventQueuePostImeCompose(VxStack* stack, bool isComposing, uint32_t caret, const char16_t* text,
                                          uint32_t length);

// Acts on the first event. False when there is none.
bool VxEventQueueDispatch();
void VxEventQueueFlush();
