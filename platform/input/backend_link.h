// The back end of this run, and the queue in which its events wait for a wait that may run scripts.

#pragma once

#include "engine/core/util/geometry.h"
#include "graphics/image.h"
#include "platform/backend.h"

#include <atomic>
#include <deque>

namespace VxFlushKinds {
constexpr uint32_t MouseDown = 0x1;
constexpr uint32_t MouseUp = 0x2;
constexpr uint32_t KeyDown = 0x4;
constexpr uint32_t KeyUp = 0x8;
constexpr uint32_t All = 0xF;
} // namespace VxFlushKinds

class VxInputQueue final : public VxBackendSink {
public:
    // A move or a reshape replaces one that it directly follows.
    void post(VxBackendEvent event) override;
    std::optional<VxBackendEvent> take();
    bool isEmpty() const { return m_events.empty(); }
    void clear() { m_events.clear(); }

    void flush(uint32_t kinds);
    // Takes the first press of a button, from 1 or 0 for any, if its release has come too; and the moves before that.
    std::optional<VxBackendPoint> takeClick(uint32_t button);
    // Whether a release of a button, from 1 or 0 for any, waits.
    bool hasRelease(uint32_t button) const;
    void forgetWindow(const VxWindowPeer& window);
    void forgetReshapes(const VxWindowPeer& window);

    // Any thread. As of the latest event that was posted, dispatched or not.
    bool isApplicationActive() const { return m_isApplicationActive; }

private:
    std::deque<VxBackendEvent> m_events;
    std::atomic<bool> m_isApplicationActive = true;
};

// Absent without a user interface.
extern std::unique_ptr<VxBackend> Vxbackend;
extern VxInputQueue Vxinputqueue;

// Queues whatever the window system has to say by now, and lets it repaint.
void VxPlatformPollEvents();
// Delivers the first queued event, if there is one.
bool VxPlatformDispatchEvent();
// Of the latest input that was dispatched, in milliseconds.
uint32_t VxPlatformGetEventTime();

constexpr VxBackendRect VxBackendRectFrom(const VxRectangle& rect)
{
    return {rect.x, rect.y, rect.width, rect.height};
}

constexpr VxRectangle VxRectangleFrom(const VxBackendRect& rect)
{
    return VxUtilMakeRect(rect.x, rect.y, rect.width, rect.height);
}

constexpr VxPoint VxPointFrom(VxBackendPoint point)
{
    return VxUtilMakePoint(point.x, point.y);
}

constexpr VxBackendRaster VxBackendRasterFrom(const VxGRaster& raster)
{
    return {static_cast<int32_t>(raster.width), static_cast<int32_t>(raster.height),
            static_cast<int32_t>(raster.stride), raster.pixels, raster.format != VxGRasterFormat::Opaque};
}
