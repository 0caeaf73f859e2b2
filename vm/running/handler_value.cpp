/*
 * Wraps the handlers of a module instance as handler values that other code can hold and call.
 * VxScriptGetHandlerValue() looks in the instance's own map first and has a value made only when
 * there is no entry yet. The value carries a VxScriptHandlerTarget as its context, and calls of it
 * reach invoke(), which runs the handler in that instance. The address of kCallbacks also serves
 * to tell these values from those of other makers.
 */
#include "vm/running/handler_value.h"

#include "foundation/error.h"
#include "foundation/handler.h"
#include "foundation/string.h"
#include "vm/running/foreign_function.h"

namespace {

VxScriptHandlerTarget& targetOf(void* context)
{
    return *static_cast<VxScriptHandlerTarget*>(context);
}

bool invoke(void* context, VxValueRef* arguments, uint32_t count, VxValueRef& result)
{
    const VxScriptHandlerTarget& target = targetOf(context);
    // This test comes first because the definition goes together with its instance, so `handler`
    // must not be read after that.
    if (target.instance == nullptr)
        return VxScriptThrowInstanceIsGone(target);
    if (target.handler->kind == VxScriptDefinitionKind::ForeignHandler)
        return VxErrorThrowGeneric(VxSTR("out-of-frame indirect foreign handler calls not yet supported"));

    // C code that calls back again and again learns of no failure, so the error of an earlier call has to last.
    VxOwnedError earlier;
    std::ignore = VxErrorCatch(earlier.out());
    VxOwnedValue value;
    if (!VxScriptCallHandlerDefinition(*target.instance, *target.handler, {arguments, count}, value))
        return false;
    // The call still succeeds, with the earlier error pending again. If the call fails, its own
    // error stands and the earlier one is dropped.
    if (earlier != nullptr)
        VxErrorThrow(earlier);
    result = value.take();
    return true;
}

constexpr VxHandlerCallbacks kCallbacks{
    .contextSize = sizeof(VxScriptHandlerTarget),
    .release = [](void* context) { VxValueRelease(targetOf(context).description); },
    .invoke = invoke,
    .describe = [](void* context, VxStringRef& text) { return VxStringCopy(targetOf(context).description, text); },
};

bool createHandlerValue(VxScriptInstance& instance, VxScriptDefinition& handler, VxOwnedHandler& value)
{
    bool isBound = true;
    if (handler.kind == VxScriptDefinitionKind::ForeignHandler && !VxScriptBindForeignHandler(handler, false, isBound))
        return false;
    // Success with an empty value: there is no such handler to be had. The caller stores this
    // answer too, so the search is not repeated.
    if (!isBound || !handler.isHandler())
        return true;

    VxOwnedString description =
        VxStringFormatted("%@.%@()", VxNameGetString(handler.module->record.name), VxNameGetString(handler.name));
    const VxScriptHandlerTarget target{&instance, &handler, description};
    if (!VxHandlerCreate(handler.type->info, &kCallbacks, &target, value.out()))
        return false;
    // The new value now holds the description in its context and releases it through kCallbacks.
    // Before this point, a failure releases it here.
    std::ignore = description.take();
    return true;
}

} // namespace

VxScriptHandlerTarget* VxScriptTargetOfHandlerValue(VxHandlerRef value)
{
    return VxHandlerGetCallbacks(value) == &kCallbacks ? &targetOf(VxHandlerGetContext(value)) : nullptr;
}

bool VxScriptThrowInstanceIsGone(const VxScriptHandlerTarget& target)
{
    return VxErrorThrowGenericWithMessage(VxSTR("the instance of handler %{handler} no longer exists"),
                                          {{"handler", target.description}});
}

bool VxScriptGetHandlerValue(VxScriptInstance& instance, VxScriptDefinition& handler, VxHandlerRef& value)
{
    auto found = instance.handlerValues.find(&handler);
    if (found == instance.handlerValues.end()) {
        VxOwnedHandler created;
        if (!createHandlerValue(instance, handler, created))
            return false;
        found = instance.handlerValues.emplace(&handler, std::move(created)).first;
    }
    // The map keeps ownership; the caller gets a reference that was not retained for it.
    value = found->second;
    return true;
}
