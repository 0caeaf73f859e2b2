// The engine-wide properties that say how controls, links and dialogs look, and at what scale.

#include "engine/core/defined_above/native_theme.h"
#include "engine/core/defined_above/screen_device.h"
#include "engine/core/settings/appearance.h"
#include "engine/core/theme/theme.h"
#include "engine/drawing/pixel_scale.h"
#include "engine/exec/context.h"
#include "engine/exec/properties/global/setting_rows.h"
#include "engine/objects/current_controls.h"
#include "engine/objects/editing/selection_list.h"
#include "engine/objects/object.h"
#include "engine/objects/properties/value_types.h"
#include "engine/objects/stack/screen_updates.h"
#include "platform/desktop/pixel_scaling.h"

namespace VxExecErrors {
// Ties each appearance property to the code that reads and writes it, through one table that is
// registered with the engine's global properties. Many rows name a settings field alone, and
// others pair the field with a function that redraws what depends on it. The look, the scrollbar
// thumbs and the pixel scale have setters of their own, because a change there depends on the
// theme or desktop and may be ignored or refused. Only the pixel scale setters report errors,
// through the context they are given.
constexpr VxExecError BadPixelScale{801};
constexpr VxExecError CantChangePixelScale{803};
constexpr VxExecError CantSwitchPixelScaling{804};
} // namespace VxExecErrors

