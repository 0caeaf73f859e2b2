/*
 * Prints through the custom printing device into a printer that only records, then checks which
 * calls arrived, in what order and with what values. A Job opens the document, its print method
 * draws one area between the device's begin and end, and the recorder keeps the arguments for the
 * test to read. Switches on the recorder make it refuse groups, accept stored PNG bytes or fail
 * while drawing, which sends the device down its other ways. What the printer cannot draw reaches
 * it as a picture with four pixels to a unit. The last test checks the table from inks to blend
 * modes alone.
 */
#include "engine/drawing/bitmap_effects.h"
#include "engine/drawing/gradient_fill.h"
#include "engine/drawing/printing/custom_meta_context.h"
#include "engine/drawing/printing/custom_printing_device.h"
#include "graphics/image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

// A loadable printer that writes nothing, keeps a list of the calls it had and what came with the last of each.
class RecordingLoadablePrinter final : public VxLoadablePrinter {
public:
    std::vector<std::string> calls;
    // Tests change these before printing. With failsDrawing set, a drawing call is still recorded
    // but reports failure.
    bool acceptsGroups = true, acceptsPng = false, failsDrawing = false;
    VxLoadablePrinterTransform transform{};
    VxLoadablePrinterStroke stroke{};
    // The group last begun, and the group the device last asked about, which may have been
    // refused.
    VxLoadablePrinterGroup group{}, groupAsked{};
    VxLoadablePrinterImage image{};
    VxLoadablePrinterPaint paint{};
    std::vector<uint32_t> pixels; // Of the last raster image.

    // Nothing to free: the tests hold the recorder as a plain member or local, not on the heap.
    void destroy() override {}
    bool canRenderPaint(const VxLoadablePrinterPaint& asked) override
    {
        // Refusing gradients forces the device to turn them into pictures.
        return asked.kind != VxLoadablePrinterPaintKind::Gradient;
    }
    bool canRenderImage(const VxLoadablePrinterImage& asked) override
    {
        return asked.kind != VxLoadablePrinterImageKind::Png || acceptsPng;
    }
    bool canRenderGroup(const VxLoadablePrinterGroup& asked) override
    {
        // Kept before the answer, so a refused group can be checked too.
        groupAsked = asked;
        return acceptsGroups;
    }
    bool getError() override { return false; }
    bool beginDocument(const VxLoadablePrinterDocument&) override { return log("beginDocument"); }
    void cancelDocument() override { log("cancelDocument"); }
    bool endDocument() override { return log("endDocument"); }
    bool beginPage(const VxLoadablePrinterPage&) override { return log("beginPage"); }
    bool endPage() override { return log("endPage"); }
    bool beginGroup(const VxLoadablePrinterGroup& begun) override
    {
        group = begun;
        return log("beginGroup");
    }
    bool endGroup() override { return log("endGroup"); }
    bool fillPath(const VxLoadablePrinterPath&, bool, const VxLoadablePrinterPaint& used,
                  const VxLoadablePrinterTransform& placed, const VxLoadablePrinterRect&) override
    {
        transform = placed;
        paint = used;
        // Logging comes first, because the call must appear in the list even when it is made to
        // fail.
        return log("fillPath") && !failsDrawing;
    }
    bool strokePath(const VxLoadablePrinterPath&, const VxLoadablePrinterStroke& used, const VxLoadablePrinterPaint&,
                    const VxLoadablePrinterTransform& placed, const VxLoadablePrinterRect&) override
    {
        stroke = used;
        transform = placed;
        return log("strokePath") && !failsDrawing;
    }
    bool drawImage(const VxLoadablePrinterImage& drawn, const VxLoadablePrinterTransform& placed,
                   const VxLoadablePrinterRect&) override
    {
        image = drawn;
        transform = placed;
        // The copied description holds just a pointer to the pixels, which need not outlive this
        // call, so the words are copied now. Stored PNG bytes are not pixels and are left out.
        if (drawn.kind != VxLoadablePrinterImageKind::Png) {
            const auto* words = static_cast<const uint32_t*>(drawn.data);
            pixels.assign(words, words + drawn.dataSize / 4);
        }
        return log("drawImage") && !failsDrawing;
    }
    bool drawText(const VxLoadablePrinterGlyph*, uint32_t, const char*, uint32_t, const uint32_t*,
                  const VxLoadablePrinterFont&, const VxLoadablePrinterPaint&, const VxLoadablePrinterTransform&,
                  const VxLoadablePrinterRect&) override
    {
        return log("drawText") && !failsDrawing;
    }
    bool makeAnchor(const VxLoadablePrinterPosition&, const char*) override { return log("makeAnchor"); }
    bool makeLink(const VxLoadablePrinterRect&, const char*, int32_t) override { return log("makeLink"); }
    bool makeBookmark(const VxLoadablePrinterPosition&, const char*, uint32_t, bool) override
    {
        return log("makeBookmark");
    }

private:
    bool log(const char* call)
    {
        calls.emplace_back(call);
        // Success here lets the overrides return the result directly.
        return true;
    }
};

