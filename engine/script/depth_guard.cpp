/*
 * Wraps an expression so that evaluating a deep tree ends in a recursion error, and destroying one
 * does not recurse from guard to guard.
 */
#include "engine/script/depth_guard.h"

#include "engine/core/exec_errors.h"
#include "engine/core/machine_stack.h"
#include "engine/exec/context.h"

namespace {

// While a guard is being destroyed, where the guards below it leave their subtrees.
std::vector<VxExpressionPtr>* doomedSubtrees = nullptr;

bool mayGoDeeper(VxExecutionContext& context)
{
    if (!VxRecursionLimitReached())
        return true;
    context.throwError(VxExecErrors::RecursionLimit);
    return false;
}

} // namespace

// The outermost guard sets up a list and empties it in a loop. Guards destroyed meanwhile put
// their subtree there and return, so the stack grows no deeper than the stretch between two
// guards.
VxDepthGuard::~VxDepthGuard()
{
    if (doomedSubtrees != nullptr) {
        doomedSubtrees->push_back(std::move(m_inner));
        return;
    }
    std::vector<VxExpressionPtr> subtrees;
    doomedSubtrees = &subtrees;
    m_inner.reset();
    while (!subtrees.empty()) {
        const VxExpressionPtr subtree = std::move(subtrees.back());
        // Popped before subtree dies at the end of the round, as its guards then push onto the
        // same vector.
        subtrees.pop_back();
    }
    doomedSubtrees = nullptr;
}

void VxDepthGuard::eval(VxExecutionContext& context, VxExecValue& result)
{
    if (mayGoDeeper(context))
        m_inner->eval(context, result);
}

double VxDepthGuard::evalNumber(VxExecutionContext& context, VxExecValue& other)
{
    return mayGoDeeper(context) ? m_inner->evalNumber(context, other) : kVxNoNumber;
}

bool VxDepthGuard::evalCondition(VxExecutionContext& context)
{
    return mayGoDeeper(context) && m_inner->evalCondition(context);
}

bool VxDepthGuard::evalContainer(VxExecutionContext& context, VxContainer& container)
{
    return mayGoDeeper(context) && m_inner->evalContainer(context, container);
}

VxVariableReference* VxDepthGuard::getRootVarRef()
{
    // There is no context to throw in, so null is the answer.
    return VxMachineStackExhausted() ? nullptr : m_inner->getRootVarRef();
}
