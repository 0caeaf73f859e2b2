/*
 * Lets modules work with script objects through counted references that hold an object handle and
 * a part, not the object itself. The exported functions look the object up again at each use, then
 * pass it to the four internal functions that get, set, send and post. Those turn module values
 * into script values on the way in, and results and property values back on the way out. A send
 * and the questions about whether it was handled share one flag, and results travel through the
 * engine's global result.
 */
#include "modules/engine/script_objects.h"

#include "engine/core/defined_above/screen_device.h"
#include "engine/core/error_list.h"
#include "engine/core/values/module_values.h"
#include "engine/drawing/redraw.h"
#include "engine/exec/context.h"
#include "engine/exec/defined_above/reference_reader.h"
#include "engine/exec/variables/variable.h"
#include "engine/objects/card.h"
#include "engine/objects/dispatcher.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/object_visitor.h"
#include "engine/objects/stack/stack.h"
#include "engine/script/script_reader.h"
#include "foundation/foundation.h"
#include "foundation/hash.h"
#include "vm/modules/support.h"

namespace {

// Written only by VxEngineSendToObject, once a dispatch has ended without an error. A send that
// fails leaves the answer of the one before: after a handled send and then a failing one, this is
// still true. Before the first send it reads as not handled.
bool VxEngineMessageWasHandled = false;

// Null, with an error, when the object is gone.
VxObject* objectOf(VxEngineScriptObjectRef reference)
{
    // Made the first time that an object turns out to be gone, then kept for later calls.
    static VxTypeInfoRef errorType;
    VxObject* object = reference->payload.object.get();
    // If the error type cannot be made, the throw is skipped, so that no error is created from a
    // null type. The caller gets null either way.
    if (object == nullptr && (errorType != nullptr ||
                              VxNamedErrorTypeInfoCreate(VxNAME("com.norvane.engine.ScriptObjectDoesNotExistError"),
                                                         VxNAME("engine"), VxSTR("object does not exist"), errorType)))
        VxErrorCreateAndThrow(errorType);
    return object;
}

// Null, with no error, while access is locked.
VxObject* accessibleObjectOf(VxEngineScriptObjectRef reference)
{
    // The lock is tested first, so that a missing object raises no error while access is locked.
    return VxEngineScriptAccessLock::isHeld() ? nullptr : objectOf(reference);
}

// Returns a null pointer so that callers giving either an owned value or a plain reference can
// throw and return in one statement.
std::nullptr_t throwScriptError()
{
    VxErrorThrowGeneric(VxSTR("script error"));
    return nullptr;
}

VxPropertyId VxEngineLookupPropertyName(VxStringRef name)
{
    const VxErrorLock lock;
    VxScriptReader reader = VxScriptReader::createForText(name);
    const VxKeywordEntry* keyword = reader.nextToken() ? reader.lookup(VxKeywordTable::Factor) : nullptr;
    // The property keyword must be the whole text. With anything after it, the answer is None, and
    // the callers then take the entire text as the name of a custom property.
    const bool isProperty =
        keyword != nullptr && keyword->type == VxTokenType::Property && reader.next() == VxParseStatus::EndOfText;
    return isProperty ? keyword->as<VxPropertyId>() : VxPropertyId::None;
}

// A null list counts as an empty one. On failure the arguments converted so far stay in the
// output, so callers must not use it then.
bool VxEngineMakeParameterList(VxProperListRef values, VxArgumentList& arguments)
{
    for (const VxValueRef element : VxProperListGetElements(values != nullptr ? values : kVxEmptyProperList)) {
        // A reference of its own, because the conversion works on the variable and may leave
        // another value there. The list keeps its element.
        VxOwnedValue value = VxRetained(element);
        if (!VxModuleConvertToScriptValue(value))
            return false;
        arguments.add(value.get());
    }
    return true;
}

// Null when the result is clear. Otherwise the caller gets a reference of its own, which outlasts
// the next clearing of the result.
VxOwnedValue copyResult()
{
    return Vxresult->isClear() ? nullptr : VxRetained(Vxresult->getValueRef());
}

} // namespace

