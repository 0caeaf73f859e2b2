// Properties as the engine's own code reads and writes them, and custom properties with their handlers.

#include "engine/core/engine_state.h"
#include "engine/core/machine_stack.h"
#include "engine/core/run_state.h"
#include "engine/core/util/scoped_value.h"
#include "engine/exec/context.h"
#include "engine/exec/variables/variable.h"
#include "engine/objects/message_path.h"
#include "engine/objects/object.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/property_set.h"
#include "engine/objects/script_lists.h"
#include "engine/script/handler.h"
#include "foundation/array.h"
#include "foundation/name.h"
#include "foundation/number.h"
#include "foundation/string.h"

template<typename Type>
bool VxObject::getPropertyAs(VxExecutionContext& context, uint32_t part, VxPropertyId property, bool effective,
                             Type& result)
{
    VxExecValue value;
    if (getProperty(context, part, property, nullptr, effective, value))
        return context.convertExecValue(value, result);
    // A false result must come with an error in the context. One already thrown is kept, as it
    // says more than the general one.
    if (!context.hasError())
        context.setError();
    return false;
}

// The template's body is visible only in this file, so a caller can use just the types listed
// here; a new type needs its own line.
template bool VxObject::getPropertyAs(VxExecutionContext&, uint32_t, VxPropertyId, bool, bool&);
template bool VxObject::getPropertyAs(VxExecutionContext&, uint32_t, VxPropertyId, bool, int32_t&);
template bool VxObject::getPropertyAs(VxExecutionContext&, uint32_t, VxPropertyId, bool, uint32_t&);
template bool VxObject::getPropertyAs(VxExecutionContext&, uint32_t, VxPropertyId, bool, double&);
template bool VxObject::getPropertyAs(VxExecutionContext&, uint32_t, VxPropertyId, bool, VxPoint&);
template bool VxObject::getPropertyAs(VxExecutionContext&, uint32_t, VxPropertyId, bool, VxOwnedNumber&);
template bool VxObject::getPropertyAs(VxExecutionContext&, uint32_t, VxPropertyId, bool, VxOwnedString&);
template bool VxObject::getPropertyAs(VxExecutionContext&, uint32_t, VxPropertyId, bool, VxOwnedArray&);
template bool VxObject::getPropertyAs(VxExecutionContext&, uint32_t, VxPropertyId, bool, VxOwnedValue&);

bool VxObject::setPropertyToExecValue(VxExecutionContext& context, uint32_t part, VxPropertyId property, bool effective,
                                      VxExecValue value)
{
    if (setProperty(context, part, property, nullptr, effective, std::move(value)))
        return true;
    context.setError();
    return false;
}

bool VxObject::setPropertyFromText(VxPropertyId property, VxStringRef text)
{
    // The context is local, so the caller learns of a failure only from the result and not which
    // error it was.
    VxExecutionContext context;
    return setPropertyTo(context, 0, property, false, VxRetained(text));
}

// The message has the name of the set, with the property as its argument; in the default set, that of the property.
VxExecStatus VxObject::sendPropertyMessage(VxExecutionContext& context, VxHandlerKind kind, VxNameRef setName,
                                           VxNameRef property, VxValueRef newValue)
{
    // With this status the callers go on to the stored property, as they do when a message was
    // sent and nobody took it.
    if (propertyMessageGoesUnheard(context, kind, setName, property))
        return VxExecStatus::NotHandled;
    const bool inDefaultSet = VxNameIsEmpty(setName);
    return offerPropertyMessage(context, kind, inDefaultSet ? property : setName,
                                inDefaultSet ? kVxEmptyName : property, newValue);
}

