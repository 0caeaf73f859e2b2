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
// Shorter text moves faster than a gap is kept in it.
constexpr uint32_t kGapFrom = 2048;
// A gap made for growth has room for this share of the text besides, so that a text that grows in many places moves
// each part a few times at most.
constexpr uint32_t kGapShare = 16;
constexpr uint32_t kLeastGap = 64;
// An edit this many units or fewer from the gap leaves it where it lies: a few lines of text.
constexpr uint32_t kNearGap = 128;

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

// Where the gap lies, or that there is none: a gap at either end is the room before or after the text.
[[gnu::always_inline]] inline void storeGap(VxStringRef self, Gap gap)
{
    if (gap.length == 0 || gap.offset == self->length) {
        self->flags &= ~__VxString::kGap;
        if (VxStringIsNative(self))
            nativeChars(self)[self->length] = 0;
        else
            units(self)[self->length] = 0;
        return;
    }
    if (gap.offset == 0) {
        self->flags &= ~__VxString::kGap;
        self->chars = addressOf(self, gap.length);
        self->capacity -= gap.length;
        setFrontRoom(self, frontRoom(self) + gap.length);
        return;
    }
    std::memcpy(self->embedded + sizeof(uint32_t), &gap, sizeof gap);
    self->flags |= __VxString::kGap;
}

// Moves the gap to another place in the text, through the text between.
void moveGap(VxStringRef self, Gap& gap, uint32_t offset)
{
    if (gap.length == 0)
        gap.offset = offset;
    else if (offset < gap.offset)
        std::memmove(addressOf(self, offset + gap.length), addressOf(self, offset),
                     (gap.offset - offset) * unitSize(self));
    else if (offset > gap.offset)
        std::memmove(addressOf(self, gap.offset), addressOf(self, gap.offset + gap.length),
                     (offset - gap.offset) * unitSize(self));
    gap.offset = offset;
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

// Makes the gap `extra` units longer, with room taken from before the text or after it, or from a larger block.
bool widenGap(VxStringRef self, Gap& gap, uint32_t extra)
{
    const uint32_t after = self->length - gap.offset;
    const bool roomAfter = self->capacity - (self->length + gap.length) >= extra;
    if (frontRoom(self) >= extra && (!roomAfter || gap.offset < after)) {
        const uint32_t front = frontRoom(self) - extra;
        self->chars = static_cast<uint8_t*>(self->chars) - size_t(extra) * unitSize(self);
        std::memmove(self->chars, addressOf(self, extra), size_t(gap.offset) * unitSize(self));
        self->capacity += extra;
        setFrontRoom(self, front);
    } else {
        const uint32_t needed = self->length + gap.length + extra;
        if (!roomAfter &&
            !setCapacity(self, std::min(VxMemoryGrownCapacity(self->capacity, needed), kVxStringMaxLength)))
            return false;
        std::memmove(addressOf(self, gap.offset + gap.length + extra), addressOf(self, gap.offset + gap.length),
                     (size_t(after) + 1) * unitSize(self));
    }
    gap.length += extra;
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
    closeGap(source);
    constexpr uint32_t kMoved = kTextFlags | __VxString::kFrontRoom | __VxString::kGapJoined;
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
    self->flags &= ~(__VxString::kFrontRoom | __VxString::kGap);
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

// Resizes a range inside the text at the gap, which goes first to the nearer end of the range and takes in or gives up
// the units by which the range changes; a new gap is the units that a range gives up, or room made for it to grow.
bool resizeAtGap(VxStringRef self, VxRange range, uint64_t length)
{
    if (length == range.length)
        return true;
    Gap gap = gapOf(self);
    if (gap.length == 0 || gap.offset >= range.end())
        moveGap(self, gap, range.end());
    else if (gap.offset <= range.offset)
        moveGap(self, gap, range.offset);
    else
        moveGap(self, gap, gap.offset - range.offset <= range.end() - gap.offset ? range.offset : range.end());
    const bool beforeRange = gap.offset == range.offset;
    if (length > range.length + gap.length) {
        // The total was checked, so the least that the gap needs fits; the reserve may not.
        const uint64_t stored = uint64_t(self->length) + gap.length;
        const uint64_t wanted = length - range.length - gap.length + std::max(self->length / kGapShare, kLeastGap);
        if (!widenGap(self, gap, uint32_t(std::min(wanted, kVxStringMaxLength - stored)))) {
            // The text stays as it was, with its gap where it has moved to.
            storeGap(self, gap);
            return false;
        }
    }
    gap.length = uint32_t(gap.length + int64_t(range.length) - int64_t(length));
    if (!beforeRange)
        gap.offset = range.offset + uint32_t(length);
    self->length = uint32_t(self->length - range.length + length);
    storeGap(self, gap);
    return true;
}

// Writes over units that lie on one side of the gap, whose offsets count the gap.
[[gnu::always_inline]] inline void writeStored(VxStringRef self, uint32_t offset, VxTextView text)
{
    if (formOf(self) == formOf(text))
        VxMemoryCopy(addressOf(self, offset), text.storage(), text.byteCount());
    else if (text.isNative())
        VxUnicodeCharsMapFromNative(text.native(), text.length(), units(self) + offset);
    else
        VxUnicodeCharsMapToNative(text.units(), text.length(), nativeChars(self) + offset);
}

} // namespace

void closeGap(VxStringRef self)
{
    Gap gap = gapOf(self);
    if (gap.length == 0)
        return;
    moveGap(self, gap, gap.offset < self->length - gap.offset ? 0 : self->length);
    storeGap(self, gap);
}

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
    // Short native text, such as a printed number, goes straight into the record's own room.
    if (form == Form::Native && text.isNative() && text.length() < sizeof string->embedded) {
        if (!allocateRecord(Form::Native, string))
            return false;
        VxMemoryCopy(string->embedded, text.native(), text.length());
        setLength(string, text.length());
        return true;
    }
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
    if (!(self->flags & __VxString::kGap)) [[likely]] {
        writeStored(self, offset, text);
        return;
    }
    const Gap gap = gapOf(self);
    if (offset >= gap.offset) {
        writeStored(self, offset + gap.length, text);
    } else if (offset + text.length() <= gap.offset) {
        writeStored(self, offset, text);
    } else {
        const uint32_t before = gap.offset - offset;
        writeStored(self, offset, text.slice({0, before}));
        writeStored(self, gap.offset + gap.length, text.from(before));
    }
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
    // The number that the string kept lies where `direct` goes.
    self->flags = (self->flags & ~(__VxString::kHasNumber | __VxString::kIsIndex)) | __VxString::kIndirect;
    self->chars = direct->chars;
    self->direct = direct;
    return direct;
}

