// com.norvane.char: the characters of strings, as a reader would count them.

#include "foundation/text_chunks.h"
#include "vm/modules/units.h"

using Chars = VxModuleUnits<VxStringRef, true>;

// The count is signed here, while the byte and codeunit modules hand out an unsigned one. A
// character stored as a surrogate pair counts once, though it takes two code units.
VX_EXPORT void VxCharEvalNumberOfCharsIn(VxStringRef target, int32_t& count)
{
    count = static_cast<int32_t>(Chars::count(target));
}

// Call it again with the same iterator slot and container until it returns false; the slot is what
// links the calls.
VX_EXPORT bool VxCharRepeatForEachChar(void*& iterator, VxStringRef& iterand, VxStringRef container)
{
    return Chars::next(iterator, iterand, container);
}

// Fetching, storing and deleting

VX_EXPORT void VxCharFetchCharRangeOf(int32_t start, int32_t finish, VxStringRef target, VxStringRef& value)
{
    // Start and finish are positions of chars, not of code units, so a range does not line up with
    // the same numbers in the codeunit module.
    Chars::fetch(start, finish, target, value);
}

VX_EXPORT void VxCharStoreCharRangeOf(VxStringRef value, int32_t start, int32_t finish, VxStringRef& target)
{
    // The target is replaced through its reference. Storing a longer or shorter string moves the
    // chars behind the range, so indices worked out earlier may no longer fit.
    Chars::store(value, start, finish, target);
}

VX_EXPORT void VxCharExecDeleteCharRangeOf(int32_t start, int32_t finish, VxStringRef& target)
{
    // The empty string as the new content removes the range and joins what lies on either side.
    Chars::store(kVxEmptyString, start, finish, target);
}

VX_EXPORT void VxCharFetchCharOf(int32_t index, VxStringRef target, VxStringRef& value)
{
    // The same index for both ends selects one char, however many code units it takes.
    Chars::fetch(index, index, target, value);
}

VX_EXPORT void VxCharStoreCharOf(VxStringRef value, int32_t index, VxStringRef& target)
{
    Chars::store(value, index, index, target);
}

VX_EXPORT void VxCharExecDeleteCharOf(int32_t index, VxStringRef& target)
{
    Chars::store(kVxEmptyString, index, index, target);
}

VX_EXPORT void VxCharFetchFirstCharOf(VxStringRef target, VxStringRef& value)
{
    Chars::fetch(1, 1, target, value);
}

VX_EXPORT void VxCharStoreFirstCharOf(VxStringRef value, VxStringRef& target)
{
    // Replaces the first char; it does not insert in front of it.
    Chars::store(value, 1, 1, target);
}

VX_EXPORT void VxCharExecDeleteFirstCharOf(VxStringRef& target)
{
    Chars::store(kVxEmptyString, 1, 1, target);
}

VX_EXPORT void VxCharFetchLastCharOf(VxStringRef target, VxStringRef& value)
{
    // Counting from the end is left to Chars, which gets -1 for both ends.
    Chars::fetch(-1, -1, target, value);
}

VX_EXPORT void VxCharStoreLastCharOf(VxStringRef value, VxStringRef& target)
{
    Chars::store(value, -1, -1, target);
}

VX_EXPORT void VxCharExecDeleteLastCharOf(VxStringRef& target)
{
    Chars::store(kVxEmptyString, -1, -1, target);
}

// Searching

VX_EXPORT void VxCharEvalOffsetOfCharsInRange(bool isLast, VxStringRef needle, VxStringRef target, uint32_t start,
                                              uint32_t length, uint32_t& offset)
{
    // Start and length are in chars, as is the result, which counts from the start of the target
    // and is 0 when there is no match.
    offset = Chars::find(isLast, needle, target, {start, length});
}

VX_EXPORT void VxCharEvalOffsetOfChars(bool isLast, VxStringRef needle, VxStringRef target, uint32_t& offset)
{
    VxCharEvalOffsetOfCharsInRange(isLast, needle, target, 0, UINT32_MAX, offset);
}

