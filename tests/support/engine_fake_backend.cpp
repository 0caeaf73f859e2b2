/*
 * Plays the window system in memory. Windows enter and leave the backend's list of shown windows,
 * whose order from back to front decides both what a screen capture shows and which window lies
 * under a point. User actions are only queued, in Vxinputqueue, and take effect once settle
 * dispatches them. FakeDesktop swaps this backend in behind Vxscreen and puts the earlier device
 * and settings back at its end.
 */
#include "tests/support/engine_fake_backend.h"

#include "engine/core/engine_state.h"
#include "engine/core/input_state.h"
#include "engine/core/settings/appearance.h"
#include "engine/core/settings/input.h"
#include "engine/objects/control.h"
#include "engine/objects/dispatcher.h"
#include "engine/objects/stack/stack.h"
#include "engine/objects/stack/tooltip.h"
#include "platform/desktop/desktop_device.h"
#include "platform/input/backend_link.h"
#include "platform/windows/platform_window.h"
#include "tests/support/engine_fixture.h"

#include <algorithm>
#include <cmath>
#include <poll.h>

namespace {

// Copies the values at the time of the call but keeps references to the variables, so they must
// outlive the returned function.
template<typename... Values>
std::function<void()> restorerOf(Values&... variables)
{
    return [&variables..., saved = std::tuple(variables...)] { std::tie(variables...) = saved; };
}

} // namespace

FakeWindow::FakeWindow(FakeBackend& backend, const VxWindowTraits& traits, uint32_t number)
    : traits(traits), m_backend(backend), m_number(number)
{}

FakeWindow::~FakeWindow()
{
    // The backend's list holds plain pointers, so a window must leave it before it dies.
    hide();
}

int32_t FakeWindow::getScale() const
{
    return m_backend.scale;
}

void FakeWindow::show(VxWindowPeer* newOwner, bool)
{
    owner = newOwner;
    // Taking the window out first keeps it from being listed twice, and appending it puts it in
    // front. This is also how raise works.
    hide();
    m_backend.shown.push_back(this);
}

void FakeWindow::hide()
{
    std::erase(m_backend.shown, this);
}

void FakeWindow::stackBehindOthers()
{
    // A hidden window stays hidden: it goes to the back only if it was in the list.
    if (std::erase(m_backend.shown, this) != 0)
        m_backend.shown.insert(m_backend.shown.begin(), this);
}

std::optional<std::vector<VxTextEntered>> FakeWindow::filterKey(const VxKeyChanged& key, uint32_t)
{
    // A press uses up the composition, so the next press finds none. A release leaves it for the
    // press to come.
    return key.isDown ? std::exchange(nextComposition, std::nullopt) : std::nullopt;
}

bool FakeWindow::isShown() const
{
    return std::ranges::count(m_backend.shown, this) != 0;
}

uint32_t FakeWindow::pixelAt(int32_t x, int32_t y) const
{
    if (m_backing.pixels == nullptr || x >= m_backing.width || y >= m_backing.height)
        return 0;
    // The stride counts bytes while the pointer steps by words: with a stride of 40, row 2 starts
    // at word 20.
    const uint32_t pixel = static_cast<const uint32_t*>(m_backing.pixels)[y * m_backing.stride / sizeof(uint32_t) + x];
    // Without an alpha channel the top byte means nothing, so the pixel is given as opaque.
    return m_backing.hasAlpha ? pixel : pixel | 0xFF000000;
}

void FakeWindow::fillPixels(uint32_t pixel)
{
    for (int32_t y = 0; m_backing.pixels != nullptr && y < m_backing.height; ++y) {
        uint32_t* row = static_cast<uint32_t*>(m_backing.pixels) + y * m_backing.stride / sizeof(uint32_t);
        std::fill(row, row + m_backing.width, pixel);
    }
}

std::vector<uint32_t> FakeBackend::captureScreen(const VxBackendRect& area)
{
    std::vector<uint32_t> pixels(size_t(area.width) * area.height, 0xFF000000);
    for (const FakeWindow* window : shown) {
        const VxBackendRect& content = window->geometry.content;
        // The loops cover only the overlap of the area and the window's content, so neither side
        // is indexed outside its bounds. Windows further forward come later and overwrite those
        // behind; nothing is blended.
        for (int32_t y = std::max(area.y, content.y); y < std::min(area.y + area.height, content.y + content.height);
             ++y) {
            for (int32_t x = std::max(area.x, content.x); x < std::min(area.x + area.width, content.x + content.width);
                 ++x)
                pixels[size_t(y - area.y) * area.width + (x - area.x)] =
                    window->pixelAt((x - content.x) * scale, (y - content.y) * scale) | 0xFF000000;
        }
    }
    return pixels;
}

bool FakeBackend::pump(double seconds, std::span<const int> descriptors)
{
    // The callback is taken out before it runs, so it runs once and may itself set the one for the
    // next turn.
    if (const std::function<void()> callback = std::exchange(duringPump, nullptr))
        callback();
    std::vector<pollfd> polled;
    for (const int descriptor : descriptors)
        polled.push_back({descriptor, POLLIN, 0});
    // Rounding up keeps a short wait from becoming none: 0.0004 seconds waits 1 millisecond. A
    // timeout or a failed poll gives false.
    return poll(polled.data(), polled.size(), static_cast<int>(std::ceil(seconds * 1000))) > 0;
}

std::unique_ptr<VxWindowPeer> FakeBackend::createWindow(const VxWindowTraits& traits)
{
    return std::make_unique<FakeWindow>(*this, traits, ++m_windowCount);
}

