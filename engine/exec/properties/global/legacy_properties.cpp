// Engine-wide properties that older scripts still set and read. Most keep a value that nothing else reads, or answer
// the same whatever they are set to.

#include "engine/core/settings/appearance.h"
#include "engine/core/settings/input.h"
#include "engine/core/settings/media.h"
#include "engine/core/settings/paint.h"
#include "engine/core/settings/script.h"
#include "engine/core/settings/system.h"
#include "engine/exec/properties/global/setting_rows.h"
#include "engine/objects/group.h"
#include "engine/objects/object_globals.h"
#include "foundation/string.h"

namespace {

using enum VxPropertyId;

template<auto Value>
decltype(Value) constant()
{
    return Value;
}

VxStringRef nothing()
{
    return kVxEmptyString;
}

VxStringRef millions()
{
    return VxSTR("millions");
}

VxStringRef fixed()
{
    return VxSTR("fixed");
}

void ignore(VxValueRef) {}

// A flag that keeps its value, but the value must still be a boolean.
void ignoreFlag(bool) {}

VxOwnedString getMenubar()
{
    return Vxmenubar ? Vxmenubar->getLongId() : VxRetained(kVxEmptyString);
}

// Whatever a script says, the user may modify.
void setUserModify(bool)
{
    Vxusermodify = true;
}

// The words lockColormap, privateColors, editScripts, colorWorld, allowKeyInField, remapColor and allowFieldRedraw
// are properties with no row here, so that reading or setting them fails; the textAlign can only be read.
constexpr VxPropertyInfo kRows[] = {
    setting<&VxScriptSettings::ambRuntimeBehaviour>(AmbRuntimeBehaviour),
    setting<&VxSystemSettings::scriptTextFont>(ScriptTextFont),
    setting<&VxScriptSettings::scriptTextSize>(ScriptTextSize),
    property<&nothing, &ignore>(StackFiles),
    property<&getMenubar, &ignore>(Menubar),
    property<&constant<true>, &ignoreFlag>(EditMenus),
    property<&nothing>(TextAlign),
    property<&nothing, &ignore>(TextFont),
    property<&nothing, &ignore>(TextHeight),
    property<&nothing, &ignore>(TextSize),
    property<&nothing, &ignore>(TextStyle),
    property<&millions, &ignore>(BufferMode),
    property<&constant<false>, &ignoreFlag>(MultiEffect),
    property<&nothing, &ignore>(PrintTextAlign),
    property<&nothing, &ignore>(PrintTextFont),
    property<&nothing, &ignore>(PrintTextHeight),
    property<&nothing, &ignore>(PrintTextSize),
    property<&nothing, &ignore>(PrintTextStyle),
    setting<&VxScriptSettings::userLevel>(UserLevel),
    property<&VxPropertyGlue::read<&VxScriptSettings::userModify>, &setUserModify>(UserModify),
    setting<&VxAppearanceSettings::longWindowTitles>(LongWindowTitles),
    setting<&VxScriptSettings::blindTyping>(BlindTyping),
    setting<&VxScriptSettings::powerKeys>(PowerKeys),
    setting<&VxInputSettings::textArrows>(TextArrows),
    property<&fixed, &ignore>(Colormap),
    setting<&VxAppearanceSettings::screenNoPixmaps>(ScreenNoPixmaps),
    setting<&VxSystemSettings::lowResolutionTimers>(LowResolutionTimers),
    setting<&VxAppearanceSettings::screenVcSharedMemory>(ScreenVcSharedMemory),
    setting<&VxSystemSettings::vcPlayer>(VideoClipPlayer),
    setting<&VxMediaSettings::soundChannel>(SoundChannel),
    setting<&VxSystemSettings::lzwKey>(LzwKey),
    setting<&VxPaintSettings::multiple>(Multiple),
    setting<&VxPaintSettings::multiSpace>(MultiSpace),
};

const VxPropertyRegistration kRegistration(Vxglobalproperties, kRows);

} // namespace

VX_PROPERTY_HOME_ROWS(Legacy, kRows);
