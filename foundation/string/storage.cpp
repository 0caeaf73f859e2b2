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
// Shorter text moves faster than its block is made anew.
constexpr uint32_t kFrontRoomFrom = 64;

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
bool hasOwnBlock(VxStringRef self)
{
    return !isEmbedded(self) && !(self->flags & __VxString::kCharsFollow);
}

void setFrontRoom(VxStringRef self, uint32_t units)
{
    std::memcpy(self->embedded, &units, sizeof units);
    self->flags |= __VxString::kFrontRoom;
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
    const bool hadOwnBlock = hasOwnBlock(self);
    const size_t front = frontRoom(self);
    void* block;
    if (!VxMemoryReallocate(hadOwnBlock ? blockOf(self) : nullptr, (front + capacity + 1) * unitSize(self), block))
        return false;
    if (!hadOwnBlock)
        std::memcpy(block, self->chars, (self->length + 1) * unitSize(self));
    self->chars = static_cast<uint8_t*>(block) + front * unitSize(self);
    self->capacity = capacity;
    self->flags &= ~__VxString::kCharsFollow;
    return true;
}

// The record, with its text embedded and empty.
[[gnu::always_inline]] inline bool allocateRecord(Form form, VxStringRef& string)
{
    VxValueRef block;
    if (!VxValueAllocate(VxValueTypeCode::String, sizeof(__VxString), block))
        return false;
    string = static_cast<VxStringRef>(block);
    if (form == Form::Unicode)
        string->flags |= __VxString::kNotNative;
    embedEmptyText(string);
    return true;
}

// `target` owns no buffer before, and `source` none after. The source's text does not follow its record.
void moveText(VxStringRef source, VxStringRef target)
{
    constexpr uint32_t kMoved = kTextFlags | __VxString::kFrontRoom;
    target->flags = (target->flags & ~kMoved) | (source->flags & kMoved);
    target->length = source->length;
    target->capacity = source->capacity;
    if (isEmbedded(source)) {
        std::memcpy(target->embedded, source->embedded, sizeof source->embedded);
        target->chars = target->embedded;
    } else {
        if (source->flags & __VxString::kFrontRoom)
            setFrontRoom(target, frontRoom(source));
        target->chars = std::exchange(source->chars, source->embedded);
    }
    source->flags &= ~__VxString::kFrontRoom;
}

void freeBuffer(VxStringRef self)
{
    if (hasOwnBlock(self))
        VxMemoryDeallocate(blockOf(self));
    self->flags &= ~__VxString::kFrontRoom;
}

// Moves the text into a new block with `front` units of room before it and the same capacity after it. Half as much
// again as the text grows each time, as the capacity does, so that adding before it again and again takes linear time.
bool makeFrontRoom(VxStringRef self, uint32_t front)
{
    const size_t unit = unitSize(self);
    void* block;
    if (!VxMemoryAllocate((size_t(front) + self->capacity + 1) * unit, block))
        return false;
    uint8_t* const chars = static_cast<uint8_t*>(block) + size_t(front) * unit;
    std::memcpy(chars, self->chars, (size_t(self->length) + 1) * unit);
    freeBuffer(self);
    self->chars = chars;
    setFrontRoom(self, front);
    return true;
}

// The first `growth` units become the text's, before what was its start.
bool growAtFront(VxStringRef self, uint32_t growth, uint64_t total)
{
    if (frontRoom(self) < growth &&
        !makeFrontRoom(self, uint32_t(std::min<uint64_t>(growth + total / 2, kVxStringMaxLength))))
        return false;
    self->chars = static_cast<uint8_t*>(self->chars) - size_t(growth) * unitSize(self);
    setFrontRoom(self, frontRoom(self) - growth);
    self->capacity += growth;
    self->length = uint32_t(total);
    return true;
}

