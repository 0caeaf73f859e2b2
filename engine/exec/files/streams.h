// The files and drivers that scripts have open, and reading and writing them, processes and the standard streams.
//
// Unless a comment names an error, a failure is a message in the result. What is read goes into "it", also when the
// result says "eof" or "timed out".

#pragma once

#include "engine/core/error_codes.h"
#include "engine/core/keyword_ids.h"
#include "engine/system/file_io.h"
#include "engine/system/system_interface.h"
#include "foundation/unicode/text_view.h"

#include "engine/exec/method_info.h"
#include <optional>

class VxExecutionContext;

namespace VxExecErrors {
constexpr VxExecError SeekFailed{522};
}

// The constant "eof".
constexpr char16_t kVxEndOfText = 4;

struct VxFilePosition {
    int64_t offset;
    VxSeekOrigin origin;

    // A negative offset counts from the end.
    static VxFilePosition absolute(int64_t offset)
    {
        return {offset, offset < 0 ? VxSeekOrigin::End : VxSeekOrigin::Start};
    }
};

// How much to read, and for how long to wait for it.
struct VxReadRequest {
    VxOwnedString sentinel; // Null to read a count of units.
    uint32_t count = 0;
    VxUnitWord unit = VxUnitWord::Character;
    double seconds = 0;
};

// Opening needs access to the disk, and first closes whatever is open under the name.
void VxFilesExecOpenFile(VxExecutionContext& context, VxNameRef name, VxOpenMode mode, VxFileEncoding encoding);
void VxFilesExecOpenDriver(VxExecutionContext& context, VxNameRef name, VxOpenMode mode, VxFileEncoding encoding);
void VxFilesExecCloseFile(VxExecutionContext& context, VxNameRef name); // Or driver.
void VxFilesEvalOpenFiles(VxExecutionContext& context, VxOwnedString& names);

// Leaves the result alone.
void VxFilesCloseOpenFile(VxStringRef name);

void VxFilesExecReadFromFileOrDriver(VxExecutionContext& context, VxNameRef name, std::optional<VxFilePosition> at,
                                     const VxReadRequest& request);

// Where a statement that reads one file over and over found it, valid while the table of open files stays as it was.
struct VxOpenFileCache {
    uint64_t tableVersion = 0;
    VxNameRef name = nullptr; // Borrowed: the table held it when the entry was found.
    size_t index = 0;
};

// A read of one line or item at the current position, or until a line feed or a comma, when all of it has arrived: it
// goes into "it" as a read would put it there. False, with nothing read or changed, when only the full read can tell
// what to do.
[[nodiscard]] bool VxFilesExecTakeArrivedPiece(VxExecutionContext& context, VxNameRef name, VxUnitWord unit,
                                               VxOpenFileCache& cache);
// The same for a process's output.
[[nodiscard]] bool VxFilesExecTakeArrivedProcessPiece(VxExecutionContext& context, VxNameRef name, VxUnitWord unit);
void VxFilesExecReadFromProcess(VxExecutionContext& context, VxNameRef name, const VxReadRequest& request);
void VxFilesExecReadFromStdin(VxExecutionContext& context, const VxReadRequest& request);

// Text goes to a file or a process with carriage returns for its line feeds. With a numeric unit the value is a list of
// numbers, and an item that is none throws.
void VxFilesExecWriteToFileOrDriver(VxExecutionContext& context, VxNameRef name, std::optional<VxFilePosition> at,
                                    VxStringRef value, VxUnitWord unit);
// The same for text that is at hand without a string of its own, as a joined chain is built.
void VxFilesExecWriteTextToFileOrDriver(VxExecutionContext& context, VxNameRef name, std::optional<VxFilePosition> at,
                                        VxTextView text, VxUnitWord unit);
// In text, the end-of-text character closes the process's input.
void VxFilesExecWriteToProcess(VxExecutionContext& context, VxNameRef name, VxStringRef value, VxUnitWord unit);
void VxFilesExecWriteToStdout(VxExecutionContext& context, VxStringRef value, VxUnitWord unit);
void VxFilesExecWriteToStderr(VxExecutionContext& context, VxStringRef value, VxUnitWord unit);

// Throws when it fails.
void VxFilesExecSeekInFile(VxExecutionContext& context, VxNameRef name, VxFilePosition position);

// The records of the operations above that syntax names.
VX_EXEC_METHOD(VxFilesEvalOpenFiles, "Files.OpenFiles");
VX_EXEC_METHOD(VxFilesExecCloseFile, "Files.CloseFile");
VX_EXEC_METHOD(VxFilesExecOpenDriver, "Files.OpenDriver");
VX_EXEC_METHOD(VxFilesExecOpenFile, "Files.OpenFile");
VX_EXEC_METHOD(VxFilesExecReadFromFileOrDriver, "Files.ReadFromFileOrDriver");
VX_EXEC_METHOD(VxFilesExecReadFromProcess, "Files.ReadFromProcess");
VX_EXEC_METHOD(VxFilesExecReadFromStdin, "Files.ReadFromStdin");
VX_EXEC_METHOD(VxFilesExecSeekInFile, "Files.SeekInFile");
VX_EXEC_METHOD(VxFilesExecWriteToFileOrDriver, "Files.WriteToFileOrDriver");
VX_EXEC_METHOD(VxFilesExecWriteToProcess, "Files.WriteToProcess");
VX_EXEC_METHOD(VxFilesExecWriteToStderr, "Files.WriteToStderr");
VX_EXEC_METHOD(VxFilesExecWriteToStdout, "Files.WriteToStdout");
