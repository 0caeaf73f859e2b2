/*
 * Moves the fake desktop's pointer, presses its buttons and compares what the stacks hear. Input
 * waits in a queue until something dispatches it; heard() does so and returns the messages since
 * its last call as one line. Stacks A and B stand side by side, which lets the tests tell apart
 * the window under the pointer and the window that holds the mouse. Positions go in as screen
 * coordinates and come out relative to a window.
 */
#include "engine/core/defined_above/screen_device.h"
#include "engine/core/input_state.h"
#include "engine/core/settings/input.h"
#include "engine/images/bitmap/bitmap.h"
#include "engine/objects/card.h"
#include "platform/windows/cursor.h"
#include "tests/platform/desktop_fixture.h"

namespace {

class Mouse : public DesktopTest {
protected:
    // Both stacks are open by now, since members are initialized before this body. The pointer is
    // left at 10, 20 within A, and what the move caused is thrown away.
    Mouse()
    {
        desktop->moveTo(110, 120);
        heard();
    }

    VxStack& first = openStack("A", {100, 100, 100, 100});
    VxStack& second = openStack("B", {300, 100, 100, 100});
};

TEST_F(Mouse, QuickClicksAreCounted)
{
    desktop->click();
    desktop->click();
    desktop->click();
    // The third click starts again with a plain down; Vxtripleclick alone tells that it was the
    // third.
    EXPECT_EQ(heard(), "A down 1, A up 1, A doubleDown 1, A doubleUp 1, A down 1, A up 1");
    EXPECT_TRUE(Vxtripleclick);
    EXPECT_EQ((VxPoint{Vxclickx, Vxclicky}), (VxPoint{10, 20}));
}

TEST_F(Mouse, TimeDistanceOrAnotherButtonEndsTheCount)
{
    // Time and distance are moved by the whole limit and not beyond it, so reaching the limit is
    // enough to end the count.
    const std::function<void()> interruptions[] = {
        [&] { desktop->time += Vxdoubleclickinterval; },
        [&] { desktop->moveTo(desktop->pointer.position.x + Vxdoubleclickdelta, 120); },
        [&] { desktop->click(2); },
    };
    desktop->click();
    for (const auto& interrupt : interruptions) {
        interrupt();
        // Drops what the interruption itself caused, such as the click of the other button. The
        // click below is also the first one for the next round.
        heard();
        desktop->click();
        EXPECT_EQ(heard(), "A down 1, A up 1");
    }
}

TEST_F(Mouse, AControlClickStaysARightClickUntilItsRelease)
{
    // Super stands for Control and turns the press into button 3. The release stays 3 although the
    // key is up by then. Ctrl stands for Command and leaves the button at 1.
    desktop->pointer.modifiers = VxBackendModifiers::Super;
    desktop->press();
    desktop->pointer.modifiers = 0;
    desktop->release();
    desktop->pointer.modifiers = VxBackendModifiers::Ctrl;
    desktop->click();
    EXPECT_EQ(heard(), "A down 3, A up 3, A down 1, A up 1");
    EXPECT_EQ(Vxmodifierstate, VxModifiers::Command);
}

TEST_F(Mouse, APressHoldsTheMouseForItsWindow)
{
    desktop->press();
    // The pointer is outside A, yet its position is still given from A's corner at 100, 100: 350 -
    // 100 is 250 and 90 - 100 is -10. The leave is held back until the button is released.
    desktop->moveTo(350, 90);
    EXPECT_EQ(heard(), "A down 1");
    EXPECT_EQ((VxPoint{Vxmousex, Vxmousey}), (VxPoint{250, -10}));
    desktop->release();
    desktop->moveTo(350, 150);
    desktop->click();
    EXPECT_EQ(heard(), "A release 1, A leave, B down 1, B up 1");
    EXPECT_EQ(Vxbuttonstate, 0);
}

TEST_F(Mouse, TheSecondPressOfADoubleClickHoldsTheMouseToo)
{
    desktop->click();
    desktop->press();
    desktop->moveTo(350, 90);
    desktop->release();
    EXPECT_EQ(heard(), "A down 1, A up 1, A doubleDown 1, A release 1");
    desktop->moveTo(110, 120);
    desktop->click();
    desktop->moveTo(115, 120);
    EXPECT_EQ(heard(), "A down 1, A up 1");
    EXPECT_EQ((VxPoint{Vxmousex, Vxmousey}), (VxPoint{15, 20}));
}

TEST_F(Mouse, AGrabMakesAReleaseOutsideAClick)
{
    desktop->press();
    heard();
    // Without the grab, a release out here would be heard as "release" instead of "up".
    Vxscreen->grabPointer(first.getWindow());
    desktop->moveTo(350, 150);
    desktop->release();
    EXPECT_EQ(heard(), "A up 1");
}

TEST_F(Mouse, AFlushedReleaseDoesNotCostTheNextClick)
{
    desktop->click();
    // Takes the waiting release out of the queue, but not the press. The next press then closes
    // the first with "release" and counts as a plain down, not as a double click.
    Vxscreen->flushEvents(VxEventKind::MouseUp);
    desktop->click();
    EXPECT_EQ(heard(), "A down 1, A release 1, A down 1, A up 1");
    desktop->click();
    Vxscreen->flushEvents(VxEventKind::All);
    EXPECT_EQ(heard(), "");
}

TEST_F(Mouse, OnlyAWholeClickCanBeTaken)
{
    desktop->moveTo(150, 160);
    desktop->press(2);
    EXPECT_FALSE(Vxscreen->getMouseClick(0));
    desktop->release(2);
    // Asking for button 1 must leave the click where it is, as the next line still takes it. What
    // the desktop calls button 2 is 3 to the engine.
    EXPECT_FALSE(Vxscreen->getMouseClick(1));
    EXPECT_TRUE(Vxscreen->getMouseClick(3));
    EXPECT_EQ(VxScreenDevice::getClickLoc().point, (VxPoint{50, 60}));
    EXPECT_EQ(heard(), "");
}

TEST_F(Mouse, InputWaitsForAWaitThatDispatches)
{
    desktop->press();
    // This wait does not dispatch, so the press stays queued and the button state is still 0.
    Vxscreen->wait(0.001, false, false);
    EXPECT_EQ(Vxbuttonstate, 0);
    EXPECT_EQ(heard(), "A down 1");
}

TEST_F(Mouse, TheWheelArrivesAsKeysInWholeSteps)
{
    struct Card : VxCard {
        // emplace_back returns the stored key, which converts to true unless it is 0, so the card
        // also reports the key as handled.
        bool keyDown(VxStringRef, uint32_t key) override { return keys.emplace_back(key); }
        std::vector<uint32_t> keys;
    };
    VxStack& stack = makeStack("C", {100, 100, 100, 100});
    const auto& card = static_cast<Card&>(stack.appendCard(std::make_unique<Card>()));
    stack.open();
    // Four vertical turns give three keys, because parts of a step are carried over to the next
    // event. In the last event the horizontal key comes first.
    for (const auto [horizontal, vertical] : {std::array{0.0, 0.6}, {0.0, 0.6}, {0.0, -0.9}, {1.0, -1.2}})
        desktop->post(nullptr, VxWheelTurned{desktop->pointer, horizontal, vertical});
    heard();
    using namespace VxWheelKeys;
    EXPECT_EQ(card.keys, (std::vector{VerticalPositive, VerticalNegative, HorizontalPositive, VerticalNegative}));
}

TEST_F(Mouse, AnyCursorShowsAfterTheHiddenOne)
{
    const FakeCursor& shown = desktop.windowOf(first).cursor;
    Vxscreen->setWindowCursor(first.getWindow(), VxPlatformCursorCreateStandard(VxStandardCursor::Hidden));
    EXPECT_EQ(shown.shape, VxCursorShape::Blank);

    VxImageBitmap picture;
    ASSERT_TRUE(VxImageBitmapCreate(4, 4, picture));
    // The hot spot is brought inside the picture of 4 by 4, where coordinates run from 0 to 3: -3
    // becomes 0 and 9 becomes 3.
    Vxscreen->setWindowCursor(first.getWindow(), VxPlatformCursorCreateWithBitmap(picture, {-3, 9}));
    EXPECT_EQ(shown.shape, std::nullopt);
    EXPECT_EQ(shown.hotSpot, (VxBackendPoint{0, 3}));

    Vxscreen->hideCursorUntilMouseMoves();
    EXPECT_EQ(shown.shape, VxCursorShape::Blank);
    desktop->moveTo(111, 120);
    // The move has to be dispatched before the cursor comes back.
    heard();
    EXPECT_EQ(shown.shape, std::nullopt);
}

} // namespace