VxWindowPeer* FakeBackend::getWindowAt(VxBackendPoint point)
{
    // Searches from the front, and looks through windows that ignore the mouse to those behind
    // them.
    const auto found = std::find_if(shown.rbegin(), shown.rend(), [&](const FakeWindow* window) {
        return !window->ignoresMouse &&
               VxUtilRectContainsPoint(VxRectangleFrom(window->geometry.content), point.x, point.y);
    });
    return found == shown.rend() ? nullptr : *found;
}

std::unique_ptr<VxCursorPeer> FakeBackend::createCursor(VxCursorShape shape)
{
    auto cursor = std::make_unique<FakeCursor>();
    cursor->shape = shape;
    return cursor;
}

std::unique_ptr<VxCursorPeer> FakeBackend::createCursor(const VxBackendRaster&, VxBackendPoint hotSpot)
{
    auto cursor = std::make_unique<FakeCursor>();
    cursor->hotSpot = hotSpot;
    return cursor;
}

void FakeBackend::post(VxWindowPeer* window, decltype(VxBackendEvent::what) what)
{
    Vxinputqueue.post({window, time, std::move(what)});
}

void FakeBackend::moveTo(int32_t x, int32_t y)
{
    pointer.position = {x, y};
    post(nullptr, VxPointerMoved{pointer});
}

void FakeBackend::press(uint32_t button)
{
    post(nullptr, VxButtonChanged{pointer, button, true});
    // The mask changes only after the event is queued, in release as well. Button 2 sets the bit
    // worth 4.
    pointer.buttons |= 1 << button;
}

void FakeBackend::release(uint32_t button)
{
    post(nullptr, VxButtonChanged{pointer, button, false});
    pointer.buttons &= ~(1 << button);
}

void FakeBackend::click(uint32_t button)
{
    press(button);
    release(button);
}

void FakeBackend::type(FakeWindow& window, VxKeyChanged key)
{
    // Whatever isDown the caller gave is overwritten: one press, then one release.
    for (const bool isDown : {true, false}) {
        key.isDown = isDown;
        post(&window, key);
    }
}

FakeDesktop::FakeDesktop()
{
    startEngine();
    // The engine must have started by now, and nothing may be changed yet, for these to be the
    // values worth restoring.
    m_restoreSettings = restorerOf(Vxnoui, Vxinput, Vxhilitecolor, Vxblinkrate, Vxwindowboundingrect);
    auto backend = std::make_unique<FakeBackend>();
    // The device takes ownership of the backend, so the plain pointer is kept first. It is good
    // for as long as that device lives.
    m_backend = backend.get();
    m_earlierDevice = std::exchange(Vxscreen, std::make_unique<VxDesktopScreenDevice>(std::move(backend)));
    Vxnoui = false;
    if (!Vxscreen->open())
        std::abort();
}

FakeDesktop::~FakeDesktop()
{
    // A stack gets a window as soon as it is sent a message, and the home stack and the tooltip live on.
    const auto dropWindow = [](VxStack& stack) {
        VxPlatformWindow* window = stack.getWindowEvenIfClosed();
        Vxscreen->destroyWindow(window);
        stack.setWindow(nullptr);
        return true;
    };
    Vxdispatcher->forEachStack(dropWindow);
    if (Vxtooltip)
        dropWindow(*Vxtooltip);
    // Windows go before the device, because a FakeWindow still reaches into its backend when it is
    // destroyed.
    Vxscreen = std::move(m_earlierDevice);
    m_restoreSettings();
}

void FakeDesktop::settle()
{
    while (VxPlatformDispatchEvent()) {
    }
}

FakeWindow& FakeDesktop::windowOf(const VxStack& stack)
{
    // The stack must already have a window. The cast holds because this backend creates no other
    // kind of window.
    return static_cast<FakeWindow&>(stack.getWindowEvenIfClosed()->realize());
}

// Clipboards and drags

std::optional<std::vector<std::string>> FakeBoard::getTargets()
{
    std::vector<std::string> targets;
    targets.reserve(contents.size());
    for (const VxBackendRepresentation& representation : contents)
        targets.push_back(representation.target);
    return targets;
}

std::optional<std::string> FakeBoard::fetch(const std::string& target)
{
    // Noted before the lookup, so fetches that fail are recorded too.
    fetched.push_back(target);
    // A silent target fails even when the contents include it.
    if (std::ranges::find(silent, target) != silent.end())
        return std::nullopt;
    for (const VxBackendRepresentation& representation : contents) {
        if (representation.target == target)
            return representation.bytes;
    }
    return std::nullopt;
}

bool FakeBoard::offer(std::vector<VxBackendRepresentation> representations)
{
    contents = std::move(representations);
    owned = true;
    ++offers;
    return true;
}

void FakeBoard::fill(std::vector<VxBackendRepresentation> representations)
{
    contents = std::move(representations);
    // Unlike an offer, this gives up ownership and raises the change count, which is how the
    // engine can tell that the contents are new.
    owned = false;
    ++changes;
}

// Stands for a decoder: TIFF data, by its signature, becomes the PNG signature and the rest of the bytes.
std::optional<std::string> FakeBackend::convertImageToPng(const std::string& image)
{
    if (!image.starts_with("II*"))
        return std::nullopt;
    return "\x89PNG\r\n\x1A\n" + image.substr(3);
}

std::unique_ptr<VxChooserPeer<uint32_t>> FakeBackend::startDrag(VxWindowPeer&, uint32_t allowedActions,
                                                                const VxBackendRaster*, VxBackendPoint)
{
    ++drags;
    // onDrag runs here, before the chooser exists, and without it the drag ends with action 0.
    // whileDragging is handed over to run when the chooser is first asked whether it is done, and
    // the next drag starts without one.
    const uint32_t action = onDrag ? onDrag(allowedActions) : 0;
    return std::make_unique<FakeChooser<uint32_t>>(action, std::exchange(whileDragging, {}));
}
