// Arrays: maps from names to values.
//
// A copy takes constant time: the storage is shared until one side changes. Every value in an
// immutable array is immutable. A store retains its value as it is, so a mutable value stays mutable
// until the array is copied. Only mutable arrays may be changed.
//
// The order of iteration depends on the keys' hashes and on the history of the array. Scripts and
// files can see it, so it never changes from one version to the next.
#pragma once

#include "foundation/name.h"
#include "foundation/value.h"

#include <cstdint>
#include <span>
#include <string_view>

class VxArrayStorage;

struct __VxArray : VxValueHeader {
    static constexpr uint32_t kIsMutable = 1 << 0;
    static constexpr uint32_t kIsCaseSensitive = 1 << 1;
    static constexpr uint32_t kIsFormSensitive = 1 << 2;

    VxArrayStorage* storage; // null while nothing was ever stored; borrowed from `source` if there is one
    VxArrayRef source;       // the immutable array that an indirect one shares
    uint32_t count;
};

// A borrowed name, or an integer that stands for the name of its decimal text. Integers are much the
// cheaper: no name is made until someone asks for the keys, and a run of consecutive integers stored
// in order is not even hashed.
class VxArrayKey {
public:
    VxArrayKey() = default;
    VxArrayKey(VxNameRef name) : m_name(name) {}
    VxArrayKey(const VxOwnedName& name) : m_name(name) {}
    explicit VxArrayKey(int32_t index) : m_index(index) {}

    bool isIndex() const { return m_name == nullptr || VxNameIsIndex(m_name); }
    int32_t index() const { return m_name == nullptr ? m_index : VxNameGetIndex(m_name); }
    // Null for a key that was given as an integer.
    VxNameRef name() const { return m_name; }
    uint32_t hash() const { return m_name == nullptr ? VxNameHashIndex(m_index) : VxNameGetHash(m_name); }

private:
    VxNameRef m_name = nullptr;
    int32_t m_index = 0;
};

extern VxArrayRef kVxEmptyArray;

[[nodiscard]] bool VxArrayCreate(bool caseSensitive, const VxNameRef* keys, const VxValueRef* values, uint32_t count,
                                 VxArrayRef& array);
[[nodiscard]] bool VxArrayCreateWithOptions(bool caseSensitive, bool formSensitive, const VxNameRef* keys,
                                            const VxValueRef* values, uint32_t count, VxArrayRef& array);
[[nodiscard]] bool VxArrayCreateMutable(VxArrayRef& array);
// The options stay with this one value: new copies of it have neither.
[[nodiscard]] bool VxArrayCreateMutableWithOptions(VxArrayRef& array, bool caseSensitive, bool formSensitive);

[[nodiscard]] bool VxArrayCopy(VxArrayRef array, VxArrayRef& copy);
[[nodiscard]] bool VxArrayCopyAndRelease(VxArrayRef array, VxArrayRef& copy);
[[nodiscard]] bool VxArrayMutableCopy(VxArrayRef array, VxArrayRef& copy);
[[nodiscard]] bool VxArrayMutableCopyAndRelease(VxArrayRef array, VxArrayRef& copy);

inline bool VxArrayIsMutable(VxArrayRef array)
{
    return (array->flags & __VxArray::kIsMutable) != 0;
}

// Only reported: every lookup is told how to treat case.
inline bool VxArrayIsCaseSensitive(VxArrayRef array)
{
    return (array->flags & __VxArray::kIsCaseSensitive) != 0;
}

inline bool VxArrayIsFormSensitive(VxArrayRef array)
{
    return (array->flags & __VxArray::kIsFormSensitive) != 0;
}

inline uint32_t VxArrayGetCount(VxArrayRef array)
{
    return array->count;
}

inline bool VxArrayIsEmpty(VxArrayRef array)
{
    return array->count == 0;
}

// Whether the keys are exactly 1 to the count, which holds for an empty array too.
bool VxArrayIsSequence(VxArrayRef array);

