// The dispatcher's stacks, and the end of the message path.

#include "engine/objects/dispatcher.h"
#include "engine/exec/extensions/extensions.h"

#include "engine/controls/image/image.h"
#include "engine/controls/image/url_images.h"
#include "engine/core/defined_above/screen_device.h"
#include "engine/core/engine_state.h"
#include "engine/core/error_list.h"
#include "engine/core/exec_errors.h"
#include "engine/core/global_names.h"
#include "engine/core/machine_stack.h"
#include "engine/exec/externals/external.h"
#include "engine/objects/card.h"
#include "engine/objects/cursor.h"
#include "engine/objects/deletion_pool.h"
#include "engine/objects/message_path.h"
#include "engine/objects/script_lists.h"
#include "engine/objects/stack/stack.h"
#include "engine/system/code_modules.h"
#include "foundation/name.h"
#include "foundation/string.h"

#include <algorithm>

VxStackDispatcher::VxStackDispatcher() : VxObject(VxObjectType::None)
{
    setNameFromCString("dispatch");
    m_flags = 0;
    // Asks Vxdispatcher on each call instead of holding on to this object, so a lookup made while
    // there is no dispatcher just finds nothing.
    VxUtilModuleSetMappingLookup([](VxStringRef name, VxOwnedString& path) {
        return Vxdispatcher != nullptr && Vxdispatcher->lookupLibraryMapping(name, path);
    });
}

VxStackDispatcher::~VxStackDispatcher()
{
    // Members are destroyed in reverse order, which would leave the stacks, declared first, until
    // last. Clearing them here lets them go while the menu lists and the other members still
    // exist.
    m_mainStacks.clear();
}

bool VxStackDispatcher::recomputeFonts(const std::shared_ptr<VxFont>& parentFont, bool force)
{
    bool changed = VxObject::recomputeFonts(parentFont, force);
    // Comes after the dispatcher's own font is settled, which the stacks inherit. The |= does not
    // cut the loop short, so every stack is recomputed even when an earlier one has changed.
    for (VxStack& stack : m_mainStacks)
        changed |= stack.recomputeFonts(m_font, force);
    return changed;
}

// Messages

VxExecStatus VxStackDispatcher::handle(VxHandlerKind kind, VxNameRef message, VxArguments arguments, VxObject*)
{
    if (VxRecursionLimitReached()) {
        Vxexecerrors.add(VxExecErrors::RecursionLimit, 0, 0);
        Vxerrorobject = getHomeStack();
        return VxExecStatus::Error;
    }

    // Each group is asked only while the status lets the message go on, so the order decides who
    // wins: library stacks, back scripts, plug-ins, extensions.
    VxExecStatus status = Vxlibrarystacks.offer(kind, message, arguments);
    if (VxExecStatusContinues(status))
        status = VxExecStatusCombine(status, Vxbackscripts.offer(kind, message, arguments));
    if (m_externalHandlers && VxExecStatusContinues(status))
        status = VxExecStatusCombine(status, m_externalHandlers->handle(*this, kind, message, arguments));
    if (VxExecStatusContinues(status)) {
        // After a pass, only the failure of an extension changes the status.
        const VxExecStatus answer = VxExtensionCallHandler(message, arguments);
        // Pass followed by NotHandled stays Pass, while NotHandled followed by Normal becomes
        // Normal.
        if (status != VxExecStatus::Pass || answer == VxExecStatus::Error)
            status = answer;
    }

    if (status == VxExecStatus::NotHandled && Vxmessagemessages && Vxtarget.object)
        Vxtarget.object->sendMessageTrace(kind, message, false);
    return status;
}

// May say yes too often, but must not say no when handle would have an effect. That is why it is
// true at the recursion limit, where handle reports the error, and with Vxmessagemessages, where
// it sends the trace.
bool VxStackDispatcher::mayHandle(VxHandlerKind kind, VxNameRef message, const VxObject*)
{
    return VxRecursionLimitReached() || Vxlibrarystacks.mayHandle(kind, message) ||
           Vxbackscripts.mayHandle(kind, message) || m_externalHandlers != nullptr ||
           VxExtensionHasLibraryWithHandler(message) || Vxmessagemessages;
}

