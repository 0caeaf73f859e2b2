/*
 * Implements arrays whose values lie in a storage object under the numbers that its key table
 * gives to the keys: a lookup turns a key into a number, and the number leads to the value.
 * Copying hands the storage of a mutable array to an immutable snapshot, which the array and its
 * copies then hold as `source`. Changes go through prepareToChange first, which takes the storage
 * back or clones it, and only then touch a slot. The functions on paths repeat these steps at each
 * level of nested arrays. `count` is kept beside the storage and has to move with each key added
 * or removed.
 */
#include "foundation/array.h"

#include "foundation/collections/array_storage.h"
#include "foundation/core/kinds.h"
#include "foundation/list.h"
#include "foundation/string.h"

// Allocated by VxArrayModuleInitialize, which must have run before an immutable array without
// entries is asked for, as `fill` hands out this one.
VxArrayRef kVxEmptyArray;

namespace {

constexpr uint32_t kAbsent = VxKeyTable::kNone;

// Null is accepted and is no array, so the result of a failed lookup can be passed straight in.
bool isArray(VxValueRef value)
{
    return value != nullptr && VxValueGetTypeCode(value) == VxValueTypeCode::Array;
}

// Inlined, as it is most of every lookup.
[[gnu::always_inline]] inline uint32_t find(VxArrayRef array, bool caseSensitive, VxArrayKey key)
{
    // The test of the count also guards the storage, which may be null while the array is empty.
    // The caller decides about case, but the array's own flag decides about form.
    return array->count == 0 ? kAbsent : array->storage->find(key, caseSensitive, VxArrayIsFormSensitive(array));
}

// An indirect array borrows storage that was frozen before it was shared, and an array without
// storage has nothing to freeze, so only storage of its own needs the work.
bool freeze(VxArrayRef array)
{
    return array->source != nullptr || array->storage == nullptr || array->storage->freeze();
}

// The immutable array with the same contents, borrowed. A mutable array gives it its storage and becomes indirect.
VxArrayRef snapshotOf(VxArrayRef array)
{
    if (!VxArrayIsMutable(array))
        return array;
    // Freezing comes before sharing, since the snapshot is immutable from the moment it exists.
    if (!freeze(array))
        return nullptr;
    // A source that is already there is used again: two copies with no change between them share
    // one snapshot, and the second allocates nothing.
    if (array->source == nullptr && VxValueAllocate(VxValueTypeCode::Array, array->source)) {
        // From here the snapshot owns the storage and the array only borrows it; VxArrayDestroy
        // relies on `source` to tell the two cases apart.
        array->source->storage = array->storage;
        array->source->count = array->count;
    }
    return array->source;
}

// Called when the array is indirect or has no storage yet. Suppose A is copied to B, and both hold
// snapshot S. If A changes first, S has two holders, so A clones the storage and lets go of S.
// When B changes later, S has one holder left, and B takes the storage over without copying.
bool acquireStorage(VxArrayRef array)
{
    if (array->storage != nullptr && VxValueHasOneHolder(array->source)) {
        // The snapshot is released below and would destroy the storage with it, so its pointer is
        // cleared first.
        array->source->storage = nullptr;
    } else {
        // Also reached with null storage, by an array that has never stored anything or by a copy
        // of one.
        VxArrayStorage* const storage = VxArrayStorage::create(array->storage);
        if (storage == nullptr)
            return false;
        array->storage = storage;
    }
    // Once the source is gone, the array counts as the owner of its storage. On failure above, the
    // source stays, and the array still reads its old contents.
    VxValueReleaseAndClear(array->source);
    return true;
}

// Gives the array storage of its own, in which the keys have the numbers that they had.
[[gnu::always_inline]] inline bool prepareToChange(VxArrayRef array)
{
    // The usual case, storage of its own, is settled by two tests without a call.
    return (array->source == nullptr && array->storage != nullptr) || acquireStorage(array);
}

// Expects prepareToChange to have succeeded and the key to be absent, as it looks for neither. The
// count rises only after the storage has taken the key, so a failure leaves it right.
bool add(VxArrayRef array, VxArrayKey key, VxValueRef value)
{
    if (!array->storage->add(key, value))
        return false;
    ++array->count;
    return true;
}

// Adds the key with kVxNull, as above, where the array's storage knows without a lookup that it lacks it. Only text
// keys can be known so, and integer keys are told apart first.
[[gnu::always_inline]] inline bool addNullAlongLayout(VxArrayRef array, VxArrayKey key)
{
    if (key.name() == nullptr || !array->storage->addNullAlongLayout(key))
        return false;
    // The storage has added the key itself, so `add` must not follow; only the count is left to
    // do.
    ++array->count;
    return true;
}

// Makes the element under the key an array that may be changed in place, and moves on to it.
bool descend(VxArrayRef& array, bool caseSensitive, VxArrayKey key)
{
    // The slot lies in the storage of the outer array, so it stays usable below after `array` has
    // moved on to the inner one.
    VxValueRef* slot;
    if (!VxArrayGetSlot(array, caseSensitive, key, slot))
        return false;
    if (isArray(*slot)) {
        // An element that only this array holds, as a script's own records are, is changed where it lies.
        if (const auto element = static_cast<VxArrayRef>(*slot); VxValueHasOneHolder(element)) {
            // With no other holder, nobody can notice that an immutable element becomes mutable,
            // so the flag is enough and nothing is copied.
            element->flags |= __VxArray::kIsMutable;
            array = element;
            return true;
        }
        // This gives up the reference that the slot held, so the slot must receive the new array
        // next. Other holders keep the old one unchanged.
        if (!VxArrayMutableCopyAndRelease(static_cast<VxArrayRef>(*slot), array))
            return false;
        *slot = array;
        return true;
    }
    if (!VxArrayCreateMutable(array))
        return false;
    // The new array is in the slot before the old value is released, so code run by the release
    // never finds a dead reference there.
    VxValueRelease(std::exchange(*slot, array));
    return true;
}

// Moves on to the array that holds the path's last key.
template<typename Key>
bool descendPath(VxArrayRef& array, bool caseSensitive, const Key* path, uint32_t length)
{
    // The last key is left out, as it names an element and not an array to enter. With one key
    // nothing is descended and `array` stays as it is; a length of zero is not allowed.
    return std::all_of(path, path + length - 1, [&](Key key) { return descend(array, caseSensitive, key); });
}

// Takes over the builder, a fresh mutable array. Keys that match under the given case rule end as
// one element, with the first spelling and the last value.
bool fill(VxOwnedArray builder, bool caseSensitive, const VxNameRef* keys, const VxValueRef* values, uint32_t count,
          VxArrayRef& array)
{
    for (uint32_t index = 0; index < count; ++index) {
        if (!VxArrayStoreValue(builder, caseSensitive, keys[index], values[index]))
            return false;
    }
    if (!freeze(builder))
        return false;
    // Cleared only after freezing, because snapshotOf returns an array without this flag as it
    // stands.
    builder.get()->flags &= ~__VxArray::kIsMutable;
    // Without entries the builder is dropped and the shared empty array is returned with a
    // reference of its own, whatever options were asked for.
    array = count == 0 ? VxValueRetain(kVxEmptyArray) : builder.take();
    return true;
}

} // namespace

