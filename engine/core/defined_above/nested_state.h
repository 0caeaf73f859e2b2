// Setting a running handler's state aside for a nested run (a pending message, a modal window, the debugger), and
// putting it back. The state is the switches of engine_state.h; saving and resetting it reach the cursor, the screen
// lock, the menus and the selection, so the three functions are program/nested_state.cpp's.

#pragma once

#include "engine/core/defined_above/object_handle.h"

#include <cstdint>

class VxCard;

struct VxSavedState {
    uint16_t screenLock = 0;
    int32_t errorLock = 0;
    bool busyCursor = false;
    bool lockErrors = false;
    bool lockMessages = false;
    bool lockMoves = false;
    bool lockRecent = false;
    bool interrupt = false;
    bool exitToTop = false;
    uint16_t dragSpeed = 0;
    VxHandleOf<VxCard> dynamicCard;
    VxObjectHandle errorObject;
    VxObjectHandle errorLockObject;
};

// A full reset also releases the cursor, the screen lock and the menus, and redraws the selection.
void VxUtilStateReset(bool full);
// Saving also clears the busy cursor.
void VxUtilStateSave(VxSavedState& state);
void VxUtilStateRestore(const VxSavedState& state);

// Gives a nested run a fresh state and puts the outer one back afterwards.
class VxNestedState {
public:
    explicit VxNestedState(bool fullReset)
    {
        VxUtilStateSave(m_outer);
        VxUtilStateReset(fullReset);
    }
    ~VxNestedState() { VxUtilStateRestore(m_outer); }
    VxNestedState(const VxNestedState&) = delete;
    VxNestedState& operator=(const VxNestedState&) = delete;

private:
    VxSavedState m_outer;
};
