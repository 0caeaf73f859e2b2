// The image control: its representations, how it draws, its animation and its record.

#include "engine/controls/image/image_cursors.h"
#include "engine/core/global_names.h"
#include "engine/core/util/scoped_value.h"
#include "engine/images/codecs/image_writers.h"
#include "engine/objects/object_shape.h"
#include "foundation/data.h"
#include "platform/windows/window_mask.h"
#include "tests/support/engine_stack_files.h"
#include "tests/support/test_images.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

VxOwnedData dataOf(std::string_view bytes)
{
    VxOwnedData data;
    return VxDataCreateWithBytes(bytes.data(), bytes.size(), data.out()) ? data : nullptr;
}

std::string drawn(VxImage& image, float scale = 1)
{
    TestCanvas canvas(uint32_t(image.getRect().width * scale), uint32_t(image.getRect().height * scale), scale);
    canvas.context.setOrigin(-image.getRect().x, -image.getRect().y);
    image.draw(canvas.context, image.getRect(), false, false);
    return canvas.picture();
}

class ImageTest : public testing::Test {
protected:
    ImageTest() { std::filesystem::create_directory(folder); }
    ~ImageTest() override { std::filesystem::remove_all(folder); }

    VxImage& add(std::string_view picture) { return addImage(*stack, bitmapOfPicture(picture)); }

    VxOwnedString writePng(const std::string& name, std::string_view picture)
    {
        std::vector<uint8_t> file;
        EXPECT_TRUE(VxImageWritePng(bitmapOfPicture(picture), {}, file));
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before its path is handed out. An existing file of that name is overwritten, which the
        // cache test relies on.
        std::ofstream(folder + name, std::ios::binary) << std::string(file.begin(), file.end());
        return VxStringFromUTF8(folder + name);
    }

    // Of the first image in a copy of the stack that has been through a file.
    VxImage* reload(uint32_t version)
    {
        // Frees the copy from the last call, so a pointer returned earlier must not be used after
        // this.
        loaded.reset();
        // The bytes carry the name Saved, and the live stack is called Test again before they are
        // loaded, so the two do not share a name.
        stack->setName(makeName("Saved"));
        const std::string bytes = stackToBytes(*stack, version);
        stack->setName(makeName("Test"));
        loaded = stackFromBytes(bytes);
        return loaded ? VxImage::from(loaded->getControlByName(VxObjectType::Image, makeName("Picture"))) : nullptr;
    }

    // The process id keeps test programs that run side by side out of each other's folder, which
    // the destructor deletes whole.
    const std::string folder = testing::TempDir() + "images" + std::to_string(getpid()) + "/";
    TestStack stack;
    LoadedStack loaded;
};

TEST_F(ImageTest, IsDrawnTurnedMirroredAndScaled)
{
    VxImage& image = add("rg. bw#");
    EXPECT_EQ(drawn(image), "rg. bw#");
    image.SetAngle(90);
    // Angles turn anticlockwise: the right column, a clear pixel over #, becomes the top row.
    EXPECT_EQ(drawn(image), ".# gw rb");
    image.SetAngle(0);
    EXPECT_EQ(image.getRect(), (VxRectangle{0, 0, 3, 2}));
    image.flip(true);
    image.setRect({5, 5, 6, 2});
    EXPECT_EQ(drawn(image), "..ggrr ##wwbb");

    image.SetResizeQuality(VxImageResizeQuality::Best);
    const VxSharedBitmap resampled = image.lockBitmap(false);
    EXPECT_GT(VxPixelRed(resampled->row(0).back()), 200) << "The flip survives resampling";
    EXPECT_EQ(image.lockBitmap(false), resampled) << "It is resampled once";
}

TEST_F(ImageTest, IconsArePlacedOrStretched)
{
    VxImage& image = add("rg");
    // Spare room is split evenly along the side that is not named: Right puts the 2 by 1 image in
    // row (3 - 1) / 2 = 1, Bottom in column (4 - 2) / 2 = 1.
    const std::pair<VxImagePlacement, const char*> cases[] = {
        {VxImagePlacement::TopLeft, "rg.. .... ...."},
        {VxImagePlacement::Right, ".... ..rg ...."},
        {VxImagePlacement::Bottom, ".... .... .rg."},
        {VxImagePlacement::Resize, "rrgg rrgg rrgg"},
    };
    for (const auto& [placement, picture] : cases) {
        TestCanvas canvas(4, 3);
        image.drawInRect(canvas.context, {0, 0, 4, 3}, placement);
        EXPECT_EQ(canvas.picture(), picture);
    }
}

