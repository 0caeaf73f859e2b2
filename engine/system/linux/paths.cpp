// From the paths that scripts write to the ones that the system takes.

#include "engine/core/invocation.h"
#include "engine/system/linux/linux_system.h"
#include "foundation/memory.h"
#include "foundation/string.h"

#include <algorithm>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A stray byte b stands as U+DC00 + b, which UTF-8 writes as these three bytes.
constexpr uint8_t kStrayLead = 0xED;
// The stray byte's bit 6 picks the middle byte: 0x80 to 0xBF go with 0xB2, 0xC0 to 0xFF with 0xB3.
// So 0xE9 is written ED B3 A9.
constexpr uint8_t kStrayMiddleBase = 0xB2;
constexpr uint8_t kStrayMiddleLast = 0xB3;
constexpr uint8_t kContinuation = 0x80;
constexpr uint8_t kPayload = 0x3F;

constexpr std::string_view kBundleProgramFolder = "/MacOS";
constexpr std::string_view kBundleResourceFolder = "/Resources/_MacOS/";

// The result is a copy, as the next look into the user database may overwrite the record.
std::string homeOf(const passwd* user)
{
    return user != nullptr ? user->pw_dir : "";
}

// An unknown user leaves the path as it is.
std::string expandTilde(const std::string& path)
{
    // The path must start with a tilde. For "~ann/x" nameEnd is 4, the name "ann" and the rest
    // "/x"; for "~" alone both name and rest are empty.
    const size_t nameEnd = std::min(path.find('/'), path.size());
    const std::string name = path.substr(1, nameEnd - 1);
    const std::string home = name.empty() ? VxLinuxHomeFolder() : homeOf(getpwnam(name.c_str()));
    return home.empty() ? path : home + path.substr(nameEnd);
}

// The length of the character in shortest form at the start of the bytes, or 0 when none starts there.
size_t characterLength(std::string_view bytes)
{
    // The bytes must not be empty. A plain char may be signed, and would then compare as less than
    // 0x80 for every lead.
    const auto at = [&](size_t index) { return static_cast<uint8_t>(bytes[index]); };
    const uint8_t lead = at(0);
    if (lead < kContinuation)
        return 1;
    // The least and greatest second byte for each lead rule out overlong forms, surrogates and code points past
    // U+10FFFF.
    size_t length;
    uint8_t least = kContinuation, greatest = kContinuation | kPayload;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        least = lead == 0xE0 ? 0xA0 : least;
        // A name that already holds the bytes ED B3 A9 is therefore not taken for a character:
        // each of the three is escaped by itself, and `VxLinuxPath` gives the same three back.
        greatest = lead == kStrayLead ? 0x9F : greatest;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        least = lead == 0xF0 ? 0x90 : least;
        greatest = lead == 0xF4 ? 0x8F : greatest;
    } else
        return 0;
    // The length is tested first, so that a character cut off at the end of the bytes is never
    // read past.
    if (bytes.size() < length || at(1) < least || at(1) > greatest)
        return 0;
    for (size_t index = 2; index < length; ++index) {
        if ((at(index) & ~kPayload) != kContinuation)
            return 0;
    }
    return length;
}

} // namespace

std::string VxLinuxPath(VxStringRef path)
{
    std::string text = VxStringConvertToUTF8(path);
    // Looking once, before the loop, is enough: a restored byte is at least 0x80 and so never a
    // NUL.
    if (text.find('\0') != std::string::npos)
        return {};
    // Valid UTF-8 holds no surrogate, so these can only be bytes that a name brought with it.
    size_t kept = 0;
    // The text is rewritten in place. `kept` cannot overtake `index`, since three bytes shrink to
    // one and others are copied one for one.
    for (size_t index = 0; index < text.size(); ++kept) {
        const auto middle = static_cast<uint8_t>(index + 2 < text.size() ? text[index + 1] : 0);
        if (static_cast<uint8_t>(text[index]) == kStrayLead &&
            (middle == kStrayMiddleBase || middle == kStrayMiddleLast)) {
            // ED B3 A9 gives 1 << 6 | 0x80 | 0x29, which is 0xE9 again.
            text[kept] = static_cast<char>((middle - kStrayMiddleBase) << 6 | kContinuation |
                                           (static_cast<uint8_t>(text[index + 2]) & kPayload));
            index += 3;
        } else
            text[kept] = text[index++];
    }
    text.resize(kept);
    return text;
}

