// Settings for how windows, controls and dialogs look. Each is the global property of the same name.

#pragma once

#include "engine/core/settings/named_color.h"
#include "engine/core/util/geometry.h"

#include <cstdint>

enum class VxLook : uint8_t { AppearanceManager = 1, Motif = 2, Macintosh = 4, Windows95 = 5 };

// The "lookAndFeel". While a theme is active this is the theme's family.
inline VxLook Vxlook = VxLook::Motif;

constexpr VxColor kVxNavy = VxColorFromComponents(0, 0, 0x8080);

inline VxNamedColor Vxhilitecolor{kVxNavy};
inline VxNamedColor Vxaccentcolor{kVxNavy};
inline VxNamedColor Vxselectionhandlecolor{kVxBlack};
inline VxNamedColor Vxlinkcolor{VxColorFromComponents(0, 0, 0xEFBE)};
inline VxNamedColor Vxlinkhilitecolor{VxColorFromComponents(0xFFFF, 0, 0)};
inline VxNamedColor Vxlinkvisitedcolor{VxColorFromComponents(0x5144, 0x1861, 0x8038)};
inline bool Vxunderlinelinks = true;
inline bool Vxproportionalthumbs = true;
inline bool Vxshowinvisibles = false;
inline bool Vxbufferhiddenimages = false;
inline double Vxscreengamma = 2.2;

inline bool Vxraisemenus = true;
inline bool Vxraisepalettes = true;
inline bool Vxactivatepalettes = true;
inline bool Vxhidepalettes = true;
inline bool Vxraisewindows = false;
inline bool Vxhidebackdrop = false;
inline bool Vxlongwindowtitles = false;
inline VxRectangle Vxwindowboundingrect{};

// Whether dialogs are the system's own. At start-up each follows what the screen device offers.
inline bool Vxsystemfileselector = true;
inline bool Vxsystemcolorselector = true;
inline bool Vxsystemprintselector = true;

// Kept for scripts that set them; the engine does not act on them.
inline bool Vxdontusens = false;
inline bool Vxscreennopixmaps = false;
inline bool Vxscreensharedmemory = false;
inline bool Vxscreenvcsharedmemory = false;
