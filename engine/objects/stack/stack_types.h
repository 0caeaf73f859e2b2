// The modes, flag bits and small records of a stack.

#pragma once

#include "engine/core/util/geometry.h"
#include "engine/objects/object_appearance.h"
#include "engine/text/link_attributes.h"
#include "foundation/value.h"

#include <cstdint>

// The kind of window that a stack is opened in.
enum class VxStackMode : uint8_t {
    Closed = 0,
    TopLevel = 1,
    LockedTopLevel = 2,
    Modeless = 3,
    Palette = 4,
    Modal = 5,
    Sheet = 6,
    Pulldown = 7,
    Popup = 8,
    Option = 9,
    Cascade = 10,
    ComboBox = 11,
    Iconic = 12, // Only ever reported.
    Drawer = 13,
    Tooltip = 14,
    Centered = 15,
    Default = 16, // The mode that the stack is open in, or else the one that its style stands for.
};

// A style other than toplevel is stored as its mode less this.
constexpr uint32_t kVxModeLessStyle = 2;

// Bits of the flag word.
namespace VxStackFlags {
constexpr uint32_t StyleMask = 0x00000007; // 0 is toplevel.
constexpr uint32_t HasLinkAttributes = 0x00000020;
constexpr uint32_t CantDelete = 0x00004000;
constexpr uint32_t AlwaysBuffer = 0x00008000;
constexpr uint32_t CantAbort = 0x00010000;
constexpr uint32_t HasMenubar = 0x00020000;
constexpr uint32_t CantModify = 0x00040000;
constexpr uint32_t DynamicPaths = 0x00080000;
constexpr uint32_t WindowManagerPlace = 0x00100000;
constexpr uint32_t CustomDecorations = 0x00200000;
constexpr uint32_t HcAddressing = 0x00400000;
constexpr uint32_t HcStack = 0x00800000;
constexpr uint32_t Resizable = 0x01000000;
constexpr uint32_t HasTitle = 0x02000000;
constexpr uint32_t StartUpIconic = 0x04000000;
constexpr uint32_t FormatForPrinting = 0x08000000;
constexpr uint32_t DestroyWindow = 0x10000000;
constexpr uint32_t DestroyStack = 0x20000000;
constexpr uint32_t HasStackFiles = 0x80000000;
} // namespace VxStackFlags

// Bits of the state word.
namespace VxStackState {
constexpr uint32_t Moved = 0x00002000;
constexpr uint32_t MarkedFilter = 0x00004000;
constexpr uint32_t TitleChanged = 0x00008000;
constexpr uint32_t Suspended = 0x00010000;
constexpr uint32_t RaisePending = 0x00020000;
constexpr uint32_t Iconic = 0x00040000;
constexpr uint32_t Opening = 0x00080000;
constexpr uint32_t ForeignWindow = 0x00200000; // Neither hidden nor destroyed by the stack.
constexpr uint32_t Closing = 0x00400000;
constexpr uint32_t WindowUpdatePending = 0x00800000;
constexpr uint32_t BeingDestroyed = 0x01000000;
constexpr uint32_t EditMenus = 0x08000000;
constexpr uint32_t ForeignCharset = 0x10000000;
} // namespace VxStackState

// Further bits that are not saved.
namespace VxStackTraits {
constexpr uint32_t IgnoreMouseEvents = 0x00020000;
constexpr uint32_t ModifiedMark = 0x00200000;
constexpr uint32_t PreOpened = 0x00400000;
constexpr uint32_t HoldsParentScripts = 0x00800000;
constexpr uint32_t Fullscreen = 0x01000000;
constexpr uint32_t DeferScreenUpdates = 0x02000000;
constexpr uint32_t StartingUp = 0x04000000;
} // namespace VxStackTraits

namespace VxDecorations {
constexpr uint16_t Title = 0x0001;
constexpr uint16_t Menu = 0x0002;
constexpr uint16_t Minimize = 0x0004;
constexpr uint16_t Maximize = 0x0008;
constexpr uint16_t Close = 0x0010;
constexpr uint16_t Shape = 0x0020;
constexpr uint16_t Metal = 0x0040;
constexpr uint16_t NoShadow = 0x0080;
constexpr uint16_t System = 0x0100;
constexpr uint16_t LiveResizing = 0x0200;
constexpr uint16_t ForceTaskBar = 0x0400;
constexpr uint16_t Numeric = 0x8000; // The other bits are a number given by a script.

constexpr uint16_t Default = Title | Menu | Minimize | Maximize | Close | LiveResizing;
} // namespace VxDecorations

enum class VxShowInvisibles : uint8_t { Inherit = 0, Yes = 1, No = 2 };

// How the content of a fullscreen stack meets the display.
enum class VxFullscreenMode : uint8_t {
    Resize = 1,
    ExactFit = 2,
    Letterbox = 3,
    NoBorder = 4,
    NoScale = 5,
    ShowAll = 6
};

enum class VxCompositorType : uint8_t {
    None = 0,
    Software = 1,
    CoreGraphics = 2, // The software compositor under another name.
    OpenGL = 3,
    StaticOpenGL = 4,
    DynamicOpenGL = 5,
};

struct VxCompositorSettings {
    VxCompositorType type;
    uint32_t tileSize;
    uint32_t cacheLimit; // In bytes.
};

// What a script can say about the window of a stack.
struct VxWindowSettings {
    static constexpr uint16_t kDefaultMinimumSize = 32;

    VxOwnedString title;
    VxOwnedString documentFileName;
    VxOwnedName menubar;
    uint32_t iconId = 0;
    uint32_t shapeId = 0;
    uint16_t minWidth = kDefaultMinimumSize;
    uint16_t minHeight = kDefaultMinimumSize;
    uint16_t maxWidth = UINT16_MAX;
    uint16_t maxHeight = UINT16_MAX;
    uint16_t decorations = VxDecorations::Default;
    VxFullscreenMode fullscreenMode = VxFullscreenMode::Resize;
    float scaleFactor = 1;
    std::optional<VxCompositorSettings> compositor{}; // Present while rendering is accelerated.
};

// How a menu taller than its window scrolls while the pointer rests at one of its ends: slowly with the pointer in the
// band at that end, fast with the pointer beyond the window.
enum class VxMenuScrolling : uint8_t {
    None = 0,
    TowardsStart = 3,
    TowardsEnd = 4,
    FastTowardsStart = 5,
    FastTowardsEnd = 6,
};

// For a stack that shows a button's menu.
struct VxMenuStackState {
    bool isMenuStack = false; // Built from the button's menu text.
    bool isThemed = false;
    uint16_t anchor = 0; // The middle of the item that opens under the pointer.
    int16_t scroll = 0;
    uint16_t fullHeight = 0;
    VxMenuScrolling scrolling = VxMenuScrolling::None;
};

struct VxStackFileEntry {
    VxOwnedString stackName;
    VxOwnedString path;
};

struct VxStackSize {
    uint16_t width = 0;
    uint16_t height = 0;
};
