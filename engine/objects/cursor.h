// The cursor that scripts and busy operations ask for, in place of the one that the tool would show.

#pragma once

#include <array>
#include <cstdint>

class VxPlatformCursor;
class VxStack;

constexpr uint32_t kVxStandardCursorCount = 29;
// Standard cursors that the engine shows by itself.
constexpr uint32_t kVxArrowCursorId = 1;
constexpr uint32_t kVxIbeamCursorId = 9;

// The cursors of the engine: the standard ones, which the screen device makes and which are all null without a user
// interface, the cursor and the default cursor that scripts set, and what overrides them. The engine's names of the
// single values are references into it.
struct VxCursorState {
    std::array<VxPlatformCursor*, kVxStandardCursorCount> standard{};
    VxPlatformCursor* cursor = nullptr;
    uint32_t cursorId = 0;
    VxPlatformCursor* defaultCursor = nullptr;
    uint32_t defaultCursorId = 0;
    bool locked = false;
    bool busy = false;
    uint32_t ibeamDepth = 0; // Raised while the mouse is over text that can be edited.
};

inline constinit VxCursorState Vxcursorstate;

inline constexpr std::array<VxPlatformCursor*, kVxStandardCursorCount>& Vxcursors = Vxcursorstate.standard;
inline constexpr VxPlatformCursor*& Vxcursor = Vxcursorstate.cursor;
inline constexpr uint32_t& Vxcursorid = Vxcursorstate.cursorId;
inline constexpr VxPlatformCursor*& Vxdefaultcursor = Vxcursorstate.defaultCursor;
inline constexpr uint32_t& Vxdefaultcursorid = Vxcursorstate.defaultCursorId;
inline constexpr bool& Vxlockcursor = Vxcursorstate.locked;
inline constexpr bool& Vxbusycursor = Vxcursorstate.busy;
inline constexpr uint32_t& Vxibeamdepth = Vxcursorstate.ibeamDepth;

// Recomputes the cursor of the given stack, else of the one under the mouse, else of the default stack.
void VxCursorRefresh(VxStack* stack, bool force);

// Both are ignored while the cursor is locked.
void VxCursorSetBusy(VxStack* stack, bool force);
void VxCursorClearBusy(VxStack* stack, bool force);
