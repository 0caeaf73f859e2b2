// A window system that exists only in memory, and a fixture that makes it the engine's desktop.

#pragma once

#include "platform/backend.h"

#include <functional>
#include <utility>

class FakeBackend;
class VxScreenDevice;
class VxStack;

struct FakeCursor : VxCursorPeer {
    std::optional<VxCursorShape> shape; // Absent for a picture.
    VxBackendPoint hotSpot;
};

class FakeWindow final : public VxWindowPeer {
public:
    FakeWindow(FakeBackend& backend, const VxWindowTraits& traits, uint32_t number);
    ~FakeWindow() override;

    uint32_t getNumber() const override { return m_number; }
    void* getNativeHandle() const override { return nullptr; }
    int32_t getScale() const override;
    void setGeometry(const VxWindowGeometry& value) override { geometry = value; }
    void setTitle(const std::string& value) override { title = value; }
    void setOpacity(float value) override { opacity = value; }
    void setShape(const VxBackendRaster*, bool ignores) override { ignoresMouse = ignores; }
    void setCursor(const VxCursorPeer& value) override { cursor = static_cast<const FakeCursor&>(value); }
    void show(VxWindowPeer* newOwner, bool takeFocus) override;
    void hide() override;
    void focus() override { ++focusRequests; }
    void raise() override { show(owner, false); }
    void iconify() override {}
    void uniconify() override {}
    void stackBehindOthers() override;
    void setBacking(const VxBackendRaster& raster) override { m_backing = raster; }
    void present(std::span<const VxBackendRect> areas) override
    {
        presented.assign(areas.begin(), areas.end());
        if (onPresent)
            onPresent(*this);
    }
    void setMenubar(std::span<const VxBackendMenuItem> menus) override { menubar.assign(menus.begin(), menus.end()); }
    void configureTextInput(bool) override {}
    void resetTextInput() override {}
    void setTextInputArea(const VxBackendRect&) override {}
    std::optional<std::vector<VxTextEntered>> filterKey(const VxKeyChanged& key, uint32_t time) override;
    void answerDrag(uint32_t action) override { dragAnswers.push_back(action); }
    void finishDrop(uint32_t action) override { dropAnswer = action; }
    void focusView(uint32_t viewId) override { focusedViews.push_back(viewId); }

    bool isShown() const;
    // In device pixels.
    uint32_t pixelAt(int32_t x, int32_t y) const;
    // Gives every pixel that value, as though something else had been drawn there.
    void fillPixels(uint32_t pixel);

    const VxWindowTraits traits;
    VxWindowGeometry geometry;
    std::string title;
    float opacity = 1;
    bool ignoresMouse = false;
    FakeCursor cursor;
    VxWindowPeer* owner = nullptr;
    std::vector<VxBackendRect> presented;
    std::vector<VxBackendMenuItem> menubar;
    int32_t focusRequests = 0;
    std::vector<uint32_t> focusedViews; // What the keyboard focus was given to: views by id, 0 the content.
    // Sees each picture as it goes to the screen.
    std::function<void(const FakeWindow&)> onPresent;
    // What the input method makes of the next key that is pressed.
    std::optional<std::vector<VxTextEntered>> nextComposition;
    // What the window said of drags over it.
    std::vector<uint32_t> dragAnswers;
    std::optional<uint32_t> dropAnswer;

private:
    FakeBackend& m_backend;
    uint32_t m_number;
    VxBackendRaster m_backing;
};

// A clipboard that another program may fill: its targets and their bytes. A fetch of a target that `silent` names
// fails, as from a program that never answers.
struct FakeBoard final : VxBoardPeer {
    bool isOwned() override { return owned; }
    uint32_t getChangeCount() override { return changes; }
    std::optional<std::vector<std::string>> getTargets() override;
    std::optional<std::string> fetch(const std::string& target) override;
    bool offer(std::vector<VxBackendRepresentation> representations) override;
    bool store() override { return ++stored, true; }
    // Another program takes the board.
    void fill(std::vector<VxBackendRepresentation> representations);

