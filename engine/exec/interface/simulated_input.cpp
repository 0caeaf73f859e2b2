/*
 * Acts for the user: it clicks, drags, types, beeps, sets the focus and moves objects over time.
 * Simulated input goes to the dispatcher or the stack like real input, after the global mouse,
 * button and modifier state has been set to match. Handlers can run during these calls and waits
 * and may delete the stack, so it is held through a handle that is tested before it is used again.
 * A wait that returns true means that the script was aborted, and the command turns that into an
 * error of its own.
 */
#include "engine/exec/interface/simulated_input.h"
#include "engine/controls/graphic/graphic.h"

#include "engine/core/defined_above/screen_device.h"
#include "engine/core/engine_state.h"
#include "engine/core/input_state.h"
#include "engine/core/settings/input.h"
#include "engine/core/util/scoped_value.h"
#include "engine/exec/context.h"
#include "engine/exec/engine/control.h"
#include "engine/objects/card.h"
#include "engine/objects/dispatcher.h"
#include "engine/objects/object_keys.h"
#include "engine/objects/stack/stack.h"
#include "engine/system/system.h"
#include "foundation/string.h"
#include "platform/object_moves.h"

#include <cmath>
#include <vector>

namespace VxExecErrors {
constexpr VxExecError DragAborted{171};
constexpr VxExecError ClickAborted{98};
constexpr VxExecError ClickNoStack{102};
constexpr VxExecError MoveAborted{324};
constexpr VxExecError TypeAborted{604};
} // namespace VxExecErrors

namespace {

constexpr double kClickHoldTime = 0.2;
constexpr double kBeepInterval = 0.5;

// The state of the mouse and the modifiers that a simulation changes and puts back.
class SimulatedInput {
public:
    // The constructor copies the globals, so the object must exist before a simulation changes
    // them. It also holds the screen's click-in-progress flag at true for as long as it lives.
    SimulatedInput()
        : m_modifiers(Vxmodifierstate), m_buttons(Vxbuttonstate), m_simulating(Vxscreen->isClickInProgress, true)
    {}
    ~SimulatedInput()
    {
        // This body runs before the members are destroyed, so modifiers and buttons are back
        // before the flag is restored.
        Vxmodifierstate = m_modifiers;
        Vxbuttonstate = m_buttons;
    }
    // A copy would write the saved state back a second time, at some later moment.
    SimulatedInput(const SimulatedInput&) = delete;
    SimulatedInput& operator=(const SimulatedInput&) = delete;

private:
    uint16_t m_modifiers;
    uint16_t m_buttons;
    VxScopedValue<bool> m_simulating;
};

bool hasOpenWindow(const VxStack* stack)
{
    return stack && stack->isOpen() && stack->getWindow() != nullptr;
}

// The dispatcher hears of it as of a move of the real mouse, in window coordinates.
void moveMouse(VxStack& stack, VxPoint point)
{
    // The globals are set first, so a handler that asks for the mouse during the event gets the
    // new point. They hold stack coordinates, unlike the point the dispatcher gets.
    Vxmousestack = &stack;
    Vxmousex = point.x;
    Vxmousey = point.y;
    Vxdispatcher->windowMouseMove(&stack, stack.stackToWindow(point));
}

double secondsOf(double duration, VxFunctionId unit)
{
    // Units other than seconds and milliseconds count as sixtieths of a second: 500 milliseconds
    // and 30 sixtieths both give 0.5.
    switch (unit) {
    case VxFunctionId::Seconds: return duration;
    case VxFunctionId::Milliseconds: return duration / 1000;
    default: return duration / 60;
    }
}

VxPoint centreOf(const VxObject& object)
{
    // Halves are dropped: a left edge of 10 and a width of 25 give 22.
    const VxRectangle& rect = object.getRect();
    return VxUtilMakePoint(rect.x + rect.width / 2, rect.y + rect.height / 2);
}

void startMove(VxExecutionContext& context, VxObject& object, std::vector<VxPoint> points, double duration,
               VxFunctionId unit, bool wait, bool dispatch)
{
    // A path needs a start and an end; anything shorter is passed over without an error.
    if (points.size() < 2)
        return;
    double seconds = secondsOf(duration, unit);
    // Handlers that run during the wait may delete the object.
    const VxObjectHandle handle = &object;
    Vxscreen->moves().start(object, std::move(points), seconds, wait);
    if (!wait)
        return;
    if (Vxscreen->wait(seconds, dispatch, false))
        return context.throwError(VxExecErrors::MoveAborted);
    if (handle)
        Vxscreen->moves().stop(*handle.get(), true);
}

} // namespace

