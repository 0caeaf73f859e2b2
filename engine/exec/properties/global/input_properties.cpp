// The engine-wide properties of input and timing, the locks, and what unqualified references start from.

#include "engine/core/defined_above/screen_device.h"
#include "engine/core/engine_state.h"
#include "engine/core/exec_errors.h"
#include "engine/core/settings/input.h"
#include "engine/drawing/redraw.h"
#include "engine/exec/context.h"
#include "engine/exec/defined_above/reference_reader.h"
#include "engine/exec/interface/dialogs.h"
#include "engine/exec/interface/object_resolution.h"
#include "engine/exec/properties/global/setting_rows.h"
#include "engine/exec/variables/variable.h"
#include "engine/objects/card/card_list.h"
#include "engine/objects/group.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/stack/screen_updates.h"
#include "engine/objects/stack/stack.h"
#include "foundation/name.h"

#include <algorithm>

namespace VxExecErrors {
// Links scripts to the engine's locks, timing, default objects, mouse and beep through one table
// of rows. Simple values are settings fields, some with a bound, while the rest go through
// functions that ask or tell the screen device, the redraw code or the default stack. Several
// setters change a global and then refresh the menubar, so the order within them matters. The
// setters that look up a stack or a menubar change nothing when the lookup fails, and report an
// error through the context.
constexpr VxExecError DefaultMenubarNotFound{455};
} // namespace VxExecErrors

