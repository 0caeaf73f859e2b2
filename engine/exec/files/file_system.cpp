/*
 * Carries out the script commands, functions and global properties that deal with files, folders
 * and volumes, and binds them to their ids in two tables at the end of each half. Most operations
 * ask the context for disk access first and do nothing more when it is refused. After that,
 * failure takes one of three forms: commands put a message in the result through report, some
 * functions raise an error with setError, and others answer an empty string. Callers can tell
 * these apart, so a change from one form to another changes what scripts see.
 */
#include "engine/exec/files/file_system.h"

#include "engine/core/global_names.h"
#include "engine/core/parse_errors.h"
#include "engine/core/properties/property_table.h"
#include "engine/core/settings/system.h"
#include "engine/exec/context.h"
#include "engine/exec/files/streams.h"
#include "engine/exec/function_rows.h"
#include "engine/system/files.h"
#include "engine/system/system.h"
#include "foundation/list.h"
#include "foundation/name.h"
#include "foundation/string.h"

namespace {

// Success empties the result, so a message from an earlier command cannot be taken for this one's.
// The setters are static, which is why no context is passed.
void report(bool succeeded, const char* failure)
{
    if (succeeded)
        VxExecutionContext::setTheResultToEmpty();
    else
        VxExecutionContext::setTheResultToCString(failure);
}

// False means that either the listing or the joining of its entries into one string failed. The
// caller decides what that becomes: an empty string for the plain lists, an error for
// VxFilesEvalListing.
bool listDefaultFolder(bool filesNotFolders, bool detailed, VxOwnedString& lines)
{
    VxOwnedList list;
    return VxSystemListFolder(filesNotFolders, detailed, list) && VxListCopyAsString(list, lines.out());
}

void VxFilesGetDefaultFolder(VxExecutionContext& context, VxOwnedString& path)
{
    if (!context.ensureDiskAccessIsAllowed())
        return;
    VxSystemGetCurrentFolder(path);
    // An empty path is the only sign of failure that is checked here.
    if (VxStringIsEmpty(path))
        context.setError();
}

void VxFilesSetDefaultFolder(VxExecutionContext& context, VxStringRef path)
{
    // When access is refused, report is not reached, so the result is not overwritten with a
    // message about the folder.
    if (context.ensureDiskAccessIsAllowed())
        report(VxSystemSetCurrentFolder(path), "can't open directory");
}

void VxFilesSetUMask(uint16_t mask)
{
    VxSystemSetUmask(mask);
}

// The parameter is the address of a name, which is a compile-time constant, while the name itself
// is read through it at each call. Every special folder thus gets a getter of its own that fits in
// a constexpr row.
template<const VxNameRef* Name>
void getSpecialFolder(VxExecutionContext& context, VxOwnedString& path)
{
    if (!VxSystemGetSpecialFolder(*Name, path))
        context.setError();
    context.setTheResultToEmpty();
}

using enum VxPropertyId;

// A property row with two functions gives the getter and then the setter; the special folders have
// a getter alone. A setting row names a field of VxSystemSettings in place of functions.
constexpr VxPropertyInfo kRows[] = {
    property<&VxSystemGetUmask, &VxFilesSetUMask>(Umask),
    setting<&VxSystemSettings::fileType>(FileType),
    setting<&VxSystemSettings::serialControlString>(SerialControlString),
    setting<&VxSystemSettings::shellCommand>(ShellCommand),
    setting<&VxSystemSettings::hideConsoleWindows>(HideConsoleWindows),
    property<&VxFilesGetDefaultFolder, &VxFilesSetDefaultFolder>(DefaultFolder),
    property<&getSpecialFolder<&VxNames::Engine>>(Engine),
    property<&getSpecialFolder<&VxNames::Home>>(Home),
    property<&getSpecialFolder<&VxNames::Documents>>(Documents),
    property<&getSpecialFolder<&VxNames::Desktop>>(Desktop),
    property<&getSpecialFolder<&VxNames::Temporary>>(Temporary),
};

const VxPropertyRegistration kRegistration(Vxglobalproperties, kRows);

} // namespace

VX_PROPERTY_HOME_ROWS(FileSystem, kRows);

void VxFilesExecRename(VxExecutionContext& context, VxStringRef oldPath, VxStringRef newPath)
{
    // The empty path would mean the default folder.
    if (context.ensureDiskAccessIsAllowed())
        report(!VxStringIsEmpty(oldPath) && VxSystemRenameFileOrFolder(oldPath, newPath), "can't rename file");
}

// Any stream open on the path is closed before the deletion is tried, and stays closed even if
// that fails.
void VxFilesExecDeleteFile(VxExecutionContext& context, VxStringRef path)
{
    if (!context.ensureDiskAccessIsAllowed())
        return;
    // Tried as a file first, so that a link goes whatever it leads to.
    VxFilesCloseOpenFile(path);
    // For a folder, the first call fails, the path is found to be a folder and the second deletion
    // runs. For a path that does not exist, both sides are false and the message is reported.
    report(VxSystemDeleteFile(path) || (VxSystemPathExists(path, false) && VxSystemDeleteFolder(path)),
           "can't delete that file");
}

void VxFilesExecDeleteFolder(VxExecutionContext& context, VxStringRef path)
{
    if (context.ensureDiskAccessIsAllowed())
        report(VxSystemDeleteFolder(path), "can't delete that file");
}

void VxFilesExecCreateFolder(VxExecutionContext& context, VxStringRef path)
{
    if (context.ensureDiskAccessIsAllowed())
        report(VxSystemCreateFolder(path), "can't create that directory");
}

