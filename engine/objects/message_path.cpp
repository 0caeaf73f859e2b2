// Sending messages to objects, and the part of the message path that all objects share.

#include "engine/objects/message_path.h"

#include "engine/core/defined_above/screen_device.h"
#include "engine/core/engine_state.h"
#include "engine/core/error_list.h"
#include "engine/core/global_names.h"
#include "engine/core/settings/input.h"
#include "engine/core/tool_id.h"
#include "engine/core/util/scoped_value.h"
#include "engine/exec/context.h"
#include "engine/exec/debugger/debugger.h"
#include "engine/objects/object.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/parent_script.h"
#include "engine/objects/script_lists.h"
#include "engine/objects/stack/stack.h"
#include "foundation/string.h"

constinit VxMessageTarget Vxtarget;

namespace {

// What a message changes for as long as it is under way.
class MessageScope {
public:
    // Without a target, the default stack and the target stay as they are.
    MessageScope(VxObject* target, bool handlersMayChangeStack)
        : m_target(Vxtarget, target != nullptr ? VxMessageTarget{target->weakHandle()} : Vxtarget),
          m_dynamicPath(Vxdynamicpath),
          m_outerStack(VxHandleOf<VxStack>::of(Vxdefaultstack)),
          m_handlersMayChangeStack(target != nullptr && handlersMayChangeStack)
    {
        if (target != nullptr)
            Vxdefaultstack = target->getStack();
        // A message mostly goes to an object of the default stack, whose handle is at hand.
        m_stack = Vxdefaultstack == m_outerStack.get() ? m_outerStack : VxHandleOf<VxStack>::of(Vxdefaultstack);
    }