VxTypeInfoRef VxEngineScriptObjectTypeInfo()
{
    // The hash is built from the same two fields that equality compares, and the two must change
    // together. No describe function is given, so VxEngineExecLog logs nothing for such a
    // reference, and VxEngineExecLogWithValues puts "<unknown>" in its place.
    return VxCustomTypeOf<VxEngineScriptObject>({
        .name = "com.norvane.engine.ScriptObject",
        .equal =
            [](auto& left, auto& right) {
                return left.object.identity() == right.object.identity() && left.part == right.part;
            },
        .hash =
            [](auto& reference) { return VxHashPointer(reference.object.identity()) ^ VxHashUInteger(reference.part); },
    });
}

// The part matters only for keyword properties. A custom property is looked up in the object's
// current custom property set, whatever the part.
VxOwnedValue VxEngineGetPropertyOfObject(VxExecutionContext& context, VxStringRef name, VxObject& object, uint32_t part)
{
    const VxObjectPin pin(object);
    VxExecValue found;
    if (const VxPropertyId id = VxEngineLookupPropertyName(name); id != VxPropertyId::None)
        object.getProperty(context, part, id, nullptr, false, found);
    else if (VxOwnedName custom; VxNameCreate(name, custom.out()))
        object.getCustomProperty(context, object.getCustomPropertySetName(), custom, found);
    VxOwnedValue value;
    // The context is asked first, so a failed read is never converted. Either failure reaches the
    // module as the same general script error.
    if (context.hasError() || !context.convertExecValue(found, value))
        return throwScriptError();
    return value;
}

void VxEngineSetPropertyOfObject(VxExecutionContext& context, VxStringRef name, VxObject& object, uint32_t part,
                                 VxValueRef value)
{
    const VxObjectPin pin(object);
    VxOwnedValue converted = VxRetained(value);
    // Converted before anything is set, so a value that cannot be converted leaves the object as
    // it was, with the conversion's failure to report.
    if (!VxModuleConvertToScriptValue(converted))
        return;
    if (const VxPropertyId id = VxEngineLookupPropertyName(name); id != VxPropertyId::None)
        object.setProperty(context, part, id, nullptr, false, VxExecValue(converted));
    else if (VxOwnedName custom; VxNameCreate(name, custom.out()))
        object.setCustomProperty(context, object.getCustomPropertySetName(), custom, VxExecValue(converted));
    if (context.hasError())
        throwScriptError();
}

VxOwnedValue VxEngineSendToObject(bool isFunction, VxStringRef message, VxObject& object, VxProperListRef arguments)
{
    VxOwnedName name;
    VxArgumentList converted;
    // Name and arguments come before the result is cleared, so that a failure here leaves both the
    // result and the handled flag alone.
    if (!VxNameCreate(message, name.out()) || !VxEngineMakeParameterList(arguments, converted))
        return nullptr;
    // Without this, a handler that sets no result would seem to return the result of an earlier
    // one.
    Vxresult->clear();
    const VxExecStatus status =
        object.dispatchHandler(isFunction ? VxHandlerKind::Function : VxHandlerKind::Command, name, converted);
    if (status == VxExecStatus::Error)
        return throwScriptError();
    // Only a normal end counts as handled. Any other status that is not an error still goes on to
    // return the result, which is null if nothing set it.
    VxEngineMessageWasHandled = status == VxExecStatus::Normal;
    return copyResult();
}

// The arguments are converted now, at the time of the post, and handed over with the message.
// Nothing comes back: neither the result nor the handled flag is consulted.
void VxEnginePostToObject(VxStringRef message, VxObject& object, VxProperListRef arguments)
{
    VxOwnedName name;
    VxArgumentList converted;
    if (VxNameCreate(message, name.out()) && VxEngineMakeParameterList(arguments, converted))
        Vxscreen->addMessage(object, name, 0, std::move(converted));
}

