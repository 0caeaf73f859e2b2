// Events between programs. The only program that can be found is this one, by the name of its executable, and nothing
// outside it can send an event. An event is therefore handled within the call that sends it.

#include "engine/exec/defined_above/program_events.h"

#include "engine/core/defined_above/secure_mode_checks.h"
#include "engine/core/global_names.h"
#include "engine/core/invocation.h"
#include "engine/core/keyword_ids.h"
#include "engine/core/secure_mode.h"
#include "engine/core/services.h"
#include "engine/exec/context.h"
#include "engine/exec/variables/variable.h"
#include "engine/objects/card.h"
#include "engine/objects/dispatcher.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/stack/stack.h"
#include "engine/program/run_loop.h"
#include "engine/system/files.h"
#include "engine/system/services.h"
#include "foundation/string.h"

#include <optional>
#include <utility>

namespace {

constexpr size_t kCodeLength = 4;
constexpr std::string_view kDirectObject = "----";
constexpr std::string_view kErrorText = "errs";
constexpr std::string_view kDoScript = "miscdosc";
constexpr std::string_view kEvaluate = "misceval";

constexpr int kHandlerFailed = -1702;
constexpr int kNotHandled = -1708;

struct Event {
    std::string name;           // The class and then the id.
    VxOwnedString directObject; // Null when there is none.
    uint32_t returnId;

    VxOwnedString eventClass() const { return VxStringFromNative(name.substr(0, kCodeLength)); }
    VxOwnedString id() const { return VxStringFromNative(name.substr(kCodeLength)); }
};

struct Reply {
    std::string keyword;
    VxOwnedString text;
};

std::optional<Event> currentEvent; // Stays after its handler has returned.
Reply pendingReply;

const VxShutdownStep forgetEvents{VxShutdownStage::Variables, [] {
                                      currentEvent.reset();
                                      pendingReply = {};
                                  }};

Reply answer(VxOwnedString text = VxRetained(kVxEmptyString))
{
    return {std::string(kDirectObject), std::move(text)};
}

Reply failure(int error)
{
    return {std::string(kErrorText), VxStringFormatted("Got error %d when sending Apple event", error)};
}

bool findProgram(VxStringRef program)
{
    const std::u16string path = VxStringConvertToUnicode(Vxcommandpath);
    if (VxStringIsEqualTo(program, VxStringFromUTF16(path.substr(path.rfind('/') + 1)), VxStringOptions::Caseless))
        return true;
    VxResultSetToCString("no such program");
    return false;
}

Event makeEvent(std::string_view name, VxStringRef message)
{
    static uint32_t lastReturnId = 0;
    Event event{std::string(name), nullptr, ++lastReturnId};
    event.name.resize(2 * kCodeLength, ' ');
    const bool namesFile = (name.ends_with("odoc") || name.ends_with("pdoc")) && VxSecureModeCanAccessDisk() &&
                           VxSystemPathExists(message, true);
    if ((!namesFile || !VxSystemResolvePath(message, event.directObject)) && !VxStringIsEmpty(message))
        event.directObject = VxRetained(message);
    return event;
}

Reply runAsScript(const Event& event)
{
    VxCard& card = Vxdefaultstack->ensureCurrentCard();
    const VxObjectPin pin(card);
    VxExecutionContext context(&card);
    VxOwnedValue value;
    if (event.name == kEvaluate)
        card.evalExpression(context, event.directObject, value);
    else if (card.runScriptFragment(event.directObject))
        value = Vxresult->value().box();

    VxOwnedString text;
    return value && !context.hasError() && context.convertToString(value, text) ? answer(text)
                                                                                : failure(kHandlerFailed);
}

// What the engine does with an event that no script wants.
Reply handleByDefault(const Event& event)
{
    if (!event.directObject || !Vxdefaultstack)
        return failure(kNotHandled);
    if (event.name == kDoScript || event.name == kEvaluate)
        return runAsScript(event);
    if (event.name != "aevtodoc" || !VxSecureModeCanAccessDisk())
        return failure(kNotHandled);
    if (VxStack* stack = Vxdispatcher->loadFile(event.directObject))
        stack->open();
    return answer();
}

Reply handle(const Event& event)
{
    if (!VxSecureModeCanUseAppleScript() || event.name.starts_with("tsvc") || event.name == "aevtansr")
        return failure(kNotHandled);
    if (event.name == "aevtquit") {
        VxEngineHandleQuitRequest();
        return answer();
    }

    currentEvent = event;
    Reply outerReply = std::exchange(pendingReply, answer());
    const VxArgument arguments[] = {VxArgument(event.eventClass()), VxArgument(event.id()), VxArgument(kVxEmptyString)};
    const VxExecStatus status = VxEngineSendToDefaultCard(VxNames::AppleEvent, arguments);
    Reply reply = std::exchange(pendingReply, std::move(outerReply));
    if (status == VxExecStatus::Error)
        return failure(kHandlerFailed);
    if (VxExecStatusContinues(status))
        return handleByDefault(event);
    return reply.keyword == kDirectObject || reply.keyword == kErrorText ? reply : answer();
}

// Null when the event has no such thing.
VxOwnedString findByKeyword(const Event& event, std::string_view keyword)
{
    if (keyword.ends_with("evcl"))
        return event.eventClass();
    if (keyword.ends_with("evid"))
        return event.id();
    if (keyword.ends_with("rtid"))
        return VxStringFormatted("%u", event.returnId);
    if (keyword.ends_with("from"))
        return VxRetained(kVxEmptyString);
    if (keyword.empty() && !event.directObject)
        return VxRetained(kVxEmptyString);
    return keyword.empty() || keyword.ends_with(kDirectObject) ? event.directObject : nullptr;
}

} // namespace

