/*
 * Turns the paths that callers give into absolute, normalised ones and hands them to Vxsystem, the
 * host's own layer. VxSystemResolvePath() goes through to a link's target and serves work on
 * contents, while locate() stops at the link and serves work on the entry itself. The steps are
 * chained, so a path that cannot be worked out ends the call before the host is asked to act.
 * Deleting a file and renaming also carry the resource fork along, once the host has succeeded.
 */
#include "engine/system/files.h"

#include "engine/core/global_names.h"
#include "engine/core/util/paths.h"
#include "engine/exec/filters/url_encoding.h"
#include "engine/system/resources/resource_fork.h"
#include "foundation/list.h"
#include "foundation/string.h"

#include <cstdio>

namespace {

// Files here have no backup time, creator or type. These stand in their place in a detailed listing.
constexpr unsigned kBackupTime = 0;
constexpr const char* kFolderCreatorAndType = "????????";
constexpr const char* kFileCreatorAndType = "";

// Like VxSystemResolvePath, but a path that names a link goes on naming the link.
bool locate(VxStringRef path, VxOwnedString& located)
{
    VxOwnedString absolute;
    // Were the link followed here, deleting or renaming it would strike the file it leads to.
    return Vxsystem->makeAbsolutePath(path, absolute) && VxUtilNormalizePath(absolute, located);
}

// Adds one line of eleven fields with commas between them. The name is URL-encoded because a bare
// comma or newline in it would read as the end of a field or line. It is composed first, or "é"
// would encode differently when stored as "e" and an accent.
bool appendDetailedEntry(VxListRef list, const VxFolderEntry& entry)
{
    VxOwnedString composed, encoded;
    if (!VxStringNormalizedCopyNFC(entry.name, composed.out()) || !VxFiltersUrlEncode(composed, false, encoded))
        return false;
    // Asked for by the name as the folder gives it, since the composed form may not match the one
    // on disk.
    const auto forkSize = static_cast<long long>(VxResourceForkGetSize(entry.name));
    // Permissions are three octal digits at least: 420 is written as 644, and 7 as 007.
    return VxListAppendFormat(list, "%@,%lld,%lld,%u,%u,%u,%u,%d,%d,%03o,%.8s", encoded.get(),
                              static_cast<long long>(entry.dataSize), forkSize, entry.creationTime,
                              entry.modificationTime, entry.accessTime, kBackupTime, entry.userId, entry.groupId,
                              entry.permissions, entry.isFolder ? kFolderCreatorAndType : kFileCreatorAndType);
}

} // namespace

bool VxSystemResolvePath(VxStringRef path, VxOwnedString& resolved)
{
    VxOwnedString absolute;
    return Vxsystem->resolvePath(path, absolute) && VxUtilNormalizePath(absolute, resolved);
}

bool VxSystemPathExists(VxStringRef path, bool isFile)
{
    VxOwnedString resolved;
    // The empty path resolves to the current folder, so without this test it would count as a
    // folder that exists.
    if (VxStringIsEmpty(path) || !VxSystemResolvePath(path, resolved))
        return false;
    return isFile ? Vxsystem->fileExists(resolved) : Vxsystem->folderExists(resolved);
}

bool VxSystemIsFileProtected(VxStringRef path)
{
    VxOwnedString resolved;
    return !VxStringIsEmpty(path) && VxSystemResolvePath(path, resolved) && Vxsystem->isFileProtected(resolved);
}

bool VxSystemCreateFolder(VxStringRef path)
{
    VxOwnedString located;
    return locate(path, located) && Vxsystem->createFolder(located);
}

bool VxSystemDeleteFolder(VxStringRef path)
{
    VxOwnedString located;
    return locate(path, located) && Vxsystem->deleteFolder(located);
}

bool VxSystemDeleteFile(VxStringRef path)
{
    VxOwnedString located;
    if (!locate(path, located) || !Vxsystem->deleteFile(located))
        return false;
    // The fork goes last, so that a file that could not be deleted keeps it. Its own outcome does
    // not change the answer.
    VxResourceForkDelete(located);
    return true;
}

bool VxSystemRenameFileOrFolder(VxStringRef oldPath, VxStringRef newPath)
{
    VxOwnedString from, to;
    if (!locate(oldPath, from) || !locate(newPath, to) || !Vxsystem->renameFileOrFolder(from, to))
        return false;
    // Only after the rename has succeeded, or a failure would part the fork from its file.
    VxResourceForkMove(from, to);
    return true;
}

bool VxSystemCreateAlias(VxStringRef target, VxStringRef aliasPath)
{
    VxOwnedString original, alias;
    return locate(target, original) && locate(aliasPath, alias) && Vxsystem->createAlias(original, alias);
}

