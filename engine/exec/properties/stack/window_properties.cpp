// The properties of a stack that concern its window: its kind, size limits, title and state.

#include "engine/core/defined_above/screen_device.h"
#include "engine/drawing/redraw.h"
#include "engine/exec/context.h"
#include "engine/objects/properties/flag_accessors.h"
#include "engine/objects/properties/value_types.h"
#include "engine/objects/stack/screen_updates.h"
#include "engine/objects/stack/stack.h"
#include "engine/system/files.h"
#include "foundation/string.h"

#include <algorithm>

namespace VxExecErrors {
constexpr VxExecError BadDocumentFileName{882};
} // namespace VxExecErrors

namespace {

using Context = VxExecutionContext;
using Settings = VxWindowSettings;
using Limit = uint16_t Settings::*;

// Several words share a mode: shadow and roundrect stand for the same one as palette, and dialog
// and movable for the same one as modal. The mode does not tell which word was written.
constexpr VxExecEnumElement kStyles[] = {
    {"modeless", VxStackMode::Modeless}, {"palette", VxStackMode::Palette}, {"shadow", VxStackMode::Palette},
    {"roundrect", VxStackMode::Palette}, {"modal", VxStackMode::Modal},     {"dialog", VxStackMode::Modal},
    {"movable", VxStackMode::Modal},     {"sheet", VxStackMode::Sheet},     {"drawer", VxStackMode::Drawer, true},
    {"toplevel", VxStackMode::TopLevel},
};
constexpr VxExecEnumTypeInfo kStyleType{kStyles};

VxStackMode getStyle(const VxStack& stack)
{
    // The stack holds its style as an offset from kVxModeLessStyle, which is added back to get the
    // mode. A sum outside the range from Modeless to Sheet reads as TopLevel, so the order of
    // these enumerators matters.
    const auto mode = static_cast<VxStackMode>(stack.getStyle() + kVxModeLessStyle);
    return mode >= VxStackMode::Modeless && mode <= VxStackMode::Sheet ? mode : VxStackMode::TopLevel;
}

uint32_t getMode(const VxStack& stack)
{
    return static_cast<uint32_t>(stack.getMode());
}

// Gives a reference into the stack's own settings and not a copy, so it is good only as long as
// the stack and that setting are.
template<auto Field>
const auto& getSetting(const VxStack& stack)
{
    return stack.windowSettings().*Field;
}

void setResizable(VxStack& stack, bool resizable)
{
    // The flag is stored in either case, as changeFlag comes first. Only an open stack whose flag
    // did change has its window reopened.
    if (stack.changeFlag(VxStackFlags::Resizable, resizable) && stack.isOpen())
        stack.reopenWindow();
}

// A limit that passes the other one takes it along.
template<Limit minimum, Limit maximum>
void setMinimum(VxStack& stack, uint16_t size)
{
    Settings& settings = stack.windowSettings();
    settings.*minimum = size;
    // With limits of 100 and 300, a minimum of 400 raises the maximum to 400 as well. The minimum
    // is thus never left above the maximum.
    settings.*maximum = std::max(settings.*maximum, size);
    stack.sizeLimitsChanged();
}

template<Limit minimum, Limit maximum>
void setMaximum(VxStack& stack, uint16_t size)
{
    Settings& settings = stack.windowSettings();
    settings.*maximum = size;
    // The mirror of setMinimum: with limits of 100 and 300, a maximum of 50 lowers the minimum to
    // 50.
    settings.*minimum = std::min(settings.*minimum, size);
    // Called once both limits are settled, so that no pair with the minimum above the maximum is
    // passed on.
    stack.sizeLimitsChanged();
}

bool getIconic(const VxStack& stack)
{
    return stack.getState(VxStackState::Iconic);
}

void setTitle(VxStack& stack, VxStringRef title)
{
    stack.windowSettings().title = VxRetained(title);
    // The flag follows the text, so setting an empty title clears it. Other code that changes the
    // title has to keep the two in step, best by calling setTitle.
    stack.setFlag(VxStackFlags::HasTitle, !VxStringIsEmpty(title));
    stack.markTitle();
}

VxOwnedData getUnicodeTitle(Context& context, const VxStack& stack)
{
    // Encodes the same title that Label gives; there is no second copy to keep up to date.
    return VxInterfaceEncodeUnicode(context, stack.windowSettings().title);
}

void setUnicodeTitle(Context& context, VxStack& stack, VxDataRef data)
{
    // Data that cannot be decoded leaves the old title in place. Otherwise setTitle does the rest,
    // so the flag and the mark are handled as for Label.
    if (VxOwnedString title; VxInterfaceDecodeUnicode(context, data, title))
        setTitle(stack, title);
}

void setDocumentFileName(Context& context, VxStack& stack, VxStringRef path)
{
    VxOwnedString resolved = VxRetained(path);
    // An empty path is not resolved but stored as it is, which clears the name.
    if (!VxStringIsEmpty(path) && !VxSystemResolvePath(path, resolved))
        return context.throwError(VxExecErrors::BadDocumentFileName);
    // Reached only when the path was resolved or empty, so a bad path leaves the earlier name
    // standing.
    stack.windowSettings().documentFileName = std::move(resolved);
}

template<uint32_t trait>
bool getTrait(const VxStack& stack)
{
    return stack.getStackFlag(trait);
}

void setModifiedMark(VxStack& stack, bool modified)
{
    stack.setStackFlag(VxStackTraits::ModifiedMark, modified);
}

void setIgnoreMouseEvents(VxStack& stack, bool ignore)
{
    stack.setStackFlag(VxStackTraits::IgnoreMouseEvents, ignore);
    // Takes no value, so it has to come after the flag is set.
    stack.syncIgnoreMouseEvents();
}

uint32_t getScreen(const VxStack& stack)
{
    // The display nearest to the stack's rectangle, counted from 1: index 0 gives 1. When no
    // display is found the answer is 1 too.
    const VxDisplay* display = Vxscreen->getNearestDisplay(stack.getRect());
    return display ? display->index + 1 : 1;
}

uint32_t getWindowId(const VxStack& stack)
{
    // The window is asked for even when the stack is closed, so the property can be read at any
    // time.
    return Vxscreen->getWindowId(stack.getWindowEvenIfClosed());
}

// The same 0 for any stack, which is why it takes none.
uint32_t getPixmapId()
{
    return 0;
}

// Takes no stack: the lock belongs to the whole screen, whichever stack the property is set on.
// Unlocking also plays the effect, so it does more than undo the lock.
void setLockScreen(bool lock)
{
    lock ? VxRedrawLockScreen() : VxRedrawUnlockScreenAndPlayEffect();
}

std::optional<bool> getShowInvisibles(const VxStack& stack)
{
    // Inherit becomes no value, which keeps it apart from a plain false. What holds after
    // inheriting is answered by the effective row, through showsInvisibleObjects.
    const VxShowInvisibles setting = stack.getShowInvisibles();
    return setting == VxShowInvisibles::Inherit ? std::nullopt : std::optional(setting == VxShowInvisibles::Yes);
}

void setShowInvisibles(VxStack& stack, std::optional<bool> show)
{
    // The reverse of the getter: no value goes back to Inherit, so a value that was read can be
    // set again unchanged.
    stack.setShowInvisibles(!show ? VxShowInvisibles::Inherit : *show ? VxShowInvisibles::Yes : VxShowInvisibles::No);
}

using enum VxPropertyId;

// Rows with a getter alone can be read but not set. ShowInvisibles has two rows, one for the
// stack's own setting and one for what takes effect.
constexpr VxPropertyInfo kRows[] = {
    property<&getStyle, &VxStack::SetStyle>(Style, kStyleType),
    property<&getMode>(Mode),
    property<&VxGetFlag<VxStackFlags::Resizable>, &setResizable>(Resizable),
    property<&getSetting<&Settings::minWidth>, &setMinimum<&Settings::minWidth, &Settings::maxWidth>>(MinWidth),
    property<&getSetting<&Settings::maxWidth>, &setMaximum<&Settings::minWidth, &Settings::maxWidth>>(MaxWidth),
    property<&getSetting<&Settings::minHeight>, &setMinimum<&Settings::minHeight, &Settings::maxHeight>>(MinHeight),
    property<&getSetting<&Settings::maxHeight>, &setMaximum<&Settings::minHeight, &Settings::maxHeight>>(MaxHeight),
    property<&getTrait<VxStackTraits::Fullscreen>, &VxStack::SetFullscreen>(Fullscreen),

    property<&getIconic, &VxStack::SetIconic>(Iconic),
    property<&getSetting<&Settings::iconId>, &VxStack::SetIcon>(Icon),
    property<&getSetting<&Settings::title>, &setTitle>(Label),
    property<&getUnicodeTitle, &setUnicodeTitle>(UnicodeLabel),
    property<&getSetting<&Settings::documentFileName>, &setDocumentFileName>(DocumentFilename),
    property<&getTrait<VxStackTraits::ModifiedMark>, &setModifiedMark>(ModifiedMark),
    property<&getTrait<VxStackTraits::IgnoreMouseEvents>, &setIgnoreMouseEvents>(IgnoreMouseEvents),

    flagProperty<VxStackFlags::StartUpIconic>(StartUpIconic),
    flagProperty<VxStackFlags::WindowManagerPlace>(WindowManagerPlace),
    flagProperty<VxStackFlags::AlwaysBuffer>(AlwaysBuffer),
    flagProperty<VxStackFlags::DestroyStack>(DestroyStack),
    flagProperty<VxStackFlags::DestroyWindow>(DestroyWindow),
    flagProperty<VxStackFlags::FormatForPrinting>(FormatForPrinting),

    property<&getScreen>(Screen),
    property<&getWindowId>(WindowId),
    property<&getPixmapId>(PixmapId),
    property<&VxStack::getVScroll>(VScroll),
    property<&VxRedrawIsScreenLocked, &setLockScreen>(LockScreen),
    property<&getShowInvisibles, &setShowInvisibles>(ShowInvisibles).plain(),
    property<&VxObject::showsInvisibleObjects>(ShowInvisibles).effective(),

    withdrawn(ShowBorder),
    withdrawn(BorderWidth),
    withdrawn(Enabled),
    withdrawn(Disabled),
    withdrawn(ThreeD),
    withdrawn(LockLocation),
};

const VxPropertyRegistration kRegistration(Vxstackproperties, kRows);

} // namespace

VX_PROPERTY_HOME_ROWS(StackWindow, kRows);
