// What the desktop needs of a window system. A back end is a loadable module with one exported factory; it sees no
// engine object, decides nothing that a script can see and draws no pixel of its own.
//
// A back end never calls into the engine: it posts plain records to a sink, which only queues them. Scripts therefore
// cannot be entered from inside the toolkit, however its loops nest. Text is UTF-8. Positions are in points on the
// screen, from its top left corner, unless a comment says otherwise. Everything belongs to the main thread.

#pragma once

#include "engine/core/options_dialog.h"
#include "engine/core/print_settings.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

class VxWindowPeer;

struct VxBackendPoint {
    int32_t x = 0, y = 0;
    bool operator==(const VxBackendPoint&) const = default;
};

struct VxBackendRect {
    int32_t x = 0, y = 0, width = 0, height = 0;
    bool operator==(const VxBackendRect&) const = default;
};

// Borrowed pixels: native words 0xAARRGGBB with premultiplied alpha, or one byte each in a mask.
struct VxBackendRaster {
    int32_t width = 0, height = 0;
    int32_t stride = 0; // In bytes, and a multiple of 4.
    void* pixels = nullptr;
    bool hasAlpha = false;
};

// The modifier keys as the keyboard labels them.
namespace VxBackendModifiers {
constexpr uint32_t Shift = 0x01;
constexpr uint32_t Ctrl = 0x02;
constexpr uint32_t Alt = 0x04;
constexpr uint32_t Super = 0x08;
constexpr uint32_t CapsLock = 0x10;
} // namespace VxBackendModifiers

// Events

struct VxPointerState {
    VxBackendPoint position;
    uint32_t modifiers = 0;
    uint32_t buttons = 0; // Bit 0 left, 1 middle, 2 right.
};

struct VxPointerMoved {
    VxPointerState pointer;
};

struct VxButtonChanged {
    VxPointerState pointer;
    uint32_t button = 0; // 0 left, 1 middle, 2 right, then the others.
    bool isDown = false;
};

// In notches; positive is up and to the left.
struct VxWheelTurned {
    VxPointerState pointer;
    double horizontal = 0, vertical = 0;
};

struct VxKeyChanged {
    bool isDown = false;
    uint32_t modifiers = 0;   // As they were before this key.
    uint32_t symbol = 0;      // An X keysym.
    char32_t character = 0;   // What the symbol types, or 0.
    uint32_t latinSymbol = 0; // The key's symbol in a Latin layout, or 0.
    // For the back end's own use, when the key is offered to the input method.
    uint32_t nativeState = 0;
    uint16_t nativeCode = 0;
    uint8_t nativeGroup = 0;
};

// From the input method. Marked text is provisional, and replaces the marked text before it.
struct VxTextEntered {
    std::string text;
    bool isMarked = false;
    uint32_t caret = 0; // In code points, within marked text.
};

struct VxWindowReshaped {
    VxBackendRect content;
};

enum class VxWindowChange : uint8_t { CloseRequested, Focused, Unfocused, Iconified, Uniconified };

// Of the window's menu bar. The user began to go through its menus, at the one of this item of the bar.
struct VxMenuOpened {
    uint32_t index = 0;
};

// The user chose an item: the position of each level's item within its menu, from the bar down, counting from 0.
struct VxMenuChosen {
    std::vector<uint32_t> path;
};

// A drag over one of the windows. The window answers each move and the drop (VxWindowPeer::answerDrag,
// VxWindowPeer::finishDrop); until then the dragging program waits.
enum class VxDragPhase : uint8_t { Enter, Move, Leave, Drop };
struct VxDragCrossed {
    VxDragPhase phase = VxDragPhase::Move;
    VxBackendPoint position; // Within the window.
    uint32_t modifiers = 0;
};

enum class VxDesktopChange : uint8_t { Activated, Deactivated, ScreensChanged };

// Within a window, the keyboard focus went into a native view, which has the id given to its peer, or back to the
// window's own content, 0.
struct VxViewFocused {
    uint32_t viewId = 0;
};

struct VxBackendEvent {
    VxWindowPeer* window = nullptr;
    uint32_t time = 0; // Milliseconds; only input has one.
    std::variant<VxPointerMoved, VxButtonChanged, VxWheelTurned, VxKeyChanged, VxTextEntered, VxWindowReshaped,
                 VxWindowChange, VxDesktopChange, VxMenuOpened, VxMenuChosen, VxDragCrossed, VxViewFocused>
        what;
};

class VxBackendSink {
public:
    virtual void post(VxBackendEvent event) = 0;

protected:
    ~VxBackendSink() = default;
};

