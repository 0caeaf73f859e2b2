// The engine's one object for the services of the user interface, and for waiting and timers.
//
// This class is the device of a run without a user interface: it opens no windows and gives neutral answers. The
// desktop device derives from it. Everything but pingWait belongs to the main thread. Its members are defined with
// the platform, in platform/screen_device.cpp and the waiting in platform/screen_device_wait.cpp.

#pragma once

#include "engine/core/options_dialog.h"
#include "engine/core/print_settings.h"
#include "engine/core/run_state.h"
#include "engine/core/util/color.h"
#include "engine/core/util/geometry.h"
#include "foundation/value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

class VxArgumentList;
class VxImage;
class VxObject;
class VxObjectMoves;
class VxPendingMessageQueue;
class VxPlatformCursor;
class VxPlatformWindow;
class VxPrinter;
class VxRunloopActions;
class VxScriptEnvironment;
class VxViewPeer;
class VxStack;
struct VxImageBitmap;

enum class VxScreenFeature : uint8_t {
    WindowTransparency = 0,
    FileDialogs = 1,
    ColorDialog = 2,
    PrintDialogs = 3,
    MiddleButtonPaste = 5,
};

// A file, folder or save dialog of the system, where hasFeature offers file dialogs.
enum class VxFileDialogKind : uint8_t { Open, Folder, Save };

namespace VxFileDialogFlags {
constexpr uint32_t AsSheet = 0x01;
constexpr uint32_t Several = 0x02;
} // namespace VxFileDialogFlags

struct VxFileDialogRequest {
    VxFileDialogKind kind = VxFileDialogKind::Open;
    VxStringRef title = nullptr;
    VxStringRef prompt = nullptr;
    VxStringRef filter = nullptr; // Patterns, or null; types take its place when there are any.
    std::span<const VxOwnedString> types;
    VxStringRef initialPath = nullptr; // A folder, a file in one, or a bare file name; or null.
    uint32_t flags = 0;
};

struct VxFileDialogReply {
    VxOwnedString paths; // Null when cancelled; several are one to a line.
    VxOwnedString type;  // The type that was chosen, where types were offered.
};

enum class VxBeepProperty : uint8_t { Loudness, Pitch, Duration };

enum class VxEventKind : uint8_t {
    All,
    MouseDown,
    MouseUp,
    KeyDown,
    KeyUp,
    AutoKey,
    Disk,
    Activate,
    HighLevel,
    System,
};

struct VxDisplay {
    uint32_t index = 0;
    VxRectangle viewport{};
    VxRectangle workArea{};
    float pixelScale = 1;

    bool operator==(const VxDisplay&) const = default;
};

// A point in the window of a stack.
struct VxWindowLocation {
    VxStack* stack = nullptr;
    VxPoint point{};
};

class VxScreenDevice {
public:
    VxScreenDevice();
    virtual ~VxScreenDevice();

    [[nodiscard]] virtual bool open() { return true; }
    virtual void close(bool /*force*/) {}
    virtual bool hasFeature(VxScreenFeature) const { return false; }
    // Reads the system's metrics again and rebuilds the standard cursors.
    virtual void resetSystemSettings() {}

    // Waiting

    // Lets notifications and timers run for the duration, in seconds, or until the first of them with `anyEvent`.
    // Events and the messages of scripts run only with `dispatch`. Answers true when the abort key or a quit ended it.
    bool wait(double duration, bool dispatch, bool anyEvent);
    // Any thread.
    void pingWait();
    // Whether the running script must stop. Cheap enough to ask in every loop and call: a device without an abort key
    // answers without a call.
    bool checkAbortKey() { return m_hasAbortKey && pollAbortKey(); }
    VxRunloopActions& runloopActions() { return *m_runloopActions; }

    // Pending messages. An object cancels its own before it is destroyed.

    // Queues a message for a time of the system clock, and gives the id by which scripts know it.
    uint32_t addMessage(VxObject& object, VxNameRef message, double time, VxArgumentList&& arguments);
    // The same for scripts: puts the id into the result, or refuses when too many messages are pending.
    [[nodiscard]] bool sendInTime(VxObject& object, VxNameRef message, double time, VxArgumentList&& arguments);
    // Queues a message for the next wait that dispatches.
    void delayMessage(VxObject& object, VxNameRef message, VxValueRef first = nullptr, VxValueRef second = nullptr);
    // Timers have no id and fire in any wait. Each replaces the object's like entries.
    void addTimer(VxObject& object, VxNameRef message, uint32_t milliseconds);
    void scheduleValueMessage(VxObject& object, VxValueRef value, VxNameRef message, uint32_t milliseconds);
    // Cancels the object's entries, or only those with the given message and that very value as first argument.
    void cancelMessageObject(const VxObject& object, VxNameRef message = nullptr, VxValueRef value = nullptr);
    void cancelMessageId(uint32_t id);
    const VxPendingMessageQueue& pendingMessages() const { return *m_pendingMessages; }
    // While the message that is due was sent by a script.
    bool isFiringScriptMessage() const { return m_isFiringScriptMessage; }

