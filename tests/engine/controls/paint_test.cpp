// The paint tools, driven through an image's mouse events.

#include "engine/controls/image/paint/editable_rep.h"
#include "engine/controls/image/paint/paint_tools.h"
#include "engine/core/input_state.h"
#include "engine/core/settings/paint.h"
#include "engine/core/util/scoped_value.h"
#include "engine/exec/context.h"
#include "engine/exec/graphics/image_operations.h"
#include "engine/images/bitmap/rotation.h"
#include "engine/objects/current_controls.h"
#include "tests/support/test_images.h"

#include <gtest/gtest.h>

namespace {

using enum VxTool;

// Fixture that paints by feeding mouse events to one image and compares the result as text: a
// letter for a pixel, a space between rows. The globals that decide what a tool draws are held in
// scoped values, so a test may assign them directly once the fixture has set a known start: no
// modifiers, line size 1, filled, black pen and red brush.
class PaintTest : public testing::Test {
protected:
    PaintTest() { stack->openWindow({}, VxStackMode::TopLevel); }
    ~PaintTest() override { stack->close(); }

    // Away from the card's corner, so that the two kinds of coordinates differ.
    void begin(std::string_view picture)
    {
        image = &addImage(*stack, bitmapOfPicture(picture));
        // The offset makes card point (20, 20) the image's pixel (0, 0). A tool that confused the
        // two kinds of coordinates would draw 20 pixels off, outside these small images.
        image->setRect(VxUtilRectOffset(image->getRect(), kOffset, kOffset));
    }

    // Takes points in the image's own pixels. The pointer moves to the first point before the
    // button goes down there, passes through the others with the button held, and is released at
    // the last. A single point makes a plain click.
    void drag(VxTool with, std::initializer_list<VxPoint> points, uint16_t button = 1)
    {
        Vxtool = with;
        for (const VxPoint& point : points) {
            image->mouseMove(point.x + kOffset, point.y + kOffset);
            // Compares addresses, not coordinates, so a later point equal to the first does not
            // press the button again.
            if (&point == points.begin())
                image->mouseDown(button);
        }
        image->mouseUp(button, false);
    }

    std::string picture()
    {
        // The session has to be finished before the image is read, since pictureOf() looks at the
        // image itself. The session can still be reached afterwards: the bucket test undoes a fill
        // after calling this.
        image->finishPaintSession();
        return pictureOf(*image);
    }

    static constexpr int16_t kOffset = 20;
    static constexpr std::string_view kBlank = "..... ..... ..... ..... .....";

