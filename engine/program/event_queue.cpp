#include "engine/program/event_queue.h"

#include "engine/core/defined_above/wait.h"
#include "engine/objects/stack/stack.h"
#include "engine/program/input_events.h"
#include "foundation/string.h"

#include <algorithm>
#include <deque>
#include <variant>

namespace {

using Action = std::unique_ptr<VxDeferredAction>;

struct StackEvent {
    VxHandleOf<VxStack> stack;
    VxInputEvent input;
};

using Event = std::variant<Action, StackEvent>;

std::deque<Event> queue;

void post(Event event)
{
    queue.push_back(std::move(event));
    VxPlatformBreakWait();
}

bool postInput(VxStack* stack, VxInputEvent input)
{
    if (stack)
        post(StackEvent{stack, std::move(input)});
    return stack != nullptr;
}

template<typename Input>
const Input* inputOf(const Event& event)
{
    const auto* stackEvent = std::get_if<StackEvent>(&event);
    return stackEvent ? std::get_if<Input>(&stackEvent->input) : nullptr;
}

bool isMouseEvent(const Event& event)
{
    return inputOf<VxMouseFocusEvent>(event) || inputOf<VxMousePressEvent>(event) ||
           inputOf<VxMousePositionEvent>(event);
}

// Looks at the stack's last event of some family, and drops it if it is an Input.
template<typename Input>
void dropSuperseded(const VxStack* stack, auto isOfFamily)
{
    const auto last = std::find_if(queue.rbegin(), queue.rend(), [&](const Event& event) {
        return isOfFamily(event) && std::get<StackEvent>(event).stack == stack;
    });
    if (last != queue.rend() && inputOf<Input>(*last))
        queue.erase(std::prev(last.base()));
}

} // namespace

void VxEventQueuePostDeferredAction(std::unique_ptr<VxDeferredAction> action)
{
    post(std::move(action));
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

    const Event event = std::move(queue.front());
    queue.pop_front();
    if (const auto* action = std::get_if<Action>(&event))
        (*action)->run();
    else if (const auto& [stack, input] = std::get<StackEvent>(event); stack)
        VxInputEventDeliver(*stack.get(), input);
    return true;
}

void VxEventQueueFlush()
{
    queue.clear();
}
