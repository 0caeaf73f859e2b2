// Child processes, the shell, and launching. Secure mode guards whatever starts or signals a process.

#pragma once

#include "engine/core/error_codes.h"
#include "engine/exec/method_info.h"
#include "engine/system/file_io.h"
#include "engine/system/system_interface.h"

class VxExecutionContext;

namespace VxExecErrors {
constexpr VxExecError ProcessWaitAborted{538};
constexpr VxExecError ShellCannotRun{539};
} // namespace VxExecErrors

// The name is the command line.
void VxFilesExecOpenProcess(VxExecutionContext& context, VxNameRef name, VxOpenMode mode, VxFileEncoding encoding,
                            bool elevated);
void VxFilesExecCloseProcess(VxExecutionContext& context, VxNameRef name);
// The signal is a number or a name; without one the process is asked to terminate.
void VxFilesExecKillProcess(VxExecutionContext& context, VxStringRef nameOrId, VxStringRef signalOrNull);

void VxFilesEvalOpenProcesses(VxExecutionContext& context, VxOwnedString& names);
void VxFilesEvalOpenProcessesIds(VxExecutionContext& context, VxOwnedString& ids);
void VxFilesEvalProcessId(VxExecutionContext& context, uint32_t& id);

// An exit status other than 0 goes to the result.
void VxFilesEvalShell(VxExecutionContext& context, VxStringRef command, VxOwnedString& output);

void VxFilesExecLaunchApp(VxExecutionContext& context, VxNameRef application, VxStringRef documentOrNull);
void VxFilesExecLaunchDocument(VxExecutionContext& context, VxStringRef path);
void VxFilesExecLaunchUrl(VxExecutionContext& context, VxStringRef url);

// The records of the operations above that syntax names.
VX_EXEC_METHOD(VxFilesEvalOpenProcesses, "Files.OpenProcesses");
VX_EXEC_METHOD(VxFilesEvalOpenProcessesIds, "Files.OpenProcessesIds");
VX_EXEC_METHOD(VxFilesEvalProcessId, "Files.ProcessId");
VX_EXEC_METHOD(VxFilesEvalShell, "Files.Shell");
VX_EXEC_METHOD(VxFilesExecCloseProcess, "Files.CloseProcess");
VX_EXEC_METHOD(VxFilesExecKillProcess, "Files.KillProcess");
VX_EXEC_METHOD(VxFilesExecLaunchApp, "Files.LaunchApp");
VX_EXEC_METHOD(VxFilesExecLaunchDocument, "Files.LaunchDocument");
VX_EXEC_METHOD(VxFilesExecLaunchUrl, "Files.LaunchUrl");
VX_EXEC_METHOD(VxFilesExecOpenProcess, "Files.OpenProcess");
