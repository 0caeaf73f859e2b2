#include "engine/exec/interface/navigation/window_modes.h"
#include "widget/popups.h"

#include "engine/controls/button/button.h"
#include "engine/core/engine_state.h"
#include "engine/core/input_state.h"
#include "engine/core/util/value_helpers.h"
#include "engine/core/values/module_values.h"
#include "engine/drawing/redraw.h"
#include "engine/exec/interface/navigation/navigation.h"
#include "engine/objects/cursor.h"
#include "engine/objects/message_path.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/stack/stack.h"

namespace {

// The defaults describe a window without a parent; sheets and drawers fill in the rest.
struct WindowPlace {
    VxRectangle reference;
    VxStack* parent = nullptr;
    VxPlacement position = VxPlacement::None;
    VxPlacement alignment = VxPlacement::None;
};

void VxInterfaceOpenStackInMode(VxExecutionContext& context, VxStack& stack, const WindowPlace& place, VxStackMode mode)
{
    const VxObjectPin pin(stack);
    if (!VxStackModeIsMenu(mode))
        VxCursorSetBusy(VxInterfaceGetRunningStack(context), true);
    std::optional<VxDefaultStackScope> keepDefaultStack;
    // These comparisons rely on the order of the VxStackMode values. Above TopLevel, the default
    // stack is kept as it was before the opening.
    if (mode > VxStackMode::TopLevel)
        keepDefaultStack.emplace(Vxdefaultstack);
    if (mode > VxStackMode::LockedTopLevel)
        VxRedrawForceUnlockScreen();

    const VxOpeningScope opening(context);
    stack.openWindow(place.reference, mode, place.parent, place.position, place.alignment);
    // The busy flag is taken and cleared in one step. If it was set, the cursor is restored for
    // the opened stack and for the one under the mouse, when that is another.
    if (std::exchange(Vxbusycursor, false)) {
        stack.resetCursor(true);
        if (Vxmousestack && Vxmousestack != &stack)
            Vxmousestack->resetCursor(true);
    }
}

// Null when the one that is asked for is missing or closed.
VxStack* findParent(VxExecutionContext& context, const VxStack& child, VxWindowParent wanted)
{
    VxStack* parent = nullptr;
    // A name that finds nothing fails at once, without falling back to another stack.
    if (wanted.name) {
        VxStack* running = VxInterfaceGetRunningStack(context);
        parent = running ? running->findStackByName(wanted.name) : nullptr;
        if (parent == nullptr)
            return nullptr;
    }
    if (wanted.isDefaultStack)
        parent = Vxdefaultstack;
    // With no parent named, or with the child named as its own, the default stack is used, or the
    // top stack if the default one is closed.
    if (parent == nullptr || parent == &child)
        return Vxdefaultstack ? &VxInterfaceOpenOrTopStack(*Vxdefaultstack) : Vxtopstack;
    return parent->isOpen() ? parent : nullptr;
}

void openOnParent(VxExecutionContext& context, VxStack& stack, VxWindowParent wanted, VxStackMode mode,
                  VxPlacement position, VxPlacement alignment)
{
    const VxObjectPin pin(stack);
    // The parent's rectangle also serves as the reference for placing the window.
    if (VxStack* parent = findParent(context, stack, wanted))
        VxInterfaceOpenStackInMode(context, stack, {parent->getRect(), parent, position, alignment}, mode);
    else
        context.throwError(VxExecErrors::SubwindowOperand);
}

// Without a point, the recorded position stays, and the menu opens where the mouse last was.
void moveMouseTo(std::optional<VxPoint> point)
{
    if (point) {
        Vxmousex = point->x;
        Vxmousey = point->y;
    }
}

// The press that ran the script ends here: the stack that took it hears each held button go up, lowest first, and a
// menu takes the mouse from then on.
void releaseHeldButtons(VxStack& pressed)
{
    const VxObjectPin pin(pressed);
    // Copied first, because mouseUp may change the global during the loop. A state of 3 has the
    // two lowest bits set, so button 1 goes up and then button 2.
    const uint16_t held = Vxbuttonstate;
    for (uint16_t button = 1; button <= kVxMouseButtonCount; ++button) {
        if ((held & (1u << (button - 1))) != 0)
            pressed.mouseUp(button, false);
    }
}

} // namespace

// Can be null when the context has no object and there is no default stack, so callers test it.
VxStack* VxInterfaceGetRunningStack(const VxExecutionContext& context)
{
    return context.object() ? context.object()->getStack() : Vxdefaultstack;
}

