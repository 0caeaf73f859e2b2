// A drag that the engine starts runs to its end here, while the engine goes on handling events: its own windows may be
// where the drag ends.

#include "engine/controls/image/image.h"
#include "engine/core/engine_state.h"
#include "engine/images/bitmap/bitmap.h"
#include "engine/images/bitmap/pixel.h"
#include "engine/objects/dispatcher.h"
#include "platform/desktop/desktop_device.h"
#include "platform/desktop/drag_actions.h"
#include "platform/input/backend_link.h"
#include "platform/input/mouse_tracking.h"
#include "platform/windows/platform_window.h"

#include <algorithm>

namespace {

// The end of the drag ends the wait at once.
constexpr double kDragSlice = 10;

} // namespace

uint32_t VxDesktopScreenDevice::doDragDrop(VxPlatformWindow* window, uint32_t allowedActions, VxImage* image,
                                           const VxPoint* offset)
{
    VxWindowPeer* peer = window ? window->getPeer() : nullptr;
    if (peer == nullptr)
        return 0;
    std::vector<uint32_t> pixels;
    VxBackendRaster picture;
    if (image) {
        const VxImageBitmap bitmap = image->copyBitmap(false);
        pixels.resize(bitmap.pixels().size());
        std::ranges::transform(bitmap.pixels(), pixels.begin(), VxPixelPremultiply);
        picture = {static_cast<int32_t>(bitmap.width), static_cast<int32_t>(bitmap.height),
                   static_cast<int32_t>(bitmap.width * sizeof(uint32_t)), pixels.data(), true};
    }
    // The drag takes the mouse over: the press that began it ends here, as far as the engine is concerned.
    const VxPlatformMouseHeldByDrag heldByDrag;
    const VxBackendPoint hotSpot = offset ? VxBackendPoint{offset->x, offset->y} : VxBackendPoint{};
    const std::unique_ptr<VxChooserPeer<uint32_t>> drag = Vxbackend->startDrag(
        *peer, VxPlatformDragActionsOf(allowedActions), pixels.empty() ? nullptr : &picture, hotSpot);
    if (!drag)
        return 0;
    while (!drag->isDone() && !Vxquit)
        Vxscreen->wait(kDragSlice, true, true);
    return static_cast<uint32_t>(VxEngineDragActionOf(drag->getChoice().value_or(0)));
}