// Cursors

enum class VxCursorShape : uint8_t { Blank, Arrow, Crosshair, IBeam };

class VxCursorPeer {
public:
    virtual ~VxCursorPeer() = default;
};

// Menus

enum class VxBackendMenuMark : uint8_t { None, Check, Radio, Mixed };

// An item of a menu that the window system draws. A separator has no title.
struct VxBackendMenuItem {
    std::string title;
    bool isSeparator = false;
    bool isEnabled = true;
    VxBackendMenuMark mark = VxBackendMenuMark::None;
    // Only shown: the keys go to the window as they would without a menu.
    uint32_t acceleratorKey = 0;       // An X keysym, or 0.
    uint32_t acceleratorModifiers = 0; // VxBackendModifiers
    std::vector<VxBackendMenuItem> submenu;
};

// Windows

enum class VxPlatformWindowStyle : uint8_t { Backdrop, Document, Palette, Dialog, Utility, Popup, Tooltip };

// A soft shadow that a window casts on whatever lies behind it. It falls in a margin outside the content, which keeps
// its place and size; the pointer over the shadow is over whatever lies behind it.
struct VxWindowShadow {
    float blur = 0;     // How far its edge is spread: a standard deviation, in points. None casts no shadow.
    int32_t drop = 0;   // How far below the content it falls.
    uint32_t color = 0; // 0xAARRGGBB at its darkest.
};

// What is settled when a native window is made.
struct VxWindowTraits {
    VxPlatformWindowStyle style = VxPlatformWindowStyle::Document;
    bool hasTitleBar = false;
    bool hasCloseBox = false;
    bool hasCollapseBox = false;
    bool hasZoomBox = false;
    bool hasSizeBox = false;
    bool isOpaque = true;
    VxWindowShadow shadow;
};

struct VxWindowGeometry {
    VxBackendRect content;
    // The sizes between which the user may resize it.
    int32_t minWidth = 0, minHeight = 0, maxWidth = 0, maxHeight = 0;
    bool operator==(const VxWindowGeometry&) const = default;
};

struct VxFrameInsets {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// A native window.
class VxWindowPeer {
public:
    virtual ~VxWindowPeer() = default;

    virtual uint32_t getNumber() const = 0;
    virtual void* getNativeHandle() const = 0;
    // Device pixels to the point.
    virtual int32_t getScale() const = 0;

    // The change is not reported back, unless the window system settles on another rectangle.
    virtual void setGeometry(const VxWindowGeometry& geometry) = 0;
    virtual void setTitle(const std::string& title) = 0;
    virtual void setOpacity(float opacity) = 0;
    // In device pixels; null for a plain rectangle.
    virtual void setShape(const VxBackendRaster* mask, bool ignoresMouse) = 0;
    virtual void setCursor(const VxCursorPeer& cursor) = 0;

    // A window with an owner is modal, and stays above it. A popup hears of clicks outside the application.
    virtual void show(VxWindowPeer* owner, bool takeFocus) = 0;
    virtual void hide() = 0;
    virtual void focus() = 0;
    virtual void raise() = 0;
    virtual void iconify() = 0;
    virtual void uniconify() = 0;
    // Goes directly behind the application's other windows, which close ranks in their order.
    virtual void stackBehindOthers() = 0;

    // The window shows these pixels from now on, also whenever it is uncovered.
    virtual void setBacking(const VxBackendRaster& raster) = 0;
    // These parts of the backing, in points within the window, have changed.
    virtual void present(std::span<const VxBackendRect> areas) = 0;

    // A bar of menus above the content, which counts as part of the frame: the content keeps its place and size. None
    // takes the bar away. Items that the bar has already are changed where they are, so that an open menu stays open.
    virtual void setMenubar(std::span<const VxBackendMenuItem> menus) = 0;

    virtual void configureTextInput(bool isOn) = 0;
    virtual void resetTextInput() = 0;
    // Within the window: where the input method shows its candidates.
    virtual void setTextInputArea(const VxBackendRect& caret) = 0;
    // Nothing when the input method leaves the key alone; else the text that it gave at once. It posts any later text.
    virtual std::optional<std::vector<VxTextEntered>> filterKey(const VxKeyChanged& key, uint32_t time) = 0;

    // Drag actions are VxDragActions bits. What a drop over the window would do, in answer to its latest move.
    virtual void answerDrag(uint32_t action) = 0;
    // In answer to the drop; none when it was refused.
    virtual void finishDrop(uint32_t action) = 0;

