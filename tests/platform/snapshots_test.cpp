/*
 * Runs the script command import snapshot on a fake desktop and compares each picture with a short
 * text. The test sends a statement to the script in the stack, which executes it, measures the
 * last image, deletes that image and leaves the text in the global gOut. The window must be open
 * and drawn before a picture is taken, so the fixture does both before the body of a test runs.
 */
#include "engine/core/defined_above/screen_device.h"
#include "engine/objects/stack/screen_updates.h"
#include "engine/objects/stack/stack.h"
#include "foundation/string.h"
#include "tests/support/engine_fake_backend.h"
#include "tests/support/engine_fixture.h"

#include <gtest/gtest.h>

namespace {

// A red stack at 100,100 whose top left corner is green. `shot` takes a snapshot and tells its size and the colours
// of its corners.
constexpr const char* kScript = R"(
on build
   set the rect of me to 100,100,300,200
   set the backColor of me to "red"
   create graphic
   set the style of it to "rectangle"
   set the filled of it to true
   set the lineSize of it to 0
   set the backColor of it to "0,255,0"
   set the rect of it to 0,0,10,10
end build

on shot pStatement
   global gOut
   put the number of images into tBefore
   do pStatement
   if the number of images is tBefore then
      put "none" into gOut
      exit shot
   end if
   put the imageData of last image into tData
   put the width of last image & "x" & the height of last image && colourAt(tData, 1) && \
      colourAt(tData, the width of last image * the height of last image) into gOut
   delete last image
end shot

function colourAt pData, pPixel
   return byteToNum(byte pPixel * 4 - 2 of pData) & "," & byteToNum(byte pPixel * 4 - 1 of pData) & "," & \
      byteToNum(byte pPixel * 4 of pData)
end colourAt
)";

// The desktop is declared before the stack, so it exists when the stack is built and is destroyed
// after it.
class Snapshots : public testing::Test {
protected:
    Snapshots()
    {
        // The handler gives the stack its rectangle, 200 by 100 points at 100,100, so it has to
        // run before getRect is read for the window.
        stack->sendMessage(VxNAME("build"));
        stack->openWindow(stack->getRect(), VxStackMode::TopLevel);
        FakeDesktop::settle();
        VxRedrawUpdateScreen();
    }

    std::string shot(const std::string& statement)
    {
        // Held in a variable because the list of values below carries just the bare reference.
        const VxOwnedString text = VxStringFromUTF8(statement);
        stack->sendMessageWithValues(VxNAME("shot"), {text.get()});
        return takeGlobal("gOut");
    }

    std::string windowId() { return std::to_string(Vxscreen->getWindowId(stack->getWindow())); }

    FakeDesktop desktop;
    TestStack stack{kScript};
};

TEST_F(Snapshots, OfAnAreaOfTheScreenWithWhatLiesOutsideTheWindows)
{
    // The area starts 5 points left of and above the window, so its first pixel is black. Its last
    // pixel, at 104,104, lies in the green square that covers 100 to 110.
    EXPECT_EQ(shot("import snapshot from rect \"95,95,105,105\""), "10x10 0,0,0 0,255,0");
    // Halving 20x10 to 10x5 makes one pixel of every 2x2 block. The edge between green and red at
    // x 110 falls between two blocks, so the colours stay pure.
    EXPECT_EQ(shot("import snapshot from rect \"100,100,120,110\" at size \"10,5\""), "10x5 0,255,0 255,0,0");
}

TEST_F(Snapshots, OfAWindowOrAnAreaWithinIt)
{
    EXPECT_EQ(shot("import snapshot from window " + windowId()), "200x100 0,255,0 255,0,0");
    // The rectangle counts from the corner of the window: 5,5 is green and 14,14 is already red.
    // On the screen the same numbers would give black.
    EXPECT_EQ(shot("import snapshot from rect \"5,5,15,15\" of window " + windowId()), "10x10 0,255,0 255,0,0");
    // No window of this program has that number.
    EXPECT_EQ(shot("import snapshot from window 987654"), "none");
}

TEST_F(Snapshots, OfAnAreaThatTheUserDragsOut)
{
    // Position and size, so this is the area that the first test writes as 95,95,105,105.
    desktop->areaChoice = VxBackendRect{95, 95, 10, 10};
    EXPECT_EQ(shot("import snapshot"), "10x10 0,0,0 0,255,0");
    // A click without a drag takes the whole of the first display.
    desktop->areaChoice = VxBackendRect{40, 40, 0, 0};
    // The corners 0,0 and 999,799 of the display both lie outside the window, hence black twice.
    EXPECT_EQ(shot("import snapshot"), "1000x800 0,0,0 0,0,0");
}

} // namespace
