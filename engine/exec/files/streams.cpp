#include "engine/exec/files/streams.h"

#include "engine/core/engine_state.h"
#include "engine/core/services.h"
#include "engine/exec/context.h"
#include "engine/exec/files/binary_numbers.h"
#include "engine/exec/files/byte_search.h"
#include "engine/exec/files/stream_reader.h"
#include "engine/exec/function_rows.h"
#include "engine/exec/joined_text.h"
#include "engine/system/descriptor_file.h"
#include "engine/system/files.h"
#include "engine/system/process_table.h"
#include "engine/system/system.h"
#include "foundation/data.h"
#include "foundation/name.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace VxExecErrors {
constexpr VxExecError WriteNotANumber{222};
constexpr VxExecError ReadAborted{470};
constexpr VxExecError SeekNotOpen{523};
} // namespace VxExecErrors

namespace {

constexpr const char* kCannotSeek = "error seeking in file";
constexpr const char* kCannotWrite = "error writing file";

struct VxOpenFile {
    VxOwnedName name;
    VxOpenMode mode;
    VxFileEncoding encoding;
    std::shared_ptr<VxFileHandle>
        handle; // Shared with a read that waits, during which a signal's handler may close it.
    bool isDriver = false;
    // The handle, where it reads a descriptor, as nearly every file's does: its bytes read ahead are seen without a
    // call.
    VxDescriptorFileHandle* descriptor = nullptr;
};

std::vector<VxOpenFile> Vxfiles;
// Changes whenever an entry comes or goes, which is when a cached place in the table may stop being right.
uint64_t Vxfilesversion = 1;

const VxShutdownStep closeFiles{VxShutdownStage::Files, [] {
                                    Vxfiles.clear();
                                    ++Vxfilesversion;
                                }};

VxOpenFile* VxFilesFindOpenFile(VxNameRef name)
{
    const auto found = std::ranges::find_if(Vxfiles, [&](const VxOpenFile& file) { return file.name.get() == name; });
    return found == Vxfiles.end() ? nullptr : &*found;
}

VxOpenFile* findCached(VxNameRef name, VxOpenFileCache& cache)
{
    if (cache.tableVersion == Vxfilesversion && cache.name == name)
        return &Vxfiles[cache.index];
    VxOpenFile* file = VxFilesFindOpenFile(name);
    if (file != nullptr)
        cache = {Vxfilesversion, name, size_t(file - Vxfiles.data())};
    return file;
}

// False when some of what was written did not arrive.
bool closeAndForget(VxOpenFile& file)
{
    const bool isComplete = file.handle->close();
    Vxfiles.erase(Vxfiles.begin() + (&file - Vxfiles.data()));
    ++Vxfilesversion;
    return isComplete;
}

void report(bool succeeded, const char* failure)
{
    if (succeeded)
        VxExecutionContext::setTheResultToEmpty();
    else
        VxExecutionContext::setTheResultToCString(failure);
}

std::optional<VxFileMode> fileModeOf(VxOpenMode mode)
{
    switch (mode) {
    case VxOpenMode::Append: return VxFileMode::Append;
    case VxOpenMode::Read: return VxFileMode::Read;
    case VxOpenMode::Write: return VxFileMode::Write;
    case VxOpenMode::Update: return VxFileMode::Update;
    case VxOpenMode::Neither: break;
    }
    return std::nullopt;
}

// A pipe or a device is left alone: opening it once more would wait, or be noticed at the other end.
VxFileEncoding probeEncoding(VxStringRef path)
{
    VxOwnedString resolved;
    std::error_code error;
    if (!VxSystemResolvePath(path, resolved) ||
        !std::filesystem::is_regular_file(VxStringConvertToUTF8(resolved), error))
        return VxFileEncoding::Native;
    const VxOwnedFile probe = VxSystemOpenFile(path, VxFileMode::Read);
    return probe ? VxSystemDetectTextEncodingOfOpened(*probe) : VxFileEncoding::Native;
}

void VxFilesOpenFileOrDriver(VxExecutionContext& context, VxNameRef name, VxOpenMode mode, VxFileEncoding encoding,
                             bool isDriver)
{
    if (!context.ensureDiskAccessIsAllowed())
        return;
    if (VxOpenFile* old = VxFilesFindOpenFile(name))
        closeAndForget(*old);

    const VxStringRef path = VxNameGetString(name);
    if (encoding == VxFileEncoding::Unspecified && (isDriver || mode != VxOpenMode::Read))
        encoding = isDriver ? VxFileEncoding::Native : probeEncoding(path);
    const std::optional<VxFileMode> fileMode = fileModeOf(mode);
    VxOwnedFile handle = fileMode ? VxSystemOpenFile(path, *fileMode, isDriver) : nullptr;
    if (!handle)
        return context.setTheResultToCString("can't open that file");
    if (encoding == VxFileEncoding::Unspecified)
        encoding = VxSystemDetectTextEncoding(*handle);
    auto* descriptor = dynamic_cast<VxDescriptorFileHandle*>(handle.get());
    Vxfiles.push_back({VxRetained(name), mode, encoding, std::move(handle), isDriver, descriptor});
    ++Vxfilesversion;
}

void VxFilesReportRead(VxExecutionContext& context, VxReadStatus status, VxOwnedValue value)
{
    switch (status) {
    case VxReadStatus::Normal: context.setTheResultToEmpty(); break;
    case VxReadStatus::Error: context.setTheResultToCString("error reading file"); break;
    case VxReadStatus::EndOfFile: context.setTheResultToCString("eof"); break;
    case VxReadStatus::TimedOut: context.setTheResultToCString("timed out"); break;
    case VxReadStatus::Aborted: return context.throwError(VxExecErrors::ReadAborted);
    }

    VxOwnedString text;
    if (!value)
        return context.setItToEmpty();
    if (VxValueGetTypeCode(value) != VxValueTypeCode::String)
        return context.setItToExecValue(VxExecValue(std::move(value)));
    if (!VxUtilStringNormalizeLineEndings(static_cast<VxStringRef>(value.get()), text))
        return context.setError();
    // Text without carriage returns comes back as it went in; with `it` its only holder, it is not copied again.
    value.reset();
    context.setItToExecValue(VxExecValue(std::move(text)));
}

// A read that could not start leaves nothing in `it`, so that no earlier data passes for this read's.
void refuseRead(VxExecutionContext& context, const char* message)
{
    context.setItToEmpty();
    context.setTheResultToCString(message);
}

// One line or item of a single-byte or UTF-8 stream, when it has arrived whole and holds no carriage return, the one
// byte that a read would still change. It stays in the stream until the handle's next operation; empty when there is
// none.
[[gnu::always_inline]] inline std::string_view arrivedPiece(VxFileHandle& file, VxDescriptorFileHandle* descriptor,
                                                            VxFileEncoding encoding, VxUnitWord unit)
{
    const bool isBinary = encoding == VxFileEncoding::Binary;
    const bool isUtf8 = encoding == VxFileEncoding::Utf8;
    VxBytes window;
    if ((!isBinary && !isUtf8 && encoding != VxFileEncoding::Native) ||
        (unit != VxUnitWord::Line && unit != VxUnitWord::Item) || Vxinterrupt ||
        !((descriptor != nullptr && descriptor->peekReadAhead(window)) || file.peek(window)) || window.empty())
        return {};
    // A carriage return stops the search early, which only tells that this piece is not for here.
    const uint8_t delimiter = unit == VxUnitWord::Line ? '\n' : ',';
    const size_t found = VxFindEitherByte(window, delimiter, isBinary ? delimiter : '\r');
    if (found == window.size() || window[found] != delimiter || found >= kVxStringMaxLength)
        return {};
    return VxTextOf(window.first(found + 1));
}

// The piece of a binary stream is data, which is made anew each time.
[[gnu::noinline]] bool takeArrivedData(VxExecutionContext& context, VxFileHandle& file, std::string_view bytes)
{
    VxOwnedData data;
    if (!VxDataCreateWithBytes(bytes.data(), bytes.size(), data.out()))
        return false;
    file.skipPeeked(bytes.size());
    context.setTheResultToEmpty();
    context.setItToExecValue(VxExecValue(std::move(data)));
    return true;
}

void skipPeeked(VxFileHandle& file, VxDescriptorFileHandle* descriptor, size_t count)
{
    if (descriptor != nullptr)
        descriptor->skipPeeked(count);
    else
        file.skipPeeked(count);
}

// UTF-8 that is not all ASCII, as a read would decode it: only well-formed text, whose characters any decoder agrees
// on. The text goes the way of a read's, which also turns the line and paragraph separators into what they stand for.
[[gnu::noinline]] bool takeArrivedUtf8(VxExecutionContext& context, VxFileHandle& file,
                                       VxDescriptorFileHandle* descriptor, std::string_view bytes)
{
    VxOwnedString text;
    if (!VxBytesAreUtf8(VxBytesOf(bytes)) || !VxStringCreateWithUTF8(bytes, text.out()))
        return false;
    skipPeeked(file, descriptor, bytes.size());
    VxFilesReportRead(context, VxReadStatus::Normal, std::move(text));
    return true;
}

// A line or item that is there already needs no reader, nor waits. Inline, as a loop of reads runs little else.
[[gnu::always_inline]] inline bool takeArrived(VxExecutionContext& context, VxFileHandle& file,
                                               VxDescriptorFileHandle* descriptor, VxFileEncoding encoding,
                                               VxUnitWord unit)
{
    const std::string_view bytes =
        file.lineFeedMayFollow ? std::string_view() : arrivedPiece(file, descriptor, encoding, unit);
    if (bytes.empty())
        return false;
    if (encoding == VxFileEncoding::Binary)
        return takeArrivedData(context, file, bytes);
    // UTF-8 and the native character set spell ASCII alike.
    if (encoding == VxFileEncoding::Utf8 && !VxBytesAreAscii(VxBytesOf(bytes)))
        return takeArrivedUtf8(context, file, descriptor, bytes);
    // Passed over first, so that whatever the change of "it" sets off finds the stream as it should be.
    skipPeeked(file, descriptor, bytes.size());
    context.setTheResultToEmpty();
    context.setItToNativeText(bytes);
    return true;
}

// In a single-byte stream, reading until a line feed or a comma reads what a line or an item does.
std::optional<VxUnitWord> pieceUnitOf(const VxReadRequest& request)
{
    if (request.sentinel == nullptr)
        return request.count == 1 ? std::optional(request.unit) : std::nullopt;
    if (VxStringGetLength(request.sentinel) == 1 && VxStringGetCharAtIndex(request.sentinel, 0) == '\n')
        return VxUnitWord::Line;
    if (VxStringGetLength(request.sentinel) == 1 && VxStringGetCharAtIndex(request.sentinel, 0) == ',')
        return VxUnitWord::Item;
    return std::nullopt;
}

bool takeArrived(VxExecutionContext& context, VxFileHandle& file, VxFileEncoding encoding, const VxReadRequest& request)
{
    const std::optional<VxUnitWord> unit = pieceUnitOf(request);
    return unit && takeArrived(context, file, nullptr, encoding, *unit);
}

void read(VxExecutionContext& context, VxFileHandle& file, VxFileEncoding encoding, const VxReadRequest& request,
          const VxProcess* process = nullptr, bool isDevice = false)
{
    if (takeArrived(context, file, encoding, request))
        return;
    VxStreamReader reader(file, encoding, process, request.seconds, isDevice);
    VxOwnedValue value =
        request.sentinel ? reader.readUntil(request.sentinel) : reader.readFor(request.count, request.unit);
    VxFilesReportRead(context, reader.status(), std::move(value));
}

bool isUntilEndOfText(const VxReadRequest& request)
{
    return request.sentinel && VxStringGetLength(request.sentinel) == 1 &&
           VxStringGetCharAtIndex(request.sentinel, 0) == kVxEndOfText;
}

// Text that a read ending in a carriage return left a line feed of.
VxOwnedString withoutPendingLineFeed(VxFileHandle& file, VxOwnedString text)
{
    VxOwnedString rest;
    if (!std::exchange(file.lineFeedMayFollow, false) || !text || VxStringIsEmpty(text) ||
        VxStringGetCharAtIndex(text, 0) != '\n' ||
        !VxStringCopySubstring(text, {1, VxStringGetLength(text) - 1}, rest.out()))
        return text;
    return rest;
}

void VxFilesReadRestOfFile(VxExecutionContext& context, const VxOpenFile& file)
{
    if (file.encoding == VxFileEncoding::Native) {
        VxOwnedString text;
        const VxIOStatus status = VxSystemReadFileToEndAsNativeText(*file.handle, text);
        return VxFilesReportRead(context, status == VxIOStatus::Error ? VxReadStatus::Error : VxReadStatus::EndOfFile,
                                 withoutPendingLineFeed(*file.handle, std::move(text)));
    }
    VxOwnedData bytes;
    VxOwnedString text;
    const bool isBinary = file.encoding == VxFileEncoding::Binary;
    if (VxSystemReadFileToEnd(*file.handle, bytes) != VxIOStatus::Normal ||
        (!isBinary && !VxStringDecode(bytes, VxFilesTextEncodingToStringEncoding(file.encoding), text.out())))
        return VxFilesReportRead(context, VxReadStatus::Error, nullptr);
    VxFilesReportRead(context, VxReadStatus::EndOfFile,
                      isBinary ? VxOwnedValue(bytes)
                               : VxOwnedValue(withoutPendingLineFeed(*file.handle, std::move(text))));
}

// The numbers before a bad item are written.
bool writeNumbers(VxExecutionContext& context, VxFileHandle& file, VxStringRef list, VxUnitWord unit)
{
    std::vector<uint8_t> bytes;
    for (const VxRange range : VxStringBreakIntoChunks(list, ',', VxStringOptions::Exact)) {
        VxOwnedString item;
        double number;
        if (!VxStringCopySubstring(list, range, item.out()) || !VxTypeConvertStringToReal(item, number)) {
            context.throwError(VxExecErrors::WriteNotANumber);
            break;
        }
        VxBinaryNumberAppend(bytes, number, unit);
    }
    return VxBinaryNumberSize(unit) != 0 && file.write(bytes.data(), bytes.size()) && !context.hasError();
}

bool isTextUnit(VxUnitWord unit)
{
    using enum VxUnitWord;
    return unit == Character || unit == Item || unit == Line || unit == Word;
}

// The bytes of text that is written just as it is kept, as nearly all of it is: native text to a stream of the native
// character set or of bytes, and native text that is all ASCII to one of UTF-8.
std::optional<std::string_view> keptBytesOf(VxTextView view, VxFileEncoding encoding)
{
    if (!view.isNative())
        return std::nullopt;
    const VxStringEncoding target = VxFilesTextEncodingToStringEncoding(encoding);
    if (target == VxStringEncoding::Native ||
        (target == VxStringEncoding::Utf8 && VxBytesAreAscii(VxBytesOf(view.nativeView()))))
        return view.nativeView();
    return std::nullopt;
}

std::optional<std::string_view> keptBytesOf(VxStringRef value, VxFileEncoding encoding)
{
    return keptBytesOf(VxStringGetView(value), encoding);
}

// Bytes with carriage returns for their line feeds, changed in a buffer of their own: on the stack for a line.
bool writeWithReturns(VxFileHandle& file, std::string_view bytes)
{
    constexpr size_t kOnStack = 512;
    const void* const first = std::memchr(bytes.data(), '\n', bytes.size());
    if (first == nullptr)
        return file.write(bytes.data(), bytes.size());
    std::array<char, kOnStack> small;
    std::string large;
    char* const changed = bytes.size() <= small.size() ? small.data() : (large.resize(bytes.size()), large.data());
    std::memcpy(changed, bytes.data(), bytes.size());
    // Most text holds few line feeds, as a line holds one at its end: each is found by a search, not a byte at a time.
    char* const end = changed + bytes.size();
    for (char* at = changed + (static_cast<const char*>(first) - bytes.data()); at != nullptr;
         at = static_cast<char*>(std::memchr(at + 1, '\n', size_t(end - at - 1))))
        *at = '\r';
    return file.write(changed, bytes.size());
}

bool VxFilesWriteUnits(VxExecutionContext& context, VxFileHandle& file, VxStringRef value, VxUnitWord unit,
                       VxFileEncoding encoding)
{
    if (!isTextUnit(unit))
        return writeNumbers(context, file, value, unit);
    if (const std::optional<std::string_view> kept = keptBytesOf(value, encoding))
        return file.write(kept->data(), kept->size());
    std::string bytes;
    return VxStringConvertToBytes(value, VxFilesTextEncodingToStringEncoding(encoding), bytes) &&
           file.write(bytes.data(), bytes.size());
}

bool writeWithReturns(VxExecutionContext& context, VxFileHandle& file, VxStringRef value, VxUnitWord unit,
                      VxFileEncoding encoding)
{
    if (encoding == VxFileEncoding::Binary)
        return VxFilesWriteUnits(context, file, value, unit, encoding);
    if (const std::optional<std::string_view> kept = isTextUnit(unit) ? keptBytesOf(value, encoding) : std::nullopt)
        return writeWithReturns(file, *kept);
    VxOwnedString converted;
    return VxUtilStringLineEndingsToCR(value, converted) && VxFilesWriteUnits(context, file, converted, unit, encoding);
}

} // namespace

