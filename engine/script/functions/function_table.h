// The rows of the functions with a grammar or an evaluation of their own, which are syntax nodes of the script layer.
// Their files name their home after the rows, as the files of operations do (engine/exec/function_rows.h):
//
//     constexpr VxFunctionRow kFunctionRows[] = {
//         functionClass<VxMatchFunction, true>(VxFunctionId::MatchChunk), // The constructor's arguments follow.
//     };
//     VX_FUNCTION_HOME_ROWS(Pattern, kFunctionRows);

#pragma once

#include "engine/exec/function_rows.h"
#include "engine/script/functions/function.h"

template<typename Function, auto... arguments>
constexpr VxFunctionRow functionClass(VxFunctionId id)
{
    return {.id = id, .create = []() -> VxExpressionPtr { return std::make_unique<Function>(arguments...); }};
}

// An empty node for the function of the row, which must outlive it.
VxExpressionPtr VxSyntaxCreateFunction(const VxFunctionRow& row);
