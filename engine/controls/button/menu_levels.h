// What the building and the tracking of a button's menu share: how deep its levels go, the list field that a menu
// may show its lines in, and the clock and the pointer's place that tell a quick click.

#pragma once

#include "engine/controls/field/field.h"
#include "engine/core/input_state.h"
#include "engine/objects/card.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/stack/stack.h"
#include "foundation/string.h"

#include <chrono>
#include <cstddef>
#include <vector>

constexpr size_t kVxMaxMenuLevels = 31;

// The field of a menu that shows its lines as a list; null for a menu of buttons.
inline VxField* VxMenuListOf(const VxStack* menu)
{
    VxCard* card = menu ? menu->getCurrentCard() : nullptr;
    if (card == nullptr)
        return nullptr;
    const std::vector<VxControl*> controls = card->getControls();
    return controls.empty() ? nullptr : VxField::from(controls.front());
}

inline size_t VxMenuCountLines(VxStringRef text)
{
    return VxStringCountChar(text, {0, VxStringGetLength(text)}, u'\n', VxStringOptions::Exact) + 1;
}

// Seconds on a clock that only goes forwards.
inline double VxMenuClock()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Where the pointer is, on the screen: the menus of one gesture lie in windows of their own.
inline VxPoint VxMenuPointerOnScreen()
{
    const VxPoint point{Vxmousex, Vxmousey};
    return Vxmousestack ? Vxmousestack->stackToGlobal(point) : point;
}
