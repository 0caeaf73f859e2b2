#include "engine/program/mode.h"

#include "engine/core/defined_above/screen_device.h"
#include "engine/core/engine_state.h"
#include "engine/core/global_names.h"
#include "engine/core/secure_mode.h"
#include "engine/exec/variables/variable.h"
#include "engine/objects/dispatcher.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/stack/stack.h"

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