void VxInterfaceExecClickCmd(VxExecutionContext& context, uint32_t button, VxPoint location, uint16_t modifiers)
{
    // Buttons count from 1. Refusing 0 also keeps the shift below from getting a negative count
    // turned huge.
    if (button == 0 || button > kVxMouseButtonCount)
        return context.throwError(VxExecErrors::ClickButtonNumber);
    VxStack* stack = Vxdefaultstack;
    if (!hasOpenWindow(stack))
        return context.throwError(VxExecErrors::ClickNoStack);

    const VxHandleOf<VxStack> target = stack;
    const VxHandleOf<VxStack> formerMouseStack = Vxmousestack;
    const VxPoint formerMouse = VxUtilMakePoint(Vxmousex, Vxmousey);
    // Each button has one bit: button 1 gives 1, button 2 gives 2 and button 3 gives 4.
    const uint16_t bit = static_cast<uint16_t>(1u << (button - 1));
    bool aborted = false;
    {
        const SimulatedInput simulation;
        Vxmodifierstate = modifiers;
        // The button is added to those already held, whereas a drag replaces them.
        Vxbuttonstate |= bit;
        moveMouse(*stack, location);
        // The click location is set before the press is sent, so that handlers of the press can
        // already read it.
        Vxclickstack = stack;
        Vxclickx = location.x;
        Vxclicky = location.y;
        if (target)
            Vxdispatcher->windowMouseDown(target.get(), static_cast<uint16_t>(button));
        // Draws what the press changed, so that it can be seen while the button is held.
        if (target)
            target->applyUpdates();
        // An abort is only noted here. The release is still sent, so that the press doesn't stay
        // open, and the error comes last.
        aborted = Vxscreen->wait(kClickHoldTime, false, false);
        // Events during the wait may have changed these globals, so they are set again for the
        // release.
        Vxmousex = location.x;
        Vxmousey = location.y;
        Vxmodifierstate = modifiers;
        Vxbuttonstate &= static_cast<uint16_t>(~bit);
        if (target)
            Vxdispatcher->windowMouseUp(target.get(), static_cast<uint16_t>(button));
    }
    // A polygon would otherwise wait for presses that no script sends.
    if (Vxdrawinggraphic)
        Vxdrawinggraphic->finishDrawing();
    // The mouse returns by way of the dispatcher, so the former stack hears of a move, provided
    // that it still exists and is open.
    if (formerMouseStack && formerMouseStack->isOpen())
        moveMouse(*formerMouseStack.get(), formerMouse);
    if (aborted)
        context.throwError(VxExecErrors::ClickAborted);
}

