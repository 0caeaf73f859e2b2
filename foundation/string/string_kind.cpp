/*
 * Makes and owns the strings that the whole library shares: a few constants, one string per native
 * character, and a table of whole numbers that fills as they are asked for.
 * VxStringModuleInitialize has to succeed before the shared strings are used, and
 * VxStringModuleFinalize gives up the references that the tables hold. The rest serves any string
 * at the end of its life, freeing what it owns by the layout its flags describe.
 */
#include "foundation/string/string_kind.h"

#include "foundation/memory.h"
#include "foundation/string/storage.h"

#include <array>

VxStringRef kVxEmptyString;
VxStringRef kVxTrueString;
VxStringRef kVxFalseString;
VxStringRef kVxMixedString;
VxStringRef kVxCommaString;
VxStringRef kVxLineEndString;
VxStringRef kVxTabString;

namespace {

struct Constant {
    VxStringRef* string;
    std::string_view text;
};

constexpr Constant kConstants[] = {
    {&kVxEmptyString, ""},  {&kVxTrueString, "true"},  {&kVxFalseString, "false"}, {&kVxMixedString, "mixed"},
    {&kVxCommaString, ","}, {&kVxLineEndString, "\n"}, {&kVxTabString, "\t"},
};

std::array<VxStringRef, 256> oneCharacterStrings;
std::array<VxStringRef, kVxSharedWholeNumberLimit> wholeNumberStrings; // Null until first asked for.

// The digits of a number of two digits or more, written backwards from the end of the room.
std::string_view writeDigits(uint32_t number, std::array<char, 16>& room)
{
    char* first = room.data() + room.size();
    for (; number != 0; number /= 10)
        *--first = static_cast<char>('0' + number % 10);
    return {first, static_cast<size_t>(room.data() + room.size() - first)};
}

} // namespace

// The caller owns a reference to the result on every path. A single digit comes from the character
// table: 7 takes the entry at '0' + 7, which is 55.
bool VxStringCreateWithSharedWholeNumber(uint32_t number, VxStringRef& string)
{
    constexpr uint32_t kTen = 10;
    if (number < kTen) {
        string = VxValueRetain(oneCharacterStrings[static_cast<uint8_t>('0' + number)]);
        return true;
    }
    const auto create = [number](VxStringRef& made) {
        std::array<char, 16> room;
        if (!VxStringStorage::create(VxTextView(writeDigits(number, room)), VxStringStorage::Form::Native, made))
            return false;
        (void)VxStringSetNumericValue(made, number);
        return true;
    };
    // Too large for the table, so the reference from creation goes straight to the caller, without
    // a further retain.
    if (number >= wholeNumberStrings.size())
        return create(string);
    VxStringRef& shared = wholeNumberStrings[number];
    if (shared == nullptr && !create(shared)) [[unlikely]]
        return false;
    // The table keeps the reference from creation; the caller gets one of its own.
    string = VxValueRetain(shared);
    return true;
}

// Lends the table's reference without retaining it, unlike VxStringCreateWithSharedWholeNumber.
VxStringRef VxStringStorage::oneNativeCharacter(VxNativeChar character)
{
    return oneCharacterStrings[character];
}

bool VxStringModuleInitialize()
{
    for (const Constant& constant : kConstants) {
        if (!VxStringStorage::create(VxTextView(constant.text), VxStringStorage::Form::Native, *constant.string))
            return false;
    }
    for (uint32_t code = 0; code < oneCharacterStrings.size(); ++code) {
        const auto character = static_cast<VxNativeChar>(code);
        if (!VxStringStorage::create({&character, 1}, VxStringStorage::Form::Native, oneCharacterStrings[code]))
            return false;
    }
    return true;
}

void VxStringModuleFinalize()
{
    for (const Constant& constant : kConstants)
        VxValueRelease(std::exchange(*constant.string, nullptr));
    for (VxStringRef& string : oneCharacterStrings)
        VxValueRelease(std::exchange(string, nullptr));
    for (VxStringRef& string : wholeNumberStrings) {
        // Numbers nobody asked for left their slots null.
        if (string != nullptr)
            VxValueRelease(std::exchange(string, nullptr));
    }
}

bool VxStringDestroy(VxStringRef self)
{
    constexpr uint32_t kUnusual =
        __VxString::kHasOtherForm | __VxString::kIndirect | __VxString::kCharsFollow | __VxString::kFrontRoom;
    // With none of these flags, `chars` is either the record's own `embedded` room or the start of
    // a separate block. A gap needs no test, since it lies inside the block and leaves its start
    // alone.
    if (!(self->flags & kUnusual)) [[likely]] {
        if (self->chars != self->embedded)
            VxMemoryDeallocate(self->chars);
        return true;
    }
    if (self->flags & __VxString::kHasOtherForm)
        VxStringStorage::dropOtherForm(self);
    // An indirect string's characters belong to `direct`, and those that follow the record go with its block; any
    // other string frees its own.
    if (self->flags & __VxString::kIndirect)
        VxValueRelease(self->direct);
    else if (!(self->flags & __VxString::kCharsFollow) && self->chars != self->embedded)
        VxMemoryDeallocate(VxStringStorage::blockOf(self));
    return !(self->flags & __VxString::kCharsFollow);
}

size_t VxStringBlockSize(VxStringRef self)
{
    const size_t unit = VxStringIsNative(self) ? sizeof(VxNativeChar) : sizeof(char16_t);
    // Widened to size_t before adding, so the sum cannot wrap at 32 bits. A Unicode string with
    // capacity 100 and no front room takes the record plus 101 * 2 = 202 bytes.
    return sizeof(__VxString) + (size_t(VxStringStorage::frontRoom(self)) + self->capacity + 1) * unit;
}

bool VxStringCopyDescription(VxStringRef self, VxStringRef& description)
{
    return VxStringFormat(description, "\"%@\"", self);
}