namespace {

using Context = VxExecutionContext;

constexpr VxExecEnumElement kLooks[] = {
    {"Appearance Manager", VxLook::AppearanceManager},
    {"Motif", VxLook::Motif},
    {"Macintosh", VxLook::Macintosh},
    {"Windows 95", VxLook::Windows95},
};
constexpr VxExecEnumTypeInfo kLookType{kLooks};

// The native theme outranks Vxlook, which keeps the last look set by hand while the native theme
// is on.
VxLook VxInterfaceGetLookAndFeel()
{
    return VxThemeIsNative() ? VxLook::AppearanceManager : Vxlook;
}

void VxInterfaceSetLookAndFeel(VxLook look)
{
    // The comparison is with the look in force, not with Vxlook. If the native theme is on and
    // Vxlook still holds Motif, asking for Motif goes through and turns the theme off.
    if (look == VxInterfaceGetLookAndFeel())
        return;
    // Each look has a focus border of its own width.
    const VxObjectHandle focused = Vxactivefield;
    // The focus leaves while the old look is still in force and returns after the redraw, so that
    // each call works with the border width of its own look.
    if (focused)
        focused->focusOut();

    if (look == VxLook::AppearanceManager) {
        VxThemeUseNative();
    } else {
        VxThemeUseNone();
        // Written only in this branch, so a switch to the native theme leaves the earlier choice
        // in place.
        Vxlook = look;
    }
    VxRedrawDirtyAllStacks();
    if (focused)
        focused->focusIn();
}

// The native theme's scrollbars are always proportional.
void VxInterfaceSetProportionalThumbs(bool proportional)
{
    // The request is dropped without an error, and the stored value stays as it was for the looks
    // that do use it.
    if (VxThemeIsNative())
        return;
    Vxproportionalthumbs = proportional;
    VxRedrawDirtyAllStacks();
}

// Gives the selectionHandleColor row a plain function to name, since a template argument cannot be
// a member call on Vxselected.
void redrawSelection()
{
    Vxselected.redraw();
}

double VxInterfaceGetPixelScale()
{
    return VxPixelScaleGet();
}

// The first test is written as !(scale > 0) so that NaN is refused along with zero and negative
// numbers. It runs before the others, so such a scale is an error even while scaling is off.
void VxInterfaceSetPixelScale(Context& context, double scale)
{
    // While scaling is off a scale is accepted and ignored, whatever the desktop would say to it.
    if (!(scale > 0))
        context.throwError(VxExecErrors::BadPixelScale);
    else if (!VxPixelScaleGetUsePixelScaling())
        return;
    else if (!VxDesktopCanSetPixelScale())
        context.throwError(VxExecErrors::CantChangePixelScale);
    else
        VxPixelScaleSet(static_cast<float>(scale));
}

void VxInterfaceSetUsePixelScaling(Context& context, bool use)
{
    // The desktop is asked first, and if it says no the switch is not attempted. Either refusal
    // gives the script the same error.
    if (!VxDesktopCanChangePixelScaling() || !VxPixelScaleSetUsePixelScaling(use))
        context.throwError(VxExecErrors::CantSwitchPixelScaling);
}

double VxInterfaceGetSystemPixelScale()
{
    return Vxscreen->getMaxPixelScale();
}

double VxInterfaceGetScreenPixelScale()
{
    const std::vector<double> scales = VxPixelScaleListScreenScales(false);
    // With no screens listed the answer is 1, since front() on an empty vector is undefined.
    return scales.empty() ? 1 : scales.front();
}

std::vector<double> VxInterfaceGetScreenPixelScales()
{
    return VxPixelScaleListScreenScales(true);
}

using enum VxPropertyId;

// The last three rows have no setter. The accent and hilite colours carry no redraw function,
// unlike the link colours below them.
constexpr VxPropertyInfo kRows[] = {
    property<&VxInterfaceGetLookAndFeel, &VxInterfaceSetLookAndFeel>(LookAndFeel, kLookType),
    guardedSetting<&VxAppearanceSettings::proportionalThumbs, &VxInterfaceSetProportionalThumbs>(ProportionalThumbs),
    settingWithEffect<&VxAppearanceSettings::showInvisibles, &VxRedrawDirtyAllStacks>(ShowInvisibles),
    setting<&VxAppearanceSettings::bufferHiddenImages>(BufferHiddenImages),
    setting<&VxAppearanceSettings::screenGamma>(ScreenGamma),
    setting<&VxAppearanceSettings::screenSharedMemory>(ScreenSharedMemory),

    setting<&VxAppearanceSettings::accentColor>(AccentColor, kVxNamedColorType),
    setting<&VxAppearanceSettings::hiliteColor>(HiliteColor, kVxNamedColorType),
    settingWithEffect<&VxAppearanceSettings::selectionHandleColor, &redrawSelection>(SelectionHandleColor,
                                                                                     kVxNamedColorType),
    settingWithEffect<&VxAppearanceSettings::linkColor, &VxRedrawDirtyAllStacks>(LinkColor, kVxNamedColorType),
    settingWithEffect<&VxAppearanceSettings::linkHiliteColor, &VxRedrawDirtyAllStacks>(LinkHiliteColor,
                                                                                       kVxNamedColorType),
    settingWithEffect<&VxAppearanceSettings::linkVisitedColor, &VxRedrawDirtyAllStacks>(LinkVisitedColor,
                                                                                        kVxNamedColorType),
    settingWithEffect<&VxAppearanceSettings::underlineLinks, &VxRedrawDirtyAllStacks>(UnderlineLinks),

    setting<&VxAppearanceSettings::systemFileSelector>(SystemFileSelector),
    setting<&VxAppearanceSettings::systemColorSelector>(SystemColorSelector),
    setting<&VxAppearanceSettings::systemPrintSelector>(SystemPrintSelector),
    setting<&VxAppearanceSettings::dontUseNs>(DontUseNs),

    property<&VxInterfaceGetPixelScale, &VxInterfaceSetPixelScale>(PixelScale),
    property<&VxPixelScaleGetUsePixelScaling, &VxInterfaceSetUsePixelScaling>(UsePixelScaling),
    property<&VxInterfaceGetSystemPixelScale>(SystemPixelScale),
    property<&VxInterfaceGetScreenPixelScale>(ScreenPixelScale),
    property<&VxInterfaceGetScreenPixelScales>(ScreenPixelScales, kVxLines),
};

// The table is constexpr, so it is complete before this object's constructor runs during static
// initialisation.
const VxPropertyRegistration kRegistration(Vxglobalproperties, kRows);

} // namespace

VX_PROPERTY_HOME_ROWS(Appearance, kRows);