// Only the page settings of a printer matter to the device.
class PagePrinter final : public VxPrinter {
public:
    // Called from this constructor because the base class's own constructor could not reach the
    // overrides below.
    PagePrinter() { initialize(); }

protected:
    void platformInitialize() override {}
    void platformFinalize() override {}
    bool platformSelectPrinter(VxStringRef) override { return false; }
    bool platformApplySettings(VxDataRef) override { return false; }
    std::string platformGetPrinterName() override { return {}; }
    std::vector<uint8_t> platformGetSettings() override { return {}; }
    void platformSyncSettings() override {}
    VxDialogAnswer platformPrinterDialog(bool) override { return VxDialogAnswer::Unavailable; }
    VxDialogAnswer platformPageSetupDialog(bool) override { return VxDialogAnswer::Unavailable; }
    VxDeviceResult platformBeginJob(const std::string&, std::unique_ptr<VxPrinterDevice>&) override
    {
        // The tests build their device themselves, so no job is ever begun through the printer.
        return VxDeviceResult::Error;
    }
    VxDeviceResult platformEndJob(std::unique_ptr<VxPrinterDevice>) override { return VxDeviceResult::Error; }
};

// The device is declared last and so destroyed first. It may still cancel its document at that
// moment and needs the printer and the recorder alive.
struct Job {
    PagePrinter printer;
    RecordingLoadablePrinter loadable;
    std::unique_ptr<VxCustomPrintingDevice> device = std::make_unique<VxCustomPrintingDevice>(printer, loadable);

    // Beginning the document here is why the recorded lists start with "beginDocument". No file is
    // written to the path.
    Job() { EXPECT_EQ(device->beginDocument("job", "/nowhere.pdf", {}), VxDeviceResult::Ok); }

    // Prints what `draw` draws from the source onto the destination.
    template<typename Draw>
    VxDeviceResult print(const VxPrintArea& source, const VxPrintArea& destination, Draw draw)
    {
        VxDrawingContext* context = nullptr;
        EXPECT_EQ(device->begin(source, destination, context), VxDeviceResult::Ok);
        // The device gives no context for an empty area, and there is then nothing to draw on or
        // to end.
        if (context == nullptr)
            return VxDeviceResult::Error;
        draw(*context);
        // Drawing calls return nothing, so a failure while drawing comes out here.
        return device->end(context);
    }
};

using Calls = std::vector<std::string>;

TEST(CustomPrintingDevice, CallsThePrinterInTheOrderOfTheJob)
{
    Job twoPages;
    // Pages open only when needed: showPage on an untouched page opens it and closes it at once.
    // The end of the document adds no third page.
    EXPECT_EQ(twoPages.device->showPage(), VxDeviceResult::Ok);
    EXPECT_EQ(twoPages.device->showPage(), VxDeviceResult::Ok);
    EXPECT_EQ(twoPages.device->endDocument(), VxDeviceResult::Ok);
    EXPECT_EQ(twoPages.loadable.calls,
              (Calls{"beginDocument", "beginPage", "endPage", "beginPage", "endPage", "endDocument"}));

    // A place made before anything is drawn opens the first page, which the end of the job closes.
    Job anchored;
    EXPECT_EQ(anchored.device->anchor("start", 10, 10), VxDeviceResult::Ok);
    EXPECT_EQ(anchored.device->endDocument(), VxDeviceResult::Ok);
    EXPECT_EQ(anchored.loadable.calls, (Calls{"beginDocument", "beginPage", "makeAnchor", "endPage", "endDocument"}));

    // Nothing follows a cancel.
    Job cancelled;
    EXPECT_EQ(cancelled.device->cancel(), VxDeviceResult::Cancelled);
    // After a cancel these return Cancelled without reaching the printer.
    EXPECT_EQ(cancelled.device->showPage(), VxDeviceResult::Cancelled);
    EXPECT_EQ(cancelled.device->endDocument(), VxDeviceResult::Cancelled);
    EXPECT_EQ(cancelled.loadable.calls, (Calls{"beginDocument", "cancelDocument"}));
}