void VxFilesExecOpenFile(VxExecutionContext& context, VxNameRef name, VxOpenMode mode, VxFileEncoding encoding)
{
    VxFilesOpenFileOrDriver(context, name, mode, encoding, false);
}

void VxFilesExecOpenDriver(VxExecutionContext& context, VxNameRef name, VxOpenMode mode, VxFileEncoding encoding)
{
    VxFilesOpenFileOrDriver(context, name, mode, encoding, true);
}

void VxFilesExecCloseFile(VxExecutionContext& context, VxNameRef name)
{
    if (VxOpenFile* file = VxFilesFindOpenFile(name))
        report(closeAndForget(*file), kCannotWrite);
    else
        context.setTheResultToCString("file is not open");
}

void VxFilesCloseOpenFile(VxStringRef name)
{
    VxOwnedName key;
    if (VxOpenFile* file = VxNameCreate(name, key.out()) ? VxFilesFindOpenFile(key) : nullptr)
        closeAndForget(*file);
}

void VxFilesEvalOpenFiles(VxExecutionContext& context, VxOwnedString& names)
{
    VxJoinedText lines('\n');
    for (const VxOpenFile& file : Vxfiles)
        lines.add(VxNameGetString(file.name));
    lines.finish(context, names);
}

void VxFilesExecReadFromFileOrDriver(VxExecutionContext& context, VxNameRef name, std::optional<VxFilePosition> at,
                                     const VxReadRequest& request)
{
    const VxOpenFile* file = VxFilesFindOpenFile(name);
    if (file == nullptr || file->mode == VxOpenMode::Append || file->mode == VxOpenMode::Write)
        return refuseRead(context, "file is not open for read");
    if (at)
        file->handle->lineFeedMayFollow = false;
    if (at && !file->handle->seek(at->offset, at->origin))
        return refuseRead(context, kCannotSeek);
    if (isUntilEndOfText(request))
        return VxFilesReadRestOfFile(context, *file);
    if (takeArrived(context, *file->handle, file->encoding, request))
        return;
    const std::shared_ptr<VxFileHandle> handle = file->handle;
    read(context, *handle, file->encoding, request, nullptr, file->isDriver);
}