bool VxArrayCreate(bool caseSensitive, const VxNameRef* keys, const VxValueRef* values, uint32_t count,
                   VxArrayRef& array)
{
    VxOwnedArray builder;
    return VxArrayCreateMutable(builder.out()) && fill(std::move(builder), caseSensitive, keys, values, count, array);
}

bool VxArrayCreateWithOptions(bool caseSensitive, bool formSensitive, const VxNameRef* keys, const VxValueRef* values,
                              uint32_t count, VxArrayRef& array)
{
    // The options are set before any key is stored, since the lookups in `fill` read the form flag
    // from the builder.
    VxOwnedArray builder;
    return VxArrayCreateMutableWithOptions(builder.out(), caseSensitive, formSensitive) &&
           fill(std::move(builder), caseSensitive, keys, values, count, array);
}

bool VxArrayCreateMutable(VxArrayRef& array)
{
    return VxArrayCreateMutableWithOptions(array, false, false);
}

bool VxArrayCreateMutableWithOptions(VxArrayRef& array, bool caseSensitive, bool formSensitive)
{
    if (!VxValueAllocate(VxValueTypeCode::Array, array))
        return false;
    // No storage is made here; the first change creates it through acquireStorage.
    array->flags |= __VxArray::kIsMutable | (caseSensitive ? __VxArray::kIsCaseSensitive : 0) |
                    (formSensitive ? __VxArray::kIsFormSensitive : 0);
    return true;
}