TEST(CustomPrintingDevice, DropsTheDocumentOfAJobThatFailed)
{
    Job job;
    job.loadable.failsDrawing = true;
    EXPECT_EQ(job.print({0, 0, 100, 100}, {0, 0, 100, 100},
                        [](VxDrawingContext& context) {
                            context.fillRect({0, 0, 10, 10});
                            // Must leave no second "fillPath", since the first one failed.
                            context.fillRect({20, 0, 10, 10});
                        }),
              VxDeviceResult::Error);
    // The rest of the area is not drawn once a mark failed, and the job ends without its file.
    EXPECT_EQ(job.loadable.calls, (Calls{"beginDocument", "beginPage", "fillPath"}));
    // Destroying the device with its document still open is what cancels it.
    job.device.reset();
    EXPECT_EQ(job.loadable.calls.back(), "cancelDocument");
}

// An area is given by its edges, not by its size. The second destination is 272 - 72 = 200 wide
// for a source of 400, which makes the scale 0.5, and its corner becomes the translation.
TEST(CustomPrintingDevice, MapsTheSourceOntoTheDestination)
{
    struct Case {
        VxPrintArea destination;
        VxLoadablePrinterTransform expected;
    };
    const Case cases[] = {
        {{72, 72, 472, 372}, {1, 0, 0, 1, 72, 72}},
        {{72, 72, 272, 222}, {0.5, 0, 0, 0.5, 72, 72}},
    };
    for (const Case& c : cases) {
        Job job;
        EXPECT_EQ(job.print({0, 0, 400, 300}, c.destination,
                            [](VxDrawingContext& context) {
                                context.fillRect({0, 0, 10, 10});
                            }),
                  VxDeviceResult::Ok);
        const VxLoadablePrinterTransform& t = job.loadable.transform;
        EXPECT_EQ(std::tuple(t.xx, t.xy, t.yx, t.yy, t.tx, t.ty),
                  std::tuple(c.expected.xx, c.expected.xy, c.expected.yx, c.expected.yy, c.expected.tx, c.expected.ty));
    }
    // An area with nothing in it prints nothing.
    Job empty;
    VxDrawingContext* context = nullptr;
    // An empty source is no error, so a caller must look at the context and not only at the
    // result.
    EXPECT_EQ(empty.device->begin({0, 0, 0, 300}, {0, 0, 100, 100}, context), VxDeviceResult::Ok);
    EXPECT_EQ(context, nullptr);
}

TEST(CustomPrintingDevice, StrokesAHairlineAsTheThinnestLine)
{
    Job job;
    EXPECT_EQ(job.print({0, 0, 100, 100}, {0, 0, 100, 100},
                        [](VxDrawingContext& context) {
                            // Width 0 asks for the thinnest line, which reaches the printer as
                            // width 1. The round cap is dropped for a butt one.
                            context.setLineAttributes({.width = 0, .cap = VxCapStyle::Round});
                            context.drawLine(0, 0, 50, 50);
                        }),
              VxDeviceResult::Ok);
    const VxLoadablePrinterStroke& stroke = job.loadable.stroke;
    EXPECT_EQ(stroke.width, 1.0);
    EXPECT_EQ(stroke.cap, VxLoadablePrinterCap::Butt);
    EXPECT_EQ(stroke.join, VxLoadablePrinterJoin::Miter);
    EXPECT_EQ(stroke.miterLimit, 10.0);
    EXPECT_EQ(stroke.dashCount, 0u);
}