    std::vector<VxBackendRepresentation> contents;
    std::vector<std::string> silent;
    std::vector<std::string> fetched;
    bool owned = false;
    uint32_t changes = 0;
    uint32_t offers = 0;
    uint32_t stored = 0;
};

// Answered as soon as it is shown; when given something to do meanwhile, once that has run.
template<typename Choice>
struct FakeChooser final : VxChooserPeer<Choice> {
    explicit FakeChooser(std::optional<Choice> made, std::function<void()> meanwhile = {})
        : choice(std::move(made)), whileShown(std::move(meanwhile))
    {}
    bool isDone() const override
    {
        if (whileShown)
            std::exchange(whileShown, {})();
        return true;
    }
    std::optional<Choice> getChoice() const override { return choice; }
    std::optional<Choice> choice;
    mutable std::function<void()> whileShown;
};

// A native view: what the layer last asked of it.
class FakeViewPeer final : public VxViewPeer {
public:
    explicit FakeViewPeer(void* view) : m_view(view) {}

    void* getView() const override { return m_view; }
    void setViewId(uint32_t value) override { viewId = value; }
    void attach(VxWindowPeer&, VxViewPeer*) override { isAttached = true; }
    void attachInside(VxViewPeer&, VxViewPeer*) override { isAttached = true; }
    void detach() override { isAttached = false; }
    void setVisible(bool value) override { isVisible = value; }
    void setFrame(const VxBackendRect& value) override { frame = value; }
    void setViewport(const VxBackendRect& value) override { viewport = value; }
    bool render(const VxBackendRaster&) override { return false; }

    uint32_t viewId = 0;
    bool isAttached = false;
    bool isVisible = false;
    VxBackendRect frame;
    VxBackendRect viewport;

private:
    void* m_view;
};

class FakeBackend final : public VxBackend {
public:
    static constexpr VxBackendRect kScreen{0, 0, 1000, 800};
    static constexpr VxFrameInsets kFrame{1, 20, 1, 4};

    bool pump(double seconds, std::span<const int> descriptors) override;
    // Runs at the start of the next turn of the loop, as the window system's callbacks do within the engine's sleep.
    std::function<void()> duringPump;
    std::vector<VxBackendScreen> getScreens() override { return {{kScreen, kScreen, static_cast<float>(scale)}}; }
    VxBackendSettings getSettings() override { return {}; }
    VxPointerState getPointer() override { return pointer; }
    void warpPointer(VxBackendPoint position) override { moveTo(position.x, position.y); }
    std::vector<uint32_t> getKeysDown() override { return {}; }
    std::unique_ptr<VxAbortKeyProbe> createAbortKeyProbe() override { return nullptr; }
    std::unique_ptr<VxWindowPeer> createWindow(const VxWindowTraits& traits) override;
    VxWindowPeer* getWindowAt(VxBackendPoint point) override;
    VxFrameInsets getFrameInsets(VxWindowPeer*) override { return kFrame; }
    std::unique_ptr<VxCursorPeer> createCursor(VxCursorShape shape) override;
    std::unique_ptr<VxCursorPeer> createCursor(const VxBackendRaster& picture, VxBackendPoint hotSpot) override;
    void beep() override {}
    void showAlert(const std::string&, const std::string&) override {}
    std::unique_ptr<VxChooserPeer<VxBackendFileChoice>> showFileChooser(const VxBackendFileRequest& request) override
    {
        fileRequest = request;
        return std::make_unique<FakeChooser<VxBackendFileChoice>>(fileChoice);
    }
    std::unique_ptr<VxChooserPeer<uint32_t>> showColorChooser(uint32_t initial, const std::string&,
                                                              VxWindowPeer* owner) override
    {
        colorShown = initial;
        colorOwner = owner;
        return std::make_unique<FakeChooser<uint32_t>>(colorChoice);
    }
    std::unique_ptr<VxChooserPeer<VxPrintDialogSettings>>
    showPrintDialog(bool pageSetup, const VxPrintDialogSettings& initial, VxWindowPeer* owner) override
    {
        printShown = {pageSetup, initial};
        printOwner = owner;
        ++printDialogs;
        return std::make_unique<FakeChooser<VxPrintDialogSettings>>(printChoice, std::exchange(whilePrintShown, {}));
    }
    std::unique_ptr<VxChooserPeer<std::vector<uint32_t>>>
    showOptionsDialog(const std::string& title, const std::vector<VxOptionsDialogField>& fields, VxWindowPeer*) override
    {
        optionsShown = {title, fields};
        return std::make_unique<FakeChooser<std::vector<uint32_t>>>(optionsChoice);
    }
    // The shown windows over a black screen.
    std::vector<uint32_t> captureScreen(const VxBackendRect& area) override;
    std::unique_ptr<VxChooserPeer<VxBackendRect>> showAreaChooser() override
    {
        return std::make_unique<FakeChooser<VxBackendRect>>(areaChoice);
    }
    // There is no toolkit whose views could be shown.
    // Only while views are taken: any pointer stands for a view, and the peer made last is kept here.
    std::unique_ptr<VxViewPeer> adoptView(void* view) override
    {
        if (!adoptsViews)
            return nullptr;
        auto peer = std::make_unique<FakeViewPeer>(view);
        lastView = peer.get();
        return peer;
    }
    bool adoptsViews = false;
    FakeViewPeer* lastView = nullptr;

