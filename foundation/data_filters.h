// Base64 and gzip. A failure leaves an error pending only when memory ran out; callers report the rest themselves.

#pragma once

#include "foundation/value.h"

// Ends every line of 72 characters with a line feed.
[[nodiscard]] bool VxFilterBase64Encode(VxDataRef data, VxStringRef& text);
// Skips foreign characters and stops at the first "=".
[[nodiscard]] bool VxFilterBase64Decode(VxStringRef text, VxDataRef& data);

[[nodiscard]] bool VxFilterGzipCompress(VxDataRef data, VxDataRef& member);
bool VxFilterIsGzip(VxDataRef data);
// Reads the first member, which must be whole and match its checksum. Bytes after it are ignored.
[[nodiscard]] bool VxFilterGzipDecompress(VxDataRef member, VxDataRef& data);
