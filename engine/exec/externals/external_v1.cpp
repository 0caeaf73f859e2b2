// Second-generation plug-ins: a descriptor lists the handlers, which take and give variable handles.

#include "engine/core/error_list.h"
#include "engine/core/run_state.h"
#include "engine/core/util/scoped_value.h"
#include "engine/exec/context.h"
#include "engine/exec/defined_above/running_handler.h"
#include "engine/exec/externals/external_generations.h"
#include "engine/exec/externals/external_v1_interface.h"
#include "engine/exec/variables/variable.h"
#include "engine/objects/object.h"
#include "foundation/string.h"

#include <utility>

namespace {

// Destroys the handles of one call when it returns, whatever the library did with their counts.
struct CallHandles {
    // The handles are owned here, while the vector below holds their bare references in the same
    // order, which is the array the library's handler receives.
    std::vector<std::unique_ptr<VxExternalVariable>> arguments;
    std::vector<VxExternalVariableRef> vector;
};

// Everything this class knows about the library comes from the descriptor that prepare() fetches.
// The name, the list of handlers and handle() read it without a null test, so prepare() has to
// succeed before any of them is used.
class VxExternalV1 final : public VxExternal {
public:
    explicit VxExternalV1(VxCodeModule module) : VxExternal(module) {}

    const char* getName() const override { return m_descriptor->name; }

    VxExternalHandlerType getHandlerType(uint32_t index) const override
    {
        return m_descriptor->handlers[index].type == VX_EXTERNAL_HANDLER_COMMAND ? VxExternalHandlerType::Command
                                                                                 : VxExternalHandlerType::Function;
    }

    bool listHandlers(HandlerCallback callback, void* context) const override
    {
        // The array carries no count and ends at an entry of type END. The index passed to the
        // callback is the one handle() later takes, and neither handle() nor getHandlerType()
        // checks it against the end.
        for (uint32_t index = 0; m_descriptor->handlers[index].type != VX_EXTERNAL_HANDLER_END; ++index) {
            if (!callback(context, getHandlerType(index), m_descriptor->handlers[index].name, index))
                return false;
        }
        return true;
    }

    VxExecStatus handle(VxObject& object, VxHandlerKind kind, uint32_t index, VxArguments arguments) override;

private:
    bool prepare() override
    {
        // A library that lacks this function, returns null or gives no handler array is turned
        // down. The descriptor is kept by pointer and not copied, so it must stay in place as long
        // as this object uses it.
        const auto describe = reinterpret_cast<VxExternalDescribeFunction>(resolve("VxExternalDescribe"));
        m_descriptor = describe ? describe() : nullptr;
        return m_descriptor != nullptr && m_descriptor->handlers != nullptr;
    }

    bool initialize() override
    {
        const auto start = reinterpret_cast<VxExternalInitializeFunction>(resolve("VxExternalInitialize"));
        // The function is optional: a library without it counts as started. One that has it
        // receives the interface table, and its answer decides.
        return start == nullptr || start(&VxExternalV1Interface());
    }

    void finalize() override
    {
        if (const auto stop = reinterpret_cast<VxExternalFinalizeFunction>(resolve("VxExternalFinalize")))
            stop();
    }

    const VxExternalDescriptor* m_descriptor = nullptr;
};

// A by-reference argument is changed through its handle; an element is handed over as a copy.
std::unique_ptr<VxExternalVariable> handleFor(VxExecutionContext& context, const VxArgument& argument)
{
    if (argument.isBound()) {
        const VxContainer& container = argument.container();
        // With no path the argument is a whole variable and the handle is bound to it. With a
        // path, as for one element of an array, writing to the handle changes only the copy; a
        // missing element becomes the empty string.
        if (container.path().empty())
            return std::make_unique<VxExternalBoundVariable>(*container.variable());
        VxOwnedValue element = container.eval(context);
        return std::make_unique<VxExternalTransientVariable>(element ? element.get() : kVxEmptyString);
    }
    const VxOwnedValue value = argument.getBoundValue();
    return std::make_unique<VxExternalTransientVariable>(value ? value.get() : kVxEmptyString);
}

VxExecStatus VxExternalV1::handle(VxObject& object, VxHandlerKind kind, uint32_t index, VxArguments arguments)
{
    const VxExternalHandler& handler = m_descriptor->handlers[index];
    const uint32_t wanted =
        kind == VxHandlerKind::Function ? VX_EXTERNAL_HANDLER_FUNCTION : VX_EXTERNAL_HANDLER_COMMAND;
    // A handler of the other kind is passed over as not handled, so a command is never run by a
    // function call or the reverse.
    if (handler.type != wanted || handler.handler == nullptr)
        return VxExecStatus::NotHandled;

    VxExecutionContext defaults(&object);
    CallHandles handles;
    for (const VxArgument& argument : arguments) {
        handles.arguments.push_back(handleFor(defaults, argument));
        handles.arguments.back()->belongToCall();
        handles.vector.push_back(handles.arguments.back()->ref());
    }
    VxExternalTransientVariable result(kVxEmptyString);
    result.belongToCall();

    // "it" of the handler that sent the message; a message that no handler sent has none.
    std::unique_ptr<VxExternalVariable> it;
    if (Vxcurrentcontext != nullptr) {
        if (VxVariable* variable = VxRunningItVariable(*Vxcurrentcontext)) {
            it = std::make_unique<VxExternalBoundVariable>(*variable);
            it->belongToCall();
        }
    }

    // The lambda ends the scope of the "it" handle as soon as the library returns. In a nested
    // call the outer call's handle is back in place before errors or results are dealt with.
    const bool succeeded = [&] {
        const VxScopedValue current(Vxexternalit, it.get());
        return handler.handler(handles.vector.data(), uint32_t(handles.vector.size()), result.ref());
    }();
    if (!succeeded) {
        // On failure the result handle holds the library's error text or value, which goes into
        // the error list; the engine's result is left as it was.
        Vxexecerrors.addWithValue(VxExecErrors::ExternalHandlerFailed, 0, 0, result.getValueRef());
        return VxExecStatus::Error;
    }
    std::ignore = Vxresult->setValueRef(result.getValueRef());
    return VxExecStatus::Normal;
}

} // namespace

std::unique_ptr<VxExternal> VxExternalCreateV1(VxCodeModule module)
{
    return std::make_unique<VxExternalV1>(module);
}
