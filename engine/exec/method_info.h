// The records that name the operations of the execution layer, module first ("Logic.IsEqualTo"), with the number of
// their parameters after the context, a function's result included. Compiled syntax describes itself by them; running
// scripts never look at them.

#pragma once

#include <cstdint>

class VxExecutionContext;

struct VxExecMethodInfo {
    const char* name;
    uint32_t arity;
};

// The arity of an operation, from its signature.
template<typename Result, typename... Parameters>
constexpr uint32_t VxExecArityOf(Result (*)(VxExecutionContext&, Parameters...))
{
    return sizeof...(Parameters);
}
