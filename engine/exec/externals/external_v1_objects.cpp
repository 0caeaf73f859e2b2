// The entries of the second-generation interface that reach objects, messages, waits and the running handler.
//
// Objects are handed to libraries as counted weak handles, which never keep an object alive and report it gone once
// it is deleted.

#include "engine/core/defined_above/screen_device.h"
#include "engine/core/engine_state.h"
#include "engine/core/error_list.h"
#include "engine/core/notifications.h"
#include "engine/core/property_id.h"
#include "engine/core/run_state.h"
#include "engine/exec/context.h"
#include "engine/exec/defined_above/reference_reader.h"
#include "engine/exec/defined_above/vocabulary.h"
#include "engine/exec/externals/external_v1_interface.h"
#include "engine/objects/card.h"
#include "engine/objects/control.h"
#include "engine/objects/message_path.h"
#include "engine/objects/object.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/stack/stack.h"
#include "foundation/name.h"
#include "foundation/string.h"

#include <cstdlib>
#include <cstring>
#include <limits>

// What a library's object reference points to. It counts references to this block alone: the block
// may outlive the object, and freeing it does not touch the object.
struct __VxExternalObject {
    VxObjectHandle handle;
    uint32_t references = 1;
};

namespace {

constexpr double kLongestWait = 60.0;

// Each call makes a new block with a count of one, even for an object handed out before. Two
// references to one object can therefore differ as pointers, and each needs its own release.
VxExternalObjectRef handOut(VxObject* object)
{
    return object ? new __VxExternalObject{object->getHandle()} : nullptr;
}

// Entry 0

VxExternalError runOnMainThread(VxExternalThreadCallback callback, void* context, uint32_t options)
{
    // Either of two neighbouring bits asks for an immediate call on the calling thread. They can't
    // be combined with any other option, since nothing is queued that the others could apply to.
    constexpr uint32_t kNow = VX_EXTERNAL_RUN_NOW | (VX_EXTERNAL_RUN_NOW << 1);
    if ((options & kNow) != 0) {
        if ((options & ~kNow) != 0)
            return VX_EXTERNAL_ERROR_NOT_IMPLEMENTED;
        callback(context, 0);
        return 0;
    }
    // Waiting is the default and must be switched off. Options of 0 are thus refused below,
    // DONT_WAIT alone posts to the safe queue and returns, and IN_ANY_WAIT alone posts to the
    // plain queue and waits for the callback.
    const bool wait = (options & VX_EXTERNAL_RUN_DONT_WAIT) == 0;
    const bool anyWait = (options & VX_EXTERNAL_RUN_IN_ANY_WAIT) != 0;
    // Waiting for a callback that may run scripts would let them run inside whatever the caller is doing.
    if (wait && !anyWait)
        return VX_EXTERNAL_ERROR_NOT_IMPLEMENTED;
    // Only the two pointers are captured, so a caller that doesn't wait must keep what the context
    // points to alive until the callback has run. The flag value tells the callback which case it
    // is in: 0 for a normal run, AT_SHUTDOWN when a required notification is cancelled.
    VxNotification notification{[callback, context] { callback(context, 0); }};
    if ((options & VX_EXTERNAL_RUN_REQUIRED) != 0)
        notification.cancel = [callback, context] { callback(context, VX_EXTERNAL_RUN_AT_SHUTDOWN); };
    const VxNotifyQueue queue = anyWait ? VxNotifyQueue::Plain : VxNotifyQueue::Safe;
    const bool posted =
        wait ? VxNotifyPostAndWait(queue, std::move(notification)) : VxNotifyPost(queue, std::move(notification));
    // Any failure to post is reported as lack of memory, as the queue gives no more than yes or
    // no.
    return posted ? 0 : VX_EXTERNAL_ERROR_OUT_OF_MEMORY;
}

// Entries 1 and 30

VxExternalError writeDelimiter(VxStringRef delimiter, uint32_t type, void* result)
{
    // The char form takes just the first byte of the native text, so a delimiter of ", " yields a
    // comma and an empty one yields a zero byte.
    const std::string native = VxStringConvertToNative(delimiter);
    switch (type) {
    case VX_EXTERNAL_VALUE_CHAR: *static_cast<char*>(result) = native.empty() ? '\0' : native.front(); return 0;
    case VX_EXTERNAL_VALUE_C_DATA:
    case VX_EXTERNAL_VALUE_C_STRING:
    case VX_EXTERNAL_VALUE_UTF8_DATA:
    case VX_EXTERNAL_VALUE_UTF8_STRING:
    case VX_EXTERNAL_VALUE_UTF16_DATA:
    case VX_EXTERNAL_VALUE_UTF16_STRING: {
        // A temporary handle does the conversion by the rules of a fetch.
        VxExternalTemporaryVariable holder(delimiter);
        if (type == VX_EXTERNAL_VALUE_C_DATA || type == VX_EXTERNAL_VALUE_C_STRING) {
            // The library owns what it is given, which a handle's buffer is not.
            char* copy = static_cast<char*>(std::malloc(native.size() + 1));
            if (copy == nullptr)
                return VX_EXTERNAL_ERROR_OUT_OF_MEMORY;
            // The extra byte carries the terminator, which the reported length leaves out: for ";"
            // two bytes are copied and the length is 1.
            std::memcpy(copy, native.c_str(), native.size() + 1);
            if (type == VX_EXTERNAL_VALUE_C_STRING)
                *static_cast<char**>(result) = copy;
            else
                *static_cast<VxExternalString*>(result) = {copy, uint32_t(native.size())};
            return 0;
        }
        return holder.fetch({type}, result);
    }
    default: return VX_EXTERNAL_ERROR_INVALID_VALUE_TYPE;
    }
}

// The caller must pass storage that fits the query: a bool for settings, an object reference for
// objects, a variable reference for the result and "it". The type matters only for the four
// delimiters. An object written here is a new reference that the library has to release.
VxExternalError contextQuery(uint32_t query, uint32_t type, void* result)
{
    if (result == nullptr)
        return VX_EXTERNAL_ERROR_NO_VALUE;
    // Only the settings of a running handler can be asked for.
    VxExecutionContext* context = Vxcurrentcontext;
    const auto truth = [&](bool value) {
        *static_cast<bool*>(result) = value;
        return VxExternalError(0);
    };
    // When there is no object, the error is returned and the caller's storage stays unwritten.
    const auto object = [&](VxObject* found, VxExternalError missing) {
        if (found == nullptr)
            return missing;
        *static_cast<VxExternalObjectRef*>(result) = handOut(found);
        return VxExternalError(0);
    };
    // This first switch answers the queries that need no running handler. The rest drop out of it
    // and reach the second switch only if there is a context.
    switch (query) {
    case VX_EXTERNAL_CONTEXT_RESULT: {
        // Made on the first query and kept from then on, so each later query gets the same
        // reference. It is bound to the engine's result variable and shows whatever that holds at
        // the time.
        static VxExternalBoundVariable* resultHandle = nullptr;
        if (resultHandle == nullptr) {
            resultHandle = new VxExternalBoundVariable(*Vxresult);
            resultHandle->belongToCall();
        }
        *static_cast<VxExternalVariableRef*>(result) = resultHandle->ref();
        return 0;
    }
    case VX_EXTERNAL_CONTEXT_IT: {
        // Outside a call there is no "it": the library gets an empty handle rather than a null one.
        static VxExternalTemporaryVariable* none = nullptr;
        if (Vxexternalit == nullptr && none == nullptr) {
            none = new VxExternalTemporaryVariable(kVxEmptyString);
            none->belongToCall();
        }
        // The empty handle is shared by all queries outside a call, so it is emptied each time;
        // otherwise a value the library stored in it would show up in the next query.
        if (Vxexternalit == nullptr && !none->setValueRef(kVxEmptyString))
            return VX_EXTERNAL_ERROR_OUT_OF_MEMORY;
        *static_cast<VxExternalVariableRef*>(result) = (Vxexternalit ? Vxexternalit : none)->ref();
        return 0;
    }
    case VX_EXTERNAL_CONTEXT_DEFAULT_STACK: return object(Vxdefaultstack, VX_EXTERNAL_ERROR_NO_DEFAULT_STACK);
    case VX_EXTERNAL_CONTEXT_DEFAULT_CARD:
        // A default stack without a current card is reported with the same error as no default
        // stack.
        return object(Vxdefaultstack ? Vxdefaultstack->getCurrentCard() : nullptr, VX_EXTERNAL_ERROR_NO_DEFAULT_STACK);
    case VX_EXTERNAL_CONTEXT_UNICODE: return truth(true);
    case VX_EXTERNAL_CONTEXT_TARGET: return object(Vxtarget.object.get(), VX_EXTERNAL_ERROR_NO_OBJECT);
    default: break;
    }
    // Settings and "me" belong to a handler. Without one, these queries are reported as invalid,
    // just as an unknown number is.
    if (context == nullptr)
        return VX_EXTERNAL_ERROR_INVALID_CONTEXT_QUERY;
    switch (query) {
    case VX_EXTERNAL_CONTEXT_ME: return object(context->object(), VX_EXTERNAL_ERROR_NO_OBJECT);
    case VX_EXTERNAL_CONTEXT_CASE_SENSITIVE: return truth(context->caseSensitive());
    case VX_EXTERNAL_CONTEXT_CONVERT_OCTALS: return truth(context->convertOctals());
    case VX_EXTERNAL_CONTEXT_WHOLE_MATCHES: return truth(context->wholeMatches());
    case VX_EXTERNAL_CONTEXT_ITEM_DELIMITER: return writeDelimiter(context->itemDelimiter(), type, result);
    case VX_EXTERNAL_CONTEXT_LINE_DELIMITER: return writeDelimiter(context->lineDelimiter(), type, result);
    case VX_EXTERNAL_CONTEXT_COLUMN_DELIMITER: return writeDelimiter(context->columnDelimiter(), type, result);
    case VX_EXTERNAL_CONTEXT_ROW_DELIMITER: return writeDelimiter(context->rowDelimiter(), type, result);
    default: return VX_EXTERNAL_ERROR_INVALID_CONTEXT_QUERY;
    }
}

VxExternalError queryDelimiter(uint32_t query, void* result)
{
    // The range test treats each number from the item to the row delimiter as a delimiter, so a
    // query of another sort must not be numbered between them. For other queries contextQuery
    // ignores the type given here.
    const bool isDelimiter = query >= VX_EXTERNAL_CONTEXT_ITEM_DELIMITER && query <= VX_EXTERNAL_CONTEXT_ROW_DELIMITER;
    return contextQuery(query, isDelimiter ? uint32_t(VX_EXTERNAL_VALUE_CHAR) : uint32_t(VX_EXTERNAL_VALUE_VARIABLE),
                        result);
}

// Entries 17 to 21

VxExternalError resolve(const char* reference, VxExternalObjectRef* result)
{
    if (reference == nullptr)
        return VX_EXTERNAL_ERROR_NO_OBJECT_REFERENCE;
    // With nowhere to put the object the call succeeds at once, without reading the reference, so
    // a 0 here doesn't show that the object exists.
    if (result == nullptr)
        return 0;
    // The reference is read in a copy of the running handler's context, so that it is understood
    // as that handler would understand it. Outside a handler, the default stack takes its place.
    VxExecutionContext context = Vxcurrentcontext ? *Vxcurrentcontext : VxExecutionContext(Vxdefaultstack);
    const VxErrorLock lock;
    VxObjectPart found;
    bool malformed = false;
    // The flag separates text that can't be read as a reference from a well-formed one that names
    // nothing.
    if (!VxReadObjectReference(context, VxStringFromUTF8(reference), true, true, found, &malformed))
        return malformed ? VX_EXTERNAL_ERROR_MALFORMED_OBJECT_REFERENCE : VX_EXTERNAL_ERROR_NO_SUCH_OBJECT;
    if (found.object == nullptr)
        return VX_EXTERNAL_ERROR_NO_SUCH_OBJECT;
    *result = handOut(found.object);
    return 0;
}

VxExternalError exists(VxExternalObjectRef object, bool* result)
{
    if (object == nullptr)
        return VX_EXTERNAL_ERROR_NO_OBJECT;
    // A deleted object is an answer and not an error: the call returns 0 and writes false.
    if (result != nullptr)
        *result = object->handle.isValid();
    return 0;
}

VxExternalError retainObject(VxExternalObjectRef object)
{
    if (object == nullptr)
        return VX_EXTERNAL_ERROR_NO_OBJECT;
    // Only the block is kept by this. Retaining works for a deleted object too, and doesn't delay
    // the deletion of a live one.
    ++object->references;
    return 0;
}

VxExternalError releaseObject(VxExternalObjectRef object)
{
    if (object == nullptr)
        return VX_EXTERNAL_ERROR_NO_OBJECT;
    // The last release frees the block, after which the reference must not be used again. Releases
    // have to match the one reference given by handOut plus the retains.
    if (--object->references == 0)
        delete object;
    return 0;
}

// The return value says whether the message could be sent, and the status says what became of it.
// A script error therefore still returns 0, and a library that passes no status pointer doesn't
// learn of it.
VxExternalError dispatch(VxExternalObjectRef object, uint32_t isFunction, const char* message,
                         VxExternalVariableRef* arguments, uint32_t count, uint32_t* status)
{
    if (object == nullptr)
        return VX_EXTERNAL_ERROR_NO_OBJECT;
    if (message == nullptr)
        return VX_EXTERNAL_ERROR_NO_MESSAGE;
    // A null array is accepted when the count is 0, as it is then never read.
    if (arguments == nullptr && count != 0)
        return VX_EXTERNAL_ERROR_NO_ARGUMENTS;
    VxObject* target = object->handle.get();
    if (target == nullptr)
        return VX_EXTERNAL_ERROR_OBJECT_DELETED;
    VxOwnedName name;
    if (!VxNameCreate(VxStringFromUTF8(message), name.out()))
        return VX_EXTERNAL_ERROR_OUT_OF_MEMORY;
    VxArgumentList list;
    list.reserve(count);
    for (uint32_t index = 0; index < count; ++index) {
        VxExternalVariable* argument = VxExternalVariable::from(arguments[index]);
        // Arguments go by value, so the receiving handler can't change the library's variables. A
        // null handle or one without a value becomes the empty string, which keeps the later
        // arguments in their places.
        list.add(argument && argument->getValueRef() ? argument->getValueRef() : kVxEmptyString);
    }
    const VxExecStatus outcome =
        target->dispatchHandler(isFunction ? VxHandlerKind::Function : VxHandlerKind::Command, name, list);
    if (status != nullptr) {
        switch (outcome) {
        case VxExecStatus::Error: *status = VX_EXTERNAL_DISPATCH_ERROR; break;
        // A handler may end normally after asking the engine to quit; the library is then told to
        // exit instead of that the message was handled.
        case VxExecStatus::Normal: *status = Vxquit ? VX_EXTERNAL_DISPATCH_EXIT : VX_EXTERNAL_DISPATCH_HANDLED; break;
        case VxExecStatus::Pass: *status = VX_EXTERNAL_DISPATCH_PASSED; break;
        case VxExecStatus::NotHandled: *status = VX_EXTERNAL_DISPATCH_NOT_HANDLED; break;
        default: break;
        }
    }
    return 0;
}

// Entries 22 and 23

VxExternalError waitRun(uint32_t options)
{
    // The outcome of the wait is dropped, so 0 doesn't tell the library why the wait ended. It has
    // to check its own condition and call again if need be.
    std::ignore = Vxscreen->wait(kLongestWait, (options & VX_EXTERNAL_WAIT_DISPATCHING) != 0, true);
    return 0;
}

VxExternalError waitBreak()
{
    Vxscreen->pingWait();
    return 0;
}

// Entries 24 and 25

struct PropertyName {
    // Unset means that the name is no built-in property, and the callers then treat it as a custom
    // one.
    std::optional<VxPropertyId> builtIn;
    VxOwnedName name;
    // Stays empty when the library gives no key, which getProperty and setProperty test to choose
    // the property set.
    VxOwnedName key;
};

VxExternalError readPropertyName(const char* name, const char* key, PropertyName& property)
{
    const VxOwnedString text = VxStringFromUTF8(name);
    if (!VxNameCreate(text, property.name.out()) || (key && !VxNameCreate(VxStringFromUTF8(key), property.key.out())))
        return VX_EXTERNAL_ERROR_OUT_OF_MEMORY;
    if (const VxPropertyId id = VxPropertyNamedByText(text, true); id != VxPropertyId::None)
        property.builtIn = id;
    return 0;
}

// A pending exit to top is reported before success or failure, so that the library learns it
// should unwind even if its own call went well.
VxExternalError outcomeOf(bool succeeded)
{
    if (Vxexittop)
        return VX_EXTERNAL_ERROR_EXITED;
    return succeeded ? 0 : VX_EXTERNAL_ERROR_FAILED;
}

// The checks shared by getting and setting. Once they pass, the callers use the object's handle
// and the value without testing them again.
VxExternalError checkPropertyCall(VxExternalObjectRef object, const char* name, VxExternalVariableRef value)
{
    if (object == nullptr)
        return VX_EXTERNAL_ERROR_NO_OBJECT;
    if (name == nullptr)
        return VX_EXTERNAL_ERROR_NO_PROPERTY_NAME;
    if (value == nullptr)
        return VX_EXTERNAL_ERROR_NO_PROPERTY_VALUE;
    return object->handle.isValid() ? 0 : VX_EXTERNAL_ERROR_OBJECT_DELETED;
}

VxExternalError getProperty(VxExternalObjectRef object, uint32_t, const char* name, const char* key,
                            VxExternalVariableRef value)
{
    if (const VxExternalError error = checkPropertyCall(object, name, value))
        return error;
    PropertyName property;
    if (const VxExternalError error = readPropertyName(name, key, property))
        return error;
    VxObject& target = *object->handle.get();
    // A context of its own, not the running handler's, so hasError() below speaks of this fetch
    // alone.
    VxExecutionContext context;
    VxExecValue fetched;
    // A built-in name wins, and the key then picks an element of it. Otherwise the key decides the
    // set: name "prefs" with key "width" reads "width" from the set "prefs", while "width" without
    // a key is read from the object's current set. setProperty follows the same rule.
    const bool succeeded =
        property.builtIn
            ? target.getProperty(context, 0, *property.builtIn, property.key, false, fetched)
            : target.getCustomProperty(context, property.key ? property.name.get() : target.getCustomPropertySetName(),
                                       property.key ? property.key.get() : property.name.get(), fetched);
    if (!succeeded || context.hasError())
        return Vxexittop ? VX_EXTERNAL_ERROR_EXITED : VX_EXTERNAL_ERROR_FAILED;
    // The fetched value may be in a form that a variable can't hold, so it is converted before it
    // is stored in the library's handle.
    VxOwnedValue converted;
    if (!context.convertExecValue(fetched, converted) || context.hasError())
        return VX_EXTERNAL_ERROR_OUT_OF_MEMORY;
    return VxExternalVariable::from(value)->setValueRef(converted) ? 0 : VX_EXTERNAL_ERROR_OUT_OF_MEMORY;
}

VxExternalError setProperty(VxExternalObjectRef object, uint32_t, const char* name, const char* key,
                            VxExternalVariableRef value)
{
    if (const VxExternalError error = checkPropertyCall(object, name, value))
        return error;
    PropertyName property;
    if (const VxExternalError error = readPropertyName(name, key, property))
        return error;
    VxObject& target = *object->handle.get();
    VxExecutionContext context;
    // The value gets a reference of its own because the built-in branch moves it away, while the
    // library's handle keeps holding the same value.
    VxExecValue given(VxRetained(VxExternalVariable::from(value)->getValueRef()));
    const bool succeeded =
        property.builtIn
            ? target.setProperty(context, 0, *property.builtIn, property.key, false, std::move(given))
            : target.setCustomProperty(context, property.key ? property.name.get() : target.getCustomPropertySetName(),
                                       property.key ? property.key.get() : property.name.get(), given);
    return outcomeOf(succeeded && !context.hasError());
}

// Entries 26 and 27

VxExternalError interfaceQuery(uint32_t query, void* result)
{
    // The only query answered. A pixel scale of 2 gives 0.5, and a scale that isn't positive
    // counts as 1, which avoids dividing by zero.
    if (query != VX_EXTERNAL_INTERFACE_QUERY_SCRIPT_SCALE)
        return VX_EXTERNAL_ERROR_INVALID_INTERFACE_QUERY;
    if (result == nullptr)
        return VX_EXTERNAL_ERROR_NO_VALUE;
    // The inverse of the system pixel scale, which the systemPixelScale property also answers.
    const float scale = Vxscreen->getMaxPixelScale();
    *static_cast<double*>(result) = 1.0 / (scale > 0 ? scale : 1.0);
    return 0;
}

// A plain cast would wrap: 40000 would become -25536 and put the area on the wrong side, where the
// clamp gives 32767. Callers add in 64 bits first, so the sum itself can't overflow.
int16_t clampCoordinate(int64_t value)
{
    return int16_t(
        std::clamp<int64_t>(value, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
}

// Edges given in reverse make a negative extent, which becomes 0: right 10 and left 30 give -20
// and so no width, not a huge one.
uint16_t clampExtent(int64_t value)
{
    return uint16_t(std::clamp<int64_t>(value, 0, std::numeric_limits<uint16_t>::max()));
}

VxExternalError update(VxExternalObjectRef object, uint32_t options, void* rectangle)
{
    if (object == nullptr)
        return VX_EXTERNAL_ERROR_NO_OBJECT;
    VxObject* target = object->handle.get();
    if (target == nullptr)
        return VX_EXTERNAL_ERROR_OBJECT_DELETED;
    // Only controls are redrawn here; for any other object the call succeeds and does nothing.
    if (!target->isControl())
        return 0;
    auto& control = static_cast<VxControl&>(*target);
    // Both the option and a rectangle are needed for a partial redraw. If either is missing, the
    // whole control is redrawn.
    if ((options & VX_EXTERNAL_UPDATE_RECTANGLE) == 0 || rectangle == nullptr) {
        control.layerRedrawAll();
        return 0;
    }
    const auto& area = *static_cast<const VxExternalRectangle*>(rectangle);
    const VxRectangle& at = control.getRect();
    // The library counts from the control's top left corner and gives edges, while the redraw
    // wants a position and a size. For a control at 100,50 the edges 10,5,40,25 become position
    // 110,55 with width 30 and height 20.
    control.layerRedrawRect({clampCoordinate(int64_t(at.x) + area.left), clampCoordinate(int64_t(at.y) + area.top),
                             clampExtent(int64_t(area.right) - area.left),
                             clampExtent(int64_t(area.bottom) - area.top)});
    return 0;
}

// Entries 28 and 29: text run with the variables of the handler that called the library.

VxExternalError evaluate(const char* expression, uint32_t, VxExternalVariableRef*, uint32_t,
                         VxExternalVariableRef value)
{
    if (expression == nullptr)
        return VX_EXTERNAL_ERROR_NO_VALUE;
    if (value == nullptr)
        return VX_EXTERNAL_ERROR_NO_PROPERTY_VALUE;
    // The expression uses the running handler's own context, so there is nothing to evaluate it in
    // when no handler runs.
    if (Vxcurrentcontext == nullptr)
        return VX_EXTERNAL_ERROR_FAILED;
    VxExecutionContext& context = *Vxcurrentcontext;
    VxOwnedValue result;
    const bool succeeded = context.evalExprText(VxStringFromUTF8(expression), result);
    // The status is read before the error is dropped. Dropping it matters because this is the
    // calling handler's context: the failure goes to the library as a code, and the library
    // decides what follows.
    const VxExecStatus status = context.status();
    context.ignoreError();
    if (Vxexittop)
        return VX_EXTERNAL_ERROR_EXITED;
    if (status == VxExecStatus::Error || !succeeded)
        return VX_EXTERNAL_ERROR_FAILED;
    return VxExternalVariable::from(value)->setValueRef(result ? result.get() : kVxEmptyString)
               ? 0
               : VX_EXTERNAL_ERROR_OUT_OF_MEMORY;
}

VxExternalError execute(const char* statements, uint32_t, VxExternalVariableRef*, uint32_t)
{
    if (statements == nullptr)
        return VX_EXTERNAL_ERROR_NO_VALUE;
    if (Vxcurrentcontext == nullptr)
        return VX_EXTERNAL_ERROR_FAILED;
    VxExecutionContext& context = *Vxcurrentcontext;
    // The statements are run at the calling handler's current line and column, so they are tied to
    // the place in the script that called the library.
    context.doScriptText(VxStringFromUTF8(statements), context.line(), context.column());
    const VxExecStatus status = context.status();
    context.ignoreError();
    // As in evaluate(), an exit to top is reported ahead of any error.
    if (Vxexittop)
        return VX_EXTERNAL_ERROR_EXITED;
    return status == VxExecStatus::Error ? VX_EXTERNAL_ERROR_FAILED : 0;
}

} // namespace

// Sets just the entries defined here and leaves the other fields of the table as they are.
void VxExternalV1FillObjectEntries(VxExternalInterface& table)
{
    table.RunOnMainThread = runOnMainThread;
    table.ContextQueryDelimiter = queryDelimiter;
    table.ObjectResolve = resolve;
    table.ObjectExists = exists;
    table.ObjectRetain = retainObject;
    table.ObjectRelease = releaseObject;
    table.ObjectDispatch = dispatch;
    table.WaitRun = waitRun;
    table.WaitBreak = waitBreak;
    table.ObjectGet = getProperty;
    table.ObjectSet = setProperty;
    table.InterfaceQuery = interfaceQuery;
    table.ObjectUpdate = update;
    table.ContextEvaluate = evaluate;
    table.ContextExecute = execute;
    table.ContextQuery = contextQuery;
}
