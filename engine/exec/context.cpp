// The context's settings, its errors, "it" and the result.

#include "engine/exec/context.h"

#include "engine/core/defined_above/secure_mode_checks.h"
#include "engine/script/error_list.h"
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

void VxExecutionContext::setItToValue(VxValueRef value)
{
    setItToExecValue(VxExecValue(VxRetained(value)));
}

void VxExecutionContext::setItToEmpty()
{
    setItToValue(kVxEmptyString);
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
