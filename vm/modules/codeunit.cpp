// com.norvane.codeunit: the UTF-16 code units of strings.

#include "vm/modules/units.h"

using Codeunits = VxModuleUnits<VxStringRef>;

// Counts UTF-16 units, so a codepoint above U+FFFF adds 2.
VX_EXPORT void VxCodeunitEvalNumberOfCodeunitsIn(VxStringRef target, uint32_t& count)
{
    count = Codeunits::count(target);
}

// A surrogate pair comes out as two iterands, one half at a time.
VX_EXPORT bool VxCodeunitRepeatForEachCodeunit(void*& iterator, VxStringRef& iterand, VxStringRef container)
{
    return Codeunits::next(iterator, iterand, container);
}

// Fetching, storing and deleting

VX_EXPORT void VxCodeunitFetchCodeunitRangeOf(int32_t start, int32_t finish, VxStringRef target, VxStringRef& value)
{
    // The range may begin or end between the halves of a surrogate pair, in which case the value
    // holds a lone surrogate.
    Codeunits::fetch(start, finish, target, value);
}

VX_EXPORT void VxCodeunitStoreCodeunitRangeOf(VxStringRef value, int32_t start, int32_t finish, VxStringRef& target)
{
    // Replacing one half of a pair leaves the other half behind. Use the char module where
    // characters must stay whole.
    Codeunits::store(value, start, finish, target);
}

VX_EXPORT void VxCodeunitExecDeleteCodeunitRangeOf(int32_t start, int32_t finish, VxStringRef& target)
{
    // Works by storing the empty string over the range, so it obeys the same index rules as a
    // store.
    Codeunits::store(kVxEmptyString, start, finish, target);
}

VX_EXPORT void VxCodeunitFetchCodeunitOf(int32_t index, VxStringRef target, VxStringRef& value)
{
    // Passing the index twice makes a range of one unit.
    Codeunits::fetch(index, index, target, value);
}

VX_EXPORT void VxCodeunitStoreCodeunitOf(VxStringRef value, int32_t index, VxStringRef& target)
{
    Codeunits::store(value, index, index, target);
}

VX_EXPORT void VxCodeunitExecDeleteCodeunitOf(int32_t index, VxStringRef& target)
{
    Codeunits::store(kVxEmptyString, index, index, target);
}

VX_EXPORT void VxCodeunitFetchFirstCodeunitOf(VxStringRef target, VxStringRef& value)
{
    Codeunits::fetch(1, 1, target, value);
}

VX_EXPORT void VxCodeunitStoreFirstCodeunitOf(VxStringRef value, VxStringRef& target)
{
    // The value may have any length; its units take the place of the first one.
    Codeunits::store(value, 1, 1, target);
}

VX_EXPORT void VxCodeunitExecDeleteFirstCodeunitOf(VxStringRef& target)
{
    Codeunits::store(kVxEmptyString, 1, 1, target);
}

VX_EXPORT void VxCodeunitFetchLastCodeunitOf(VxStringRef target, VxStringRef& value)
{
    Codeunits::fetch(-1, -1, target, value);
}

VX_EXPORT void VxCodeunitStoreLastCodeunitOf(VxStringRef value, VxStringRef& target)
{
    // -1 for both ends picks the last unit, counted from the end of the target as it is before the
    // store.
    Codeunits::store(value, -1, -1, target);
}

VX_EXPORT void VxCodeunitExecDeleteLastCodeunitOf(VxStringRef& target)
{
    Codeunits::store(kVxEmptyString, -1, -1, target);
}

// Searching

VX_EXPORT void VxCodeunitEvalOffsetOfCodeunitsInRange(bool isLast, VxStringRef needle, VxStringRef target,
                                                      uint32_t start, uint32_t length, uint32_t& offset)
{
    // The result counts from 1 at the start of the target, with 0 for no match. That 0 must skip
    // the subtraction below: with a start of 3 it would wrap to 4294967293 and look like a match.
    offset = Codeunits::find(isLast, needle, target, {start, length});
    // Unlike bytes and chars, code units are counted from where the search began.
    if (offset != 0)
        offset -= start;
}

VX_EXPORT void VxCodeunitEvalOffsetOfCodeunits(bool isLast, VxStringRef needle, VxStringRef target, uint32_t& offset)
{
    // With a start of 0 the subtraction changes nothing, so the result is a plain position in the
    // target.
    VxCodeunitEvalOffsetOfCodeunitsInRange(isLast, needle, target, 0, UINT32_MAX, offset);
}

VX_EXPORT void VxCodeunitEvalOffsetOfCodeunitsAfter(bool isLast, VxStringRef needle, int32_t index, VxStringRef target,
                                                    uint32_t& offset)
{
    // In "banana" a search for "a" after 3 starts at offset 3 and finds position 4, which is
    // reported as 1. To get a position in the target, a caller adds back the units that were
    // skipped.
    if (uint32_t start; VxModuleResolveAfter(Codeunits::count(target), index, start))
        VxCodeunitEvalOffsetOfCodeunitsInRange(isLast, needle, target, start, UINT32_MAX, offset);
}