VxStack& VxInterfaceOpenOrTopStack(VxStack& stack)
{
    // With no top stack to stand in, a closed stack is returned as it is, so callers must not take
    // the result to be open.
    return stack.isOpen() || Vxtopstack == nullptr ? stack : *Vxtopstack;
}

VxStack* VxInterfaceFindStackToOpen(VxExecutionContext& context, VxNameRef name)
{
    VxStack* running = VxInterfaceGetRunningStack(context);
    VxStack* stack = running ? running->findStackByName(name) : nullptr;
    if (stack == nullptr)
        VxInterfaceSetResultIfClear("can't find stack");
    return stack;
}

bool VxInterfaceBeginStackMenu(VxObject& object, VxStack& menu)
{
    return object.attachMenu(menu);
}

void VxInterfaceExecOpenStack(VxExecutionContext& context, VxStack& stack, VxStackMode mode)
{
    // Only a rectangle is given, so the window has no parent.
    VxInterfaceOpenStackInMode(context, stack, {VxInterfaceOpenOrTopStack(*Vxdefaultstack).getRect()}, mode);
}

void VxInterfaceExecSheetStack(VxExecutionContext& context, VxStack& stack, VxWindowParent parent)
{
    openOnParent(context, stack, parent, VxStackMode::Sheet, VxPlacement::None, VxPlacement::Center);
}

void VxInterfaceExecDrawerStack(VxExecutionContext& context, VxStack& stack, VxWindowParent parent,
                                VxPlacement position, VxPlacement alignment)
{
    openOnParent(context, stack, parent, VxStackMode::Drawer, position, alignment);
}

void VxInterfaceExecPopupStack(VxExecutionContext& context, VxStack& stack, std::optional<VxPoint> at, VxStackMode mode)
{
    VxObject* pressed = Vxtarget.object.get();
    // A menu needs an object to hang from, and that object must not lie in the stack that is being
    // popped up.
    if (pressed == nullptr || pressed->getStack() == &stack)
        return context.throwError(VxExecErrors::SubwindowOperand);
    // Attaching may be refused; then nothing opens and no error is thrown.
    if (!VxInterfaceBeginStackMenu(*pressed, stack))
        return;
    // The point matters only to a popup. In other modes the place comes from the pressed object
    // alone.
    if (mode == VxStackMode::Popup)
        moveMouseTo(at);
    VxInterfaceOpenStackInMode(context, stack, {pressed->getStack()->stackToWindowRect(pressed->getRect())}, mode);
    if (Vxabortscript)
        context.setError();
}

void VxInterfaceExecPopupButton(VxExecutionContext& context, VxObject& target, std::optional<VxPoint> at)
{
    if (Vxmousestack == nullptr)
        return context.throwError(VxExecErrors::SubwindowCannotPopUp);
    moveMouseTo(at);
    // A target that is not a button ends the operation without an error, though the recorded mouse
    // position has already moved.
    VxButton* button = VxButton::from(&target);
    if (button == nullptr)
        return;
    // Releasing the mouse below can run handlers, and the button is still needed after them.
    const VxObjectPin pin(*button);
    button->SetMenuMode(VxButtonMenuMode::Popup);
    // The menu is prepared before the mouse is released, so a button with nothing to show leaves
    // the press untouched.
    if (!button->prepareMenu(false))
        return;
    releaseHeldButtons(*Vxmousestack);
    // Tested again because the handlers for the released buttons may have closed the stack under
    // the mouse.
    if (Vxmousestack)
        button->popUpAt(*Vxmousestack);
}

// What the widget leaves when it closes goes into "it"; "Cancel" is the result when it could not open or left nothing.
void VxInterfaceExecPopupWidget(VxExecutionContext& context, VxNameRef kind, std::optional<VxPoint> at,
                                VxArrayRef properties)
{
    // Without a point, the widget opens at the recorded mouse position.
    const VxPoint location = at ? *at : VxUtilMakePoint(Vxmousex, Vxmousey);
    VxOwnedValue result;
    // The order matters: the value is looked at only after the popup succeeded and left something
    // that is not null.
    if (!VxWidgetPopupAtLocation(kind, location, properties ? properties : kVxEmptyArray, result) ||
        result == nullptr || VxUtilValueIsEmpty(result)) {
        // An error from the widget's module is passed on to the script first; "it" is emptied so
        // that no earlier value is taken for an answer.
        VxModuleRethrowErrorAsScriptError(context);
        context.setTheResultToCString("Cancel");
        return context.setItToEmpty();
    }
    // Cleared so that an earlier "Cancel" is not mistaken for this outcome.
    context.setTheResultToEmpty();
    context.setItToValue(result);
}