namespace {

using Context = VxExecutionContext;

// Ticks are sixtieths of a second, and the idle rate is kept in milliseconds. Both constants are
// unsigned, which makes the conversions below unsigned too.
constexpr uint32_t kTicksPerSecond = 60;
constexpr uint32_t kMillisecondsPerSecond = 1000;

// Locks

void VxInterfaceSetLockErrorDialogs(Context& context, bool lock)
{
    Vxlockerrors = lock;
    // The object running the script is recorded on every call, whether the lock is being set or
    // released.
    Vxerrorlockobject = context.object();
}

void VxInterfaceSetLockMenus(bool lock)
{
    Vxlockmenus = lock;
    // Runs after the flag has changed, so that the update sees the new state. It is called for
    // locking and unlocking alike.
    Vxscreen->updateMenubar();
}

bool VxInterfaceGetLockMoves()
{
    return Vxscreen->getLockMoves();
}

void VxInterfaceSetLockMoves(bool lock)
{
    Vxscreen->setLockMoves(lock);
}

void VxInterfaceSetLockScreen(bool lock)
{
    // No flag is kept here: the row reads VxRedrawIsScreenLocked, so the redraw code alone owns
    // the state of the lock.
    lock ? VxRedrawLockScreen() : VxRedrawUnlockScreenAndPlayEffect();
}

// Timing

uint32_t VxInterfaceGetIdleTicks()
{
    // Multiplies before dividing, because whole-number division would otherwise lose nearly
    // everything: 200 * 60 / 1000 is 12 ticks, while 200 / 1000 is already 0.
    return Vxidlerate * kTicksPerSecond / kMillisecondsPerSecond;
}

void VxInterfaceSetIdleTicks(uint16_t ticks)
{
    // 30 ticks become 30 * 1000 / 60 = 500 milliseconds. Zero ticks would give 0, so the result is
    // raised to at least 1. The literal is 1u because std::max needs both arguments to have the
    // same type.
    Vxidlerate = std::max(ticks * kMillisecondsPerSecond / kTicksPerSecond, 1u);
}

constexpr VxExecEnumElement kSelectionModes[] = {
    {"surround", VxSelectionMode::Surround},
    {"intersect", VxSelectionMode::Intersect},
};
constexpr VxExecEnumTypeInfo kSelectionModeType{kSelectionModes};

// Objects and stacks

VxOwnedString VxInterfaceGetDefaultStack()
{
    return Vxdefaultstack->getNameForm(VxNameForm::Name);
}

void VxInterfaceSetDefaultStack(Context& context, VxNameRef name)
{
    // The search starts from the present default stack, so that pointer must be valid before the
    // call.
    VxStack* stack = Vxdefaultstack->findStackByName(name);
    if (stack == nullptr)
        return context.throwError(VxExecErrors::StackNotFound);
    // Both globals move together, and only once the stack is found; after a failed lookup they
    // still name the old one.
    Vxbasedefaultstack = Vxdefaultstack = stack;
}

VxOwnedString VxInterfaceGetDefaultMenubar()
{
    // With no default menubar the result is a null string.
    return Vxdefaultmenubar ? Vxdefaultmenubar->getNameForm(VxNameForm::LongName) : nullptr;
}

void VxInterfaceSetDefaultMenubar(Context& context, VxNameRef reference)
{
    // A group of that name in the default stack is tried first. Only if there is none is the text
    // resolved as a full object reference, which may find an object of another type, hence the
    // isGroup test on either result. The object is not touched when both lookups fail, because the
    // || stops there.
    VxObjectPart found{Vxdefaultstack->getObjectByName(VxObjectType::Group, reference)};
    if ((!found.object && !VxInterfaceTryToResolveObjectFromString(context, VxNameGetString(reference), found)) ||
        !found.object->isGroup())
        return context.throwError(VxExecErrors::DefaultMenubarNotFound);
    Vxdefaultmenubar = VxAsGroup(found.object);
    Vxscreen->updateMenubar();
}

bool VxInterfaceGetEditBackground()
{
    return Vxdefaultstack->isEditingBackground();
}

void VxInterfaceSetEditBackground(Context& context, bool edit)
{
    // The state belongs to the default stack, not to the engine, so the change goes through that
    // stack's own property. Changing the default stack can therefore change what this property
    // reads.
    Vxdefaultstack->setPropertyTo(context, 0, VxPropertyId::EditBackground, false, edit);
}

// One body serves two rows: recentCards lists long ids and recentNames lists short names.
template<VxNameForm form>
VxOwnedString getRecentCards()
{
    return Vxrecentcards.copyNames(nullptr, form);
}

// Returns a reference to the value held by the variable, so a caller must not keep it across a
// later change of the dialog data.
const VxExecValue& VxInterfaceGetDialogData()
{
    return Vxdialogdata->value();
}

void VxInterfaceSetDialogData(VxExecValue value)
{
    // The value arrives by value and is moved on, which saves a second copy.
    Vxdialogdata->assign(std::move(value));
}

// The mouse and the beep

VxPoint VxInterfaceGetScreenMouseLoc()
{
    return Vxscreen->getMousePosition();
}

void VxInterfaceSetScreenMouseLoc(VxPoint point)
{
    Vxscreen->setMousePosition(point);
}

// The beep property is a template argument, so each row gets a plain function of its own. Values
// are read as 32 bits but accepted only as 16.
template<VxBeepProperty which>
int32_t getBeep()
{
    return Vxscreen->getBeepProperty(which);
}

template<VxBeepProperty which>
void setBeep(int16_t value)
{
    Vxscreen->setBeepProperty(which, value);
}

VxNameRef VxInterfaceGetBeepSound()
{
    return Vxscreen->getBeepSound();
}

void VxInterfaceSetBeepSound(VxStringRef sound)
{
    Vxscreen->setBeepSound(sound);
}

using enum VxPropertyId;
using Beep = VxBeepProperty;

// The idleRate and idleTicks rows offer the idle rate in two units. The rows for recentCards and
// recentNames have no setter.
constexpr VxPropertyInfo kRows[] = {
    guardedSetting<&VxEngineState::lockErrors, &VxInterfaceSetLockErrorDialogs>(LockErrorDialogs),
    guardedSetting<&VxEngineState::lockMenus, &VxInterfaceSetLockMenus>(LockMenus),
    setting<&VxEngineState::lockMessages>(LockMessages),
    property<&VxInterfaceGetLockMoves, &VxInterfaceSetLockMoves>(LockMoves),
    setting<&VxEngineState::lockRecent>(LockRecent),
    property<&VxRedrawIsScreenLocked, &VxInterfaceSetLockScreen>(LockScreen),

    clampedSetting<&VxInputSettings::idleRate, 1>(IdleRate),
    property<&VxInterfaceGetIdleTicks, &VxInterfaceSetIdleTicks>(IdleTicks),
    clampedSetting<&VxInputSettings::blinkRate, 1>(BlinkRate),
    clampedSetting<&VxInputSettings::repeatRate, 1>(RepeatRate),
    setting<&VxInputSettings::repeatDelay>(RepeatDelay),
    setting<&VxInputSettings::typingRate>(TypingRate),
    clampedSetting<&VxInputSettings::syncRate, 1>(SyncRate),
    setting<&VxInputSettings::effectRate>(EffectRate),
    setting<&VxInputSettings::doubleClickInterval>(DoubleClickInterval),
    setting<&VxInputSettings::tooltipDelay>(TooltipDelay),

    setting<&VxInputSettings::doubleClickDelta>(DoubleClickDelta),
    setting<&VxInputSettings::dragDelta>(DragDelta),
    setting<&VxEngineState::dragSpeed>(DragSpeed),
    setting<&VxInputSettings::moveSpeed>(MoveSpeed),

    setting<&VxInputSettings::navigationArrows>(NavigationArrows),
    setting<&VxInputSettings::extendKey>(ExtendKey),
    setting<&VxInputSettings::pointerFocus>(PointerFocus),
    setting<&VxInputSettings::emacsKeyBindings>(EmacsKeyBindings),
    setting<&VxInputSettings::allowInlineInput>(AllowInlineInput),
    setting<&VxInputSettings::selectGroupedControls>(SelectGroupedControls),
    setting<&VxInputSettings::relayerGroupedControls>(RelayerGroupedControls),
    setting<&VxInputSettings::selectionMode>(SelectionMode, kSelectionModeType),

    property<&VxInterfaceGetDefaultStack, &VxInterfaceSetDefaultStack>(DefaultStack),
    property<&VxInterfaceGetDefaultMenubar, &VxInterfaceSetDefaultMenubar>(DefaultMenubar),
    property<&VxInterfaceGetEditBackground, &VxInterfaceSetEditBackground>(EditBackground),
    property<&getRecentCards<VxNameForm::LongId>>(RecentCards),
    property<&getRecentCards<VxNameForm::ShortName>>(RecentNames),
    property<&VxInterfaceGetDialogData, &VxInterfaceSetDialogData>(DialogData),
    property<&VxDialogGetColorDialogColors, &VxDialogSetColorDialogColors>(ColorDialogColors),

    property<&VxInterfaceGetScreenMouseLoc, &VxInterfaceSetScreenMouseLoc>(ScreenMouseLoc),
    property<&getBeep<Beep::Loudness>, &setBeep<Beep::Loudness>>(BeepLoudness),
    property<&getBeep<Beep::Pitch>, &setBeep<Beep::Pitch>>(BeepPitch),
    property<&getBeep<Beep::Duration>, &setBeep<Beep::Duration>>(BeepDuration),
    property<&VxInterfaceGetBeepSound, &VxInterfaceSetBeepSound>(BeepSound),
};

const VxPropertyRegistration kRegistration(Vxglobalproperties, kRows);

} // namespace

VX_PROPERTY_HOME_ROWS(Input, kRows);