bool VxFilesExecTakeArrivedPiece(VxExecutionContext& context, VxNameRef name, VxUnitWord unit, VxOpenFileCache& cache)
{
    const VxOpenFile* file = findCached(name, cache);
    return file != nullptr && file->mode != VxOpenMode::Append && file->mode != VxOpenMode::Write &&
           takeArrived(context, *file->handle, file->descriptor, file->encoding, unit);
}

bool VxFilesExecTakeArrivedProcessPiece(VxExecutionContext& context, VxNameRef name, VxUnitWord unit)
{
    // Nothing runs before the piece is taken that could change the table.
    VxProcess* const process = VxProcessesFindUnreaped(VxNameGetString(name));
    return process != nullptr && process->output &&
           takeArrived(context, *process->output, nullptr, process->encoding, unit);
}

void VxFilesExecReadFromProcess(VxExecutionContext& context, VxNameRef name, const VxReadRequest& request)
{
    const std::shared_ptr<VxProcess> process = VxProcessesFindByName(VxNameGetString(name));
    const std::shared_ptr<VxFileHandle> output = process ? process->output : nullptr;
    if (!output)
        return refuseRead(context, "process is not open for read");
    const bool takesArrived = process->encoding == VxFileEncoding::Binary && isUntilEndOfText(request);
    read(context, *output, process->encoding, takesArrived ? VxReadRequest{VxRetained(kVxEmptyString)} : request,
         process.get());
}