// For an immutable array this only adds a reference. The snapshot of a mutable one carries neither
// of its options.
bool VxArrayCopy(VxArrayRef array, VxArrayRef& copy)
{
    const VxArrayRef snapshot = snapshotOf(array);
    if (snapshot == nullptr)
        return false;
    copy = VxValueRetain(snapshot);
    return true;
}

bool VxArrayCopyAndRelease(VxArrayRef array, VxArrayRef& copy)
{
    // An indirect array is not turned immutable in place: its source already is the immutable
    // array wanted, and so immutable arrays never have a source of their own.
    if (!VxValueHasOneHolder(array) || array->source != nullptr)
        return VxValueReleaseIfCopied(VxArrayCopy(array, copy), array);
    if (!freeze(array))
        return false;
    // The caller's reference passes to `copy` and the object stays the same, so its options stay
    // too.
    array->flags &= ~__VxArray::kIsMutable;
    copy = array;
    return true;
}

bool VxArrayMutableCopy(VxArrayRef array, VxArrayRef& copy)
{
    const VxArrayRef snapshot = snapshotOf(array);
    if (snapshot == nullptr || !VxArrayCreateMutable(copy))
        return false;
    // The copy starts out indirect, borrowing the snapshot's storage, and pays for storage of its
    // own only when it is first changed.
    copy->source = VxValueRetain(snapshot);
    copy->storage = snapshot->storage;
    copy->count = snapshot->count;
    return true;
}

bool VxArrayMutableCopyAndRelease(VxArrayRef array, VxArrayRef& copy)
{
    // The shared empty array is held by the module as well as by the caller, so it has more than
    // one holder and is never made mutable here.
    if (!VxValueHasOneHolder(array))
        return VxValueReleaseIfCopied(VxArrayMutableCopy(array, copy), array);
    array->flags |= __VxArray::kIsMutable;
    copy = array;
    return true;
}

bool VxArrayIsSequence(VxArrayRef array)
{
    return array->count == 0 || array->storage->keys().isSequence();
}

std::span<const VxValueRef> VxArrayGetValuesOfRun(VxArrayRef array)
{
    // Keys added as 1, 2, 3 have the numbers 0, 1, 2, so the values in storage order are already
    // in key order. Keys added as 2, 1 are a sequence but no such run, and give an empty span.
    if (array->count == 0 || !array->storage->keys().isRunFromOne())
        return {};
    return array->storage->values();
}

VxValueRef VxArrayFindValue(VxArrayRef array, bool caseSensitive, VxArrayKey key)
{
    // The number holds only for this storage as it is now, so it is used at once and not handed
    // out.
    const uint32_t number = find(array, caseSensitive, key);
    return number == kAbsent ? nullptr : array->storage->valueAt(number);
}

