/*
 * Brings the engine up in two halves: opening the engine itself, then loading the application's
 * main stack and starting it. Opening alternates the registered steps of each stage with calls
 * made here, and the first one that fails ends it. The stack comes from the embedded project or
 * from a file named at startup. A missing desktop is only remembered while opening, and is judged
 * once the stack has been loaded.
 */
#include "engine/program/startup.h"

#include "engine/core/engine_state.h"
#include "engine/core/global_names.h"
#include "engine/core/machine_stack.h"
#include "engine/core/notifications.h"
#include "engine/core/services.h"
#include "engine/core/settings/appearance.h"
#include "engine/core/settings/system.h"
#include "engine/drawing/pixel_scale.h"
#include "engine/exec/printing.h"
#include "engine/exec/variables/variable.h"
#include "engine/objects/dispatcher.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/stack/stack.h"
#include "engine/program/command_line.h"
#include "engine/program/project/embedded_project.h"
#include "engine/system/files.h"
#include "engine/system/system.h"
#include "engine/system/system_interface.h"
#include "foundation/string.h"
#include "platform/desktop/desktop_device.h"

using enum VxStartupStage;

namespace {

// Why there is no desktop. That is no error until the main stack is read: a plain script needs none.
std::string desktopFailure;

bool run(VxStartupStage stage)
{
    return VxStartupStep::runStage(stage);
}

// The other settings get their defaults where they are declared.
void VxEngineSetDefaults()
{
    // Gives these strings a value before any stage runs. The command path and the stack file type
    // are replaced in openSystem, so this must come before it.
    for (VxOwnedString* setting :
         {&Vxcommandpath, &Vxstackfiletype, &Vxshellcommand, &Vxhttpproxy, &Vxhttpheaders, &Vxftpproxy,
          &Vxsslcertificates, &Vxdefaultnetworkinterface, &Vxvcplayer, &Vxscripttextfont, &Vxlzwkey})
        *setting = VxRetained(kVxEmptyString);
    Vxfiletype = VxRetained(VxSTR("ttxtTEXT"));
    Vxserialcontrolstring = VxRetained(VxSTR("baud=9600 parity=N data=8 stop=1"));
}

VxStringRef stackFileTypeFor(VxStringRef commandPath)
{
    const std::string path = VxStringConvertToUTF8(commandPath);
    // Without a slash, rfind gives npos, and adding 1 wraps to 0, so the whole path is the name.
    // Only the last part counts, and case matters: "/opt/ambtools/player" gives "player", and so
    // "AmbrQSTK".
    const std::string executable = path.substr(path.rfind('/') + 1);
    return executable.starts_with("amb") ? VxSTR("TLVNWSTK") : VxSTR("AmbrQSTK");
}

bool openSystem()
{
    VxSystemCreate();
    if (!Vxsystem->getExecutablePath(Vxcommandpath))
        return false;
    Vxstackfiletype = VxRetained(stackFileTypeFor(Vxcommandpath));
    return true;
}

bool openScreen()
{
    VxNotifyInitialize();
    if (!Vxnoui)
        Vxscreen = VxDesktopCreateScreenDevice(desktopFailure);
    // Reached with Vxnoui set or when no desktop could be made. The plain device keeps Vxscreen
    // from being null for the code that follows.
    if (!Vxscreen)
        Vxscreen = std::make_unique<VxScreenDevice>();
    if (!Vxscreen->open())
        return false;

    // Asked only once the screen is open.
    Vxsystemfileselector = Vxscreen->hasFeature(VxScreenFeature::FileDialogs);
    Vxsystemcolorselector = Vxscreen->hasFeature(VxScreenFeature::ColorDialog);
    Vxsystemprintselector = Vxscreen->hasFeature(VxScreenFeature::PrintDialogs);
    VxPrintingStartUp();
    return true;
}

VxStack* failToLoad(VxStringRef reason)
{
    Vxresult->assign(VxExecValue(VxRetained(reason)));
    return nullptr;
}

VxStack* loadMainStack()
{
    // An embedded project goes before any file named at startup, and its failure is passed on
    // without a general reason written over it.
    if (VxStandaloneHasProject())
        return VxStandaloneLoadProject();
    // The stack file is entry 1, so a list with a single entry counts as naming none.
    if (Vxstartupfiles.size() < 2)
        return failToLoad(VxSTR("no stackfile to run"));
    VxStack* stack = Vxdispatcher->loadFile(Vxstartupfiles[1]);
    return stack ? stack : failToLoad(VxSTR("failed to read stackfile"));
}

bool hasTheInterfaceItNeeds()
{
    // Vxnoui is looked at after the stack has loaded, so one set during loading still excuses a
    // missing desktop.
    if (Vxnoui || desktopFailure.empty())
        return true;
    Vxresult->assign(VxExecValue(VxStringFromUTF8(desktopFailure)));
    return false;
}

} // namespace

bool VxEngineStartup(VxStringSpan arguments, VxStringSpan environment)
{
    return VxEngineOpen(arguments, environment) && VxStandaloneStartup();
}

bool VxEngineOpen(VxStringSpan arguments, VxStringSpan environment)
{
    VxMachineStackRecordBase();
    VxGlobalNamesInitialize();
    VxEngineSetDefaults();
    if (!run(Runtime) || !run(Defaults) || !openSystem() || !run(Fonts))
        return false;
    // The command line is read before openScreen, which goes by Vxnoui to decide whether to try
    // for a desktop.
    if (!VxEngineReadCommandLine(arguments) || !run(Variables) || !run(Libraries) ||
        !VxEngineReadEnvironment(environment))
        return false;

    VxObjectModelInitialize();
    VxPixelScaleInitialize();
    if (!run(Objects) || !openScreen())
        return false;
    // The screen may change what the platform says about scaling.
    VxPixelScaleInitialize();
    Vxdispatcher->open();
    if (!run(Screen) || !run(Theme) || !run(Printer) || !run(Widgets))
        return false;
    // Whatever the opening left in the result must not pass for a reason when a later step fails.
    Vxresult->clear();
    return true;
}

bool VxStandaloneStartup()
{
    VxOwnedString currentFolder;
    VxSystemGetCurrentFolder(currentFolder);
    Vxdispatcher->setSearchFolders(VxStringIsEmpty(currentFolder) ? nullptr : currentFolder.get(),
                                   VxEngineCopyFolder());

    // A handle rather than a pointer, because the scripts run below may destroy the stack; it is
    // tested again before the stack is opened.
    const VxHandleOf<VxStack> mainStack = loadMainStack();
    if (!mainStack || !hasTheInterfaceItNeeds())
        return false;
    // An embedded project has set these already, but a stack loaded from a file has not.
    Vxdefaultstack = Vxbasedefaultstack = mainStack.get();

    Vxscreen->resetSystemSettings();
    if (!run(MainStack))
        return false;
    Vxallowinterrupts = false;
    mainStack->preOpen(false);
    Vxdispatcher->sendStartUp();
    // A quit or a vanished stack during "startUp" is still a successful start: the stack is just
    // not opened, and the run loop is left to end things.
    if (!Vxquit && mainStack)
        mainStack->open();
    return true;
}

void VxEngineDropUserInterface()
{
    // Does nothing the second time, or when there was no user interface from the start, as
    // openScreen then made the plain device itself.
    if (std::exchange(Vxnoui, true))
        return;
    Vxscreen->close(true);
    Vxscreen = std::make_unique<VxScreenDevice>();
}