    // To the native view of this id, or the first within it that takes the focus, or with 0 or an id that no view has,
    // to the window's own content. Not reported back. While a native view has the focus, the keys go to it.
    virtual void focusView(uint32_t viewId) = 0;
};

// Clipboards

// The actions of a drag, as bits.
namespace VxDragActions {
constexpr uint32_t Copy = 0x1;
constexpr uint32_t Link = 0x2;
constexpr uint32_t Move = 0x4;
} // namespace VxDragActions

// Contents by the window system's names of their types.
struct VxBackendRepresentation {
    std::string target;
    std::string bytes;
};

// The system clipboard, or the data of the drag that is under way. A program that does not answer in time is taken to
// have nothing.
class VxBoardPeer {
public:
    virtual ~VxBoardPeer() = default;

    // Whether the board still holds what was offered last.
    virtual bool isOwned() = 0;
    // Rises whenever the contents change hands.
    virtual uint32_t getChangeCount() = 0;
    // Nothing when the contents cannot be had.
    virtual std::optional<std::vector<std::string>> getTargets() = 0;
    virtual std::optional<std::string> fetch(const std::string& target) = 0;
    virtual bool offer(std::vector<VxBackendRepresentation> representations) = 0;
    // Leaves what was offered with the system when the program ends.
    virtual bool store() = 0;
};

enum class VxBoardKind : uint8_t { Clipboard, Drag };

// A view of the toolkit's that a module made, shown over a window's content among what the engine draws.
class VxViewPeer {
public:
    virtual ~VxViewPeer() = default;

    virtual void* getView() const = 0;
    // What the window reports when the focus goes into the view, and finds it by: its control's id.
    virtual void setViewId(uint32_t viewId) = 0;
    // Into the window, directly below the other view, or above all the others without one.
    virtual void attach(VxWindowPeer& window, VxViewPeer* below) = 0;
    // The same inside a container view (VxBackend::makeContainerView), which shows it only within its own frame.
    virtual void attachInside(VxViewPeer& container, VxViewPeer* below) = 0;
    virtual void detach() = 0;
    virtual void setVisible(bool visible) = 0;
    // Within the window, also inside a container: a container that moves keeps its views where they were.
    virtual void setFrame(const VxBackendRect& frame) = 0;
    // Within the window: only the part of the view inside it shows, and takes the mouse.
    virtual void setViewport(const VxBackendRect& viewport) = 0;
    // Draws the view into the pixels, from its top left corner. False when it cannot.
    virtual bool render(const VxBackendRaster& raster) = 0;
};

// The desktop

struct VxBackendScreen {
    VxBackendRect viewport;
    VxBackendRect workArea;
    float pixelScale = 1;
};

// Times are in milliseconds, and 0 where the system gives none.
struct VxBackendSettings {
    uint32_t doubleClickInterval = 0;
    uint32_t caretBlinkInterval = 0;
    std::optional<uint32_t> selectionColor; // 0xRRGGBB
};

// Reads the keyboard over a connection of its own, so that one other thread can use it.
class VxAbortKeyProbe {
public:
    virtual ~VxAbortKeyProbe() = default;

    // Whether Ctrl is down together with exactly the keys that type a period.
    virtual bool isAbortKeyDown() = 0;
};

// Choosers

// The files that a filter shows, by the text after the last "." of their names, ignoring case. None shows every file.
struct VxBackendFileFilter {
    std::string label;
    std::vector<std::string> extensions;
};

enum class VxBackendFileAction : uint8_t { Open, OpenSeveral, Folder, Save };

struct VxBackendFileRequest {
    VxBackendFileAction action = VxBackendFileAction::Open;
    std::string title;
    std::string message; // Shown in the dialog, where the title has been given.
    std::string folder;  // Where it starts, or empty.
    std::string name;    // The name that a save dialog proposes.
    std::vector<VxBackendFileFilter> filters;
    VxWindowPeer* owner = nullptr; // The window that it belongs to, or null.
};

// A chooser that is showing. It lives until it is dropped; the toolkit's loop runs it while the back end pumps.
template<typename Choice>
class VxChooserPeer {
public:
    virtual ~VxChooserPeer() = default;
    virtual bool isDone() const = 0;
    // Empty when the user cancelled.
    virtual std::optional<Choice> getChoice() const = 0;
};

struct VxBackendFileChoice {
    std::vector<std::string> paths;
    int32_t filter = -1; // The filter that was chosen, or -1.
};

class VxBackend {
public:
    virtual ~VxBackend() = default;

