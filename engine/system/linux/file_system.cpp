// Creating, opening, renaming, deleting and listing files and folders.

#include "engine/core/defined_above/result.h"
#include "engine/system/descriptor_file.h"
#include "engine/system/linux/linux_system.h"
#include "foundation/string.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

bool isFile(const std::string& path)
{
    struct stat status;
    return stat(path.c_str(), &status) == 0 && !S_ISDIR(status.st_mode);
}

// The file itself, or else its counterpart in the application bundle.
std::string pathForReading(VxStringRef path)
{
    const std::string given = VxLinuxPath(path);
    const std::string redirected = VxLinuxRedirectBundlePath(given);
    return redirected.empty() || isFile(given) || !isFile(redirected) ? given : redirected;
}

int openFlagsOf(VxFileMode mode)
{
    switch (mode) {
    case VxFileMode::Read: return O_RDONLY;
    case VxFileMode::Write: return O_WRONLY | O_CREAT | O_TRUNC;
    case VxFileMode::Update: return O_RDWR | O_CREAT;
    case VxFileMode::Append: return O_WRONLY | O_CREAT | O_APPEND;
    case VxFileMode::Create: break;
    }
    return O_RDWR | O_CREAT | O_TRUNC;
}

bool failWithResult(const char* message)
{
    VxResultSetToCString(message);
    return false;
}

uint32_t secondsOf(const statx_timestamp& time)
{
    return static_cast<uint32_t>(std::clamp<int64_t>(time.tv_sec, 0, UINT32_MAX));
}

// A link is described by its target, or by itself when it leads nowhere.
bool describeEntry(int folder, const char* name, VxFolderEntry& entry)
{
    constexpr unsigned kWanted = STATX_BASIC_STATS | STATX_BTIME;
    struct statx status;
    if (statx(folder, name, AT_NO_AUTOMOUNT, kWanted, &status) != 0 &&
        statx(folder, name, AT_NO_AUTOMOUNT | AT_SYMLINK_NOFOLLOW, kWanted, &status) != 0)
        return false;

    entry.isFolder = S_ISDIR(status.stx_mode);
    entry.dataSize = entry.isFolder ? 0 : status.stx_size;
    entry.creationTime = secondsOf(status.stx_mask & STATX_BTIME ? status.stx_btime : status.stx_mtime);
    entry.modificationTime = secondsOf(status.stx_mtime);
    entry.accessTime = secondsOf(status.stx_atime);
    entry.userId = static_cast<int32_t>(status.stx_uid);
    entry.groupId = static_cast<int32_t>(status.stx_gid);
    entry.permissions = status.stx_mode & ACCESSPERMS;
    return true;
}

// A name as the folder gives it, with the kind of entry that the file system keeps beside it, where it keeps one.
struct FolderItem {
    std::string_view name; // In the listing's names, followed by a NUL.
    unsigned char type;
};

// The names lie end to end in one block, so that sorting moves only their places.
struct FolderItems {
    std::string names;
    std::vector<FolderItem> items;
};

bool readSortedItems(DIR* folder, FolderItems& listing)
{
    struct Place {
        size_t start;
        size_t length;
        unsigned char type;
    };
    std::vector<Place> places;
    errno = 0;
    while (const dirent* entry = readdir(folder)) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        places.push_back({listing.names.size(), name.size(), entry->d_type});
        listing.names.append(name).push_back('\0');
    }
    listing.items.reserve(places.size());
    for (const Place& place : places)
        listing.items.push_back({std::string_view(listing.names).substr(place.start, place.length), place.type});
    std::ranges::sort(listing.items, {}, &FolderItem::name);
    return errno == 0;
}

// Whether each entry is a folder, from the kind that the folder gives, without asking about it. A link is still asked
// about, since what it leads to decides, and so is an entry of no known kind. An entry is listed only where it could
// be described, which in a folder that may be read but not searched is none of them: there every entry is asked about.
bool describeKind(int folder, bool isSearchable, const FolderItem& item, VxFolderEntry& entry)
{
    if (!isSearchable || item.type == DT_UNKNOWN || item.type == DT_LNK)
        return describeEntry(folder, item.name.data(), entry);
    entry.isFolder = item.type == DT_DIR;
    return true;
}

bool listFolder(const std::string& path, VxFolderEntryFields fields, const VxFolderEntryCallback& callback)
{
    const std::unique_ptr<DIR, int (*)(DIR*)> folder(opendir(path.c_str()), closedir);
    FolderItems listing;
    if (!folder || !readSortedItems(folder.get(), listing))
        return false;

    const int descriptor = dirfd(folder.get());
    const bool isSearchable = faccessat(descriptor, ".", X_OK, AT_EACCESS) == 0;
    for (const FolderItem& item : listing.items) {
        const VxOwnedString text = VxLinuxPathToString(item.name);
        VxFolderEntry entry{.name = text};
        const bool isDescribed = fields == VxFolderEntryFields::All
                                     ? describeEntry(descriptor, item.name.data(), entry)
                                     : describeKind(descriptor, isSearchable, item, entry);
        if (isDescribed && !callback(entry))
            return false;
    }
    return true;
}

} // namespace

