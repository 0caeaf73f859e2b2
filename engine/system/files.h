// Files and folders by the paths that scripts give.
//
// Every path is first resolved: "~" is expanded, and it is made absolute and normalised. Engine
// paths and native paths are the same text. Only the whole-file operations check secure mode or
// put a message into the result; elsewhere the caller does both.
#pragma once

#include "engine/system/file_handle.h"
#include "engine/system/system_interface.h"
#include "foundation/value.h"

#include <cstdint>
#include <span>
#include <string>

// The empty path is the current folder. A path that names a link gives the link's target.
[[nodiscard]] bool VxSystemResolvePath(VxStringRef path, VxOwnedString& resolved);

bool VxSystemPathExists(VxStringRef path, bool isFile);

// Whether the file that the path names must not be saved over. A path that names nothing is not.
bool VxSystemIsFileProtected(VxStringRef path);

// These act on a symbolic link itself.
[[nodiscard]] bool VxSystemCreateFolder(VxStringRef path);
[[nodiscard]] bool VxSystemDeleteFolder(VxStringRef path);
[[nodiscard]] bool VxSystemDeleteFile(VxStringRef path);
[[nodiscard]] bool VxSystemRenameFileOrFolder(VxStringRef oldPath, VxStringRef newPath);
[[nodiscard]] bool VxSystemCreateAlias(VxStringRef target, VxStringRef aliasPath);
[[nodiscard]] bool VxSystemResolveAlias(VxStringRef aliasPath, VxOwnedString& target);

// Moves a file's contents aside before it is saved over, leaving an empty file with the same
// permissions; and moves them back when saving failed.
[[nodiscard]] bool VxSystemBackupFile(VxStringRef path, VxStringRef backupPath);
[[nodiscard]] bool VxSystemUnbackupFile(VxStringRef backupPath, VxStringRef path);

// Empty when the folder cannot be read.
void VxSystemGetCurrentFolder(VxOwnedString& path);
[[nodiscard]] bool VxSystemSetCurrentFolder(VxStringRef path);

// An unknown name gives the empty string.
[[nodiscard]] bool VxSystemGetSpecialFolder(VxNameRef name, VxOwnedString& path);

// A path at which nothing exists, in a folder that only this user can enter.
[[nodiscard]] bool VxSystemGetTemporaryFileName(VxOwnedString& path);

enum class VxTemporaryFileStatus : uint8_t { Written, CannotOpen, CannotWrite };
// Writes the bytes to a new file at such a path, made exclusively so that no other file is ever written or taken. A
// file that could not be written whole is removed.
[[nodiscard]] VxTemporaryFileStatus VxSystemWriteTemporaryFile(std::span<const uint8_t> data, std::string& path);

double VxSystemGetFreeDiskSpace();
[[nodiscard]] bool VxSystemListVolumes(VxOwnedString& volumes);

// The files or the folders of the current folder, one to a line. Folders begin with "..".
[[nodiscard]] bool VxSystemListFolder(bool filesNotFolders, bool detailed, VxOwnedList& list);

// Null on failure. An appending handle stands at the end, any other at `offset`.
VxOwnedFile VxSystemOpenFile(VxStringRef path, VxFileMode mode, bool isDevice = false, int64_t offset = 0);

// A name without a "/" is left to the system's search.
VxModuleHandle VxSystemLoadModule(VxStringRef nameOrPath);

// Whole files. A failure leaves its message in the result, and a load that succeeds clears it.
// Text is read by its byte-order mark, or else as native, with any line endings; it is written as
// native text with carriage returns.
[[nodiscard]] bool VxSystemLoadBinaryFile(VxStringRef path, VxOwnedData& data);
[[nodiscard]] bool VxSystemLoadTextFile(VxStringRef path, VxOwnedString& text);
[[nodiscard]] bool VxSystemSaveBinaryFile(VxStringRef path, VxDataRef data);
[[nodiscard]] bool VxSystemSaveTextFile(VxStringRef path, VxStringRef text);
