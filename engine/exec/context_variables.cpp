// What the context reaches of the script that runs: its "it", the result and the variables that a name finds at run
// time. They live in the handler and the script, above the operations, so only this file of the context sees them.

#include "engine/exec/context.h"

#include "engine/script/handler.h"
#include "engine/script/handler_list.h"
#include "engine/script/variable_reference.h"
#include "foundation/bytes.h"
#include "foundation/string.h"

VxVariableReference* VxExecutionContext::getItVariable() const
{
    return m_frame ? m_handler->getIt() : nullptr;
}

void VxExecutionContext::setItToExecValue(VxExecValue value)
{
    if (VxVariableReference* it = getItVariable())
        failUnless(it->setExecValue(*this, std::move(value)));
}

void VxExecutionContext::setItToNativeText(std::string_view text)
{
    VxVariableReference* it = getItVariable();
    VxVariable* variable = it ? it->getVariable(*this) : nullptr;
    if (variable == nullptr)
        return setItToExecValue(VxExecValue(VxStringFromNative(text)));
    if (failUnless(variable->setNativeChars(VxBytesOf(text))))
        variable->synchronize(*this);
}

std::unique_ptr<VxVariableReference> VxExecutionContext::findVariable(VxNameRef name) const
{
    if (m_handler != nullptr)
        return m_handler->findVariable(name);
    return m_handlerList ? m_handlerList->findVariable(name, true) : nullptr;
}

void VxExecutionContext::setTheResultToExecValue(VxExecValue value)
{
    value.detach();
    Vxresult->assign(std::move(value));
}
