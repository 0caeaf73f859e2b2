// The folders that have a name, temporary files, and volumes.

#include "engine/core/invocation.h"
#include "engine/core/util/c_strings.h"
#include "engine/system/linux/linux_system.h"
#include "foundation/list.h"
#include "foundation/name.h"
#include "foundation/string.h"

#include <cstdlib>
#include <fstream>
#include <mntent.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// The folder that an environment variable names. Relative paths are not valid there.
std::string folderFromEnvironment(const char* variable, const std::string& fallback)
{
    const char* value = std::getenv(variable);
    // Unset, empty and relative values all give the fallback.
    return value != nullptr && *value == '/' ? value : fallback;
}

std::string preferencesFolder()
{
    return folderFromEnvironment("XDG_CONFIG_HOME", VxLinuxHomeFolder() + "/.config");
}

std::string supportFolder()
{
    return folderFromEnvironment("XDG_DATA_HOME", VxLinuxHomeFolder() + "/.local/share");
}

std::string temporaryFolder()
{
    return folderFromEnvironment("TMPDIR", "/tmp");
}

// The desktop's list of user folders has lines such as XDG_DESKTOP_DIR="$HOME/Bureau".
std::string userFolder(const std::string& key, const char* fallback)
{
    constexpr std::string_view kHome = "$HOME";
    // With the equals sign and quote included, a longer key that merely begins the same does not
    // match.
    const std::string opening = key + "=\"";
    std::ifstream list(preferencesFolder() + "/user-dirs.dirs");
    // If the list cannot be opened, the first read fails and the fallback is used.
    for (std::string line; std::getline(list, line);) {
        if (!line.starts_with(opening))
            continue;
        // In the example above the opening has 17 characters and the last quote is at 29, which
        // leaves the 12 of "$HOME/Bureau". Without a closing quote the last one is the opening's
        // own, at 16; the count wraps round to the greatest size and the rest of the line is
        // taken.
        std::string folder = line.substr(opening.size(), line.rfind('"') - opening.size());
        if (folder.starts_with(kHome))
            return VxLinuxHomeFolder() + folder.substr(kHome.size());
        // A value of another form is passed over, and a later line with the same key may still
        // serve.
        if (folder.starts_with('/'))
            return folder;
    }
    return VxLinuxHomeFolder() + fallback;
}

std::string engineFolder()
{
    return VxLinuxPath(VxEngineCopyFolder());
}

std::string resourcesFolder()
{
    // The engine's folder is itself the path to redirect, so in a bundle this gives the resource
    // folder with a slash at its end.
    const std::string redirected = VxLinuxRedirectBundlePath(engineFolder());
    return redirected.empty() ? engineFolder() : redirected;
}

// Named gives the path without looking whether it exists, Unknown gives nothing for a missing
// folder, and Created makes the folder first, though only when it is asked for by name.
enum class WhenMissing { Named, Unknown, Created };

struct SpecialFolder {
    VxTextSpan name;
    VxTextSpan code; // A second, case-sensitive name, by which the folder is never created.
    WhenMissing whenMissing;
    // Called at each lookup, so a change of the environment takes effect at once.
    std::string (*locate)();
};

constexpr SpecialFolder kSpecialFolders[] = {
    {"engine", "engine", WhenMissing::Named, engineFolder},
    {"resources", "resources", WhenMissing::Named, resourcesFolder},
    {"desktop", "desk", WhenMissing::Unknown, [] { return userFolder("XDG_DESKTOP_DIR", "/Desktop"); }},
    {"fonts", "font", WhenMissing::Unknown, [] { return std::string("/usr/share/fonts"); }},
    {"system", "macs", WhenMissing::Unknown, [] { return std::string("/usr"); }},
    {"home", "cusr", WhenMissing::Created, VxLinuxHomeFolder},
    {"documents", "docs", WhenMissing::Created, [] { return userFolder("XDG_DOCUMENTS_DIR", "/Documents"); }},
    {"preferences", "pref", WhenMissing::Created, preferencesFolder},
    {"support", "asup", WhenMissing::Created, supportFolder},
    {"temporary", "temp", WhenMissing::Created, temporaryFolder},
};

void createFolders(const std::string& path)
{
    // For "/a/b" this makes "/a", then "/a/b". Failures are ignored, as most parents exist
    // already; `findSpecialFolder` looks afterwards whether the path is there.
    for (size_t end = 0; end != std::string::npos;) {
        end = path.find('/', end + 1);
        mkdir(path.substr(0, end).c_str(), S_IRWXU);
    }
}

