// An open engine without a user interface or a stack, for tests that call into it directly.

#pragma once

#include "foundation/value.h"

#include <string>
#include <string_view>

class VxErrorList;

// Opens the engine on the first call. It stays open until the process ends.
void openTestEngine();

// The codes in an error list, oldest first, as in "124 141". Clears the list.
std::string takeErrorCodes(VxErrorList& errors);

// Evaluates an expression outside any handler. Gives its value as UTF-8, or "parse error CODES" or "error CODES".
std::string evaluate(std::string_view expression);