bool VxSystemResolveAlias(VxStringRef aliasPath, VxOwnedString& target)
{
    VxOwnedString alias;
    // The alias must arrive unresolved, since the host refuses a path that is not itself a link.
    return locate(aliasPath, alias) && Vxsystem->resolveAlias(alias, target);
}

bool VxSystemBackupFile(VxStringRef path, VxStringRef backupPath)
{
    VxOwnedString original, backup;
    // A file reached through a link is moved aside at its real place, so the link stays and leads
    // to the empty file made there.
    return VxSystemResolvePath(path, original) && locate(backupPath, backup) && Vxsystem->backupFile(original, backup);
}

bool VxSystemUnbackupFile(VxStringRef backupPath, VxStringRef path)
{
    VxOwnedString original, backup;
    return VxSystemResolvePath(path, original) && locate(backupPath, backup) &&
           Vxsystem->unbackupFile(backup, original);
}

void VxSystemGetCurrentFolder(VxOwnedString& path)
{
    if (!Vxsystem->getCurrentFolder(path))
        path = VxRetained(kVxEmptyString);
}

bool VxSystemSetCurrentFolder(VxStringRef path)
{
    VxOwnedString resolved;
    return VxSystemResolvePath(path, resolved) && Vxsystem->setCurrentFolder(resolved);
}

bool VxSystemGetSpecialFolder(VxNameRef name, VxOwnedString& path)
{
    return Vxsystem->getSpecialFolder(name, path);
}

bool VxSystemGetTemporaryFileName(VxOwnedString& path)
{
    return Vxsystem->getTemporaryFileName(path);
}

VxTemporaryFileStatus VxSystemWriteTemporaryFile(std::span<const uint8_t> data, std::string& path)
{
    VxOwnedString name;
    if (!VxSystemGetTemporaryFileName(name))
        return VxTemporaryFileStatus::CannotOpen;
    path = VxStringConvertToUTF8(name);
    // With "x" the call fails if something has appeared at the path since the name was chosen.
    FILE* file = std::fopen(path.c_str(), "wbx");
    if (file == nullptr)
        return VxTemporaryFileStatus::CannotOpen;
    const bool written = std::fwrite(data.data(), 1, data.size(), file) == data.size();
    // Closing comes first in the test so that it happens after a short write too. Buffered bytes
    // may reach the disk only now, so a full disk can show up here first.
    if (std::fclose(file) != 0 || !written) {
        std::remove(path.c_str());
        return VxTemporaryFileStatus::CannotWrite;
    }
    return VxTemporaryFileStatus::Written;
}

double VxSystemGetFreeDiskSpace()
{
    return Vxsystem->getFreeDiskSpace();
}

bool VxSystemListVolumes(VxOwnedString& volumes)
{
    return Vxsystem->listVolumes(volumes);
}

bool VxSystemListFolder(bool filesNotFolders, bool detailed, VxOwnedList& list)
{
    if (!VxListCreateMutable('\n', list.out()) || (!filesNotFolders && !VxListAppendCString(list, "..")))
        return false;
    const VxFolderEntryFields fields = detailed ? VxFolderEntryFields::All : VxFolderEntryFields::Kind;
    // The null folder means the current one, and the bundle's resources are added for files only.
    // Returning true goes on to the next entry, so a skipped entry must do so too; false ends the
    // listing of the folder as a failure.
    return Vxsystem->listFolderEntries(nullptr, filesNotFolders, fields, [&](const VxFolderEntry& entry) {
        if (entry.isFolder == filesNotFolders)
            return true;
        return detailed ? appendDetailedEntry(list, entry) : VxListAppend(list, entry.name);
    });
}

VxOwnedFile VxSystemOpenFile(VxStringRef path, VxFileMode mode, bool isDevice, int64_t offset)
{
    // Opening follows links by itself, also those in /dev and /proc that have no real path.
    VxOwnedString located;
    if (!locate(path, located))
        return nullptr;
    VxOwnedFile file = isDevice ? Vxsystem->openSerialDevice(located, mode) : Vxsystem->openFile(located, mode);
    if (!file)
        return nullptr;

    // A stream without positions is used from where it stands.
    if (mode == VxFileMode::Append)
        static_cast<void>(file->seek(0, VxSeekOrigin::End));
    else if (offset != 0)
        static_cast<void>(file->seek(offset, VxSeekOrigin::Start));
    return file;
}

VxModuleHandle VxSystemLoadModule(VxStringRef nameOrPath)
{
    // Resolving a bare name would tie it to the current folder: "libm.so" is searched for,
    // "./libm.so" is not.
    if (VxStringConvertToUnicode(nameOrPath).find('/') == std::u16string::npos)
        return Vxsystem->loadModule(nameOrPath);
    VxOwnedString resolved;
    return VxSystemResolvePath(nameOrPath, resolved) ? Vxsystem->loadModule(resolved) : nullptr;
}
