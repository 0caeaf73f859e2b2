// The canvas module, called through the machine as any module would call it.

#include <gmock/gmock.h>

#include "modules/canvas/canvas.h"
#include "tests/modules/builtin_calls.h"
#include "tests/support/files.h"
#include "tests/support/test_canvas.h"

namespace {

using namespace std::string_view_literals;

// The prefix is put before each name, so canvas("PointMake", 1, 2) calls VxCanvasPointMake. A
// failing call gives its error text as a value, which expectations compare like any other result.
constexpr BuiltinCalls canvas{"canvas", "VxCanvas"};

Value rectangle(int left, int top, int right, int bottom)
{
    return canvas("RectangleMakeWithLTRB", left, top, right, bottom);
}
Value point(int x, int y)
{
    return canvas("PointMake", x, y);
}
Value color(double red, double green, double blue, double alpha = 1)
{
    return canvas("ColorMakeRGBA", red, green, blue, alpha);
}
Value paint(double red, double green, double blue, double alpha = 1)
{
    return canvas("SolidPaintMakeWithColor", color(red, green, blue, alpha));
}
Value path(const char* instructions)
{
    return canvas("PathMakeWithInstructionsAsString", instructions);
}
Value stop(double offset, const Value& shade = color(0, 0, 0))
{
    return canvas("GradientStopMake", offset, shade);
}
// Four bytes a pixel, alpha first: FF 00 00 FF is opaque blue and FF FF 00 00 opaque red. The sv
// suffix keeps the zero bytes, at which a plain C string would end.
Value blueAndRed()
{
    return canvas("ImageMakeWithPixelsWithSizeAsList", list({2, 1}), bytes("\xFF\0\0\xFF\xFF\xFF\0\0"sv));
}

std::string bytesOf(const Value& data)
{
    return std::string(VxDataGetView(static_cast<VxDataRef>(data.ref.get())));
}

// Without the decimals of whole numbers.
std::string instructionsOf(const Value& outline)
{
    std::string text = show(canvas("PathGetInstructionsAsString", outline).ref);
    // The seven characters are the point and six zeros: "10.000000" becomes "10", while "0.500000"
    // has no match and stays whole.
    for (size_t place; (place = text.find(".000000")) != std::string::npos;)
        text.erase(place, 7);
    return text;
}

// A widget's view: "this canvas", on transparent pixels.
struct Painting {
    Painting(uint32_t width, uint32_t height) : target(width, height) {}

    // The rectangle is painted with whatever paint, transform and opacity the canvas has at the
    // time of the call.
    void fill(int left, int top, int right, int bottom) const
    {
        canvas("FillPath", canvas("PathMakeWithRectangle", rectangle(left, top, right, bottom)), value);
    }

