// The settings of a stack that reach beyond their own value: into its window, its mode, or the behaviours it holds.

#include "engine/core/defined_above/screen_device.h"
#include "engine/core/global_names.h"
#include "engine/core/values/value_context.h"
#include "engine/media/player.h"
#include "engine/objects/object_errors.h"
#include "engine/objects/parent_script.h"
#include "engine/objects/stack/stack.h"
#include "engine/objects/stack/stack_list.h"
#include "foundation/name.h"
#include "foundation/string.h"

#include <algorithm>

namespace VxExecErrors {
// Stores new settings of a stack and carries the change on to what depends on it. A closed stack
// mostly just keeps the value, while an open one has its window resized, reopened, hidden or shown
// to match. Mode and flags are stored before the window work, because the title, the cursor and
// the menubar are worked out from them. Title changes are only marked, and a later screen update
// writes them.
constexpr VxExecError StackIdTooLow{557};
} // namespace VxExecErrors

void VxStack::SetId(VxValueContext& context, uint32_t id)
{
    // Ids can only grow: a lower one is an error, and the id that the stack already has does
    // nothing, so no message is sent for it.
    if (id < m_id)
        context.throwError(VxExecErrors::StackIdTooLow);
    else if (id > m_id)
        sendMessageWithNumbers(VxNames::IdChanged, {std::exchange(m_id, id), id});
}

// A comma would end the name in the stackFiles.
void VxStack::SetName(VxValueContext& context, VxStringRef text)
{
    VxOwnedString name;
    // The copy is needed because the replacement works in place. If either step fails, the stack
    // still has its old name.
    if (!VxStringMutableCopy(VxStringIsEmpty(text) ? VxSTR("Untitled") : text, name.out()) ||
        !VxStringFindAndReplaceChar(name, ',', '_', VxStringOptions::Exact))
        return context.setError();

    const VxObjectPin pin(*this);
    // Kept alive here, since the next line replaces the name that the object holds and the
    // comparison below still needs the old one.
    const VxOwnedName oldName = VxRetained(getName());
    VxObject::SetName(context, name);
    markTitle();
    // Behaviours know their stack by its name: those that named the old one lose it, and those that name the new one
    // may find it now.
    if (!hasName(oldName)) {
        VxParentScript::unlinkStack(*this);
        VxParentScript::resolveInStack(*this);
    }
}

void VxStack::SetFileName(VxValueContext& context, VxStringRef path)
{
    if (m_isSubstack)
        return context.throwError(VxExecErrors::NotAMainStack);
    m_fileName = VxRetained(path);
}

void VxStack::SetVisible(bool visible)
{
    const VxObjectPin pin(*this);
    VxObject::SetVisible(visible);
    if (!isOpen() || getState(VxStackState::Closing))
        return;
    if (isVisible()) {
        // Has to come before showWindow, which writes the title only if it is marked as changed.
        markTitle();
        showWindow();
    } else {
        hideWindow();
    }
}

void VxStack::SetBlendLevel(uint16_t level)
{
    VxObject::SetBlendLevel(level);
    syncWindowOpacity();
}

// A sheet is stored as a modal dialog.
void VxStack::SetStyle(VxStackMode style)
{
    // Sheet (6) is clamped to Modal (5) and stored as 3, while TopLevel (1) is raised to
    // LockedTopLevel (2) and stored as 0.
    const VxStackMode stored = std::clamp(style, VxStackMode::LockedTopLevel, VxStackMode::Modal);
    m_flags = (m_flags & ~VxStackFlags::StyleMask) | (static_cast<uint32_t>(stored) - kVxModeLessStyle);
    if (isOpen()) {
        m_mode = resolveMode(VxStackMode::TopLevel);
        reopenWindow();
    }
}

void VxStack::SetCantModify(bool cantModify)
{
    if (!changeFlag(VxStackFlags::CantModify, cantModify) || !isOpen())
        return;
    // Only the two toplevel modes depend on whether the stack can be modified; a palette or a
    // dialog keeps its mode.
    if (m_mode == VxStackMode::TopLevel || m_mode == VxStackMode::LockedTopLevel)
        m_mode = resolveMode(VxStackMode::TopLevel);
    const VxObjectPin pin(*this);
    stopEditingBackground();
    markTitle();
    resetCursor(true);
    Vxstacks.moveToTop(this);
}

void VxStack::SetDecorations(std::optional<uint16_t> decorations)
{
    const uint16_t word = decorations.value_or(VxDecorations::Default);
    // Exchanged ahead of the test below, so that the word is stored whatever the flag does. Giving
    // the default word explicitly still counts as a change, because the flag goes from clear to
    // set.
    const bool wordChanged = std::exchange(m_windowSettings.decorations, word) != word;
    if (!changeFlag(VxStackFlags::CustomDecorations, decorations.has_value()) && !wordChanged)
        return;
    if (isOpen()) {
        reopenWindow();
    } else if (hasWindow()) {
        // A closed stack can still have a window with the old decorations. It is dropped, and the
        // title is marked so that the next window gets one.
        destroyWindow();
        markTitle();
    }
}

void VxStack::SetIconic(bool iconic)
{
    if (iconic == getState(VxStackState::Iconic))
        return;
    setIconicState(iconic);
    if (VxPlatformWindow* window = getWindow())
        iconic ? Vxscreen->iconifyWindow(window) : Vxscreen->uniconifyWindow(window);
}

// A closed stack keeps the icon that it has; an open one takes up the new image at once.
void VxStack::SetIcon(uint32_t imageId)
{
    if (!isOpen() || imageId == m_windowSettings.iconId)
        return;
    m_windowSettings.iconId = imageId;
    // The member is cleared before the icon closes, so nothing that runs during the close finds it
    // there.
    if (m_openIcon)
        std::exchange(m_openIcon, nullptr)->close();
    openIcon();
}

void VxStack::SetFullscreen(bool fullscreen)
{
    if (!setStackFlag(VxStackTraits::Fullscreen, fullscreen))
        return;
    const VxObjectPin pin(*this);
    // Going fullscreen remembers the present rectangle and leaving brings it back. A copy is
    // passed because setRect assigns m_restoreRect while it still reads its argument.
    if (fullscreen)
        m_restoreRect = m_rect;
    else
        setRect(VxRectangle(m_restoreRect));
    if (isOpen())
        reopenWindow();
}

void VxStack::SetMenubar(VxNameRef name)
{
    // Names that differ only in case count as equal, so the old spelling stays.
    if (VxNameIsEqualToCaseless(name, m_windowSettings.menubar))
        return;
    m_windowSettings.menubar = VxRetained(name);
    setFlag(VxStackFlags::HasMenubar, !VxNameIsEmpty(name));
    if (isOpen()) {
        applyWindowRect();
        updateMenubar();
        redrawAll();
    }
}

void VxStack::SetEditMenus(bool editMenus)
{
    if (changeState(VxStackState::EditMenus, editMenus) && isOpen()) {
        applyWindowRect();
        updateMenubar();
    }
}

void VxStack::sizeLimitsChanged()
{
    if (isOpen())
        applyWindowRect();
}

void VxStack::viewSettingsChanged()
{
    applyWindowRect();
    // Comes before redrawAll, which flushes the tile cache if there is one.
    configureTileCache();
    VxPlayersSyncScaleFactor(*this);
    redrawAll();
}
