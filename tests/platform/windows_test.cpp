/*
 * Checks how stacks and their native windows keep in step, using real stacks on a fake desktop
 * that records the traits, geometry, order and pixels of its windows. Tests change a stack
 * directly or post what a user or the system would do. A posted event takes effect when heard()
 * runs, which also returns what the stacks were told, so a test has to call it before it looks at
 * the result. Drawing and title changes may need a screen update as well. The fake display
 * measures 1000 by 800 points.
 */
#include "engine/core/defined_above/deferred_actions.h"
#include "engine/core/defined_above/screen_device.h"
#include "engine/core/input_state.h"
#include "engine/core/property_id.h"
#include "engine/drawing/pixel_scale.h"
#include "engine/drawing/platform_surface.h"
#include "engine/drawing/redraw.h"
#include "engine/objects/stack/screen_updates.h"
#include "graphics/context.h"
#include "graphics/region.h"
#include "platform/windows/platform_window.h"
#include "platform/windows/window_mask.h"
#include "tests/platform/desktop_fixture.h"
#include "tests/support/test_objects.h"

namespace {

using Style = VxPlatformWindowStyle;

// Position and size: the window covers 100 to 200 in both directions. fill and several expected
// values rely on the size of 100 by 100.
constexpr VxRectangle kRect{100, 100, 100, 100};

class Windows : public DesktopTest {
protected:
    // Without a stack, whose modal loop would not return.
    struct BareWindow {
        BareWindow(Style style, VxRectangle rect = {500, 500, 50, 50}) : window(VxPlatformCreateWindow({style}))
        {
            window->setContentRect(rect);
        }
        // A dialog left open would go on shutting out other windows, so it is hidden even when a
        // check has failed before.
        ~BareWindow() { window->hide(); }
        VxPlatformWindow* operator->() const { return window; }
        // The cast holds because the native windows of these tests come from the fake desktop.
        FakeWindow& peer() const { return static_cast<FakeWindow&>(window->realize()); }

        VxOwnedWindow window;
    };

    // Paints the full 100 by 100 points whatever the region, so where the colour ends shows how
    // the window limits the drawing. A null region means the whole window.
    static void fill(VxStack& stack, VxGRegionRef region, VxGColor color)
    {
        stack.updateWindowWithCallback(region, [&](VxPlatformSurface& surface, VxGRegionRef) {
            const VxGOwnedContext context = surface.lockGraphics({0, 0, 100, 100});
            VxGContextSetFillColor(context, color);
            VxGContextAddRectangle(context, {0, 0, 100, 100});
            VxGContextFill(context);
        });
    }