void VxFilesExecReadFromStdin(VxExecutionContext& context, const VxReadRequest& request)
{
    // An application with windows has nobody at its terminal.
    if (!Vxnoui && VxSystemIsInteractiveDescriptor(Vxstdin->getDescriptor()))
        return VxFilesReportRead(context, VxReadStatus::EndOfFile, nullptr);
    read(context, *Vxstdin, VxFileEncoding::Native, request);
}

namespace {

// The file or driver open under the name for writing, at the place to write; null, with the result saying why, when
// there is none or the place cannot be reached.
const VxOpenFile* fileToWrite(VxExecutionContext& context, VxNameRef name, std::optional<VxFilePosition> at)
{
    const VxOpenFile* file = VxFilesFindOpenFile(name);
    if (file == nullptr || file->mode == VxOpenMode::Read) {
        context.setTheResultToCString("file is not open for write");
        return nullptr;
    }
    file->handle->lineFeedMayFollow = false;
    if (at && !file->handle->seek(at->offset, at->origin)) {
        context.setTheResultToCString(kCannotSeek);
        return nullptr;
    }
    return file;
}

} // namespace

void VxFilesExecWriteToFileOrDriver(VxExecutionContext& context, VxNameRef name, std::optional<VxFilePosition> at,
                                    VxStringRef value, VxUnitWord unit)
{
    if (const VxOpenFile* file = fileToWrite(context, name, at))
        report(writeWithReturns(context, *file->handle, value, unit, file->encoding), kCannotWrite);
}