    // Given no value of its own, because drag() sets the tool before it touches the mouse.
    const VxScopedValue<VxTool> tool{Vxtool};
    const VxScopedValue<uint16_t> modifiers{Vxmodifierstate, 0}, lineSize{Vxlinesize, 1};
    const VxScopedValue<bool> grid{Vxgrid, false}, filled{Vxfilled, true}, centered{Vxcentered, false};
    const VxScopedValue<VxNamedColor> pen{Vxpencolor, {kVxBlack}}, brush{Vxbrushcolor, {kTestRed}};
    // Declared after the scoped settings and therefore destroyed before them, so the stack is gone
    // by the time they are.
    TestStack stack;
    VxImage* image = nullptr;
};

TEST_F(PaintTest, ShapesFollowTheMouseAndLeaveNoTrail)
{
    const struct {
        VxTool tool;
        uint16_t modifiers;
        const char* picture;
    } cases[] = {
        {Rectangle, 0, "####. #rr#. ####. ..... ....."},
        {Rectangle, VxModifiers::Shift, "###.. #r#.. ###.. ..... ....."},
        {Rectangle, VxModifiers::Option, "rrrr. rrrr. rrrr. ..... ....."},
        {Pencil, 0, "#.... .#... ..##. ...#. ....#"},
    };
    for (const auto& each : cases) {
        begin(kBlank);
        Vxmodifierstate = each.modifiers;
        // The drag overshoots to (4, 4) and comes back to (3, 2). A shape must show just the final
        // extent, 4 by 3 pixels, or 3 by 3 when Shift makes it square, while the pencil keeps the
        // whole path. With Option the outline is left out and the fill covers its place.
        drag(each.tool, {{0, 0}, {4, 4}, {3, 2}});
        EXPECT_EQ(picture(), each.picture);
    }

    // The last row above left the modifier state at 0, which the drags from here on depend on.
    begin(kBlank);
    drag(Line, {{1, 1}, {4, 4}, {3, 1}});
    EXPECT_EQ(picture(), "..... .###. ..... ..... .....");
    drag(Rectangle, {{0, 0}, {4, 4}}, 3);
    EXPECT_EQ(picture(), "..... .###. ..... ..... .....") << "The right button draws nothing";

    begin(kBlank);
    Vxcentered = true;
    Vxlinesize = 0;
    // When centred, the first point is the middle: 2 pixels across and 1 down to the pointer give
    // columns 0 to 4 and rows 1 to 3. Line size 0 leaves the red fill without an outline.
    drag(Rectangle, {{2, 2}, {4, 3}});
    EXPECT_EQ(picture(), "..... rrrrr rrrrr rrrrr .....");
}

TEST_F(PaintTest, APieFillsItsQuadrant)
{
    const VxScopedValue arc(Vxarcangle, 90);
    Vxlinesize = 0;
    begin("...... ...... ...... ...... ...... ......");
    // An arc of 90 degrees keeps the upper right quarter of the 6 by 6 oval, columns 3 to 5 and
    // rows 0 to 2. The corner pixel (5, 0) stays blank because it lies outside the curve.
    drag(Oval, {{0, 0}, {5, 5}});
    EXPECT_EQ(picture(), "...rr. ...rrr ...rrr ...... ...... ......");
}

TEST_F(PaintTest, AFillLiesUnderItsOutline)
{
    const VxScopedValue radius(Vxroundradius, 4);
    const std::pair<VxTool, const char*> cases[] = {
        {Oval, "..###.. .#rrr#. #rrrrr# #rrrrr# #rrrrr# .#rrr#. ..###.."},
        {RoundedRectangle, "..###.. .#rrr#. #rrrrr# #rrrrr# #rrrrr# .#rrr#. ..###.."},
    };
    // Both shapes give the same 7 by 7 picture at this radius, so the tool number in the message
    // is what tells a failing case apart. The red must reach the black on all sides, with no blank
    // pixel between them. The name tool hides the fixture's member here.
    for (const auto& [tool, expected] : cases) {
        begin("....... ....... ....... ....... ....... ....... .......");
        drag(tool, {{0, 0}, {6, 6}});
        EXPECT_EQ(picture(), expected) << int(tool);
    }
}

TEST_F(PaintTest, APolygonStaysOpenUntilItsFirstVertexIsClicked)
{
    begin(kBlank);
    // Four separate clicks, one for a vertex. They yield three edges and no fill, and the left
    // side stays missing although picture() finishes the session.
    for (const VxPoint vertex : {VxPoint{0, 0}, {4, 0}, {4, 3}, {0, 3}})
        drag(Polygon, {vertex});
    EXPECT_EQ(picture(), "##### ....# ....# ##### .....");
    // Clicking the first vertex again closes the shape, which adds the left edge and the fill in
    // one step.
    drag(Polygon, {{0, 0}});
    EXPECT_EQ(picture(), "##### #rrr# #rrr# ##### .....");
}

TEST_F(PaintTest, BrushesStampTheirPictureOnItsHotSpot)
{
    VxImage& tip = addImage(*stack, bitmapOfPicture("# # #"));
    // In a tip three rows high, 2 is the middle row: the stroke along row 1 below covers rows 0 to
    // 2. The tip gives the shape, and the brush colour gives the red.
    tip.SetYHot(2);
    VxPaintSetBrushImage(tip, Brush);
    VxPaintSetBrushImage(tip, Spray);
    begin(kBlank);
    // The brush joins its points, so columns 1 to 4 are covered and the part beyond the right edge
    // is dropped.
    drag(Brush, {{1, 1}, {9, 1}});
    EXPECT_EQ(picture(), ".rrrr .rrrr .rrrr ..... .....");
    // The right button erases. Spray stamps at the two points without joining them: column 1 is
    // cleared in row 2, column 3 in rows 0 and 1, and column 2 between them stays red.
    drag(Spray, {{1, 3}, {3, 0}}, 3);
    EXPECT_EQ(picture(), ".rr.r .rr.r ..rrr ..... .....");
}

TEST_F(PaintTest, TheBucketDoesNotCrossCornersAndCanBeUndone)
{
    begin("ww#w w#ww #www");
    // The two white areas touch only at corners, as (1, 0) and (2, 1) do. A fill that went
    // diagonally would leak into the upper left one.
    drag(Bucket, {{3, 2}});
    EXPECT_EQ(picture(), "ww#r w#rr #rrr");
    image->getPaintSession()->undo();
    EXPECT_EQ(picture(), "ww#w w#ww #www");
    // With the right button the bucket fills with clear pixels instead of the brush colour.
    drag(Bucket, {{0, 0}}, 3);
    EXPECT_EQ(picture(), "..#w .#ww #www");
}

TEST_F(PaintTest, TheBucketFillsARegionOfAnyIntricacy)
{
    constexpr uint32_t kTeeth = 5000;
    // Two rows of 10000 pixels: the upper is all white, the lower alternates black and white. That
    // leaves 5000 one-pixel dead ends hanging from a single row, so a fill meets a new branch at
    // every other column.
    Pixels comb(kTeeth * 2 * 2, kVxPixelWhite);
    for (uint32_t tooth = 0; tooth < kTeeth; ++tooth)
        comb[kTeeth * 2 + tooth * 2] = kVxPixelBlack;
    image = &addImage(*stack, bitmapOf(kTeeth * 2, comb));
    // This image was not moved by begin(), so the offset that drag() adds is taken back for y.
    // Otherwise the click would fall at y 20, below an image two pixels high. The 20 left in x
    // still hits the white row.
    drag(Bucket, {{0, -kOffset}});
    EXPECT_EQ(picture().find('w'), std::string::npos);
}

TEST_F(PaintTest, ASelectionIsMovedCopiedAndStoppedAtTheEdge)
{
    begin("rgb.. rgb.. rgb..");
    drag(Select, {{0, 0}, {1, 2}});
    EXPECT_FALSE(Vxeditingimage) << "It was too narrow";
    drag(Select, {{0, 0}, {2, 2}});
    // Starts inside the selection, so it moves it. The pointer goes far beyond the image, but the
    // three columns stop at columns 2 to 4, and a selection as high as the image cannot move down
    // at all.
    drag(Select, {{1, 1}, {30, 9}});
    image->flipSelectionForEdit(true);
    EXPECT_EQ(picture(), "..bgr ..bgr ..bgr");

    drag(Select, {{2, 0}, {4, 2}});
    Vxmodifierstate = VxModifiers::Command;
    // Command copies instead of moving. Shifted two columns left, the copy covers columns 0 to 2,
    // and the original still shows in columns 3 and 4.
    drag(Select, {{3, 1}, {1, 1}});
    EXPECT_EQ(picture(), "bgrgr bgrgr bgrgr");
}

TEST_F(PaintTest, AnOversizedPasteIsCentredAndGivesTheToolBack)
{
    begin("ww ww");
    Vxtool = Pencil;
    // The 4 by 4 picture hangs over the 2 by 2 image by one pixel on each side, so its black
    // border falls outside. Of the middle, the clear pixel lets the white below show through,
    // which gives rw in the first row.
    image->pasteImage(addImage(*stack, bitmapOfPicture("#### #r.# #gb# ####")));
    EXPECT_EQ(Vxtool, Select);
    // Card coordinates without the offset, so the press lands well away from the image and the
    // selection. That drops the selection, and the pixels can be read without picture().
    image->mouseMove(0, 0);
    image->mouseDown(1);
    EXPECT_EQ(Vxtool, Pencil);
    EXPECT_EQ(pictureOf(*image), "rw gb");
}

TEST_F(PaintTest, FlippingAWholeImageGivesTheToolBackAndEndsTheSession)
{
    const struct {
        bool horizontally;
        const char* picture;
    } cases[] = {{true, "..bgr ..bgr ..rrr"}, {false, "rrr.. rgb.. rgb.."}};
    for (const auto& each : cases) {
        begin("rgb.. rgb.. rrr..");
        drag(Select, {{0, 0}, {2, 2}});
        // Chosen after the selection was dragged, so the flip has a tool other than Select to give
        // back. The three selected columns must not limit the flip: mirrored alone they would read
        // bgr.. rather than ..bgr.
        Vxtool = Pencil;
        VxExecutionContext context;
        VxGraphicsExecFlipImage(context, *image, each.horizontally);
        EXPECT_EQ(Vxtool, Pencil);
        EXPECT_FALSE(Vxeditingimage) << "The whole image was selected, flipped and let go";
        EXPECT_EQ(pictureOf(*image), each.picture);
    }
}

TEST_F(PaintTest, MovingSoftPixelsDoesNotDarkenThem)
{
    // Half-transparent red throughout, and a square, so a quarter turn must give back the very
    // same pixels. Blending the selection over itself would raise the alpha, and a premultiplied
    // result would lower the red.
    image = &addImage(*stack, bitmapOf(3, Pixels(9, 0x80FF0000)));
    image->selectAllForEdit();
    image->rotateSelectionForEdit(90);
    image->commitPaintSession();
    EXPECT_EQ(pixelsOf(*image->lockBitmap(false)), Pixels(9, 0x80FF0000));
}

TEST_F(PaintTest, FreeRotationBlendsOnlyWhenFiltered)
{
    const VxImageBitmap square = bitmapOf(10, Pixels(100, kVxPixelWhite));
    for (const bool filtered : {false, true}) {
        VxImageBitmap rotated;
        ASSERT_TRUE(VxImageBitmapRotate(square, 45, filtered, rotated));
        // The diagonal of a 10 by 10 square is 14.14 pixels, rounded up to 15.
        EXPECT_EQ(rotated.width, 15u);
        // Unfiltered rotation has a clear corner as well, yet reports no alpha: pixels that are
        // wholly on or off do not count as such.
        EXPECT_EQ(rotated.hasAlpha, filtered);
        EXPECT_EQ(VxImageBitmapGetPixel(rotated, 7, 7), kVxPixelWhite);
        EXPECT_EQ(VxImageBitmapGetPixel(rotated, 0, 0), kVxPixelClear);
    }
}

} // namespace