std::string findSpecialFolder(VxTextSpan name)
{
    for (const SpecialFolder& row : kSpecialFolders) {
        // "DESKTOP" finds the desktop and so does "desk", but "DESK" finds nothing.
        const bool byName = VxCStringIsEqualCaseless(name, row.name);
        if (!byName && name != row.code)
            continue;
        const std::string path = row.locate();
        if (byName && row.whenMissing == WhenMissing::Created)
            createFolders(path);
        return row.whenMissing == WhenMissing::Named || access(path.c_str(), F_OK) == 0 ? path : std::string();
    }
    return {};
}

bool isPrivateFolder(const std::string& path)
{
    struct stat status;
    // The link itself is examined, not its target, so a link to a folder of ours does not pass.
    // The permissions must be exactly 0700.
    return lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == geteuid() &&
           (status.st_mode & ACCESSPERMS) == S_IRWXU;
}

// Anyone may create files in the shared folder, and so could plant a link at a name that we have handed out.
std::string privateTemporaryFolder()
{
    std::string usual = temporaryFolder() + "/norvane-" + std::to_string(geteuid());
    // The result is ignored because the folder is usually there from before; the check that
    // follows decides.
    mkdir(usual.c_str(), S_IRWXU);
    if (isPrivateFolder(usual))
        return usual;

    // Kept for the life of the process, so that later calls share one folder. It is checked each
    // time and replaced if it has gone; the empty string at the start fails the check too.
    static std::string substitute;
    if (!isPrivateFolder(substitute)) {
        substitute = usual + ".XXXXXX";
        // Fills in the X's in place and makes the folder with mode 0700. On failure the empty
        // string tells the caller that there is none.
        if (mkdtemp(substitute.data()) == nullptr)
            substitute.clear();
    }
    return substitute;
}

} // namespace

bool VxLinuxSystemInterface::getSpecialFolder(VxNameRef name, VxOwnedString& path)
{
    return VxStringCreateWithUTF8(findSpecialFolder(VxNativeText(VxNameGetString(name)).span()), path.out());
}

bool VxLinuxSystemInterface::getTemporaryFileName(VxOwnedString& path)
{
    // Set first, so that the early return below leaves an empty path.
    path = VxRetained(kVxEmptyString);
    const std::string folder = privateTemporaryFolder();
    std::string name = folder + "/tmp." + std::to_string(getpid()) + ".XXXXXX";
    // Without the test for an empty folder the name would start with a slash and the file would be
    // tried in the root.
    const int descriptor = folder.empty() ? -1 : mkstemp(name.data());
    if (descriptor < 0)
        return false;
    close(descriptor);
    // Only the name is handed out. mkstemp has shown it to be unused, and the file must go again
    // so that the script can create its own.
    return unlink(name.c_str()) == 0 && VxStringCreateWithUTF8(name, path.out());
}

double VxLinuxSystemInterface::getFreeDiskSpace()
{
    struct statvfs volume;
    // Measures the volume of the current folder. A failure gives 0, just as a full volume does.
    if (statvfs(".", &volume) != 0)
        return 0;
    // f_bavail counts blocks of f_frsize bytes that ordinary users may fill: 1000 blocks of 4096
    // give 4096000. Both are converted before multiplying, so no integer can overflow.
    return static_cast<double>(volume.f_bavail) * static_cast<double>(volume.f_frsize);
}

bool VxLinuxSystemInterface::listVolumes(VxOwnedString& volumes)
{
    // The "e" closes the list in programs that are started meanwhile.
    const std::unique_ptr<FILE, int (*)(FILE*)> mounts(setmntent("/proc/self/mounts", "re"), endmntent);
    VxOwnedList list;
    if (!mounts || !VxListCreateMutable('\n', list.out()))
        return false;
    while (const mntent* mount = getmntent(mounts.get())) {
        // The kernel's own file systems have no device or share behind them, and are no volumes.
        const bool isVolume =
            VxTextSpan(mount->mnt_fsname).find('/') != VxTextSpan::npos || VxTextSpan(mount->mnt_dir) == "/";
        // "/dev/sda1" and "server:/share" count, "proc" and "tmpfs" do not, and the root counts
        // whatever it is mounted from. The next getmntent overwrites the entry, so its path is
        // converted to a string now.
        if (isVolume && !VxListAppend(list, VxLinuxPathToString(mount->mnt_dir)))
            return false;
    }
    return VxListCopyAsString(list, volumes.out());
}