    // The squares lie apart on the diagonal. Drawing their common bounding box would also paint
    // the gap between them, which the tests look at.
    static VxGOwnedRegion twoSquares()
    {
        VxGOwnedRegion region;
        EXPECT_TRUE(VxGRegionCreate(region) && VxGRegionAddRect(region, {10, 10, 10, 10}) &&
                    VxGRegionAddRect(region, {40, 40, 10, 10}));
        return region;
    }
};

TEST_F(Windows, ModeAndDecorationsChooseTheFrame)
{
    using namespace VxDecorations;
    const struct {
        VxStackMode mode;
        // No value leaves the flag for custom decorations off, and the mode alone decides. That is
        // not the same as 0, which turns the flag on and asks for a bare window.
        std::optional<uint16_t> decorations;
        Style style;
        std::string boxes;
    } cases[] = {
        {VxStackMode::TopLevel, std::nullopt, Style::Document, "title close collapse zoom size"},
        {VxStackMode::Palette, std::nullopt, Style::Palette, "title close size"},
        {VxStackMode::Palette, Default, Style::Palette, "title close zoom size"},
        {VxStackMode::TopLevel, System | Title | Minimize, Style::Utility, "title size"},
        {VxStackMode::Modeless, 0, Style::Document, ""},
        {VxStackMode::Popup, Default, Style::Popup, ""},
        {VxStackMode::Pulldown, std::nullopt, Style::Popup, ""},
    };
    for (const auto& [mode, decorations, style, boxes] : cases) {
        VxStack& stack = makeStack("A", kRect);
        stack.setFlag(VxStackFlags::CustomDecorations, decorations.has_value());
        // Without the flag the 0 written here has no effect: the first case still gets all its
        // boxes.
        stack.windowSettings().decorations = decorations.value_or(0);
        stack.openWindow(kRect, mode);
        const VxWindowTraits& traits = desktop.windowOf(stack).traits;
        EXPECT_EQ(traits.style, style);
        // Each box adds its word with a space in front, in a fixed order, so one string comparison
        // covers five flags.
        EXPECT_EQ(std::string(traits.hasTitleBar ? "title" : "") + (traits.hasCloseBox ? " close" : "") +
                      (traits.hasCollapseBox ? " collapse" : "") + (traits.hasZoomBox ? " zoom" : "") +
                      (traits.hasSizeBox ? " size" : ""),
                  boxes);
        // Menus cast the theme's shadow, and only they.
        EXPECT_EQ(traits.shadow.blur > 0 && traits.shadow.color >> 24 != 0, style == Style::Popup);
    }
}

TEST_F(Windows, SettingsMadeBeforehandReachTheNativeWindow)
{
    // The stack is still closed, so there is no native window yet; the settings have to be kept
    // and handed over when it opens.
    VxStack& stack = makeStack("A", kRect);
    stack.windowSettings().title = VxStringFromUTF8("Größe");
    stack.windowSettings().maxWidth = 300;
    stack.windowSettings().minHeight = 150;
    stack.setStackFlag(VxStackTraits::IgnoreMouseEvents, true);
    stack.appearance().opacity = 50;
    stack.open();

    const FakeWindow& window = desktop.windowOf(stack);
    EXPECT_EQ(window.title, "Größe");
    EXPECT_TRUE(window.ignoresMouse);
    // 50 percent of 255 is 127.5, which is cut to 127.
    EXPECT_FLOAT_EQ(window.opacity, 127 / 255.0f);
    // After the content come the least width and height, then the greatest. The window is 100
    // high, so the least height of 150 is lowered to 100; the greatest height, which was not set,
    // is the largest 16-bit number.
    EXPECT_EQ(window.geometry, (VxWindowGeometry{{100, 100, 100, 100}, 32, 100, 300, UINT16_MAX}));
    // With its frame the window is 1 point larger on the left and right, 20 at the top and 4 at
    // the bottom.
    EXPECT_EQ(stack.getEffectiveRect(true), (VxRectangle{99, 80, 102, 124}));
    EXPECT_EQ(Vxdispatcher->findStackByWindowId(window.getNumber()), &stack);
}

TEST_F(Windows, AnOpeningWindowIsKeptOnTheWorkArea)
{
    const VxStack& document = openStack("A", kRect, VxStackMode::Modeless);
    const VxStack& palette = openStack("B", kRect, VxStackMode::Palette);
    // constrainWindowRect changes the rectangle it is given, so the lambda takes a copy and
    // returns it.
    const auto constrained = [](VxRectangle rect, const VxStack& stack, bool hasTitleBar, bool isResizable) {
        Vxscreen->constrainWindowRect(rect, stack, hasTitleBar, isResizable);
        return rect;
    };
    // 1200 is too wide for the display and shrinks to 1000 less 10 on both sides. The top moves
    // down to 22 to leave room for the title bar.
    EXPECT_EQ(constrained({0, 0, 1200, 100}, document, true, true), (VxRectangle{10, 22, 980, 100}));
    // A palette has a lower title bar, hence 13, and may touch the left edge of the screen.
    EXPECT_EQ(constrained({-5, 0, 100, 100}, palette, true, true), (VxRectangle{0, 13, 100, 100}));
    // Without a title bar or resizing the size stays, and the window is moved back until it ends
    // at 1000 and 800.
    EXPECT_EQ(constrained({950, 750, 100, 100}, document, false, false), (VxRectangle{900, 700, 100, 100}));
}

TEST_F(Windows, AScriptsRectangleOutranksAReshapeThatIsStillQueued)
{
    VxStack& stack = openStack("A", kRect);
    desktop->post(&desktop.windowOf(stack), VxWindowReshaped{{5, 30, 60, 70}});
    heard();
    EXPECT_EQ(stack.getRect(), (VxRectangle{5, 30, 60, 70}));

    desktop->post(&desktop.windowOf(stack), VxWindowReshaped{{6, 30, 60, 70}});
    // Comes after the event was posted but before it is handled. Were the event still obeyed, the
    // stack would jump to 6,30 and lose the rectangle just set.
    stack.setRect(kRect);
    heard();
    EXPECT_EQ(stack.getRect(), kRect);
}

// Whatever the rounding of a scaled window, moving it leaves the stack as large as it was.
TEST_F(Windows, AMovedScaledWindowKeepsTheSizeOfItsStack)
{
    // 101 and 67 times 1.5 are 151.5 and 100.5, which have to be rounded. Computed back from 152,
    // the width would be 101.33, so a stack that took its size from the window could grow or
    // shrink with every move.
    VxStack& stack = makeStack("A", {101, 101, 101, 67});
    stack.windowSettings().scaleFactor = 1.5;
    stack.openWindow(stack.getRect(), VxStackMode::TopLevel);
    const VxWindowGeometry placed = desktop.windowOf(stack).geometry;
    const VxBackendRect& content = placed.content;
    // Moves the window without touching its size.
    desktop->post(&desktop.windowOf(stack),
                  VxWindowReshaped{{content.x + 7, content.y + 3, content.width, content.height}});
    heard();
    EXPECT_EQ(stack.getRect().width, 101);
    EXPECT_EQ(stack.getRect().height, 67);
    // Shows that the move did arrive and the size was not kept merely because the event was
    // ignored.
    EXPECT_NE(stack.getRect().x, 101);
}

// The stack hears of the new size with the old one, and of a move that the user made.
TEST_F(Windows, AReshapedWindowTellsItsStackTheNewAndTheOldSize)
{
    VxStack& stack = makeStack("A", kRect);
    setScript(stack, logging("resizeStack", "the params") + logging("moveStack", "the params"));
    stack.openWindow(kRect, VxStackMode::TopLevel);
    // Drops what was logged while the stack opened.
    takeLog();
    desktop->post(&desktop.windowOf(stack), VxWindowReshaped{{100, 100, 100, 150}});
    heard();
    // New width and height first, then the old ones. The corner has not moved, so there is no
    // moveStack.
    EXPECT_EQ(takeLog(), "resizeStack \"100\",\"150\",\"100\",\"100\" ");
    desktop->post(&desktop.windowOf(stack), VxWindowReshaped{{120, 110, 100, 150}});
    heard();
    // The size is the one from the step before, so no resizeStack is sent this time.
    EXPECT_EQ(takeLog(), "moveStack \"120\",\"110\" ");
}

// A letterboxed stack fills the height of the display; the bars beside it stay black through every redraw, with the
// tile cache or without.
TEST_F(Windows, TheBarsBesideALetterboxedStackAreBlack)
{
    for (const bool accelerated : {false, true}) {
        VxStack& stack = makeStack(accelerated ? "Accelerated" : "Plain", kRect);
        setScript(stack,
                  "on red\nset the backColor of me to \"red\"\nend red\n"
                  "on blue\nset the backColor of me to \"blue\"\nend blue\n"
                  "on accelerate\nset the acceleratedRendering of me to true\nend accelerate\n"
                  "on fill\nset the fullscreenMode of me to \"letterbox\"\nset the fullscreen of me to true\nend fill");
        stack.openWindow(kRect, VxStackMode::TopLevel);
        stack.sendMessage(makeName("red"));
        if (accelerated)
            stack.sendMessage(makeName("accelerate"));
        stack.sendMessage(makeName("fill"));
        heard();
        const FakeWindow& window = desktop.windowOf(stack);
        // The figures below follow from this size: the stack of 100 by 100 grows eightfold to 800
        // by 800 and is centred, so it covers x 100 to 899 and leaves bars of 100 on either side.
        ASSERT_EQ(std::pair(window.geometry.content.width, window.geometry.content.height), std::pair(1000, 800));
        // The second colour forces a redraw of a window that is already full screen, where stale
        // or stretched pixels would show up in the bars.
        for (const auto& [color, pixel] : {std::pair{"red", 0xFFFF0000u}, {"blue", 0xFF0000FFu}}) {
            stack.sendMessage(makeName(color));
            heard();
            EXPECT_EQ(window.pixelAt(500, 400), pixel) << accelerated;
            // The outer and inner edge of both bars; 100, checked below, is the first column of
            // the stack.
            for (const int32_t x : {0, 99, 900, 999})
                EXPECT_EQ(window.pixelAt(x, 400), 0xFF000000u) << x << " " << accelerated;
            EXPECT_EQ(window.pixelAt(100, 400), pixel) << accelerated;
        }
        stack.close();
    }
}

// Without a title of its own an editable stack shows its name, the number of its card and an asterisk.
TEST_F(Windows, TheTitleTellsTheCardAndWhetherTheStackCanBeChanged)
{
    VxStack& stack = makeStack("S", kRect);
    const auto titleIn = [&](VxStackMode mode) {
        stack.openWindow(kRect, mode);
        heard();
        // The title reaches the native window with the next screen update, not when it changes.
        VxRedrawUpdateScreen();
        return desktop.windowOf(stack).title;
    };
    // With a single card there is no number to tell.
    EXPECT_EQ(titleIn(VxStackMode::TopLevel), "S *");
    VxCard& second = addCard(stack, "second");
    addCard(stack, "third");
    stack.setCard(second);
    EXPECT_EQ(titleIn(VxStackMode::TopLevel), "S (2) *");
    // The number and the asterisk belong to the editable mode; a modeless window shows the bare
    // name.
    EXPECT_EQ(titleIn(VxStackMode::Modeless), "S");
    stack.setFlag(VxStackFlags::CantModify, true);
    // A stack that cannot be modified loses the asterisk but keeps the number of its card.
    EXPECT_EQ(titleIn(VxStackMode::TopLevel), "S (2)");
    stack.setFlag(VxStackFlags::CantModify, false);
    stack.windowSettings().title = VxStringFromNative("Own");
    // The setting was written directly, so the stack has to be told that its title is out of date.
    stack.markTitle();
    EXPECT_EQ(titleIn(VxStackMode::TopLevel), "Own");
}

TEST_F(Windows, DialogsShutOutOtherWindowsAndEndInOrder)
{
    VxStack& stack = openStack("A", kRect);
    desktop->moveTo(110, 110);
    // The button goes down before the dialogs appear, so the stack is still owed the release.
    desktop->press();
    heard();
    const BareWindow outer(Style::Dialog), inner(Style::Dialog);
    outer->show();
    inner->show();
    desktop->release();
    desktop->click();
    desktop->type(desktop.windowOf(stack), {.symbol = 'a'});
    // The stack gets the end of the press that it had begun, then the pointer leaves it. The click
    // and the key typed while the dialogs are up do not reach it.
    EXPECT_EQ(heard(), "A release 1, A leave");
    EXPECT_EQ(outer.peer().owner, &desktop.windowOf(stack));

    // The outer dialog is ended first, but stays on screen until the inner one has ended too;
    // hiding the inner one then takes both away.
    outer->hide();
    EXPECT_TRUE(outer.peer().isShown());
    inner->hide();
    EXPECT_FALSE(outer.peer().isShown());
    desktop->click();
    // With both dialogs gone the stack takes clicks again.
    EXPECT_EQ(heard(), "A down 1, A up 1");
}

TEST_F(Windows, ASheetShutsOutOnlyItsParentWhichTakesOnlyOne)
{
    VxStack& parent = openStack("A", kRect);
    openStack("B", {300, 100, 100, 100});
    const BareWindow sheet(Style::Dialog), another(Style::Dialog);
    sheet->showAsSheet(parent.getWindow());
    another->showAsSheet(parent.getWindow());
    // The parent already has a sheet, so the second one does not appear.
    EXPECT_FALSE(another->isVisible());
    // 110 lies in A, which the sheet shuts out, and 310 in B, which has nothing to do with it and
    // hears its click.
    for (const int32_t x : {110, 310}) {
        desktop->moveTo(x, 110);
        desktop->click();
    }
    EXPECT_EQ(heard(), "B down 1, B up 1");
}

TEST_F(Windows, AClickElsewhereClosesAPopupAndNothingMore)
{
    openStack("A", kRect);
    const VxStack& popup = openStack("P", {300, 100, 50, 50}, VxStackMode::Popup);
    desktop->moveTo(110, 110);
    desktop->click();
    // The click landed on A, yet A hears nothing: closing the popup uses it up.
    EXPECT_EQ(heard(), "");
    EXPECT_FALSE(popup.isOpen());
}

TEST_F(Windows, PalettesHideWithTheApplicationUnlessTheyAreAllItHas)
{
    const FakeWindow& palette = desktop.windowOf(openStack("P", kRect, VxStackMode::Palette));
    const auto isShownWhen = [&](VxDesktopChange change) {
        desktop->post(nullptr, change);
        heard();
        return palette.isShown();
    };
    // The palette is the sole window here. Hiding it would leave the application with nothing on
    // the screen.
    EXPECT_TRUE(isShownWhen(VxDesktopChange::Deactivated));
    EXPECT_TRUE(isShownWhen(VxDesktopChange::Activated));
    openStack("A", kRect);
    // Now another stack remains visible, so the palette goes and comes back with the next
    // activation.
    EXPECT_FALSE(isShownWhen(VxDesktopChange::Deactivated));
    EXPECT_FALSE(Vxappisactive);
    EXPECT_TRUE(isShownWhen(VxDesktopChange::Activated));
}

TEST_F(Windows, TheBackdropCoversTheScreenBehindTheStacks)
{
    openStack("A", kRect);
    Vxscreen->configureBackdrop(VxColorFromPixel(0x336699), 0);
    Vxscreen->enableBackdrop();
    ASSERT_EQ(desktop->shown.size(), 2u);
    // The list of shown windows runs from back to front: the backdrop is at 0, the stack behind it
    // in the list and so above it on the screen.
    EXPECT_EQ(desktop->shown[0]->geometry.content, FakeBackend::kScreen);
    EXPECT_EQ(desktop->shown[0]->pixelAt(999, 799), 0xFF336699);
    Vxscreen->disableBackdrop();
    EXPECT_EQ(desktop->shown.size(), 1u);
}

TEST_F(Windows, OnlyTheRegionIsDrawnAtTheDisplaysScale)
{
    desktop->scale = 2;
    VxStack& stack = openStack("A", kRect);
    // Blue everywhere first, so that pixels left alone by the second drawing can be recognised.
    fill(stack, nullptr, 0xFF0000FF);
    fill(stack, twoSquares(), 0xFFFF0000);

    const FakeWindow& window = desktop.windowOf(stack);
    // Reported in points and as two rectangles, whereas pixelAt counts device pixels, two to a
    // point: 10 to 20 becomes 20 to 39, and 40 to 50 becomes 80 to 99.
    EXPECT_EQ(window.presented, (std::vector<VxBackendRect>{{10, 10, 10, 10}, {40, 40, 10, 10}}));
    for (const int32_t inside : {20, 39, 80, 99})
        EXPECT_EQ(window.pixelAt(inside, inside), 0xFFFF0000) << inside;
    for (const int32_t outside : {19, 40, 79, 100, 199})
        EXPECT_EQ(window.pixelAt(outside, outside), 0xFF0000FF) << outside;
}

TEST_F(Windows, AStackCountsTheDevicePixelsOfTheDisplayThatShowsIt)
{
    VxStack& stack = openStack("A", kRect);
    EXPECT_EQ(stack.getBackingScale(), 1);

    // The window goes to a display of twice the density.
    desktop->scale = 2;
    // The rectangle is unchanged; the event makes the stack look again at the scale of its
    // display.
    desktop->post(&desktop.windowOf(stack), VxWindowReshaped{{100, 100, 100, 100}});
    heard();
    EXPECT_EQ(stack.getBackingScale(), 2);
    EXPECT_EQ(stack.getDeviceTransform().a, 2);
    // Points on the screen are still points.
    EXPECT_EQ(stack.getRootTransform().a, 1);
    // The corner at 100,100 plus 10,20, without the factor of 2.
    EXPECT_EQ(stack.stackToGlobal({10, 20}), (VxPoint{110, 120}));
}

TEST_F(Windows, ALockedScreenHoldsBackAMoveAndARaiseUntilItIsUnlocked)
{
    VxStack& lower = openStack("A", kRect);
    VxStack& upper = openStack("B", {300, 300, 100, 100});
    const FakeWindow& window = desktop.windowOf(lower);
    VxRedrawLockScreen();
    lower.setRect({150, 160, 120, 130});
    // On a stack that is already open this asks for its window to come to the front.
    lower.openWindow(lower.getRect(), VxStackMode::Default);
    // The stack has its new rectangle at once, while the native window keeps its old place until
    // the unlock and the update.
    EXPECT_EQ(lower.getRect(), (VxRectangle{150, 160, 120, 130}));
    EXPECT_EQ(window.geometry.content, (VxBackendRect{100, 100, 100, 100}));
    EXPECT_EQ(desktop->shown.back(), &desktop.windowOf(upper));

    VxRedrawUnlockScreen();
    VxRedrawUpdateScreen();
    EXPECT_EQ(window.geometry.content, (VxBackendRect{150, 160, 120, 130}));
    EXPECT_EQ(desktop->shown.back(), &window);
    // One request for the focus, although the raise was asked for while the screen was locked and
    // carried out later.
    EXPECT_EQ(window.focusRequests, 1);
}

TEST_F(Windows, AHiddenStackIsRaisedWhenItIsShownAndAsksForNothingMeanwhile)
{
    VxStack& lower = openStack("A", kRect);
    VxStack& upper = openStack("B", {300, 300, 100, 100});
    ASSERT_TRUE(lower.setPropertyFromText(VxPropertyId::Visible, VxStringFromUTF8("false")));
    // Asks to raise a window that cannot be seen, a wish that has to wait until the stack is
    // shown.
    lower.openWindow(lower.getRect(), VxStackMode::Default);
    VxUtilRunDeferredActions(kVxDeferredRedraw);
    // The waiting raise must not keep a redraw requested, or these actions would be due again
    // after each run for as long as the stack stays hidden.
    EXPECT_EQ(Vxdeferredactions & kVxDeferredRedraw, 0u);
    EXPECT_EQ(desktop->shown.back(), &desktop.windowOf(upper));

    ASSERT_TRUE(lower.setPropertyFromText(VxPropertyId::Visible, VxStringFromUTF8("true")));
    VxRedrawUpdateScreen();
    EXPECT_EQ(desktop->shown.back(), &desktop.windowOf(lower));
}

TEST_F(Windows, AChangeOfPixelScalingMakesEveryWindowAnew)
{
    const VxStack& stack = openStack("A", kRect);
    const uint32_t before = desktop.windowOf(stack).getNumber();
    EXPECT_TRUE(VxPixelScaleSetUsePixelScaling(false));
    EXPECT_TRUE(VxPixelScaleSetUsePixelScaling(true));
    // Both calls change the setting, and each makes a new native window with the next number. The
    // stack stays open and in its place throughout.
    EXPECT_EQ(desktop.windowOf(stack).getNumber(), before + 2);
    EXPECT_TRUE(desktop.windowOf(stack).isShown());
    EXPECT_EQ(desktop.windowOf(stack).geometry.content, (VxBackendRect{100, 100, 100, 100}));
}

TEST_F(Windows, TheScaleChangesOnlyWhileScalingIsOnAndComesBackFromThePlatform)
{
    const VxStack& stack = openStack("A", kRect);
    const auto windowNumber = [&] { return desktop.windowOf(stack).getNumber(); };
    const uint32_t first = windowNumber();

    VxPixelScaleSet(2);
    EXPECT_EQ(VxPixelScaleGet(), 2);
    // A new scale replaces the native window, which the next higher number shows.
    EXPECT_EQ(windowNumber(), first + 1);
    VxPixelScaleSet(2);
    EXPECT_EQ(windowNumber(), first + 1) << "The same scale is no change";

    EXPECT_TRUE(VxPixelScaleSetUsePixelScaling(false));
    EXPECT_EQ(VxPixelScaleGet(), 1);
    VxPixelScaleSet(2);
    EXPECT_EQ(VxPixelScaleGet(), 1);
    // One more than before, and that one comes from turning scaling off.
    EXPECT_EQ(windowNumber(), first + 2) << "Nothing is remade while scaling is off";

    EXPECT_TRUE(VxPixelScaleSetUsePixelScaling(true));
    EXPECT_EQ(VxPixelScaleGet(), 1) << "The platform's scale, not the one set before";
    EXPECT_EQ(VxPixelScaleGetRelative(), 1);
}

TEST_F(Windows, AMaskFadesEachPixelOnce)
{
    VxStack& stack = openStack("A", kRect);
    const auto mask = std::make_shared<VxPlatformWindowMask>(45, 45);
    // One byte for each pixel. The stride may exceed the width of 45, so whole rows are filled,
    // including their padding.
    std::fill_n(mask->getRaster().row<uint8_t>(0), mask->getRaster().stride * 45, 0x80);
    stack.setWindowShape(mask);
    fill(stack, nullptr, 0xFFFFFFFF);
    // Draws just the squares over a window that is already masked. The pixels between them must
    // not pass through the mask a second time.
    fill(stack, twoSquares(), 0xFFFF0000);

    const FakeWindow& window = desktop.windowOf(stack);
    // Outside both squares: white faded once to half, with the colour multiplied by the alpha. A
    // second fading would leave about 0x40.
    EXPECT_EQ(window.pixelAt(30, 30), 0x80808080);
    // In the second square and within the mask, so red at half strength replaces the white.
    EXPECT_EQ(window.pixelAt(44, 44), 0x80800000);
    // The square reaches to 50, but the mask ends after 45 pixels, and beyond it nothing is
    // visible.
    EXPECT_EQ(window.pixelAt(45, 45), 0u);
}

} // namespace