// The first match before a position is the one nearest to it.
VX_EXPORT void VxCodeunitEvalOffsetOfCodeunitsBefore(bool isLast, VxStringRef needle, int32_t index, VxStringRef target,
                                                     uint32_t& offset)
{
    // The search begins at 0, so this result does count from the start of the target, unlike that
    // of the After function. An index one past the last unit searches the whole string, and 0 has
    // no special meaning here.
    if (uint32_t end; VxModuleResolveBefore(Codeunits::count(target), index, end))
        VxCodeunitEvalOffsetOfCodeunitsInRange(!isLast, needle, target, 0, end, offset);
}

// Despite their names, the first operand is the one that is searched.
VX_EXPORT void VxCodeunitEvalContains(VxStringRef whole, VxStringRef part, bool& value)
{
    // Takes the string searched first and the string sought second, and uses fixed Exact options,
    // as do the two tests below.
    value = VxStringContains(whole, part, VxStringOptions::Exact);
}

VX_EXPORT void VxCodeunitEvalBeginsWith(VxStringRef whole, VxStringRef part, bool& value)
{
    value = VxStringBeginsWith(whole, part, VxStringOptions::Exact);
}

VX_EXPORT void VxCodeunitEvalEndsWith(VxStringRef whole, VxStringRef part, bool& value)
{
    value = VxStringEndsWith(whole, part, VxStringOptions::Exact);
}

// The operands are the other way round from the tests above: the needle first, then the string
// that is searched.
VX_EXPORT void VxCodeunitEvalIsAmongTheCodeunitsOf(VxStringRef needle, VxStringRef target, bool& value)
{
    // Looks for a single unit in a UTF-16 copy of the target, so half of a surrogate pair is found
    // inside the whole pair. An empty target gives false. The copy is made again in each call,
    // which matters when testing many needles against a long string.
    if (Codeunits::count(needle) == 1)
        value = VxStringConvertToUnicode(target).find(VxStringGetCharAtIndex(needle, 0)) != std::u16string::npos;
    else
        VxErrorThrowGeneric(VxSTR("needle must be a single char"));
}

namespace {

// Contains, begins-with and ends-with have rows without syntax names here, while the char module
// names syntax for its own versions. VX_ABSENT rows state their signature as a type, which has to
// be kept in step with their labels by hand.
constexpr VxBuiltinFunction kFunctions[] = {
    VX_FOREIGN(VxCodeunitEvalNumberOfCodeunitsIn, "Target, Count", "CountCodeunitsOf"),
    VX_FOREIGN(VxCodeunitRepeatForEachCodeunit, "inout optional Iterator, Iterand, Container", "RepeatForEachCodeunit"),
    VX_FOREIGN(VxCodeunitFetchCodeunitRangeOf, "Start, Finish, Target, Value", "RangeCodeunitOf"),
    VX_FOREIGN(VxCodeunitStoreCodeunitRangeOf, "Value, Start, Finish, inout Target"),
    VX_FOREIGN(VxCodeunitExecDeleteCodeunitRangeOf, "Start, Finish, inout Target", "DeleteRangeCodeunitOf"),
    VX_FOREIGN(VxCodeunitFetchCodeunitOf, "Index, Target, Value", "SingletonCodeunitOf"),
    VX_FOREIGN(VxCodeunitStoreCodeunitOf, "Value, Index, inout Target"),
    VX_FOREIGN(VxCodeunitExecDeleteCodeunitOf, "Index, inout Target", "DeleteSingletonCodeunitOf"),
    VX_FOREIGN(VxCodeunitFetchFirstCodeunitOf, "Target, Value", "FirstCodeunitOf"),
    VX_FOREIGN(VxCodeunitStoreFirstCodeunitOf, "Value, inout Target"),
    VX_FOREIGN(VxCodeunitExecDeleteFirstCodeunitOf, "inout Target", "DeleteFirstCodeunitOf"),
    VX_FOREIGN(VxCodeunitFetchLastCodeunitOf, "Target, Value", "LastCodeunitOf"),
    VX_FOREIGN(VxCodeunitStoreLastCodeunitOf, "Value, inout Target"),
    VX_FOREIGN(VxCodeunitExecDeleteLastCodeunitOf, "inout Target", "DeleteLastCodeunitOf"),
    VX_FOREIGN(VxCodeunitEvalOffsetOfCodeunits, "IsLast, Needle, Target, Offset", "CodeunitOffset"),
    VX_FOREIGN(VxCodeunitEvalOffsetOfCodeunitsAfter, "IsLast, Needle, Before, Target, Offset", "CodeunitOffsetAfter"),
    VX_FOREIGN(VxCodeunitEvalOffsetOfCodeunitsBefore, "IsLast, Needle, Before, Target, Offset", "CodeunitOffsetBefore"),
    VX_FOREIGN(VxCodeunitEvalContains, "Needle, Target, Value"),
    VX_FOREIGN(VxCodeunitEvalBeginsWith, "Needle, Target, Value"),
    VX_FOREIGN(VxCodeunitEvalEndsWith, "Needle, Target, Value"),
    VX_FOREIGN(VxCodeunitEvalIsAmongTheCodeunitsOf, "Needle, Target, Value", "CodeunitIsInString"),
    VX_ABSENT(VxCodeunitStoreBeforeCodeunitOf, void(VxStringRef, int32_t, VxStringRef&), "Value, Index, inout Target"),
    VX_ABSENT(VxCodeunitStoreAfterCodeunitOf, void(VxStringRef, int32_t, VxStringRef&), "Value, Index, inout Target"),
};

const VxBuiltinModuleRegistration kModule({.id = VxBuiltinModuleId::Codeunit, .functions = kFunctions});

} // namespace
