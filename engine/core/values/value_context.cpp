// The value context's errors, its delimiters and its guards of secure mode.

#include "engine/core/values/value_context.h"

#include <utility>

#include "engine/core/defined_above/secure_mode_checks.h"
#include "engine/core/error_list.h"
#include "foundation/string.h"

namespace {

VxOwnedString immutableCopy(VxStringRef text)
{
    VxOwnedString copy;
    return VxStringCopy(text, copy.out()) ? copy : VxRetained(text);
}

} // namespace

void VxValueContext::throwError(VxExecError code, VxValueRef hint)
{
    Vxexecerrors.addWithValue(code, m_line, m_column, hint);
    setError();
}

void VxValueContext::throwErrorWithNumber(VxExecError code, uint32_t number)
{
    Vxexecerrors.addWithUInt(code, m_line, m_column, number);
    setError();
}

void VxValueContext::throwValue(VxValueRef value)
{
    if (VxOwnedString text; convertToString(value, text))
        Vxexecerrors.setText(text, true);
    setError();
}

// A plain pointer, with no destructor to run at the thread's end, so that a context that ends after that still finds
// it.
VxValueContext::Delimiters::Set*& VxValueContext::Delimiters::spare()
{
    thread_local Set* kept = nullptr;
    return kept;
}

VxValueContext::Delimiters::SetPtr VxValueContext::Delimiters::makeSet()
{
    Set*& kept = spare();
    return SetPtr(kept != nullptr ? std::exchange(kept, nullptr) : new Set());
}

void VxValueContext::Delimiters::Recycle::operator()(Set* set) const
{
    std::unique_ptr<Set> given(set);
    Set*& kept = spare();
    if (kept != nullptr)
        return;
    // Emptied first, so that a kept set holds nothing of the run that gave it up.
    *given = Set();
    kept = given.release();
}

VxStringRef VxValueContext::columnDelimiter() const
{
    const Delimiters::Set* set = m_delimiters.get();
    return set && set->column ? set->column.get() : kVxTabString;
}

VxStringRef VxValueContext::rowDelimiter() const
{
    const Delimiters::Set* set = m_delimiters.get();
    return set && set->row ? set->row.get() : kVxLineEndString;
}

void VxValueContext::setItemDelimiter(VxStringRef delimiter)
{
    setDelimiter(&Delimiters::Set::item, delimiter, kVxCommaString);
}

void VxValueContext::setColumnDelimiter(VxStringRef delimiter)
{
    setDelimiter(&Delimiters::Set::column, delimiter, kVxTabString);
}

void VxValueContext::setLineDelimiter(VxStringRef delimiter)
{
    setDelimiter(&Delimiters::Set::line, delimiter, kVxLineEndString);
}

void VxValueContext::setRowDelimiter(VxStringRef delimiter)
{
    setDelimiter(&Delimiters::Set::row, delimiter, kVxLineEndString);
}

// The default is kept as no delimiter at all, so that a handler that names it, as many begin by doing, makes no set
// and reads it where it always is.
void VxValueContext::setDelimiter(VxOwnedString Delimiters::Set::*member, VxStringRef delimiter, VxStringRef standard)
{
    if (!VxStringIsEqualTo(delimiter, standard, VxStringOptions::Exact))
        m_delimiters.ensure().*member = immutableCopy(delimiter);
    else if (m_delimiters.get() != nullptr)
        m_delimiters.ensure().*member = VxOwnedString();
}

bool VxValueContext::ensureDiskAccessIsAllowed()
{
    return failUnless(VxSecureModeCheckDisk());
}

bool VxValueContext::ensureNetworkAccessIsAllowed()
{
    return failUnless(VxSecureModeCheckNetwork());
}

bool VxValueContext::ensureProcessIsAllowed()
{
    return failUnless(VxSecureModeCheckProcess());
}

bool VxValueContext::ensurePrintingIsAllowed()
{
    return failUnless(VxSecureModeCheckPrinting());
}

bool VxValueContext::ensurePrivacyIsAllowed()
{
    return failUnless(VxSecureModeCheckPrivacy());
}
