// The encoding of text in URLs and web forms.

#pragma once

#include "foundation/value.h"

// Encodes the text's native or UTF-8 bytes. A space becomes "+", and a line feed "%0D%0A".
[[nodiscard]] bool VxFiltersUrlEncode(VxStringRef text, bool asUtf8, VxOwnedString& encoded);
