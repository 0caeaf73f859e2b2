#include "engine/core/defined_above/deferred_actions.h"

#include "engine/objects/deletion_pool.h"
#include "engine/objects/stack/screen_updates.h"

namespace {

bool takeRequest(uint32_t action)
{
    const bool wasRequested = (Vxdeferredactions & action) != 0;
    Vxdeferredactions &= ~action;
    return wasRequested;
}

} // namespace

void VxUtilRunDeferredActions(uint32_t actions)
{
    if (takeRequest(actions & kVxDeferredDeletion))
        VxDeletionPoolDrain();
    if (takeRequest(actions & kVxDeferredRedraw))
        VxRedrawUpdateScreen();
}