void VxStackDispatcher::sendStartUp()
{
    VxStack& stack = *Vxdefaultstack;
    // The startUp handler may delete the stack, whose flag is still to be cleared afterwards.
    // Vxdefaultstack must be set before this is called.
    const VxObjectPin pin(stack);
    stack.setStackFlag(VxStackTraits::StartingUp, true);
    stack.ensureCurrentCard().sendMessage(VxNames::StartUp);
    stack.setStackFlag(VxStackTraits::StartingUp, false);
}

// Main stacks

bool VxStackDispatcher::isMainStack(const VxObject* object) const
{
    return m_mainStacks.contains(object);
}

// The home stack belongs to the dispatcher, and the other main stacks belong to the home stack.
VxObject& VxStackDispatcher::getOwnerOfMainStacks()
{
    return m_mainStacks.empty() ? static_cast<VxObject&>(*this) : *getHomeStack();
}

VxStack& VxStackDispatcher::addMainStack(std::unique_ptr<VxStack> stack)
{
    // The owner is chosen before the stack joins the list. Afterwards, a first stack would be the
    // home stack already and become its own owner.
    stack->setOwner(&getOwnerOfMainStacks());
    return m_mainStacks.append(std::move(stack));
}

std::unique_ptr<VxStack> VxStackDispatcher::removeMainStack(VxStack& stack)
{
    // Noted before the stack is taken out, since the next one is the home stack from then on.
    const bool wasHome = &stack == getHomeStack();
    std::unique_ptr<VxStack> removed = m_mainStacks.take(stack);
    if (wasHome) {
        // With A, B and C, removing A gives B to the dispatcher and C to B.
        for (VxStack& other : m_mainStacks)
            other.setOwner(&other == getHomeStack() ? static_cast<VxObject*>(this) : getHomeStack());
    }
    return removed;
}

void VxStackDispatcher::destroyStack(VxStack& stack)
{
    std::unique_ptr<VxStack> removed = removeMainStack(stack);
    if (!removed)
        return;
    // The base goes first, because the default stack falls back on it. The stack is out of the
    // list by now, so getHomeStack gives a remaining one, or null if it was the last.
    if (Vxbasedefaultstack == &stack)
        Vxbasedefaultstack = getHomeStack();
    if (Vxdefaultstack == &stack)
        Vxdefaultstack = Vxbasedefaultstack;
    // A pinned stack waits in the pool; any other is destroyed when this method returns.
    if (VxObjectPin::delaysDestructionOf(stack))
        VxDeletionPoolQueue(std::move(removed));
}

VxOwnedString VxStackDispatcher::getMainStackNames() const
{
    // The runtime's own are no stacks of the application, which would otherwise save them along with its own.
    std::u16string names;
    for (const VxStack& stack : m_mainStacks) {
        if (isRuntimeStack(stack))
            continue;
        if (&stack != getHomeStack())
            names += u'\n';
        names += VxStringConvertToUnicode(stack.getNameForm(VxNameForm::ShortName));
    }
    return VxStringFromUTF16(names);
}

bool VxStackDispatcher::forEachStack(const std::function<bool(VxStack&)>& callback) const
{
    // Walks a snapshot, so the callback may add or remove stacks. Those destroyed meanwhile are
    // skipped, and those added are not visited.
    return std::ranges::all_of(m_mainStacks.snapshot(),
                               [&](const auto& stack) { return !stack || stack->visitStackAndSubstacks(callback); });
}

void VxStackDispatcher::forgetStandardCursors()
{
    for (VxPlatformCursor** cursor : {&Vxcursor, &Vxdefaultcursor}) {
        // Only a cursor from the standard set is dropped; any other stays in use.
        if (std::ranges::find(Vxcursors, *cursor) != Vxcursors.end())
            *cursor = nullptr;
    }
    forEachStack([](VxStack& stack) {
        stack.forgetStandardCursor();
        return true;
    });
}

// Lookups

VxStack* VxStackDispatcher::findStackById(uint32_t altId) const
{
    for (VxStack& stack : m_mainStacks) {
        if (VxStack* found = stack.findSubstackById(altId))
            return found;
    }
    return nullptr;
}

