/*
 * Holds the engine's pending work in one queue: callbacks, deferred actions and input events bound
 * for a stack. Posting adds an entry and breaks the platform's wait, and VxEventQueueDispatch
 * takes one entry from the front and carries it out. A new window reshape or mouse position can
 * replace an older one that is still waiting, which keeps the queue short.
 * VxEventQueueTakeMouseClick reaches into the queue and removes a whole click before it is
 * dispatched.
 */
#include "engine/kernel/event_queue.h"

#include "engine/kernel/global_names.h"
#include "engine/kernel/input_events.h"
#include "engine/kernel/input_state.h"
#include "engine/kernel/run_loop.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/stack/stack.h"
#include "foundation/string.h"
#include "platform/screen_device.h"
#include "platform/wait.h"

#include <algorithm>
#include <deque>
#include <variant>

namespace {

using Callback = std::function<void(bool isDispatched)>;
using Action = std::unique_ptr<VxDeferredAction>;

// The stack is held by handle because work that runs before the event's turn may delete it.
// Dispatch tests the handle and skips delivery if the stack has gone.
struct StackEvent {
    VxHandleOf<VxStack> stack;
    VxInputEvent input;
};

using Event = std::variant<Callback, Action, StackEvent>;

std::deque<Event> queue;

void post(Event event)
{
    queue.push_back(std::move(event));
    // Comes after the entry is in the queue, so that whoever wakes finds it there.
    VxPlatformBreakWait();
}

void postWork(std::function<void()> work)
{
    // A flush calls callbacks with false, and this wrapper then drops the work without running it.
    post(Callback([work = std::move(work)](bool isDispatched) {
        if (isDispatched)
            work();
    }));
}

void postMenuMessage(VxObject& menu, VxNameRef message, VxStringRef item)
{
    // The menu may be deleted before the message's turn, so the handle is tested at that point and
    // not here.
    postWork([handle = VxObjectHandle(&menu), message, argument = VxArgument(item)] {
        if (handle)
            handle->sendMessage(message, {&argument, 1});
    });
}

// The result says whether the event was queued, not whether it will be delivered. A null stack
// queues nothing.
bool postInput(VxStack* stack, VxInputEvent input)
{
    if (stack)
        post(StackEvent{stack, std::move(input)});
    return stack != nullptr;
}

template<typename Input>
const Input* inputOf(const Event& event)
{
    // Callbacks and actions give null too, so this can serve as a predicate on any entry.
    const auto* stackEvent = std::get_if<StackEvent>(&event);
    return stackEvent ? std::get_if<Input>(&stackEvent->input) : nullptr;
}

bool isMouseEvent(const Event& event)
{
    return inputOf<VxMouseFocusEvent>(event) || inputOf<VxMousePressEvent>(event) ||
           inputOf<VxMouseWheelEvent>(event) || inputOf<VxMousePositionEvent>(event);
}

// Looks at the stack's last event of some family, and drops it if it is an Input.
template<typename Input>
void dropSuperseded(const VxStack* stack, auto isOfFamily)
{
    // The search runs from the newest entry back. isOfFamily has to be tested first, because
    // std::get throws on an entry that is not a stack event.
    const auto last = std::find_if(queue.rbegin(), queue.rend(), [&](const Event& event) {
        return isOfFamily(event) && std::get<StackEvent>(event).stack == stack;
    });
    // The base of a reverse iterator lies one past its element, hence the step back before
    // erasing.
    if (last != queue.rend() && inputOf<Input>(*last))
        queue.erase(std::prev(last.base()));
}

Event takeFirst()
{
    Event first = std::move(queue.front());
    queue.pop_front();
    return first;
}

// Button 0 matches a press of any button.
auto isPressOf(int32_t button, VxMousePressState state)
{
    return [=](const Event& event) {
        const auto* press = inputOf<VxMousePressEvent>(event);
        return press && press->state == state && (button == 0 || press->button == button);
    };
}

} // namespace

void VxEventQueuePostCallback(std::function<void(bool)> callback)
{
    post(std::move(callback));
}

void VxEventQueuePostDeferredAction(std::unique_ptr<VxDeferredAction> action)
{
    post(std::move(action));
}

void VxEventQueuePostDeferredActionFirst(std::unique_ptr<VxDeferredAction> action)
{
    // Goes ahead of everything waiting, so two actions posted this way one after the other run in
    // reverse order.
    queue.emplace_front(std::move(action));
    VxPlatformBreakWait();
}

void VxEventQueuePostQuit()
{
    postWork([] { VxEngineHandleQuitRequest(); });
}

void VxEventQueuePostSuspend()
{
    postWork([] { VxEngineSendToDefaultCard(VxNames::Suspend); });
}

void VxEventQueuePostResume()
{
    postWork([] { VxEngineSendToDefaultCard(VxNames::Resume); });
}

void VxEventQueuePostMenuMouseDown(VxObject& menu)
{
    postMenuMessage(menu, VxNames::MouseDown, kVxEmptyString);
}

