/*
 * Changes what is visible and sets the locks on screen, cursor, menus, moves and recent cards. A
 * change with a visual effect goes through fixed steps: queue the effect, take a snapshot, make
 * the change under a screen lock, then play. Locking the screen for an effect and unlocking it
 * later spread the same steps over separate script statements, with the effect's area kept in a
 * global between them.
 */
#include "engine/exec/interface/showing.h"

#include "engine/core/defined_above/screen_device.h"
#include "engine/core/engine_state.h"
#include "engine/core/exec_errors.h"
#include "engine/core/global_names.h"
#include "engine/core/property_id.h"
#include "engine/core/settings/appearance.h"
#include "engine/drawing/redraw.h"
#include "engine/exec/context.h"
#include "engine/exec/defined_above/syntax_nodes.h"
#include "engine/exec/interface/navigation/window_modes.h"
#include "engine/media/visual_effects.h"
#include "engine/objects/card.h"
#include "engine/objects/cursor.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/stack/screen_updates.h"
#include "engine/objects/stack/stack.h"

namespace VxExecErrors {
constexpr VxExecError HideEffect{245};
constexpr VxExecError ShowEffect{543};
constexpr VxExecError UnlockEffect{613};
} // namespace VxExecErrors

namespace {

// Running the statement is what queues the effect. If it ends in anything but normal status, the
// caller's error code is raised, and false tells the caller to go no further.
bool queueEffect(VxExecutionContext& context, VxStatement& effect, VxExecError code)
{
    VxSyntaxRunStatement(effect, context);
    if (context.status() != VxExecStatus::Normal)
        context.throwError(code);
    return !context.hasError();
}

void changeVisibility(VxExecutionContext& context, VxObjectPart target, bool visible, VxStatement* effect)
{
    VxObject& object = *target.object;
    const auto change = [&] { object.setPropertyTo(context, target.part, VxPropertyId::Visible, false, visible); };
    // On a locked screen the change is made at once and the effect statement is not even run, so
    // no effect is left in the queue.
    if (effect == nullptr || VxRedrawIsScreenLocked())
        return change();
    if (!queueEffect(context, *effect, visible ? VxExecErrors::ShowEffect : VxExecErrors::HideEffect))
        return;

    // Measured once, before the change, so that the snapshot and the playback cover the same
    // rectangle.
    const VxRectangle area = object.isControl() ? static_cast<VxControl&>(object).getDrawBounds() : object.getRect();
    VxStackSnapshotForEffect(*object.getStack(), area);
    {
        // The lock holds the change back from the screen, and the block ends it before the effect
        // plays.
        const VxScreenLock lock;
        change();
    }
    // An aborted effect raises an error, but the change of visibility stands.
    if (!VxStackPlayVisualEffects(*object.getStack(), area))
        context.throwError(VxExecErrors::CallAborted);
}

} // namespace

void VxInterfaceExecShowObject(VxExecutionContext& context, VxObjectPart object, std::optional<VxPoint> at,
                               VxStatement* effect)
{
    // The object is used again after its location is set and the effect statement has run, so it
    // is pinned for the whole call.
    const VxObjectPin pin(*object.object);
    // The move comes first, so the object appears in its new place. If the location can't be set,
    // the visibility stays as it was.
    if (!at || object.object->setPropertyTo(context, object.part, VxPropertyId::Location, false, *at))
        changeVisibility(context, object, true, effect);
}

void VxInterfaceExecHideObject(VxExecutionContext& context, VxObject& object, VxStatement* effect)
{
    const VxObjectPin pin(object);
    changeVisibility(context, {&object}, false, effect);
}

void VxInterfaceExecShowCards(VxExecutionContext&, uint32_t count)
{
    Vxdefaultstack->flipCards(count);
}

void VxInterfaceExecShowAllCards(VxExecutionContext& context)
{
    VxInterfaceExecShowCards(context, Vxdefaultstack->countObjects(VxObjectType::Card));
}

void VxInterfaceExecShowMarkedCards(VxExecutionContext& context)
{
    // The reference makes sure that the filter is cleared on the stack it was set on, even if the
    // default stack changes meanwhile.
    VxStack& stack = *Vxdefaultstack;
    const VxObjectPin pin(stack);
    stack.setMarkedFilter();
    VxInterfaceExecShowAllCards(context);
    stack.clearMarkedFilter();
}

void VxInterfaceExecShowGroups(VxExecutionContext&, bool show)
{
    // The setting is global, so all stacks are redrawn and not just the default one.
    Vxunderlinelinks = show;
    VxRedrawDirtyAllStacks();
}

void VxInterfaceExecShowMenuBar(VxExecutionContext&, bool show)
{
    show ? Vxscreen->showMenubar() : Vxscreen->hideMenubar();
}

void VxInterfaceExecShowTaskBar(VxExecutionContext&, bool show)
{
    show ? Vxscreen->showTaskbar() : Vxscreen->hideTaskbar();
}

// A palette over the running stack.
void VxIdeExecShowMessageBox(VxExecutionContext& context, bool show)
{
    VxStack* running = VxInterfaceGetRunningStack(context);
    VxStack* box = running ? running->findStackByName(VxNames::MessageBox) : nullptr;
    if (box == nullptr)
        return;
    if (show)
        std::ignore = box->openWindow(box->getRect(), VxStackMode::Palette, running);
    else
        box->close();
}

void VxInterfaceExecLockCursor(VxExecutionContext&, bool lock)
{
    Vxlockcursor = lock;
    // Locking only sets the flag; unlocking also brings the cursor up to date.
    if (!lock)
        Vxdefaultstack->resetCursor(false);
}

void VxInterfaceExecLockMenus(VxExecutionContext&, bool lock)
{
    Vxlockmenus = lock;
    if (!lock)
        Vxscreen->updateMenubar();
}

void VxInterfaceExecLockMoves(VxExecutionContext&, bool lock)
{
    Vxscreen->setLockMoves(lock);
}

void VxInterfaceExecLockRecent(VxExecutionContext&, bool lock)
{
    Vxlockrecent = lock;
}

void VxInterfaceExecLockScreen(VxExecutionContext&)
{
    VxRedrawLockScreen();
}

void VxInterfaceExecLockScreenForEffect(VxExecutionContext&, std::optional<VxRectangle> area)
{
    // Only the outermost lock takes a snapshot. A nested call keeps the earlier area and picture
    // but still adds its own lock.
    if (!VxRedrawIsScreenLocked()) {
        Vxeffectrect = area.value_or(Vxdefaultstack->ensureCurrentCard().getRect());
        VxStackSnapshotForEffect(*Vxdefaultstack, Vxeffectrect);
    }
    VxRedrawLockScreen();
}

void VxInterfaceExecUnlockScreen(VxExecutionContext& context, VxStatement* effect)
{
    // With an effect statement, the screen is unlocked only once the effect is in the queue.
    if (effect == nullptr || queueEffect(context, *effect, VxExecErrors::UnlockEffect))
        VxRedrawUnlockScreenAndPlayEffect();
}