    // Object moves

    VxObjectMoves& moves() { return *m_moves; }
    bool getLockMoves() const;
    void setLockMoves(bool locked);

    // Displays

    virtual VxNameRef getDisplayName() const;
    virtual VxNameRef getVendorName() const;
    virtual uint16_t getWidth() { return 1; }
    virtual uint16_t getHeight() { return 1; }
    virtual uint16_t getWidthMillimetres() { return 1; }
    virtual uint16_t getHeightMillimetres() { return 1; }
    virtual uint16_t getVisualClass() const { return 1; }
    virtual uint16_t getDepth() const { return 0; }
    static constexpr uint16_t getImageDepth() { return 32; }
    static constexpr uint16_t getMaxPoints() { return INT16_MAX; }

    std::span<const VxDisplay> getDisplays();
    // The display whose work area the rectangle overlaps most, else the closest. Null when there is no display.
    const VxDisplay* getNearestDisplay(const VxRectangle& rect);
    float getMaxPixelScale();
    // Answers whether they changed.
    bool refreshDisplays();

    // Colours

    const VxColor& white() const { return kVxWhite; }
    const VxColor& black() const { return kVxBlack; }
    const VxColor& gray() const { return m_gray; }
    const VxColor& background() const { return m_background; }
    // A name, three numbers between commas, or "#" and hexadecimal digits.
    [[nodiscard]] bool parseColor(VxStringRef text, VxColor& color) const;

    // Whether images are converted from the colour spaces that they carry.
    virtual bool managesColors() const { return false; }

    // Windows

    virtual void openWindow(VxPlatformWindow*) {}
    virtual void closeWindow(VxPlatformWindow*) {}
    virtual void destroyWindow(VxPlatformWindow*&) {}
    virtual void raiseWindow(VxPlatformWindow*) {}
    virtual void iconifyWindow(VxPlatformWindow*) {}
    virtual void uniconifyWindow(VxPlatformWindow*) {}
    virtual void setWindowTitle(VxPlatformWindow*, VxStringRef /*title*/) {}
    virtual void setInputFocus(VxPlatformWindow*) {}
    virtual bool getWindowRect(VxPlatformWindow* window, VxRectangle& rect);
    // Keeps the rectangle of a window that is about to open on the work area.
    virtual void constrainWindowRect(VxRectangle&, const VxStack&, bool /*hasTitleBar*/, bool /*isResizable*/) {}
    virtual uint32_t getWindowId(VxPlatformWindow*) { return 1; }
    virtual VxPlatformWindow* getWindowWithId(uint32_t /*id*/) { return nullptr; }
    virtual void* getNativeWindowView(VxPlatformWindow*) { return nullptr; }
    // A native layer's hold on a view of the window system. Null without one.
    virtual std::unique_ptr<VxViewPeer> adoptNativeView(void* /*view*/);
    // The keyboard focus goes to the native view of the control with this id, or with 0 to the window's own content.
    virtual void focusNativeView(VxPlatformWindow*, uint32_t /*viewId*/) {}
    virtual VxStack* getStackAtPoint(VxPoint /*screenPoint*/) { return nullptr; }
    // Of a window, or of the screen for id 0. An empty rectangle stands for the whole window or the user's choice.
    [[nodiscard]] virtual bool snapshot(VxRectangle, uint32_t /*windowId*/, VxImageBitmap&) { return false; }

    // The desktop

    virtual void enableBackdrop() {}
    virtual void disableBackdrop() {}
    virtual void configureBackdrop(const VxColor&, uint32_t /*patternId*/) {}
    virtual void raiseWindowsChanged() {}
    virtual void hidePalettesChanged() {}
    virtual void hideMenubar() {}
    virtual void showMenubar() {}
    virtual void hideTaskbar() {}
    virtual void showTaskbar() {}
    virtual void updateMenubar();
    // Whether the system shows the menu-bar group's buttons in a bar of its own, where a bare character of a menu
    // item is an accelerator with the Command key.
    virtual bool showsMenubar() const { return false; }
    virtual void setApplicationIcon(uint32_t /*imageId*/) {}
    virtual void setDockMenu(VxStringRef /*menuText*/) {}
    virtual void setStatusIcon(uint32_t /*imageId*/, VxStringRef /*toolTip*/, VxStringRef /*menuText*/) {}

    // Cursors

    virtual VxPlatformCursor* createImageCursor(const VxImageBitmap&, VxPoint /*hotSpot*/) { return nullptr; }
    virtual void destroyCursor(VxPlatformCursor*) {}
    virtual void setWindowCursor(VxPlatformWindow*, VxPlatformCursor*) {}
    virtual void hideCursorUntilMouseMoves() {}

