// Saving a main stack. The new contents are made in memory first, and the old file stays, under one name or the
// other, until they are safely on the disk.

#include "engine/core/defined_above/result.h"
#include "engine/objects/dispatcher.h"
#include "engine/objects/files/stack_file.h"
#include "engine/objects/stack/stack.h"
#include "engine/program/mode.h"
#include "engine/system/durable_files.h"
#include "engine/system/files.h"
#include "engine/system/memory_file.h"
#include "engine/system/services.h"
#include "foundation/name.h"
#include "foundation/string.h"

namespace {

constexpr const char* kCannotWriteStack = "Error writing stack (disk full?)";
constexpr const char* kCannotWriteScript = "error writing stack script file";

bool fail(const char* message)
{
    VxResultSetToCString(message);
    return false;
}

// Leaves a folder of that name alone.
void deleteFile(VxStringRef path)
{
    if (VxSystemPathExists(path, true))
        static_cast<void>(VxSystemDeleteFile(path));
}

bool writeOver(VxStringRef path, VxBytes contents)
{
    VxOwnedFile file = VxSystemOpenFile(path, VxFileMode::Write);
    if (!file)
        return fail("can't open stack file");
    return VxSystemWriteAndCommit(*file, contents) || fail(kCannotWriteStack);
}

bool writeWithBackup(VxStringRef path, VxBytes contents)
{
    const VxOwnedString backup = VxStringFormatted("%@~", path);
    const bool replaces = VxSystemPathExists(path, true);
    deleteFile(backup);
    if (replaces && !VxSystemBackupFile(path, backup))
        return fail("can't open stack backup file");

    if (!writeOver(path, contents)) {
        if (!replaces || !VxSystemUnbackupFile(backup, path))
            deleteFile(path);
        return false;
    }
    deleteFile(backup);
    return true;
}

bool writeStackFile(VxStack& stack, VxStringRef path, uint32_t version)
{
    VxMemoryFileHandle contents;
    if (VxStackFileWrite(contents, stack, version) != VxIOStatus::Normal)
        return fail(kCannotWriteStack);
    VxResultSetToEmpty();
    return writeWithBackup(path, contents.bytes());
}

bool saveScriptOnlyStack(const VxStack& stack, VxStringRef path)
{
    // The first line has no way to hold a quote or anything that is read as a line end.
    const VxStringRef name = VxNameGetString(stack.getName());
    if (VxStringConvertToUnicode(name).find_first_of(u"\"\n\r\u2028\u2029") != std::u16string::npos)
        return fail(kCannotWriteScript);
    const std::string text =
        "\xEF\xBB\xBF" + VxStringConvertToUTF8(VxStringFormatted("script \"%@\"\n%@", name, stack.getScript()));

    const VxReplacement outcome = VxSystemReplaceFile(path, VxBytesOf(text));
    if (outcome == VxReplacement::CannotCreate)
        return fail("can't open stack script file");
    return outcome == VxReplacement::Done || fail(kCannotWriteScript);
}

} // namespace

bool VxStackDispatcher::saveStack(VxStack& stack, VxStringRef requestedPath, uint32_t version)
{
    if (!VxModeCheckSaveStack(stack))
        return false;
    const VxOwnedString path = VxRetained(VxStringIsEmpty(requestedPath) ? stack.getFileName() : requestedPath);
    if (VxStringIsEmpty(path))
        return fail("stack does not have a filename");
    if (VxSystemIsFileProtected(path))
        return fail(stack.isScriptOnly() ? "can't open stack script file, no permission"
                                         : "can't open stack file, no permission");

    // Ending the editing of a background sends messages.
    const VxObjectPin pin(stack);
    if (!(stack.isScriptOnly() ? saveScriptOnlyStack(stack, path) : writeStackFile(stack, path, version)))
        return false;
    // A file saved over keeps its resources. One saved under a new name takes along those of the old file.
    if (const VxStringRef previous = stack.getFileName(); !stack.isScriptOnly() && !VxStringIsEmpty(previous) &&
                                                          !VxStringIsEqualTo(previous, path, VxStringOptions::Exact))
        VxSystemCopyResourceFork(previous, path);
    stack.setFileName(path);
    return true;
}
