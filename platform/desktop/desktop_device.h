// The screen device of a run with a user interface.

#pragma once

#include "engine/core/defined_above/screen_device.h"
#include "platform/desktop/desktop_menus.h"
#include "platform/input/abort_key.h"

#include <string>

// Declared only: code that destroys a std::unique_ptr<VxBackend> needs the full type.
class VxBackend;

// Loads the window system's back end and connects to the display. Null, with the reason, when either cannot be done.
std::unique_ptr<VxScreenDevice> VxDesktopCreateScreenDevice(std::string& reason);

// Holds little state of its own: the back end, the input queue and the cursors are globals, and
// only the abort key watcher and the menus are members. Dialogs and drags look synchronous to the
// caller, yet they dispatch events while they wait, so scripts can run and change objects before
// the call returns.
class VxDesktopScreenDevice final : public VxScreenDevice {
public:
    // The back end posts to Vxinputqueue.
    explicit VxDesktopScreenDevice(std::unique_ptr<VxBackend> backend);
    ~VxDesktopScreenDevice() override;

    bool open() override;
    // The force argument makes no difference here.
    void close(bool force) override;
    // Relies on the order of the enumeration: each feature up to and including PrintDialogs is
    // reported as present, and those after it as absent. A new enumerator's position therefore
    // decides the answer.
    bool hasFeature(VxScreenFeature feature) const override { return feature <= VxScreenFeature::PrintDialogs; }
    void resetSystemSettings() override;
    bool pollAbortKey() override;
    VxScriptEnvironment* createScriptEnvironment(VxStringRef language) override;

    VxNameRef getDisplayName() const override;
    VxNameRef getVendorName() const override;
    // Width and height are those of the first display's viewport, not of all displays together.
    uint16_t getWidth() override { return getMainViewport().width; }
    uint16_t getHeight() override { return getMainViewport().height; }
    uint16_t getVisualClass() const override { return kDirectColor; }
    uint16_t getDepth() const override { return getImageDepth(); }
    bool managesColors() const override { return true; }

    void openWindow(VxPlatformWindow* window) override;
    void closeWindow(VxPlatformWindow* window) override;
    void destroyWindow(VxPlatformWindow*& window) override;
    void raiseWindow(VxPlatformWindow* window) override;
    void iconifyWindow(VxPlatformWindow* window) override;
    void uniconifyWindow(VxPlatformWindow* window) override;
    void setWindowTitle(VxPlatformWindow* window, VxStringRef title) override;
    void setInputFocus(VxPlatformWindow* window) override;
    bool getWindowRect(VxPlatformWindow* window, VxRectangle& rect) override;
    void constrainWindowRect(VxRectangle& rect, const VxStack& stack, bool hasTitleBar, bool isResizable) override;
    uint32_t getWindowId(VxPlatformWindow* window) override;
    VxPlatformWindow* getWindowWithId(uint32_t id) override;
    void* getNativeWindowView(VxPlatformWindow* window) override;
    std::unique_ptr<VxViewPeer> adoptNativeView(void* view) override;
    void focusNativeView(VxPlatformWindow* window, uint32_t viewId) override;
    VxStack* getStackAtPoint(VxPoint screenPoint) override;
    bool snapshot(VxRectangle rect, uint32_t windowId, VxImageBitmap& bitmap) override;
    std::optional<std::string> loadThemeIcon(const char* name, uint16_t size) override;

    void enableBackdrop() override;
    void disableBackdrop() override;
    void configureBackdrop(const VxColor& color, uint32_t patternId) override;
    void raiseWindowsChanged() override;
    void hidePalettesChanged() override;
    // Has no effect while the menus are sending the message that precedes the opening of a menu.
    void updateMenubar() override { m_menus.updateMenubar(); }
    // Hiding keeps the built menus, so showing them again needs no rebuild.
    void hideMenubar() override { m_menus.setVisible(false); }
    void showMenubar() override { m_menus.setVisible(true); }
    void setDockMenu(VxStringRef menuText) override { m_menus.setDockMenu(menuText); }
    bool showsMenubar() const override { return true; }
    // Lets the engine's menu handlers reach the menus once they have found this device behind
    // Vxscreen.
    VxDesktopMenus& menus() { return m_menus; }

    VxPlatformCursor* createImageCursor(const VxImageBitmap& bitmap, VxPoint hotSpot) override;
    void destroyCursor(VxPlatformCursor* cursor) override;
    void setWindowCursor(VxPlatformWindow* window, VxPlatformCursor* cursor) override;
    void hideCursorUntilMouseMoves() override;

    VxPoint getMousePosition() override;
    void setMousePosition(VxPoint screenPoint) override;
    void grabPointer(VxPlatformWindow* window) override;
    void ungrabPointer() override;
    bool getMouseButtonState(uint16_t button) override;
    bool getMouseClick(uint16_t button) override;
    bool hasMouseReleaseWaiting(uint16_t button) override;
    bool lastClickWasDouble() override;
    uint16_t queryModifiers() override;
    std::vector<uint32_t> listKeysDown() override;
    void flushEvents(VxEventKind kind) override;
    void resetTextInput(VxPlatformWindow* window) override;
    void setTextInputActive(bool isActive) override;

    // False means that no chooser could be shown. A cancelled chooser returns true and leaves the
    // reply untouched, so callers must look at reply.paths too.
    bool showFileDialog(const VxFileDialogRequest& request, VxFileDialogReply& reply) override;
    // On a cancel, chosen keeps its value. Channels pass through eight bits: 0x1234 goes out as
    // 0x12 and, if picked unchanged, comes back as 0x1212.
    bool showColorDialog(const VxColor& initial, bool asSheet, std::optional<VxColor>& chosen) override;
    // The settings are overwritten only when accepted comes back true.
    bool showPrintDialog(bool pageSetup, bool asSheet, VxPrintDialogSettings& settings, bool& accepted) override;
    // An answer counts as accepted only if it has one entry for each field. An entry beyond a
    // field's choices leaves that field as it was.
    bool showOptionsDialog(const std::string& title, std::vector<VxOptionsDialogField>& fields,
                           bool& accepted) override;
    // Returns 0 when the window has no peer or the drag cannot start. Otherwise it waits until the
    // drag is done or the engine quits.
    uint32_t doDragDrop(VxPlatformWindow* window, uint32_t allowedActions, VxImage* image,
                        const VxPoint* offset) override;

    void beep() override;
    int32_t getBeepProperty(VxBeepProperty property) const override;

private:
    static constexpr uint16_t kDirectColor = 5;

    std::vector<VxDisplay> fetchDisplays() override;
    VxRectangle getMainViewport();

    // Filled by open() and emptied by close(). Its probe comes from the back end, so it has to go
    // first.
    std::optional<VxAbortKeyWatcher> m_abortKey;
    VxDesktopMenus m_menus;
};
