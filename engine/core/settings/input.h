// Settings for the mouse, the keyboard and timing. Each is the global property of the same name.

#pragma once

#include <cstdint>

enum class VxSelectionMode : uint8_t { Surround = 0, Intersect = 1 };

// Milliseconds.
inline uint32_t Vxidlerate = 200;
inline uint16_t Vxblinkrate = 600;
inline uint16_t Vxdoubleclickinterval = 250;
// An image's select all and paste wait the repeat rate before the selection's marquee first moves.
inline uint16_t Vxrepeatrate = 50;
inline uint16_t Vxrepeatdelay = 250;
inline uint16_t Vxtypingrate = 100;
inline uint16_t Vxsyncrate = 20;
inline uint16_t Vxeffectrate = 2000;
inline uint16_t Vxtooltipdelay = 500;

// A scrollbar's arrow or page area held down repeats on a clock of its own, which repeatRate and repeatDelay do not
// change: the first repetition comes this long after the press, and the next ones at this interval.
inline constexpr uint32_t kVxScrollbarFirstRepeatDelay = 250;
inline constexpr uint32_t kVxScrollbarRepeatInterval = 50;

// Pixels, and pixels a second.
inline uint16_t Vxdoubleclickdelta = 4;
inline uint16_t Vxdragdelta = 4;
inline uint16_t Vxmovespeed = 200;

inline uint16_t Vxextendkey = 5;
inline bool Vxpointerfocus = true;
inline bool Vxemacskeybindings = false;
inline bool Vxnavigationarrows = true;
inline bool Vxtextarrows = true;
inline bool Vxallowinlineinput = true;

inline VxSelectionMode Vxselectionmode = VxSelectionMode::Intersect;
inline bool Vxselectgroupedcontrols = false;
inline bool Vxrelayergroupedcontrols = false;
