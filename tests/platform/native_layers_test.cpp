// Native layers on the fake desktop: which part of a view shows, and when the changes reach it.

#include "engine/core/settings/paint.h"
#include "engine/core/tool_id.h"
#include "engine/objects/card.h"
#include "engine/objects/group.h"
#include "engine/objects/object_flags.h"
#include "engine/objects/stack/stack.h"
#include "platform/native_layer.h"
#include "tests/support/engine_fake_backend.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/test_objects.h"

#include <gtest/gtest.h>

namespace {

TEST(NativeLayers, AViewShowsOnlyWithinItsGroupAndHoldsChangesBackWhileHidden)
{
    FakeDesktop desktop;
    desktop->adoptsViews = true;
    const TestStack stack;
    stack->setRect({100, 100, 300, 200});
    VxCard& card = stack->ensureCurrentCard();
    VxGroup& group = addGroup(card, "Panel");
    TestControl& inner = addControl(group, "Inner");
    inner.setRect({20, 20, 100, 60});
    group.refit(false);
    stack->openWindow(stack->getRect(), VxStackMode::TopLevel);

    int view = 0;
    ASSERT_TRUE(inner.setNativeView(&view));
    FakeViewPeer& peer = *desktop->lastView;
    EXPECT_EQ(peer.frame, (VxBackendRect{20, 20, 100, 60}));
    const VxRectangle whole = group.getVisibleRect();
    EXPECT_EQ(peer.viewport, (VxBackendRect{whole.x, whole.y, whole.width, whole.height}));

    group.setFlag(VxObjectFlags::LockLocation, true);
    group.SetRect(false, {30, 30, 40, 20});
    EXPECT_EQ(peer.viewport, (VxBackendRect{30, 30, 40, 20}));

    // A view that cannot be drawn into the card's pictures waits, hidden, for the browse tool.
    inner.getNativeLayer()->setCanRenderToContext(false);
    Vxtool = VxTool::Pointer;
    stack->toolChanged(Vxtool);
    EXPECT_FALSE(peer.isVisible);
    group.SetRect(false, {10, 10, 200, 100});
    EXPECT_EQ(peer.viewport, (VxBackendRect{30, 30, 40, 20}));
    Vxtool = VxTool::Browse;
    stack->toolChanged(Vxtool);
    EXPECT_TRUE(peer.isVisible);
    EXPECT_EQ(peer.viewport, (VxBackendRect{10, 10, 200, 100}));
    ASSERT_TRUE(inner.setNativeView(nullptr));
}

// The card gives the focus to the group around a control, and the group gives it to the control: the keys go to the
// control's view all the same, and come back to the window when a control without one has the focus.
TEST(NativeLayers, TheFocusGoesToTheViewOfAControlInsideAGroup)
{
    FakeDesktop desktop;
    desktop->adoptsViews = true;
    const TestStack stack;
    stack->setRect({100, 100, 300, 200});
    VxCard& card = stack->ensureCurrentCard();
    VxGroup& group = addGroup(card, "Panel");
    TestControl& inner = addControl(group, "Inner");
    TestControl& plain = addControl(card, "Plain");
    for (VxObject* object :
         {static_cast<VxObject*>(&group), static_cast<VxObject*>(&inner), static_cast<VxObject*>(&plain)})
        object->setFlag(VxObjectFlags::TraversalOn, true);
    inner.setRect({20, 20, 100, 60});
    plain.setRect({150, 20, 100, 60});
    group.refit(false);
    stack->openWindow(stack->getRect(), VxStackMode::TopLevel);
    int view = 0;
    ASSERT_TRUE(inner.setNativeView(&view));
    FakeWindow& window = FakeDesktop::windowOf(*stack);

    stack->setFocus(&inner);
    EXPECT_EQ(card.getFocusedControl(), &inner);
    ASSERT_FALSE(window.focusedViews.empty());
    EXPECT_EQ(window.focusedViews.back(), inner.getId());
    stack->setFocus(&plain);
    EXPECT_EQ(window.focusedViews.back(), 0u);
    ASSERT_TRUE(inner.setNativeView(nullptr));
}

} // namespace