// A text that names no object gives a reference that does not exist.
VX_EXPORT VxEngineScriptObjectRef VxEngineExecResolveScriptObject(VxStringRef text)
{
    if (VxEngineScriptAccessLock::isHeld())
        return nullptr;
    const VxErrorLock lock;
    VxObjectPart found;
    // Emptied, so that nothing a failed lookup may have filled in gets into the reference.
    if (!VxExecResolveObjectFromText(text, true, found))
        found = {};
    // Stays null if the reference cannot be made, so null can mean that or a held lock, but not an
    // unknown object.
    VxEngineScriptObjectRef reference = nullptr;
    VxCustomValueMake(reference, {found.object, found.part});
    return reference;
}

VX_EXPORT void VxEngineEvalScriptObjectExists(VxEngineScriptObjectRef reference, bool& exists)
{
    // Asks the handle directly and not through objectOf, since a missing object is an answer here
    // and not an error. The access lock plays no part.
    exists = reference->payload.object.isValid();
}

VX_EXPORT void VxEngineEvalScriptObjectDoesNotExist(VxEngineScriptObjectRef reference, bool& isMissing)
{
    isMissing = !reference->payload.object.isValid();
}

VX_EXPORT void VxEngineExecGetPropertyOfScriptObject(VxStringRef name, VxEngineScriptObjectRef reference,
                                                     VxValueRef& value)
{
    VxExecutionContext context(Vxdefaultstack);
    // While access is locked, or when the object is gone, the output is not written at all. When
    // the read itself fails, it becomes null.
    if (VxObject* object = accessibleObjectOf(reference))
        value = VxEngineGetPropertyOfObject(context, name, *object, reference->payload.part).take();
}

VX_EXPORT void VxEngineExecSetPropertyOfScriptObject(VxValueRef value, VxStringRef name,
                                                     VxEngineScriptObjectRef reference)
{
    VxExecutionContext context(Vxdefaultstack);
    if (VxObject* object = objectOf(reference))
        VxEngineSetPropertyOfObject(context, name, *object, reference->payload.part, value);
}

VX_EXPORT void VxEngineEvalOwnerOfScriptObject(VxEngineScriptObjectRef reference, VxEngineScriptObjectRef& owner)
{
    // A main stack gives a reference to no object, not a null reference. The part is carried over
    // from the given reference to its owner's.
    if (const VxObject* object = objectOf(reference))
        VxCustomValueMake(owner,
                          {Vxdispatcher->isMainStack(object) ? nullptr : object->getOwner(), reference->payload.part});
}

VX_EXPORT void VxEngineEvalChildrenOfScriptObject(VxEngineScriptObjectRef reference, VxProperListRef& children)
{
    VxOwnedProperList list;
    // Each child is given part 0, whatever part the parent's reference has.
    VxEachObjectVisitor append([&](VxObject& object) {
        VxOwned<VxEngineScriptObjectRef> child;
        return VxCustomValueMake(child.out(), {&object}) && VxProperListPushElementOntoBack(list, child.get());
    });
    VxObject* object = objectOf(reference);
    // The order matters: the visitor pushes onto the list, which must exist before the visit
    // starts. The output is written by the last step, so a visit that fails halfway does not hand
    // over a partial list.
    VxModuleFinish(object != nullptr && VxProperListCreateMutable(list.out()) && object->visitChildren(0, 0, append) &&
                   VxProperListCopy(list, children));
}

VX_EXPORT VxValueRef VxEngineExecSendToScriptObjectWithArguments(bool isFunction, VxStringRef message,
                                                                 VxEngineScriptObjectRef reference,
                                                                 VxProperListRef arguments)
{
    // Null has three causes: access is locked, the object is gone, or the handler left no result.
    // Of these, only the missing object raises an error.
    VxObject* object = accessibleObjectOf(reference);
    return object != nullptr ? VxEngineSendToObject(isFunction, message, *object, arguments).take() : nullptr;
}