VX_EXPORT void VxCharEvalOffsetOfCharsAfter(bool isLast, VxStringRef needle, int32_t index, VxStringRef target,
                                            uint32_t& offset)
{
    // The count is needed to place a negative index and to refuse one past the end. After 0 skips
    // nothing, and after -1 skips the whole target.
    if (uint32_t start; VxModuleResolveAfter(Chars::count(target), index, start))
        VxCharEvalOffsetOfCharsInRange(isLast, needle, target, start, UINT32_MAX, offset);
}

// The first match before a position is the one nearest to it.
VX_EXPORT void VxCharEvalOffsetOfCharsBefore(bool isLast, VxStringRef needle, int32_t index, VxStringRef target,
                                             uint32_t& offset)
{
    // Unlike in the byte module, 0 gets no special case and goes to the resolver like any other
    // index. In "banana" before 5, the search covers "bana": the first "a" asked for is the
    // nearest one, at 4, and the last is at 2.
    if (uint32_t end; VxModuleResolveBefore(Chars::count(target), index, end))
        VxCharEvalOffsetOfCharsInRange(!isLast, needle, target, 0, end, offset);
}

// Despite their names, the first operand is the one that is searched.
VX_EXPORT void VxCharEvalContains(VxStringRef whole, VxStringRef part, bool& value)
{
    // The options are fixed to Exact, as the signature has no way to pass others. This test and
    // the two below ask the string itself instead of going through Chars.
    value = VxStringContains(whole, part, VxStringOptions::Exact);
}

VX_EXPORT void VxCharEvalBeginsWith(VxStringRef whole, VxStringRef part, bool& value)
{
    value = VxStringBeginsWith(whole, part, VxStringOptions::Exact);
}

VX_EXPORT void VxCharEvalEndsWith(VxStringRef whole, VxStringRef part, bool& value)
{
    value = VxStringEndsWith(whole, part, VxStringOptions::Exact);
}

VX_EXPORT void VxCharEvalIsAmongTheCharsOf(VxStringRef needle, VxStringRef target, bool& value)
{
    // Checked before the iterator is built, so a needle of no chars or of several throws without
    // looking at the target, and value is not written.
    if (Chars::count(needle) != 1)
        return VxModuleFinish(VxErrorThrowGeneric(VxSTR("needle must be a single char")));
    // The line and comma delimiters have to be passed even though the chunks asked for are
    // characters.
    const auto chars = VxChunkCreateTextChunkIterator(target, kVxWholeRange, VxTextChunkType::Character,
                                                      kVxLineEndString, kVxCommaString, VxStringOptions::Exact);
    value = chars->isAmong(needle);
}

// Codes

VX_EXPORT void VxCharEvalNewlineCharacter(VxStringRef& value)
{
    // Retained, so that the caller receives a reference of its own to give up.
    value = VxValueRetain(VxSTR("\n"));
}

VX_EXPORT void VxStringEvalCodeOfChar(VxStringRef text, uint32_t& code)
{
    // The length is in UTF-16 code units, so one codepoint takes one unit or a surrogate pair.
    // U+1F600 has length 2 and gives 128512; "ab" also has length 2 but is no pair and throws. A
    // letter followed by a combining accent is refused too, even if a reader sees one char.
    const uint32_t length = VxStringGetLength(text);
    if (length == 1 || (length == 2 && VxStringIsValidSurrogatePair(text, 0)))
        code = VxStringGetCodepointAtIndex(text, 0);
    else
        VxErrorThrowGeneric(VxSTR("not a single code character"));
}

VX_EXPORT void VxStringEvalCharWithCode(uint32_t code, VxStringRef& text)
{
    // The highest codepoint in Unicode; 0x110000 is the first value refused.
    constexpr uint32_t kLastCodepoint = 0x10FFFF;
    if (code > kLastCodepoint)
        return VxModuleFinish(VxErrorThrowGeneric(VxSTR("code out of range")));
    // The edit below works on what text already refers to, so it must first hold a valid string,
    // here the empty one.
    text = VxValueRetain(kVxEmptyString);
    // A codepoint is appended, not a code unit, because codes above 0xFFFF need two units in
    // UTF-16.
    VxModuleEdit(text, [&](VxStringRef string) { return VxStringAppendCodepoint(string, code); });
}