    // Sleeps until the window system has had something to say, which may post events, or for that long at most. Answers
    // true, at once, when one of the descriptors can be read, and when a chooser has just had its answer.
    virtual bool pump(double seconds, std::span<const int> descriptors) = 0;

    // The main screen comes first.
    virtual std::vector<VxBackendScreen> getScreens() = 0;
    virtual VxBackendSettings getSettings() = 0;

    virtual VxPointerState getPointer() = 0;
    virtual void warpPointer(VxBackendPoint position) = 0;
    // Their unshifted symbols.
    virtual std::vector<uint32_t> getKeysDown() = 0;
    // Null when the keyboard cannot be watched.
    virtual std::unique_ptr<VxAbortKeyProbe> createAbortKeyProbe() = 0;

    virtual std::unique_ptr<VxWindowPeer> createWindow(const VxWindowTraits& traits) = 0;
    // The window whose content shows at the point.
    virtual VxWindowPeer* getWindowAt(VxBackendPoint point) = 0;
    // Of a window with a title bar. For one that is not on the screen, or for null, the insets that were last seen.
    virtual VxFrameInsets getFrameInsets(VxWindowPeer* window) = 0;

    virtual std::unique_ptr<VxCursorPeer> createCursor(VxCursorShape shape) = 0;
    virtual std::unique_ptr<VxCursorPeer> createCursor(const VxBackendRaster& picture, VxBackendPoint hotSpot) = 0;

    virtual void beep() = 0;
    // Returns when the user has dismissed it.
    virtual void showAlert(const std::string& message, const std::string& detail) = 0;
    virtual std::unique_ptr<VxChooserPeer<VxBackendFileChoice>>
    showFileChooser(const VxBackendFileRequest& request) = 0;
    // Colours are 0xRRGGBB.
    virtual std::unique_ptr<VxChooserPeer<uint32_t>> showColorChooser(uint32_t initial, const std::string& title,
                                                                      VxWindowPeer* owner) = 0;
    // The print dialog, or the page-setup dialog, which changes only the paper, its orientation and the scale.
    virtual std::unique_ptr<VxChooserPeer<VxPrintDialogSettings>>
    showPrintDialog(bool pageSetup, const VxPrintDialogSettings& initial, VxWindowPeer* owner) = 0;
    // The choice is the index chosen in each field, in order.
    virtual std::unique_ptr<VxChooserPeer<std::vector<uint32_t>>>
    showOptionsDialog(const std::string& title, const std::vector<VxOptionsDialogField>& fields,
                      VxWindowPeer* owner) = 0;

    virtual VxBoardPeer& getBoard(VxBoardKind kind) = 0;
    // Image file data of another format as PNG; nothing when it cannot be decoded.
    virtual std::optional<std::string> convertImageToPng(const std::string& image) = 0;
    // The icon of that name in the desktop's icon theme, as PNG of that many pixels a side; nothing when the theme has
    // no such icon.
    virtual std::optional<std::string> loadThemeIcon(const std::string& name, int size) = 0;
    // Drags what the drag board offers, from the window whose button is down; the choice is the action performed.
    // The picture, with the pointer at the offset, may be absent.
    virtual std::unique_ptr<VxChooserPeer<uint32_t>>
    startDrag(VxWindowPeer& window, uint32_t allowedActions, const VxBackendRaster* picture, VxBackendPoint offset) = 0;

    // Snapshots

    // What the screen shows within the area, once all that was asked for has been drawn: opaque words 0xAARRGGBB, a
    // pixel to a point, row by row. Empty when the screen cannot be read.
    virtual std::vector<uint32_t> captureScreen(const VxBackendRect& area) = 0;
    // A veil over every screen, on which the user drags out an area. A click without a drag gives an empty one.
    virtual std::unique_ptr<VxChooserPeer<VxBackendRect>> showAreaChooser() = 0;

    // Takes a reference to a view that a module made. Null when it is not one of the toolkit's.
    virtual std::unique_ptr<VxViewPeer> adoptView(void* view) = 0;
    // A view for a group, holding the views of its controls. Its reference is a floating one, which adoptView takes.
    virtual void* makeContainerView() { return nullptr; }
    // The toolkit's display that the windows are on, for modules that talk to the window system themselves.
    virtual void* getNativeDisplay() const { return nullptr; }
};

// The module's one export, "VxBackendCreate". Gives null when the display, or for null the default one, does not open.
using VxBackendFactory = VxBackend*(VxBackendSink* sink, const char* displayName);
