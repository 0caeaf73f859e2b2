// A message that no script took becomes a call of a library's handler.

#include <algorithm>

#include "engine/core/run_state.h"
#include "engine/core/values/module_values.h"
#include "engine/exec/context.h"
#include "engine/exec/extensions/extensions.h"
#include "foundation/foundation.h"
#include "foundation/handler.h"
#include "vm/instance.h"

namespace VxExecErrors {
// Thrown when the arguments run out before the library handler's parameters do.
constexpr VxExecError ExtensionTooFewArguments{885};
constexpr VxExecError ExtensionBadArgument{886};
} // namespace VxExecErrors

namespace {

// One call of a library handler: convert the arguments, call, write results back, publish the
// return value. m_values owns one reference for each parameter handled so far, and the destructor
// releases them at whichever step the call stops.
class LibraryCall {
public:
    LibraryCall(VxExecutionContext& context, VxTypeInfoRef signature, VxArguments arguments)
        : m_context(context), m_signature(signature), m_arguments(arguments)
    {}
    ~LibraryCall() { std::ranges::for_each(m_values, VxValueRelease); }

    bool run(VxScriptInstance& library, VxNameRef handler)
    {
        // convertArguments has already thrown its own error, so this exit does not rethrow;
        // failures of the later steps go through VxModuleRethrowErrorAsScriptError.
        if (!convertArguments())
            return false;
        VxOwnedValue result;
        if (!VxScriptCallHandlerOfInstance(library, handler, m_values, result) || !writeArgumentsBack() ||
            !VxModuleConvertToScriptValue(result))
            return VxModuleRethrowErrorAsScriptError(m_context);
        m_context.setTheResultToValue(result);
        return true;
    }

private:
    VxHandlerParameterMode modeOf(size_t index) const { return VxHandlerTypeInfoGetParameterMode(m_signature, index); }

    bool fail(VxExecError code)
    {
        // The error left by a failed conversion is dropped first, so that it does not linger
        // behind the code thrown here.
        VxErrorDiscard();
        m_context.throwError(code);
        return false;
    }

    // Pairs arguments with parameters by position. For a signature of two parameters, one argument
    // stops the loop at index 1 with ExtensionTooFewArguments, while three get through the loop
    // and fail the final count check with ExtensionBadArgument.
    bool convertArguments()
    {
        const uint32_t count = VxHandlerTypeInfoGetParameterCount(m_signature);
        for (uint32_t index = 0; index < count; ++index) {
            if (index == m_arguments.size())
                return fail(VxExecErrors::ExtensionTooFewArguments);
            // For an Out parameter the argument is not evaluated, but the unset value is still
            // pushed, so that positions in m_values match those of the signature.
            VxOwnedValue value;
            if (modeOf(index) != VxHandlerParameterMode::Out &&
                !(m_context.convertExecValue(m_arguments[index].getBoundExecValue(m_context), value) &&
                  VxModuleConvertFromScriptValue(m_context, VxHandlerTypeInfoGetParameterType(m_signature, index),
                                                 value)))
                return fail(VxExecErrors::ExtensionBadArgument);
            m_values.push_back(value.take());
        }
        return m_arguments.size() == count || fail(VxExecErrors::ExtensionBadArgument);
    }

    bool writeArgumentsBack()
    {
        for (size_t index = 0; index < m_values.size(); ++index) {
            if (modeOf(index) == VxHandlerParameterMode::In)
                continue;
            // The conversion works on a reference of its own; the entry in m_values stays
            // untouched for the destructor to release.
            VxOwnedValue value = VxRetained(m_values[index]);
            const VxArgument& argument = m_arguments[index];
            // An argument that is not bound to a container is converted too, but has nowhere to be
            // stored.
            if (!VxModuleConvertToScriptValue(value) ||
                (argument.isBound() && !argument.container().set(m_context, value)))
                return false;
        }
        return true;
    }

    VxExecutionContext& m_context;
    VxTypeInfoRef m_signature;
    VxArguments m_arguments;
    std::vector<VxValueRef> m_values;
};

} // namespace

VxExecStatus VxExtensionCallHandler(VxNameRef message, VxArguments arguments)
{
    // Holding this reference for the whole call counts as a use of the library, so
    // VxEngineExecUnloadExtension refuses to unload it while its handler runs.
    const VxScriptInstanceRef library = VxExtensionFindLibraryWithHandler(message);
    VxTypeInfoRef signature;
    if (library == nullptr || !VxScriptQueryHandlerSignatureOfModule(*library->module, message, signature))
        return VxExecStatus::NotHandled;

    // The settings and the position are those of the running handler; whether it fails too is up to the sender.
    VxExecutionContext context = Vxcurrentcontext != nullptr ? *Vxcurrentcontext : VxExecutionContext();
    return LibraryCall(context, signature, arguments).run(*library, message) ? VxExecStatus::Normal
                                                                             : VxExecStatus::Error;
}