namespace {

// Rows for the store functions carry no syntax names, and their target is "inout" because it is
// changed in place. Labels go by position, so a new parameter in a function needs a new label in
// the same place.
constexpr VxBuiltinFunction kFunctions[] = {
    VX_FOREIGN(VxCharEvalNumberOfCharsIn, "Target, Count", "CountCharsOf"),
    VX_FOREIGN(VxCharRepeatForEachChar, "inout optional Iterator, Iterand, Container", "RepeatForEachChar"),
    VX_FOREIGN(VxCharFetchCharRangeOf, "Start, Finish, Target, Value", "RangeCharOf"),
    VX_FOREIGN(VxCharStoreCharRangeOf, "Value, Start, Finish, inout Target"),
    VX_FOREIGN(VxCharExecDeleteCharRangeOf, "Start, Finish, inout Target", "DeleteRangeCharOf"),
    VX_FOREIGN(VxCharFetchCharOf, "Index, Target, Value", "SingletonCharOf"),
    VX_FOREIGN(VxCharStoreCharOf, "Value, Index, inout Target"),
    VX_FOREIGN(VxCharExecDeleteCharOf, "Index, inout Target", "DeleteSingletonCharOf"),
    VX_FOREIGN(VxCharFetchFirstCharOf, "Target, Value", "FirstCharOf"),
    VX_FOREIGN(VxCharStoreFirstCharOf, "Value, inout Target"),
    VX_FOREIGN(VxCharExecDeleteFirstCharOf, "inout Target", "DeleteFirstCharOf"),
    VX_FOREIGN(VxCharFetchLastCharOf, "Target, Value", "LastCharOf"),
    VX_FOREIGN(VxCharStoreLastCharOf, "Value, inout Target"),
    VX_FOREIGN(VxCharExecDeleteLastCharOf, "inout Target", "DeleteLastCharOf"),
    VX_FOREIGN(VxCharEvalOffsetOfChars, "IsLast, Needle, Target, Offset", "CharOffset CharIndex"),
    VX_FOREIGN(VxCharEvalOffsetOfCharsAfter, "IsLast, Needle, Before, Target, Offset",
               "CharOffsetAfter CharIndexAfter"),
    VX_FOREIGN(VxCharEvalOffsetOfCharsBefore, "IsLast, Needle, Before, Target, Offset",
               "CharOffsetBefore CharIndexBefore"),
    VX_FOREIGN(VxCharEvalContains, "Needle, Target, Value", "ContainsChars"),
    VX_FOREIGN(VxCharEvalBeginsWith, "Needle, Target, Value", "StringBeginsWithString"),
    VX_FOREIGN(VxCharEvalEndsWith, "Needle, Target, Value", "StringEndsWithString"),
    VX_FOREIGN(VxCharEvalIsAmongTheCharsOf, "Needle, Target, Value", "CharIsInString"),
    VX_FOREIGN(VxCharEvalNewlineCharacter, "Value", "NewLineCharacter"),
    VX_FOREIGN(VxStringEvalCodeOfChar, "pChar, pCode", "CodeOfChar"),
    VX_FOREIGN(VxStringEvalCharWithCode, "pCode, pChar", "CharWithCode"),
    VX_ABSENT(VxCharStoreBeforeCharOf, void(VxStringRef, int32_t, VxStringRef&), "Value, Index, inout Target"),
    VX_ABSENT(VxCharStoreAfterCharOf, void(VxStringRef, int32_t, VxStringRef&), "Value, Index, inout Target"),
};

const VxBuiltinModuleRegistration kModule({.id = VxBuiltinModuleId::Char, .functions = kFunctions});

} // namespace