VX_EXPORT VxValueRef VxEngineExecSendToScriptObject(bool isFunction, VxStringRef message,
                                                    VxEngineScriptObjectRef reference)
{
    return VxEngineExecSendToScriptObjectWithArguments(isFunction, message, reference, nullptr);
}

VX_EXPORT void VxEngineExecPostToScriptObjectWithArguments(VxStringRef message, VxEngineScriptObjectRef reference,
                                                           VxProperListRef arguments)
{
    // While access is locked the message is dropped without an error, not kept for later.
    if (VxObject* object = accessibleObjectOf(reference))
        VxEnginePostToObject(message, *object, arguments);
}

VX_EXPORT void VxEngineExecPostToScriptObject(VxStringRef message, VxEngineScriptObjectRef reference)
{
    VxEngineExecPostToScriptObjectWithArguments(message, reference, nullptr);
}

VX_EXPORT void VxEngineEvalMessageWasHandled(bool& wasHandled)
{
    wasHandled = VxEngineMessageWasHandled;
}

VX_EXPORT void VxEngineEvalMessageWasNotHandled(bool& wasNotHandled)
{
    wasNotHandled = !VxEngineMessageWasHandled;
}

// A script that sets no result gives the one from before.
VX_EXPORT VxValueRef VxEngineExecExecuteScript(VxStringRef script)
{
    // Comes before the check for a stack, so that a locked call gives nothing and raises no error
    // even when there is no stack.
    if (VxEngineScriptAccessLock::isHeld())
        return nullptr;
    if (Vxdefaultstack == nullptr) {
        VxErrorThrowGeneric(VxSTR("no default stack"));
        return nullptr;
    }
    // Held until the script has ended and its result has been copied.
    const VxScreenLock lock;
    return Vxdefaultstack->ensureCurrentCard().runScriptFragment(script) ? copyResult().take() : throwScriptError();
}

namespace {

// Each text names the parameters in the order of the C++ function, so the two must change
// together. "optional" marks where null may pass, as for the arguments of a send, which
// VxEngineMakeParameterList takes as an empty list.
constexpr VxBuiltinFunction kFunctions[] = {
    VX_FOREIGN(VxEngineExecResolveScriptObject, "Text, returns optional"),
    VX_FOREIGN(VxEngineEvalScriptObjectExists, "Object, Exists"),
    VX_FOREIGN(VxEngineEvalScriptObjectDoesNotExist, "Object, IsMissing"),
    VX_FOREIGN(VxEngineExecGetPropertyOfScriptObject, "Property, Object, optional Value"),
    VX_FOREIGN(VxEngineExecSetPropertyOfScriptObject, "Value, Property, Object"),
    VX_FOREIGN(VxEngineEvalOwnerOfScriptObject, "Object, Owner"),
    VX_FOREIGN(VxEngineEvalChildrenOfScriptObject, "Object, Children"),
    VX_FOREIGN(VxEngineExecSendToScriptObject, "IsFunction, Message, Target, returns optional"),
    VX_FOREIGN(VxEngineExecSendToScriptObjectWithArguments,
               "IsFunction, Message, Target, optional Arguments, returns optional"),
    VX_FOREIGN(VxEngineExecPostToScriptObject, "Message, Target"),
    VX_FOREIGN(VxEngineExecPostToScriptObjectWithArguments, "Message, Target, optional Arguments"),
    VX_FOREIGN(VxEngineEvalMessageWasHandled, "WasHandled"),
    VX_FOREIGN(VxEngineEvalMessageWasNotHandled, "WasNotHandled"),
    VX_FOREIGN(VxEngineExecExecuteScript, "Script, returns optional"),
};

} // namespace

// The registration in module.cpp reads this while static objects are being set up, in no fixed
// order between source files. constinit makes sure that it is already filled in by then.
constinit const std::span<const VxBuiltinFunction> kVxEngineScriptObjectFunctions = kFunctions;