bool VxObject::propertyMessageGoesUnheard(const VxExecutionContext& context, VxHandlerKind kind, VxNameRef setName,
                                          VxNameRef property)
{
    // A true result promises that sending would reach no handler. False promises nothing: it only
    // means that the message has to be sent to find out.
    const VxNameRef message = VxNameIsEmpty(setName) ? property : setName;
    // Lets a handler read or store the property it handles: without this, a setProp handler that
    // sets its own property would call itself again. Only the name is compared, so a handler of
    // another kind with that name counts too.
    const bool isOwnHandler =
        context.object() == this && context.handler() && VxNameIsEqualToCaseless(context.handler()->name(), message);
    if (Vxlockmessages || isOwnHandler)
        return true;
    // Most custom properties have no handler anywhere; then nothing on the way needs setting up.
    return !Vxdynamicpath && Vxdefaultstack && !Vxfrontscripts.mayHandle(kind, message) &&
           pathIgnoresPropertyMessage(kind, message);
}

VxExecStatus VxObject::offerPropertyMessage(VxExecutionContext& context, VxHandlerKind kind, VxNameRef message,
                                            VxNameRef firstArgument, VxValueRef newValue)
{
    // The array has room for the new value in either case, but a getProp message counts only the
    // first argument.
    VxArgument both[] = {VxArgument(VxValueOf(firstArgument)), {}};
    both[1].valueSlot().setValueRef(newValue);
    const VxArguments arguments(both, kind == VxHandlerKind::SetProp ? 2 : 1);

    // These scopes must last until the handlers have run, which then see this object as the target
    // and its stack as the default stack.
    const VxDefaultStackScope defaultStack(getStack());
    const VxScopedValue target(Vxtarget, VxMessageTarget{weakHandle()});
    const VxExecutionStackEntry caller(context, context.line(), context.column());
    // Front scripts come first; the object and the rest of its path get the message only if the
    // status lets it continue.
    const VxExecStatus status = VxUtilSendToFrontScripts(kind, message, arguments);
    return VxExecStatusContinues(status) ? handle(kind, message, arguments, this) : status;
}

namespace {

// The bits are combined in a finding: 1 means known to be unheard as getProp, 2 as setProp, and 3
// as both.
constexpr uint8_t propertyKindBit(VxHandlerKind kind)
{
    return kind == VxHandlerKind::GetProp ? 1 : 2;
}

} // namespace

bool VxObject::pathIgnoresPropertyMessage(VxHandlerKind kind, VxNameRef message)
{
    // The walk also answers for tracing messages and for the recursion limit, which it reaches deeper down than here:
    // near the limit it is left to decide.
    constexpr uintptr_t kWalkDepth = 4096;
    // When this is false, remembered findings are neither used nor added, and the walk is made in
    // full.
    const bool mayRemember = !Vxmessagemessages && VxMachineStackPosition() >= Vxrecursionfloor + kWalkDepth;
    if (const QuietPath* quiet = m_quietPath.get(); mayRemember && quiet != nullptr && quiet->holds()) {
        for (const QuietPath::Finding& finding : quiet->findings) {
            // Compares the name reference itself, so the same name in other letter case may miss
            // here. A miss costs a walk but cannot give a wrong answer.
            if (finding.message == message) {
                if ((finding.kinds & propertyKindBit(kind)) != 0)
                    return true;
                // The message is known, but only for the other kind, so the path still has to be
                // walked for this one.
                break;
            }
        }
    }
    return walkPathForPropertyMessage(kind, message, mayRemember);
}