    // Mouse and keyboard

    virtual VxPoint getMousePosition() { return {}; }
    virtual void setMousePosition(VxPoint /*screenPoint*/) {}
    virtual void grabPointer(VxPlatformWindow*) {}
    virtual void ungrabPointer() {}
    virtual bool getMouseButtonState(uint16_t /*button*/) { return false; }
    // Takes a waiting click of the button, which then gives the click location.
    virtual bool getMouseClick(uint16_t /*button*/) { return false; }
    // Whether the window system has told of a release of the button, from 1 or 0 for any, that waits to be handled.
    virtual bool hasMouseReleaseWaiting(uint16_t /*button*/) { return false; }
    virtual bool lastClickWasDouble() { return false; }
    virtual uint16_t queryModifiers() { return 0; }
    virtual std::vector<uint32_t> listKeysDown() { return {}; }
    virtual void flushEvents(VxEventKind) {}
    virtual void resetTextInput(VxPlatformWindow*) {}
    virtual void setTextInputActive(bool) {}
    virtual void setTextInputPosition(VxPoint) {}
    // Gives the drag action that was performed.
    virtual uint32_t doDragDrop(VxPlatformWindow*, uint32_t /*allowedActions*/, VxImage*, const VxPoint* /*offset*/)
    {
        return 0;
    }

    // The engine's record of where the mouse was last seen and last clicked.
    static VxWindowLocation getMouseLoc();
    static void setMouseLoc(VxWindowLocation location);
    static VxWindowLocation getClickLoc();
    static void setClickLoc(VxWindowLocation location);

    // Set while a script simulates a click.
    bool isClickInProgress = false;

    // Beeping

    virtual void beep() {}
    virtual int32_t getBeepProperty(VxBeepProperty) const { return 0; }
    virtual void setBeepProperty(VxBeepProperty, int32_t) {}
    // "internal" or "system"; any other word is refused.
    bool setBeepSound(VxStringRef sound);
    VxNameRef getBeepSound() const;

    // The system's dialogs, where hasFeature offers them. False when the dialog could not be shown.

    [[nodiscard]] virtual bool showFileDialog(const VxFileDialogRequest&, VxFileDialogReply&) { return false; }
    // Nothing is chosen when the user cancels.
    [[nodiscard]] virtual bool showColorDialog(const VxColor& /*initial*/, bool /*asSheet*/,
                                               std::optional<VxColor>& /*chosen*/)
    {
        return false;
    }
    // The settings change only when the user accepts.
    [[nodiscard]] virtual bool showPrintDialog(bool /*pageSetup*/, bool /*asSheet*/,
                                               VxPrintDialogSettings& /*settings*/, bool& /*accepted*/)
    {
        return false;
    }
    // The fields' choices change only when the user accepts.
    [[nodiscard]] virtual bool showOptionsDialog(const std::string& /*title*/,
                                                 std::vector<VxOptionsDialogField>& /*fields*/, bool& /*accepted*/)
    {
        return false;
    }

    // Other services

    // The desktop's icon of that name, as PNG of that many pixels a side; nothing without a desktop or such an icon.
    virtual std::optional<std::string> loadThemeIcon(const char* /*name*/, uint16_t /*size*/) { return std::nullopt; }

    // The system printer: the print service's printers, and files.
    virtual std::unique_ptr<VxPrinter> createPrinter();
    virtual std::vector<VxOwnedString> listPrinters();
    virtual VxScriptEnvironment* createScriptEnvironment(VxStringRef /*language*/) { return nullptr; }

protected:
    virtual std::vector<VxDisplay> fetchDisplays() { return {}; }
    // A device whose abort key can be pressed says so once it is made; pollAbortKey then answers whether it was.
    void enableAbortKey() { m_hasAbortKey = true; }
    virtual bool pollAbortKey() { return false; }

    VxColor m_gray = VxColorFromComponents(0x8080, 0x8080, 0x8080);
    VxColor m_background = VxColorFromComponents(0xC0C0, 0xC0C0, 0xC0C0);

private:
    bool runOnePass(bool dispatch);
    double nextWakeTime(double deadline, bool dispatch);

    std::unique_ptr<VxPendingMessageQueue> m_pendingMessages;
    bool m_isFiringScriptMessage = false;
    double m_socketDeadline = 0; // When the next socket times out.
    std::unique_ptr<VxRunloopActions> m_runloopActions;
    std::vector<VxDisplay> m_displays;
    std::unique_ptr<VxObjectMoves> m_moves;
    bool m_usesInternalBeep = false;
    bool m_hasAbortKey = false;
};

// Absent before the engine opens and after it closes.
extern std::unique_ptr<VxScreenDevice> Vxscreen;
