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
    setting<&Vxambruntimebehaviour>(AmbRuntimeBehaviour),
    setting<&Vxscripttextfont>(ScriptTextFont),
    setting<&Vxscripttextsize>(ScriptTextSize),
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
    setting<&Vxuserlevel>(UserLevel),
    property<&VxPropertyGlue::read<&Vxusermodify>, &setUserModify>(UserModify),
    setting<&Vxlongwindowtitles>(LongWindowTitles),
    setting<&Vxblindtyping>(BlindTyping),
    setting<&Vxpowerkeys>(PowerKeys),
    setting<&Vxtextarrows>(TextArrows),
    property<&fixed, &ignore>(Colormap),
    setting<&Vxscreennopixmaps>(ScreenNoPixmaps),
    setting<&Vxlowresolutiontimers>(LowResolutionTimers),
    setting<&Vxscreenvcsharedmemory>(ScreenVcSharedMemory),
    setting<&Vxvcplayer>(VideoClipPlayer),
    setting<&Vxsoundchannel>(SoundChannel),
    setting<&Vxlzwkey>(LzwKey),
    setting<&Vxmultiple>(Multiple),
    setting<&Vxmultispace>(MultiSpace),
};

const VxPropertyRegistration kRegistration(Vxglobalproperties, kRows);

} // namespace

VX_PROPERTY_HOME_ROWS(Legacy, kRows);
