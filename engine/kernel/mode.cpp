/*
 * Answers what depends on how the engine runs: the name of its environment, whether a stack may be
 * saved, and which window a dialog or the text input belongs to. The functions read the engine's
 * shared globals at the time of the call.
 */
#include "engine/kernel/mode.h"

#include "engine/kernel/engine_state.h"
#include "engine/kernel/global_names.h"
#include "engine/kernel/secure_mode.h"
#include "engine/objects/dispatcher.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/stack/stack.h"
#include "engine/script/variable.h"
#include "platform/screen_device.h"

VxNameRef VxModeGetEnvironment()
{
    if (Vxnoui)
        return VxNames::CommandLine;
    return VxSecureModeIsOn() ? VxNames::HelperApplication : VxNames::StandaloneApplication;
}

bool VxModeCheckSaveStack(const VxStack& stack)
{
    if (&stack != Vxdispatcher->getHomeStack())
        return true;
    Vxresult->assign(VxExecValue(VxRetained(VxSTR("can't save into standalone"))));
    return false;
}

VxPlatformWindow* VxModeGetDialogParentWindow()
{
    // The top stack is asked only when the default stack has no window. Null comes back when
    // neither has one.
    if (VxPlatformWindow* window = Vxdefaultstack->getWindow())
        return window;
    return Vxtopstack ? Vxtopstack->getWindow() : nullptr;
}

void VxModeSetInputMethodPosition(VxStack& stack, std::optional<VxPoint> point)
{
    if (point)
        Vxscreen->setTextInputPosition(*point);
    else
        Vxscreen->resetTextInput(stack.getWindow());
}