TEST(CustomPrintingDevice, PassesOnOnlyGroupsThatShow)
{
    // The inner function holds its own copy of the opacity, as it runs after the outer one has
    // returned. Ink and opacity are set before begin because they describe how the group is laid
    // on the page, not how its contents are drawn.
    const auto drawGroup = [](uint8_t opacity) {
        return [opacity](VxDrawingContext& context) {
            context.setInk(VxInkMode::BlendSrcOver);
            context.setOpacity(opacity);
            context.begin(true);
            context.fillRect({0, 0, 10, 10});
            context.end();
        };
    };
    Job plain;
    EXPECT_EQ(plain.print({0, 0, 100, 100}, {0, 0, 100, 100}, drawGroup(kVxOpaque)), VxDeviceResult::Ok);
    // An opaque group with a plain source-over ink would change nothing, so only its contents are
    // sent.
    EXPECT_EQ(plain.loadable.calls, (Calls{"beginDocument", "beginPage", "fillPath"}));

    Job half;
    EXPECT_EQ(half.print({0, 0, 100, 100}, {0, 0, 100, 100}, drawGroup(128)), VxDeviceResult::Ok);
    EXPECT_EQ(half.loadable.calls, (Calls{"beginDocument", "beginPage", "beginGroup", "fillPath", "endGroup"}));
    EXPECT_EQ(half.loadable.groupAsked.blendMode, VxLoadablePrinterBlendMode::SourceOver);
    // Both sides divide by 255.0 in the same way, so an exact comparison holds.
    EXPECT_EQ(half.loadable.groupAsked.opacity, 128 / 255.0);
    EXPECT_EQ(half.loadable.group.blendMode, VxLoadablePrinterBlendMode::SourceOver);
    EXPECT_EQ(half.loadable.group.opacity, 128 / 255.0);

    // A group the printer refuses goes in as a picture.
    Job refused;
    refused.loadable.acceptsGroups = false;
    EXPECT_EQ(refused.print({0, 0, 100, 100}, {0, 0, 100, 100}, drawGroup(128)), VxDeviceResult::Ok);
    // Neither "beginGroup" nor "fillPath" appears: the contents were drawn into the picture, not
    // sent one by one.
    EXPECT_EQ(refused.loadable.calls, (Calls{"beginDocument", "beginPage", "drawImage"}));
}

TEST(CustomPrintingDevice, PlacesAPictureOfAnEffectAtAQuarterOfItsPixels)
{
    Job job;
    EXPECT_EQ(job.print({0, 0, 100, 100}, {0, 0, 50, 50},
                        [](VxDrawingContext& context) {
                            VxBitmapEffects effects;
                            // An effect with nothing but defaults, whose shadow still reaches
                            // beyond the shape.
                            effects[VxBitmapEffectType::DropShadow] = VxBitmapEffect{};
                            ASSERT_TRUE(context.beginWithEffects(effects, {10, 10, 20, 20}));
                            context.fillRect({10, 10, 20, 20});
                            context.end();
                        }),
              VxDeviceResult::Ok);
    ASSERT_EQ(job.loadable.calls, (Calls{"beginDocument", "beginPage", "drawImage"}));
    const VxLoadablePrinterImage& picture = job.loadable.image;
    const VxLoadablePrinterTransform& t = job.loadable.transform;
    // The picture covers the shape and its shadow (8, 9 to 38, 39), four pixels to a unit, and lands at half size.
    EXPECT_EQ(picture.width, 120u);
    EXPECT_EQ(picture.height, 120u);
    // Half size at four pixels to a unit is 0.5 / 4 = 0.125. The corner (8, 9) halves to (4, 4.5).
    EXPECT_EQ(std::tuple(t.xx, t.yy, t.tx, t.ty), std::tuple(0.125, 0.125, 4.0, 4.5));
}

