// The functions that ask about the mouse, the last click, the modifier keys, the selection and moving objects.

#include "engine/exec/interface/pointer_queries.h"
#include "engine/script/chunks/adjective_forms.h"
#include "engine/script/functions/function_table.h"

namespace VxParseErrors {
constexpr VxParseError MouseArgument{246};
}

namespace VxExecErrors {
constexpr VxExecError MouseButton{323};
}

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
    function<VxInterfaceEvalSelectedObject>(SelectedObject),
    function<VxInterfaceEvalFocusedObject>(FocusedObject),
    function<VxInterfaceEvalMovingControls>(MovingControls),
};

} // namespace