// The first units of the text become room before it, with nothing moved, so that taking text from the start again and
// again takes linear time. Room that outgrows the text goes back to its end, with one move that costs no more than the
// removals did: the block stays within twice the text and its capacity.
void shrinkAtFront(VxStringRef self, uint32_t removed)
{
    self->chars = static_cast<uint8_t*>(self->chars) + size_t(removed) * unitSize(self);
    const uint32_t front = frontRoom(self) + removed;
    self->capacity -= removed;
    self->length -= removed;
    if (front < self->length) {
        setFrontRoom(self, front);
        return;
    }
    void* const start = static_cast<uint8_t*>(self->chars) - size_t(front) * unitSize(self);
    std::memmove(start, self->chars, (size_t(self->length) + 1) * unitSize(self));
    self->chars = start;
    self->capacity += front;
    self->flags &= ~__VxString::kFrontRoom;
}

} // namespace

bool allocateMovable(uint64_t length, Form form, VxStringRef& string)
{
    if (length > kVxStringMaxLength)
        return VxErrorThrowOutOfMemory();
    VxStringRef self;
    if (!allocateRecord(form, self))
        return false;
    if (length > self->capacity && !setCapacity(self, uint32_t(length))) {
        VxValueRelease(self);
        return false;
    }
    setLength(self, uint32_t(length));
    string = self;
    return true;
}

// One block instead of two for text that the record cannot hold.
bool allocate(uint64_t length, Form form, VxStringRef& string)
{
    const size_t bytes = (length + 1) * (form == Form::Native ? sizeof(VxNativeChar) : sizeof(char16_t));
    if (bytes <= sizeof string->embedded) {
        if (!allocateRecord(form, string))
            return false;
        setLength(string, uint32_t(length));
        return true;
    }
    if (length > kVxStringMaxLength)
        return VxErrorThrowOutOfMemory();
    VxValueRef block;
    if (!VxValueAllocateWithTail(VxValueTypeCode::String, sizeof(__VxString), bytes, block))
        return false;
    string = static_cast<VxStringRef>(block);
    string->flags |= __VxString::kCharsFollow | (form == Form::Unicode ? __VxString::kNotNative : 0);
    string->chars = string + 1;
    string->capacity = uint32_t(length);
    setLength(string, uint32_t(length));
    return true;
}

bool create(VxTextView text, Form form, VxStringRef& string)
{
    if (!allocate(text.length(), form, string))
        return false;
    write(string, 0, text);
    return true;
}

bool createMovable(VxTextView text, Form form, VxStringRef& string)
{
    if (!allocateMovable(text.length(), form, string))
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
    const uint32_t front = frontRoom(self);
    if (!hasOwnBlock(self) || uint64_t(front) + self->capacity - self->length <= self->length + kToleratedSlack)
        return;
    if (front != 0) {
        void* const start = blockOf(self);
        std::memmove(start, self->chars, (size_t(self->length) + 1) * unitSize(self));
        self->chars = start;
        self->capacity += front;
    }
    self->flags &= ~__VxString::kFrontRoom;
    if (void* block = std::realloc(self->chars, (size_t(self->length) + 1) * unitSize(self))) {
        self->chars = block;
        self->capacity = self->length;
    }
}

bool makeDirect(VxStringRef self)
{
    if (!(self->flags & __VxString::kIndirect))
        return true;

    // A text that follows its record cannot leave it.
    VxStringRef donor = self->direct;
    constexpr uint32_t kStaysPut = VxValueHeader::kInterned | __VxString::kCharsFollow;
    if (donor->references > 1 || (donor->flags & kStaysPut)) {
        if (!createMovable(VxStringGetView(self), formOf(self), donor))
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
    if (!createMovable(VxStringGetView(self), Form::Unicode, wide.out()))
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
    // An edit nearer the start than the end moves the text before it, through the room before the text, and leaves
    // the longer part where it lies: a loop that changes every line of a long text moves half as much.
    const uint32_t after = self->length - range.end();
    if (range.offset <= after && hasOwnBlock(self)) {
        const size_t before = size_t(range.offset) * unitSize(self);
        if (length > range.length && self->length >= kFrontRoomFrom) {
            const uint32_t growth = uint32_t(length - range.length);
            if (!growAtFront(self, growth, total))
                return false;
            std::memmove(self->chars, addressOf(self, growth), before);
            return true;
        }
        if (length < range.length && after >= kFrontRoomFrom) {
            const uint32_t removed = uint32_t(range.length - length);
            std::memmove(addressOf(self, removed), self->chars, before);
            shrinkAtFront(self, removed);
            return true;
        }
    }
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
