// Descriptions of the types whose text form a C++ type alone does not settle: enumerations, sets of named bits, lists
// and values with a syntax of their own. They are constant data, shared by property rows and operations.

#pragma once

#include "foundation/value.h"

#include <cstdint>
#include <span>

class VxValueContext;

struct VxExecEnumElement {
    template<typename Value>
    constexpr VxExecEnumElement(const char* name, Value value, bool readOnly = false)
        : name(name), value(static_cast<int32_t>(value)), readOnly(readOnly)
    {}

    const char* name;
    int32_t value;
    bool readOnly; // Can be shown, but not set.
};

// Names are matched caselessly. Where several have one value, the first is shown.
struct VxExecEnumTypeInfo {
    std::span<const VxExecEnumElement> elements;
};

struct VxExecSetElement {
    const char* name;
    uint32_t bit; // The bit's number, not its mask.
};

// Written as names between commas. Names are matched exactly, and unknown ones are ignored.
struct VxExecSetTypeInfo {
    std::span<const VxExecSetElement> elements;
};

// Both operations report a failure through the context's status.
template<typename Native>
struct VxExecCustomTypeInfo {
    void (*parse)(VxValueContext& context, VxStringRef text, Native& value);
    void (*format)(VxValueContext& context, const Native& value, VxOwnedString& text);
};

struct VxExecListTypeInfo {
    char delimiter;
};

inline constexpr VxExecListTypeInfo kVxLines{'\n'};
inline constexpr VxExecListTypeInfo kVxItems{','};
