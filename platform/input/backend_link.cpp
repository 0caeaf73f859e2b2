/*
 * Events enter the queue through post and leave it one at a time through take, in order of
 * arrival. In between, scripts can look ahead in it: flush drops kinds of input, and takeClick and
 * hasRelease search for buttons that have not been dispatched yet. Windows that go away must be
 * removed from the waiting events.
 */
#include "platform/input/backend_link.h"

#include <algorithm>
#include <cerrno>

std::unique_ptr<VxBackend> Vxbackend;
VxInputQueue Vxinputqueue;

namespace {

template<typename Kind>
bool is(const VxBackendEvent& event)
{
    return std::holds_alternative<Kind>(event.what);
}

// Only the last event in the queue is compared, so the order around a press survives: move, press,
// move stays three events.
bool supersedes(const VxBackendEvent& event, const VxBackendEvent& earlier)
{
    return event.window == earlier.window && event.what.index() == earlier.what.index() &&
           (is<VxPointerMoved>(event) || is<VxWindowReshaped>(event));
}

// Events other than buttons and keys give 0, which matches no mask, so flush never removes them.
uint32_t flushKindOf(const VxBackendEvent& event)
{
    if (const auto* button = std::get_if<VxButtonChanged>(&event.what))
        return button->isDown ? VxFlushKinds::MouseDown : VxFlushKinds::MouseUp;
    if (const auto* key = std::get_if<VxKeyChanged>(&event.what))
        return key->isDown ? VxFlushKinds::KeyDown : VxFlushKinds::KeyUp;
    return 0;
}

auto isButtonChange(uint32_t button, bool isDown)
{
    // The argument counts from 1 and the event from 0, hence the + 1; an argument of 0 matches any
    // button.
    return [=](const VxBackendEvent& event) {
        const auto* change = std::get_if<VxButtonChanged>(&event.what);
        return change && change->isDown == isDown && (button == 0 || change->button + 1 == button);
    };
}

} // namespace

void VxInputQueue::post(VxBackendEvent event)
{
    // The flag changes on posting, ahead of dispatch, because the abort key thread reads it while
    // a script holds up the queue.
    const auto* change = std::get_if<VxDesktopChange>(&event.what);
    if (change && *change != VxDesktopChange::ScreensChanged)
        m_isApplicationActive = *change == VxDesktopChange::Activated;

    if (!m_events.empty() && supersedes(event, m_events.back()))
        m_events.pop_back();
    m_events.push_back(std::move(event));
}

std::optional<VxBackendEvent> VxInputQueue::take()
{
    if (m_events.empty())
        return std::nullopt;
    VxBackendEvent event = std::move(m_events.front());
    m_events.pop_front();
    return event;
}

void VxInputQueue::flush(uint32_t kinds)
{
    std::erase_if(m_events, [&](const VxBackendEvent& event) { return (flushKindOf(event) & kinds) != 0; });
}

std::optional<VxBackendPoint> VxInputQueue::takeClick(uint32_t button)
{
    const auto press = std::ranges::find_if(m_events, isButtonChange(button, true));
    if (press == m_events.end())
        return std::nullopt;
    // When any button will do, the release must still match the one pressed: event button 2 gives
    // 3. The search starts at the press, so earlier releases do not count.
    const uint32_t pressed = std::get<VxButtonChanged>(press->what).button + 1;
    const auto release = std::find_if(press, m_events.end(), isButtonChange(pressed, false));
    if (release == m_events.end())
        return std::nullopt;

    const VxBackendPoint position = std::get<VxButtonChanged>(release->what).pointer.position;
    press->what = release->what = VxPointerMoved{}; // So they go with the moves.
    // Only moves up to the release go. Of move, press, key, release, move, the key and the last
    // move remain.
    const auto end = release + 1;
    m_events.erase(std::remove_if(m_events.begin(), end, is<VxPointerMoved>), end);
    return position;
}

bool VxInputQueue::hasRelease(uint32_t button) const
{
    return std::ranges::any_of(m_events, isButtonChange(button, false));
}

// Pointer events are placed on the screen, so they outlive the window that heard them: a release must not be lost.
void VxInputQueue::forgetWindow(const VxWindowPeer& window)
{
    for (VxBackendEvent& event : m_events) {
        if (event.window == &window)
            event.window = nullptr;
    }
}

void VxInputQueue::forgetReshapes(const VxWindowPeer& window)
{
    std::erase_if(m_events,
                  [&](const VxBackendEvent& event) { return event.window == &window && is<VxWindowReshaped>(event); });
}

void VxPlatformPollEvents()
{
    const int savedError = errno; // Scripts read it as "the sysError".
    Vxbackend->pump(0, {});
    errno = savedError;
}
