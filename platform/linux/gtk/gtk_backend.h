// The desktop back end for X11, over GTK 3.

#pragma once

#include "platform/linux/gtk/boards.h"
#include "platform/linux/gtk/toolkit.h"

#include <optional>
#include <utility>

class VxGtkWindow;

// The id of the native view that holds the widget, or is it; 0 outside every view.
uint32_t VxGtkViewIdAround(GtkWidget* widget);
// Among the native views in the container, those inside a group's container included. Null when none has the id.
GtkWidget* VxGtkFindView(GtkWidget* container, uint32_t viewId);

class VxGtkCursor final : public VxCursorPeer {
public:
    explicit VxGtkCursor(GdkCursor* cursor) : m_cursor(cursor) {}
    GdkCursor* get() const { return m_cursor.get(); }

private:
    VxGtkOwned<GdkCursor> m_cursor;
};

class VxGtkBackend final : public VxBackend {
public:
    VxGtkBackend(VxBackendSink& sink, GdkDisplay* display);
    ~VxGtkBackend() override;

    bool pump(double seconds, std::span<const int> descriptors) override;
    std::vector<VxBackendScreen> getScreens() override;
    VxBackendSettings getSettings() override;
    VxPointerState getPointer() override;
    void warpPointer(VxBackendPoint position) override;
    std::vector<uint32_t> getKeysDown() override;
    std::unique_ptr<VxAbortKeyProbe> createAbortKeyProbe() override;
    std::unique_ptr<VxWindowPeer> createWindow(const VxWindowTraits& traits) override;
    VxWindowPeer* getWindowAt(VxBackendPoint point) override;
    VxFrameInsets getFrameInsets(VxWindowPeer* window) override;
    std::unique_ptr<VxCursorPeer> createCursor(VxCursorShape shape) override;
    std::unique_ptr<VxCursorPeer> createCursor(const VxBackendRaster& picture, VxBackendPoint hotSpot) override;
    void beep() override;
    void showAlert(const std::string& message, const std::string& detail) override;
    std::unique_ptr<VxChooserPeer<VxBackendFileChoice>> showFileChooser(const VxBackendFileRequest& request) override;
    std::unique_ptr<VxChooserPeer<uint32_t>> showColorChooser(uint32_t initial, const std::string& title,
                                                              VxWindowPeer* owner) override;
    std::unique_ptr<VxChooserPeer<VxPrintDialogSettings>>
    showPrintDialog(bool pageSetup, const VxPrintDialogSettings& initial, VxWindowPeer* owner) override;
    std::unique_ptr<VxChooserPeer<std::vector<uint32_t>>>
    showOptionsDialog(const std::string& title, const std::vector<VxOptionsDialogField>& fields,
                      VxWindowPeer* owner) override;
    VxBoardPeer& getBoard(VxBoardKind kind) override;
    std::optional<std::string> convertImageToPng(const std::string& image) override;
    std::optional<std::string> loadThemeIcon(const std::string& name, int size) override;
    std::unique_ptr<VxChooserPeer<uint32_t>> startDrag(VxWindowPeer& window, uint32_t allowedActions,
                                                       const VxBackendRaster* picture, VxBackendPoint offset) override;
    std::vector<uint32_t> captureScreen(const VxBackendRect& area) override;
    std::unique_ptr<VxChooserPeer<VxBackendRect>> showAreaChooser() override;
    std::unique_ptr<VxViewPeer> adoptView(void* view) override;
    void* makeContainerView() override;
    void* getNativeDisplay() const override { return m_display; }

    // For the windows

    void post(VxBackendEvent event) { m_sink.post(std::move(event)); }
    void focusEntered(VxGtkWindow& window);
    void focusLeft();
    // The last popup that is showing holds the pointer.
    void popupShown(VxGtkWindow& popup);
    void windowHidden(VxGtkWindow& window);
    // The window showed new pixels in these areas, within it. The popups above it may cast their shadows over them.
    void presented(const VxGtkWindow& window, std::span<const VxBackendRect> areas);
    void windowDestroyed(VxGtkWindow& window);
    VxGtkDragBoard& getDragBoard() { return m_dragBoard; }
    // A chooser, or a drag from one of the windows, has its answer: the pump that saw it returns as if woken, so that
    // the engine looks at once.
    void chooserAnswered() { m_chooserAnswered = true; }
    // Which of the windows has said what it would do with the drag, and where in it, since the drag came over it.
    void dragAnswered(VxGtkWindow* window, std::optional<VxBackendPoint> point)
    {
        if (point)
            m_dragAnswer = {window, *point};
        else if (m_dragAnswer.first == window)
            forgetDragAnswer();
    }
    void forgetDragAnswer() { m_dragAnswer = {}; }
    std::optional<VxBackendPoint> getDragAnswer(const VxGtkWindow& window) const
    {
        return m_dragAnswer.first == &window ? std::optional(m_dragAnswer.second) : std::nullopt;
    }
    // One of our windows, on the screen there.
    VxGtkWindow* getToplevelAt(VxBackendPoint point) const;

private:
    GdkWindow* getWindowWithInputFocus() const;
    void settleFocus();
    void setFocusedWindow(VxGtkWindow* window);
    void updateGrab();

    VxBackendSink& m_sink;
    GdkDisplay* m_display;
    std::vector<GPollFD> m_polled;
    VxGtkWindow* m_focusedWindow = nullptr;
    VxGtkTimer m_focusTimer;
    std::vector<VxGtkWindow*> m_popups;
    VxFrameInsets m_lastFrameInsets;
    std::unique_ptr<VxGtkClipboard> m_clipboard; // Made on first use.
    VxGtkDragBoard m_dragBoard;
    bool m_chooserAnswered = false;
    std::pair<const VxGtkWindow*, VxBackendPoint> m_dragAnswer{};
};
