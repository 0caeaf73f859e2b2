// Child processes, the shell, and launching. Secure mode guards whatever starts or signals a process.

#pragma once

#include "engine/exec/method_info.h"
#include "engine/script/error_codes.h"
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
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxFilesEvalOpenProcesses>{"Files.OpenProcesses",
                                                                          VxExecArityOf(&VxFilesEvalOpenProcesses)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxFilesEvalOpenProcessesIds>{
    "Files.OpenProcessesIds", VxExecArityOf(&VxFilesEvalOpenProcessesIds)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxFilesEvalProcessId>{"Files.ProcessId",
                                                                      VxExecArityOf(&VxFilesEvalProcessId)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxFilesEvalShell>{"Files.Shell", VxExecArityOf(&VxFilesEvalShell)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxFilesExecCloseProcess>{"Files.CloseProcess",
                                                                         VxExecArityOf(&VxFilesExecCloseProcess)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxFilesExecKillProcess>{"Files.KillProcess",
                                                                        VxExecArityOf(&VxFilesExecKillProcess)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxFilesExecLaunchApp>{"Files.LaunchApp",
                                                                      VxExecArityOf(&VxFilesExecLaunchApp)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxFilesExecLaunchDocument>{"Files.LaunchDocument",
                                                                           VxExecArityOf(&VxFilesExecLaunchDocument)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxFilesExecLaunchUrl>{"Files.LaunchUrl",
                                                                      VxExecArityOf(&VxFilesExecLaunchUrl)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxFilesExecOpenProcess>{"Files.OpenProcess",
                                                                        VxExecArityOf(&VxFilesExecOpenProcess)};
