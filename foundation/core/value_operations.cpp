// The operations that apply to a value of any kind.

#include "foundation/core/bounded_recursion.h"
#include "foundation/core/kinds.h"
#include "foundation/foreign.h"
#include "foundation/foundation.h"
#include "foundation/handler.h"
#include "foundation/hash.h"
#include "foundation/record.h"
#include "foundation/set.h"
#include "foundation/string/string_kind.h"

namespace {

using enum VxValueTypeCode;

// Fixed hashes for the three constants, which have no content to hash. They differ from one
// another, so null, true and false do not collide among themselves.
constexpr uint32_t kNullHash = 0xDEADBEEF;
constexpr uint32_t kTrueHash = 0xFEEDBEEF;
constexpr uint32_t kFalseHash = 0xDEADFEED;

constexpr int kDeepestDescription = 256;

// The copy functions write through a reference of their own kind, which cannot bind to a plain
// VxValueRef, so the result lands in a typed local first. When the copy fails, `copy` is left as
// it was. The cast is unchecked: the caller must already have switched on the type code.
template<typename Ref>
bool copyAs(bool (*copyKind)(Ref, Ref&), VxValueRef value, VxValueRef& copy)
{
    Ref result;
    if (!copyKind(static_cast<Ref>(value), result))
        return false;
    copy = result;
    return true;
}

template<typename Ref>
bool compareAs(bool (*isEqual)(Ref, Ref), VxValueRef left, VxValueRef right)
{
    return isEqual(static_cast<Ref>(left), static_cast<Ref>(right));
}

// With `release` the caller's reference is used up by the call, and without it the caller keeps
// that reference and gets another in `copy`.
bool copyValue(VxValueRef value, bool release, VxValueRef& copy)
{
    switch (VxValueGetTypeCode(value)) {
    case String: return copyAs(release ? VxStringCopyAndRelease : VxStringCopy, value, copy);
    case Data: return copyAs(release ? VxDataCopyAndRelease : VxDataCopy, value, copy);
    case Array: return copyAs(release ? VxArrayCopyAndRelease : VxArrayCopy, value, copy);
    case List: return copyAs(release ? VxListCopyAndRelease : VxListCopy, value, copy);
    case Set: return copyAs(release ? VxSetCopyAndRelease : VxSetCopy, value, copy);
    case ProperList: return copyAs(release ? VxProperListCopyAndRelease : VxProperListCopy, value, copy);
    case Record: return copyAs(release ? VxRecordCopyAndRelease : VxRecordCopy, value, copy);
    case Custom: return VxCustomValueCopy(value, release, copy);
    // The remaining kinds are shared rather than duplicated. Under `release` the caller's
    // reference simply moves to `copy`, so the count stays the same; otherwise one is added.
    default: copy = release ? value : VxValueRetain(value); return true;
    }
}

bool freezeEach(std::span<VxValueRef> values)
{
    for (VxValueRef& value : values) {
        if (!VxValueMayChange(value))
            continue;
        VxValueRef frozen;
        // The slot's reference is given up here, so the slot must take the frozen value at once.
        // If this fails, the slots before it already hold frozen values, while this one and those
        // after it keep what they had.
        if (!VxValueCopyAndRelease(value, frozen))
            return false;
        value = frozen;
    }
    return true;
}

// Carries both sides as the one argument that VxBoundedRecursion hands to its function.
struct ValuePair {
    VxValueRef left;
    VxValueRef right;
};

// Reads only the left code, because VxValueIsEqualTo has already found the two codes equal. It
// sends just arrays, property lists and records here, so the default is a record.
bool containersAreEqual(ValuePair pair)
{
    switch (VxValueGetTypeCode(pair.left)) {
    case Array: return compareAs(VxArrayIsEqualTo, pair.left, pair.right);
    case ProperList: return compareAs(VxProperListIsEqualTo, pair.left, pair.right);
    default: return compareAs(VxRecordIsEqualTo, pair.left, pair.right);
    }
}

// The text of a string or a string list.
VxStringRef textOf(VxValueRef value)
{
    // Everything but a list is cast to a string unchecked, so only those two kinds may be passed.
    if (VxValueGetTypeCode(value) == List)
        return VxListGetText(static_cast<VxListRef>(value));
    return static_cast<VxStringRef>(value);
}

bool describe(VxValueRef value, VxStringRef& text)
{
    switch (VxValueGetTypeCode(value)) {
    case Null: return VxStringCopy(VxSTR("<null>"), text);
    // Truth is identity with kVxTrue, not a field of the value; VxValueHash tests it the same way.
    case Boolean: return VxStringCopy(value == kVxTrue ? kVxTrueString : kVxFalseString, text);
    case Number: return VxNumberCopyDescription(static_cast<VxNumberRef>(value), text);
    case Name: return VxStringCopy(VxNameGetString(static_cast<VxNameRef>(value)), text);
    case String:
    case List: return VxStringCopyDescription(textOf(value), text);
    case Data: return VxStringFormat(text, "<data: %u B>", VxDataGetLength(static_cast<VxDataRef>(value)));
    case Array: return VxArrayCopyDescription(static_cast<VxArrayRef>(value), text);
    case Set: return VxSetCopyDescription(static_cast<VxSetRef>(value), text);
    case ProperList: return VxProperListCopyDescription(static_cast<VxProperListRef>(value), text);
    case Custom: return VxCustomValueCopyDescription(value, text);
    case Record: return false;
    case Handler: return VxHandlerCopyDescription(static_cast<VxHandlerRef>(value), text);
    case TypeInfo: return VxTypeInfoCopyDescription(static_cast<VxTypeInfoRef>(value), text);
    case Error: return VxStringCopy(VxErrorGetMessage(static_cast<VxErrorRef>(value)), text);
    case Foreign: return VxForeignValueCopyDescription(static_cast<VxForeignValueRef>(value), text);
    }
    return false;
}

} // namespace

