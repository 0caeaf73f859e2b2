/*
 * Makes streams out of stdio files. A FileState in the stream's own storage holds the FILE, and
 * the callbacks in kFileCallbacks reach it through stateOf. Files opened by path belong to their
 * stream and are closed with it, while the three standard streams are made on first request,
 * cached and shared. Short reads and writes go through mayRetry, which decides whether to go on or
 * throw. VxSStreamInitialize must come first, since the callbacks throw the error types that it
 * creates.
 */
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <vector>

#include "foundation/error.h"
#include "foundation/stream.h"
#include "foundation/string.h"
#include "foundation/system/descriptor.h"
#include "foundation/system/file.h"
#include "foundation/system/system.h"
#include "foundation/system/system_private.h"
#include "foundation/type_info.h"

namespace {

// Copied as plain bytes into the storage that VxStreamCreate sets aside, so it must stay a simple
// structure with nothing to destroy.
struct FileState {
    FILE* file;
    bool isOwned; // The standard streams belong to the process, which goes on using them.
};

VxTypeInfoRef ioErrorType;
VxTypeInfoRef endOfFileErrorType;
VxStreamRef standardInput;
VxStreamRef standardOutput;
VxStreamRef standardError;

// Valid only for streams made by createFileStream, because the state is cast without a check.
FileState& stateOf(VxStreamRef stream)
{
    return *static_cast<FileState*>(VxStreamGetState(stream));
}

// The default argument is evaluated at the call, so errno is read before the message string is
// made.
bool throwStreamError(const char* message, int errorNumber = errno)
{
    return VxSThrowSystemError(ioErrorType, VxStringFromNative(message), errorNumber);
}

// After a short transfer: whether it is worth going on. Waits first when the descriptor does not block by itself.
bool mayRetry(FILE* file, short awaitedEvent)
{
    // The error mark would otherwise stay set on the FILE after the cause has passed.
    clearerr(file);
    if (errno != EAGAIN)
        return errno == EINTR;
    // EAGAIN comes from a non-blocking descriptor. Waiting has no time limit, and the result of
    // poll() can be ignored: if it returns early, the next attempt fails with EAGAIN and waits
    // again.
    pollfd awaited{fileno(file), awaitedEvent};
    poll(&awaited, 1, -1);
    return true;
}

void destroyFile(VxStreamRef stream)
{
    if (stateOf(stream).isOwned)
        std::fclose(stateOf(stream).file);
}

// The mark is set by a read that runs into the end, not by taking the last byte. After reading
// exactly 4 bytes of a 4-byte file a stream is normally not finished yet; the next read throws and
// sets the mark.
bool isFileFinished(VxStreamRef stream, bool& finished)
{
    finished = std::feof(stateOf(stream).file) != 0;
    return true;
}

bool readFile(VxStreamRef stream, void* buffer, size_t count)
{
    // A failed read leaves the caller's buffer as it was.
    FILE* file = stateOf(stream).file;
    // Collects the bytes apart from the caller's buffer, which is filled only when all `count`
    // have come. The stream's position still advances past what a failed read consumed.
    std::vector<uint8_t> bytes(count);
    for (size_t done = 0; done < count;) {
        done += std::fread(bytes.data() + done, 1, count - done, file);
        // Must be tested before mayRetry, which clears the end-of-file mark, and because errno
        // says nothing about reaching the end.
        if (done < count && std::feof(file))
            return VxErrorCreateAndThrow(endOfFileErrorType);
        if (done < count && !mayRetry(file, POLLIN))
            return throwStreamError("Failed to read from stream: %{description}");
    }
    std::copy(bytes.begin(), bytes.end(), static_cast<uint8_t*>(buffer));
    return true;
}

bool writeFile(VxStreamRef stream, const void* bytes, size_t count)
{
    constexpr const char* kFailure = "Failed to write to stream: %{description}";
    FILE* file = stateOf(stream).file;
    // Besides making each write append, the seek is the step that C requires between reading and
    // writing on one FILE.
    std::fseek(file, 0, SEEK_END); // Pipes and terminals refuse, and need not be asked.
    for (size_t done = 0; done < count;) {
        // fwrite() may stop partway: after 4 of 10 bytes, the next round starts at offset 4 and
        // asks for 6.
        done += std::fwrite(static_cast<const uint8_t*>(bytes) + done, 1, count - done, file);
        if (done < count && !mayRetry(file, POLLOUT))
            return throwStreamError(kFailure);
    }
    // Nobody could be told of a failure that waited in the buffer until the stream is destroyed.
    return std::fflush(file) == 0 || throwStreamError(kFailure);
}

bool tellFile(VxStreamRef stream, uint64_t& position)
{
    // Fails on pipes and terminals, which have no position.
    const off_t offset = ftello(stateOf(stream).file);
    if (offset < 0)
        return throwStreamError("Failed to get position in stream: %{description}");
    position = static_cast<uint64_t>(offset);
    return true;
}

bool seekFile(VxStreamRef stream, int64_t position)
{
    // Counts from the start of the file. Success also clears the end-of-file mark, so a finished
    // stream can be read again.
    return fseeko(stateOf(stream).file, position, SEEK_SET) == 0 ||
           throwStreamError("Failed to seek in stream: %{description}");
}

constexpr VxStreamCallbacks kFileCallbacks{
    .destroy = destroyFile,
    .isFinished = isFileFinished,
    .read = readFile,
    .write = writeFile,
    .tell = tellFile,
    .seek = seekFile,
};

// The stream takes over the FILE only on success. After a failure it is still the caller's to
// close.
bool createFileStream(FileState state, VxStreamRef& stream)
{
    if (!VxStreamCreate(kFileCallbacks, sizeof state, stream))
        return false;
    stateOf(stream) = state;
    return true;
}

bool getStandardStream(FILE* file, VxStreamRef& cached, VxStreamRef& stream)
{
    // The cached stream is made anew if the process has since put another FILE in the variable.
    if (cached == nullptr || stateOf(cached).file != file) {
        // C permits this only before other operations on the FILE, so it is done when the stream
        // is made and not on later requests.
        std::setvbuf(file, nullptr, _IONBF, 0);
        VxValueRelease(std::exchange(cached, nullptr));
        if (!createFileStream({file, false}, cached))
            return false;
    }
    // The cache keeps its own reference, and the caller gets another to release.
    stream = VxValueRetain(cached);
    return true;
}

// Null, with errno set, on failure.
FILE* openFile(const std::string& path, uint32_t openFlags)
{
    const bool reads = openFlags & kVxSFileOpenRead;
    const bool writes = openFlags & kVxSFileOpenWrite;
    const bool appends = openFlags & kVxSFileOpenAppend;
    // Append or exclusive alone names no direction, so it is refused like no flags at all.
    if (!reads && !writes) {
        errno = EINVAL;
        return nullptr;
    }

    int flags = O_RDONLY;
    const char* mode = "r";
    if (writes) {
        // Only plain writing empties an existing file. Reading with writing, or appending, keeps
        // what is there; all three create a missing file.
        flags = O_CREAT | (reads ? O_RDWR : O_WRONLY | (appends ? 0 : O_TRUNC));
        // Makes opening fail if the file exists. It has no effect when only reading.
        flags |= openFlags & kVxSFileOpenExclusive ? O_EXCL : 0;
        // Has to agree with the access in `flags`, or fdopen() may refuse. Here "w" truncates
        // nothing, since open() has already dealt with that.
        mode = appends ? (reads ? "a+" : "a") : (reads ? "r+" : "w");
    }

    VxDescriptor descriptor(open(path.c_str(), flags | O_CLOEXEC, DEFFILEMODE));
    FILE* file = descriptor ? fdopen(descriptor.get(), mode) : nullptr;
    // From now on fclose() closes the descriptor, so it is taken away from its owner, which would
    // close it a second time. If fdopen() failed, the owner closes it.
    if (file != nullptr)
        descriptor.take();
    return file;
}

} // namespace

