/*
 * Answers script functions about open stacks, held keys, pending events, the colour under the
 * mouse, coordinates and what lies at a point. Each function reads the shared globals, such as the
 * stack list, the screen device or the default stack, and writes its answer to its last parameter,
 * often as text with the empty string for "nothing there". The table at the end ties most of them
 * to function ids, together with the error codes for their arguments. Within and Intersect have no
 * row in it.
 */
#include "engine/exec/interface/stack_queries.h"

#include "engine/core/defined_above/screen_device.h"
#include "engine/core/input_state.h"
#include "engine/core/property_id.h"
#include "engine/core/util/number_text.h"
#include "engine/exec/context.h"
#include "engine/exec/function_rows.h"
#include "engine/objects/card.h"
#include "engine/objects/dispatcher.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/stack/stack.h"
#include "engine/objects/stack/stack_list.h"
#include "foundation/string.h"
#include "platform/color_picking.h"

#include <string>

namespace VxExecErrors {
constexpr VxExecError IntersectThreshold{748};
}

namespace {

// Gives a point as "x,y", so (10, 20) becomes "10,20".
VxOwnedString pointText(VxPoint point)
{
    return VxStringFormatted("%d,%d", point.x, point.y);
}

// Takes a new reference to the shared empty string, since the caller's VxOwnedString will release
// it.
VxOwnedString empty()
{
    return VxRetained(kVxEmptyString);
}

} // namespace

void VxInterfaceEvalTopStack(VxExecutionContext&, std::optional<uint32_t> index, VxOwnedString& name)
{
    // A position with no stack and a missing top stack both end as null here, and so as an empty
    // name instead of an error.
    VxStack* stack = index ? Vxstacks.getStackByPosition(*index) : Vxtopstack;
    name = stack ? stack->getNameForm(VxNameForm::LongName) : empty();
}

void VxInterfaceEvalOpenStacks(VxExecutionContext& context, VxOwnedString& names)
{
    // The stack list builds the text from one property of its stacks; VxInterfaceEvalStacks does
    // the same with the file name.
    if (!Vxstacks.listProperty(context, VxPropertyId::ShortName, names))
        context.setError();
}

void VxInterfaceEvalStacks(VxExecutionContext& context, VxOwnedString& paths)
{
    if (!Vxstacks.listProperty(context, VxPropertyId::Filename, paths))
        context.setError();
}

void VxInterfaceEvalMainStacks(VxExecutionContext&, VxOwnedString& names)
{
    names = Vxdispatcher->getMainStackNames();
}

void VxInterfaceEvalWaitDepth(VxExecutionContext&, uint32_t& depth)
{
    depth = Vxwaitdepth;
}

void VxInterfaceEvalKeysDown(VxExecutionContext&, VxOwnedString& keys)
{
    std::string text;
    // The comma goes in front of each code but the first, so 65 and 66 give "65,66" and no keys
    // give empty text.
    for (const uint32_t key : Vxscreen->listKeysDown())
        text += (text.empty() ? "" : ",") + std::to_string(key);
    keys = VxStringFromNative(text);
}

void VxInterfaceEvalFlushEvents(VxExecutionContext&, VxStringRef kind, VxOwnedString& nothing)
{
    // A name's position is cast to VxEventKind below, so this order must match that enumeration.
    static constexpr const char* kKinds[] = {"all",     "mouseDown", "mouseUp",  "keyDown",   "keyUp",
                                             "autokey", "disk",      "activate", "highlevel", "system"};
    for (size_t code = 0; code < std::size(kKinds); ++code) {
        // Case is ignored but the whole name must match. An unknown kind flushes nothing and
        // raises no error.
        if (VxStringIsEqualToCString(kind, kKinds[code], VxStringOptions::Caseless))
            Vxscreen->flushEvents(static_cast<VxEventKind>(code));
    }
    nothing = empty();
}

void VxInterfaceEvalMouseColor(VxExecutionContext&, VxOwnedString& color)
{
    // The mouse position is relative to the stack under the mouse and is converted to window
    // coordinates for it. With no such stack, the point is passed unchanged with a null window.
    const VxStack* stack = Vxmousestack;
    const VxPoint mouse = VxUtilMakePoint(Vxmousex, Vxmousey);
    const std::optional<VxColor> picked =
        VxScreenPickColorAtPoint(stack ? stack->getWindow() : nullptr, stack ? stack->stackToWindow(mouse) : mouse);
    const VxColor found = picked.value_or(VxColor{});
    // Keeps the high byte of each channel, so 65535 becomes 255 and 32768 becomes 128. If no
    // colour could be picked, a default VxColor is reported.
    color = VxStringFormatted("%d,%d,%d", found.red >> 8, found.green >> 8, found.blue >> 8);
}

void VxInterfaceEvalGlobalLoc(VxExecutionContext&, VxPoint point, VxOwnedString& location)
{
    // Without a default stack there is nothing to convert from, and the point comes back
    // unchanged.
    location = pointText(Vxdefaultstack ? Vxdefaultstack->stackToGlobal(point) : point);
}

void VxInterfaceEvalLocalLoc(VxExecutionContext&, VxPoint point, VxOwnedString& location)
{
    // The reverse of VxInterfaceEvalGlobalLoc, with the same fallback.
    location = pointText(Vxdefaultstack ? Vxdefaultstack->globalToStack(point) : point);
}