    ~MessageScope()
    {
        if (!m_handlersMayChangeStack || !m_stack || m_stack == Vxdefaultstack)
            Vxdefaultstack = m_outerStack ? m_outerStack.get() : Vxbasedefaultstack;
    }

private:
    VxScopedValue<VxMessageTarget> m_target;
    VxScopedValue<bool> m_dynamicPath;
    VxHandleOf<VxStack> m_outerStack;
    VxHandleOf<VxStack> m_stack;
    bool m_handlersMayChangeStack;
};

bool isBrowsed(const VxObject& object)
{
    return object.getStack()->getEffectiveTool(object) == VxTool::Browse;
}

// Whether a "before" or "after" handler has settled the fate of its message.
bool endsMessage(VxExecStatus status)
{
    return status == VxExecStatus::Error || status == VxExecStatus::ExitToTop;
}

// parseScript's answer where it would change nothing: a script parsed already, or none and nothing known of it. Each
// object on the path is asked for every message, so the call is saved for the common case.
[[gnu::always_inline]] inline bool ensureParsed(VxObject& object)
{
    if (object.getHandlerCache(VxHandlerCache::ParseFailed) || object.getOwner() == nullptr)
        return object.parseScript(true);
    if (VxStringIsEmpty(object.getScript()))
        return object.getHandlerCache(0xff) ? object.parseScript(true) : true;
    return object.getHandlerList() != nullptr || object.parseScript(true);
}

// Whether ensureParsed would leave the object as it is.
bool isSettled(const VxObject& object)
{
    if (object.getHandlerCache(VxHandlerCache::ParseFailed) || object.getOwner() == nullptr)
        return false;
    if (VxStringIsEmpty(object.getScript()))
        return !object.getHandlerCache(0xff);
    return object.getHandlerList() != nullptr;
}

// findPublicHandler's answer without parsing: true also when it would have to parse first.
bool mayFindPublicHandler(const VxObject& object, VxHandlerKind kind, VxNameRef message)
{
    if (!isSettled(object))
        return true;
    const VxScriptHandlerList* script = object.getHandlerList();
    const VxScriptHandler* handler = script ? VxHandlerListFindHandler(*script, kind, message) : nullptr;
    return handler != nullptr && !VxHandlerIsPrivate(*handler);
}

// Whether a walk of the object's behaviours for the kind could run a handler or parse a script. Most behaviours have
// no before and after handlers, which each command message to their objects looks for.
bool behavioursMayHandle(const VxParentScriptUse* use, VxHandlerKind kind, VxNameRef message)
{
    for (; use && use->getParentObject(); use = use->getChild()) {
        if (mayFindPublicHandler(*use->getParentObject(), kind, message))
            return true;
    }
    return false;
}

// After ensureParsed.
VxScriptHandler* findParsedPublicHandler(const VxObject& object, VxHandlerKind kind, VxNameRef message)
{
    const VxScriptHandlerList* script = object.getHandlerList();
    VxScriptHandler* handler = script ? VxHandlerListFindHandler(*script, kind, message) : nullptr;
    return handler != nullptr && !VxHandlerIsPrivate(*handler) ? handler : nullptr;
}

VxScriptHandler* findPublicHandler(VxObject& object, VxHandlerKind kind, VxNameRef message)
{
    ensureParsed(object);
    return findParsedPublicHandler(object, kind, message);
}

// Handlers may change the behaviours that are being walked.
std::shared_ptr<VxParentScriptUse> hold(VxParentScriptUse* use)
{
    return use ? use->shared_from_this() : nullptr;
}

VxExecStatus deliver(VxObject& object, VxNameRef message, VxArguments arguments)
{
    if (Vxscreen->checkAbortKey()) {
        Vxerrorobject = &object;
        return VxExecStatus::Error;
    }
    Vxdebugcontext = kVxNoDebugContext;
    const VxExecStatus status = VxUtilSendToFrontScripts(VxHandlerKind::Command, message, arguments);
    if (!VxExecStatusContinues(status) || (Vxstoppedstack && Vxstoppedstack == object.getStack()))
        return status;
    return VxExecStatusCombine(status, object.handle(VxHandlerKind::Command, message, arguments, &object));
}

const char* wordOf(VxHandlerKind kind)
{
    switch (kind) {
    case VxHandlerKind::Command: return "message";
    case VxHandlerKind::Function: return "function";
    case VxHandlerKind::GetProp: return "getprop";
    case VxHandlerKind::SetProp: return "setprop";
    case VxHandlerKind::Before: return "before";
    case VxHandlerKind::After: return "after";
    }
    return "undefined";
}

// The message as a line of script: its name, then its arguments between commas.
bool writeAsStatement(VxNameRef message, VxArguments arguments, VxOwnedString& statement)
{
    VxExecutionContext context;
    if (!VxStringMutableCopy(VxNameGetString(message), statement.out()))
        return false;
    char16_t separator = u' ';
    for (const VxArgument& argument : arguments) {
        VxOwnedString text;
        if (!context.convertExecValue(argument.getBoundExecValue(context), text) ||
            !VxStringAppendChar(statement, std::exchange(separator, u',')) || !VxStringAppend(statement, text))
            return false;
    }
    return true;
}

} // namespace

VxExecStatus VxObject::sendMessage(VxNameRef message, VxArguments arguments, bool changeDefaultStack, bool send,
                                   bool force)
{
    if (Vxexittop || Vxlockmessages || getState(VxObjectState::NoMessages) || m_owner == nullptr)
        return VxExecStatus::NotHandled;
    if (isDisabled() && !send && !force && isBrowsed(*this))
        return VxExecStatus::NotHandled;

    const VxObjectPin pin(*this);
    VxExecStatus status;
    {
        const MessageScope scope(changeDefaultStack ? this : nullptr, send);
        Vxdynamicpath = false;
        status = deliver(*this, message, arguments);
    }

    // Whoever uses "send" deals with the result and with the errors afterwards.
    if (status != VxExecStatus::Error || Vxerrorlock > 0 || Vxtrylock > 0) {
        if (!send)
            Vxresult->clear();
    } else if (Vxnoui) {
        Vxexecerrors.printFirstPosition("execution");
        if (!send)
            Vxexecerrors.clear();
    } else if (!send) {
        sendErrorDialog();
    }
    return status;
}

