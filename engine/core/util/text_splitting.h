// Cuts a text into the parts between its separators.

#pragma once

#include "foundation/value.h"

#include <vector>

// Separators are matched exactly, and n of them give n + 1 parts.
[[nodiscard]] bool VxStringsSplitAtString(VxStringRef text, VxStringRef separator, std::vector<VxOwnedString>& parts);
[[nodiscard]] bool VxStringsSplitAtChar(VxStringRef text, char16_t separator, std::vector<VxOwnedString>& parts);