void VxInterfaceExecDrag(VxExecutionContext& context, uint32_t button, VxPoint start, VxPoint end, uint16_t modifiers)
{
    if (button == 0 || button > kVxMouseButtonCount)
        return context.throwError(VxExecErrors::DragButtonNumber);
    // Unlike a click, a drag needs no window: the stack hears of it all the same.
    VxStack* stack = Vxdefaultstack;
    if (stack == nullptr)
        return;

    const VxHandleOf<VxStack> target = stack;
    const VxPoint formerMouse = VxUtilMakePoint(Vxmousex, Vxmousey);
    const uint16_t bit = static_cast<uint16_t>(1u << (button - 1));
    bool aborted = false;
    {
        const SimulatedInput simulation;
        Vxmodifierstate = modifiers;
        // During a drag only this button counts as held.
        Vxbuttonstate = bit;
        moveMouse(*stack, start);
        Vxclickstack = stack;
        Vxclickx = start.x;
        Vxclicky = start.y;
        if (target)
            Vxdispatcher->windowMouseDown(target.get(), static_cast<uint16_t>(button));
        // A speed of 0 means no gradual motion: the mouse jumps to the end in one move, and the
        // division by the speed is avoided.
        if (Vxdragspeed != 0 && target) {
            target->applyUpdates();
            const double begin = VxSystemGetCurrentTime();
            const double dx = static_cast<double>(end.x) - start.x;
            const double dy = static_cast<double>(end.y) - start.y;
            // The speed is in pixels per second. From 0,0 to 300,400 the distance is 500, so a
            // speed of 250 takes 2 seconds and is at 150,200 after one. With equal start and end
            // the duration is 0, but the loop that divides by it doesn't run.
            const double duration = std::hypot(dx, dy) / Vxdragspeed;
            VxPoint position = start;
            while (target && position != end) {
                if (Vxscreen->wait(Vxsyncrate / 1000.0, false, false)) {
                    aborted = true;
                    break;
                }
                // The position follows the clock and not the number of steps, so slow handlers
                // make the mouse skip points instead of prolonging the drag. From 1 upwards the
                // exact end is taken, which lets the loop finish despite the rounding.
                const double part = (VxSystemGetCurrentTime() - begin) / duration;
                const VxPoint next = part >= 1 ? end
                                               : VxUtilMakePoint(start.x + static_cast<int32_t>(dx * part),
                                                                 start.y + static_cast<int32_t>(dy * part));
                // A step too short to reach another pixel sends no move.
                if (next != position && target)
                    moveMouse(*target.get(), next);
                position = next;
            }
        } else if (target) {
            moveMouse(*target.get(), end);
        }
        if (target)
            Vxdispatcher->windowMouseUp(target.get(), static_cast<uint16_t>(button));
    }
    if (Vxdrawinggraphic)
        Vxdrawinggraphic->finishDrawing();
    // Only the coordinates are put back here; unlike after a click, the dispatcher isn't told.
    Vxmousex = formerMouse.x;
    Vxmousey = formerMouse.y;
    if (aborted)
        context.throwError(VxExecErrors::DragAborted);
}

