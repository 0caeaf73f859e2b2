// The entries of the second-generation interface that work on variable handles and the arrays they hold.

#include "engine/core/util/value_helpers.h"
#include "engine/exec/externals/external_v1_interface.h"
#include "foundation/array.h"
#include "foundation/name.h"
#include "foundation/string.h"

#include <cstdlib>
#include <cstring>

namespace {

using Variable = VxExternalVariable;

// Hands out a new variable that already holds empty text, so it can be read before anything is
// stored in it. The caller gives the handle up again through release.
VxExternalError create(VxExternalVariableRef* result)
{
    if (result == nullptr)
        return VX_EXTERNAL_ERROR_NO_VARIABLE;
    *result = (new VxExternalTemporaryVariable(kVxEmptyString))->ref();
    return 0;
}

VxExternalError retain(VxExternalVariableRef handle)
{
    if (handle == nullptr)
        return VX_EXTERNAL_ERROR_NO_VARIABLE;
    Variable::from(handle)->retain();
    return 0;
}

// Gives up one reference. The variable may be deleted during this call, so the handle must not be
// used afterwards unless the caller holds a further reference.
VxExternalError release(VxExternalVariableRef handle)
{
    if (handle == nullptr)
        return VX_EXTERNAL_ERROR_NO_VARIABLE;
    Variable::from(handle)->release();
    return 0;
}

// Empty text counts as an array without keys, so a variable that was just created or cleared
// already answers as an array.
bool isArrayOrEmpty(VxValueRef value)
{
    return VxUtilValueIsArray(value) || VxUtilValueIsEmpty(value);
}

// The code decides what is written through result: a uint32_t for the format and the reference
// count, a bool for the other codes handled here. Since result is untyped, the caller must pass
// storage that fits the code. An unknown code returns an error and writes nothing.
VxExternalError query(VxExternalVariableRef handle, uint32_t code, void* result)
{
    if (handle == nullptr)
        return VX_EXTERNAL_ERROR_NO_VARIABLE;
    if (result == nullptr)
        return VX_EXTERNAL_ERROR_NO_VALUE;
    Variable& variable = *Variable::from(handle);
    const VxValueRef value = variable.getValueRef();
    const auto answer = [&](bool truth) { *static_cast<bool*>(result) = truth; };
    switch (code) {
    case VX_EXTERNAL_QUERY_IS_TEMPORARY: answer(variable.isTemporary()); break;
    case VX_EXTERNAL_QUERY_IS_TRANSIENT: answer(variable.isTransient()); break;
    case VX_EXTERNAL_QUERY_FORMAT: *static_cast<uint32_t*>(result) = variable.getFormat(); break;
    // The count is reported only for temporary variables. Others answer 0, which therefore says
    // nothing about whether they are still in use.
    case VX_EXTERNAL_QUERY_REFERENCE_COUNT:
        *static_cast<uint32_t*>(result) = variable.isTemporary() ? uint32_t(variable.getReferenceCount()) : 0;
        break;
    case VX_EXTERNAL_QUERY_IS_AN_ARRAY: answer(isArrayOrEmpty(value)); break;
    case VX_EXTERNAL_QUERY_IS_A_SEQUENCE:
        // The array test must come before VxArrayIsSequence, because the cast is valid only for an
        // array. An empty value counts as a sequence with no elements.
        answer(VxUtilValueIsEmpty(value) ||
               (VxUtilValueIsArray(value) && VxArrayIsSequence(static_cast<VxArrayRef>(value))));
        break;
    case VX_EXTERNAL_QUERY_IS_EMPTY: answer(VxUtilValueIsEmpty(value)); break;
    default: return VX_EXTERNAL_ERROR_INVALID_VARIABLE_QUERY;
    }
    return 0;
}

// Stores empty text, not a null value. The difference shows in countKeys, which gives 0 for an
// empty variable but an error for one without a value.
VxExternalError clear(VxExternalVariableRef handle)
{
    if (handle == nullptr)
        return VX_EXTERNAL_ERROR_NO_VARIABLE;
    return Variable::from(handle)->setValueRef(kVxEmptyString) ? 0 : VX_EXTERNAL_ERROR_OUT_OF_MEMORY;
}

VxExternalError exchange(VxExternalVariableRef first, VxExternalVariableRef second)
{
    if (first == nullptr || second == nullptr)
        return VX_EXTERNAL_ERROR_NO_VARIABLE;
    // The first variable may drop its old value when it takes over the second one's. Holding a
    // reference here keeps that value alive until the second variable has received it.
    const VxOwnedValue kept = VxRetained(Variable::from(first)->getValueRef());
    if (!Variable::from(first)->setValueRef(Variable::from(second)->getValueRef()) ||
        !Variable::from(second)->setValueRef(kept))
        return VX_EXTERNAL_ERROR_OUT_OF_MEMORY;
    return 0;
}

// Wraps the raw options word so that the variable can read the value type and the conversion
// choices out of it. The variable itself checks value for null; only the handle is checked here.
VxExternalError store(VxExternalVariableRef handle, uint32_t options, void* value)
{
    return handle ? Variable::from(handle)->store({options}, value) : VxExternalError(VX_EXTERNAL_ERROR_NO_VARIABLE);
}

VxExternalError fetch(VxExternalVariableRef handle, uint32_t options, void* value)
{
    return handle ? Variable::from(handle)->fetch({options}, value) : VxExternalError(VX_EXTERNAL_ERROR_NO_VARIABLE);
}

VxExternalError append(VxExternalVariableRef handle, uint32_t options, void* value)
{
    return handle ? Variable::from(handle)->append({options}, value) : VxExternalError(VX_EXTERNAL_ERROR_NO_VARIABLE);
}

VxExternalError prepend(VxExternalVariableRef, uint32_t, void*)
{
    return VX_EXTERNAL_ERROR_NOT_IMPLEMENTED;
}

VxExternalError edit(VxExternalVariableRef, uint32_t, void*, uint32_t, uint32_t)
{
    return VX_EXTERNAL_ERROR_NOT_IMPLEMENTED;
}

// Writes count only on success, so after an error the caller's number is still the old one.
VxExternalError countKeys(VxExternalVariableRef handle, uint32_t* count)
{
    if (handle == nullptr)
        return VX_EXTERNAL_ERROR_NO_VARIABLE;
    if (count == nullptr)
        return VX_EXTERNAL_ERROR_NO_VALUE;
    const VxValueRef value = Variable::from(handle)->getValueRef();
    if (value == nullptr)
        return VX_EXTERNAL_ERROR_NO_VALUE;
    if (VxUtilValueIsArray(value))
        *count = VxArrayGetCount(static_cast<VxArrayRef>(value));
    else if (VxUtilValueIsEmpty(value))
        *count = 0;
    else
        return VX_EXTERNAL_ERROR_NOT_AN_ARRAY;
    return 0;
}

// Writes a key of an element by the C form that the library asks for.
VxExternalError writeKey(uint32_t type, VxNameRef key, void* destination)
{
    const VxStringRef text = VxNameGetString(key);
    switch (type) {
    case VX_EXTERNAL_VALUE_VARIABLE: {
        // The destination must already contain a handle. The key becomes the value of that
        // variable; no new handle is made for it.
        auto* target = Variable::from(*static_cast<VxExternalVariableRef*>(destination));
        return target == nullptr          ? VX_EXTERNAL_ERROR_NO_VARIABLE
               : target->setValueRef(key) ? 0
                                          : VX_EXTERNAL_ERROR_OUT_OF_MEMORY;
    }
    case VX_EXTERNAL_VALUE_BOOLEAN: return VxExternalStringToBoolean(text, *static_cast<bool*>(destination));
    case VX_EXTERNAL_VALUE_INTEGER:
    case VX_EXTERNAL_VALUE_CARDINAL:
        // Only the type code is passed on, so the option bits for octal numbers are 0 and the
        // current settings decide. The key "12" gives 12, while "a" gives
        // VX_EXTERNAL_ERROR_NOT_A_NUMBER.
        return VxExternalStringToInteger({type}, text, *static_cast<uint32_t*>(destination));
    case VX_EXTERNAL_VALUE_REAL: return VxExternalStringToReal({type}, text, *static_cast<double*>(destination));
    case VX_EXTERNAL_VALUE_C_DATA:
    case VX_EXTERNAL_VALUE_C_STRING:
    case VX_EXTERNAL_VALUE_UTF8_STRING: {
        const std::string bytes =
            type == VX_EXTERNAL_VALUE_UTF8_STRING ? VxStringConvertToUTF8(text) : VxStringConvertToNative(text);
        // The copy comes from malloc and passes to the caller, who has to free it. The terminating
        // zero is copied for data as well but not counted in its length: the key "abc" takes 4
        // bytes and is reported with length 3.
        char* copy = static_cast<char*>(std::malloc(bytes.size() + 1));
        if (copy == nullptr)
            return VX_EXTERNAL_ERROR_OUT_OF_MEMORY;
        std::memcpy(copy, bytes.c_str(), bytes.size() + 1);
        if (type == VX_EXTERNAL_VALUE_C_DATA)
            *static_cast<VxExternalString*>(destination) = {copy, uint32_t(bytes.size())};
        else
            *static_cast<char**>(destination) = copy;
        return 0;
    }
    default: return VX_EXTERNAL_ERROR_INVALID_VALUE_TYPE;
    }
}

// Each call that finds an element gives out its key in the form keyType asks for, and a new handle
// with its value. The iterator carries the position from one call to the next, so the caller must
// pass back the number it was given.
VxExternalError iterateKeys(VxExternalVariableRef handle, uint32_t* iterator, uint32_t keyType, void* key,
                            VxExternalVariableRef* element)
{
    if (handle == nullptr)
        return VX_EXTERNAL_ERROR_NO_VARIABLE;
    if (iterator == nullptr)
        return VX_EXTERNAL_ERROR_NO_ITERATOR;
    const VxValueRef value = Variable::from(handle)->getValueRef();
    // There is nothing to walk in a value that is no array, so the iterator goes back to 0. Empty
    // text is still a success, in line with countKeys reporting 0 keys for it.
    if (!VxUtilValueIsArray(value)) {
        *iterator = 0;
        return VxUtilValueIsEmpty(value) ? 0 : VX_EXTERNAL_ERROR_NOT_AN_ARRAY;
    }
    // Key and element must be given together. With neither, the call succeeds without moving the
    // iterator; with just one, it is an error.
    if (key == nullptr)
        return element != nullptr ? VX_EXTERNAL_ERROR_NO_VARIABLE : 0;
    if (element == nullptr)
        return VX_EXTERNAL_ERROR_NO_VARIABLE;

    // The walk advances a local cursor. The caller's iterator is updated only after the value has
    // been copied, so running out of memory there does not skip an element.
    uint32_t cursor = *iterator;
    VxNameRef name;
    VxValueRef found;
    if (!VxArrayIterate(static_cast<VxArrayRef>(value), cursor, name, found))
        return 0;
    // The element handle gets a copy of the value, so storing into that handle does not change the
    // array being walked.
    VxOwnedValue copy;
    if (!VxValueCopy(found, copy.out()))
        return VX_EXTERNAL_ERROR_OUT_OF_MEMORY;
    *element = (new VxExternalTemporaryVariable(copy))->ref();
    *iterator = cursor;
    return writeKey(keyType, name, key);
}

// The key of entries 15 and 16, which arrives as a pointer to a C string.
VxExternalError keyName(VxExternalOptions options, const void* key, VxOwnedName& name)
{
    // Only the two zero-terminated text types can name a key here. The type also selects the
    // encoding the text is read in.
    const uint8_t type = options.valueType();
    if (type != VX_EXTERNAL_VALUE_C_STRING && type != VX_EXTERNAL_VALUE_UTF8_STRING)
        return VX_EXTERNAL_ERROR_INVALID_VALUE_TYPE;
    // The key is a pointer to a pointer, so both levels are tested before the text is read.
    const char* text = key ? *static_cast<const char* const*>(key) : nullptr;
    if (text == nullptr)
        return VX_EXTERNAL_ERROR_NO_VALUE;
    const VxOwnedString string =
        type == VX_EXTERNAL_VALUE_UTF8_STRING ? VxStringFromUTF8(text) : VxStringFromNative(text);
    return VxNameCreate(string, name.out()) ? 0 : VX_EXTERNAL_ERROR_OUT_OF_MEMORY;
}

// A copy of the handle's array that may be changed, so that no other holder of the array sees the change. It goes
// back into the handle once changed.
VxExternalError mutableArrayOf(Variable& variable, VxOwnedArray& array)
{
    // The cast needs an array, so callers must have ruled out empty and null values first.
    const auto current = static_cast<VxArrayRef>(variable.getValueRef());
    return VxArrayMutableCopy(current, array.out()) ? 0 : VX_EXTERNAL_ERROR_OUT_OF_MEMORY;
}

// Removes the key from a copy and stores that copy back as the last step. A failure at any earlier
// step therefore leaves the variable's array as it was.
VxExternalError removeKey(VxExternalVariableRef handle, uint32_t options, void* key)
{
    if (handle == nullptr)
        return VX_EXTERNAL_ERROR_NO_VARIABLE;
    Variable& variable = *Variable::from(handle);
    const VxValueRef value = variable.getValueRef();
    if (value == nullptr)
        return VX_EXTERNAL_ERROR_NO_VALUE;
    if (!VxUtilValueIsArray(value))
        return VX_EXTERNAL_ERROR_NOT_AN_ARRAY;
    VxOwnedName name;
    if (const VxExternalError error = keyName({options}, key, name))
        return error;
    VxOwnedArray array;
    if (const VxExternalError error = mutableArrayOf(variable, array))
        return error;
    if (!VxArrayRemoveValue(array, VxExternalOptions{options}.caseSensitive(), name))
        return VX_EXTERNAL_ERROR_FAILED;
    return variable.setValueRef(array) ? 0 : VX_EXTERNAL_ERROR_OUT_OF_MEMORY;
}

// Gives out a new handle with a copy of the element's value. For a missing key, create decides:
// false gives a null element and success, true adds the key with empty text. The handle is not
// tied to the array, so later changes to it do not reach the element.
VxExternalError lookupKey(VxExternalVariableRef handle, uint32_t options, void* key, bool create,
                          VxExternalVariableRef* element)
{
    if (handle == nullptr)
        return VX_EXTERNAL_ERROR_NO_VARIABLE;
    if (element == nullptr)
        return VX_EXTERNAL_ERROR_NO_VARIABLE;
    Variable& variable = *Variable::from(handle);
    const VxValueRef value = variable.getValueRef();
    if (value == nullptr)
        return VX_EXTERNAL_ERROR_NO_VALUE;
    if (!VxUtilValueIsArray(value)) {
        if (!VxUtilValueIsEmpty(value))
            return VX_EXTERNAL_ERROR_NOT_AN_ARRAY;
        // An empty variable has no keys, so the answer is known before the key is even read.
        if (!create) {
            *element = nullptr;
            return 0;
        }
    }
    VxOwnedName name;
    if (const VxExternalError error = keyName({options}, key, name))
        return error;
    const bool caseSensitive = VxExternalOptions{options}.caseSensitive();

    // An empty variable that is to get its first key passes through here as not found and goes on
    // to the creation below.
    const VxValueRef found =
        VxUtilValueIsArray(value) ? VxArrayFindValue(static_cast<VxArrayRef>(value), caseSensitive, name) : nullptr;
    if (found != nullptr) {
        VxOwnedValue copy;
        if (!VxValueCopy(found, copy.out()))
            return VX_EXTERNAL_ERROR_OUT_OF_MEMORY;
        *element = (new VxExternalTemporaryVariable(copy))->ref();
        return 0;
    }
    if (!create) {
        *element = nullptr;
        return 0;
    }
    VxOwnedArray array;
    // Anything that is neither an array nor empty was refused above, so a value that is no array
    // is empty here and a fresh array can take its place.
    if (!VxUtilValueIsArray(value)) {
        if (!VxArrayCreateMutable(array.out()))
            return VX_EXTERNAL_ERROR_OUT_OF_MEMORY;
    } else if (const VxExternalError error = mutableArrayOf(variable, array)) {
        return error;
    }
    // The key is stored with empty text so that it really exists afterwards: a second lookup of
    // the same key finds it and does not create it again.
    if (!VxArrayStoreValue(array, caseSensitive, name, kVxEmptyString) || !variable.setValueRef(array))
        return VX_EXTERNAL_ERROR_OUT_OF_MEMORY;
    *element = (new VxExternalTemporaryVariable(kVxEmptyString))->ref();
    return 0;
}

VxExternalInterface makeInterface()
{
    // Starts with all entries zeroed, then sets the variable entries here and leaves the rest to
    // VxExternalV1FillObjectEntries.
    VxExternalInterface table{};
    table.version = VX_EXTERNAL_INTERFACE_VERSION;
    table.VariableCreate = create;
    table.VariableRetain = retain;
    table.VariableRelease = release;
    table.VariableQuery = query;
    table.VariableClear = clear;
    table.VariableExchange = exchange;
    table.VariableStore = store;
    table.VariableFetch = fetch;
    table.VariableAppend = append;
    table.VariablePrepend = prepend;
    table.VariableEdit = edit;
    table.VariableCountKeys = countKeys;
    table.VariableIterateKeys = iterateKeys;
    table.VariableRemoveKey = removeKey;
    table.VariableLookupKey = lookupKey;
    VxExternalV1FillObjectEntries(table);
    return table;
}

} // namespace

const VxExternalInterface& VxExternalV1Interface()
{
    // Built on the first call and then shared, so the reference stays valid until the program
    // ends.
    static const VxExternalInterface table = makeInterface();
    return table;
}
