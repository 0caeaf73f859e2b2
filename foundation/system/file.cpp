/*
 * Reads, replaces, deletes and inspects whole files and directories with POSIX calls. The path
 * goes through VxSFileGetNativePath first, and a refused system call ends in throwFileError, which
 * turns errno into a pending error. Reading sizes a buffer from fstat and then trusts only what
 * read() delivers. Writing fills a temporary file beside the target and renames it over the
 * target, so readers see the old contents or the new. The three error types exist only between
 * VxSFileInitialize and VxSFileFinalize, so the other functions must run between those two.
 */
#include "foundation/system/file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "foundation/data.h"
#include "foundation/error.h"
#include "foundation/proper_list.h"
#include "foundation/string.h"
#include "foundation/system/descriptor.h"
#include "foundation/system/system_private.h"
#include "foundation/type_info.h"

VxTypeInfoRef kVxSFileIOErrorTypeInfo;
VxTypeInfoRef kVxSFileEndOfFileErrorTypeInfo;
VxTypeInfoRef kVxSFileInvalidPathErrorTypeInfo;

namespace {

// Bytes asked for in each read once the expected size has been used up, or from the start when
// there was none.
constexpr uint32_t kUnknownSizeStep = 4096;

// Takes the message as a C string, so that nothing runs between the failing call and the reading of errno.
bool throwFileError(const char* message, VxStringRef path, int errorNumber = errno, VxStringRef temporaryPath = nullptr)
{
    // A null message is passed on as null, which makes VxSThrowSystemError use the text of the
    // error type itself.
    const VxOwnedString text = message ? VxStringFromNative(message) : nullptr;
    return VxSThrowSystemError(kVxSFileIOErrorTypeInfo, text, errorNumber, path, temporaryPath);
}

// No system call failed here, so the error number is 0 and a stale errno does not reach the
// error's info.
bool throwTooLarge(VxStringRef path)
{
    return throwFileError("File '%{path}' is too large", path, 0);
}

// Reads to the end: the size that a file claims is only a hint, and pipes and /proc files claim none.
bool readToEnd(int descriptor, VxStringRef path, uint32_t expectedSize, VxDataRef& contents)
{
    // With an expected size of 0, as for a pipe that delivers 5000 bytes, the loop may append
    // 4096, then 904, and then meets the end.
    VxOwnedData data;
    uint8_t* bytes;
    if (!VxDataCreateMutable(expectedSize, data.out()) || !VxDataGetMutableBytePtr(data, bytes))
        return false;

    for (uint32_t length = 0;;) {
        uint8_t surplus[kUnknownSizeStep];
        // `bytes` is used only while this holds. `length` never shrinks, so once the first append
        // has run, and may have moved the storage, the old pointer is not touched again.
        const bool isExpected = length < expectedSize;
        const ssize_t count = isExpected ? read(descriptor, bytes + length, expectedSize - length)
                                         : read(descriptor, surplus, sizeof surplus);
        // A signal interrupted the call before any byte arrived, so nothing is lost by asking
        // again.
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return throwFileError("Failed to read from file '%{path}': %{description}", path);
        // Only a read of 0 bytes ends the loop. Copying the range trims a buffer that was never
        // filled: if 10000 bytes were expected and the file shrank to 6000, the result has 6000.
        if (count == 0)
            return VxDataCopyRange(length > 0 ? data.get() : kVxEmptyData, {0, length}, contents);
        // Keeps `length` from wrapping round, since a pipe or a growing file can deliver more than
        // 32 bits can count.
        if (count > UINT32_MAX - length)
            return throwTooLarge(path);
        if (!isExpected && !VxDataAppendBytes(data, surplus, count))
            return false;
        length += static_cast<uint32_t>(count);
    }
}

// Opens a file that nobody else has, beside the target. Asking for the mode at creation lets the system apply the
// umask.
VxDescriptor createTemporary(const std::string& target, mode_t mode, std::string& path)
{
    constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    constexpr int kSuffixLength = 6;
    for (;;) {
        // Gives names such as "notes.txt.k3ZpQ9". Staying in the target's directory keeps both
        // names on one file system as a rule, which rename() needs.
        path = target + '.';
        for (int index = 0; index < kSuffixLength; ++index)
            path += kLetters[arc4random_uniform(kLetters.size())];
        // O_EXCL makes the system refuse a name that exists, even as a dangling link, so two
        // writers cannot share a temporary file.
        VxDescriptor file(open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
        // A taken name leads to another draw. Any other failure returns an empty descriptor with
        // errno still telling why.
        if (file || errno != EEXIST)
            return file;
    }
}

// `replaced` describes the file whose place this one will take, if there is one.
bool fillTemporary(VxDescriptor file, VxStringRef path, std::span<const uint8_t> bytes, const struct stat* replaced)
{
    // write() may take only part of the bytes: if it takes 4 of 10, the next round offers the
    // other 6. An interrupted call drops 0 bytes and is repeated.
    while (!bytes.empty()) {
        const ssize_t count = write(file.get(), bytes.data(), bytes.size());
        if (count < 0 && errno != EINTR)
            return throwFileError("Failed to write to file '%{path}': %{description}", path);
        bytes = bytes.subspan(count < 0 ? 0 : count);
    }
    // Unlike the mode given to open(), this one is not cut down by the umask, so the old
    // permissions return exactly. ACCESSPERMS drops the set-user-ID, set-group-ID and sticky bits.
    if (replaced && fchmod(file.get(), replaced->st_mode & ACCESSPERMS) != 0)
        return throwFileError(nullptr, path);
    // The old contents must not be given up before the new ones are safe on the device.
    if (replaced && replaced->st_size > 0 && fsync(file.get()) != 0)
        return throwFileError("Failed to write to file %{path}; fsync() failed: %{description}", path);
    // Closing by hand reports an error that the destructor would drop. It must succeed before the
    // caller renames the file.
    return file.close() || throwFileError(nullptr, path);
}

// Runs a system call that takes one path and answers 0 for success. A path that cannot be
// converted throws its own error, and the call is not made.
bool callOnPath(int (*call)(const char*), VxStringRef path, const char* failure)
{
    std::string nativePath;
    return VxSFileGetNativePath(path, nativePath) && (call(nativePath.c_str()) == 0 || throwFileError(failure, path));
}

} // namespace

bool VxSFileInitialize()
{
    return VxNamedErrorTypeInfoCreate(VxNAME("norvane.lang.FileIOError"), VxNAME("file"),
                                      VxSTR("File input/output error for '%{path}': %{description}"),
                                      kVxSFileIOErrorTypeInfo) &&
           VxNamedErrorTypeInfoCreate(VxNAME("norvane.lang.EndOfFileError"), VxNAME("file"),
                                      VxSTR("End of file '%{path}'"), kVxSFileEndOfFileErrorTypeInfo) &&
           VxNamedErrorTypeInfoCreate(VxNAME("norvane.lang.InvalidFilenameError"), VxNAME("file"),
                                      VxSTR("No valid native path representation for path '%{path}'"),
                                      kVxSFileInvalidPathErrorTypeInfo);
}

// Each global is set to null as its reference is given up, so none is left pointing at a released
// type.
void VxSFileFinalize()
{
    for (VxTypeInfoRef* type :
         {&kVxSFileIOErrorTypeInfo, &kVxSFileEndOfFileErrorTypeInfo, &kVxSFileInvalidPathErrorTypeInfo})
        VxValueRelease(std::exchange(*type, nullptr));
}

bool VxSFileGetNativePath(VxStringRef path, std::string& nativePath)
{
    // A C string ends at its first zero, so a path of "a", zero, "b" would silently name the file
    // "a". An empty path is refused as well.
    nativePath = VxStringConvertToUTF8(path);
    return (!nativePath.empty() && nativePath.find('\0') == std::string::npos) ||
           VxErrorCreateAndThrow(kVxSFileInvalidPathErrorTypeInfo, {{"path", path}});
}

bool VxSFileGetContents(VxStringRef path, VxDataRef& contents)
{
    std::string nativePath;
    if (!VxSFileGetNativePath(path, nativePath))
        return false;
    // Closed by its destructor on every way out.
    const VxDescriptor file(open(nativePath.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file)
        return throwFileError("Failed to open file '%{path}': %{description}", path);

    struct stat status;
    // Asks the open descriptor, not the path, so the attributes belong to the file being read even
    // if the name changes hands meanwhile.
    if (fstat(file.get(), &status) != 0)
        return throwFileError("Failed to get the attributes of file '%{path}': %{description}", path);
    // For anything but a regular file st_size is no guide to the length, so the read starts with
    // no expectation.
    const off_t size = S_ISREG(status.st_mode) ? status.st_size : 0;
    return size > UINT32_MAX ? throwTooLarge(path) : readToEnd(file.get(), path, static_cast<uint32_t>(size), contents);
}

bool VxSFileSetContents(VxStringRef path, VxDataRef contents)
{
    std::string nativePath, nativeTemporary;
    if (!VxSFileGetNativePath(path, nativePath))
        return false;

    // Until it has the mode of the file that it replaces, the new file is private.
    struct stat status;
    // False when nothing is there yet, and also for a directory or a device. The new file then
    // gets the default mode less the umask, and nothing is synced.
    const bool replaces = stat(nativePath.c_str(), &status) == 0 && S_ISREG(status.st_mode);
    VxDescriptor file = createTemporary(nativePath, replaces ? S_IRUSR | S_IWUSR : DEFFILEMODE, nativeTemporary);
    // Saved before the next line, because making a string may change errno.
    const int creationError = errno;
    const VxOwnedString temporary = VxStringFromUTF8(nativeTemporary);
    if (!file)
        return throwFileError(nullptr, temporary, creationError);

    // The descriptor moves into fillTemporary and is closed by the time rename() runs, whether
    // filling succeeded or not.
    if (fillTemporary(std::move(file), temporary, VxDataGetBytes(contents), replaces ? &status : nullptr)) {
        // rename() swaps the name in one step, which is what keeps a half-written file from
        // appearing under the target's path.
        if (rename(nativeTemporary.c_str(), nativePath.c_str()) == 0)
            return true;
        throwFileError("Failed to rename file '%{temp_path}' to '%{path}': %{description}", path, errno, temporary);
    }
    // Failed fills and failed renames both arrive here with an error pending. The target is
    // untouched, and only the temporary file has to go.
    unlink(nativeTemporary.c_str());
    return false;
}

// Applied to a symbolic link, unlink() removes the link and leaves its target.
bool VxSFileDelete(VxStringRef path)
{
    return callOnPath(unlink, path, "Failed to delete file %{path}: %{description}");
}

bool VxSFileCreateDirectory(VxStringRef path)
{
    // mkdir() also needs a mode, so a lambda without captures fits it to the function pointer. The
    // umask narrows the mode, and parent directories are not created.
    return callOnPath([](const char* native) { return mkdir(native, ACCESSPERMS); }, path,
                      "Failed to create directory %{path}: %{description}");
}

// rmdir() refuses a directory that still has entries.
bool VxSFileDeleteDirectory(VxStringRef path)
{
    return callOnPath(rmdir, path, "Failed to delete directory %{path}: %{description}");
}

bool VxSFileGetDirectoryEntries(VxStringRef path, VxProperListRef& names)
{
    constexpr const char* kFailure = "Failed get entries of directory %{path}: %{description}";
    std::string nativePath;
    VxOwnedProperList found;
    if (!VxSFileGetNativePath(path, nativePath) || !VxProperListCreateMutable(found.out()))
        return false;
    // unique_ptr does not call its deleter on null, so a failed opendir() is not followed by
    // closedir().
    const std::unique_ptr<DIR, int (*)(DIR*)> directory(opendir(nativePath.c_str()), closedir);
    if (!directory)
        return throwFileError(kFailure, path);

    for (;;) {
        // readdir() answers null both at the end and on failure, and only errno tells them apart.
        // It is cleared in each round because the calls further down may set it.
        errno = 0;
        const dirent* entry = readdir(directory.get());
        // `names` is set only here, after the whole directory was read; a failure midway yields no
        // partial list.
        if (entry == nullptr)
            return errno == 0 ? VxProperListCopy(found, names) : throwFileError(kFailure, path);
        const std::string_view nativeName = entry->d_name;
        if (nativeName == "." || nativeName == "..")
            continue;
        VxOwnedString name;
        if (!VxStringCreateWithUTF8(nativeName, name.out()) || !VxProperListPushElementOntoBack(found, name))
            return false;
    }
}

bool VxSFileGetType(VxStringRef path, bool followLinks, VxSFileType& type)
{
    std::string nativePath;
    if (!VxSFileGetNativePath(path, nativePath))
        return false;
    struct stat status;
    // lstat() describes a link itself, so Link can be answered only when links are not followed.
    // When they are, a link whose target is missing fails here.
    if ((followLinks ? stat : lstat)(nativePath.c_str(), &status) != 0)
        return throwFileError("Failed to stat %{path}: %{description}", path);

    switch (status.st_mode & S_IFMT) {
    case S_IFREG: type = VxSFileType::Regular; break;
    case S_IFDIR: type = VxSFileType::Directory; break;
    case S_IFLNK: type = VxSFileType::Link; break;
    // Pipes, sockets and devices.
    default: type = VxSFileType::Unsupported; break;
    }
    return true;
}
