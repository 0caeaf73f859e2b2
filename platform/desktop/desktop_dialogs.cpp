// The system's file and colour choosers, as the desktop device shows them, and the desktop's icons that the runtime's
// own dialogs show. The engine keeps running while a chooser is up: the device waits with dispatching on until the
// chooser is done.

#include "engine/core/engine_state.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/stack/stack.h"
#include "engine/system/files.h"
#include "foundation/string.h"
#include "platform/desktop/desktop_device.h"
#include "platform/input/backend_link.h"
#include "platform/windows/platform_window.h"

#include <algorithm>

namespace {

// The chooser's answer ends the wait at once; scripts, timers and other windows run meanwhile.
constexpr double kChooserSlice = 10;

std::string utf8(VxStringRef text)
{
    return text ? VxStringConvertToUTF8(text) : std::string();
}

std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t end; (end = text.find(separator, start)) != std::string::npos; start = end + 1)
        parts.push_back(text.substr(start, end - start));
    parts.push_back(text.substr(start));
    return parts;
}

// A type entry is "tag|extensions|types", the lists comma-separated, "*" for anything. Four-letter type codes mean
// nothing to the files here, so an entry with only those shows every file.
VxBackendFileFilter filterOf(const std::string& entry)
{
    const std::vector<std::string> parts = split(entry, '|');
    VxBackendFileFilter filter{parts[0], {}};
    if (parts.size() >= 2) {
        for (const std::string& extension : split(parts[1], ',')) {
            if (extension == "*") {
                filter.extensions.clear();
                break;
            }
            if (!extension.empty())
                filter.extensions.push_back(extension);
        }
    }
    if (filter.label.empty()) {
        for (const std::string& extension : filter.extensions)
            filter.label += (filter.label.empty() ? "*." : ", *.") + extension;
        if (filter.label.empty())
            filter.label = "*";
    }
    return filter;
}

bool isFolder(const std::string& path)
{
    return VxSystemPathExists(VxStringFromUTF8(path), false);
}

// A symbolic link that the user picked stands for the file that it leads to; one that leads nowhere stays as it is.
std::string followLink(const std::string& path)
{
    VxOwnedString target;
    return VxSystemResolveAlias(VxStringFromUTF8(path), target) ? VxStringConvertToUTF8(target) : path;
}

// The window that a dialog shown as a sheet belongs to.
VxWindowPeer* sheetOwner()
{
    for (VxStack* stack : {Vxdefaultstack, Vxtopstack}) {
        VxPlatformWindow* window = stack ? stack->getWindow() : nullptr;
        if (window && window->isVisible())
            return window->getPeer();
    }
    return nullptr;
}

VxBackendFileAction actionOf(const VxFileDialogRequest& request)
{
    switch (request.kind) {
    case VxFileDialogKind::Folder: return VxBackendFileAction::Folder;
    case VxFileDialogKind::Save: return VxBackendFileAction::Save;
    case VxFileDialogKind::Open: break;
    }
    return request.flags & VxFileDialogFlags::Several ? VxBackendFileAction::OpenSeveral : VxBackendFileAction::Open;
}

template<typename Choice>
void waitUntilDone(const VxChooserPeer<Choice>& chooser)
{
    while (!chooser.isDone() && !Vxquit)
        Vxscreen->wait(kChooserSlice, true, true);
}

} // namespace