// The values of an array whose keys are 1 to the count, added in that order, borrowed, the value of key 1 first; empty
// for any other array, whose values are found by their keys. They stay while the array does not change.
std::span<const VxValueRef> VxArrayGetValuesOfRun(VxArrayRef array);

// The borrowed value, or null when the key is absent.
VxValueRef VxArrayFindValue(VxArrayRef array, bool caseSensitive, VxArrayKey key);

// What an array holds for a text, told without a name for it, which would mean a search of every name.
struct VxArrayTextKey {
    VxNameRef spelled; // the key whose text is exactly this one, borrowed; null when there is none
    bool mayBeHeld;    // false when no key can match the text, however case and form are compared
};
VxArrayTextKey VxArrayFindKeySpelled(VxArrayRef array, VxStringRef text);

// The slot of the element that a lookup of the text finds, found by the text's bytes without a name, for a change in
// place as with VxArrayFindSlot. It is found only where no comparison of case or form could find another: Unsure
// tells that a lookup by name must decide, Absent that no key can match the text. Failed leaves an error.
enum class VxArraySpelledSlot : uint8_t { Found, Absent, Unsure, Failed };
[[nodiscard]] VxArraySpelledSlot VxArrayFindSlotSpelled(VxArrayRef array, VxStringRef text, VxValueRef*& slot);
// Stores the value under the name of a text that VxArrayFindSlotSpelled found Absent, without looking for it again.
[[nodiscard]] bool VxArrayAddSpelled(VxArrayRef array, VxStringRef text, VxValueRef value);
// The element that a lookup of the text finds, borrowed, found for reading as VxArrayFindSlotSpelled finds it. Never
// Failed.
VxArraySpelledSlot VxArrayFindValueSpelled(VxArrayRef array, VxStringRef text, VxValueRef& value);
// The same from ASCII text of digits, minus signs, points and commas with at least one comma, as the comma operator
// joins numbers: text that no comparison of case or form changes, and that spells no integer. Never Failed.
VxArraySpelledSlot VxArrayFindValuePlain(VxArrayRef array, std::string_view text, VxValueRef& value);
// The same for the text that the comma makes of two whole numbers, found by their values without making it.
VxArraySpelledSlot VxArrayFindValueOfPair(VxArrayRef array, int64_t first, int64_t second, VxValueRef& value);
// The slot of that element, for a change in place as with VxArrayFindSlotSpelled.
[[nodiscard]] VxArraySpelledSlot VxArrayFindSlotOfPair(VxArrayRef array, int64_t first, int64_t second,
                                                       VxValueRef*& slot);

// A missing key gives false with no error. Values are borrowed.
[[nodiscard]] bool VxArrayFetchValue(VxArrayRef array, bool caseSensitive, VxArrayKey key, VxValueRef& value);
[[nodiscard]] bool VxArrayFetchValueAtIndex(VxArrayRef array, int32_t index, VxValueRef& value);

// A key that is already there keeps its spelling.
[[nodiscard]] bool VxArrayStoreValue(VxArrayRef array, bool caseSensitive, VxArrayKey key, VxValueRef value);
// The same for a key given by its name, as a script writes the fields of a record: a new field that records given
// the same fields before it were given next is added along the layout that their keys share, in one step.
[[nodiscard]] bool VxArrayStoreValueByName(VxArrayRef array, bool caseSensitive, VxNameRef name, VxValueRef value);
[[nodiscard]] bool VxArrayStoreValueAtIndex(VxArrayRef array, int32_t index, VxValueRef value);
// Stores each value under its key in turn, as VxArrayStoreValue would, into a mutable array that holds nothing yet.
[[nodiscard]] bool VxArrayStoreValues(VxArrayRef array, bool caseSensitive, std::span<const VxNameRef> keys,
                                      const VxValueRef* values);

// Removing a missing key succeeds.
[[nodiscard]] bool VxArrayRemoveValue(VxArrayRef array, bool caseSensitive, VxArrayKey key);