VxArrayTextKey VxArrayFindKeySpelled(VxArrayRef array, VxStringRef text)
{
    return array->count == 0 ? VxArrayTextKey{nullptr, false}
                             : array->storage->keys().findSpelled(VxStringGetView(text));
}

namespace {

// For a number that a lookup of the key table gave.
[[gnu::always_inline]] inline VxArraySpelledSlot slotOfNumber(VxArrayRef array, uint32_t number, VxValueRef*& slot)
{
    // Both special results are dealt with before prepareToChange, so a search that finds nothing
    // never clones shared storage.
    if (number == kAbsent)
        return VxArraySpelledSlot::Absent;
    if (number == VxKeyTable::kUnsure)
        return VxArraySpelledSlot::Unsure;
    // Storage of its own keeps the numbers of the keys.
    if (!prepareToChange(array))
        return VxArraySpelledSlot::Failed;
    // Taken after prepareToChange, which may have replaced the storage; an address from before
    // could point into storage that others share.
    slot = &array->storage->slotAt(number);
    return VxArraySpelledSlot::Found;
}

// The same, found for reading.
[[gnu::always_inline]] inline VxArraySpelledSlot valueOfNumber(VxArrayRef array, uint32_t number, VxValueRef& value)
{
    // Reading needs no storage of its own, so an indirect array stays indirect and nothing here
    // can fail.
    if (number == kAbsent)
        return VxArraySpelledSlot::Absent;
    if (number == VxKeyTable::kUnsure)
        return VxArraySpelledSlot::Unsure;
    value = array->storage->valueAt(number);
    return VxArraySpelledSlot::Found;
}

} // namespace

VxArraySpelledSlot VxArrayFindSlotSpelled(VxArrayRef array, VxStringRef text, VxValueRef*& slot)
{
    if (array->count == 0)
        return VxArraySpelledSlot::Absent;
    return slotOfNumber(array, array->storage->keys().findOnlySpelled(VxStringGetView(text)), slot);
}

VxArraySpelledSlot VxArrayFindSlotOfPair(VxArrayRef array, int64_t first, int64_t second, VxValueRef*& slot)
{
    if (array->count == 0)
        return VxArraySpelledSlot::Absent;
    return slotOfNumber(array, array->storage->keys().findPair(first, second), slot);
}

VxArraySpelledSlot VxArrayFindValueSpelled(VxArrayRef array, VxStringRef text, VxValueRef& value)
{
    if (array->count == 0)
        return VxArraySpelledSlot::Absent;
    return valueOfNumber(array, array->storage->keys().findOnlySpelled(VxStringGetView(text)), value);
}

VxArraySpelledSlot VxArrayFindValuePlain(VxArrayRef array, std::string_view text, VxValueRef& value)
{
    if (array->count == 0)
        return VxArraySpelledSlot::Absent;
    return valueOfNumber(array, array->storage->keys().findOnlyPlain(text), value);
}

VxArraySpelledSlot VxArrayFindValueOfPair(VxArrayRef array, int64_t first, int64_t second, VxValueRef& value)
{
    if (array->count == 0)
        return VxArraySpelledSlot::Absent;
    return valueOfNumber(array, array->storage->keys().findPair(first, second), value);
}

// A name made of a mutable string would take over its buffer, and a variable that is written again and again, as a
// loop's variable is, would have to find another: such a name gets a copy of the characters instead. An immutable
// string is shared.
bool VxArrayAddSpelled(VxArrayRef array, VxStringRef text, VxValueRef value)
{
    // The view is borrowed from the text and is used up before anything else happens to the text.
    const VxTextView view = VxStringGetView(text);
    VxOwnedName name;
    const bool named = !VxStringIsMutable(text) ? VxNameCreate(text, name.out())
                       : view.isNative()        ? VxNameCreateWithNativeChars(view.native(), view.length(), name.out())
                                                : VxNameCreateWithChars(view.units(), view.length(), name.out());
    // The name is made first, so a failure there leaves the array untouched. No lookup guards the
    // addition: if the key were present after all, the array would hold it twice.
    return named && prepareToChange(array) && add(array, VxArrayKey(name), value);
}