VxExecStatus VxObject::sendMessageWithValues(VxNameRef message, std::initializer_list<VxValueRef> values)
{
    VxArgumentList arguments;
    arguments.reserve(values.size());
    for (const VxValueRef value : values)
        arguments.add(value);
    return sendMessage(message, arguments);
}

VxExecStatus VxObject::sendMessageWithNumbers(VxNameRef message, std::initializer_list<int64_t> numbers)
{
    VxArgumentList arguments;
    arguments.reserve(numbers.size());
    for (const int64_t number : numbers)
        arguments.add(static_cast<double>(number));
    return sendMessage(message, arguments);
}

VxExecStatus VxObject::sendMessageIfHandled(uint8_t handlerCacheBit, VxNameRef message)
{
    const VxObjectPin pin(*this);
    const auto handles = [&](VxObject& object) {
        const VxObjectPin parsed(object);
        return object.parseScript(true) && object.getHandlerCache(handlerCacheBit);
    };

    bool handled = handles(*this);
    for (auto use = m_parentScriptUse; !handled && use && use->getParentObject(); use = hold(use->getChild()))
        handled = handles(*use->getParentObject());
    return handled ? sendMessage(message) : VxExecStatus::Normal;
}

VxExecStatus VxObject::dispatchHandler(VxHandlerKind kind, VxNameRef message, VxArguments arguments)
{
    const VxObjectPin pin(*this);
    const MessageScope scope(this, true);
    const VxExecStatus status = VxUtilSendToFrontScripts(kind, message, arguments);
    Vxdynamicpath = Vxdynamiccard.isValid();
    return VxExecStatusContinues(status) ? VxExecStatusCombine(status, handle(kind, message, arguments, this)) : status;
}

VxExecStatus VxObject::handle(VxHandlerKind kind, VxNameRef message, VxArguments arguments, VxObject* passingObject)
{
    const VxObjectPin pin(*this);
    VxExecStatus status = handleSelf(kind, message, arguments);
    if (passingObject != nullptr && VxExecStatusContinues(status) && m_owner != nullptr)
        status = VxExecStatusCombine(status, m_owner->handle(kind, message, arguments, this));
    return noteErrorObject(status);
}

VxExecStatus VxObject::handleSelf(VxHandlerKind kind, VxNameRef message, VxArguments arguments)
{
    const auto surround = [&](VxHandlerKind side) {
        const bool applies = kind == VxHandlerKind::Command && m_parentScriptUse;
        return applies ? handleAround(side, message, arguments) : VxExecStatus::NotHandled;
    };

    // An exit to top is no status (the handler that ran it ends normally), so the flag itself says that the message
    // stops: whatever would run after that handler, on this object or its behaviours, does not.
    ensureParsed(*this);
    VxExecStatus status = VxExecStatus::NotHandled;
    if (!m_parentScriptUse) [[likely]] {
        // Nothing runs before the object's own handler, which is found in the script as it has just been made.
        if (Vxexittop)
            return VxExecStatus::NotHandled;
        if (VxScriptHandler* handler = findParsedPublicHandler(*this, kind, message))
            status = execHandler(*handler, arguments);
        // A handler that gave the object behaviours leaves the message to them as well.
        if (!m_parentScriptUse) [[likely]]
            return status;
    } else {
        if (const VxExecStatus before = surround(VxHandlerKind::Before); endsMessage(before) || Vxexittop)
            return before;
        if (VxScriptHandler* handler = findPublicHandler(*this, kind, message))
            status = execHandler(*handler, arguments);
    }
    if (m_parentScriptUse && VxExecStatusContinues(status) && !Vxexittop)
        status = VxExecStatusCombine(status, handleInParentScripts(kind, message, arguments));
    if (status == VxExecStatus::Error || Vxexittop)
        return status;

    const VxExecStatus after = surround(VxHandlerKind::After);
    return endsMessage(after) ? after : status;
}

bool VxObject::mayHandle(VxHandlerKind kind, VxNameRef message, const VxObject* passingObject)
{
    return mayHandleSelf(kind, message) ||
           (passingObject != nullptr && m_owner != nullptr && m_owner->mayHandle(kind, message, this));
}

