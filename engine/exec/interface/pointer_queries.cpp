/*
 * Answers script functions about the mouse, the last click, modifier keys, screens, and the fields
 * and objects that are clicked, found, selected or focused. Handlers read engine globals or ask
 * Vxscreen, and write the result to their output parameter. Where there is no stack, control or
 * field to name, the answer is the empty string and not an error. The table at the end binds
 * handlers to function ids, which is how the parser's functions reach them.
 */
#include "engine/exec/interface/pointer_queries.h"

#include "engine/controls/field/field.h"
#include "engine/core/defined_above/screen_device.h"
#include "engine/core/input_state.h"
#include "engine/core/util/color_text.h"
#include "engine/exec/context.h"
#include "engine/exec/engine/control.h"
#include "engine/exec/function_rows.h"
#include "engine/objects/card.h"
#include "engine/objects/current_controls.h"
#include "engine/objects/editing/selection_list.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/stack/stack.h"
#include "foundation/name.h"
#include "foundation/string.h"
#include "platform/object_moves.h"

#include <cmath>
#include <string>

namespace {

VxOwnedString upOrDown(bool down)
{
    return VxStringFromNative(down ? "down" : "up");
}

// Masks the modifiers with the one asked for, so other keys held at the same time do not matter:
// with Shift and Option both down, each of the two answers "down".
VxOwnedString keyState(uint16_t modifier)
{
    return upOrDown((Vxscreen->queryModifiers() & modifier) != 0);
}

// The mouse in the coordinates of the default stack.
VxPoint mouseInDefaultStack()
{
    const VxPoint here = VxUtilMakePoint(Vxmousex, Vxmousey);
    // Without both stacks there is nothing to convert between, and within one stack nothing to
    // convert, so the stored position is given as it is.
    if (Vxmousestack == nullptr || Vxdefaultstack == nullptr || Vxmousestack == Vxdefaultstack)
        return here;
    return VxStack::convertPoint(*Vxmousestack, *Vxdefaultstack, here);
}

} // namespace

// The click position is given as stored, without the conversion to the default stack that the
// mouse position goes through.
void VxInterfaceEvalClickH(VxExecutionContext&, int32_t& x)
{
    x = Vxclickx;
}

void VxInterfaceEvalClickV(VxExecutionContext&, int32_t& y)
{
    y = Vxclicky;
}

void VxInterfaceEvalClickLoc(VxExecutionContext&, VxOwnedString& location)
{
    location = VxStringFormatted("%d,%d", Vxclickx, Vxclicky);
}

// Gives the long name, while the mouse stack is given by its short name, so scripts cannot compare
// the two answers directly.
void VxInterfaceEvalClickStack(VxExecutionContext&, VxOwnedString& name)
{
    // VxRetained gives the output a reference of its own to the shared empty string.
    name = Vxclickstack ? Vxclickstack->getNameForm(VxNameForm::LongName) : VxRetained(kVxEmptyString);
}

void VxInterfaceEvalMouseH(VxExecutionContext&, int32_t& x)
{
    x = mouseInDefaultStack().x;
}

void VxInterfaceEvalMouseV(VxExecutionContext&, int32_t& y)
{
    y = mouseInDefaultStack().y;
}

void VxInterfaceEvalMouseLoc(VxExecutionContext&, VxOwnedString& location)
{
    // Converted once, so that both coordinates come from the same reading of the mouse.
    const VxPoint mouse = mouseInDefaultStack();
    location = VxStringFormatted("%d,%d", mouse.x, mouse.y);
}

void VxInterfaceEvalMouseStack(VxExecutionContext&, VxOwnedString& name)
{
    name = Vxmousestack ? Vxmousestack->getNameForm(VxNameForm::ShortName) : VxRetained(kVxEmptyString);
}

// Answers by layer on the current card of the mouse stack, so a control in layer 3 gives "control
// 3". The number changes when layers do and is no lasting reference.
void VxInterfaceEvalMouseControl(VxExecutionContext&, VxOwnedString& control)
{
    VxControl* under = Vxmousestack ? Vxmousestack->ensureCurrentCard().getMouseControl() : nullptr;
    if (under == nullptr) {
        control = VxRetained(kVxEmptyString);
        return;
    }
    control = VxStringFormatted("control %u", Vxmousestack->ensureCurrentCard().getLayerOf(*under));
}

void VxInterfaceEvalMouse(VxExecutionContext&, std::optional<uint32_t> button, VxOwnedString& state)
{
    // A missing button and 0 both mean button 1: the mouse and mouse(0) ask about button 1,
    // mouse(2) about button 2.
    const uint32_t which = button.value_or(0);
    state = upOrDown(Vxscreen->getMouseButtonState(static_cast<uint16_t>(which == 0 ? 1 : which)));
}