// Growth never leaves this much slack, so taking a copy after every append does not reallocate.
void trim(VxStringRef self)
{
    closeGap(self);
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
    self->flags &= ~(__VxString::kIndirect | __VxString::kHasNumber | __VxString::kIsIndex);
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
    // A gap serves edits inside the text; one at either end has room of its own there. A text whose gap a reading of
    // all of it closed since the last edit moves as it did without one, so that reading it after every edit costs no
    // more than it did.
    const bool inside = range.offset > 0 && range.end() < self->length;
    if (self->flags & __VxString::kGap) {
        if (inside)
            return resizeAtGap(self, range, length);
        closeGap(self);
    } else if (inside && length != range.length && self->length >= kGapFrom && hasOwnBlock(self) &&
               !(self->flags & __VxString::kGapJoined)) {
        return resizeAtGap(self, range, length);
    }
    self->flags &= ~__VxString::kGapJoined;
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

namespace {

// Native text in place of a range of native text with a gap before or after it, where the gap has room for what the
// text adds. A gap within a few lines of the range stays where it lies: the text between the two moves by the change in
// length and the gap gives or takes it, so that a loop which reads a line and edits it in several places finds the
// line on one side of the gap each time, where a gap that followed the edits would lie inside the line and move at
// every read. A gap further away moves to the nearer end of the range through the text between, and so edits that
// follow one another along a text, as a loop over its lines makes them, move only the text between them. False, having
// changed nothing, where the gap lies inside the range or is too short.
[[gnu::always_inline]] inline bool replaceBesideGap(VxStringRef self, VxRange range, VxTextView text)
{
    Gap gap = gapOf(self);
    const uint32_t length = text.length();
    if (uint64_t(length) > uint64_t(range.length) + gap.length)
        return false;
    VxNativeChar* const chars = nativeChars(self);
    const uint32_t newGap = gap.length + range.length - length;
    if (gap.offset >= range.end()) {
        const uint32_t between = gap.offset - range.end();
        if (between <= kNearGap) {
            VxMemoryMove(chars + range.offset + length, chars + range.end(), between);
            gap.offset = gap.offset - range.length + length;
        } else {
            // The text between moves up to the gap's far end; the gap then follows the text written.
            VxMemoryMove(chars + range.end() + gap.length, chars + range.end(), between);
            gap.offset = range.offset + length;
        }
        VxMemoryCopy(chars + range.offset, text.native(), length);
    } else if (gap.offset <= range.offset) {
        const uint32_t between = range.offset - gap.offset;
        if (between <= kNearGap) {
            VxMemoryMove(chars + gap.offset + newGap, chars + gap.offset + gap.length, between);
        } else {
            // The text between moves down to the gap's start; the gap then comes before the text written.
            VxMemoryMove(chars + gap.offset, chars + gap.offset + gap.length, between);
            gap.offset = range.offset;
        }
        VxMemoryCopy(chars + range.offset + newGap, text.native(), length);
    } else {
        return false;
    }
    gap.length = newGap;
    self->length = self->length - range.length + length;
    storeGap(self, gap);
    return true;
}

// Writes native text at an offset where a range that resizeAtGap has just resized begins, which lies on one side of the
// gap.
void writeAtGap(VxStringRef self, uint32_t offset, VxTextView text)
{
    const Gap gap = gapOf(self);
    VxMemoryCopy(nativeChars(self) + offset + (offset >= gap.offset ? gap.length : 0), text.native(), text.length());
}

} // namespace

InsideEdit replaceNativeInside(VxStringRef self, VxRange range, VxTextView text)
{
    constexpr uint32_t kNeedsCare = __VxString::kIndirect | __VxString::kNotNative;
    const uint32_t flags = self->flags;
    // A text too long to hold is left to the general way, which reports it.
    if (!(flags & __VxString::kMutable) || (flags & kNeedsCare) || !text.isNative() || range.offset == 0 ||
        range.offset >= self->length || range.length >= self->length - range.offset ||
        uintptr_t(text.storage()) - uintptr_t(self->chars) < storedLength(self) ||
        uint64_t(self->length) - range.length + text.length() > kVxStringMaxLength)
        return InsideEdit::NotInside;
    if (flags & __VxString::kGap) {
        const Gap gap = gapOf(self);
        if (text.length() == range.length) {
            // Written over where it lies, on one side of the gap or across it.
            if (range.end() <= gap.offset || range.offset >= gap.offset)
                VxMemoryCopy(nativeChars(self) + range.offset + (range.offset >= gap.offset ? gap.length : 0),
                             text.native(), text.length());
            else
                write(self, range.offset, text);
        } else if (!replaceBesideGap(self, range, text)) {
            if (!resizeAtGap(self, range, text.length()))
                return InsideEdit::Failed;
            writeAtGap(self, range.offset, text);
        }
    } else if (text.length() != range.length) {
        // As resizeRange takes an edit inside the text: with a gap made for it in a long text.
        if (self->length < kGapFrom || !hasOwnBlock(self) || (flags & __VxString::kGapJoined))
            return InsideEdit::NotInside;
        if (!resizeAtGap(self, range, text.length()))
            return InsideEdit::Failed;
        writeAtGap(self, range.offset, text);
    } else {
        self->flags &= ~__VxString::kGapJoined;
        VxMemoryCopy(nativeChars(self) + range.offset, text.native(), text.length());
    }
    // Native text inside native text leaves the analysis nothing to confirm.
    textChanged(self);
    return InsideEdit::Done;
}

void takeText(VxStringRef self, VxOwnedString&& donor)
{
    freeBuffer(self);
    moveText(donor, self);
    textChanged(self);
}

} // namespace VxStringStorage

