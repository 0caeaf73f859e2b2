// From the paths that scripts write to the ones that the system takes.

#include "engine/kernel/command_line.h"
#include "engine/system/linux/linux_system.h"
#include "foundation/memory.h"
#include "foundation/string.h"

#include <algorithm>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::string_view kBundleProgramFolder = "/MacOS";
constexpr std::string_view kBundleResourceFolder = "/Resources/_MacOS/";

std::string homeOf(const passwd* user)
{
    return user != nullptr ? user->pw_dir : "";
}

// An unknown user leaves the path as it is.
std::string expandTilde(const std::string& path)
{
    const size_t nameEnd = std::min(path.find('/'), path.size());
    const std::string name = path.substr(1, nameEnd - 1);
    const std::string home = name.empty() ? VxLinuxHomeFolder() : homeOf(getpwnam(name.c_str()));
    return home.empty() ? path : home + path.substr(nameEnd);
}

} // namespace

std::string VxLinuxPath(VxStringRef path)
{
    const std::string text = VxStringConvertToUTF8(path);
    return text.find('\0') == std::string::npos ? text : std::string();
}

std::string VxLinuxHomeFolder()
{
    if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/')
        return home;
    return homeOf(getpwuid(getuid()));
}

std::string VxLinuxRedirectBundlePath(const std::string& path)
{
    if (!Vxcommandpath)
        return {};
    const std::string folder = VxLinuxPath(VxEngineCopyFolder());
    if (!folder.ends_with(kBundleProgramFolder) || !(path == folder || path.starts_with(folder + '/')))
        return {};
    return folder.substr(0, folder.size() - kBundleProgramFolder.size())
        .append(kBundleResourceFolder)
        .append(path, std::min(folder.size() + 1, path.size()));
}

bool VxLinuxSystemInterface::getCurrentFolder(VxOwnedString& path)
{
    const VxOwnedBuffer<char> folder(getcwd(nullptr, 0));
    return folder && VxStringCreateWithUTF8(folder.get(), path.out());
}

bool VxLinuxSystemInterface::setCurrentFolder(VxStringRef path)
{
    return chdir(VxLinuxPath(path).c_str()) == 0;
}

bool VxLinuxSystemInterface::makeAbsolutePath(VxStringRef path, VxOwnedString& absolute)
{
    if (VxStringIsEmpty(path))
        return getCurrentFolder(absolute);

    std::string text = VxStringConvertToUTF8(path);
    if (text.starts_with('~'))
        text = expandTilde(text);
    if (!text.starts_with('/')) {
        // Without a current folder the path must not come to mean one below the root.
        const VxOwnedBuffer<char> folder(getcwd(nullptr, 0));
        if (!folder)
            return false;
        text = folder.get() + ('/' + text);
    }
    return VxStringCreateWithUTF8(text, absolute.out());
}

bool VxLinuxSystemInterface::resolvePath(VxStringRef path, VxOwnedString& resolved)
{
    if (!makeAbsolutePath(path, resolved))
        return false;
    const std::string absolute = VxLinuxPath(resolved);
    struct stat status;
    if (lstat(absolute.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
        return true;
    const VxOwnedBuffer<char> target(realpath(absolute.c_str(), nullptr));
    return target && VxStringCreateWithUTF8(target.get(), resolved.out());
}