// Asks for a click of button 1, then for the abort key. The output is already set when the error
// is thrown, and the check lets a user stop a script that polls this function in a loop.
void VxInterfaceEvalMouseClick(VxExecutionContext& context, bool& clicked)
{
    clicked = Vxscreen->getMouseClick(1);
    if (Vxscreen->checkAbortKey())
        context.throwError(VxExecErrors::WaitAborted);
}

void VxInterfaceEvalShiftKey(VxExecutionContext&, VxOwnedString& state)
{
    state = keyState(VxModifiers::Shift);
}

void VxInterfaceEvalCommandKey(VxExecutionContext&, VxOwnedString& state)
{
    state = keyState(VxModifiers::Command);
}

void VxInterfaceEvalOptionKey(VxExecutionContext&, VxOwnedString& state)
{
    state = keyState(VxModifiers::Option);
}

void VxInterfaceEvalControlKey(VxExecutionContext&, VxOwnedString& state)
{
    state = keyState(VxModifiers::Control);
}

void VxInterfaceEvalCapsLockKey(VxExecutionContext&, VxOwnedString& state)
{
    state = keyState(VxModifiers::CapsLock);
}

// Gives one line for each display when plural, otherwise only the first. The four numbers are the
// left, top, right and bottom edges, not a position and a size.
void VxInterfaceEvalScreenRect(VxExecutionContext&, bool working, bool plural, bool, VxOwnedString& rects)
{
    std::string lines;
    for (const VxDisplay& display : Vxscreen->getDisplays()) {
        const VxRectangle& rect = working ? display.workArea : display.viewport;
        // The line break goes before each line but the first, so the list does not end in an empty
        // line.
        if (!lines.empty())
            lines += '\n';
        lines += std::to_string(rect.x) + ',' + std::to_string(rect.y) + ',' + std::to_string(rect.right()) + ',' +
                 std::to_string(rect.bottom());
        if (!plural)
            break;
    }
    // With no displays the answer still has four numbers, so scripts can take it apart as usual.
    rects = VxStringFromNative(lines.empty() ? "0,0,0,0" : lines);
}

void VxInterfaceEvalScreenLoc(VxExecutionContext&, VxOwnedString& location)
{
    const std::span<const VxDisplay> displays = Vxscreen->getDisplays();
    // Taking the front of an empty span is undefined, so a default rectangle stands in when there
    // is no display.
    const VxRectangle rect = displays.empty() ? VxRectangle{} : displays.front().viewport;
    // Whole-number division rounds the centre down: a display at 0,0 of 1367 by 768 gives
    // "683,384".
    location = VxStringFormatted("%d,%d", rect.x + rect.width / 2, rect.y + rect.height / 2);
}

void VxInterfaceEvalScreenDepth(VxExecutionContext&, uint32_t& depth)
{
    depth = Vxscreen->getDepth();
}

// The result is a double because a depth of 32 gives 4294967296, one more than 32 unsigned bits
// can hold. A depth of 24 gives 16777216.
void VxInterfaceEvalScreenColors(VxExecutionContext&, double& colors)
{
    colors = std::pow(2.0, Vxscreen->getDepth());
}

void VxInterfaceEvalScreenName(VxExecutionContext&, VxOwnedString& name)
{
    name = VxRetained(VxNameGetString(Vxscreen->getDisplayName()));
}

namespace {

// Describes a control by its number among those of its type on its card, as in "image 2". No
// control, or one that is on no card, gives the empty string, so callers can pass a handle's
// object without testing it.
VxOwnedString numbered(VxControl* control, const char* kind)
{
    if (control == nullptr || control->getCard() == nullptr)
        return VxRetained(kVxEmptyString);
    // A field supplies its own word and number, so the kind passed in is not used for it.
    if (VxField* field = VxField::from(control))
        return VxStringFormatted("%s %u", field->getFieldWord(), field->getFieldNumber());
    uint32_t number = 0;
    // Passing the control makes the count come out as its own number; VxInterfaceCountObjects
    // passes null there to count them all.
    control->getCard()->countObjects(control->getType(), VxControlFilter::None, control, number);
    // The word "card " is added only if the card itself owns the control and the stack has
    // getHcAddressing on. The second image then reads "card image 2", but a control inside a group
    // goes without the word.
    const bool onCard = control->getOwner() && control->getOwner()->isCard() && control->getStack()->getHcAddressing();
    return VxStringFormatted("%s%s %u", onCard ? "card " : "", kind, number);
}

} // namespace

// The base class's get is named to obtain the plain object, which is then cast to a control. A
// null object survives the cast and numbered answers it with the empty string. The found and
// selected fields work the same way.
void VxInterfaceEvalClickField(VxExecutionContext&, VxOwnedString& field)
{
    field = numbered(static_cast<VxControl*>(Vxclickfield.VxObjectHandle::get()), "field");
}

void VxInterfaceEvalFoundField(VxExecutionContext&, VxOwnedString& field)
{
    field = numbered(static_cast<VxControl*>(Vxfoundfield.VxObjectHandle::get()), "field");
}

