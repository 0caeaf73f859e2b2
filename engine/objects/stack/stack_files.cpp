// The files that a stack comes from and refers to.

#include "engine/core/engine_state.h"
#include "engine/core/error_list.h"
#include "engine/core/invocation.h"
#include "engine/core/property_id.h"
#include "engine/core/util/paths.h"
#include "engine/objects/stack/stack.h"
#include "engine/script/handler_list.h"
#include "engine/system/files.h"
#include "foundation/string.h"

#include <cstdio>

namespace {

// Joins the path to the folder that the file is in. Null when the file name has no folder.
VxOwnedString besideFile(VxStringRef file, VxStringRef path, VxRange partOfPath)
{
    uint32_t slash = 0;
    if (!VxStringLastIndexOfChar(file, '/', UINT32_MAX, VxStringOptions::Exact, slash))
        return nullptr;
    // The slash belongs to the folder: in "/a/b/main" the last one is at 4, so the range covers
    // the 5 characters "/a/b/", and "x.png" becomes "/a/b/x.png".
    const VxRange folder{0, slash + 1};
    return VxStringFormatted("%*@%*@", &folder, file, &partOfPath, path);
}

// Gives a range instead of a copy, for formatting with "%*@". In "./pics/a.png", with 12
// characters, it starts at 2 and is clamped to the 10 that remain.
VxRange withoutCurrentFolder(VxStringRef path)
{
    const bool hasPrefix = VxStringBeginsWithCString(path, "./", VxStringOptions::Exact) ||
                           VxStringBeginsWithCString(path, ".\\", VxStringOptions::Exact);
    return VxRange{hasPrefix ? 2u : 0u, UINT32_MAX}.clampedTo(VxStringGetLength(path));
}

bool isAbsolute(VxStringRef path)
{
    const VxTextView text = VxStringGetView(path);
    const uint32_t length = VxStringGetLength(path);
    // A slash in front, or a colon in second place as in "C:". The lengths are tested first, so an
    // empty path counts as relative.
    return (length > 0 && text[0] == '/') || (length > 1 && text[1] == ':');
}

} // namespace

void VxStack::setFileName(VxStringRef path)
{
    VxOwnedString normalized;
    // A path that cannot be normalized leaves the old file name in place.
    if (VxUtilNormalizePath(path, normalized))
        m_fileName = std::move(normalized);
}

// Joins the path to the folder of the stack's file. It fails for an empty path or a base without a
// folder, and resolved is then the empty string, not what it held before.
bool VxStack::resolveRelativePath(VxStringRef path, VxOwnedString& resolved) const
{
    VxStringRef base = m_fileName;
    // A substack without a file name of its own lives in the file of its main stack, so that one's
    // folder counts.
    if (VxStringIsEmpty(base) && getOwner() && getOwner()->isStack())
        base = getOwner()->getStack()->m_fileName;
    VxOwnedString joined = VxStringIsEmpty(path) ? nullptr : besideFile(base, path, withoutCurrentFolder(path));
    const bool succeeded = joined != nullptr;
    resolved = succeeded ? std::move(joined) : VxRetained(kVxEmptyString);
    return succeeded;
}

// Does not look at the stack's file at all: the folder is the current one of the process, and a
// leading "./" is dropped before joining.
VxOwnedString VxStack::resolveFromCurrentFolder(VxStringRef path)
{
    VxOwnedString folder;
    VxSystemGetCurrentFolder(folder);
    const VxRange rest = withoutCurrentFolder(path);
    return VxStringFormatted("%@/%*@", folder.get(), &rest, path);
}

// Writes one "name,path" line for each entry, without a line break at the end, in the form that
// setStackFiles reads.
VxOwnedString VxStack::getStackFilesAsString() const
{
    std::u16string lines;
    for (const VxStackFileEntry& entry : m_stackFiles) {
        if (!lines.empty())
            lines += u'\n';
        lines += VxStringConvertToUnicode(entry.stackName) + u',' + VxStringConvertToUnicode(entry.path);
    }
    return VxStringFromUTF16(lines);
}

// Replaces the whole list. Lines without a comma or with an empty path are dropped without an
// error, and the flag follows what is left, so it is off when no line was usable.
void VxStack::setStackFiles(VxStringRef lines)
{
    m_stackFiles.clear();
    for (const VxRange range : VxStringBreakIntoChunks(lines, '\n', VxStringOptions::Exact)) {
        VxOwnedString line;
        VxStackFileEntry entry;
        if (VxStringCopySubstring(lines, range, line.out()) &&
            VxStringDivideAtChar(line, ',', VxStringOptions::Exact, entry.stackName.out(), entry.path.out()) &&
            !VxStringIsEmpty(entry.path))
            m_stackFiles.push_back(std::move(entry));
    }
    setFlag(VxStackFlags::HasStackFiles, !m_stackFiles.empty());
}

// The first entry with the name wins, whatever its case. A relative path is taken from the folder
// of this stack's file; if the file name has no folder, it is returned as it was written. No entry
// gives an empty string.
VxOwnedString VxStack::getStackFileForName(VxStringRef name) const
{
    for (const VxStackFileEntry& entry : m_stackFiles) {
        if (!VxStringIsEqualTo(entry.stackName, name, VxStringOptions::CaselessNormalized))
            continue;
        const VxRange whole{0, VxStringGetLength(entry.path)};
        const VxOwnedString joined = isAbsolute(entry.path) ? nullptr : besideFile(m_fileName, entry.path, whole);
        return joined ? joined : entry.path;
    }
    return VxRetained(kVxEmptyString);
}

void VxStack::setScriptOnlyScript(VxStringRef script)
{
    setPropertyFromText(VxPropertyId::Script, script);
    m_isScriptOnly = true;
    // A script brings no cards along, so the stack gets one from the template.
    ensureCurrentCard();
    // No message will tell of a script that is already known not to parse, and without a user interface nothing else
    // would: the command line hears where it broke, as it does for a plain script.
    if (Vxnoui && getHandlerCache(VxHandlerCache::ParseFailed)) {
        // Cleared before parsing, so that the position printed is from this script, and again
        // afterwards, so that nothing stays behind for the next one to look at the list.
        Vxparseerrors.clear();
        if (!parseScript(false, true))
            Vxparseerrors.printFirstPosition("parsing");
        Vxparseerrors.clear();
    }
}

// Puts the script in place and tells whether it can be run: it must parse and have at least one
// handler. Either failure is reported to the command line, and no card is made then.
bool VxStack::checkScriptFile(VxStringRef script)
{
    replaceScriptText(script);
    if (!parseScript(false, true)) {
        Vxparseerrors.printFirstPosition("parsing");
        return false;
    }
    if (getHandlerList() == nullptr || !getHandlerList()->hasHandlers()) {
        std::fprintf(stderr, "%s: Script has no handlers\n", VxStringConvertToUTF8(Vxcommandpath).c_str());
        return false;
    }
    ensureCurrentCard();
    return true;
}