bool VxArrayFetchValue(VxArrayRef array, bool caseSensitive, VxArrayKey key, VxValueRef& value)
{
    // A single key is treated as a path of length one, which leaves `value` alone when the key is
    // missing.
    return VxArrayFetchValueOnPath(array, caseSensitive, &key, 1, value);
}

bool VxArrayFetchValueAtIndex(VxArrayRef array, int32_t index, VxValueRef& value)
{
    // The flag for case has no bearing on an integer key; `true` merely fills the place.
    return VxArrayFetchValue(array, true, VxArrayKey(index), value);
}

bool VxArrayStoreValue(VxArrayRef array, bool caseSensitive, VxArrayKey key, VxValueRef value)
{
    // The value may be the very snapshot whose storage the array would otherwise take back.
    const VxOwnedValue held = VxRetained(value);
    // If the value is the array's own source, held by nobody else, `held` raises its holders from
    // one to two. acquireStorage then clones the storage instead of emptying the very array that
    // is being stored.
    if (!prepareToChange(array))
        return false;
    const uint32_t number = find(array, caseSensitive, key);
    if (number == kAbsent)
        return add(array, key, value);
    array->storage->replace(number, value);
    return true;
}

bool VxArrayStoreValueByName(VxArrayRef array, bool caseSensitive, VxNameRef name, VxValueRef value)
{
    // Held for the same reason as in VxArrayStoreValue.
    const VxOwnedValue held = VxRetained(value);
    if (!prepareToChange(array))
        return false;
    const uint32_t number = find(array, caseSensitive, name);
    if (number != kAbsent) {
        array->storage->replace(number, value);
        return true;
    }
    // Tried only after the lookup has shown the name to be absent. When the storage cannot add it
    // along a shared layout, `add` does it the general way and counts the key itself; otherwise it
    // is counted below.
    if (!array->storage->addAlongLayout(name, value))
        return add(array, name, value);
    ++array->count;
    return true;
}

bool VxArrayStoreValueAtIndex(VxArrayRef array, int32_t index, VxValueRef value)
{
    return VxArrayStoreValue(array, true, VxArrayKey(index), value);
}

// Many text keys are stored at once, so that the key table grows to its size in one step. A few are stored one by one,
// as tables of the same few keys share their layout; so are integer keys, which wait for their slots of themselves.
bool VxArrayStoreValues(VxArrayRef array, bool caseSensitive, std::span<const VxNameRef> keys, const VxValueRef* values)
{
    if (keys.size() > VxKeyTable::kMostSharedKeys && std::none_of(keys.begin(), keys.end(), VxNameIsIndex)) {
        if (!prepareToChange(array))
            return false;
        // A table that has held keys before, even if it is empty now, goes through the loop below
        // instead.
        if (array->storage->keys().hasNeverHeldKeys()) {
            if (!array->storage->fillWithNames(keys, values, caseSensitive, VxArrayIsFormSensitive(array)))
                return false;
            // Taken from the table and not from `keys.size()`, as names that match each other
            // share one element: three names of which two match give a count of 2.
            array->count = array->storage->keys().count();
            return true;
        }
    }
    for (size_t at = 0; at < keys.size(); ++at) {
        // A failure stops here and leaves the earlier pairs stored.
        if (!VxArrayStoreValue(array, caseSensitive, keys[at], values[at]))
            return false;
    }
    return true;
}