TEST_F(ImageTest, ClearPixelsAreNoPartOfItsShape)
{
    VxImage& image = add("r. rr");
    EXPECT_TRUE(image.intersectsRect({0, 0, 1, 1}));
    EXPECT_FALSE(image.intersectsRect({1, 0, 1, 1}));

    VxImage& dot = add("b");
    // The dot covers just the clear pixel at first, so overlapping rectangles alone do not count;
    // one row lower it meets red.
    dot.setRect({1, 0, 1, 1});
    EXPECT_FALSE(image.intersects(dot, 1));
    dot.setRect({1, 1, 1, 1});
    EXPECT_TRUE(image.intersects(dot, 1));

    const std::shared_ptr<VxPlatformWindowMask> mask = VxImageCreateWindowMask(image, 2);
    // At scale 2 each pixel becomes 2 by 2, so row 1 of the mask still belongs to the image's top
    // row: red, red, clear, clear.
    EXPECT_EQ(Pixels(mask->getRaster().row<uint8_t>(1), mask->getRaster().row<uint8_t>(1) + 4),
              (Pixels{255, 255, 0, 0}));
}

TEST_F(ImageTest, AFileIsDrawnFromTheVariantForTheDensity)
{
    const VxOwnedString plain = writePng("logo.png", "r");
    const VxOwnedString fine = writePng("logo@2x.png", "gg gb");
    VxImage& image = add("w");
    image.SetFileName(plain);
    EXPECT_EQ(drawn(image), "r");
    // The image is still 1 by 1, but the canvas now has 2 by 2 pixels, enough for each pixel of
    // the @2x file to show.
    EXPECT_EQ(drawn(image, 2), "gg gb");
    EXPECT_EQ(VxImageRepGetWithPath(plain), image.getRepresentation());
    EXPECT_EQ(VxImageRepGetWithPath(fine)->getGeometry(), (VxImageSize{2, 2}));

    writePng("only@2x.png", "gggg gggg");
    // Just the @2x file exists, 4 by 2 pixels, so under the plain name its size is halved to 2 by
    // 1.
    EXPECT_EQ(VxImageRepGetWithPath(VxStringFromUTF8(folder + "only.png"))->getGeometry(), (VxImageSize{2, 1}));
    EXPECT_EQ(VxImageRepGetWithPath(VxStringFromUTF8(folder + "none.png")), nullptr);
}

TEST_F(ImageTest, TheCacheDropsTheOldestAndSparesWhatIsLocked)
{
    const VxScopedValue limit(Vximagecachelimit, 50);
    const VxImageRepRef first = VxImageRepGetWithPath(writePng("first.png", "rr"));
    // Holding this bitmap keeps the pixels of first in use while second is loaded; they must stay
    // readable with the cache limited to 50 bytes.
    const VxSharedBitmap locked = first->lockBitmapFrame(0, 1);
    const VxImageRepRef second = VxImageRepGetWithPath(writePng("second.png", "g"));
    ASSERT_TRUE(second->lockImageFrame(0, 1));
    EXPECT_EQ(VxImageRepGetCacheBytes(), 36u);
    EXPECT_EQ(pictureOf(locked->pixels(), 2), "rr");

    writePng("first.png", "bbb");
    // Three blue pixels can come only from reading the rewritten file, so the earlier frame of
    // first is no longer what a new lock gets.
    EXPECT_EQ(pictureOf(first->lockBitmapFrame(0, 1)->pixels(), 3), "bbb");
    EXPECT_EQ(first->getGeometry(), (VxImageSize{3, 1}));
}

TEST_F(ImageTest, RawPixelsThatRunOutAreFaint)
{
    // Four bytes make one RGBA pixel, so the second has no data. It comes out black with alpha 1,
    // and the image must not count as opaque.
    const VxImageRepRef rep =
        VxImageRepCreateWithPixels(dataOf("\x11\x22\x33\xFF"), {2, 1}, VxImagePixelFormat::Rgba, false);
    EXPECT_EQ(pixelsOf(*rep->lockBitmapFrame(0, 1)), (Pixels{0xFF112233, 0x01000000}));
    EXPECT_FALSE(VxGImageIsOpaque(rep->lockImageFrame(0, 1)->image));
}

TEST_F(ImageTest, AnimationsRepeatAndTurnBack)
{
    const auto play = [&](int16_t repeats, bool palindrome) {
        VxImage& image = add("w");
        image.setFlag(VxImageFlags::PalindromeFrames, palindrome);
        image.SetRepeatCount(repeats);
        image.SetText(dataOf(animatedGif()));
        image.open();
        std::string frames;
        // The frame is noted before each tick, so the first digit is the one shown on opening.
        // Calling timer directly keeps the test independent of the clock.
        for (int step = 0; step < 8; ++step) {
            frames += std::to_string(image.GetCurrentFrame());
            image.timer(VxNames::Internal, {});
        }
        image.close();
        return frames;
    };
    EXPECT_EQ(play(-1, false), "12312312");
    // After two passes it rests on the last frame, whereas a count of 0, in the next case, does
    // not move at all.
    EXPECT_EQ(play(2, false), "12312333");
    EXPECT_EQ(play(0, false), "11111111");
    // The end frames are not shown twice when it turns back. With a count of 1 it stops at the far
    // end.
    EXPECT_EQ(play(-1, true), "12321232");
    EXPECT_EQ(play(1, true), "12333333");
}

