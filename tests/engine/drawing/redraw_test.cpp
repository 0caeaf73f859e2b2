/*
 * Checks two rules of redrawing: locks on the screen hold back an update request until the last
 * one is lifted, and a layer mode that does not suit a control is replaced when its attributes are
 * computed. The lock test works on global state, so its steps and checks hold only in the order
 * given. The mode test builds a fresh group for each row of a table, so no row affects another.
 */
#include "engine/core/defined_above/deferred_actions.h"
#include "engine/drawing/bitmap_effects.h"
#include "engine/drawing/ink.h"
#include "engine/drawing/redraw.h"
#include "engine/objects/stack/screen_updates.h"
#include "tests/support/test_objects.h"

#include <gtest/gtest.h>

namespace {

// Reads the flag before running the actions, because running them uses the request up. A call
// therefore also clears what earlier steps left behind.
bool takeUpdateRequest()
{
    const bool requested = Vxdeferredactions & kVxDeferredRedraw;
    VxUtilRunDeferredActions(kVxDeferredRedraw);
    return requested;
}

TEST(ScreenLock, HoldsUpdatesBackUntilTheLastUnlock)
{
    takeUpdateRequest();
    // An unlock too many must leave the count at 0. Were it to fall below, the two locks and one
    // unlock that follow would already release the screen, and the first check would fail.
    VxRedrawUnlockScreen();
    VxRedrawLockScreen();
    VxRedrawLockScreen();
    VxRedrawDirtyScreen();
    VxRedrawUpdateScreen();
    VxRedrawUnlockScreen();
    EXPECT_FALSE(takeUpdateRequest());
    VxRedrawUnlockScreenAndPlayEffect();
    EXPECT_TRUE(takeUpdateRequest());

    VxRedrawRestoreLockScreen(UINT16_MAX);
    VxRedrawLockScreen();
    EXPECT_FALSE(VxRedrawIsScreenLocked());
    EXPECT_FALSE(takeUpdateRequest());
}

TEST(LayerModes, FallBackWhereAControlCannotHaveThem)
{
    using enum VxLayerMode;
    using Change = void (*)(VxControl&);
    const Change nothing = [](VxControl&) {};
    const Change opaque = [](VxControl& c) { c.setFlag(VxObjectFlags::Opaque, true); };
    const Change painted = [](VxControl& c) {
        c.setFlag(VxObjectFlags::Opaque, true);
        c.appearance().paints.setColor(VxColorSlot::Background, {kVxWhite});
    };
    const Change inked = [](VxControl& c) { c.appearance().ink = static_cast<uint8_t>(VxInkMode::BlendMultiply); };
    const Change bordered = [](VxControl& c) { c.setFlag(VxObjectFlags::ShowBorder, true); };
    const Change withEffects = [](VxControl& c) { c.setBitmapEffects(std::make_shared<VxBitmapEffects>()); };

    const std::tuple<VxLayerMode, Change, VxLayerMode> cases[] = {
        {Static, nothing, Static},     {Static, inked, Dynamic},          {Scrolling, nothing, Scrolling},
        {Scrolling, opaque, Dynamic},  {Scrolling, painted, Scrolling},   {Scrolling, bordered, Dynamic},
        {Container, inked, Container}, {Scrolling, withEffects, Dynamic}, {Container, painted, Static},
    };
    for (const auto& [asked, change, expected] : cases) {
        VxGroup group;
        group.setFlags(VxObjectFlags::Visible);
        group.layer().mode = asked;
        change(group);
        EXPECT_EQ(group.layerComputeAttributes(false), expected);
        EXPECT_FALSE(group.layer().isSprite());
    }

    // The groups above, computed with false, are no sprites even where the result is Dynamic. Here
    // the argument is true, and the layer becomes one.
    TestControl button(VxObjectType::Button);
    button.layer().mode = Scrolling;
    EXPECT_EQ(button.layerComputeAttributes(true), Dynamic);
    EXPECT_TRUE(button.layer().isSprite());
}

} // namespace
