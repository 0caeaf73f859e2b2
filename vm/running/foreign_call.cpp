// One call of a C function: values become C data, and C data values again.

#include <cstring>
#include <ffi.h>

#include "foundation/error.h"
#include "foundation/handler.h"
#include "vm/instance.h"
#include "vm/running/foreign_function.h"

namespace {

using Mode = VxScriptParameterMode;
using Passage = VxScriptForeignFunction::Passage;
using Form = Passage::Form;

// Null unless a foreign call is running. Calls can nest, so this names the module of the innermost
// one.
VxScriptModule* currentModule = nullptr;

bool isForeign(VxValueRef value)
{
    return value != nullptr && VxValueGetTypeCode(value) == VxValueTypeCode::Foreign;
}

// C code that asks for a value expects a number, say, where the machine may hold a C integer.
bool promote(VxValueRef value, VxOwnedValue& promoted)
{
    if (isForeign(value)) {
        const VxForeignTypeDescriptor& descriptor = *VxForeignTypeInfoGetDescriptor(VxValueGetTypeInfo(value));
        // The import is told not to take the contents, because the foreign value still owns them.
        if (descriptor.importValue != nullptr)
            return descriptor.importValue(VxForeignValueGetContentsPtr(value), false, promoted.out());
    }
    // Nothing was promoted, so `promoted` stays empty and the caller goes on with the argument
    // itself.
    return true;
}

// Uses the datum up, whatever the outcome.
bool takeDatum(const Passage& passage, void* datum, bool mayBeUndefined, VxValueRef& value)
{
    const VxForeignTypeDescriptor& descriptor = *passage.descriptor;
    const bool isPromoted = descriptor.promotedType != kVxNullTypeInfo && descriptor.importValue != nullptr;
    // A type without a `defined` test counts as defined. For a type that is not promoted, the test
    // runs only where the caller allows for a missing value.
    const bool isUndefined = (mayBeUndefined || isPromoted) && descriptor.defined && !descriptor.defined(datum);
    if (!isUndefined) {
        if (isPromoted) {
            // True lets the import take the datum over, so success returns without finalizing it.
            if (descriptor.importValue(datum, true, value))
                return true;
        } else if (VxForeignValueRef foreign;
                   VxForeignValueCreateAndRelease(passage.type->valueType(), datum, foreign)) {
            value = foreign;
            return true;
        }
    }
    // Reached with an undefined datum or after a failed conversion; either way the datum is still
    // ours to finalize. Undefined counts as success and leaves `value` as the caller set it, which
    // is null for an out parameter.
    descriptor.finalize(datum);
    return isUndefined;
}

// Holds all the temporary memory of one call in a single block: first the cells of the parameters
// and the result, then one address per argument, then one Argument per argument. The constructor
// lays the block out, run() fills it and makes the call, and the destructor ends whatever is still
// owned, however far run() came. There must be a parameter for each argument, as both are read by
// the same index.
class ForeignCall {
public:
    ForeignCall(const VxScriptDefinition& handler, std::span<VxValueRef> arguments)
        : m_handler(handler), m_function(*handler.function), m_arguments(arguments)
    {
        const size_t count = arguments.size();
        // With 8-byte pointers an Argument takes 24 bytes, so two arguments and a scratch size of
        // 32 need 32 + 2 * (8 + 24) = 96 bytes. The addresses follow the cells directly, so the
        // scratch size has to keep them aligned.
        const size_t size = m_function.scratchSize + count * (sizeof(void*) + sizeof(Argument));
        // Up to 512 bytes stay inside the object. The added unit rounds up: with units of 16
        // bytes, 600 bytes become 600 / 16 + 1 = 38 units, or 608 bytes.
        if (size > sizeof m_inlineBlock)
            m_heapBlock = std::make_unique<std::max_align_t[]>(size / sizeof(std::max_align_t) + 1);
        m_scratch = m_heapBlock ? reinterpret_cast<std::byte*>(m_heapBlock.get()) : m_inlineBlock;
        // The zeros are relied on: an untouched cell reaches C as null, and an Argument that was
        // never prepared owns nothing when the destructor comes to it.
        std::memset(m_scratch, 0, size);
        m_addresses = reinterpret_cast<void**>(m_scratch + m_function.scratchSize);
        m_states = reinterpret_cast<Argument*>(m_addresses + count);
    }

    ~ForeignCall()
    {
        for (size_t index = 0; index < m_arguments.size(); ++index) {
            const Passage& passage = m_function.parameters[index];
            // Only data made for this call are finalized. A datum borrowed from a foreign value
            // stays with that value.
            if (m_states[index].ownsDatum)
                passage.descriptor->finalize(cellOf(passage));
            VxValueRelease(m_states[index].promoted);
        }
    }

    bool run(VxOwnedValue& result)
    {
        for (size_t index = 0; index < m_arguments.size(); ++index) {
            if (!prepare(index))
                return false;
        }

        // A pending error is the only way for the function to fail.
        VxErrorDiscard();
        void* const returned = cellOf(m_function.result);
        // Both ways of calling take the same three things: the function, the cell for its result,
        // and an array with the address of each argument.
        if (m_handler.directCall != nullptr)
            m_handler.directCall(m_function.address, returned, m_addresses);
        else
            ffi_call(static_cast<ffi_cif*>(m_function.callInterface), m_function.address, returned, m_addresses);
        // The error is tested first, so that the result and the out parameters of a failed
        // function are not read.
        return !VxErrorIsPending() && takeResult(returned, result) && takeOutData();
    }

private:
    struct Argument {
        void* pointer;       // What is passed for a parameter that the function may change.
        VxValueRef promoted; // Owned.
        bool ownsDatum;
    };

