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

// The screen device makes these; all are null without a user interface.
inline std::array<VxPlatformCursor*, kVxStandardCursorCount> Vxcursors{};

inline VxPlatformCursor* Vxcursor = nullptr;
inline uint32_t Vxcursorid = 0;
inline VxPlatformCursor* Vxdefaultcursor = nullptr;
inline uint32_t Vxdefaultcursorid = 0;
inline bool Vxlockcursor = false;
inline bool Vxbusycursor = false;
// Raised while the mouse is over text that can be edited.
inline uint32_t Vxibeamdepth = 0;

// Recomputes the cursor of the given stack, else of the one under the mouse, else of the default stack.
void VxCursorRefresh(VxStack* stack, bool force);

// Both are ignored while the cursor is locked.
void VxCursorSetBusy(VxStack* stack, bool force);
void VxCursorClearBusy(VxStack* stack, bool force);
