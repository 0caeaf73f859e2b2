// A process gets administrator rights by way of the engine itself, which the system's authorisation service starts as
// a helper. The helper reads a command from its standard input, answers with its process id, and becomes that command.
//
// A request is a count and then each argument's length and bytes, with a terminating zero. Numbers are 32-bit
// big-endian.

#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr std::string_view kVxElevatedHelperOption = "-elevated-slave";
constexpr size_t kVxElevatedHelperAnswerSize = sizeof(uint32_t);

std::vector<uint8_t> VxElevatedHelperMakeRequest(const std::vector<std::string>& arguments);

// Returns only on failure, with the exit code. A request that is not whole and sound gets no answer.
int VxRunElevatedHelper();
