#include "foundation/string/storage.h"
#include "foundation/unicode/normalization.h"

namespace {

bool releaseIf(bool succeeded, VxStringRef consumed)
{
    if (succeeded)
        VxValueRelease(consumed);
    return succeeded;
}

bool normalizedCopy(VxStringRef self, bool (*normalize)(std::u16string_view, std::u16string&), VxStringRef& copy)
{
    std::u16string normal;
    return normalize(VxStringConvertToUnicode(self), normal) && VxStringCreateWithText(VxTextView(normal), copy);
}

} // namespace

bool VxStringCreateMutable(uint32_t capacity, VxStringRef& string)
{
    if (!VxStringStorage::allocateMovable(capacity, VxStringStorage::Form::Native, string))
        return false;
    string->flags |= __VxString::kMutable;
    string->length = 0;
    VxStringStorage::nativeChars(string)[0] = 0;
    return true;
}

bool VxStringCopy(VxStringRef self, VxStringRef& copy)
{
    if (VxStringIsMutable(self)) {
        self = self->length == 0 ? kVxEmptyString : VxStringStorage::snapshot(self);
        if (self == nullptr)
            return false;
    }
    copy = VxValueRetain(self);
    return true;
}

bool VxStringCopyAndRelease(VxStringRef self, VxStringRef& copy)
{
    if (VxStringIsMutable(self)) {
        if (self->references > 1 || (self->flags & __VxString::kIndirect))
            return releaseIf(VxStringCopy(self, copy), self);
        VxStringStorage::trim(self);
        self->flags &= ~__VxString::kMutable;
    }
    copy = self;
    return true;
}

bool VxStringMutableCopy(VxStringRef self, VxStringRef& copy)
{
    const VxStringRef direct = VxStringStorage::snapshot(self);
    if (direct == nullptr || !VxStringStorage::allocate(0, VxStringStorage::formOf(direct), copy))
        return false;
    copy->flags |= __VxString::kMutable | __VxString::kIndirect;
    copy->length = direct->length;
    copy->chars = direct->chars;
    copy->direct = VxValueRetain(direct);
    return true;
}

bool VxStringMutableCopyAndRelease(VxStringRef self, VxStringRef& copy)
{
    // Only immutable strings are interned, keep a number or a second form, or have their text after their record; a
    // mutable string keeps a number only until its text changes.
    constexpr uint32_t kImmutableOnly = VxValueHeader::kInterned | __VxString::kHasNumber | __VxString::kIsIndex |
                                        __VxString::kHasOtherForm | __VxString::kCharsFollow;
    const uint32_t immutableOnly = VxStringIsMutable(self) ? kImmutableOnly & ~__VxString::kHasNumber : kImmutableOnly;
    if (self->references > 1 || (self->flags & immutableOnly))
        return releaseIf(VxStringMutableCopy(self, copy), self);
    self->flags |= __VxString::kMutable;
    copy = self;
    return true;
}

bool VxStringMakeImmutable(VxOwnedString& string)
{
    return VxStringCopyAndRelease(string, string.inOut());
}

bool VxStringMakeMutable(VxOwnedString& string)
{
    return VxStringMutableCopyAndRelease(string, string.inOut());
}

bool VxStringCopySubstring(VxStringRef self, VxRange range, VxStringRef& copy)
{
    // A range of exactly the whole text makes a new string, which may be native and has no remembered number.
    if (range.offset == 0 && range.length > self->length)
        return VxStringCopy(self, copy);
    return VxStringCreateWithText(VxStringGetViewOfRange(self, range).slice(range), copy);
}

bool VxStringCopySubstringAndRelease(VxStringRef self, VxRange range, VxStringRef& copy)
{
    return releaseIf(VxStringCopySubstring(self, range, copy), self);
}

bool VxStringMutableCopySubstring(VxStringRef self, VxRange range, VxStringRef& copy)
{
    if (!VxStringStorage::createMovable(VxStringGetViewOfRange(self, range).slice(range), VxStringStorage::formOf(self),
                                        copy))
        return false;
    copy->flags |= __VxString::kMutable;
    return true;
}

bool VxStringMutableCopySubstringAndRelease(VxStringRef self, VxRange range, VxStringRef& copy)
{
    return releaseIf(VxStringMutableCopySubstring(self, range, copy), self);
}

bool VxStringNativeCopy(VxStringRef self, VxStringRef& copy)
{
    if (VxStringIsNative(self))
        return VxStringCopy(self, copy);
    if (VxStringStorage::fitsNative(VxStringGetView(self)))
        return VxStringCreateWithText(VxStringGetView(self), copy);

    VxOwnedString composed;
    if (!VxStringNormalizedCopyNFC(self, composed.out()))
        return false;
    const uint32_t length = VxStringGetLength(composed);
    std::string native;
    for (uint32_t start = 0, end; start < length; start = end) {
        end = std::min(VxStringNextGraphemeBreak(composed, start), length);
        native += char(end - start == 1 ? VxStringGetNativeCharAtIndex(composed, start) : kVxNativeLossChar);
    }
    return VxStringCreateWithText(VxTextView(native), copy);
}

bool VxStringNormalizedCopyNFC(VxStringRef self, VxStringRef& copy)
{
    return VxStringIsNative(self) ? VxStringCopy(self, copy) : normalizedCopy(self, VxUnicodeNormalizeNFC, copy);
}

bool VxStringNormalizedCopyNFD(VxStringRef self, VxStringRef& copy)
{
    return normalizedCopy(self, VxUnicodeNormalizeNFD, copy);
}

bool VxStringNormalizedCopyNFKC(VxStringRef self, VxStringRef& copy)
{
    return normalizedCopy(self, VxUnicodeNormalizeNFKC, copy);
}

bool VxStringNormalizedCopyNFKD(VxStringRef self, VxStringRef& copy)
{
    return normalizedCopy(self, VxUnicodeNormalizeNFKD, copy);
}
