// Perl-compatible regular expressions over UTF-16 units. A surrogate pair is two characters to a pattern, and only the
// ASCII letters have a case.
//
// Compiled patterns belong to a small cache: use one at once, and never keep it while another is compiled.

#pragma once

#include "foundation/value.h"

#include <optional>
#include <string_view>

struct VxRegex;

// Null, with the last error set, for a pattern that does not compile.
VxRegex* VxRegexCompile(VxStringRef pattern, bool caseSensitive);

// Searches the subject, at whose start "^" matches. A search that has to be given up sets the last error.
[[nodiscard]] bool VxRegexExecute(VxRegex& regex, std::u16string_view subject);

// Where a group lay in the latest search, 0 being the whole match. Nothing for one that took no part.
std::optional<VxRange> VxRegexGetGroup(const VxRegex& regex, size_t number);

VxOwnedString VxRegexCopyLastError();
void VxRegexClearCache();