void VxFilesExecWriteTextToFileOrDriver(VxExecutionContext& context, VxNameRef name, std::optional<VxFilePosition> at,
                                        VxTextView text, VxUnitWord unit)
{
    const VxOpenFile* file = fileToWrite(context, name, at);
    if (file == nullptr)
        return;
    if (const std::optional<std::string_view> kept =
            isTextUnit(unit) ? keptBytesOf(text, file->encoding) : std::nullopt)
        return report(file->encoding == VxFileEncoding::Binary ? file->handle->write(kept->data(), kept->size())
                                                               : writeWithReturns(*file->handle, *kept),
                      kCannotWrite);
    VxOwnedString value;
    if (!VxStringCreateWithText(text, value.out()))
        return report(false, kCannotWrite);
    report(writeWithReturns(context, *file->handle, value, unit, file->encoding), kCannotWrite);
}

void VxFilesExecWriteToProcess(VxExecutionContext& context, VxNameRef name, VxStringRef value, VxUnitWord unit)
{
    const std::shared_ptr<VxProcess> process = VxProcessesFindByName(VxNameGetString(name));
    if (!process || !process->input)
        return context.setTheResultToCString("process is not open for write");

    uint32_t end = VxStringGetLength(value);
    const bool endsInput = process->encoding != VxFileEncoding::Binary &&
                           VxStringFirstIndexOfChar(value, kVxEndOfText, 0, VxStringOptions::Exact, end);
    VxOwnedString text = VxRetained(value);
    report((!endsInput || VxStringCopySubstring(value, {0, end}, text.out())) &&
               writeWithReturns(context, *process->input, text, unit, process->encoding),
           "error writing to process");
    if (endsInput) {
        Vxsystem->closeProcessInput(*process);
        process->mode = process->mode == VxOpenMode::Update ? VxOpenMode::Read : VxOpenMode::Neither;
    }
}

void VxFilesExecWriteToStdout(VxExecutionContext& context, VxStringRef value, VxUnitWord unit)
{
    report(VxFilesWriteUnits(context, *Vxstdout, value, unit, VxFileEncoding::Native), kCannotWrite);
}

void VxFilesExecWriteToStderr(VxExecutionContext& context, VxStringRef value, VxUnitWord unit)
{
    report(VxFilesWriteUnits(context, *Vxstderr, value, unit, VxFileEncoding::Native), kCannotWrite);
}

void VxFilesExecSeekInFile(VxExecutionContext& context, VxNameRef name, VxFilePosition position)
{
    const VxOpenFile* file = VxFilesFindOpenFile(name);
    if (file == nullptr)
        return context.throwError(VxExecErrors::SeekNotOpen);
    file->handle->lineFeedMayFollow = false;
    if (!file->handle->seek(position.offset, position.origin))
        context.throwError(VxExecErrors::SeekFailed);
}

namespace {

constexpr VxFunctionRow kFunctionRows[] = {
    function<VxFilesEvalOpenFiles>(VxFunctionId::OpenFiles),
};

} // namespace

VX_FUNCTION_HOME_ROWS(Streams, kFunctionRows);
