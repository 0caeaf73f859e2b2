// An object's script: parsing it, and running its handlers and other text on the object's behalf.

#include "engine/core/defined_above/screen_device.h"
#include "engine/core/engine_state.h"
#include "engine/core/error_list.h"
#include "engine/core/global_names.h"
#include "engine/core/settings/input.h"
#include "engine/core/util/scoped_value.h"
#include "engine/exec/context.h"
#include "engine/exec/control/recursion_limit.h"
#include "engine/exec/debugger/debugger.h"
#include "engine/objects/card.h"
#include "engine/objects/message_path.h"
#include "engine/objects/object.h"
#include "engine/objects/parent_script.h"
#include "engine/objects/stack/stack.h"
#include "engine/script/handler.h"
#include "engine/script/handler_list.h"
#include "foundation/string.h"

namespace VxParseErrors {
constexpr VxParseError InObject{1};
} // namespace VxParseErrors

namespace {

// Before and after handlers count as well as commands, but a private command does not, since it
// can't be reached by a message from outside its script. An object without a list handles nothing.
bool handlesMessage(const VxScriptHandlerList* list, VxNameRef name)
{
    if (list == nullptr)
        return false;
    const VxScriptHandler* command = list->findHandler(VxHandlerKind::Command, name);
    return (command != nullptr && !command->isPrivate()) || list->findHandler(VxHandlerKind::Before, name) ||
           list->findHandler(VxHandlerKind::After, name);
}

// Sets one bit for each listed message that the script handles, so that a test of the cache can
// stand in for a search of the list. A script with handlers for idle and openControl gives Idle |
// OpenControl.
uint8_t handlerCacheOf(const VxScriptHandlerList& list)
{
    const std::pair<VxNameRef, uint8_t> cachedMessages[] = {
        {VxNames::Idle, VxHandlerCache::Idle},
        {VxNames::MouseWithin, VxHandlerCache::MouseWithin},
        {VxNames::MouseStillDown, VxHandlerCache::MouseStillDown},
        {VxNames::PreOpenControl, VxHandlerCache::PreOpenControl},
        {VxNames::OpenControl, VxHandlerCache::OpenControl},
        {VxNames::CloseControl, VxHandlerCache::CloseControl},
        {VxNames::ResizeControl, VxHandlerCache::ResizeControl},
    };
    uint8_t cache = 0;
    for (const auto& [message, bit] : cachedMessages) {
        if (handlesMessage(&list, message))
            cache |= bit;
    }
    return cache;
}

// Text that has been wrapped in a handler of its own.
class Fragment {
public:
    // Members are destroyed in reverse order, so the handler list, which was parsed for the
    // object, goes before the pin is let go.
    explicit Fragment(VxObject& object) : m_object(object), m_pin(object) {}

    // Parses into the fragment's own list, which leaves the object's script and handlers alone.
    // The handler found points into that list and lives no longer than the fragment. Only after
    // true may run() be called, since it uses the handler without a test.
    bool parse(VxStringRef script, VxNameRef name)
    {
        m_handler = m_list.parse(&m_object, script) ? m_list.findHandler(VxHandlerKind::Command, name) : nullptr;
        return m_handler != nullptr;
    }

    // The context is taken by value, so setting the handler here leaves the caller's context on
    // its own handler.
    VxExecStatus run(VxExecutionContext context)
    {
        const VxScopedValue target(Vxtarget, {&m_object});
        const VxScopedValue noDialogs(Vxlockerrors, true);
        context.setHandler(&m_list, m_handler);
        return VxEnsureRecursionAllowed(&m_object) ? m_handler->exec(context, {}) : VxExecStatus::Error;
    }

private:
    VxObject& m_object;
    VxObjectPin m_pin;
    VxScriptHandlerList m_list;
    VxScriptHandler* m_handler = nullptr;
};

} // namespace

