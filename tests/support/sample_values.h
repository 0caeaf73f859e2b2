// Short ways to make and show foundation values in tests.
#pragma once

#include <gtest/gtest.h>

#include "foundation/foundation.h"

namespace sample {

// A failed creation is recorded by EXPECT_TRUE without stopping the test, so made is returned
// either way. The other makers below do the same.
inline VxOwnedName name(std::string_view utf8)
{
    VxOwnedName made;
    EXPECT_TRUE(VxNameCreate(VxStringFromUTF8(utf8), made.out()));
    return made;
}

inline VxOwnedNumber integer(int32_t value)
{
    VxOwnedNumber made;
    EXPECT_TRUE(VxNumberCreateWithInteger(value, made.out()));
    return made;
}

inline VxOwnedNumber real(double value)
{
    VxOwnedNumber made;
    EXPECT_TRUE(VxNumberCreateWithReal(value, made.out()));
    return made;
}

inline VxOwnedString mutableString(std::string_view utf8)
{
    VxOwnedString made;
    EXPECT_TRUE(VxStringMutableCopy(VxStringFromUTF8(utf8), made.out()));
    return made;
}

inline VxOwnedArray mutableArray()
{
    VxOwnedArray made;
    EXPECT_TRUE(VxArrayCreateMutable(made.out()));
    return made;
}

// The numbers are pushed in order, so {1, 2} gives a list of 1 and then 2. Without an argument the
// list is empty.
inline VxOwnedProperList mutableList(std::initializer_list<int32_t> numbers = {})
{
    VxOwnedProperList made;
    EXPECT_TRUE(VxProperListCreateMutable(made.out()));
    for (const int32_t number : numbers)
        EXPECT_TRUE(VxProperListPushElementOntoBack(made, integer(number)));
    return made;
}

// A null value and a description that fails both give "(none)". Null is checked first, so it is
// not passed on to be described.
inline std::string describe(VxValueRef value)
{
    VxOwnedString text;
    return value != nullptr && VxValueCopyDescription(value, text.out()) ? VxStringConvertToUTF8(text) : "(none)";
}

// Catches the pending error and gives its message.
inline std::string takeError()
{
    // With no error pending the answer is "(none)", not an empty text.
    VxOwnedError error;
    return VxErrorCatch(error.out()) ? describe(error) : "(none)";
}

} // namespace sample
