/*
 * Takes the engine down in a fixed order, running the steps registered for each stage between its
 * own calls. Stacks close first, while messages are not yet locked here; then come processes,
 * objects and the screen, and the graphics library goes near the end.
 */
#include "engine/core/defined_above/screen_device.h"
#include "engine/core/engine_state.h"
#include "engine/core/notifications.h"
#include "engine/core/services.h"
#include "engine/objects/cursor.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/stack/stack_list.h"
#include "engine/program/event_queue.h"
#include "engine/program/startup.h"
#include "engine/system/system.h"
#include "engine/system/system_interface.h"
#include "graphics/library.h"

using enum VxShutdownStage;

namespace {

void run(VxShutdownStage stage)
{
    VxShutdownStep::runStage(stage);
}

void destroyScreen()
{
    // Cursors are given back while the screen that destroys them exists, and each entry is nulled
    // first.
    for (VxPlatformCursor*& cursor : Vxcursors)
        Vxscreen->destroyCursor(std::exchange(cursor, nullptr));
    Vxscreen.reset();
}

} // namespace

int VxEngineClose()
{
    run(Backdrop);
    Vxstacks.closeAll();
    run(Activity);

    Vxlockmessages = true;
    Vxsystem->killAllProcesses();
    run(Processes);
    VxEventQueueFlush();
    VxNotifyFinalize();
    run(Threads);
    run(Files);

    run(Objects);
    VxObjectModelFinalize();
    Vxscreen->close(true);
    run(Variables);
    run(Printer);
    VxSystemFinalize();
    run(Theme);

    destroyScreen();
    run(Libraries);
    VxGFinalize();
    run(Runtime);
    return Vxexitcode;
}