bool VxArrayRemoveValue(VxArrayRef array, bool caseSensitive, VxArrayKey key)
{
    // Looked up before prepareToChange, unlike in the functions that store, so removing a missing
    // key clones nothing. The number stays right afterwards because storage of its own keeps the
    // numbers.
    const uint32_t number = find(array, caseSensitive, key);
    if (number == kAbsent)
        return true;
    if (!prepareToChange(array))
        return false;
    // Releasing the value may run code, which must find the array whole.
    const VxOwnedValue removed = VxRetained(array->storage->valueAt(number));
    // `removed` still holds the value here and lets go only when the function returns, after the
    // count has been lowered.
    if (!array->storage->remove(number))
        return false;
    --array->count;
    return true;
}

bool VxArrayGetSlot(VxArrayRef array, bool caseSensitive, VxArrayKey key, VxValueRef*& slot)
{
    if (!prepareToChange(array))
        return false;
    const uint32_t number = find(array, caseSensitive, key);
    if (number == kAbsent && !add(array, key, kVxNull))
        return false;
    // Numbers run from 0 without gaps, so a key just added has the last one. With three elements
    // before, the count is now 4 and the new slot has number 3.
    slot = &array->storage->slotAt(number == kAbsent ? array->count - 1 : number);
    return true;
}

// The storage is made the array's own before the search, so false can also mean that this failed
// and not only that the key is missing.
bool VxArrayFindSlot(VxArrayRef array, bool caseSensitive, VxArrayKey key, VxValueRef*& slot)
{
    if (!prepareToChange(array))
        return false;
    const uint32_t number = find(array, caseSensitive, key);
    if (number == kAbsent)
        return false;
    slot = &array->storage->slotAt(number);
    return true;
}

template<typename Key>
bool VxArrayFetchValueOnPath(VxArrayRef array, bool caseSensitive, const Key* path, uint32_t length, VxValueRef& value)
{
    // The array itself is the first value found, so each round handles one key in the same way. A
    // missing key makes `found` null, which the next round rejects as no array, or the test after
    // the loop if it was the last key.
    VxValueRef found = array;
    for (const Key key : std::span(path, length)) {
        if (!isArray(found))
            return false;
        found = VxArrayFindValue(static_cast<VxArrayRef>(found), caseSensitive, key);
    }
    if (found == nullptr)
        return false;
    value = found;
    return true;
}

template<typename Key>
bool VxArrayStoreValueOnPath(VxArrayRef array, bool caseSensitive, const Key* path, uint32_t length, VxValueRef value)
{
    // The value may be one of those that the path leads through or replaces.
    const VxOwnedValue held = VxRetained(value);
    // descendPath moves the local `array` to the innermost one; the caller's reference is
    // unaffected. Arrays made on the way stay in place if a later step fails.
    return descendPath(array, caseSensitive, path, length) &&
           VxArrayStoreValue(array, caseSensitive, path[length - 1], value);
}

template<typename Key>
bool VxArrayRemoveValueOnPath(VxArrayRef array, bool caseSensitive, const Key* path, uint32_t length)
{
    VxValueRef value;
    // Looked up first because descendPath would create whatever arrays are missing. Removing a
    // path that leads nowhere thus changes nothing.
    if (!VxArrayFetchValueOnPath(array, caseSensitive, path, length, value))
        return true;
    return descendPath(array, caseSensitive, path, length) &&
           VxArrayRemoveValue(array, caseSensitive, path[length - 1]);
}

