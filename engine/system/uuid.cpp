/*
 * Makes UUIDs from random bytes or from a digest of a namespace and a name, and turns them into
 * text and back. Both ways of making one end in the same step, which cuts the bytes to sixteen and
 * marks the version and variant. Formatting and parsing share one test for where the dashes go, so
 * they agree on the layout.
 */
#include "engine/system/uuid.h"

#include "engine/system/digests.h"
#include "foundation/data.h"
#include "foundation/system/system.h"

#include <algorithm>
#include <charconv>

namespace {

enum class Version : uint8_t { MD5 = 3, Random = 4, SHA1 = 5 };

constexpr size_t kVersionByte = 6;
constexpr size_t kVariantByte = 8;
constexpr size_t kTextLength = 36;

bool beginsGroup(size_t byteIndex)
{
    return byteIndex == 4 || byteIndex == 6 || byteIndex == 8 || byteIndex == 10;
}

// Reads sixteen bytes, so the source must hold at least that many; the rest of a longer SHA-1
// digest is dropped.
VxUuid stamped(const uint8_t* bytes, Version version)
{
    VxUuid uuid;
    std::copy_n(bytes, uuid.size(), uuid.begin());
    // Only the high four bits give way to the version: 0xFF becomes 0x4F for a random UUID.
    uuid[kVersionByte] = (uuid[kVersionByte] & 0x0F) | static_cast<uint8_t>(version) << 4;
    uuid[kVariantByte] = (uuid[kVariantByte] & 0x3F) | 0x80;
    return uuid;
}

VxUuid fromName(auto digest, Version version, const VxUuid& nameSpace, std::string_view name)
{
    digest.update(nameSpace.data(), nameSpace.size());
    digest.update(name.data(), name.size());
    return stamped(digest.digest().data(), version);
}

} // namespace

std::optional<VxUuid> VxUuidGenerateRandom()
{
    VxOwnedData random;
    if (!VxSRandomData(sizeof(VxUuid), random.out()))
        return std::nullopt;
    return stamped(VxDataGetBytePtr(random), Version::Random);
}

VxUuid VxUuidGenerateMD5(const VxUuid& nameSpace, std::string_view name)
{
    return fromName(VxMD5Context(), Version::MD5, nameSpace, name);
}

VxUuid VxUuidGenerateSHA1(const VxUuid& nameSpace, std::string_view name)
{
    return fromName(VxSHA1Context(), Version::SHA1, nameSpace, name);
}

std::string VxUuidFormat(const VxUuid& uuid)
{
    constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (size_t index = 0; index < uuid.size(); ++index) {
        if (beginsGroup(index))
            text += '-';
        text += kDigits[uuid[index] / 16];
        text += kDigits[uuid[index] % 16];
    }
    return text;
}

std::optional<VxUuid> VxUuidParse(std::string_view text)
{
    // 32 digits and 4 dashes; this check keeps the reads below inside the text.
    if (text.size() != kTextLength)
        return std::nullopt;

    VxUuid uuid;
    const char* next = text.data();
    for (size_t index = 0; index < uuid.size(); ++index, next += 2) {
        if (beginsGroup(index) && *next++ != '-')
            return std::nullopt;
        // A single valid digit stops the conversion one character early, so comparing the end
        // rejects it.
        if (std::from_chars(next, next + 2, uuid[index], 16).ptr != next + 2)
            return std::nullopt;
    }
    return uuid;
}