VxTypeInfoRef VxValueGetTypeInfo(VxValueRef value)
{
    switch (VxValueGetTypeCode(value)) {
    case Null:
    case TypeInfo: return kVxNullTypeInfo;
    case Boolean: return kVxBooleanTypeInfo;
    case Number: return kVxNumberTypeInfo;
    case Name: return kVxNameTypeInfo;
    case String: return kVxStringTypeInfo;
    case Data: return kVxDataTypeInfo;
    case Array: return kVxArrayTypeInfo;
    case List: return kVxListTypeInfo;
    case Set: return kVxSetTypeInfo;
    case ProperList: return kVxProperListTypeInfo;
    // The other kinds carry their type in the VxTypedValue part of the record. A kind without that
    // part needs a case above, or this would read some other field as a type.
    default: return static_cast<VxTypedValue*>(value)->type;
    }
}

bool VxValueCopy(VxValueRef value, VxValueRef& copy)
{
    return copyValue(value, false, copy);
}

bool VxValueCopyAndRelease(VxValueRef value, VxValueRef& copy)
{
    return copyValue(value, true, copy);
}

bool VxValueMayChange(VxValueRef value)
{
    switch (VxValueGetTypeCode(value)) {
    case String: return VxStringIsMutable(static_cast<VxStringRef>(value));
    case Data: return VxDataIsMutable(static_cast<VxDataRef>(value));
    case Array: return VxArrayIsMutable(static_cast<VxArrayRef>(value));
    case Set: return VxSetIsMutable(static_cast<VxSetRef>(value));
    case ProperList: return VxProperListIsMutable(static_cast<VxProperListRef>(value));
    case Record: return VxRecordIsMutable(static_cast<VxRecordRef>(value));
    // Lists and custom values count as changeable without being asked, so VxValueFreezeAll puts
    // each of them through a copy.
    case List:
    case Custom: return true;
    default: return false;
    }
}

bool VxValueFreezeAll(std::span<VxValueRef> values)
{
    return values.empty() || VxBoundedRecursion<std::span<VxValueRef>, freezeEach>::run(values);
}