    TestCanvas target;
    // The scope makes the target's context the current canvas. It is optional so that a test can
    // end it while the value below is still held.
    std::optional<VxCurrentCanvasScope> scope{std::in_place, target.context.getGraphicsLibraryContext()};
    // Members are initialised in the order they are declared, and this one has to come last:
    // asking for the canvas before the scope exists would give an error text instead.
    Value value = canvas("ThisCanvas");
};

// A setter returns a changed value and leaves the one it was given as it was, so one rectangle can
// serve several calls in a row.
TEST(CanvasValues, SettersLeaveOtherHoldersAlone)
{
    const Value square = rectangle(10, 10, 30, 30);
    // Setting the right or the bottom moves the rectangle and keeps its size: 20 wide, it goes
    // from 10..30 to 30..50. Setting the width keeps the left side instead, so 10 + 5 gives a
    // right of 15.
    EXPECT_EQ(canvas("RectangleSetRight", 50, square), "<rectangle (30, 10) - (50, 30)>");
    EXPECT_EQ(canvas("RectangleSetBottom", 20, square), "<rectangle (10, 0) - (30, 20)>");
    EXPECT_EQ(canvas("RectangleSetWidth", 5, square), "<rectangle (10, 10) - (15, 30)>");
    // The square still equals a fresh one after three setters, and a real 30.0 in the list counts
    // the same as a whole 30, in the hash too.
    EXPECT_TRUE(areEqual(square, canvas("RectangleMakeWithList", list({10, 10, 30.0, 30}))));
    // Sides given in reverse are not swapped, so the width is 5 - 10.
    EXPECT_EQ(canvas("RectangleGetWidth", rectangle(10, 20, 5, 50)), "-5.0");
    EXPECT_EQ(canvas("PointSetY", 7, point(1, 2)), "(1, 7)");
    EXPECT_FALSE(areEqual(point(1, 2), point(2, 1)));
    EXPECT_EQ(canvas("ColorMakeWithList", list({0, 2, 0.5})), "<color: 0, 2, 0.5>");
    EXPECT_EQ(canvas("ColorSetAlpha", 0.5, color(0, 0, 0)), "<color: 0, 0, 0, 0.5>");

    const Value line = path("M0 0L1 1");
    // The path being added may be the very one added to; the result then holds its instructions
    // twice.
    EXPECT_EQ(instructionsOf(canvas("PathAddPath", line, line)), "'M0 0L1 1M0 0L1 1'");
    // A list of one number scales both axes by it.
    EXPECT_EQ(instructionsOf(canvas("PathScaleWithList", line, list({3}))), "'M0 0L3 3'");
    EXPECT_TRUE(areEqual(line, canvas("PathMakeWithLine", point(0, 0), point(1, 1))));
}

TEST(CanvasValues, MalformedListsAreRefused)
{
    const Value identity = canvas("TransformMakeIdentity");
    // The calls run while the table is built. Each one takes its own error text at once, so no
    // outcome depends on the calls after it.
    const std::pair<Value, std::string> cases[] = {
        {canvas("RectangleMakeWithList", list({1, 2, 3})), "Rectangle parameter must be a list of 4 numbers."},
        {canvas("PointMakeWithList", list({1, "2"})), "Point parameter must be a list of 2 numbers."},
        {canvas("ColorMakeWithList", list({1, 1, 1, 1, 1})),
         "Color parameter must be a list of 3 or 4 numbers between 0 and 1."},
        {canvas("TransformScaleWithList", identity, list({})), "Scale parameter must be a list of 1 or 2 numbers."},
        {canvas("TransformSetSkewAsList", list({1}), identity), "Skew parameter must be a list of 2 numbers."},
        {canvas("PathMakeWithEllipseWithRadiiAsList", point(0, 0), list({1})),
         "Radii parameter must be a list of 2 numbers."},
        {canvas("PathMakeWithPoints", true, list({point(0, 0), 1})), "Invalid value in list of points."},
        {canvas("ImageMakeWithPixelsWithSizeAsList", list({0, 10}), bytes("")),
         "image size parameter must be a list of 2 integers greater than 0."},
        {canvas("GradientMakeWithRamp", 0, list({})), "Gradient ramps must have at least one stop."},
        {canvas("GradientMakeWithRamp", 0, list({stop(0), 1})), "Gradient ramps must have at least one stop."},
        {canvas("GradientMakeWithRamp", 0, list({stop(-0.1)})), "Gradient stop offset must be between 0 and 1."},
        {canvas("GradientMakeWithRamp", 0, list({stop(0.6), stop(0.4)})),
         "Gradient stops must be provided in order of increasing offset."},
    };
    // Strings are shown in single quotes, which is why the expected text has them around it.
    for (const auto& [outcome, message] : cases)
        EXPECT_EQ(outcome, "'error: " + message + "'");
}

TEST(CanvasValues, TransformsComposeAndDecompose)
{
    // The translation is applied within the scaled space, so 10 units become 20 in the matrix. The
    // list holds the four scale and skew terms first and the translation last.
    const Value moved = canvas("TransformTranslate", canvas("TransformMakeScaleWithList", list({2})), 10, 0);
    EXPECT_EQ(canvas("TransformGetMatrixAsList", moved), "[2.0 0.0 0.0 2.0 20.0 0.0]");
    // Setting one component takes the matrix apart and puts it together again; the scale and the
    // translation have to come through unchanged.
    const Value turned = canvas("TransformSetRotation", 90, moved);
    EXPECT_NEAR(realOf(canvas("TransformGetRotation", turned)), 90, 1e-4);
    EXPECT_EQ(canvas("TransformGetTranslationAsList", turned), "[20.0 0.0]");
    EXPECT_EQ(canvas("TransformGetScaleAsList", turned), "[2.0 2.0]");
    // The vertical skew of 0.3 is read as rotation: the arctangent of 0.3 is about 16.7 degrees.
    EXPECT_NEAR(realOf(canvas("TransformGetRotation", canvas("TransformMakeSkew", 0.5, 0.3))), 16.7, 0.01);
    // A horizontal scale of 0 leaves no direction from which to read a rotation. The list is wrong
    // as well, yet the error is about the matrix, so the decomposition comes before the check of
    // the list.
    EXPECT_EQ(canvas("TransformSetScaleAsList", list({}), canvas("TransformMakeScale", 0, 1)),
              "'error: Unable to decompose transform matrix.'");
}

TEST(CanvasValues, Gradients)
{
    // This offset is already taken in the ramp. The added stop goes after the one that is there,
    // and both are kept.
    const Value red = stop(0.5, color(1, 0, 0));
    const Value gradient = canvas("GradientMakeWithRamp", 0, list({stop(0), stop(0.5), stop(1)}));
    EXPECT_TRUE(areEqual(canvas("GradientGetRamp", canvas("GradientAddStop", red, gradient)),
                         list({stop(0), stop(0.5), red, stop(1)})));
    // Only the start moves. With this matrix (0, 0) goes to (10, 10), (1, 0) to (10 - 9, 10 - 10)
    // = (1, 0) and (0, 1) to (10 - 10, 10 - 9) = (0, 1), so the other two points stay where they
    // were.
    const Value moved = canvas("GradientSetFrom", point(10, 10), gradient);
    EXPECT_EQ(canvas("TransformGetMatrixAsList", canvas("GradientGetTransform", moved)),
              "[-9.0 -10.0 -10.0 -9.0 10.0 10.0]");
    EXPECT_EQ(canvas("GradientGetVia", moved), "(0, 1)");
    EXPECT_FALSE(areEqual(gradient, canvas("GradientSetWrap", true, gradient)));
    // Type names are matched without regard to case and read back in lower case.
    EXPECT_EQ(canvas("GradientGetTypeAsString", canvas("GradientSetTypeAsString", "RaDiAl", gradient)), "'radial'");
    EXPECT_EQ(canvas("GradientSetTypeAsString", "", gradient), "'error: Unrecognised gradient type.'");
}

TEST(CanvasValues, Images)
{
    EXPECT_EQ(bytesOf(canvas("ImageGetPixels", blueAndRed())), "\xFF\0\0\xFF\xFF\xFF\0\0"sv);
    EXPECT_EQ(blueAndRed(), "<image 2x1>");
    // Images are not compared by their pixels: two made from the same bytes differ.
    EXPECT_FALSE(areEqual(blueAndRed(), blueAndRed()));
    EXPECT_EQ(canvas("ImageGetHeight", canvas("ImageMakeWithData", bytes(runTool("convert -size 3x5 xc:red png:-")))),
              "5");
    EXPECT_EQ(canvas("ImageGetWidth", canvas("ImageMakeWithData", bytes("text"))),
              "'error: Unable to get image geometry.'");
    // The square of 65536 is 2 to the power of 32, which is 0 in 32 bits. A size computed that way
    // would agree with the empty data, so the side itself has to be refused.
    for (const int side : {-1, 0, 65536})
        EXPECT_EQ(canvas("ImageMakeWithPixels", side, side, bytes("")), "'error: Unable to create image with pixels.'");
    for (const char* outsideAnyExtension : {"ImageMakeWithPath", "ImageMakeWithResourceFile"})
        EXPECT_EQ(canvas(outsideAnyExtension, "a.png"), "'error: Unable to create image from reference.'");
}

TEST(CanvasValues, EffectsHaveOnlyThePropertiesOfTheirType)
{
    constexpr int kOverlay = 0, kInnerShadow = 1, kInnerGlow = 3, kOuterGlow = 4;
    // An array of a single key, so that an error can only be about that property.
    const auto make = [](int type, const char* key, const Value& value) {
        return canvas("EffectMakeWithPropertyArray", type, array({{key, value}}));
    };
    // Property names are matched without regard to case.
    EXPECT_EQ(canvas("EffectGetSize", make(kOuterGlow, "Size", 10)), "10.0");
    EXPECT_EQ(canvas("EffectGetSourceAsString", make(kInnerGlow, "source", "Center")), "'center'");
    // An angle of 60 is what an inner shadow has by default, so giving it changes nothing.
    EXPECT_TRUE(areEqual(make(kInnerShadow, "angle", 60), canvas("EffectMake", kInnerShadow)));
    EXPECT_EQ(make(kOuterGlow, "distance", 1), "'error: Property \"distance\" not valid for effect type outer glow'");
    // Only the start of the message is compared; what follows the dash is left open.
    EXPECT_THAT(show(make(kOverlay, "size", "x").ref),
                testing::StartsWith("'error: Invalid value for effect property \"size\" - "));
    // A name that no effect knows gets another message than a known one that the type lacks, as
    // "distance" above.
    EXPECT_EQ(make(kOverlay, "opacity", 1), "'error: Unrecognised effect property \"opacity\".'");
    EXPECT_EQ(canvas("EffectSetKnockOut", false, canvas("EffectMake", kInnerShadow)),
              "'error: Property \"knockout\" not valid for effect type inner shadow'");
    // Type 9 is none of the effect types, and either nothing or an error will do as the answer.
    EXPECT_THAT(show(canvas("EffectGetTypeAsString", canvas("EffectMake", 9)).ref),
                testing::AnyOf("nothing", testing::StartsWith("'error")));
}

TEST(CanvasValues, Fonts)
{
    // The font starts out bold and italic, so the list below shows that clearing the one leaves
    // the other.
    const Value font = canvas("FontSetBold", false, canvas("FontMakeWithSize", "DejaVu Sans", true, true, 20));
    EXPECT_EQ(list({canvas("FontGetName", font), canvas("FontGetBold", font), canvas("FontGetItalic", font),
                    canvas("FontGetSize", font)}),
              "['DejaVu Sans' false true 20]");
    const Value layout = canvas("FontMeasureTextTypographicBounds", "ace", font),
                ink = canvas("FontMeasureTextImageBounds", "ace", font);
    // None of the three letters rises to the full height of the font. The typographic box
    // therefore begins more than 3 units above the ink, y growing downwards.
    EXPECT_LT(realOf(canvas("RectangleGetTop", layout)), realOf(canvas("RectangleGetTop", ink)) - 3);
    EXPECT_NEAR(realOf(canvas("RectangleGetRight", layout)), realOf(canvas("RectangleGetRight", ink)), 3);

    // Sizes beyond what fonts can have are brought within it, rather than giving a font of another size.
    for (const auto& [size, usable] : {std::pair{0, "1"}, {65536 + 20, "65535"}}) {
        // 65536 + 20 would be 20 in 16 bits, a usable but wrong size, so the limit has to be
        // applied before any narrowing. Making a font and resizing one must agree on it.
        EXPECT_EQ(canvas("FontGetSize", canvas("FontMakeWithSize", "DejaVu Sans", false, true, size)), usable) << size;
        EXPECT_EQ(canvas("FontGetSize", canvas("FontSetSize", size, font)), usable) << size;
    }
    EXPECT_EQ(canvas("FontGetSize", canvas("FontMakeWithSize", "DejaVu Sans", false, true, -5)), "1");
}

TEST(CanvasPaths, InstructionsAreReadAndWritten)
{
    // Output is absolute and spells out the shorthands. After "M1 1h1z" the current point is back
    // at 1 1, so "m1 1" begins at 2 2. In the S row the second control point 10 10 is mirrored
    // about 20 0 into 30 -10; after a quadratic curve, S has nothing to mirror and uses the
    // current point, 4 0.
    const std::pair<const char*, const char*> outlines[] = {
        {"", "''"},
        {"M 10 10 20 20 30 30", "'M10 10L20 20 30 30'"},
        {"m 10 10 20 20", "'M10 10L30 30'"},
        {"M0,0L10-5", "'M0 0L10-5'"},
        {"M 10 10 H 50 V 30 h -20 Z \n", "'M10 10L50 10 50 30 30 30Z'"},
        {"M1 1h1z m1 1 v1", "'M1 1L2 1ZM2 2L2 3'"},
        {"M 0 0 S 10 10 20 0 s 1 1 2 2", "'M0 0C0 0 10 10 20 0 30-10 21 1 22 2'"},
        {"M0 0 Q1 1 2 0 T4 0 S5 5 6 6", "'M0 0Q1 1 2 0 3-1 4 0C4 0 5 5 6 6'"},
    };
    for (const auto& [text, written] : outlines)
        EXPECT_EQ(instructionsOf(path(text)), written) << text;
    // Arc flags are read as numbers, and those other than 0 count as set, so 0.5 and 7 mean the
    // same as 1.
    EXPECT_TRUE(areEqual(path("M0 0 A 10 10 0 1 1 20 0"), path("M0 0 A 10 10 0 0.5 7 20 0")));
    // Subpaths are counted from 0, so 1 is the second.
    EXPECT_EQ(instructionsOf(canvas("PathGetSubpath", 1, path("M0 0 L1 1 M5 5 L6 6"))), "'M5 5L6 6'");

    // Positions count characters from 1. "M0 0 L 1" has eight, and the missing number is reported
    // at 9, just past the end; 1e999 does not fit a double and is reported where it begins, at 7.
    const std::pair<const char*, std::string> mistakes[] = {
        {"   ", "Path must begin with moveto command\" at position 4"},
        {"L 10 10", "Path must begin with moveto command\" at position 2"},
        {"M,1 2", "Expected number value\" at position 2"},
        {"M0 0 L 1", "Expected number value\" at position 9"},
        {"M0 0 L1e999 0", "Expected number value\" at position 7"},
        {"M0 0 z 5", "Path command character expected\" at position 8"},
    };
    for (const auto& [text, message] : mistakes)
        EXPECT_EQ(path(text), "'error: Unable to parse path data: \"" + message + "'") << text;
}

TEST(CanvasPaths, InstructionsDrawAsAnSvgRendererDrawsThem)
{
    constexpr int kSide = 64;
    for (const std::string text : {"M8 8h40l8 30-30 18V30H8z m10 5 5 10 10-10z", "M4 32C4 0 30 0 32 32s28 30 28 0z",
                                   "M4 40q14-50 28-10t28 10T4 60z", "M20 20a18 10 30 1 0 25 15z",
                                   "M20 20A18 10 -30 0 1 45 35a2 3 0 1 1-20 10z"}) {
        // The tools give the alpha channel as raw bytes, one a pixel and row by row. The 64 in
        // this text has to match kSide.
        const std::string expected =
            runTool("rsvg-convert | convert png:- -alpha extract -depth 8 gray:-",
                    "<svg xmlns='http://www.w3.org/2000/svg' width='64' height='64'><path d='" + text + "'/></svg>");
        // The loop below indexes this string, so a short or empty output must end the test here.
        ASSERT_EQ(expected.size(), kSide * kSide);
        const Painting painting(kSide, kSide);
        canvas("FillPath", path(text.c_str()), painting.value);
        int worst = 0;
        for (int index = 0; index < kSide * kSide; ++index) {
            // The index runs along rows: 130 is column 2 of row 2. Alpha is the top byte of the
            // pixel.
            const int alpha = painting.target.at(index % kSide, index / kSide) >> 24;
            // Plain char may be signed, and an alpha of 200 would then read as -56.
            worst = std::max(worst, std::abs(alpha - static_cast<uint8_t>(expected[index])));
        }
        // Renderers smooth edges differently, so even the worst pixel may be off by 24 of 255,
        // though not by a whole pixel's coverage.
        EXPECT_LE(worst, 24) << text;
    }
}

TEST(Canvas, ANewOneIsOpaqueBlackAndHasTheDefaultState)
{
    // Fractional sizes are rounded up: 1.2 by 1 gives two pixels, hence the eight bytes below.
    const Value made = canvas("NewCanvasWithSize", list({1.2, 1}));
    EXPECT_EQ(bytesOf(canvas("GetPixelDataOfCanvas", made)), "\xFF\0\0\0\xFF\0\0\0"sv);
    canvas("SetPaint", paint(1, 0, 0), made);
    canvas("FillPath", path("M1 0h1v1h-1z"), made);
    EXPECT_EQ(bytesOf(canvas("GetPixelDataOfCanvas", made)), "\xFF\0\0\0\xFF\xFF\0\0"sv);

    // Neither the unknown mode nor the dashes with a text among them may change the state. What
    // these calls return is dropped; the list below shows the defaults still in place.
    canvas("SetBlendModeAsString", "no such mode", made);
    canvas("SetDashes", list({1, "2"}), made);
    std::vector<Value> state;
    for (const std::string name : {"BlendModeAsString", "FillRuleAsString", "ImageResizeQualityAsString",
                                   "JoinStyleAsString", "CapStyleAsString", "Opacity", "Dashes", "ClipBounds"})
        state.push_back(canvas("Get" + name, made));
    EXPECT_EQ(list(state), "['source over' 'non zero' 'medium' 'bevel' 'butt' 1.0 [] <rectangle (0, 0) - (2, 1)>]");
    EXPECT_EQ(canvas("FontGetName", canvas("GetFont", made)), "'Helvetica'");

    // One number stands for both sides. Beside negative and too large sizes there is 1e30, which
    // no integer type here could hold, and a NaN, for which every ordering comparison is false.
    for (const double side : {-1.0, 1e5, 1e30, std::nan("")})
        EXPECT_EQ(canvas("NewCanvasWithSize", list({side})), "'error: could not create gcontext'");
}

TEST(Canvas, SavesAndLayersEndInTheOrderTheyBeganWhicheverWordIsUsed)
{
    const Painting painting(4, 1);
    const Value& self = painting.value;
    // Nothing has been saved yet, and such a restore must do no harm to what follows.
    canvas("RestoreState", self);
    canvas("SaveState", self);
    canvas("Translate", self, 1, 0);
    canvas("SetPaint", paint(0, 1, 0), self);
    canvas("SetOpacity", 0.5, self);
    canvas("BeginLayer", self);
    // Shifted by 1, this covers pixels 1 and 2, and the next fill covers pixel 2 again. Half
    // opacity applied to each fill would leave pixel 2 at about 191; applied once to the finished
    // layer it leaves both at 128.
    painting.fill(0, 0, 2, 1);
    painting.fill(1, 0, 2, 1);
    // Saves and layers share one stack, so this ends the layer, the last thing begun, and EndLayer
    // then undoes the save.
    canvas("RestoreState", self);
    canvas("EndLayer", self);
    // Shift, green and opacity are gone by now, so pixel 0 becomes opaque black.
    painting.fill(0, 0, 1, 1);
    EXPECT_EQ(painting.target.picture(), "#??.");
    EXPECT_EQ(painting.target.at(1, 0), painting.target.at(2, 0));
    EXPECT_NEAR(painting.target.at(1, 0) >> 24, 128, 1);
}

TEST(Canvas, PaintsImagesAndEffects)
{
    const Painting painting(4, 5);
    const Value& self = painting.value;
    // Without smoothing, the enlarged images below keep hard edges and each pixel is one plain
    // colour.
    canvas("SetImageResizeQualityAsString", "none", self);
    canvas("SetPaint", canvas("GradientMakeWithRamp", 9, list({stop(0)})), self);
    painting.fill(0, 0, 4, 5);
    // The pattern begins one pixel to the right and repeats, so pixel 0 shows the red end of the
    // copy before it.
    canvas("SetPaint", canvas("PatternMakeWithTranslatedImage", blueAndRed(), 1, 0), self);
    painting.fill(0, 0, 4, 1);
    // Two stops at the same offset make a sharp change. Scaled to a width of 4, it falls at x = 2.
    const Value ramp = list({stop(0.5, color(0, 1, 0)), stop(0.5, color(1, 1, 1))});
    canvas("SetPaint", canvas("GradientScale", canvas("GradientMakeWithRamp", 0, ramp), 4, 1), self);
    painting.fill(0, 1, 4, 2);
    canvas("DrawImage", blueAndRed(), rectangle(0, 2, 4, 3), self);
    // The first rectangle is in the image's own pixels and picks the red one, which is then
    // stretched over two.
    canvas("DrawRectOfImage", rectangle(1, 0, 2, 1), blueAndRed(), rectangle(0, 3, 2, 4), self);
    // With a size of 0 the effect has no blur: at angle 0 and distance 2, the pixel filled at 0
    // gets a black copy at 2. The fill itself still uses the green half of the gradient.
    canvas("BeginLayerWithEffect",
           canvas("EffectMakeWithPropertyArray", 2, array({{"size", 0}, {"angle", 0}, {"distance", 2}})), self);
    painting.fill(0, 4, 1, 5);
    canvas("EndLayer", self);
    EXPECT_EQ(painting.target.picture(), "rbrb ggww bbrr rr.. g.#.");

    // A gradient of an unknown kind paints nothing, even in a mode that would clear what is there.
    canvas("SetBlendModeAsString", "clear", self);
    canvas("SetPaint", canvas("GradientMakeWithRamp", 7, list({stop(0)})), self);
    painting.fill(0, 0, 4, 5);
    canvas("FillText", "Hi", point(0, 5), self);
    EXPECT_EQ(painting.target.picture(), "rbrb ggww bbrr rr.. g.#.");
}

TEST(Canvas, ThePendingPathIsPaintedOnce)
{
    const Painting painting(5, 2);
    const Value& self = painting.value;
    canvas("SetStrokeWidth", 2, self);
    canvas("SetDashes", list({2, 1}), self);
    canvas("MoveTo", point(0, 1), self);
    canvas("LineTo", point(5, 1), self);
    canvas("Stroke", self);
    canvas("SetPaint", paint(1, 0, 0), self);
    // The first stroke used up the path, so this one has nothing to paint; otherwise the dashes
    // would turn red.
    canvas("Stroke", self);
    // The red pixel lies in the gap and proves that the new paint was in force during the second
    // stroke.
    painting.fill(2, 0, 3, 1);
    EXPECT_EQ(painting.target.picture(), "##r## ##.##");
}

TEST(Canvas, AlignedTextLiesWhereItsMeasuresSay)
{
    const Painting aligned(40, 20), placed(40, 20);
    const Value bounds = canvas("MeasureText", "Hi", placed.value);
    const int width = static_cast<int>(realOf(canvas("RectangleGetWidth", bounds)));
    // The bottom of the measure is how far the text reaches below its baseline, so this baseline
    // sets the text on the lower edge, as the vertical alignment of 1 does. The horizontal 0
    // centres it.
    const int baseline = static_cast<int>(20 - realOf(canvas("RectangleGetBottom", bounds)));
    canvas("FillText", "Hi", point((40 - width) / 2, baseline), placed.value);
    canvas("FillTextAligned", "Hi", canvas("AlignmentEvaluate", 0, 1), rectangle(0, 0, 40, 20), aligned.value);
    EXPECT_EQ(aligned.target.picture(), placed.target.picture());
    // Two blank pictures would be equal too; a partly covered pixel shows that text was drawn.
    EXPECT_THAT(placed.target.picture(), testing::HasSubstr("?"));
}

TEST(Canvas, NothingThatAModuleLeavesBehindReachesTheContext)
{
    Painting painting(3, 1);
    canvas("Translate", painting.value, 1, 0);
    canvas("BeginLayer", painting.value);
    painting.fill(0, 0, 1, 1);
    canvas("SaveState", painting.value);
    canvas("AddPath", path("M0 0h9v9h-9z"), painting.value);
    // The layer, the save and the shift are still open here, and a path is pending. Ending the
    // scope has to undo them all and still keep what the layer holds.
    painting.scope.reset();

    // The value outlives the canvas it stands for. Painting through it does nothing, and its
    // pixels read as empty data.
    canvas("Fill", painting.value);
    EXPECT_EQ(canvas("GetPixelDataOfCanvas", painting.value), "<>");
    EXPECT_EQ(canvas("ThisCanvas"), "'error: no current canvas'");
    painting.target.context.setForeground(kTestRed);
    // The context draws at its own origin again: had the shift remained, the red would cover pixel
    // 1 instead of pixel 0.
    painting.target.context.fillRect({0, 0, 1, 1});
    EXPECT_EQ(painting.target.picture(), "r#.");
}

} // namespace