// As descendPath and VxArrayGetSlot do, in one loop: each level is found, or added, with one lookup.
template<typename Key>
bool VxArrayGetSlotOnPath(VxArrayRef array, bool caseSensitive, const Key* path, uint32_t length, VxValueRef*& slot)
{
    // For the path a, b in an empty array, the first round adds a with kVxNull, finds that this is
    // no array and replaces it with a new one. The second round adds b there and returns its slot,
    // which holds kVxNull.
    for (uint32_t level = 0;; ++level) {
        if (!prepareToChange(array))
            return false;
        // The cheap addition along a layout is tried first and makes the lookup needless when it
        // succeeds. The new key then has the last number.
        uint32_t number =
            addNullAlongLayout(array, path[level]) ? array->count - 1 : find(array, caseSensitive, path[level]);
        if (number == kAbsent) {
            if (!add(array, path[level], kVxNull))
                return false;
            number = array->count - 1;
        }
        // A reference into this level's storage, which the steps below leave alone, so it can
        // still be written after `array` has moved on to the next level.
        VxValueRef& held = array->storage->slotAt(number);
        if (level + 1 == length) {
            slot = &held;
            return true;
        }
        if (!isArray(held)) {
            VxArrayRef made;
            if (!VxArrayCreateMutable(made))
                return false;
            // As in `descend`, the new array is put in place before the old value is released.
            VxValueRelease(std::exchange(held, made));
            array = made;
        } else if (const auto element = static_cast<VxArrayRef>(held); VxValueHasOneHolder(element)) {
            element->flags |= __VxArray::kIsMutable;
            array = element;
        } else {
            if (!VxArrayMutableCopyAndRelease(element, array))
                return false;
            // The copy has used up the reference that was held here, so this must follow without a
            // release.
            held = array;
        }
    }
}

template<typename Key>
bool VxArrayFindOwnSlotOnPath(VxArrayRef array, bool caseSensitive, const Key* path, uint32_t length, VxValueRef*& slot)
{
    for (uint32_t level = 0;; ++level) {
        // The conditions under which prepareToChange would have nothing to do, plus mutability.
        // Each array on the path is tested at the start of its own round, the innermost one
        // included.
        if (!VxArrayIsMutable(array) || array->source != nullptr || array->storage == nullptr)
            return false;
        const uint32_t number = find(array, caseSensitive, path[level]);
        if (number == kAbsent)
            return false;
        if (level + 1 == length) {
            slot = &array->storage->slotAt(number);
            return true;
        }
        const VxValueRef element = array->storage->valueAt(number);
        // An element with another holder would have to be copied first, which this function leaves
        // undone. False therefore does not tell whether the element exists.
        if (!isArray(element) || !VxValueHasOneHolder(element))
            return false;
        array = static_cast<VxArrayRef>(element);
    }
}

// The header only declares these templates, so the two kinds of key that it permits are
// instantiated here; a call with another kind would not link.
template bool VxArrayFetchValueOnPath(VxArrayRef, bool, const VxNameRef*, uint32_t, VxValueRef&);
template bool VxArrayFetchValueOnPath(VxArrayRef, bool, const VxArrayKey*, uint32_t, VxValueRef&);
template bool VxArrayStoreValueOnPath(VxArrayRef, bool, const VxNameRef*, uint32_t, VxValueRef);
template bool VxArrayStoreValueOnPath(VxArrayRef, bool, const VxArrayKey*, uint32_t, VxValueRef);
template bool VxArrayRemoveValueOnPath(VxArrayRef, bool, const VxNameRef*, uint32_t);
template bool VxArrayRemoveValueOnPath(VxArrayRef, bool, const VxArrayKey*, uint32_t);
template bool VxArrayGetSlotOnPath(VxArrayRef, bool, const VxNameRef*, uint32_t, VxValueRef*&);
template bool VxArrayGetSlotOnPath(VxArrayRef, bool, const VxArrayKey*, uint32_t, VxValueRef*&);
template bool VxArrayFindOwnSlotOnPath(VxArrayRef, bool, const VxNameRef*, uint32_t, VxValueRef*&);
template bool VxArrayFindOwnSlotOnPath(VxArrayRef, bool, const VxArrayKey*, uint32_t, VxValueRef*&);

bool VxArrayIterate(VxArrayRef array, uint32_t& cursor, VxNameRef& key, VxValueRef& value)
{
    const uint32_t number = array->count == 0 ? kAbsent : array->storage->keys().next(cursor);
    // An integer key may get its name only now, and that can fail. A null name ends the iteration
    // just as the last key does, so false alone does not tell the two apart.
    const VxNameRef name = number == kAbsent ? nullptr : array->storage->keys().nameAt(number);
    if (name == nullptr)
        return false;
    key = name;
    value = array->storage->valueAt(number);
    return true;
}