    void* cellOf(const Passage& passage) const { return m_scratch + passage.offset; }

    bool prepare(size_t index)
    {
        const Passage& passage = m_function.parameters[index];
        VxValueRef& argument = m_arguments[index];
        Argument& state = m_states[index];
        // The entry is emptied, so the function finds nothing there: an out parameter brings no
        // value in, and the machine's null becomes a null pointer.
        if (passage.mode == Mode::Out || (passage.mode == Mode::InOut && argument == kVxNull))
            VxValueRelease(std::exchange(argument, nullptr));

        void* cell = cellOf(passage);
        bool isReady = false;
        switch (passage.form) {
        case Form::Reference: isReady = prepareReference(passage, argument, state, cell); break;
        case Form::Datum: isReady = prepareDatum(passage, argument, state, cell); break;
        case Form::FunctionPointer:
            // For nothing, the zeroed cell is passed as a null function pointer.
            isReady = VxScriptIsNothing(argument) ||
                      VxHandlerGetFunctionPtr(static_cast<VxHandlerRef>(argument), *static_cast<void**>(cell));
            break;
        }
        state.pointer = cell;
        // The array needs the address of what C receives. An `In` parameter receives the content
        // of the cell; the others receive a pointer to it, so here the address of that pointer is
        // given.
        m_addresses[index] = passage.mode == Mode::In ? cell : &state.pointer;
        return isReady;
    }

    // The function changes the caller's own entry, so a value that has no other holder can be changed in place.
    static bool prepareReference(const Passage& passage, VxValueRef& argument, Argument& state, void*& cell)
    {
        VxOwnedValue promoted;
        if (!promote(argument, promoted))
            return false;
        if (passage.mode != Mode::In) {
            // The promoted value takes the place of the foreign one in the caller's entry, which
            // then owns it.
            if (promoted != nullptr)
                VxValueRelease(std::exchange(argument, promoted.take()));
            // C writes straight into the caller's entry, which is why takeOutData() passes over
            // references.
            cell = &argument;
        } else if (promoted != nullptr) {
            *static_cast<VxValueRef*>(cell) = state.promoted = promoted.take();
        } else if (argument != kVxNull) {
            *static_cast<VxValueRef*>(cell) = argument;
        }
        return true;
    }

    static bool prepareDatum(const Passage& passage, VxValueRef argument, Argument& state, void*& cell)
    {
        const VxForeignTypeDescriptor& descriptor = *passage.descriptor;
        if (VxScriptIsNothing(argument)) {
            // Without an initializer, the zeroed cell itself serves as the datum.
            state.ownsDatum = descriptor.initialize == nullptr || descriptor.initialize(cell);
        } else if (!isForeign(argument)) {
            state.ownsDatum = VxForeignTypeInfoExport(passage.type->valueType(), argument, cell);
        } else if (passage.mode == Mode::InOut) {
            // The function may change the datum, and the foreign value may have other holders, so
            // it works on a copy.
            state.ownsDatum = descriptor.copy(VxForeignValueGetContentsPtr(argument), cell);
        } else {
            // An `In` datum is used where it lies, with no copy. `ownsDatum` stays false, or the
            // destructor would finalize the contents of a value that lives on.
            cell = VxForeignValueGetContentsPtr(argument);
            return true;
        }
        return state.ownsDatum;
    }

    bool takeResult(void* returned, VxOwnedValue& result) const
    {
        const Passage& passage = m_function.result;
        result.reset();
        if (passage.form == Form::Datum)
            return takeDatum(passage, returned, passage.type->resolved.isOptional, result.inOut());
        // The reference is adopted without being retained, so the function has to return one that
        // the caller may own.
        if (!passage.type->isNothing())
            result.inOut() = *static_cast<VxValueRef*>(returned);
        return true;
    }

    bool takeOutData()
    {
        for (size_t index = 0; index < m_arguments.size(); ++index) {
            const Passage& passage = m_function.parameters[index];
            if (passage.form != Form::Datum || passage.mode == Mode::In)
                continue;
            VxValueRelease(std::exchange(m_arguments[index], nullptr));
            // takeDatum() uses the datum up even when it fails, so ownership is given up first;
            // otherwise the destructor would finalize it a second time.
            m_states[index].ownsDatum = false;
            if (!takeDatum(passage, cellOf(passage), true, m_arguments[index]))
                return false;
        }
        return true;
    }

    const VxScriptDefinition& m_handler;
    const VxScriptForeignFunction& m_function;
    const std::span<VxValueRef> m_arguments;

    std::byte* m_scratch;
    void** m_addresses; // Of each argument as C takes it.
    Argument* m_states;
    std::unique_ptr<std::max_align_t[]> m_heapBlock;
    alignas(std::max_align_t) std::byte m_inlineBlock[512];
};

} // namespace

VxScriptModule* VxScriptGetCurrentModule()
{
    return currentModule;
}

bool VxScriptCallForeignHandler(VxScriptModule& caller, const VxScriptDefinition& handler,
                                std::span<VxValueRef> arguments, VxOwnedValue& result)
{
    // The C function may call back into a script that makes a foreign call of its own, so the
    // outer module is kept and put back.
    VxScriptModule* const outer = std::exchange(currentModule, &caller);
    // The temporary ends with this statement, so its finalizers still run with the caller as the
    // current module.
    const bool succeeded = ForeignCall(handler, arguments).run(result);
    currentModule = outer;
    return succeeded;
}
