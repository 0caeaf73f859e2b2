// The built-in constants: words such as "tab", "pi" and "true" that stand for a fixed text.

#pragma once

#include <optional>
#include <span>
#include <string_view>

struct VxBuiltinConstant {
    const char* name;
    std::string_view text;
    std::optional<double> number = std::nullopt; // In an expression, such a constant is its number, not its text.
};

// In alphabetical order.
std::span<const VxBuiltinConstant> VxBuiltinConstants();

// Looks a lower-case word up. Null when it is no constant.
const VxBuiltinConstant* VxBuiltinConstantFind(std::string_view name);
