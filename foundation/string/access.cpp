// Reading a string's characters in a form of the caller's choice.

#include <algorithm>
#include <unordered_map>

#include "foundation/string/storage.h"
#include "foundation/unicode/bidi.h"

using VxStringStorage::Form;

namespace {

// Few strings ever lend out a converted copy, so the copies are kept here and not in a field of every string. The table
// is never destroyed, because strings in other static objects may outlive it.
std::unordered_map<VxStringRef, VxOwnedString>& otherForms()
{
    static auto* const table = new std::unordered_map<VxStringRef, VxOwnedString>;
    return *table;
}

// A string, alive as long as this one's text, that holds the text in the given form. Null on failure.
VxStringRef inForm(VxStringRef self, Form form)
{
    if (VxStringStorage::formOf(self) == form)
        return self;
    const VxStringRef owner = VxStringStorage::snapshot(self);
    if (owner == nullptr)
        return nullptr;
    if (!(owner->flags & __VxString::kHasOtherForm)) {
        VxOwnedString converted;
        if (form == Form::Native ? !VxStringNativeCopy(owner, converted.out())
                                 : !VxStringStorage::create(VxStringGetView(owner), form, converted.out()))
            return nullptr;
        otherForms().emplace(owner, std::move(converted));
        owner->flags |= __VxString::kHasOtherForm;
    }
    return otherForms().at(owner);
}

} // namespace

void VxStringStorage::dropOtherForm(VxStringRef self)
{
    // Taken out first, because releasing the copy may come back to the table.
    const auto entry = otherForms().extract(self);
    self->flags &= ~__VxString::kHasOtherForm;
}

bool VxStringIsValidSurrogatePair(VxStringRef self, uint32_t index)
{
    return index < self->length && VxUnicodeCodepointWidth(VxStringGetCodepointAtIndex(self, index)) == 2;
}

uint32_t VxStringGetChars(VxStringRef self, VxRange range, char16_t* units)
{
    const VxTextView text = VxStringGetView(self).slice(range);
    if (text.isNative())
        VxUnicodeCharsMapFromNative(text.native(), text.length(), units);
    else
        std::copy_n(text.units(), text.length(), units);
    return text.length();
}

uint32_t VxStringGetNativeChars(VxStringRef self, VxRange range, VxNativeChar* chars)
{
    const VxTextView text = VxStringGetView(self).slice(range);
    if (text.isNative())
        std::copy_n(text.native(), text.length(), chars);
    else
        VxUnicodeCharsMapToNative(text.units(), text.length(), chars);
    return text.length();
}

const char16_t* VxStringGetCharPtr(VxStringRef self)
{
    const VxStringRef wide = inForm(self, Form::Unicode);
    return wide ? VxStringGetView(wide).units() : nullptr;
}

const VxNativeChar* VxStringGetNativeCharPtrAndLength(VxStringRef self, uint32_t& length)
{
    const VxStringRef native = inForm(self, Form::Native);
    if (native == nullptr)
        return nullptr;
    length = native->length;
    return VxStringGetView(native).native();
}

const char* VxStringGetCString(VxStringRef selfOrNull)
{
    const VxStringRef native = selfOrNull ? inForm(selfOrNull, Form::Native) : nullptr;
    return native ? reinterpret_cast<const char*>(VxStringGetView(native).native()) : nullptr;
}

bool VxStringResolvesLeftToRight(VxStringRef self)
{
    return VxStringIsNative(self) || !VxBidiFirstStrongIsRightToLeft(self, 0);
}
