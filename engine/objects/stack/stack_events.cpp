// The mouse and the keyboard in the window of a stack.
// TODO(#7): hand all of these to the card, which finds the control that they are for. Until then it only hears of them.

#include "engine/kernel/global_names.h"
#include "engine/objects/card.h"
#include "engine/objects/stack/stack.h"
#include "foundation/string.h"
#include "platform/screen_device.h"

namespace {

bool tellCard(VxStack& stack, VxNameRef message, std::initializer_list<int64_t> numbers)
{
    return stack.isOpen() && stack.ensureCurrentCard().sendMessageWithNumbers(message, numbers) == VxExecStatus::Normal;
}

} // namespace

void VxStack::mouseEnter()
{
    resetCursor(false);
    tellCard(*this, VxNames::MouseEnter, {});
}

void VxStack::mouseLeave()
{
    tellCard(*this, VxNames::MouseLeave, {});
}

bool VxStack::mouseMove(int16_t x, int16_t y)
{
    return tellCard(*this, VxNames::MouseMove, {x, y});
}

bool VxStack::mouseDown(uint16_t button)
{
    return tellCard(*this, VxNames::MouseDown, {button});
}

bool VxStack::mouseUp(uint16_t button, bool releasedOutside)
{
    return tellCard(*this, releasedOutside ? VxNames::MouseRelease : VxNames::MouseUp, {button});
}

bool VxStack::doubleDown(uint16_t button)
{
    return tellCard(*this, VxNames::MouseDoubleDown, {button});
}

bool VxStack::doubleUp(uint16_t button)
{
    return tellCard(*this, VxNames::MouseDoubleUp, {button});
}

bool VxStack::keyDown(VxStringRef text, uint32_t key)
{
    if (tellCard(*this, VxNames::RawKeyDown, {key}))
        return true;
    return isOpen() && !VxStringIsEmpty(text) &&
           ensureCurrentCard().sendMessageWithValues(VxNames::KeyDown, {text}) == VxExecStatus::Normal;
}

bool VxStack::keyUp(VxStringRef, uint32_t key)
{
    return tellCard(*this, VxNames::RawKeyUp, {key});
}

void VxStack::setFocus(VxObject*)
{
    Vxscreen->setInputFocus(getWindow());
}
