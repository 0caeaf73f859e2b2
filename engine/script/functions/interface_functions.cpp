// The functions that ask about the mouse, the last click, the modifier keys, the selection and moving objects.

#include "engine/exec/interface/pointer_queries.h"
#include "engine/script/functions/function_table.h"

namespace VxParseErrors {
constexpr VxParseError MouseArgument{246};
}

namespace VxExecErrors {
constexpr VxExecError MouseButton{323};
}

namespace {

using enum VxFunctionId;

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
    function<VxInterfaceEvalSelectedObject>(SelectedObject),
    function<VxInterfaceEvalFocusedObject>(FocusedObject),
    function<VxInterfaceEvalMovingControls>(MovingControls),
};

} // namespace
