// The functions that ask about the mouse, the last click, the modifier keys, the selection and moving objects.

#include "engine/exec/interface/pointer_queries.h"
#include "engine/exec/interface/stack_queries.h"
#include "engine/script/chunks/adjective_forms.h"
#include "engine/script/functions/function_table.h"

namespace VxParseErrors {
constexpr VxParseError MouseArgument{246};
constexpr VxParseError FlushEventsArgument{135};
constexpr VxParseError GlobalLocArgument{149};
constexpr VxParseError LocalLocArgument{221};
constexpr VxParseError TopStackArgument{421};
constexpr VxParseError ControlAtLocArgument{522};
} // namespace VxParseErrors

namespace VxExecErrors {
constexpr VxExecError MouseButton{323};
constexpr VxExecError FlushEventsName{212};
constexpr VxExecError GlobalLocPoint{225};
constexpr VxExecError LocalLocPoint{290};
constexpr VxExecError TopStackIndex{598};
constexpr VxExecError ControlAtLocPoint{777};
} // namespace VxExecErrors

namespace {

using enum VxFunctionId;

// "the working screenRect" and "the effective screenRects": "working" is the only adjective that they allow.
template<bool plural>
void evalScreenRect(VxExecutionContext& context, VxAdjectives adjectives, VxExecValue& result)
{
    VxOwnedString rects;
    VxInterfaceEvalScreenRect(context, adjectives.code != 0, plural, adjectives.effective, rects);
    result.set(std::move(rects));
}

template<bool plural>
void evalPlainScreenRect(VxExecutionContext& context, VxOwnedString& rects)
{
    VxInterfaceEvalScreenRect(context, false, plural, false, rects);
}

const VxAdjectiveFormTable kForms{{ScreenRect, evalScreenRect<false>}, {ScreenRects, evalScreenRect<true>}};

const VxFunctionTable kFunctions{
    function<VxInterfaceEvalClickH>(ClickH),
    function<VxInterfaceEvalClickV>(ClickV),
    function<VxInterfaceEvalClickLoc>(ClickLoc),
    function<VxInterfaceEvalClickStack>(ClickStack),
    function<VxInterfaceEvalMouseH>(MouseH),
    function<VxInterfaceEvalMouseV>(MouseV),
    function<VxInterfaceEvalMouseLoc>(MouseLoc),
    function<VxInterfaceEvalMouseStack>(MouseStack),
    function<VxInterfaceEvalMouseControl>(MouseControl),
    function<VxInterfaceEvalMouse>(Mouse, VxParseErrors::MouseArgument, VxExecErrors::MouseButton),
    function<VxInterfaceEvalMouseClick>(MouseClick),
    function<VxInterfaceEvalShiftKey>(ShiftKey),
    function<VxInterfaceEvalCommandKey>(CommandKey),
    function<VxInterfaceEvalOptionKey>(OptionKey),
    function<VxInterfaceEvalControlKey>(ControlKey),
    function<VxInterfaceEvalCapsLockKey>(CapsLockKey),
    function<evalPlainScreenRect<false>>(ScreenRect),
    function<evalPlainScreenRect<true>>(ScreenRects),
    function<VxInterfaceEvalScreenLoc>(ScreenLoc),
    function<VxInterfaceEvalScreenDepth>(ScreenDepth),
    function<VxInterfaceEvalScreenColors>(ScreenColors),
    function<VxInterfaceEvalScreenName>(ScreenName),
    function<VxInterfaceEvalTopStack>(TopStack, VxParseErrors::TopStackArgument, VxExecErrors::TopStackIndex),
    function<VxInterfaceEvalOpenStacks>(OpenStacks),
    function<VxInterfaceEvalStacks>(Stacks),
    function<VxInterfaceEvalMainStacks>(MainStacks),
    function<VxInterfaceEvalWaitDepth>(WaitDepth),
    function<VxInterfaceEvalKeysDown>(KeysDown),
    function<VxInterfaceEvalFlushEvents>(FlushEvents, VxParseErrors::FlushEventsArgument,
                                         VxExecErrors::FlushEventsName),
    function<VxInterfaceEvalMouseColor>(MouseColor),
    function<VxInterfaceEvalGlobalLoc>(GlobalLoc, VxParseErrors::GlobalLocArgument, VxExecErrors::GlobalLocPoint),
    function<VxInterfaceEvalLocalLoc>(LocalLoc, VxParseErrors::LocalLocArgument, VxExecErrors::LocalLocPoint),
    function<VxInterfaceEvalControlAtLoc>(ControlAtLoc, VxParseErrors::ControlAtLocArgument,
                                          VxExecErrors::ControlAtLocPoint),
    function<VxInterfaceEvalControlAtScreenLoc>(ControlAtScreenLoc, VxParseErrors::ControlAtLocArgument,
                                                VxExecErrors::ControlAtLocPoint),
    function<VxInterfaceEvalSelectedObject>(SelectedObject),
    function<VxInterfaceEvalFocusedObject>(FocusedObject),
    function<VxInterfaceEvalMovingControls>(MovingControls),
};

} // namespace
