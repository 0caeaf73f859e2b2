// com.norvane.array. Keys are matched as the array itself says, which for the program's own arrays is caselessly.

#include "vm/modules/support.h"

namespace {

using Entry = VxArrayEntries::Entry;

// The string is borrowed from the entry's name, not retained.
VxValueRef keyOf(Entry entry)
{
    return VxNameGetString(entry.key);
}

VxValueRef valueOf(Entry entry)
{
    return entry.value;
}

// Gathers borrowed parts first, then builds the list in one call. keyOf and valueOf go through
// this same walk, which is what pairs the list of keys with the list of elements by position. An
// empty array passes a count of zero.
void collect(VxArrayRef array, VxValueRef (*partOf)(Entry), VxProperListRef& list)
{
    std::vector<VxValueRef> parts;
    for (const Entry entry : VxArrayEntries(array))
        parts.push_back(partOf(entry));
    VxModuleFinish(VxProperListCreate(parts.data(), static_cast<uint32_t>(parts.size()), list));
}

// Null when the key is absent.
VxValueRef findValue(VxArrayRef array, VxStringRef key)
{
    // Null also comes back when the name can't be created, so callers see that as an absent key.
    // The value found is borrowed, and a caller that hands it out must retain it.
    VxOwnedName name;
    return VxNameCreate(key, name.out()) ? VxArrayFindValue(array, VxArrayIsCaseSensitive(array), name) : nullptr;
}

void editKey(VxArrayRef& target, VxStringRef key, auto change)
{
    // The case rule is read from target before the edit and passed to change along with the array
    // being edited. If no name can be made, change never runs and target stays as it was.
    const bool isCaseSensitive = VxArrayIsCaseSensitive(target);
    if (VxOwnedName name; VxNameCreate(key, name.out()))
        VxModuleEdit(target, [&](VxArrayRef array) { return change(array, isCaseSensitive, VxArrayKey(name)); });
}

bool nextEntry(void*& iterator, VxArrayRef array, Entry& entry)
{
    // The caller's iterator slot holds a position, not an object. It is copied out, advanced by
    // VxArrayIterate and written back only when there was another entry.
    uint32_t cursor = VxModuleGetPosition(iterator);
    if (!VxArrayIterate(array, cursor, entry.key, entry.value))
        return false;
    VxModuleSetPosition(iterator, cursor);
    return true;
}

} // namespace

VX_EXPORT void VxArrayEvalEmpty(VxArrayRef& value)
{
    value = VxValueRetain(kVxEmptyArray);
}

VX_EXPORT void VxArrayEvalNumberOfElementsIn(VxArrayRef target, uint32_t& count)
{
    count = VxArrayGetCount(target);
}

VX_EXPORT void VxArrayEvalKeysOf(VxArrayRef target, VxProperListRef& value)
{
    collect(target, keyOf, value);
}

VX_EXPORT void VxArrayEvalElementsOf(VxArrayRef target, VxProperListRef& value)
{
    collect(target, valueOf, value);
}

VX_EXPORT void VxArrayEvalIsAmongTheKeysOfCaseless(VxStringRef needle, bool isNot, VxArrayRef target, bool& result)
{
    // Comparing with isNot flips the answer: a key that is found gives false when isNot is set.
    result = (findValue(target, needle) != nullptr) != isNot;
}

VX_EXPORT void VxArrayEvalIsAmongTheElementsOf(VxValueRef needle, bool isNot, VxArrayRef target, bool& result)
{
    // The answer for no match, which an empty array also gives. The first equal element flips it
    // and ends the scan.
    result = isNot;
    for (const Entry entry : VxArrayEntries(target)) {
        if (VxValueIsEqualTo(entry.value, VxModuleValueOrNull(needle))) {
            result = !isNot;
            break;
        }
    }
}

VX_EXPORT void VxArrayFetchElementOfCaseless(VxArrayRef target, VxStringRef key, VxValueRef& value)
{
    // findValue only lends the element, hence the retain. A missing key throws and leaves value
    // untouched.
    if (const VxValueRef element = findValue(target, key))
        value = VxValueRetain(element);
    else
        VxErrorThrowGeneric(VxSTR("array key does not exist"));
}

VX_EXPORT void VxArrayStoreElementOfCaseless(VxValueRef value, VxArrayRef& target, VxStringRef key)
{
    editKey(target, key, [&](VxArrayRef array, bool isCaseSensitive, VxArrayKey name) {
        return VxArrayStoreValue(array, isCaseSensitive, name, VxModuleValueOrNull(value));
    });
}

VX_EXPORT void VxArrayDeleteElementOfCaseless(VxArrayRef& target, VxStringRef key)
{
    // VxArrayRemoveValue takes the three arguments editKey passes, so it needs no lambda around
    // it.
    editKey(target, key, VxArrayRemoveValue);
}

VX_EXPORT bool VxArrayRepeatForEachElement(void*& iterator, VxValueRef& iterand, VxArrayRef container)
{
    Entry entry;
    if (!nextEntry(iterator, container, entry))
        return false;
    // Each step hands out a reference of its own. When the entries run out, iterand isn't written.
    iterand = VxValueRetain(entry.value);
    return true;
}

VX_EXPORT bool VxArrayRepeatForEachKey(void*& iterator, VxStringRef& iterand, VxArrayRef container)
{
    Entry entry;
    if (!nextEntry(iterator, container, entry))
        return false;
    iterand = VxValueRetain(VxNameGetString(entry.key));
    return true;
}

namespace {

constexpr VxBuiltinFunction kFunctions[] = {
    VX_FOREIGN(VxArrayEvalEmpty, "Value", "EmptyArray"),
    VX_FOREIGN(VxArrayEvalNumberOfElementsIn, "Target, Count", "CountElementsOfArray"),
    VX_FOREIGN(VxArrayEvalKeysOf, "Target, Value", "KeysOfArray"),
    VX_FOREIGN(VxArrayEvalElementsOf, "Target, Value", "ElementsOfArray"),
    VX_FOREIGN(VxArrayEvalIsAmongTheKeysOfCaseless, "Needle, IsNot, Target, Result", "AmongKeysOfArray"),
    VX_FOREIGN(VxArrayEvalIsAmongTheElementsOf, "optional Needle, IsNot, Target, Result", "AmongElementsOfArray"),
    VX_FOREIGN(VxArrayFetchElementOfCaseless, "Target, Key, optional Value", "SingletonElementOfArray"),
    VX_FOREIGN(VxArrayStoreElementOfCaseless, "optional Value, inout Target, Key"),
    VX_FOREIGN(VxArrayDeleteElementOfCaseless, "inout Target, Key", "DeleteElementOfArray"),
    VX_FOREIGN(VxArrayRepeatForEachElement, "inout optional Iterator, optional Iterand, Container",
               "RepeatForEachElementInArray"),
    VX_FOREIGN(VxArrayRepeatForEachKey, "inout optional Iterator, Iterand, Container", "RepeatForEachKey"),
};

const VxBuiltinModuleRegistration kModule({.id = VxBuiltinModuleId::Array, .functions = kFunctions});

} // namespace