void VxStringJoinText(VxStringRef self)
{
    VxStringStorage::closeGap(self);
    self->flags |= __VxString::kGapJoined;
}

VxTextView VxStringGetViewAroundGap(VxStringRef self, VxRange range)
{
    using namespace VxStringStorage;
    Gap gap = gapOf(self);
    range = range.clampedTo(self->length);
    if (range.offset < gap.offset && range.end() > gap.offset) {
        moveGap(self, gap, gap.offset - range.offset <= range.end() - gap.offset ? range.offset : range.end());
        storeGap(self, gap);
        gap = gapOf(self);
    }
    const uint32_t skipped = range.offset >= gap.offset ? gap.length : 0;
    return {addressOf(self, skipped), self->length, VxStringIsNative(self)};
}

namespace {

// The offset of the unit among the stored units from `start` to `end`, or `end`.
uint32_t findStoredUnit(VxStringRef self, char16_t unit, uint32_t start, uint32_t end)
{
    if (start >= end)
        return end;
    if (VxStringIsNative(self)) {
        const VxNativeChar* const chars = VxStringStorage::nativeChars(self);
        const auto* match = static_cast<const VxNativeChar*>(std::memchr(chars + start, unit, end - start));
        return match ? uint32_t(match - chars) : end;
    }
    const char16_t* const units = VxStringStorage::units(self);
    return uint32_t(std::find(units + start, units + end, unit) - units);
}

} // namespace

bool VxStringFindAsciiUnitAroundGap(VxStringRef self, char16_t unit, VxRange range, uint32_t& offset)
{
    const VxStringStorage::Gap gap = VxStringStorage::gapOf(self);
    if (range.offset < gap.offset) {
        const uint32_t end = std::min(range.end(), gap.offset);
        offset = findStoredUnit(self, unit, range.offset, end);
        if (offset < end)
            return true;
    }
    const uint32_t start = std::max(range.offset, gap.offset);
    offset = findStoredUnit(self, unit, start + gap.length, range.end() + gap.length) - gap.length;
    return offset < range.end();
}
