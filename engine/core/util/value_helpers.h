// Glue between the foundation's values and the engine: any value as text, names from and against
// plain text, and the shapes of arrays.
#pragma once

#include "engine/core/util/c_strings.h"
#include "foundation/value.h"

// Numbers print in the default format. Null, arrays and kinds without a text give empty.
[[nodiscard]] bool VxUtilValueCopyAsString(VxValueRef value, VxOwnedString& text);

// Null, and arrays, strings, names, data and string lists with nothing in them.
bool VxUtilValueIsEmpty(VxValueRef value);

inline bool VxUtilValueIsArray(VxValueRef value)
{
    return VxValueGetTypeCode(value) == VxValueTypeCode::Array;
}

[[nodiscard]] bool VxUtilStringFromTextSpan(VxTextSpan text, VxOwnedString& string);
[[nodiscard]] bool VxUtilNameCreateWithTextSpan(VxTextSpan text, VxOwnedName& name);

// The existing name with this text in any case, or null. Borrowed.
VxNameRef VxUtilNameLookupCString(VxTextSpan text);

// Names are equal when they are identical, or, under caseless options, differ only in case.
bool VxUtilNameIsEqualTo(VxNameRef first, VxNameRef second, VxStringOptions options);
bool VxUtilNameIsEqualToCString(VxNameRef name, VxTextSpan text, VxStringOptions options);

// Only the text that printing a 32-bit integer gives reads as one: not "007", "+1" or "1.0".
[[nodiscard]] bool VxUtilNameToInteger(VxNameRef name, int32_t& value);

// Whether a script's `reference` designates an object: by its bare name, or in the form
// `card "Intro"`, where `typeName` is the word for the object's type. `objectName` may be null.
bool VxUtilNameMatchesObjectReference(VxNameRef reference, VxTextSpan typeName, VxNameRef objectName);

// Whether the keys are consecutive integers: from 1 for a sequence. An empty array is neither.
bool VxUtilArrayIsSequence(VxArrayRef array);
[[nodiscard]] bool VxUtilArrayIsContiguous(VxArrayRef array, int32_t& firstKey);

bool VxUtilArrayHasNestedArrays(VxArrayRef array);

// The keys in iteration order.
[[nodiscard]] bool VxUtilArrayListKeys(VxArrayRef array, char delimiter, VxOwnedString& keys);

[[nodiscard]] bool VxUtilListAppendInteger(VxListRef list, int64_t value);