// False means that the script is broken, now or from an earlier attempt. Force parses again
// despite an earlier failure or an existing list; report sends the parsing error message.
bool VxObject::parseScript(bool report, bool force)
{
    // Without this, every findHandler() on a broken script would parse it again, since a failure
    // leaves no list behind.
    if (!force && getHandlerCache(VxHandlerCache::ParseFailed))
        return false;
    if (VxStringIsEmpty(m_script) || m_owner == nullptr) {
        if (m_handlerCache != 0)
            VxNoteMessagePathChange();
        m_handlerCache = 0;
        return true;
    }
    // Even a forced parse leaves the list alone while one of its handlers runs, because parsing
    // refills the same list and would pull the handler from under its execution.
    if (m_handlerList && (!force || isRunningHandler()))
        return true;

    VxNoteMessagePathChange();

    // The new script may no longer handle idle. The timer is added again below if it does and the
    // object is open.
    Vxscreen->cancelMessageObject(*this, VxNames::Idle);
    if (!m_handlerList)
        m_handlerList = VxHandlerListCreate();
    if (m_handlerList->parse(this, m_script)) {
        m_handlerCache = handlerCacheOf(*m_handlerList);
        if (getHandlerCache(VxHandlerCache::Idle) && isOpen())
            Vxscreen->addTimer(*this, VxNames::Idle, Vxidlerate);
        return true;
    }

    // Assigned, not added, so the bits of the messages that the previous script handled go too.
    m_handlerCache = VxHandlerCache::ParseFailed;
    m_handlerList.reset();
    if (report) {
        // Copied before the message is sent: describeParseErrors() adds an entry to the global
        // list, and the handlers that run may change it further.
        const VxErrorList errors = Vxparseerrors;
        // Without a user interface, a broken script that no handler heard of would go unnoticed.
        if (VxExecStatusContinues(sendMessageWithValues(VxNames::ScriptParsingError, {describeParseErrors()})) &&
            Vxnoui)
            errors.printFirstPosition("parsing");
        Vxparseerrors.clear();
    }
    return false;
}

VxOwnedString VxObject::describeParseErrors() const
{
    Vxparseerrors.addWithValue(VxParseErrors::InObject, 0, 0, getLongId());
    return Vxparseerrors.copyAsString();
}

// Parses on first use and without a report, so a broken script simply yields null.
VxScriptHandler* VxObject::findHandler(VxHandlerKind kind, VxNameRef name)
{
    if (!m_handlerList)
        parseScript(false);
    return m_handlerList ? m_handlerList->findHandler(kind, name) : nullptr;
}

// Looks at the object's own handlers first, then along its parent scripts, and stops at the first
// hit or at a use that has no parent object.
bool VxObject::handlesInChain(VxNameRef name)
{
    bool handled = handlesMessage(getHandlerList(), name);
    for (auto* use = getParentScriptUse(); !handled && use && use->getParentObject(); use = use->getChild())
        handled = handlesMessage(use->getParentObject()->getHandlerList(), name);
    return handled;
}

// A handler from a parent script still runs for this object. The two scopes mark both the use and
// the object that owns the handler's list as running for as long as the call lasts.
VxExecStatus VxObject::execHandler(VxScriptHandler& handler, VxArguments arguments, VxParentScriptUse* use)
{
    if (use == nullptr) [[likely]]
        return runHandler(handler, arguments, nullptr);
    const VxParentScriptUse::Running runningUse(*use);
    const VxRunningHandlerScope runningParent(*handler.list().object());
    return runHandler(handler, arguments, use);
}

VxExecStatus VxObject::runHandler(VxScriptHandler& handler, VxArguments arguments, VxParentScriptUse* use)
{
    return handler.runFor(*this, arguments, use);
}

// The statement "beep" is parsed as "on message", "beep", "end message". True only for a Normal
// outcome; any other clears the execution errors, and the caller learns more only through the
// status, which may be null.
bool VxObject::runScriptFragment(VxStringRef statement, VxExecStatus* status)
{
    Fragment fragment(*this);
    {
        // The lock ends with this block, so it covers the parsing but not the run.
        const VxErrorLock unreported;
        if (!fragment.parse(VxStringFormatted("on message\n%@\nend message\n", statement), VxNames::Message)) {
            if (status)
                *status = VxExecStatus::Error;
            return false;
        }
    }
    const VxExecStatus outcome = fragment.run(VxExecutionContext(this));
    if (status)
        *status = outcome;
    if (outcome == VxExecStatus::Normal)
        return true;
    Vxexecerrors.clear();
    return false;
}

// The expression 1+2 is run as "return 1+2", and its value is picked up from Vxresult. If it can't
// be parsed or doesn't end normally, the value becomes an error text and the caller's own context
// is set to error.
void VxObject::evalExpression(VxExecutionContext& context, VxStringRef expression, VxOwnedValue& value)
{
    Fragment fragment(*this);
    if (fragment.parse(VxStringFormatted("on eval\nreturn %@\nend eval\n", expression), VxNames::Eval) &&
        fragment.run(context) == VxExecStatus::Normal) {
        value = Vxresult->copyValue();
        return;
    }
    value = VxRetained(VxSTR("Error parsing expression\n"));
    context.setError();
}

void VxObject::editScript(VxStringRef position)
{
    // The message goes to the current card of the object's stack, not to the object, which is
    // named by its long id.
    VxCard& card = getStack()->ensureCurrentCard();
    if (position != nullptr)
        card.sendMessageWithValues(VxNames::EditScript, {getLongId(), position});
    else
        card.sendMessageWithValues(VxNames::EditScript, {getLongId()});
}