bool VxDesktopScreenDevice::showFileDialog(const VxFileDialogRequest& request, VxFileDialogReply& reply)
{
    VxBackendFileRequest chooser;
    chooser.action = actionOf(request);
    const std::string title = utf8(request.title), prompt = utf8(request.prompt);
    chooser.title = title.empty() ? prompt : title;
    chooser.message = title.empty() ? std::string() : prompt;

    // A path with a slash, which the engine has made absolute, gives the folder; a save dialog proposes its name.
    const std::string path = utf8(request.initialPath);
    if (const size_t slash = path.rfind('/'); slash != std::string::npos) {
        const bool namesFolder = isFolder(path);
        chooser.folder = namesFolder ? path : path.substr(0, std::max<size_t>(slash, 1));
        if (!namesFolder)
            chooser.name = path.substr(slash + 1);
    } else {
        chooser.name = path;
    }
    if (chooser.action != VxBackendFileAction::Save)
        chooser.name.clear();
    // Filters of type codes alone would hide every file, so only the types' extensions filter.
    for (const VxOwnedString& type : request.types)
        chooser.filters.push_back(filterOf(VxStringConvertToUTF8(type)));
    if (request.flags & VxFileDialogFlags::AsSheet)
        chooser.owner = sheetOwner();

    const std::unique_ptr<VxChooserPeer<VxBackendFileChoice>> peer = Vxbackend->showFileChooser(chooser);
    if (!peer)
        return false;
    waitUntilDone(*peer);
    const std::optional<VxBackendFileChoice> choice = peer->getChoice();
    if (!choice || choice->paths.empty())
        return true;
    // Several files and a folder come back with their links followed; a single file comes back as it was picked.
    const bool follows =
        chooser.action == VxBackendFileAction::OpenSeveral || chooser.action == VxBackendFileAction::Folder;
    std::string paths;
    for (const std::string& chosen : choice->paths) {
        // A name with a line feed in it cannot be told apart from two names.
        if (chosen.find('\n') == std::string::npos)
            paths += (paths.empty() ? "" : "\n") + (follows ? followLink(chosen) : chosen);
    }
    if (paths.empty())
        return true;
    reply.paths = VxStringFromUTF8(paths);
    if (choice->filter >= 0 && static_cast<size_t>(choice->filter) < chooser.filters.size()) {
        const std::string tag = split(VxStringConvertToUTF8(request.types[choice->filter]), '|')[0];
        reply.type = VxStringFromUTF8(tag);
    }
    return true;
}

std::optional<std::string> VxDesktopScreenDevice::loadThemeIcon(const char* name, uint16_t size)
{
    return Vxbackend->loadThemeIcon(name, size);
}

bool VxDesktopScreenDevice::showColorDialog(const VxColor& initial, bool asSheet, std::optional<VxColor>& chosen)
{
    const uint32_t rgb = (initial.red >> 8) << 16 | (initial.green >> 8) << 8 | initial.blue >> 8;
    const std::unique_ptr<VxChooserPeer<uint32_t>> peer =
        Vxbackend->showColorChooser(rgb, std::string(), asSheet ? sheetOwner() : nullptr);
    if (!peer)
        return false;
    waitUntilDone(*peer);
    if (const std::optional<uint32_t> color = peer->getChoice()) {
        const auto wide = [](uint32_t byte) { return static_cast<uint16_t>((byte & 0xFF) * 0x101); };
        chosen = VxColorFromComponents(wide(*color >> 16), wide(*color >> 8), wide(*color));
    }
    return true;
}

bool VxDesktopScreenDevice::showPrintDialog(bool pageSetup, bool asSheet, VxPrintDialogSettings& settings,
                                            bool& accepted)
{
    // A window carries one print sheet at a time: a second one while the first is up is a cancel.
    static std::vector<VxWindowPeer*> ownersWithSheets;
    VxWindowPeer* owner = asSheet ? sheetOwner() : nullptr;
    if (owner && std::ranges::find(ownersWithSheets, owner) != ownersWithSheets.end()) {
        accepted = false;
        return true;
    }
    const std::unique_ptr<VxChooserPeer<VxPrintDialogSettings>> peer =
        Vxbackend->showPrintDialog(pageSetup, settings, owner);
    if (!peer)
        return false;
    if (owner)
        ownersWithSheets.push_back(owner);
    waitUntilDone(*peer);
    if (owner)
        ownersWithSheets.erase(std::ranges::find(ownersWithSheets, owner));
    const std::optional<VxPrintDialogSettings> chosen = peer->getChoice();
    accepted = chosen.has_value();
    if (chosen)
        settings = *chosen;
    return true;
}

bool VxDesktopScreenDevice::showOptionsDialog(const std::string& title, std::vector<VxOptionsDialogField>& fields,
                                              bool& accepted)
{
    const std::unique_ptr<VxChooserPeer<std::vector<uint32_t>>> peer =
        Vxbackend->showOptionsDialog(title, fields, sheetOwner());
    if (!peer)
        return false;
    waitUntilDone(*peer);
    const std::optional<std::vector<uint32_t>> chosen = peer->getChoice();
    accepted = chosen && chosen->size() == fields.size();
    if (accepted)
        for (size_t index = 0; index < fields.size(); ++index)
            if ((*chosen)[index] < fields[index].choices.size())
                fields[index].chosen = (*chosen)[index];
    return true;
}
