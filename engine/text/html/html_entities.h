// The named character references of HTML 4.01.

#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// Null when the character has no name.
const char* VxHtmlEntityName(char32_t codepoint);
std::optional<char32_t> VxHtmlEntityCodepoint(std::string_view name);