bool VxObject::walkPathForPropertyMessage(VxHandlerKind kind, VxNameRef message, bool mayRemember)
{
    // A possible handler is not remembered; only silence is, so a message that may be heard walks
    // the path each time.
    if (mayHandle(kind, message, this))
        return false;
    if (!mayRemember)
        return true;

    if (!m_quietPath)
        m_quietPath = std::make_unique<QuietPath>();
    QuietPath& quiet = *m_quietPath;
    // Findings hold only for the generations they were made under. When either has moved on, all
    // are cleared before the new generations are recorded, or old answers would pass as current.
    if (!quiet.holds()) {
        for (QuietPath::Finding& finding : quiet.findings)
            finding = {};
        quiet.paths = Vxmessagepathgeneration;
        quiet.controls = VxControlCounts::generation();
        quiet.oldest = 0;
    }
    QuietPath::Finding* finding = nullptr;
    for (QuietPath::Finding& each : quiet.findings) {
        if (each.message == message) {
            finding = &each;
            break;
        }
    }
    if (finding == nullptr) {
        // The slots are reused in turn, so a new message overwrites the oldest finding. Retaining
        // the name keeps its reference from being reused for another name while it is compared
        // against.
        finding = &quiet.findings[quiet.oldest];
        quiet.oldest = (quiet.oldest + 1) % QuietPath::kMessages;
        *finding = {VxRetained(message), 0};
    }
    // Adds to what is known: a finding with 1 for getProp becomes 3 once setProp is found unheard
    // too.
    finding->kinds |= propertyKindBit(kind);
    return true;
}

bool VxObject::getCustomProperty(VxExecutionContext& context, VxNameRef setName, VxNameRef property, VxExecValue& value)
{
    // A handler may delete this object, which is still needed below for its stored properties.
    const VxObjectPin pin(*this);
    const VxExecStatus status = sendPropertyMessage(context, VxHandlerKind::GetProp, setName, property, nullptr);
    // A handler took the message, so its result is the value and the stored property is not
    // consulted.
    if (status == VxExecStatus::Normal) {
        value = Vxresult->value();
        return true;
    }
    // The message ended in some other way, such as an error, so there is no value to give.
    if (!VxExecStatusContinues(status))
        return false;

    const VxObjectPropertySet* set = findCustomPropertySet(setName, false);
    VxValueRef stored = nullptr;
    // A missing set or element is no failure: the property reads as empty and the result is still
    // true.
    value.setValueRef(set && set->fetchElement(context, property, stored) ? stored : kVxEmptyString);
    return true;
}

bool VxObject::setCustomProperty(VxExecutionContext& context, VxNameRef setName, VxNameRef property,
                                 const VxExecValue& value)
{
    // A number that no handler is given, as a count or a sum kept in a property, needs no box of its own.
    if (value.isDouble() && propertyMessageGoesUnheard(context, VxHandlerKind::SetProp, setName, property) &&
        setHeldNumberProperty(context, setName, property, value.asDouble()))
        return true;

    // Converted before the message is sent, so that the handler and the store below get the same
    // value.
    VxOwnedValue newValue;
    if (!context.convertExecValue(value, newValue))
        return false;

    const VxObjectPin pin(*this);
    const VxExecStatus status = sendPropertyMessage(context, VxHandlerKind::SetProp, setName, property, newValue);
    // A handler that took the message replaces the storing: nothing is written here unless the
    // handler sets the property itself.
    if (!VxExecStatusContinues(status))
        return status == VxExecStatus::Normal;

    // Unlike reading, writing creates the set when there is none.
    VxObjectPropertySet* set = ensureCustomPropertySet(setName, false);
    return set && set->storeElement(context, property, newValue);
}

bool VxObject::setHeldNumberProperty(const VxExecutionContext& context, VxNameRef setName, VxNameRef property,
                                     double number)
{
    const VxObjectPropertySet* set = findCustomPropertySet(setName, false);
    VxValueRef* slot = nullptr;
    // Works only on an element that already holds a number. A new property, or one holding text,
    // returns false with nothing changed, and setCustomProperty stores it the ordinary way.
    if (set == nullptr || !VxArrayFindSlot(set->getProperties(), context.caseSensitive(), property, slot) ||
        VxValueGetTypeCode(*slot) != VxValueTypeCode::Number)
        return false;
    // The slot holds the set's own reference, which the new number takes the place of.
    auto held = static_cast<VxNumberRef>(*slot);
    // The number may come back as a different object, so the slot has to be written again
    // afterwards. On failure it is not written, and the caller falls back to a full store.
    if (!VxNumberReplaceWithReal(held, number))
        return false;
    *slot = held;
    return true;
}
