// The records that name the operations of the execution layer, module first ("Logic.IsEqualTo"), with the number of
// their parameters after the context, a function's result included. Compiled syntax describes itself by them; running
// scripts never look at them.
//
// Each header of operations ends with the records of the operations that syntax names, one a line:
//
//     VX_EXEC_METHOD(VxMathEvalAbs, "Math.Abs");
//
// An operation that takes no context writes its record out, with its arity.

#pragma once

#include <cstdint>

class VxExecutionContext;

struct VxExecMethodInfo {
    const char* name = nullptr; // Null for an operation without a record.
    uint32_t arity = 0;
};

// The arity of an operation, from its signature.
template<typename Result, typename... Parameters>
constexpr uint32_t VxExecArityOf(Result (*)(VxExecutionContext&, Parameters...))
{
    return sizeof...(Parameters);
}

// The record of an operation, found by the operation itself.
template<auto operation>
inline constexpr VxExecMethodInfo VxExecMethod{};

template<auto operation>
constexpr bool VxExecHasMethod = VxExecMethod<operation>.name != nullptr;

// The record of an operation whose signature gives its arity. It expands to a declaration, and the operation is a
// bare name whose address is taken, so neither can stand in parentheses.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define VX_EXEC_METHOD(operation, name)                                                                                \
    template<>                                                                                                         \
    inline constexpr VxExecMethodInfo VxExecMethod<&operation>                                                         \
    {                                                                                                                  \
        name, VxExecArityOf(&operation)                                                                                \
    }
// NOLINTEND(bugprone-macro-parentheses)
