// Finding the stack, or the file, that a name stands for.

#include "engine/core/engine_state.h"
#include "engine/core/invocation.h"
#include "engine/core/secure_mode.h"
#include "engine/objects/dispatcher.h"
#include "engine/objects/stack/stack.h"
#include "engine/system/files.h"
#include "engine/system/system.h"
#include "foundation/name.h"
#include "foundation/string.h"
#include "foundation/unicode/locale.h"

#include <algorithm>
#include <string_view>

namespace {

// "My Stack" is looked for as "my_stack".
VxOwnedString toFileName(VxStringRef stackName)
{
    // The slash is among these, so the result is a single file name and cannot lead into a folder:
    // "A/B" becomes "a_b".
    constexpr std::u16string_view kAwkward = u"\r\n\t *?<>/\\()[]{}|'`\"";
    VxOwnedString lowered;
    // If the name cannot be copied or lowered, it is used as it is, with its awkward characters.
    if (!VxStringMutableCopy(stackName, lowered.out()) || !VxStringLowercase(lowered, kVxBasicLocale))
        return VxRetained(stackName);
    std::u16string name = VxStringConvertToUnicode(lowered);
    for (char16_t& unit : name) {
        if (kAwkward.find(unit) != std::u16string_view::npos)
            unit = u'_';
    }
    return VxStringFromUTF16(name);
}

// A variable that is not set reads as empty, and appendFolderList then adds nothing.
std::u16string environmentText(VxStringRef variable)
{
    VxOwnedString value;
    return VxSystemGetEnv(variable, value) ? VxStringConvertToUnicode(value) : std::u16string();
}

// An empty entry stands for the root folder.
void appendFolderList(std::vector<std::u16string>& folders, const std::u16string& list)
{
    // The list /a::/b gives /a, an empty entry and /b, and a colon at the end gives one more empty
    // entry. The check for an empty list keeps an unset variable from adding the root folder.
    for (size_t start = 0; !list.empty() && start <= list.size();) {
        const size_t end = std::min(list.find(u':', start), list.size());
        folders.push_back(list.substr(start, end - start));
        start = end + 1;
    }
}

// The stacks that the runtime carries, in lib/norvane/stacks beside the program's folder, each in the file of its name.
bool isRuntimeStackName(VxNameRef name)
{
    return VxNameIsEqualToCaseless(name, VxNAME("Answer Dialog")) ||
           VxNameIsEqualToCaseless(name, VxNAME("Ask Dialog"));
}

} // namespace

// Substacks of the runtime's stacks come last, so a stack of the application wins over one of the
// same name there, even if it must first be loaded from a file.
VxStack* VxStackDispatcher::findStackByName(VxNameRef name)
{
    if (name == nullptr || VxNameIsEmpty(name))
        return nullptr;
    if (VxStack* found = findApplicationStack(name))
        return found;
    for (const VxHandleOf<VxStack>& stack : m_runtimeStacks) {
        // A handle is empty once its stack is gone, and stays in the list until findRuntimeStack
        // sweeps it out.
        if (VxStack* found = stack ? stack->findSubstackByName(name) : nullptr)
            return found;
    }
    return nullptr;
}

// Goes from cheap to costly: the stacks in memory, the stack files that they list, then files
// named after the stack. For "My Stack" the last step tries My Stack, my_stack.vx and
// my_stack.amb, in that order.
VxStack* VxStackDispatcher::findApplicationStack(VxNameRef name)
{
    for (VxStack& stack : m_mainStacks) {
        if (isRuntimeStack(stack))
            continue;
        if (VxStack* found = stack.findSubstackByName(name))
            return found;
    }
    // The rest reads stack files from the disk, and so would let a script in secure mode open any of them.
    if (!VxSecureModeCanAccessDisk())
        return nullptr;
    // Looking through stack files can load a stack and so change m_mainStacks. The loop therefore
    // walks a snapshot and checks that each stack is still there.
    for (const auto& stack : m_mainStacks.snapshot()) {
        if (VxStack* found = stack && !isRuntimeStack(*stack.get()) ? stack->findStackThroughStackFiles(name) : nullptr)
            return found;
    }
    if (VxStack* loaded = loadFile(VxNameGetString(name)))
        return loaded;

    const VxOwnedString fileName = toFileName(VxNameGetString(name));
    VxStack* loaded = loadFile(VxStringFormatted("%@.vx", fileName.get()));
    return loaded ? loaded : loadFile(VxStringFormatted("%@.amb", fileName.get()));
}

