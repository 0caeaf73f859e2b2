// What the properties share whose value is an array with a fixed set of keys: gradients and bitmap effects.

#pragma once

#include "engine/core/error_list.h"
#include "engine/core/properties/property_values.h"
#include "engine/core/values/value_context.h"
#include "foundation/array.h"
#include "foundation/string.h"

#include <algorithm>

// Whether the whole array is meant.
inline bool VxPropertyKeyIsAbsent(VxNameRef key)
{
    return key == nullptr || VxNameIsEmpty(key);
}

inline bool VxPropertyKeyIs(VxNameRef key, const char* name)
{
    return VxStringIsEqualToCString(VxNameGetString(key), name, VxStringOptions::Caseless);
}

inline void VxPropertyKeyRefuse(VxValueContext& context, VxExecError code, VxNameRef key)
{
    Vxexecerrors.addWithValue(code, 0, 0, key);
    context.setError();
}

// False when the array lacks the key.
[[nodiscard]] inline bool VxPropertyKeyFetch(VxArrayRef array, const char* key, VxExecValue& element)
{
    VxOwnedName name;
    const VxValueRef found = VxNameCreateWithCString(key, name.out()) ? VxArrayFindValue(array, false, name) : nullptr;
    element.setValueRef(found);
    return found != nullptr;
}

[[nodiscard]] inline bool VxPropertyKeyStore(VxValueContext& context, VxArrayRef array, const char* key,
                                             const VxExecValue& element)
{
    VxOwnedName name;
    VxOwnedValue value;
    return VxNameCreateWithCString(key, name.out()) && context.convertExecValue(element, value) &&
           VxArrayStoreValue(array, false, name, value);
}

// A value that does not convert fails the context and leaves the field alone.
template<typename Enumeration>
bool VxPropertyKeyParseEnum(VxValueContext& context, const VxExecValue& value, const VxExecEnumTypeInfo& type,
                            Enumeration& field)
{
    int32_t number = 0;
    if (!context.parseEnumValue(value, type, number))
        return false;
    field = static_cast<Enumeration>(number);
    return true;
}

template<typename Field>
bool VxPropertyKeyParse(VxValueContext& context, const VxExecValue& value, Field& field)
{
    Field parsed{};
    if (!context.convertExecValue(value, parsed))
        return false;
    field = parsed;
    return true;
}

// The same for a number, which is brought within the limits.
template<typename Field>
bool VxPropertyKeyParseClamped(VxValueContext& context, const VxExecValue& value, uint32_t least, uint32_t most,
                               Field& field)
{
    uint32_t number = 0;
    if (!context.convertExecValue(value, number))
        return false;
    field = static_cast<Field>(std::clamp(number, least, most));
    return true;
}
