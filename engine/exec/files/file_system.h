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
VX_EXEC_METHOD(VxFilesEvalAliasReference, "Files.AliasReference");
VX_EXEC_METHOD(VxFilesEvalDirectories, "Files.Directories");
VX_EXEC_METHOD(VxFilesEvalDiskSpace, "Files.DiskSpace");
VX_EXEC_METHOD(VxFilesEvalDriverNames, "Files.DriverNames");
VX_EXEC_METHOD(VxFilesEvalDrives, "Files.Drives");
VX_EXEC_METHOD(VxFilesEvalFiles, "Files.Files");
VX_EXEC_METHOD(VxFilesEvalListing, "Files.Listing");
VX_EXEC_METHOD(VxFilesEvalLongFilePath, "Files.LongFilePath");
VX_EXEC_METHOD(VxFilesEvalSpecialFolderPath, "Files.SpecialFolderPath");
VX_EXEC_METHOD(VxFilesEvalTempName, "Files.TempName");
VX_EXEC_METHOD(VxFilesExecCreateAlias, "Files.CreateAlias");
VX_EXEC_METHOD(VxFilesExecCreateFolder, "Files.CreateFolder");
VX_EXEC_METHOD(VxFilesExecDeleteFile, "Files.DeleteFile");
VX_EXEC_METHOD(VxFilesExecDeleteFolder, "Files.DeleteFolder");
VX_EXEC_METHOD(VxFilesExecRename, "Files.Rename");