    VxBoardPeer& getBoard(VxBoardKind kind) override { return kind == VxBoardKind::Clipboard ? clipboard : dragBoard; }
    std::optional<std::string> convertImageToPng(const std::string& image) override;
    std::optional<std::string> loadThemeIcon(const std::string&, int) override { return std::nullopt; }
    std::unique_ptr<VxChooserPeer<uint32_t>> startDrag(VxWindowPeer& window, uint32_t allowedActions,
                                                       const VxBackendRaster*, VxBackendPoint) override;

    // What the user does. Each only queues its events.
    void post(VxWindowPeer* window, decltype(VxBackendEvent::what) what);
    void moveTo(int32_t x, int32_t y);
    void press(uint32_t button = 0);
    void release(uint32_t button = 0);
    void click(uint32_t button = 0);
    void type(FakeWindow& window, VxKeyChanged key);

    VxPointerState pointer;
    uint32_t time = 1; // Stands still unless a test moves it.
    int32_t scale = 1;
    std::vector<FakeWindow*> shown; // From back to front.
    // What the user answers in the choosers; nothing is a cancel. They keep what they were last shown.
    std::optional<VxBackendFileChoice> fileChoice;
    std::optional<VxBackendRect> areaChoice;
    VxBackendFileRequest fileRequest;
    std::optional<uint32_t> colorChoice;
    uint32_t colorShown = 0;
    VxWindowPeer* colorOwner = nullptr;
    std::optional<VxPrintDialogSettings> printChoice;
    std::pair<bool, VxPrintDialogSettings> printShown; // Whether it was page setup, and what it showed.
    VxWindowPeer* printOwner = nullptr;
    int printDialogs = 0;
    std::function<void()> whilePrintShown; // Runs once while the next print dialog is up.
    std::optional<std::vector<uint32_t>> optionsChoice;
    std::pair<std::string, std::vector<VxOptionsDialogField>> optionsShown;
    FakeBoard clipboard;
    FakeBoard dragBoard;
    // Runs while a drag from the engine is under way, and gives the action that it ends with.
    std::function<uint32_t(uint32_t allowedActions)> onDrag;
    // Runs once while that drag is under way, after onDrag, with the engine taking events.
    std::function<void()> whileDragging;
    uint32_t drags = 0;

private:
    uint32_t m_windowCount = 0;
};

// While it lives, the engine has a user interface. Stacks must be gone before it is.
class FakeDesktop {
public:
    FakeDesktop();
    FakeDesktop(const FakeDesktop&) = delete;
    ~FakeDesktop();

    FakeBackend* operator->() const { return m_backend; }
    // Dispatches every queued event.
    static void settle();
    static FakeWindow& windowOf(const VxStack& stack);

private:
    FakeBackend* m_backend;
    std::unique_ptr<VxScreenDevice> m_earlierDevice;
    std::function<void()> m_restoreSettings;
};
