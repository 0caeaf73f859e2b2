// The context's settings, its errors, "it" and the result.

#include "engine/exec/context.h"

#include "engine/core/secure_mode.h"
#include "engine/script/error_list.h"
#include "engine/script/handler.h"
#include "engine/script/handler_list.h"
#include "engine/script/variable_reference.h"
#include "foundation/string.h"

namespace {

VxOwnedString immutableCopy(VxStringRef text)
{
    VxOwnedString copy;
    return VxStringCopy(text, copy.out()) ? copy : VxRetained(text);
}

} // namespace

void VxExecutionContext::throwError(VxExecError code, VxValueRef hint)
{
    Vxexecerrors.addWithValue(code, m_line, m_column, hint);
    setError();
}

void VxExecutionContext::throwErrorWithNumber(VxExecError code, uint32_t number)
{
    Vxexecerrors.addWithUInt(code, m_line, m_column, number);
    setError();
}

void VxExecutionContext::throwValue(VxValueRef value)
{
    if (VxOwnedString text; convertToString(value, text))
        Vxexecerrors.setText(text, true);
    setError();
}

VxStringRef VxExecutionContext::itemDelimiter() const
{
    const Delimiters::Set* set = m_delimiters.get();
    return set && set->item ? set->item.get() : kVxCommaString;
}

VxStringRef VxExecutionContext::columnDelimiter() const
{
    const Delimiters::Set* set = m_delimiters.get();
    return set && set->column ? set->column.get() : kVxTabString;
}

VxStringRef VxExecutionContext::lineDelimiter() const
{
    const Delimiters::Set* set = m_delimiters.get();
    return set && set->line ? set->line.get() : kVxLineEndString;
}

VxStringRef VxExecutionContext::rowDelimiter() const
{
    const Delimiters::Set* set = m_delimiters.get();
    return set && set->row ? set->row.get() : kVxLineEndString;
}

void VxExecutionContext::setItemDelimiter(VxStringRef delimiter)
{
    m_delimiters.ensure().item = immutableCopy(delimiter);
}

void VxExecutionContext::setColumnDelimiter(VxStringRef delimiter)
{
    m_delimiters.ensure().column = immutableCopy(delimiter);
}

void VxExecutionContext::setLineDelimiter(VxStringRef delimiter)
{
    m_delimiters.ensure().line = immutableCopy(delimiter);
}

void VxExecutionContext::setRowDelimiter(VxStringRef delimiter)
{
    m_delimiters.ensure().row = immutableCopy(delimiter);
}

VxVariableReference* VxExecutionContext::getItVariable() const
{
    return m_frame ? m_handler->getIt() : nullptr;
}

void VxExecutionContext::setItToExecValue(VxExecValue value)
{
    if (VxVariableReference* it = getItVariable())
        failUnless(it->setExecValue(*this, std::move(value)));
}

void VxExecutionContext::setItToValue(VxValueRef value)
{
    setItToExecValue(VxExecValue(VxRetained(value)));
}

void VxExecutionContext::setItToEmpty()
{
    setItToValue(kVxEmptyString);
}

std::unique_ptr<VxVariableReference> VxExecutionContext::findVariable(VxNameRef name) const
{
    if (m_handler != nullptr)
        return m_handler->findVariable(name);
    return m_handlerList ? m_handlerList->findVariable(name, true) : nullptr;
}

void VxResultSetToEmpty()
{
    Vxresult->clear();
}

void VxExecutionContext::setTheResultToExecValue(VxExecValue value)
{
    value.detach();
    Vxresult->assign(std::move(value));
}

void VxResultSetToValue(VxValueRef value)
{
    VxExecutionContext::setTheResultToExecValue(VxExecValue(VxRetained(value)));
}

void VxResultSetToCString(const char* text)
{
    Vxresult->assign(VxExecValue(VxStringFromNative(text ? text : "")));
}

void VxResultSetToNumber(double number)
{
    Vxresult->setNumber(number);
}

bool VxResultIsEmpty()
{
    return Vxresult->value().isEmpty();
}

bool VxExecutionContext::ensureDiskAccessIsAllowed()
{
    return failUnless(VxSecureModeCheckDisk());
}

bool VxExecutionContext::ensureNetworkAccessIsAllowed()
{
    return failUnless(VxSecureModeCheckNetwork());
}

bool VxExecutionContext::ensureProcessIsAllowed()
{
    return failUnless(VxSecureModeCheckProcess());
}

bool VxExecutionContext::ensurePrintingIsAllowed()
{
    return failUnless(VxSecureModeCheckPrinting());
}

bool VxExecutionContext::ensurePrivacyIsAllowed()
{
    return failUnless(VxSecureModeCheckPrivacy());
}