bool VxLinuxSystemInterface::createFolder(VxStringRef path)
{
    return mkdir(VxLinuxPath(path).c_str(), ACCESSPERMS) == 0;
}

bool VxLinuxSystemInterface::deleteFolder(VxStringRef path)
{
    return rmdir(VxLinuxPath(path).c_str()) == 0;
}

bool VxLinuxSystemInterface::deleteFile(VxStringRef path)
{
    return std::remove(VxLinuxPath(path).c_str()) == 0;
}

bool VxLinuxSystemInterface::renameFileOrFolder(VxStringRef oldPath, VxStringRef newPath)
{
    return std::rename(VxLinuxPath(oldPath).c_str(), VxLinuxPath(newPath).c_str()) == 0;
}

bool VxLinuxSystemInterface::backupFile(VxStringRef path, VxStringRef backupPath)
{
    const std::string original = VxLinuxPath(path);
    struct stat status;
    if (stat(original.c_str(), &status) != 0 || !S_ISREG(status.st_mode) || !renameFileOrFolder(path, backupPath))
        return false;

    // Whatever is saved next goes into this file, and so keeps the owner and permissions, as far as we may give them.
    const int descriptor = open(original.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (descriptor >= 0) {
        [[maybe_unused]] const int keptOwner = fchown(descriptor, status.st_uid, status.st_gid);
        fchmod(descriptor, status.st_mode & ACCESSPERMS);
        close(descriptor);
    }
    return true;
}

bool VxLinuxSystemInterface::unbackupFile(VxStringRef backupPath, VxStringRef path)
{
    return renameFileOrFolder(backupPath, path);
}

bool VxLinuxSystemInterface::createAlias(VxStringRef target, VxStringRef aliasPath)
{
    const std::string original = pathForReading(target);
    return access(original.c_str(), F_OK) == 0 && symlink(original.c_str(), VxLinuxPath(aliasPath).c_str()) == 0;
}

bool VxLinuxSystemInterface::resolveAlias(VxStringRef aliasPath, VxOwnedString& target)
{
    const std::string alias = VxLinuxPath(aliasPath);
    struct stat status;
    if (lstat(alias.c_str(), &status) != 0)
        return failWithResult("file not found");
    if (!S_ISLNK(status.st_mode) || access(alias.c_str(), F_OK) != 0)
        return failWithResult("can't get alias");
    return resolvePath(aliasPath, target) || failWithResult("can't get alias path");
}

bool VxLinuxSystemInterface::fileExists(VxStringRef path)
{
    return isFile(pathForReading(path));
}

bool VxLinuxSystemInterface::folderExists(VxStringRef path)
{
    struct stat status;
    return stat(VxLinuxPath(path).c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// The write bits are asked for as well as the access, since they do not stop the superuser.
bool VxLinuxSystemInterface::isFileProtected(VxStringRef path)
{
    const std::string native = VxLinuxPath(path);
    struct stat status;
    if (stat(native.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    return (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || access(native.c_str(), W_OK) != 0;
}

bool VxLinuxSystemInterface::listFolderEntries(VxStringRef folder, bool withResources, VxFolderEntryFields fields,
                                               const VxFolderEntryCallback& callback)
{
    VxOwnedString path = VxRetained(folder);
    if (folder == nullptr && !getCurrentFolder(path))
        return false;
    if (!listFolder(VxLinuxPath(path), fields, callback))
        return false;
    if (const std::string resources = VxLinuxRedirectBundlePath(VxLinuxPath(path)); withResources && !resources.empty())
        listFolder(resources, fields, callback);
    return true;
}

VxOwnedFile VxLinuxSystemInterface::openFile(VxStringRef path, VxFileMode mode)
{
    const std::string file = mode == VxFileMode::Read ? pathForReading(path) : VxLinuxPath(path);
    const int descriptor = open(file.c_str(), openFlagsOf(mode) | O_CLOEXEC | O_NOCTTY, DEFFILEMODE);
    if (descriptor < 0)
        return nullptr;

    struct stat status;
    const bool isKnown = fstat(descriptor, &status) == 0;
    if (isKnown && S_ISDIR(status.st_mode)) {
        close(descriptor);
        errno = EISDIR;
        return nullptr;
    }
    return std::make_unique<VxDescriptorFileHandle>(
        descriptor, mode, VxDescriptorOptions{.isRegularFile = isKnown && S_ISREG(status.st_mode)});
}

VxOwnedFile VxLinuxSystemInterface::openDescriptor(int descriptor, VxFileMode mode)
{
    if (fcntl(descriptor, F_GETFD) < 0)
        return nullptr;
    const VxDescriptorOptions options{.unbufferedWrites = mode == VxFileMode::Write};
    return std::make_unique<VxDescriptorFileHandle>(descriptor, mode, options);
}
