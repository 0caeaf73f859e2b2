// UUIDs as RFC 4122 defines them.

#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// In network order.
using VxUuid = std::array<uint8_t, 16>;

// Version 4. Absent when the system gives no random bytes.
std::optional<VxUuid> VxUuidGenerateRandom();
// Versions 3 and 5.
VxUuid VxUuidGenerateMD5(const VxUuid& nameSpace, std::string_view name);
VxUuid VxUuidGenerateSHA1(const VxUuid& nameSpace, std::string_view name);

// The form of 36 characters. It is written in lower case and read in either.
std::string VxUuidFormat(const VxUuid& uuid);
std::optional<VxUuid> VxUuidParse(std::string_view text);