VxStack* VxStackDispatcher::findStackForWindow(VxPlatformWindow* window) const
{
    // Without this, null would match a stack that has no window.
    if (window == nullptr)
        return nullptr;
    VxStack* found = nullptr;
    // Returns false once it has a match, which stops forEachStack. The loop over menus and popups,
    // which are not main stacks, uses it as well and ignores the answer.
    const auto lacksWindow = [&](VxStack& stack) {
        if (stack.getWindowEvenIfClosed() == window)
            found = &stack;
        return found == nullptr;
    };
    forEachStack(lacksWindow);
    for (const auto* stacks : {&m_menuStacks, &m_popupStacks}) {
        for (size_t index = 0; found == nullptr && index < stacks->size(); ++index)
            lacksWindow(*(*stacks)[index]);
    }
    return found;
}

VxStack* VxStackDispatcher::findStackByWindowId(uint32_t windowId) const
{
    return findStackForWindow(Vxscreen->getWindowWithId(windowId));
}

VxObject* VxStackDispatcher::findObjectById(VxObjectType type, uint32_t id) const
{
    for (VxStack& stack : m_mainStacks) {
        if (VxObject* found = stack.findObjectByIdInFamily(type, id))
            return found;
    }
    return nullptr;
}

VxObject* VxStackDispatcher::findObjectByName(VxObjectType type, VxNameRef name)
{
    for (VxStack& stack : m_mainStacks) {
        if (VxObject* found = stack.findObjectByNameInFamily(type, name))
            return found;
    }
    // An image that no stack has under this name may still be one known by its URL.
    return type == VxObjectType::Image ? VxImageFindByUrl(name) : nullptr;
}

// Menus and popups

void VxStackDispatcher::setActiveMenu(VxObject& object)
{
    m_activeMenu = &object;
    // The menu has the mouse from now on, so the card must not go on counting the button as
    // pressed.
    if (VxCard* card = object.getCard())
        card->focus().mousePressed = false;
}

void VxStackDispatcher::closeActiveMenu()
{
    if (m_activeMenu)
        m_activeMenu->closeMenu(true, true);
}

void VxStackDispatcher::addMenuStack(VxStack& stack)
{
    // The list holds a bare pointer that findStackForWindow follows, so the stack must be removed
    // before it is destroyed. The same goes for popups.
    m_menuStacks.push_back(&stack);
}

void VxStackDispatcher::removeMenuStack(const VxStack& stack)
{
    std::erase(m_menuStacks, &stack);
}

void VxStackDispatcher::addPopupStack(VxStack& stack)
{
    m_popupStacks.push_back(&stack);
}

void VxStackDispatcher::removePopupStack(const VxStack& stack)
{
    std::erase(m_popupStacks, &stack);
}

bool VxStackDispatcher::isPopupStack(const VxStack& stack) const
{
    return std::ranges::find(m_popupStacks, &stack) != m_popupStacks.end();
}

// Libraries

bool VxStackDispatcher::loadExternal(VxStringRef name)
{
    VxNoteMessagePathChange();
    // The list is out of its member while it loads, and goes back only if it holds something. So a
    // failed first load leaves null, which mayHandle reads as no plug-ins, and a failed later one
    // keeps those loaded before.
    auto list = m_externalHandlers ? std::move(m_externalHandlers) : std::make_unique<VxExternalHandlerList>();
    const bool loaded = list->loadExternal(name);
    if (!list->isEmpty())
        m_externalHandlers = std::move(list);
    return loaded;
}

void VxStackDispatcher::addLibraryMapping(VxStringRef text)
{
    VxOwnedString library;
    VxOwnedString path;
    // Text without a colon is ignored.
    if (VxStringDivideAtChar(text, ':', VxStringOptions::Exact, library.out(), path.out()))
        m_libraryMappings.push_back({std::move(library), std::move(path)});
}

bool VxStackDispatcher::lookupLibraryMapping(VxStringRef name, VxOwnedString& path) const
{
    // Searched from the end, so a later mapping of the same name replaces an earlier one.
    const auto latest = std::find_if(m_libraryMappings.rbegin(), m_libraryMappings.rend(), [&](const auto& mapping) {
        return VxStringIsEqualTo(mapping.name, name, VxStringOptions::CaselessNormalized);
    });
    // A latest mapping with an empty path cancels the earlier ones, as the search does not go on
    // past it. The caller's path is left unchanged on failure.
    if (latest == m_libraryMappings.rend() || VxStringIsEmpty(latest->path))
        return false;
    path = latest->path;
    return true;
}