bool VxValueIsEqualTo(VxValueRef left, VxValueRef right)
{
    // Identity settles it first, so a number that is NaN still equals itself, though two separate
    // NaN values do not compare equal.
    if (left == right)
        return true;
    const VxValueTypeCode code = VxValueGetTypeCode(left);
    // Two unique values at different addresses must differ, so their contents need no look. If
    // only one is unique, the contents still decide.
    if (code != VxValueGetTypeCode(right) || (VxValueIsUnique(left) && VxValueIsUnique(right)))
        return false;

    switch (code) {
    case Number:
        return VxNumberFetchAsReal(static_cast<VxNumberRef>(left)) ==
               VxNumberFetchAsReal(static_cast<VxNumberRef>(right));
    case String:
    // VxValueHash uses the same Exact option; the two must change together, or equal strings could
    // hash apart.
    case List: return VxStringIsEqualTo(textOf(left), textOf(right), VxStringOptions::Exact);
    case Data: return compareAs(VxDataIsEqualTo, left, right);
    case Set: return compareAs(VxSetIsEqualTo, left, right);
    // These can hold one another to any depth, so the comparison goes through the bounded stack.
    case Array:
    case ProperList:
    case Record: return VxBoundedRecursion<ValuePair, containersAreEqual>::run({left, right});
    case Custom: return VxCustomValueIsEqualTo(left, right);
    case TypeInfo: return compareAs(VxTypeInfoIsEqualTo, left, right);
    // Only the types count: two errors of one type are equal whatever their messages, info or
    // frames.
    case Error: return VxValueIsEqualTo(VxValueGetTypeInfo(left), VxValueGetTypeInfo(right));
    case Foreign: return compareAs(VxForeignValueIsEqualTo, left, right);
    // Null, booleans, names and handlers are equal only by identity, which was tested at the top.
    default: return false;
    }
}

uint32_t VxValueHash(VxValueRef value)
{
    switch (VxValueGetTypeCode(value)) {
    case Null: return kNullHash;
    case Boolean: return value == kVxTrue ? kTrueHash : kFalseHash;
    case Number: return VxNumberHash(static_cast<VxNumberRef>(value));
    case Name: return VxNameGetHash(static_cast<VxNameRef>(value));
    case String:
    case List: return VxStringHash(textOf(value), VxStringOptions::Exact);
    case Data: {
        const std::span<const uint8_t> bytes = VxDataGetBytes(static_cast<VxDataRef>(value));
        return VxHashBytes(bytes.data(), bytes.size());
    }
    // Only the count is hashed, so no element is visited: every array of 3 elements hashes to 3,
    // and telling them apart is left to equality.
    case Array: return VxArrayGetCount(static_cast<VxArrayRef>(value));
    case Set: return VxSetHash(static_cast<VxSetRef>(value));
    case ProperList: return VxProperListGetLength(static_cast<VxProperListRef>(value));
    case Custom: return VxCustomValueHash(value);
    case Record: return VxRecordHash(static_cast<VxRecordRef>(value));
    // The address will do, since a handler equals only itself.
    case Handler: return VxHashPointer(value);
    case TypeInfo: return VxTypeInfoHash(static_cast<VxTypeInfoRef>(value));
    // Errors with different messages can be equal, so the hash must not depend on the message; a
    // constant satisfies that.
    case Error: return 0;
    case Foreign: return VxForeignValueHash(static_cast<VxForeignValueRef>(value));
    }
    return 0;
}

bool VxValueCopyDescription(VxValueRef value, VxStringRef& description)
{
    // Shared by all nested calls, so it measures how far descriptions have re-entered this
    // function. The outermost call sees 0; with 256 calls open, the next one sees 256 and writes
    // "..." instead of going deeper, which also ends a description that would otherwise run in a
    // circle.
    static int depth = 0;
    if (depth == kDeepestDescription)
        return VxStringCopy(VxSTR("..."), description);
    ++depth;
    const bool described = describe(value, description);
    // Runs on failure as well, since the result is held until afterwards; returning early would
    // leave the depth too high for every later description.
    --depth;
    return described;
}