VxOwnedString VxLinuxPathToString(std::string_view bytes)
{
    std::string text;
    text.reserve(bytes.size());
    while (!bytes.empty()) {
        const size_t length = characterLength(bytes);
        if (length > 0) {
            text.append(bytes.substr(0, length));
            bytes.remove_prefix(length);
            continue;
        }
        // ASCII counts as a character of length 1, so a stray has bit 7 set and only its lower
        // seven bits need storing.
        const auto stray = static_cast<uint8_t>(bytes.front());
        text += static_cast<char>(kStrayLead);
        text += static_cast<char>(kStrayMiddleBase + (stray >> 6 & 1));
        text += static_cast<char>(kContinuation | (stray & kPayload));
        // Only one byte is dropped, so a character that follows a broken sequence is still
        // recognized.
        bytes.remove_prefix(1);
    }
    return VxStringFromUTF8(text);
}

std::string VxLinuxHomeFolder()
{
    // An empty or relative HOME counts as none.
    if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/')
        return home;
    return homeOf(getpwuid(getuid()));
}

std::string VxLinuxRedirectBundlePath(const std::string& path)
{
    if (!Vxcommandpath)
        return {};
    const std::string folder = VxLinuxPath(VxEngineCopyFolder());
    // The added slash keeps "/A/MacOSX" from passing for something inside "/A/MacOS".
    if (!folder.ends_with(kBundleProgramFolder) || !(path == folder || path.starts_with(folder + '/')))
        return {};
    // With the folder "/A/MacOS", "/A/MacOS/data/x" becomes "/A/Resources/_MacOS/data/x". When the
    // path is the folder itself, the minimum keeps the offset within it, as append throws on one
    // past the end.
    return folder.substr(0, folder.size() - kBundleProgramFolder.size())
        .append(kBundleResourceFolder)
        .append(path, std::min(folder.size() + 1, path.size()));
}

bool VxLinuxSystemInterface::getCurrentFolder(VxOwnedString& path)
{
    const VxOwnedBuffer<char> folder(getcwd(nullptr, 0));
    if (!folder)
        return false;
    path = VxLinuxPathToString(folder.get());
    return true;
}

bool VxLinuxSystemInterface::setCurrentFolder(VxStringRef path)
{
    // A leading tilde is not expanded here, only in `makeAbsolutePath`.
    return chdir(VxLinuxPath(path).c_str()) == 0;
}

bool VxLinuxSystemInterface::makeAbsolutePath(VxStringRef path, VxOwnedString& absolute)
{
    // Tested before the conversion, which also gives an empty path for a text with a NUL; that one
    // has to fail instead of meaning the current folder.
    if (VxStringIsEmpty(path))
        return getCurrentFolder(absolute);

    std::string text = VxLinuxPath(path);
    if (text.empty())
        return false;
    // This comes before the test for a slash: a tilde that could not be expanded leaves a relative
    // path, which then goes below the current folder.
    if (text.starts_with('~'))
        text = expandTilde(text);
    if (!text.starts_with('/')) {
        // Without a current folder the path must not come to mean one below the root.
        const VxOwnedBuffer<char> folder(getcwd(nullptr, 0));
        if (!folder)
            return false;
        text = folder.get() + ('/' + text);
    }
    absolute = VxLinuxPathToString(text);
    return true;
}

bool VxLinuxSystemInterface::resolvePath(VxStringRef path, VxOwnedString& resolved)
{
    if (!makeAbsolutePath(path, resolved))
        return false;
    const std::string absolute = VxLinuxPath(resolved);
    struct stat status;
    // Only a link at the end of the path is followed. A path that does not exist, or that ends in
    // something else, succeeds with its absolute form, links among its folders included.
    if (lstat(absolute.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
        return true;
    // Fails for a link whose target is missing; `resolved` then still holds the link's own
    // absolute path.
    const VxOwnedBuffer<char> target(realpath(absolute.c_str(), nullptr));
    if (!target)
        return false;
    resolved = VxLinuxPathToString(target.get());
    return true;
}