void VxFilesExecCreateAlias(VxExecutionContext& context, VxStringRef target, VxStringRef aliasPath)
{
    if (context.ensureDiskAccessIsAllowed())
        report(VxSystemCreateAlias(target, aliasPath), "can't create that alias");
}

void VxFilesEvalFiles(VxExecutionContext& context, VxOwnedString& names)
{
    // A refusal ends the condition early and leaves names untouched; only a listing that was
    // allowed and failed becomes the empty string. That string is shared, so it is retained before
    // names takes ownership.
    if (context.ensureDiskAccessIsAllowed() && !listDefaultFolder(true, false, names))
        names = VxRetained(kVxEmptyString);
}

void VxFilesEvalDirectories(VxExecutionContext& context, VxOwnedString& names)
{
    if (context.ensureDiskAccessIsAllowed() && !listDefaultFolder(false, false, names))
        names = VxRetained(kVxEmptyString);
}

void VxFilesEvalListing(VxExecutionContext& context, bool filesNotFolders, bool detailed, VxOwnedString& lines)
{
    // Unlike the plain lists above, a failed listing here is an error.
    if (context.ensureDiskAccessIsAllowed() && !listDefaultFolder(filesNotFolders, detailed, lines))
        context.setError();
}

void VxFilesEvalDiskSpace(VxExecutionContext&, double& bytes)
{
    bytes = VxSystemGetFreeDiskSpace();
}

void VxFilesEvalDriverNames(VxExecutionContext& context, VxOwnedString& ports)
{
    if (context.ensureDiskAccessIsAllowed() && !Vxsystem->listSerialPorts(ports))
        context.setError();
}

void VxFilesEvalDrives(VxExecutionContext& context, VxOwnedString& volumes)
{
    if (context.ensureDiskAccessIsAllowed() && !VxSystemListVolumes(volumes))
        context.setError();
}

void VxFilesEvalTempName(VxExecutionContext& context, VxOwnedString& path)
{
    if (!VxSystemGetTemporaryFileName(path))
        context.setError();
}

void VxFilesEvalSpecialFolderPath(VxExecutionContext& context, VxStringRef name, VxOwnedString& path)
{
    if (!context.ensureDiskAccessIsAllowed())
        return;
    // The key lives until the end of this if statement, which covers the lookup that needs it. A
    // failure to make the name or to look it up is an error.
    if (VxOwnedName key; !VxNameCreate(name, key.out()) || !VxSystemGetSpecialFolder(key, path))
        return context.setError();
    // A lookup that succeeds with an empty path is milder: the script gets the empty path and
    // "folder not found" in the result.
    report(!VxStringIsEmpty(path), "folder not found");
}

void VxFilesEvalAliasReference(VxExecutionContext& context, VxStringRef path, VxOwnedString& target)
{
    if (!context.ensureDiskAccessIsAllowed())
        return;
    // An alias that cannot be resolved raises no error here; the answer is the empty string.
    if (VxSystemResolveAlias(path, target))
        context.setTheResultToEmpty();
    else
        target = VxRetained(kVxEmptyString);
}

void VxFilesEvalLongFilePath(VxExecutionContext& context, VxStringRef path, VxOwnedString& longPath)
{
    if (!context.ensureDiskAccessIsAllowed())
        return;
    // The outcome is kept because it is needed twice: to replace whatever a failed call left in
    // longPath, and then to choose the result.
    const bool isResolved = VxSystemResolvePath(path, longPath);
    if (!isResolved)
        longPath = VxRetained(kVxEmptyString);
    report(isResolved, "can't get");
}

namespace VxParseErrors {
constexpr VxParseError DriverNamesArguments{91};
constexpr VxParseError DrivesArguments{92};
constexpr VxParseError LongFilePathArguments{226};
constexpr VxParseError ShortFilePathArguments{378};
constexpr VxParseError SpecialFolderPathArguments{386};
} // namespace VxParseErrors

namespace VxExecErrors {
constexpr VxExecError AliasReferenceOperand{13};
constexpr VxExecError LongFilePathOperand{295};
constexpr VxExecError ShortFilePathOperand{542};
constexpr VxExecError SpecialFolderPathOperand{553};
} // namespace VxExecErrors

namespace {

using namespace VxParseErrors;
using namespace VxExecErrors;

// The long and short path functions share one evaluator and differ only in the errors their rows
// carry. Rows with ignoringAnArgument belong to evaluators that take no argument from the script,
// and carry the parse error for a malformed argument list.
constexpr VxFunctionRow kFunctionRows[] = {
    function<VxFilesEvalFiles>(VxFunctionId::Files),
    function<VxFilesEvalDirectories>(VxFunctionId::Folders),
    function<VxFilesEvalDiskSpace>(VxFunctionId::DiskSpace),
    function<VxFilesEvalTempName>(VxFunctionId::TempName),
    function<VxFilesEvalDriverNames>(VxFunctionId::DriverNames).ignoringAnArgument(DriverNamesArguments),
    function<VxFilesEvalDrives>(VxFunctionId::Drives).ignoringAnArgument(DrivesArguments),
    function<VxFilesEvalAliasReference>(VxFunctionId::AliasReference, AliasOrProxyArguments, AliasReferenceOperand),
    function<VxFilesEvalLongFilePath>(VxFunctionId::LongFilePath, LongFilePathArguments, LongFilePathOperand),
    function<VxFilesEvalLongFilePath>(VxFunctionId::ShortFilePath, ShortFilePathArguments, ShortFilePathOperand),
    function<VxFilesEvalSpecialFolderPath>(VxFunctionId::SpecialFolderPath, SpecialFolderPathArguments,
                                           SpecialFolderPathOperand),
};

} // namespace

VX_FUNCTION_HOME_ROWS(FileSystem, kFunctionRows);
