// com.norvane.file: whole files, and folders.

#include "foundation/system/file.h"

#include "vm/library.h"
#include "vm/modules/support.h"

namespace {

// Shared by the whole process. Null, the initial state, means that no one is asked and access is
// allowed.
bool (*accessIsAllowed)() = nullptr;

bool checkAccess()
{
    // The order matters: the null test guards the call, and the error is thrown only after the
    // callback has said no. Throwing yields false, which the callers below use to stop.
    return accessIsAllowed == nullptr || accessIsAllowed() || VxErrorThrowGeneric(VxSTR("file access is not allowed"));
}

} // namespace

// Replaces the earlier callback; passing null lifts the restriction. The answer is not kept, so
// the callback is asked again for each operation.
void VxScriptSetFileAccessCallback(bool (*isAllowed)())
{
    accessIsAllowed = isAllowed;
}

VX_EXPORT void VxFileExecGetContents(VxStringRef file, VxDataRef& contents)
{
    // The && keeps the file from being touched when access is refused, and contents is then not
    // written. The other operations follow the same pattern.
    VxModuleFinish(checkAccess() && VxSFileGetContents(file, contents));
}

VX_EXPORT void VxFileExecSetContents(VxDataRef contents, VxStringRef file)
{
    // The script passes the contents first, but the system call wants the file first.
    VxModuleFinish(checkAccess() && VxSFileSetContents(file, contents));
}

VX_EXPORT void VxFileExecDeleteFile(VxStringRef file)
{
    VxModuleFinish(checkAccess() && VxSFileDelete(file));
}

VX_EXPORT void VxFileExecCreateDirectory(VxStringRef file)
{
    VxModuleFinish(checkAccess() && VxSFileCreateDirectory(file));
}

VX_EXPORT void VxFileExecDeleteDirectory(VxStringRef file)
{
    VxModuleFinish(checkAccess() && VxSFileDeleteDirectory(file));
}

VX_EXPORT void VxFileExecGetDirectoryEntries(VxStringRef directory, VxProperListRef& entries)
{
    // Listing a folder needs permission just as reading a file does.
    VxModuleFinish(checkAccess() && VxSFileGetDirectoryEntries(directory, entries));
}

namespace {

constexpr VxBuiltinFunction kFunctions[] = {
    VX_FOREIGN(VxFileExecGetContents, "File, Contents", "FileContents"),
    VX_FOREIGN(VxFileExecSetContents, "Contents, File"),
    VX_FOREIGN(VxFileExecDeleteFile, "File", "DeleteFile"),
    VX_FOREIGN(VxFileExecCreateDirectory, "File", "CreateDirectory"),
    VX_FOREIGN(VxFileExecDeleteDirectory, "File", "DeleteDirectory"),
    VX_FOREIGN(VxFileExecGetDirectoryEntries, "Directory, Entries", "GetDirectoryEntries"),
};

// Names the builtin module as a dependency, so that identifier must stay registered for this
// module to rely on.
const VxBuiltinModuleRegistration
    kModule({.id = VxBuiltinModuleId::File, .dependencies = {VxBuiltinModuleId::Builtin}, .functions = kFunctions});

} // namespace
