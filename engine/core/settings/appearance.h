// Settings for how windows, controls and dialogs look. Each is the global property of the same name.

#pragma once

#include "engine/core/owned_state.h"
#include "engine/core/settings/named_color.h"
#include "engine/core/util/geometry.h"

#include <cstdint>

enum class VxLook : uint8_t { AppearanceManager = 1, Motif = 2, Macintosh = 4, Windows95 = 5 };

constexpr VxColor kVxNavy = VxColorFromComponents(0, 0, 0x8080);

// One object holds them all; the engine's names of the single settings are references into it.
struct VxAppearanceSettings {
    // The "lookAndFeel". While a theme is active this is the theme's family.
    VxLook lookAndFeel = VxLook::Motif;

    VxNamedColor hiliteColor{kVxNavy};
    VxNamedColor accentColor{kVxNavy};
    VxNamedColor selectionHandleColor{kVxBlack};
    VxNamedColor linkColor{VxColorFromComponents(0, 0, 0xEFBE)};
    VxNamedColor linkHiliteColor{VxColorFromComponents(0xFFFF, 0, 0)};
    VxNamedColor linkVisitedColor{VxColorFromComponents(0x5144, 0x1861, 0x8038)};
    bool underlineLinks = true;
    bool proportionalThumbs = true;
    bool showInvisibles = false;
    bool bufferHiddenImages = false;
    double screenGamma = 2.2;

    bool raiseMenus = true;
    bool raisePalettes = true;
    bool activatePalettes = true;
    bool hidePalettes = true;
    bool raiseWindows = false;
    bool hideBackdrop = false;
    bool longWindowTitles = false;
    VxRectangle windowBoundingRect{};

    // Whether dialogs are the system's own. At start-up each follows what the screen device offers.
    bool systemFileSelector = true;
    bool systemColorSelector = true;
    bool systemPrintSelector = true;

    // Kept for scripts that set them; the engine does not act on them.
    bool dontUseNs = false;
    bool screenNoPixmaps = false;
    bool screenSharedMemory = false;
    bool screenVcSharedMemory = false;
};

extern VxAppearanceSettings Vxappearance; // Defined in the file of this stem, which alone registers its destructor.
VX_OWNS_STATE(VxAppearanceSettings, Vxappearance)

inline constexpr VxLook& Vxlook = Vxappearance.lookAndFeel;
inline constexpr VxNamedColor& Vxhilitecolor = Vxappearance.hiliteColor;
inline constexpr VxNamedColor& Vxaccentcolor = Vxappearance.accentColor;
inline constexpr VxNamedColor& Vxselectionhandlecolor = Vxappearance.selectionHandleColor;
inline constexpr VxNamedColor& Vxlinkcolor = Vxappearance.linkColor;
inline constexpr VxNamedColor& Vxlinkhilitecolor = Vxappearance.linkHiliteColor;
inline constexpr VxNamedColor& Vxlinkvisitedcolor = Vxappearance.linkVisitedColor;
inline constexpr bool& Vxunderlinelinks = Vxappearance.underlineLinks;
inline constexpr bool& Vxproportionalthumbs = Vxappearance.proportionalThumbs;
inline constexpr bool& Vxshowinvisibles = Vxappearance.showInvisibles;
inline constexpr bool& Vxbufferhiddenimages = Vxappearance.bufferHiddenImages;
inline constexpr double& Vxscreengamma = Vxappearance.screenGamma;
inline constexpr bool& Vxraisemenus = Vxappearance.raiseMenus;
inline constexpr bool& Vxraisepalettes = Vxappearance.raisePalettes;
inline constexpr bool& Vxactivatepalettes = Vxappearance.activatePalettes;
inline constexpr bool& Vxhidepalettes = Vxappearance.hidePalettes;
inline constexpr bool& Vxraisewindows = Vxappearance.raiseWindows;
inline constexpr bool& Vxhidebackdrop = Vxappearance.hideBackdrop;
inline constexpr bool& Vxlongwindowtitles = Vxappearance.longWindowTitles;
inline constexpr VxRectangle& Vxwindowboundingrect = Vxappearance.windowBoundingRect;
inline constexpr bool& Vxsystemfileselector = Vxappearance.systemFileSelector;
inline constexpr bool& Vxsystemcolorselector = Vxappearance.systemColorSelector;
inline constexpr bool& Vxsystemprintselector = Vxappearance.systemPrintSelector;
inline constexpr bool& Vxdontusens = Vxappearance.dontUseNs;
inline constexpr bool& Vxscreennopixmaps = Vxappearance.screenNoPixmaps;
inline constexpr bool& Vxscreensharedmemory = Vxappearance.screenSharedMemory;
inline constexpr bool& Vxscreenvcsharedmemory = Vxappearance.screenVcSharedMemory;
