#include "engine/objects/stack/screen_updates.h"

#include "engine/core/defined_above/deferred_actions.h"
#include "engine/drawing/redraw.h"
#include "engine/media/visual_effects.h"
#include "engine/objects/card.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/stack/stack.h"
#include "engine/objects/stack/stack_list.h"

#include <utility>

namespace {

// Stops at the first false.
template<typename Visitor>
bool visitStacksBackToFront(Visitor visit)
{
    const std::vector<VxHandleOf<VxStack>> stacks = Vxstacks.snapshot();
    for (auto stack = stacks.rbegin(); stack != stacks.rend(); ++stack) {
        if (*stack && !visit(*stack->get()))
            return false;
    }
    return true;
}

} // namespace

void VxRedrawUnlockScreenAndPlayEffect()
{
    if (!VxRedrawReleaseLastLock())
        return;
    // The area that "lock screen for visual effect" named serves once; without one the effect covers the card.
    const VxRectangle area = std::exchange(Vxeffectrect, {});
    if (VxVisualEffectsAreQueued() && Vxdefaultstack != nullptr)
        VxStackPlayVisualEffects(*Vxdefaultstack, area.width != 0 && area.height != 0
                                                      ? area
                                                      : Vxdefaultstack->ensureCurrentCard().getRect());
    VxRedrawRequestUpdate();
}

void VxRedrawDirtyAllStacks()
{
    visitStacksBackToFront([](VxStack& stack) {
        stack.redrawAll();
        return true;
    });
}

void VxRedrawUpdateScreen()
{
    if (VxRedrawIsScreenLocked() || !VxRedrawIsScreenDirty())
        return;

    // Rebuilding a window runs handlers, which may change any stack, so the walk then starts afresh.
    const bool finished = visitStacksBackToFront([](VxStack& stack) {
        if (stack.rebuildWindowIfNeeded())
            return false;
        stack.applyUpdates();
        return true;
    });
    if (finished) {
        VxRedrawMarkScreenClean();
    } else {
        VxRedrawRequestUpdate();
        VxUtilRunDeferredActions(kVxDeferredRedraw);
    }
}