void VxEventQueuePostMenuPick(VxObject& menu, VxStringRef item)
{
    postMenuMessage(menu, VxNames::MenuPick, item);
}

void VxEventQueuePostWindowReshape(VxStack& stack, float backingScale)
{
    // The family is the reshape itself, so events of other kinds in between do not protect an
    // older one. The new reshape takes its place at the end.
    dropSuperseded<VxWindowReshapeEvent>(&stack, inputOf<VxWindowReshapeEvent>);
    postInput(&stack, VxWindowReshapeEvent{backingScale});
}

void VxEventQueuePostMouseWheel(VxStack& stack, uint32_t time, uint32_t modifiers, int32_t horizontal, int32_t vertical)
{
    postInput(&stack, VxMouseWheelEvent{time, static_cast<uint16_t>(modifiers), horizontal, vertical});
}

bool VxEventQueuePostMouseFocus(VxStack* stack, uint32_t /*time*/, bool hasEntered)
{
    return postInput(stack, VxMouseFocusEvent{hasEntered});
}

bool VxEventQueuePostMousePress(VxStack* stack, uint32_t time, uint32_t modifiers, VxMousePressState state,
                                int32_t button)
{
    return postInput(stack, VxMousePressEvent{time, static_cast<uint16_t>(modifiers), state, button});
}

bool VxEventQueuePostMousePosition(VxStack* stack, uint32_t time, uint32_t modifiers, int32_t x, int32_t y)
{
    // The family is every mouse event, so a position is replaced only if it is the stack's latest
    // one. After move, press a further move is added and the first one stays, which keeps the
    // place of the press; after press, move the old move is dropped.
    dropSuperseded<VxMousePositionEvent>(stack, isMouseEvent);
    const VxPoint point{static_cast<int16_t>(x), static_cast<int16_t>(y)};
    return postInput(stack, VxMousePositionEvent{time, static_cast<uint16_t>(modifiers), point});
}

bool VxEventQueuePostKeyFocus(VxStack* stack, bool isGained)
{
    return postInput(stack, VxKeyFocusEvent{isGained});
}

bool VxEventQueuePostKeyPress(VxStack* stack, uint32_t modifiers, uint32_t character, uint32_t keyCode)
{
    return postInput(stack,
                     VxKeyPressEvent{static_cast<uint16_t>(modifiers), static_cast<char16_t>(character), keyCode});
}

bool VxEventQueuePostImeCompose(VxStack* stack, bool isComposing, uint32_t caret, const char16_t* text, uint32_t length)
{
    return postInput(stack, VxCompositionEvent{isComposing, caret, VxStringFromUTF16({text, length})});
}

bool VxEventQueueDispatch()
{
    if (queue.empty())
        return false;

    // The entry leaves the queue before it runs, so whatever it does may post or dispatch again.
    const Event event = takeFirst();
    if (const auto* callback = std::get_if<Callback>(&event))
        (*callback)(true);
    else if (const auto* action = std::get_if<Action>(&event))
        (*action)->run();
    else if (const auto& [stack, input] = std::get<StackEvent>(event); stack)
        VxInputEventDeliver(*stack.get(), input);
    // True means that an entry was taken, even when its stack had gone and nothing was delivered.
    return true;
}

void VxEventQueueFlush()
{
    // Callbacks are told that they were not dispatched, while actions and input events are
    // destroyed without running. The test is repeated on each pass, so anything a callback posts
    // is flushed as well.
    while (!queue.empty()) {
        const Event event = takeFirst();
        if (const auto* callback = std::get_if<Callback>(&event))
            (*callback)(false);
    }
}

bool VxEventQueueTakeMouseClick(int32_t button)
{
    const auto press = std::ranges::find_if(queue, isPressOf(button, VxMousePressState::Pressed));
    // Starting at the press ignores an earlier release. Without a press both searches give the
    // end, so the one test below covers both cases.
    const auto release = std::find_if(press, queue.end(), isPressOf(button, VxMousePressState::Released));
    if (release == queue.end())
        return false;

    // Walks back from the press to the nearest earlier move, so the click is placed where the
    // pointer was when the button went down. Moves between press and release do not count.
    const auto move = std::find_if(std::make_reverse_iterator(press), queue.rend(), inputOf<VxMousePositionEvent>);
    const bool hasMoved = move != queue.rend();
    VxScreenDevice::setClickLoc(hasMoved ? VxWindowLocation{Vxmousestack, inputOf<VxMousePositionEvent>(*move)->point}
                                         : VxScreenDevice::getMouseLoc());
    Vxmodifierstate = inputOf<VxMousePressEvent>(*release)->modifiers;

    // Mouse events up to and including the release go, and the rest keep their order: move, key,
    // press, move, release, wheel becomes key, wheel. This comes last because the location and
    // modifiers are read through iterators into the queue.
    const auto rest = std::next(release);
    queue.erase(std::remove_if(queue.begin(), rest, isMouseEvent), rest);
    return true;
}
