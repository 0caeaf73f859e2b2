/*
 * Replaces a file so that a failed save leaves the old contents in place. VxSystemReplaceFile()
 * fills a temporary file beside the target, lets VxSystemWriteAndCommit() push it to disk and
 * close it, and only then renames it over the target. Being in the same folder keeps the rename
 * within one file system.
 */
#include "engine/system/durable_files.h"

#include "engine/system/descriptor_file.h"
#include "engine/system/files.h"
#include "engine/system/linux/linux_system.h"
#include "engine/system/system.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool VxSystemWriteAndCommit(VxFileHandle& file, VxBytes contents)
{
    // Some file systems cannot be asked to commit.
    const bool written = file.write(contents.data(), contents.size()) && file.flush() &&
                         (fsync(file.getDescriptor()) == 0 || errno == EINVAL);
    // Closing comes first, so that it also happens when writing failed.
    return file.close() && written;
}

VxReplacement VxSystemReplaceFile(VxStringRef path, VxBytes contents)
{
    VxOwnedString resolved;
    if (!VxSystemResolvePath(path, resolved))
        return VxReplacement::CannotCreate;
    const std::string target = VxLinuxPath(resolved);
    struct stat old;
    const bool replaces = stat(target.c_str(), &old) == 0;
    // Renaming needs only a writable folder, so a read-only file would otherwise be replaced.
    if (replaces && (!S_ISREG(old.st_mode) || access(target.c_str(), W_OK) != 0))
        return VxReplacement::CannotCreate;

    std::string temporary = target.substr(0, target.rfind('/') + 1) + ".saving-XXXXXX";
    const int descriptor = mkostemp(temporary.data(), O_CLOEXEC);
    if (descriptor < 0)
        return VxReplacement::CannotCreate;
    if (replaces) {
        [[maybe_unused]] const int keptOwner = fchown(descriptor, old.st_uid, old.st_gid);
    }
    // The temporary file starts out as 0600. A new target gets 0666 less the umask: with 022 that
    // is 0644.
    fchmod(descriptor, replaces ? old.st_mode & ACCESSPERMS : DEFFILEMODE & ~VxSystemGetUmask());

    VxDescriptorFileHandle file(descriptor, VxFileMode::Write);
    if (VxSystemWriteAndCommit(file, contents) && std::rename(temporary.c_str(), target.c_str()) == 0)
        return VxReplacement::Done;
    unlink(temporary.c_str());
    return VxReplacement::CannotWrite;
}