void VxInterfaceEvalColorNames(VxExecutionContext&, VxOwnedString& names)
{
    names = VxColorListNames();
}

void VxInterfaceEvalSelectedField(VxExecutionContext&, VxOwnedString& field)
{
    field = numbered(static_cast<VxControl*>(Vxactivefield.VxObjectHandle::get()), "field");
}

void VxInterfaceEvalSelectedImage(VxExecutionContext&, VxOwnedString& image)
{
    // Set first, so that the answer is empty unless an image is being edited.
    image = VxRetained(kVxEmptyString);
    if (VxObject* object = Vxeditingimage.VxObjectHandle::get())
        image = numbered(static_cast<VxControl*>(object), "image");
}

void VxInterfaceEvalSelectedObject(VxExecutionContext&, VxOwnedString& ids)
{
    // A false return means that there is no list, and the output is then set to empty so that it
    // holds a valid string.
    if (!Vxselected.getSelectedObjects(ids))
        ids = VxRetained(kVxEmptyString);
}

// Starts from the focused stack, not the default one. If no control on its current card has the
// focus, the card's own long id is the answer.
void VxInterfaceEvalFocusedObject(VxExecutionContext&, VxOwnedString& id)
{
    VxCard* card = Vxfocusedstack ? Vxfocusedstack->getCurrentCard() : nullptr;
    if (card == nullptr) {
        id = VxRetained(kVxEmptyString);
        return;
    }
    VxControl* focused = card->getFocusedControl();
    id = focused ? focused->getLongId() : card->getLongId();
}

void VxInterfaceEvalMovingControls(VxExecutionContext&, VxOwnedString& ids)
{
    // As with the selected objects, a false return is turned into an empty list.
    if (!Vxscreen->moves().list(ids))
        ids = VxRetained(kVxEmptyString);
}

namespace VxParseErrors {
constexpr VxParseError MouseArgument{246};
} // namespace VxParseErrors

namespace VxExecErrors {
constexpr VxExecError MouseButton{323};
} // namespace VxExecErrors

namespace {

// The handler is a template argument, so each row is fixed at compile time and its signature
// shapes the row. Of these functions only the mouse takes an argument, which is why its row alone
// names errors.
constexpr VxFunctionRow kFunctionRows[] = {
    function<VxInterfaceEvalClickH>(VxFunctionId::ClickH),
    function<VxInterfaceEvalClickV>(VxFunctionId::ClickV),
    function<VxInterfaceEvalClickLoc>(VxFunctionId::ClickLoc),
    function<VxInterfaceEvalClickStack>(VxFunctionId::ClickStack),
    function<VxInterfaceEvalMouseH>(VxFunctionId::MouseH),
    function<VxInterfaceEvalMouseV>(VxFunctionId::MouseV),
    function<VxInterfaceEvalMouseLoc>(VxFunctionId::MouseLoc),
    function<VxInterfaceEvalMouseStack>(VxFunctionId::MouseStack),
    function<VxInterfaceEvalMouseControl>(VxFunctionId::MouseControl),
    function<VxInterfaceEvalMouse>(VxFunctionId::Mouse, VxParseErrors::MouseArgument, VxExecErrors::MouseButton)
        .readingNothingAfterThe(),
    function<VxInterfaceEvalMouseClick>(VxFunctionId::MouseClick),
    function<VxInterfaceEvalShiftKey>(VxFunctionId::ShiftKey),
    function<VxInterfaceEvalCommandKey>(VxFunctionId::CommandKey),
    function<VxInterfaceEvalOptionKey>(VxFunctionId::OptionKey),
    function<VxInterfaceEvalControlKey>(VxFunctionId::ControlKey),
    function<VxInterfaceEvalCapsLockKey>(VxFunctionId::CapsLockKey),
    function<VxInterfaceEvalScreenLoc>(VxFunctionId::ScreenLoc),
    function<VxInterfaceEvalScreenDepth>(VxFunctionId::ScreenDepth),
    function<VxInterfaceEvalScreenColors>(VxFunctionId::ScreenColors),
    function<VxInterfaceEvalScreenName>(VxFunctionId::ScreenName),
    function<VxInterfaceEvalClickField>(VxFunctionId::ClickField),
    function<VxInterfaceEvalSelectedField>(VxFunctionId::SelectedField),
    function<VxInterfaceEvalFoundField>(VxFunctionId::FoundField),
    function<VxInterfaceEvalColorNames>(VxFunctionId::ColorNames),
    function<VxInterfaceEvalSelectedImage>(VxFunctionId::SelectedImage),
    function<VxInterfaceEvalSelectedObject>(VxFunctionId::SelectedObject),
    function<VxInterfaceEvalFocusedObject>(VxFunctionId::FocusedObject),
    function<VxInterfaceEvalMovingControls>(VxFunctionId::MovingControls),
};

} // namespace

VX_FUNCTION_HOME_ROWS(PointerQueries, kFunctionRows);
