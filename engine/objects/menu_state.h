// The menus that are open and the menu bars, for the whole engine: only one menu gesture runs at a time.
//
// The dispatcher owns this state and forgets it with the objects; the handles read null once their objects are
// deleted. The engine's names of the single values are references into it.

#pragma once

#include "engine/core/defined_above/object_handle.h"
#include "engine/core/util/geometry.h"

#include <cstdint>

class VxControl;
class VxGroup;
class VxStack;

// A press on a button that opens its menu, from the first menu to the pick.
struct VxMenuGesture {
    uint8_t depth = 0; // How many menus are open.
    VxHandleOf<VxControl> firstOpener;
    VxPoint openPosition{}; // Where the pointer was on the screen when the last menu opened.
    double openTime = 0;
    bool pickInProgress = false;
};

struct VxMenuState {
    VxObjectHandle object;          // Whose menu is open.
    VxHandleOf<VxStack> shownIn;    // The stack that shows that menu.
    uint16_t depth = 0;             // Open menus, cascades included.
    int16_t startX = 0, startY = 0; // Where the mouse was when the menu opened.
    VxHandleOf<VxGroup> menubar;    // "the menubar" of the focused stack.
    VxHandleOf<VxGroup> defaultMenubar;
    VxMenuGesture buttonGesture;
};

extern VxMenuState Vxmenus; // Defined in the file of this stem, which alone registers its destructor.

inline constexpr VxObjectHandle& Vxmenuobject = Vxmenus.object;
inline constexpr VxHandleOf<VxStack>& Vxopenmenustack = Vxmenus.shownIn;
inline constexpr uint16_t& Vxmenudepth = Vxmenus.depth;
inline constexpr int16_t& Vxmenustartx = Vxmenus.startX;
inline constexpr int16_t& Vxmenustarty = Vxmenus.startY;
inline constexpr VxHandleOf<VxGroup>& Vxmenubar = Vxmenus.menubar;
inline constexpr VxHandleOf<VxGroup>& Vxdefaultmenubar = Vxmenus.defaultMenubar;
inline constexpr VxMenuGesture& Vxmenugesture = Vxmenus.buttonGesture;