void VxInterfaceEvalControlAtLoc(VxExecutionContext&, VxPoint point, VxOwnedString& control)
{
    VxCard& card = Vxdefaultstack->ensureCurrentCard();
    // The hit test always yields some object, so the type check below decides whether there is an
    // answer. A control in layer 3 gives "control 3"; anything else gives empty.
    VxObject& hit = card.hitTest(point.x, point.y);
    control =
        hit.isControl() ? VxStringFormatted("control %u", card.getLayerOf(static_cast<VxControl&>(hit))) : empty();
}

void VxInterfaceEvalControlAtScreenLoc(VxExecutionContext&, VxPoint point, VxOwnedString& object)
{
    // The point is on the screen, so the stack has to be found first, whichever it is; the default
    // stack plays no part.
    VxStack* stack = Vxscreen->getStackAtPoint(point);
    if (stack == nullptr) {
        object = empty();
        return;
    }
    // The card's hit test expects the stack's own coordinates, not the screen's.
    const VxPoint local = stack->globalToStack(point);
    // Unlike VxInterfaceEvalControlAtLoc, this names whatever was hit, control or not, by its long
    // id.
    object = stack->ensureCurrentCard().hitTest(local.x, local.y).getLongId();
}

void VxInterfaceEvalWithin(VxExecutionContext&, VxObject& object, VxPoint point, bool& within)
{
    // A control is asked about a rectangle one pixel wide and high at the point, so its own
    // intersection test decides. Other objects are judged by their rectangle alone.
    if (object.isControl())
        within = static_cast<VxControl&>(object).intersectsRect({point.x, point.y, 1, 1});
    else
        within = VxUtilRectContainsPoint(object.getRect(), point.x, point.y);
}

void VxInterfaceEvalIntersect(VxExecutionContext& context, VxObject& first, VxObject& second, VxStringRef threshold,
                              bool& intersects)
{
    // The words are shorthand for alpha values: "bounds" is 0, "pixels" is 1 and "opaque pixels"
    // is 255. A number such as "128" is used directly, while "256" or "abc" raises the error and
    // leaves the result unwritten.
    uint32_t alpha = 0;
    if (threshold == nullptr || VxStringIsEqualToCString(threshold, "bounds", VxStringOptions::Caseless))
        alpha = 0;
    else if (VxStringIsEqualToCString(threshold, "pixels", VxStringOptions::Caseless))
        alpha = 1;
    else if (VxStringIsEqualToCString(threshold, "opaque pixels", VxStringOptions::Caseless))
        alpha = 255;
    else if (uint32_t number; VxUtilStringToUInt32(threshold, number) && number <= 255)
        alpha = number;
    else
        return context.throwError(VxExecErrors::IntersectThreshold, threshold);
    intersects = first.intersects(second, alpha);
}

namespace VxParseErrors {
// Used by the rows below when a function's argument fails to parse; the VxExecErrors constants
// after them are for arguments that fail to evaluate.
constexpr VxParseError TopStackArgument{421};
constexpr VxParseError FlushEventsArgument{135};
constexpr VxParseError GlobalLocArgument{149};
constexpr VxParseError LocalLocArgument{221};
constexpr VxParseError ControlAtLocArgument{522};
} // namespace VxParseErrors

namespace VxExecErrors {
constexpr VxExecError TopStackIndex{598};
constexpr VxExecError FlushEventsName{212};
constexpr VxExecError GlobalLocPoint{225};
constexpr VxExecError LocalLocPoint{290};
constexpr VxExecError ControlAtLocPoint{777};
} // namespace VxExecErrors

namespace {

// The rows without error codes are the functions that take no argument. ControlAtScreenLoc shares
// its pair of codes with ControlAtLoc.
constexpr VxFunctionRow kFunctionRows[] = {
    function<VxInterfaceEvalTopStack>(VxFunctionId::TopStack, VxParseErrors::TopStackArgument,
                                      VxExecErrors::TopStackIndex),
    function<VxInterfaceEvalOpenStacks>(VxFunctionId::OpenStacks),
    function<VxInterfaceEvalStacks>(VxFunctionId::Stacks),
    function<VxInterfaceEvalMainStacks>(VxFunctionId::MainStacks),
    function<VxInterfaceEvalWaitDepth>(VxFunctionId::WaitDepth),
    function<VxInterfaceEvalKeysDown>(VxFunctionId::KeysDown),
    function<VxInterfaceEvalFlushEvents>(VxFunctionId::FlushEvents, VxParseErrors::FlushEventsArgument,
                                         VxExecErrors::FlushEventsName),
    function<VxInterfaceEvalMouseColor>(VxFunctionId::MouseColor),
    function<VxInterfaceEvalGlobalLoc>(VxFunctionId::GlobalLoc, VxParseErrors::GlobalLocArgument,
                                       VxExecErrors::GlobalLocPoint),
    function<VxInterfaceEvalLocalLoc>(VxFunctionId::LocalLoc, VxParseErrors::LocalLocArgument,
                                      VxExecErrors::LocalLocPoint),
    function<VxInterfaceEvalControlAtLoc>(VxFunctionId::ControlAtLoc, VxParseErrors::ControlAtLocArgument,
                                          VxExecErrors::ControlAtLocPoint),
    function<VxInterfaceEvalControlAtScreenLoc>(VxFunctionId::ControlAtScreenLoc, VxParseErrors::ControlAtLocArgument,
                                                VxExecErrors::ControlAtLocPoint),
};

} // namespace

// The table is local to this file, and this is where it is handed on.
VX_FUNCTION_HOME_ROWS(StackQueries, kFunctionRows);