// Loads a runtime stack when it is first asked for and afterwards finds it in m_runtimeStacks.
VxStack* VxStackDispatcher::findRuntimeStack(VxNameRef name)
{
    if (name == nullptr || VxNameIsEmpty(name))
        return nullptr;
    // Must come first, as the loop below uses every handle without checking it.
    std::erase_if(m_runtimeStacks, [](const VxHandleOf<VxStack>& stack) { return !stack; });
    for (const VxHandleOf<VxStack>& stack : m_runtimeStacks) {
        if (VxNameIsEqualToCaseless(stack->getName(), name))
            return stack.get();
    }
    // Without windows nobody could answer them, and secure mode refuses every stack file.
    if (Vxnoui || !VxSecureModeCanAccessDisk())
        return nullptr;
    if (!isRuntimeStackName(name))
        return nullptr;

    VxOwnedString path;
    // For "Ask Dialog" the file is ask_dialog.amb. The path goes up from the program's folder and
    // is resolved before the file is opened.
    const VxOwnedString wanted = VxStringFormatted("%@/../lib/norvane/stacks/%@.amb", VxEngineCopyFolder().get(),
                                                   toFileName(VxNameGetString(name)).get());
    if (!VxSystemResolvePath(wanted, path))
        return nullptr;
    const VxOwnedFile file = VxSystemOpenFile(path, VxFileMode::Read);
    VxStack* stack = file ? loadFromStream(path, VxNameGetString(name), *file) : nullptr;
    // From here on isRuntimeStack knows the stack, and findApplicationStack passes over it.
    if (stack)
        m_runtimeStacks.emplace_back(stack);
    return stack;
}

bool VxStackDispatcher::isRuntimeStack(const VxStack& stack) const
{
    return std::ranges::any_of(m_runtimeStacks, [&](const VxHandleOf<VxStack>& each) { return each == &stack; });
}

void VxStackDispatcher::setSearchFolders(VxStringRef startUpFolder, VxStringRef engineFolder)
{
    m_startUpFolder = VxRetained(startUpFolder);
    m_engineFolder = VxRetained(engineFolder);
}

// The order is the order of search: start-up folder, engine folder, VxPATH, PATH, then the home
// folder and two folders in it. The environment is read at each call, so a changed variable counts
// from the next search on.
std::vector<std::u16string> VxStackDispatcher::getSearchFolders() const
{
    std::vector<std::u16string> folders;
    for (const VxStringRef folder : {m_startUpFolder.get(), m_engineFolder.get()}) {
        // An empty folder is left out, since loadFile would make the root folder of it.
        if (!VxStringIsEmpty(folder))
            folders.push_back(VxStringConvertToUnicode(folder));
    }
    appendFolderList(folders, environmentText(VxSTR("VxPATH")));
    appendFolderList(folders, environmentText(VxSTR("PATH")));

    if (std::u16string home = environmentText(VxSTR("HOME")); !home.empty()) {
        // loadFile adds a slash of its own. /home/u/ becomes /home/u, and / becomes empty, which
        // still leads to the root.
        if (home.back() == u'/')
            home.pop_back();
        folders.insert(folders.end(), {home, home + u"/stacks", home + u"/components"});
    }
    return folders;
}

// Tries the name as given, then its last part alone, then that part in each search folder.
VxStack* VxStackDispatcher::loadFile(VxStringRef name)
{
    const std::u16string text = VxStringConvertToUnicode(name);
    // Without a slash rfind gives npos, and npos + 1 is 0, so the leaf is the whole name. a/b.vx
    // gives b.vx, and a name that ends in a slash gives nothing to look for.
    const std::u16string leaf = text.substr(text.rfind(u'/') + 1);
    if (leaf.empty())
        return nullptr;

    std::vector<std::u16string> candidates{text, leaf};
    for (const std::u16string& folder : getSearchFolders()) {
        std::u16string& candidate = candidates.emplace_back(folder);
        candidate += u'/';
        candidate += leaf;
    }
    for (const std::u16string& candidate : candidates) {
        VxOwnedString path;
        if (!VxSystemResolvePath(VxStringFromUTF16(candidate), path))
            continue;
        // The first file that opens settles the search. If it turns out not to hold a stack, the
        // later candidates are not tried.
        if (const VxOwnedFile file = VxSystemOpenFile(path, VxFileMode::Read))
            return loadFromStream(path, name, *file);
    }
    return nullptr;
}