TEST(CustomPrintingDevice, EmbedsStoredImageBytesWhereThePrinterTakesThem)
{
    uint32_t pixels[4] = {0xFF336699, 0xFF336699, 0xFF336699, 0xFF336699};
    VxGOwnedImage pixelImage;
    ASSERT_TRUE(VxGImageCreateWithRaster({VxGRasterFormat::Opaque, 2, 2, 8, pixels}, pixelImage));
    // Four bytes are enough, since the recorder never decodes them.
    const std::vector<uint8_t> stored{0x89, 'P', 'N', 'G'};
    const auto drawImage = [&](VxDrawingContext& context) {
        // The description carries the decoded pixels as well as the stored bytes, so the device
        // can fall back on the pixels when the printer turns the bytes down.
        VxImageDescriptor image;
        image.image = pixelImage;
        image.dataType = VxImageDataType::Png;
        image.data = stored;
        context.drawImage(image, {0, 0, 2, 2}, {5, 5});
    };
    for (const bool accepts : {true, false}) {
        Job job;
        job.loadable.acceptsPng = accepts;
        EXPECT_EQ(job.print({0, 0, 100, 100}, {0, 0, 100, 100}, drawImage), VxDeviceResult::Ok);
        const VxLoadablePrinterImage& image = job.loadable.image;
        EXPECT_EQ(image.kind, accepts ? VxLoadablePrinterImageKind::Png : VxLoadablePrinterImageKind::Opaque);
        EXPECT_EQ(image.dataSize, accepts ? 4u : 16u); // Or two rows of two pixels.
        EXPECT_EQ(std::tuple(job.loadable.transform.tx, job.loadable.transform.ty), std::tuple(5.0, 5.0));
    }
}

TEST(CustomPrintingDevice, KeepsWhatLiesBeneathALayerOutOfAPictureWithinIt)
{
    VxGradientFill gradient;
    gradient.origin = {20, 0};
    gradient.primary = {60, 0};
    gradient.secondary = {20, 40};
    // Both ends have the same blue, so a pixel inside the shape can be compared exactly, wherever
    // the gradient runs.
    gradient.stops = {{0, 0xFF0000FF}, {VxGradientFillStop::kLastOffset, 0xFF0000FF}};
    Job job;
    EXPECT_EQ(job.print({0, 0, 100, 100}, {0, 0, 100, 100},
                        [&](VxDrawingContext& context) {
                            context.setForeground(VxColorFromComponents(0xFFFF, 0, 0));
                            // Red over the whole page, so that anything taken from beneath the
                            // layer would show in the picture.
                            context.fillRect({0, 0, 100, 100});
                            // A layer at half opacity that the printer blends, holding what it cannot draw.
                            context.setOpacity(128);
                            context.begin(false);
                            // The fill itself is opaque, so a half-transparent pixel in the
                            // picture could come only from the layer's own opacity.
                            context.setOpacity(kVxOpaque);
                            context.setGradient(&gradient);
                            context.fillRect({20, 20, 40, 40});
                            context.end();
                        }),
              VxDeviceResult::Ok);
    ASSERT_EQ(job.loadable.calls,
              (Calls{"beginDocument", "beginPage", "fillPath", "beginGroup", "drawImage", "endGroup"}));
    // The picture holds the gradient alone, whole: the red beneath and the layer's opacity are the printer's to add.
    const std::vector<uint32_t>& pixels = job.loadable.pixels;
    // The picture covers the whole area of 100 by 100 at four pixels to a unit.
    ASSERT_EQ(pixels.size(), 400u * 400u);
    EXPECT_EQ(pixels[0], 0u);
    // Row 200, column 200 is the point (50, 50), inside the square from 20 to 60, while pixel 0
    // lies outside it.
    EXPECT_EQ(pixels[200 * 400 + 200], 0xFF0000FFu);
}

