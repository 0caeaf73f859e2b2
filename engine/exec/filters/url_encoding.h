// The encoding of text in URLs and web forms.

#pragma once

#include "foundation/value.h"

// Encodes the text's native or UTF-8 bytes. A space becomes "+", and a line feed "%0D%0A".
[[nodiscard]] bool VxFiltersUrlEncode(VxStringRef text, bool asUtf8, VxOwnedString& encoded);

// Never fails on bad escapes. Every line ending becomes a line feed, and an encoded carriage return is dropped.
[[nodiscard]] bool VxFiltersUrlDecode(VxStringRef text, bool asUtf8, VxOwnedString& decoded);