bool VxSStreamInitialize()
{
    return VxNamedErrorTypeInfoCreate(VxNAME("com.norvane.stream.IOError"), VxNAME("stdio"),
                                      VxSTR("Stream input/output error: %{description}"), ioErrorType) &&
           VxNamedErrorTypeInfoCreate(VxNAME("com.norvane.stream.EndOfFileError"), VxNAME("stdio"),
                                      VxSTR("Reached end of file while reading from stream"), endOfFileErrorType);
}

void VxSStreamFinalize()
{
    // The cached streams go before the error types that their callbacks throw.
    for (VxStreamRef* stream : {&standardInput, &standardOutput, &standardError})
        VxValueRelease(std::exchange(*stream, nullptr));
    for (VxTypeInfoRef* type : {&ioErrorType, &endOfFileErrorType})
        VxValueRelease(std::exchange(*type, nullptr));
}

bool VxSFileCreateStream(VxStringRef path, uint32_t openFlags, VxStreamRef& stream)
{
    std::string nativePath;
    if (!VxSFileGetNativePath(path, nativePath))
        return false;
    FILE* file = openFile(nativePath, openFlags);
    if (file == nullptr) {
        // Kept before the message is built, which could change errno.
        const int errorNumber = errno;
        return VxSThrowSystemError(kVxSFileIOErrorTypeInfo, VxSTR("Failed to open file '%{path}': %{description}"),
                                   errorNumber, path);
    }
    if (createFileStream({file, true}, stream))
        return true;
    std::fclose(file);
    return false;
}

bool VxSStreamGetStandardInput(VxStreamRef& stream)
{
    return getStandardStream(stdin, standardInput, stream);
}

bool VxSStreamGetStandardOutput(VxStreamRef& stream)
{
    return getStandardStream(stdout, standardOutput, stream);
}

bool VxSStreamGetStandardError(VxStreamRef& stream)
{
    return getStandardStream(stderr, standardError, stream);
}