// For changing an element in place. The slot holds the array's reference to the element, which is
// kVxNull when the key had to be added; the caller may put another reference there, a mutable one
// too. The slot is good until the array is next changed or copied.
[[nodiscard]] bool VxArrayGetSlot(VxArrayRef array, bool caseSensitive, VxArrayKey key, VxValueRef*& slot);
// The same for a key that is there; false, with nothing added, for one that is missing.
[[nodiscard]] bool VxArrayFindSlot(VxArrayRef array, bool caseSensitive, VxArrayKey key, VxValueRef*& slot);

// Paths lead through nested arrays and have at least one key; Key is VxNameRef or VxArrayKey. Storing
// makes the arrays on the way, in place of whatever else is there. A nested array that has other holders is
// copied before it is changed.
template<typename Key>
[[nodiscard]] bool VxArrayFetchValueOnPath(VxArrayRef array, bool caseSensitive, const Key* path, uint32_t length,
                                           VxValueRef& value);
template<typename Key>
[[nodiscard]] bool VxArrayStoreValueOnPath(VxArrayRef array, bool caseSensitive, const Key* path, uint32_t length,
                                           VxValueRef value);
template<typename Key>
[[nodiscard]] bool VxArrayRemoveValueOnPath(VxArrayRef array, bool caseSensitive, const Key* path, uint32_t length);
template<typename Key>
[[nodiscard]] bool VxArrayGetSlotOnPath(VxArrayRef array, bool caseSensitive, const Key* path, uint32_t length,
                                        VxValueRef*& slot);
// The slot of the element on the path, found in one walk where the array and every array on the way may be changed in
// place and have no other holder, so that nothing needs to be made or copied; false, with nothing changed, where one
// of them may not, or the element is missing.
template<typename Key>
[[nodiscard]] bool VxArrayFindOwnSlotOnPath(VxArrayRef array, bool caseSensitive, const Key* path, uint32_t length,
                                            VxValueRef*& slot);

// The cursor starts at 0; keys and values are borrowed. The VxArrayKey form makes no names for
// integer keys.
[[nodiscard]] bool VxArrayIterate(VxArrayRef array, uint32_t& cursor, VxNameRef& key, VxValueRef& value);
[[nodiscard]] bool VxArrayIterate(VxArrayRef array, uint32_t& cursor, VxArrayKey& key, VxValueRef& value);
// The same for the values alone.
[[nodiscard]] bool VxArrayIterateValues(VxArrayRef array, uint32_t& cursor, VxValueRef& value);

// The same by the keys' numbers, from 0: the order in which the keys came, as far as removals left it, which is not
// the order of iteration that scripts see. It is for callers that put the keys into an order of their own.
[[nodiscard]] bool VxArrayIterateByNumber(VxArrayRef array, uint32_t& number, VxNameRef& key, VxValueRef& value);

using VxArrayApplyCallback = bool (*)(void* context, VxArrayRef array, VxNameRef key, VxValueRef value);
// Stops with false as soon as the callback does.
[[nodiscard]] bool VxArrayApply(VxArrayRef array, VxArrayApplyCallback callback, void* context);

// for (auto [key, value] : VxArrayEntries(array))
class VxArrayEntries {
public:
    struct Entry {
        VxNameRef key = nullptr;
        VxValueRef value = nullptr;
    };

    explicit VxArrayEntries(VxArrayRef array) : m_array(array) {}

    VxArrayEntries begin() const { return ++VxArrayEntries(m_array); }
    std::nullptr_t end() const { return nullptr; }

    Entry operator*() const { return m_entry; }
    bool operator==(std::nullptr_t) const { return m_array == nullptr; }
    VxArrayEntries& operator++()
    {
        if (!VxArrayIterate(m_array, m_cursor, m_entry.key, m_entry.value))
            m_array = nullptr;
        return *this;
    }

private:
    VxArrayRef m_array;
    uint32_t m_cursor = 0;
    Entry m_entry;
};
