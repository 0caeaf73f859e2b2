// What the context reaches of the script that runs: its "it" and the result. "it" lives in the handler's run, above the
// operations, which the context reaches through the script layer's answers (defined_above/running_handler.h).

#include "engine/exec/context.h"

#include "engine/exec/defined_above/running_handler.h"
#include "engine/exec/variables/variable.h"
#include "foundation/bytes.h"
#include "foundation/string.h"

void VxExecutionContext::setItToExecValue(VxExecValue value)
{
    failUnless(VxRunningSetIt(*this, std::move(value)));
}

// What "it" is set to, such as the outcome of dispatch, is often what it holds already, which is then left in place.
// Until it is first set, it holds its own name, which a store makes a value.
void VxExecutionContext::setItToValue(VxValueRef value)
{
    if (VxVariable* it = VxRunningItVariable(*this);
        it != nullptr && it->value().isValueRef() && it->value().asValue() == value && !it->isNeverAssigned()) {
        it->synchronize(*this);
        return;
    }
    setItToExecValue(VxExecValue(VxRetained(value)));
}

void VxExecutionContext::setItToNativeText(std::string_view text)
{
    VxVariable* variable = VxRunningItVariable(*this);
    if (variable == nullptr)
        return setItToExecValue(VxExecValue(VxStringFromNative(text)));
    if (failUnless(variable->setNativeChars(VxBytesOf(text))))
        variable->synchronize(*this);
}

void VxExecutionContext::setTheResultToExecValue(VxExecValue value)
{
    value.detach();
    Vxresult->assign(std::move(value));
}