void VxInterfaceExecType(VxExecutionContext& context, VxStringRef text, uint16_t modifiers)
{
    VxStack* stack = Vxdefaultstack;
    if (stack == nullptr)
        return;
    const VxHandleOf<VxStack> target = stack;
    // Lives to the end of the function, so each return below restores the modifiers and buttons.
    const SimulatedInput simulation;
    Vxmodifierstate = modifiers;
    // The stack takes the keyboard focus as its window would, so that the field focused in it goes on typing.
    if (!stack->getState(VxObjectState::KeyboardFocus)) {
        // The stack that had the focus gives it up before the new one takes it.
        if (VxStack* focused = Vxfocusedstack; focused && focused != stack)
            focused->focusOut();
        Vxscreen->setInputFocus(stack->getWindow());
        stack->focusIn();
    }
    double next = VxSystemGetCurrentTime();
    // UTF-32 has one element per code point, so a character that needs two UTF-16 units is still
    // typed as one key.
    std::u32string characters;
    if (!VxStringConvertToUTF32(text, characters))
        return;
    for (const char32_t character : characters) {
        // If a handler has deleted the stack, the rest of the text is dropped without an error.
        if (!target)
            return;
        uint32_t key;
        VxOwnedString typed = VxRetained(kVxEmptyString);
        if (character < 32) {
            // Control characters become function key codes and type no text: a tab, 9, gives
            // 0xFF09. A line feed is the exception and stands for the Return key.
            key = character == '\n' ? VxKeys::Return : 0xFF00 + character;
        } else {
            // Beyond ASCII the key has a code of its own, but types its character as a keyboard would.
            key = character < 128 ? character : 0x1000000 + character;
            std::u16string units;
            if (character > 0xFFFF) {
                // Splits the character into a surrogate pair: 0x1F600 less 0x10000 is 0xF600,
                // which gives 0xD83D and 0xDE00.
                units += static_cast<char16_t>(0xD800 + ((character - 0x10000) >> 10));
                units += static_cast<char16_t>(0xDC00 + ((character - 0x10000) & 0x3FF));
            } else {
                units += static_cast<char16_t>(character);
            }
            typed = VxStringFromUTF16(units);
        }
        VxStack& receiver = *target.get();
        // Keeps the stack alive for the key up even if the key down deletes it.
        const VxObjectPin pin(receiver);
        receiver.keyDown(typed, key);
        receiver.keyUp(typed, key);
        // Due times add up from the start, so time spent in handlers comes off the wait. At a rate
        // of 100 milliseconds, a handler that takes 30 leaves 70; when typing is late, the wait is
        // 0 until it has caught up.
        next += Vxtypingrate / 1000.0;
        const double wait = next - VxSystemGetCurrentTime();
        if (Vxscreen->wait(wait > 0 ? wait : 0, false, false))
            return context.throwError(VxExecErrors::TypeAborted);
    }
}

void VxInterfaceExecMoveObjectBetween(VxExecutionContext& context, VxObject& object, VxPoint start, VxPoint end,
                                      double duration, VxFunctionId unit, bool wait, bool dispatch)
{
    startMove(context, object, {start, end}, duration, unit, wait, dispatch);
}

void VxInterfaceExecMoveObjectAlong(VxExecutionContext& context, VxObject& object, std::span<const VxPoint> points,
                                    bool relative, double duration, VxFunctionId unit, bool wait, bool dispatch)
{
    std::vector<VxPoint> path(points.begin(), points.end());
    // A single point is a destination, reached from the object's present centre. With the centre
    // at 100,80, a relative 20,-10 leads to 120,70. Longer paths are used as given, whatever
    // `relative` says.
    if (path.size() == 1) {
        const VxPoint centre = centreOf(object);
        const VxPoint to = relative ? VxUtilMakePoint(centre.x + path[0].x, centre.y + path[0].y) : path[0];
        path = {centre, to};
    }
    startMove(context, object, std::move(path), duration, unit, wait, dispatch);
}

void VxInterfaceExecStopMovingObject(VxExecutionContext&, VxObject& object)
{
    Vxscreen->moves().stop(object, false);
}

void VxInterfaceExecBeep(VxExecutionContext& context, uint32_t count)
{
    for (uint32_t index = 0; index < count; ++index) {
        // The pause comes before each beep except the first, so three beeps have two pauses, 1
        // second in all.
        if (index != 0 && Vxscreen->wait(kBeepInterval, false, false))
            return context.throwError(VxExecErrors::WaitAborted);
        Vxscreen->beep();
    }
}

void VxInterfaceExecFocusOn(VxExecutionContext& context, VxObject& object)
{
    // Only a control that has the traversal flag can take the focus.
    if (!object.isControl() || !object.getFlag(VxObjectFlags::TraversalOn))
        return context.throwError(VxExecErrors::FocusNoControl);
    if (VxStack* stack = object.getStack())
        stack->setFocus(&object);
}

void VxInterfaceExecFocusOnNothing(VxExecutionContext&)
{
    // With no focused stack, or none of its cards current, there is nothing to do.
    if (Vxfocusedstack && Vxfocusedstack->getCurrentCard())
        Vxfocusedstack->getCurrentCard()->focusOut();
}

void VxInterfaceExecGrab(VxExecutionContext&, VxControl& control)
{
    control.beginGrab();
}