// What handleSelf would find. Before and after handlers are left to handleSelf itself.
bool VxObject::scriptsMayHandle(VxHandlerKind kind, VxNameRef message)
{
    if (kind == VxHandlerKind::Command || mayFindPublicHandler(*this, kind, message))
        return true;
    for (const VxParentScriptUse* use = m_parentScriptUse.get(); use && use->getParentObject(); use = use->getChild()) {
        if (mayFindPublicHandler(*use->getParentObject(), kind, message))
            return true;
    }
    return false;
}

VxExecStatus VxObject::handleAround(VxHandlerKind side, VxNameRef message, VxArguments arguments)
{
    if (!behavioursMayHandle(m_parentScriptUse.get(), side, message))
        return VxExecStatus::NotHandled;
    return handleInParentScripts(side, message, arguments);
}

VxExecStatus VxObject::handleInParentScripts(VxHandlerKind kind, VxNameRef message, VxArguments arguments)
{
    VxExecStatus status = VxExecStatus::NotHandled;
    for (auto use = m_parentScriptUse; use && use->getParentObject() && VxExecStatusContinues(status) && !Vxexittop;
         use = hold(use->getChild())) {
        VxObject& parent = *use->getParentObject();
        const VxObjectPin pin(parent);
        if (VxScriptHandler* handler = findPublicHandler(parent, kind, message))
            status = execHandler(*handler, arguments, use.get());
    }
    return status;
}

void VxObject::sendErrorDialog()
{
    VxObject& culprit = Vxerrorobject ? *Vxerrorobject.get() : *this;
    VxOwnedString parseErrors;
    if (!Vxparseerrors.isEmpty()) {
        parseErrors = culprit.describeParseErrors();
        Vxparseerrors.clear();
    }
    Vxscreen->delayMessage(Vxerrorlockobject ? *Vxerrorlockobject.get() : culprit, VxNames::ErrorDialog,
                           Vxexecerrors.copyAsString(), parseErrors);
    Vxexecerrors.clear();
}

void VxObject::sendMessageTrace(VxHandlerKind kind, VxNameRef message, bool handled)
{
    const VxScopedValue untraced(Vxmessagemessages, false);
    VxExecValue result = Vxresult->take();
    sendMessageWithValues(handled ? VxNames::MessageHandled : VxNames::MessageNotHandled,
                          {VxStringFromNative(wordOf(kind)), message});
    Vxresult->assign(std::move(result));
}

void VxObject::timer(VxNameRef message, VxArguments arguments)
{
    const VxObjectPin pin(*this);
    const bool isIdle = VxNameIsEqualToCaseless(message, VxNames::Idle);
    if (isIdle && !(isOpen() && getHandlerCache(VxHandlerCache::Idle) && isBrowsed(*this)))
        return;

    Vxmessagepassed = false;
    const VxExecStatus status = sendMessage(message, arguments, true, true);
    if (status == VxExecStatus::Error) {
        if (VxNameIsEqualToCaseless(message, VxNames::ErrorDialog))
            Vxexecerrors.clear();
        else
            sendErrorDialog();
    } else if (isIdle) {
        Vxscreen->addTimer(*this, VxNames::Idle, Vxidlerate);
    } else if (status == VxExecStatus::NotHandled && !Vxmessagepassed && Vxscreen != nullptr &&
               Vxscreen->isFiringScriptMessage()) {
        // What the engine queues, such as an error dialog with the text of a thrown value, is never run as script.
        runMessageAsStatement(message, arguments);
    }
}

bool VxObject::runMessageAsStatement(VxNameRef message, VxArguments arguments)
{
    const VxScriptHandler* handler = findHandler(VxHandlerKind::Command, message);
    VxOwnedString statement;
    return (handler == nullptr || !VxHandlerIsPrivate(*handler)) && writeAsStatement(message, arguments, statement) &&
           runScriptFragment(statement);
}