TEST(CustomPrintingDevice, PlacesImagesAtTheirDensityAndTransform)
{
    uint32_t pixels[16];
    std::ranges::fill(pixels, 0xFF336699);
    VxGOwnedImage pixelImage;
    ASSERT_TRUE(VxGImageCreateWithRaster({VxGRasterFormat::Opaque, 4, 4, 16, pixels}, pixelImage));
    // The expected transform takes image pixels to the page. Density divides the scale and the
    // image's own transform multiplies it: 3 / 2 = 1.5 across and 1 / 2 = 0.5 down in the
    // stretched case.
    const struct {
        const char* name;
        float scale;
        std::optional<VxGAffineTransform> transform;
        std::optional<VxGRectangle> center;
        VxLoadablePrinterTransform placed;
    } cases[] = {
        {"one pixel to a unit", 1, std::nullopt, std::nullopt, {1, 0, 0, 1, 10, 20}},
        // Four pixels in two units: a 2x image keeps its size on the page.
        {"two pixels to a unit", 2, std::nullopt, std::nullopt, {0.5, 0, 0, 0.5, 10, 20}},
        {"stretched across", 2, VxGAffineTransform{3, 0, 0, 1, 0, 0}, std::nullopt, {1.5, 0, 0, 0.5, 10, 20}},
        // A nine-part image is drawn as a picture of its area (10, 20, 2, 2) at four pixels to a unit.
        {"nine parts", 2, std::nullopt, VxGRectangle{1, 1, 2, 2}, {0.25, 0, 0, 0.25, 10, 20}},
    };
    for (const auto& c : cases) {
        Job job;
        EXPECT_EQ(job.print({0, 0, 100, 100}, {0, 0, 100, 100},
                            [&](VxDrawingContext& context) {
                                VxImageDescriptor image;
                                image.image = pixelImage;
                                image.xScale = image.yScale = c.scale;
                                image.transform = c.transform;
                                image.center = c.center;
                                // In the first case this part is only a quarter of the image, yet
                                // the printer is handed the image at its full width of 4.
                                context.drawImage(image, {0, 0, 2, 2}, {10, 20});
                            }),
                  VxDeviceResult::Ok)
            << c.name;
        const VxLoadablePrinterTransform& t = job.loadable.transform;
        EXPECT_EQ(std::tuple(t.xx, t.xy, t.yx, t.yy, t.tx, t.ty),
                  std::tuple(c.placed.xx, c.placed.xy, c.placed.yx, c.placed.yy, c.placed.tx, c.placed.ty))
            << c.name;
        // Nine parts are drawn beforehand: 2 units at four pixels each make 8. The other cases
        // pass the image on with its own 4.
        EXPECT_EQ(job.loadable.image.width, c.center ? 8u : 4u) << c.name;
    }
}

TEST(CustomPrintingDevice, PrintsPlainColoursAsGreyWithoutColour)
{
    for (const bool color : {true, false}) {
        PagePrinter printer;
        RecordingLoadablePrinter loadable;
        // Built by hand because Job leaves the colour argument at its default. As in Job, the
        // device comes last, so it goes before the objects it refers to.
        VxCustomPrintingDevice device(printer, loadable, color);
        ASSERT_EQ(device.beginDocument("job", "/nowhere.pdf", {}), VxDeviceResult::Ok);
        VxDrawingContext* context = nullptr;
        ASSERT_EQ(device.begin({0, 0, 100, 100}, {0, 0, 100, 100}, context), VxDeviceResult::Ok);
        context->setForeground(VxColorFromComponents(0xFFFF, 0, 0));
        context->fillRect({0, 0, 10, 10});
        EXPECT_EQ(device.end(context), VxDeviceResult::Ok);
        const VxLoadablePrinterPaint& paint = loadable.paint;
        // Full red has a grey value of 0.3, which then stands in all three channels.
        EXPECT_EQ(std::tuple(paint.red, paint.green, paint.blue),
                  color ? std::tuple(1.0, 0.0, 0.0) : std::tuple(0.3, 0.3, 0.3));
    }
}

TEST(CustomMetaContext, GivesEachInkItsBlendMode)
{
    using Blend = VxLoadablePrinterBlendMode;
    // The plain copying ink blends over what is there, while BlendSrc replaces it.
    EXPECT_EQ(VxCustomMetaContextBlendMode(VxInkMode::SrcCopy), Blend::SourceOver);
    EXPECT_EQ(VxCustomMetaContextBlendMode(VxInkMode::BlendSrc), Blend::Source);
    EXPECT_EQ(VxCustomMetaContextBlendMode(VxInkMode::BlendDst), Blend::Destination);
    EXPECT_EQ(VxCustomMetaContextBlendMode(VxInkMode::BlendDstOver), Blend::DestinationOver);
    EXPECT_EQ(VxCustomMetaContextBlendMode(VxInkMode::BlendMultiply), Blend::Multiply);
    EXPECT_EQ(VxCustomMetaContextBlendMode(VxInkMode::BlendExclusion), Blend::Exclusion);
    // An empty result means that the ink has no blend mode to give the printer, so a caller must
    // check before using it. BlendClear is among these despite its name.
    EXPECT_EQ(VxCustomMetaContextBlendMode(VxInkMode::NotSrcCopy), std::nullopt);
    EXPECT_EQ(VxCustomMetaContextBlendMode(VxInkMode::BlendClear), std::nullopt);
}

} // namespace
