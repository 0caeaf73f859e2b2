// Listing, making, renaming and deleting files and folders, and finding places. A failure is a message in the result.

#pragma once

#include "engine/exec/method_info.h"
#include "foundation/value.h"

class VxExecutionContext;

void VxFilesExecRename(VxExecutionContext& context, VxStringRef oldPath, VxStringRef newPath);
// A file, which is closed first, or an empty folder.
void VxFilesExecDeleteFile(VxExecutionContext& context, VxStringRef path);
// An empty folder only: a file of that name stays.
void VxFilesExecDeleteFolder(VxExecutionContext& context, VxStringRef path);
void VxFilesExecCreateFolder(VxExecutionContext& context, VxStringRef path);
void VxFilesExecCreateAlias(VxExecutionContext& context, VxStringRef target, VxStringRef aliasPath);

// Of the default folder; empty when that cannot be read.
void VxFilesEvalFiles(VxExecutionContext& context, VxOwnedString& names);
void VxFilesEvalDirectories(VxExecutionContext& context, VxOwnedString& names);
// Fails when the folder cannot be read.
void VxFilesEvalListing(VxExecutionContext& context, bool filesNotFolders, bool detailed, VxOwnedString& lines);

void VxFilesEvalDiskSpace(VxExecutionContext& context, double& bytes);
void VxFilesEvalDriverNames(VxExecutionContext& context, VxOwnedString& ports);
void VxFilesEvalDrives(VxExecutionContext& context, VxOwnedString& volumes);
void VxFilesEvalTempName(VxExecutionContext& context, VxOwnedString& path);
void VxFilesEvalSpecialFolderPath(VxExecutionContext& context, VxStringRef name, VxOwnedString& path);
void VxFilesEvalAliasReference(VxExecutionContext& context, VxStringRef path, VxOwnedString& target);
// Paths have only one form here, so this is the short form too.
void VxFilesEvalLongFilePath(VxExecutionContext& context, VxStringRef path, VxOwnedString& longPath);

// The records of the operations above that syntax names.
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxFilesEvalAliasReference>{"Files.AliasReference",
                                                                           VxExecArityOf(&VxFilesEvalAliasReference)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxFilesEvalDirectories>{"Files.Directories",
                                                                        VxExecArityOf(&VxFilesEvalDirectories)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxFilesEvalDiskSpace>{"Files.DiskSpace",
                                                                      VxExecArityOf(&VxFilesEvalDiskSpace)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxFilesEvalDriverNames>{"Files.DriverNames",
                                                                        VxExecArityOf(&VxFilesEvalDriverNames)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxFilesEvalDrives>{"Files.Drives", VxExecArityOf(&VxFilesEvalDrives)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxFilesEvalFiles>{"Files.Files", VxExecArityOf(&VxFilesEvalFiles)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxFilesEvalListing>{"Files.Listing",
                                                                    VxExecArityOf(&VxFilesEvalListing)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxFilesEvalLongFilePath>{"Files.LongFilePath",
                                                                         VxExecArityOf(&VxFilesEvalLongFilePath)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxFilesEvalSpecialFolderPath>{
    "Files.SpecialFolderPath", VxExecArityOf(&VxFilesEvalSpecialFolderPath)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxFilesEvalTempName>{"Files.TempName",
                                                                     VxExecArityOf(&VxFilesEvalTempName)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxFilesExecCreateAlias>{"Files.CreateAlias",
                                                                        VxExecArityOf(&VxFilesExecCreateAlias)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxFilesExecCreateFolder>{"Files.CreateFolder",
                                                                         VxExecArityOf(&VxFilesExecCreateFolder)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxFilesExecDeleteFile>{"Files.DeleteFile",
                                                                       VxExecArityOf(&VxFilesExecDeleteFile)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxFilesExecDeleteFolder>{"Files.DeleteFolder",
                                                                         VxExecArityOf(&VxFilesExecDeleteFolder)};
template<>
inline constexpr VxExecMethodInfo VxExecMethod<&VxFilesExecRename>{"Files.Rename", VxExecArityOf(&VxFilesExecRename)};