bool VxArrayIterate(VxArrayRef array, uint32_t& cursor, VxArrayKey& key, VxValueRef& value)
{
    const uint32_t number = array->count == 0 ? kAbsent : array->storage->keys().next(cursor);
    if (number == kAbsent)
        return false;
    // The key comes back in the form the table has it, so no name has to be made and only the end
    // gives false.
    key = array->storage->keys().keyAt(number);
    value = array->storage->valueAt(number);
    return true;
}

bool VxArrayIterateValues(VxArrayRef array, uint32_t& cursor, VxValueRef& value)
{
    const uint32_t number = array->count == 0 ? kAbsent : array->storage->keys().next(cursor);
    if (number == kAbsent)
        return false;
    value = array->storage->valueAt(number);
    return true;
}

bool VxArrayIterateByNumber(VxArrayRef array, uint32_t& number, VxNameRef& key, VxValueRef& value)
{
    // The test of the count ends the walk and also keeps null storage from being touched.
    const VxNameRef name = number < array->count ? array->storage->keys().nameOfNumber(number) : nullptr;
    if (name == nullptr)
        return false;
    key = name;
    // The number moves on only after a successful step, so after a failure it still stands at the
    // same key.
    value = array->storage->valueAt(number++);
    return true;
}

bool VxArrayApply(VxArrayRef array, VxArrayApplyCallback callback, void* context)
{
    // Goes through the names, in the order of iteration that scripts see.
    for (const auto [key, value] : VxArrayEntries(array)) {
        if (!callback(context, array, key, value))
            return false;
    }
    return true;
}

bool VxArrayIsEqualTo(VxArrayRef left, VxArrayRef right)
{
    if (left->count != right->count)
        return false;
    // Walks the left array by number and looks each key up in the right one, so the order of the
    // keys does not matter: a: 1, b: 2 equals b: 2, a: 1. Two empty arrays never enter the loop,
    // which would need their storage.
    for (uint32_t number = 0; number < left->count; ++number) {
        // Case always counts here, while form is treated as the right array's flag says.
        const VxValueRef other = VxArrayFindValue(right, true, left->storage->keys().keyAt(number));
        if (other == nullptr || !VxValueIsEqualTo(left->storage->valueAt(number), other))
            return false;
    }
    return true;
}

bool VxArrayCopyDescription(VxArrayRef array, VxStringRef& description)
{
    VxOwnedList entries;
    if (!VxListCreateMutableWithDelimiter(VxSTR(", "), entries.out()))
        return false;
    for (const auto [key, value] : VxArrayEntries(array)) {
        // Declared inside the loop so that each round releases its text once the list has
        // formatted it. Two entries come out as {a: 1, b: 2}, in the order of iteration.
        VxOwnedString text;
        if (!VxValueCopyDescription(value, text.out()) || !VxListAppendFormat(entries, "%@: %@", key, text.get()))
            return false;
    }
    return VxStringFormat(description, "{%@}", VxListGetText(entries));
}

// Storage borrowed from a source must not be destroyed here, as the source does that when its last
// holder lets go. The other branch may pass null, for an array that never stored anything or a
// snapshot whose storage was taken back.
void VxArrayDestroy(VxArrayRef array)
{
    if (array->source != nullptr)
        VxValueRelease(array->source);
    else
        VxArrayStorage::destroy(array->storage);
}

bool VxArrayModuleInitialize()
{
    // The mutable flag is not set, so copies of this array are just further references to it.
    return VxValueAllocate(VxValueTypeCode::Array, kVxEmptyArray);
}

void VxArrayModuleFinalize()
{
    // Gives up only the module's own reference.
    VxValueReleaseAndClear(kVxEmptyArray);
}