void VxSystemSendAppleEvent(VxStringRef message, VxStringRef program, VxStringRef eventOrNull, bool waitForReply)
{
    if (!VxSecureModeCheckAppleScript() || !findProgram(program))
        return;
    const std::string name = eventOrNull ? VxStringConvertToNative(eventOrNull) : std::string(kDoScript);
    const Reply reply = handle(makeEvent(name, message));
    VxResultSetToValue(waitForReply ? reply.text.get() : kVxEmptyString);
}

void VxSystemRequestFromProgram(VxStringRef expression, VxStringRef program, VxOwnedString& value)
{
    value = VxRetained(kVxEmptyString);
    if (!findProgram(program))
        return;
    const Reply reply = handle(makeEvent(kEvaluate, expression));
    if (reply.keyword == kErrorText)
        return VxResultSetToValue(reply.text);
    value = reply.text;
    VxResultSetToEmpty();
}

void VxSystemReplyAppleEvent(VxStringRef reply, VxStringRef keywordOrNull, bool isError)
{
    pendingReply.text = VxRetained(reply);
    if (keywordOrNull != nullptr)
        pendingReply.keyword = VxStringConvertToNative(keywordOrNull).substr(0, kCodeLength);
    else
        pendingReply.keyword = isError ? kErrorText : kDirectObject;
}

void VxSystemGetAppleEventParameter(VxStringRef keyword, VxAppleEventWord part, VxOwnedString& value)
{
    if (!currentEvent) {
        value = VxRetained(VxSTR("No current Apple event"));
        return;
    }
    switch (part) {
    case VxAppleEventWord::Class: value = findByKeyword(*currentEvent, "evcl"); break;
    case VxAppleEventWord::Id: value = findByKeyword(*currentEvent, "evid"); break;
    case VxAppleEventWord::ReturnId: value = findByKeyword(*currentEvent, "rtid"); break;
    case VxAppleEventWord::Sender: value = findByKeyword(*currentEvent, "from"); break;
    case VxAppleEventWord::Data: value = findByKeyword(*currentEvent, VxStringConvertToNative(keyword)); break;
    case VxAppleEventWord::AppleEvent: value.reset(); break;
    }
    if (!value)
        value = VxRetained(VxSTR("not found"));
}
