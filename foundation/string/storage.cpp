#include "foundation/string/storage.h"

#include <algorithm>

#include "foundation/error.h"
#include "foundation/memory.h"

namespace VxStringStorage {
namespace {

// What stays true of a text when it moves to another record.
constexpr uint32_t kTextFlags = __VxString::kNotNative | __VxString::kChecked | __VxString::kBasic |
                                __VxString::kTrivial | __VxString::kCanBeNative;

constexpr uint32_t kToleratedSlack = 64;

size_t unitSize(VxStringRef self)
{
    return VxStringIsNative(self) ? sizeof(VxNativeChar) : sizeof(char16_t);
}
uint8_t* addressOf(VxStringRef self, uint32_t index)
{
    return nativeChars(self) + index * unitSize(self);
}
bool isEmbedded(VxStringRef self)
{
    return self->chars == self->embedded;
}

void setLength(VxStringRef self, uint32_t length)
{
    self->length = length;
    if (VxStringIsNative(self))
        nativeChars(self)[length] = 0;
    else
        units(self)[length] = 0;
}

void embedEmptyText(VxStringRef self)
{
    self->chars = self->embedded;
    self->capacity = VxStringIsNative(self) ? sizeof self->embedded - 1 : sizeof self->embedded / sizeof(char16_t) - 1;
    setLength(self, 0);
}

// The new capacity holds the text.
bool setCapacity(VxStringRef self, uint32_t capacity)
{
    void* block;
    if (!VxMemoryReallocate(isEmbedded(self) ? nullptr : self->chars, (size_t(capacity) + 1) * unitSize(self), block))
        return false;
    if (isEmbedded(self))
        std::memcpy(block, self->embedded, (self->length + 1) * unitSize(self));
    self->chars = block;
    self->capacity = capacity;
    return true;
}

// `target` owns no buffer before, and `source` none after.
void moveText(VxStringRef source, VxStringRef target)
{
    target->flags = (target->flags & ~kTextFlags) | (source->flags & kTextFlags);
    target->length = source->length;
    target->capacity = source->capacity;
    if (isEmbedded(source)) {
        std::memcpy(target->embedded, source->embedded, sizeof source->embedded);
        target->chars = target->embedded;
    } else {
        target->chars = std::exchange(source->chars, source->embedded);
    }
}

void freeBuffer(VxStringRef self)
{
    if (!isEmbedded(self))
        VxMemoryDeallocate(self->chars);
}

} // namespace

bool allocate(uint64_t length, Form form, VxStringRef& string)
{
    if (length > kVxStringMaxLength)
        return VxErrorThrowOutOfMemory();
    VxValueRef block;
    if (!VxValueAllocate(VxValueTypeCode::String, sizeof(__VxString), block))
        return false;
    const auto self = static_cast<VxStringRef>(block);
    if (form == Form::Unicode)
        self->flags |= __VxString::kNotNative;
    embedEmptyText(self);
    if (length > self->capacity && !setCapacity(self, uint32_t(length))) {
        VxValueRelease(self);
        return false;
    }
    setLength(self, uint32_t(length));
    string = self;
    return true;
}

bool create(VxTextView text, Form form, VxStringRef& string)
{
    if (!allocate(text.length(), form, string))
        return false;
    write(string, 0, text);
    return true;
}

void write(VxStringRef self, uint32_t offset, VxTextView text)
{
    if (text.empty())
        return;
    if (formOf(self) == formOf(text))
        std::memcpy(addressOf(self, offset), text.storage(), text.byteCount());
    else if (text.isNative())
        VxUnicodeCharsMapFromNative(text.native(), text.length(), units(self) + offset);
    else
        VxUnicodeCharsMapToNative(text.units(), text.length(), nativeChars(self) + offset);
}

VxStringRef snapshot(VxStringRef self)
{
    if (!VxStringIsMutable(self))
        return self;
    if (self->flags & __VxString::kIndirect)
        return self->direct;

    VxStringRef direct;
    if (!allocate(0, Form::Native, direct))
        return nullptr;
    trim(self);
    moveText(self, direct);
    self->flags |= __VxString::kIndirect;
    self->chars = direct->chars;
    self->direct = direct;
    return direct;
}

// Growth never leaves this much slack, so taking a copy after every append does not reallocate.
void trim(VxStringRef self)
{
    if (self->capacity - self->length <= self->length + kToleratedSlack)
        return;
    if (void* block = std::realloc(self->chars, (size_t(self->length) + 1) * unitSize(self))) {
        self->chars = block;
        self->capacity = self->length;
    }
}

bool makeDirect(VxStringRef self)
{
    if (!(self->flags & __VxString::kIndirect))
        return true;

    VxStringRef donor = self->direct;
    if (donor->references > 1 || (donor->flags & VxValueHeader::kInterned)) {
        if (!create(VxStringGetView(self), formOf(self), donor))
            return false;
        donor->flags |= self->direct->flags & kTextFlags;
        VxValueRelease(self->direct);
    }
    self->flags &= ~__VxString::kIndirect;
    moveText(donor, self);
    VxValueRelease(donor);
    return true;
}

bool widenToUnicode(VxStringRef self)
{
    if (!VxStringIsNative(self))
        return true;
    VxOwnedString wide;
    if (!create(VxStringGetView(self), Form::Unicode, wide.out()))
        return false;
    wide.get()->flags |= kTextFlags;
    freeBuffer(self);
    moveText(wide, self);
    return true;
}

bool resizeRange(VxStringRef self, VxRange range, uint64_t length)
{
    const uint64_t total = self->length - range.length + length;
    if (total > kVxStringMaxLength)
        return VxErrorThrowOutOfMemory();
    if (total > self->capacity &&
        !setCapacity(self, std::min(VxMemoryGrownCapacity(self->capacity, uint32_t(total)), kVxStringMaxLength)))
        return false;
    if (length != range.length && range.end() != self->length) {
        std::memmove(addressOf(self, range.offset + uint32_t(length)), addressOf(self, range.end()),
                     (self->length - range.end()) * unitSize(self));
    }
    setLength(self, uint32_t(total));
    return true;
}

void takeText(VxStringRef self, VxOwnedString&& donor)
{
    freeBuffer(self);
    moveText(donor, self);
    textChanged(self);
}

} // namespace VxStringStorage
