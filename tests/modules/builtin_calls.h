// Calls of a built-in module's handlers that nest like expressions.

#pragma once

#include "tests/support/module_calls.h"

struct BuiltinCalls {
    // The last output, nothing where there is none, or the text of the error.
    template<typename... Arguments>
    Value operator()(const std::string& name, const Arguments&... arguments) const
    {
        const std::optional outputs =
            outputsOf(*builtinInstance(module), (prefix + name).c_str(), {Value(arguments)...});
        if (!outputs)
            return takeError().c_str();
        return outputs->empty() ? nullptr : outputs->back();
    }

    const char* module;
    const char* prefix;
};

inline bool operator==(const Value& value, std::string_view shown)
{
    return show(value.ref) == shown;
}

inline void PrintTo(const Value& value, std::ostream* stream)
{
    *stream << show(value.ref);
}

inline bool areEqual(const Value& left, const Value& right)
{
    return VxValueIsEqualTo(left.ref, right.ref) && VxValueHash(left.ref) == VxValueHash(right.ref);
}

inline double realOf(const Value& number)
{
    return VxNumberFetchAsReal(static_cast<VxNumberRef>(number.ref.get()));
}
