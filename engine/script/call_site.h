// Calling a handler by name from a script.

#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/error_codes.h"
#include "engine/core/handler_kind.h"
#include "engine/core/values/exec_value.h"
#include "engine/exec/variables/arguments.h"
#include "engine/script/parameter.h"

class VxScriptHandler;

namespace VxExecErrors {
constexpr VxExecError FunctionCall{219};
} // namespace VxExecErrors

// One call as it is written, and what it has learnt about its own script.
struct VxCallSite {
    VxCallSite(VxHandlerKind kind, VxNameRef name) : name(VxRetained(name)), kind(kind) {}

    VxOwnedName name;
    VxParameterList parameters;
    VxScriptPosition position;
    VxHandlerKind kind;
    bool claimedByHook = false;

    // The handler of this name, or null, in the handler list of that generation.
    VxScriptHandler* ownHandler = nullptr;
    uint64_t generation = 0;
    // That generation too while a call of that handler can evaluate its arguments straight into its frame, else 0,
    // which no list has; and which arguments (one bit each, the first lowest) name a whole variable or an element,
    // which is read only when the handler is about to run.
    uint64_t directGeneration = 0;
    uint64_t variableArguments = 0;
    // Which of those are plain locals of the caller followed only by arguments that read and run nothing (sums,
    // written values, plain locals, empty ones): nothing evaluated after such a local can change it, so a direct call
    // copies it into the frame as it comes to it.
    uint64_t localArguments = 0;
    // Which arguments (one bit each, as above) are written quoted text or words, whose values a direct call copies
    // into the frame from `writtenValues` (one for each argument, the others empty) without evaluating them.
    uint64_t writtenArguments = 0;
    std::vector<VxExecValue> writtenValues;
    // How a direct call decides the early return that the handler begins with (VxScriptHandler::earlyReturn): on the
    // arguments before there is a frame, when there are no more than kMostEarlyArguments and every one is a sum
    // worked out in place (VxParameter::simpleSum) or a plain local (OnSums where all are sums), or a written value
    // among those (OnWritten), or else on the frame. The handler may begin with further early returns, which are
    // decided in turn (InTurn). A handler whose run, past any early returns, is a program of its own
    // (VxScriptHandler::answersByProgram) has them decided on the frame, and then runs that program (ByProgram).
    // Learnt with the generation.
    enum class EarlyReturn : uint8_t {
        None,
        OnArguments,
        OnSums,
        OnFrame,
        OnArgumentsInTurn,
        OnSumsInTurn,
        OnWritten,
        OnWrittenInTurn,
        ByProgram
    };
    static constexpr size_t kMostEarlyArguments = 6; // Enough for the calls of recursive handlers.
    EarlyReturn earlyReturn = EarlyReturn::None;
};

// Evaluates the arguments into a list of the call's own and runs the script's own private handler, or else sends the
// message along the path. A function that nobody handles leaves NotHandled. Every call begins in its node
// (script/handler_call.cpp), which comes here when the handler cannot be entered directly.
void VxExecCallWithArguments(VxExecutionContext& context, VxCallSite& site, VxExecError code);

// Binds an argument that names a variable or an element, and evaluates any other.
[[nodiscard]] bool VxExecEvalArgument(VxExecutionContext& context, const VxParameter& parameter, VxExecError code,
                                      VxArgument& argument);
[[nodiscard]] bool VxExecEvalArguments(VxExecutionContext& context, const VxParameterList& parameters, VxExecError code,
                                       VxArgumentList& arguments);
