// Expressions and their errors as plain text, for tables of cases.

#pragma once

#include <string>
#include <string_view>

class VxErrorList;

// The codes in an error list, oldest first, as in "124 141". Clears the list.
std::string takeErrorCodes(VxErrorList& errors);

// Evaluates an expression outside any handler. Gives its value as UTF-8, or "parse error CODES" or "error CODES".
std::string evaluate(std::string_view expression);
