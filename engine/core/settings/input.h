// Settings for the mouse, the keyboard and timing. Each is the global property of the same name.

#pragma once

#include "engine/core/owned_state.h"

#include <cstdint>

enum class VxSelectionMode : uint8_t { Surround = 0, Intersect = 1 };

// A scrollbar's arrow or page area held down repeats on a clock of its own, which repeatRate and repeatDelay do not
// change: the first repetition comes this long after the press, and the next ones at this interval.
inline constexpr uint32_t kVxScrollbarFirstRepeatDelay = 250;
inline constexpr uint32_t kVxScrollbarRepeatInterval = 50;

// One object holds them all; the engine's names of the single settings are references into it.
struct VxInputSettings {
    // Milliseconds.
    uint32_t idleRate = 200;
    uint16_t blinkRate = 600;
    uint16_t doubleClickInterval = 250;
    // An image's select all and paste wait the repeat rate before the selection's marquee first moves.
    uint16_t repeatRate = 50;
    uint16_t repeatDelay = 250;
    uint16_t typingRate = 100;
    uint16_t syncRate = 20;
    uint16_t effectRate = 2000;
    uint16_t tooltipDelay = 500;

    // Pixels, and pixels a second.
    uint16_t doubleClickDelta = 4;
    uint16_t dragDelta = 4;
    uint16_t moveSpeed = 200;

    uint16_t extendKey = 5;
    bool pointerFocus = true;
    bool emacsKeyBindings = false;
    bool navigationArrows = true;
    bool textArrows = true;
    bool allowInlineInput = true;

    VxSelectionMode selectionMode = VxSelectionMode::Intersect;
    bool selectGroupedControls = false;
    bool relayerGroupedControls = false;
};

inline constinit VxInputSettings Vxinputsettings;
VX_OWNS_STATE(VxInputSettings, Vxinputsettings)

inline constexpr uint32_t& Vxidlerate = Vxinputsettings.idleRate;
inline constexpr uint16_t& Vxblinkrate = Vxinputsettings.blinkRate;
inline constexpr uint16_t& Vxdoubleclickinterval = Vxinputsettings.doubleClickInterval;
inline constexpr uint16_t& Vxrepeatrate = Vxinputsettings.repeatRate;
inline constexpr uint16_t& Vxrepeatdelay = Vxinputsettings.repeatDelay;
inline constexpr uint16_t& Vxtypingrate = Vxinputsettings.typingRate;
inline constexpr uint16_t& Vxsyncrate = Vxinputsettings.syncRate;
inline constexpr uint16_t& Vxeffectrate = Vxinputsettings.effectRate;
inline constexpr uint16_t& Vxtooltipdelay = Vxinputsettings.tooltipDelay;
inline constexpr uint16_t& Vxdoubleclickdelta = Vxinputsettings.doubleClickDelta;
inline constexpr uint16_t& Vxdragdelta = Vxinputsettings.dragDelta;
inline constexpr uint16_t& Vxmovespeed = Vxinputsettings.moveSpeed;
inline constexpr uint16_t& Vxextendkey = Vxinputsettings.extendKey;
inline constexpr bool& Vxpointerfocus = Vxinputsettings.pointerFocus;
inline constexpr bool& Vxemacskeybindings = Vxinputsettings.emacsKeyBindings;
inline constexpr bool& Vxnavigationarrows = Vxinputsettings.navigationArrows;
inline constexpr bool& Vxtextarrows = Vxinputsettings.textArrows;
inline constexpr bool& Vxallowinlineinput = Vxinputsettings.allowInlineInput;
inline constexpr VxSelectionMode& Vxselectionmode = Vxinputsettings.selectionMode;
inline constexpr bool& Vxselectgroupedcontrols = Vxinputsettings.selectGroupedControls;
inline constexpr bool& Vxrelayergroupedcontrols = Vxinputsettings.relayerGroupedControls;