TEST_F(ImageTest, DependantsHearOfChangesWhileTheyCare)
{
    // A dependant's answer decides whether it is told again: with cares false it is dropped after
    // the first change.
    struct User : VxGroup {
        bool imageChanged(VxImage&, bool deleted) override
        {
            heard += deleted ? 'd' : 'c';
            return cares;
        }
        std::string heard;
        bool cares = true;
    } keen, bored;
    bored.cares = false;

    auto image = std::make_unique<VxImage>();
    for (User* user : {&keen, &bored, &keen})
        image->addDependant(*user);
    image->flip(true);
    image->flip(true);
    // Destroying the image tells the dependants once more, with deleted set. keen hears it once
    // although it was added twice, and bored has been dropped by then.
    image.reset();
    EXPECT_EQ(keen.heard, "ccd");
    EXPECT_EQ(bored.heard, "c");
}

TEST_F(ImageTest, EveryFormOfContentSurvivesAFile)
{
    VxImage& image = add("w");
    image.SetColor(VxColorSlot::Border, VxNamedColor{kTestRed, VxStringFromUTF8("red")});
    image.setPattern(VxColorSlot::Background, 2000);
    image.SetResizeQuality(VxImageResizeQuality::Good);
    image.SetCenterRect(VxRectangle{1, 2, 3, 4});
    image.SetRepeatCount(7);

    // Planes, a palette, true colour, and PNG for partial alpha.
    for (const uint32_t colorCount : {1, 8, 9, 255, 300, 0}) {
        VxImageBitmap bitmap = colorCount ? colorfulBitmap(colorCount, true) : bitmapOf(2, {0x80123456, 0x01ABCDEF});
        ASSERT_TRUE(image.setBitmap(std::move(bitmap), true));
        // Taken from the representation because bitmap has been moved from; the copy is thus
        // compared with what the image itself holds.
        const Pixels pixels = pixelsOf(*image.getRepresentation()->lockBitmapFrame(0, 1));
        image.setRect({3, 4, 50, 60});
        for (const uint32_t version : {2700, 7000}) {
            SCOPED_TRACE(testing::Message() << colorCount << " colours, format " << version);
            VxImage* copy = reload(version);
            ASSERT_NE(copy, nullptr);
            EXPECT_EQ(pixelsOf(*copy->getRepresentation()->lockBitmapFrame(0, 1)), pixels);
            EXPECT_EQ(copy->getRect(), image.getRect());
            EXPECT_EQ(copy->getFlags(), image.getFlags());
            EXPECT_EQ(copy->GetCenterRect(), image.GetCenterRect());
            EXPECT_EQ(copy->GetResizeQuality(), VxImageResizeQuality::Good);
            EXPECT_EQ(copy->getPixel(VxColorSlot::Border), kTestRed.pixel);
            EXPECT_EQ(copy->appearance().paints.color(VxColorSlot::Foreground), nullptr);
            EXPECT_EQ(copy->appearance().paints.pattern(VxColorSlot::Background)->imageId, 2000u);
        }
    }
    EXPECT_EQ(reload(7000)->GetRepeatCount(), 7);
}

TEST_F(ImageTest, AnAnimationInAFilePlaysOnAfterASave)
{
    const std::string animation = folder + "spinner.gif";
    std::ofstream(animation, std::ios::binary) << animatedGif();
    VxImage& image = add("w");
    // SetFileName sets the repeat count from the file: 0 for a still, -1, which is endless, for an
    // animation. Both must hold after the save.
    const std::pair<VxOwnedString, int16_t> cases[] = {{writePng("still.png", "r"), 0},
                                                       {VxStringFromUTF8(animation), -1}};
    for (const auto& [file, repeats] : cases) {
        image.SetFileName(file);
        ASSERT_EQ(image.GetRepeatCount(), repeats);
        VxImage* copy = reload(7000);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->GetRepeatCount(), repeats) << VxStringConvertToUTF8(file);
    }
}

TEST_F(ImageTest, TheOldestFormatKeepsTheBlendLevelInTheInk)
{
    VxImage& image = add("rg");
    image.SetInk(uint8_t(VxInkMode::BlendSrcOver));
    image.SetBlendLevel(70);
    image.SetAngle(90);
    VxImage* copy = reload(2400);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->appearance().ink, uint8_t(VxInkMode::BlendSrcOver));
    // The blend level counts transparency and the opacity is its complement: 100 - 70 = 30.
    EXPECT_EQ(copy->appearance().opacity, 30);
    EXPECT_EQ(pictureOf(*copy), "g r");
}

TEST_F(ImageTest, SavingAClosedImageKeepsWhatWasPaintedOnIt)
{
    // Nothing here opens or closes the image, so the save itself must pick up the edited pixels;
    // rg turned by 180 degrees reads gr.
    add("rg").rotateSelectionForEdit(180);
    VxImage* copy = reload(7000);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(pictureOf(*copy), "gr");
}

} // namespace
