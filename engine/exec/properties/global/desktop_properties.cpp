// The engine-wide properties by which the application meets the desktop: the backdrop, the order of its windows, its
// icons, and the kind of files that it saves.

#include "engine/core/defined_above/screen_device.h"
#include "engine/core/services.h"
#include "engine/core/settings/appearance.h"
#include "engine/core/settings/system.h"
#include "engine/core/util/number_text.h"
#include "engine/exec/context.h"
#include "engine/exec/properties/global/setting_rows.h"
#include "engine/objects/properties/value_types.h"
#include "engine/system/services.h"
#include "foundation/string.h"

namespace VxExecErrors {
// Keeps the backdrop, the icons and their texts in variables of its own, and pushes them to the
// screen device whenever a script changes one. The window and palette properties live in the
// shared settings instead, some with a function that tells the screen device of the change. The
// process type is not stored here at all: it is read from the system and changed there. A shutdown
// step clears the backdrop and the texts.
constexpr VxExecError CantChangeProcessType{699};
} // namespace VxExecErrors

namespace {

using Context = VxExecutionContext;

// A colour, a pattern, or with neither no backdrop at all.
struct BackdropSetting {
    // The colour wins if both are set: the text form and the screen's colour look at it first. A
    // setting with no colour and pattern 0 means no backdrop.
    std::optional<VxNamedColor> color;
    uint32_t patternId = 0;
};

BackdropSetting backdrop;
uint32_t applicationIcon = 0;
uint32_t statusIcon = 0;
VxOwnedString iconMenu;
VxOwnedString statusIconToolTip;
VxOwnedString statusIconMenu;

// Releases the strings at a known stage of shutdown, instead of leaving them to static
// destructors, whose order across source files the language does not fix.
const VxShutdownStep releaseTexts{VxShutdownStage::Backdrop, [] {
                                      backdrop = {};
                                      iconMenu = statusIconToolTip = statusIconMenu = nullptr;
                                  }};

constexpr VxExecCustomTypeInfo<BackdropSetting> kBackdropType{
    [](VxValueContext& context, VxStringRef text, BackdropSetting& setting) {
        // The setting is left untouched here, which means no backdrop only if the caller passes in
        // a fresh one.
        if (VxStringIsEmpty(text) || VxStringIsEqualToCString(text, "none", VxStringOptions::Caseless))
            return;
        // A number is tried before a colour, so "12" becomes pattern 12 while "red" goes to the
        // colour parser. The text "0" gives pattern 0, which is no backdrop and reads back as
        // "none".
        if (uint32_t id = 0; VxUtilStringToUInt32(text, id))
            setting.patternId = id;
        else
            kVxNamedColorType.parse(context, text, setting.color.emplace());
    },
    [](VxValueContext& context, const BackdropSetting& setting, VxOwnedString& text) {
        if (setting.color)
            kVxNamedColorType.format(context, *setting.color, text);
        else
            text = setting.patternId != 0 ? VxStringFormatted("%u", setting.patternId) : VxRetained(VxSTR("none"));
    },
};

void showBackdrop()
{
    const bool isShown = backdrop.color || backdrop.patternId != 0;
    // The backdrop is disabled before its values are cleared and enabled only after the new ones
    // are in place, so it is not switched on with stale values. With no backdrop the screen still
    // receives black and pattern 0.
    if (!isShown)
        Vxscreen->disableBackdrop();
    Vxscreen->configureBackdrop(backdrop.color ? backdrop.color->color : kVxBlack, backdrop.patternId);
    if (isShown)
        Vxscreen->enableBackdrop();
}

void showApplicationIcon()
{
    Vxscreen->setApplicationIcon(applicationIcon);
}

void showIconMenu()
{
    Vxscreen->setDockMenu(iconMenu);
}

void showStatusIcon()
{
    // The icon, tooltip and menu go over together, so a change to one of them sends the current
    // values of the other two as well. A text that was never set is null and is sent as the empty
    // string.
    Vxscreen->setStatusIcon(statusIcon, statusIconToolTip ? statusIconToolTip.get() : kVxEmptyString,
                            statusIconMenu ? statusIconMenu.get() : kVxEmptyString);
}

void applyHidePalettes()
{
    Vxscreen->hidePalettesChanged();
}

void applyRaiseWindows()
{
    Vxscreen->raiseWindowsChanged();
}

// The two words map straight to the boolean that VxSystemProcessIsForeground returns and the
// setter takes.
constexpr VxExecEnumElement kProcessTypes[] = {{"background", false}, {"foreground", true}};
constexpr VxExecEnumTypeInfo kProcessTypeType{kProcessTypes};

void VxInterfaceSetProcessType(Context& context, bool foreground)
{
    // Nothing is remembered on failure, so the property goes on reporting what the system says.
    if (!VxSystemChangeProcessType(foreground))
        context.throwError(VxExecErrors::CantChangeProcessType);
}

using enum VxPropertyId;

// Three rows share showStatusIcon, because the screen device takes all the parts of the status
// icon in one call.
constexpr VxPropertyInfo kRows[] = {
    settingWithEffect<&backdrop, &showBackdrop>(Backdrop, kBackdropType),
    setting<&VxAppearanceSettings::hideBackdrop>(HideBackdrop),

    setting<&VxAppearanceSettings::raiseMenus>(RaiseMenus),
    setting<&VxAppearanceSettings::raisePalettes>(RaisePalettes),
    setting<&VxAppearanceSettings::activatePalettes>(ActivatePalettes),
    settingWithEffect<&VxAppearanceSettings::hidePalettes, &applyHidePalettes>(HidePalettes),
    settingWithEffect<&VxAppearanceSettings::raiseWindows, &applyRaiseWindows>(RaiseWindows),
    setting<&VxAppearanceSettings::windowBoundingRect>(WindowBoundingRect),

    settingWithEffect<&applicationIcon, &showApplicationIcon>(Icon),
    settingWithEffect<&iconMenu, &showIconMenu>(IconMenu),
    settingWithEffect<&statusIcon, &showStatusIcon>(StatusIcon),
    settingWithEffect<&statusIconToolTip, &showStatusIcon>(StatusIconTooltip),
    settingWithEffect<&statusIconMenu, &showStatusIcon>(StatusIconMenu),
    property<&VxSystemProcessIsForeground, &VxInterfaceSetProcessType>(ProcessType, kProcessTypeType),

    setting<&VxSystemSettings::stackFileType>(StackFileType),
    setting<&VxSystemSettings::stackFileVersion>(StackFileVersion, kVxStackFileVersionType),
};

const VxPropertyRegistration kRegistration(Vxglobalproperties, kRows);

} // namespace

VX_PROPERTY_HOME_ROWS(Desktop, kRows);
