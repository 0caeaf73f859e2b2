// com.norvane.engine: script objects, the log, and a share in the run loop.

#include "engine/core/defined_above/screen_device.h"
#include "engine/core/defined_above/wait.h"
#include "engine/core/notifications.h"
#include "engine/objects/card.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/stack/stack.h"
#include "engine/program/event_queue.h"
#include "modules/engine/script_objects.h"
#include "platform/runloop_actions.h"
#include "vm/building/module_writer.h"
#include "vm/modules/support.h"

namespace {

std::string VxEngineLogBuffer; // UTF-8.

// Delivers all the lines that have been logged by the time the event queue gets to it.
class VxEngineLogUpdate final : public VxDeferredAction {
public:
    static void schedule()
    {
        if (s_pending == nullptr)
            VxEventQueuePostDeferredAction(std::make_unique<VxEngineLogUpdate>());
    }

    VxEngineLogUpdate() { s_pending = this; }
    ~VxEngineLogUpdate() override
    {
        if (s_pending == this)
            s_pending = nullptr;
    }

    // What the handler logs goes into the next delivery. So does everything, while there is no stack to tell.
    void run() override
    {
        s_pending = nullptr;
        if (Vxdefaultstack == nullptr)
            return;
        const VxOwnedString lines = VxStringFromUTF8(std::exchange(VxEngineLogBuffer, {}));
        Vxdefaultstack->ensureCurrentCard().sendMessageWithValues(VxNAME("logChanged"), {lines.get()});
    }

private:
    static inline VxEngineLogUpdate* s_pending = nullptr;
};

std::optional<std::string> describe(VxValueRef value)
{
    VxOwnedString description;
    return VxValueCopyDescription(value, description.out()) ? std::optional(VxStringConvertToUTF8(description))
                                                            : std::nullopt;
}

void logLine(std::string_view line)
{
    VxEngineLogBuffer.append(VxEngineLogBuffer.empty() ? "" : "\n").append(line);
    VxEngineLogUpdate::schedule();
}

} // namespace

// As its description, so a string is logged in quotes. A value that has no description is not logged.
VX_EXPORT void VxEngineExecLog(VxValueRef value)
{
    if (const std::optional line = describe(VxModuleValueOrNull(value)))
        logLine(*line);
}

VX_EXPORT void VxEngineExecLogWithValues(VxStringRef format, VxProperListRef values)
{
    constexpr std::string_view kPlaceholder = "%@";
    std::string line = VxStringConvertToUTF8(format);
    const std::span given = VxProperListGetElements(values);
    for (size_t index = 0, place = 0; (place = line.find(kPlaceholder, place)) != std::string::npos; ++index) {
        const std::string text = index < given.size() ? describe(given[index]).value_or("<unknown>") : "<overflow>";
        line.replace(place, kPlaceholder.size(), text);
        place += text.size();
    }
    logLine(line);
}

// To modules, the handle of an action is a pointer.
VX_EXPORT bool VxEngineAddRunloopAction(void* callback, void* context, void*& action)
{
    action = reinterpret_cast<void*>(
        Vxscreen->runloopActions().add(reinterpret_cast<VxRunloopActions::Callback>(callback), context));
    return true;
}

VX_EXPORT void VxEngineRemoveRunloopAction(void* action)
{
    Vxscreen->runloopActions().remove(reinterpret_cast<VxRunloopActions::Handle>(action));
}

// False where the engine cannot wait, as inside a redraw, so that a module that waits for something does not spin.
VX_EXPORT bool VxEngineRunloopWait()
{
    if (!VxPlatformIsWaitEnabled())
        return false;
    constexpr double kLongestWait = 60;
    Vxscreen->wait(kLongestWait, true, true);
    return true;
}

// From any thread.
VX_EXPORT void VxEngineRunloopBreakWait()
{
    VxNotifyWakeUp();
}

namespace {

constexpr VxBuiltinFunction kFunctions[] = {
    VX_FOREIGN(VxEngineExecLog, "optional Value"),
    VX_FOREIGN(VxEngineExecLogWithValues, "Format, Values"),
    VX_FOREIGN(VxEngineAddRunloopAction, "Callback, optional Context, Action"),
    VX_FOREIGN(VxEngineRemoveRunloopAction, "optional Action"),
    VX_FOREIGN(VxEngineRunloopWait, ""),
    VX_FOREIGN(VxEngineRunloopBreakWait, ""),
};

const VxBuiltinModuleRegistration kModule({
    .id = VxBuiltinModuleId::Engine,
    .defineTypes =
        [](VxScriptModuleWriter& module) { module.foreignType("ScriptObject", "VxEngineScriptObjectTypeInfo"); },
    .functions = kFunctions,
    .functionTables = {kVxEngineScriptObjectFunctions},
});

} // namespace
