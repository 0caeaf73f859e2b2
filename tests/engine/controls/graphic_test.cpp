/*
 * Checks graphics in two ways: by saving and reloading them, and by drawing, hit-testing or
 * resizing them. The fixture keeps one stack per test, and its helpers add a graphic from a
 * settings string, turn it into a record in memory and load such a record onto the same card.
 * Whole stacks are used instead where each file format has to keep the properties. Expected values
 * are property texts, small pictures with one letter per pixel, or single pixels.
 */
#include "engine/core/util/scoped_value.h"
#include "engine/objects/files/object_record.h"
#include "engine/system/memory_file.h"
#include "tests/support/engine_stack_files.h"
#include "tests/support/test_canvas.h"
#include "tests/support/test_graphics.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

class Graphic : public testing::Test {
protected:
    VxGraphic& add(const std::string& settings) { return addGraphic(stack->ensureCurrentCard(), settings); }

    // Returns the bytes of one graphic in the given format, closed with an End tag. The version
    // must be passed to load as well, since the bytes are read according to it.
    static std::string recordOf(VxGraphic& graphic, uint32_t version = VxFormatVersion::Newest)
    {
        VxMemoryFileHandle file;
        EXPECT_EQ(graphic.save(file, 0, false, version), VxIOStatus::Normal);
        EXPECT_EQ(VxIoWriteTag(file, VxRecordTag::End), VxIOStatus::Normal);
        return {file.bytes().begin(), file.bytes().end()};
    }

    // Skips the first byte that save wrote, because the graphic's own load starts after it. A
    // failed load returns null and the unique pointer frees the partly read graphic. The ids are
    // forgotten before attaching because the original, with the same ids, may still be on this
    // card.
    VxGraphic* load(const std::string& record, uint32_t version = VxFormatVersion::Newest)
    {
        VxMemoryFileHandle file(record.data() + 1, record.size() - 1);
        auto graphic = std::make_unique<VxGraphic>();
        graphic->setOwner(&stack->ensureCurrentCard());
        if (graphic->load(file, version) != VxIOStatus::Normal)
            return nullptr;
        graphic->forgetIds();
        return &attach(stack->ensureCurrentCard(), std::move(graphic), "Loaded");
    }

    TestStack stack;
};

TEST_F(Graphic, KeepsItsPropertiesInEveryFormat)
{
    const char* const kSettings[] = {
        "style roundrect;roundRadius 7;lineSize 3;dashes 3,0,200;showName true;label Grüße Привет",
        "style line;points -5,2 30,4;arrowSize 9;startArrow true;capStyle square;joinStyle bevel;fillRule evenodd",
        "style oval;startAngle 30;arcAngle 200;filled true;margins 1,2,3,-4;fillGradient[`type`] radial",
        "style regular;polySides 9;angle 45;strokeGradient[`to`] 5,-6;fillGradient[`repeat`] 3;label Grüße",
        "style polygon;points 1,2 30,4  5,60 7,8;markerPoints -1,-1 2,2;markerLineSize 2;miterLimit 2.5",
    };
    for (const uint32_t version : {2400, 2700, 5500, 7000, 8000}) {
        // The oldest format has no room for gradients, margins and the miter limit.
        for (const char* settings : std::span(kSettings).first(version == 2400 ? 2 : std::size(kSettings))) {
            SCOPED_TRACE(testing::Message() << version << ' ' << settings);
            // Joins the rect and the value of each property named in the settings, with bars
            // between them. From "roundRadius 7" it takes the part before the space as the name.
            const auto describe = [&](VxStack& owner) {
                VxObject& graphic = *owner.ensureCurrentCard().getObjectByName(VxNAME("Shape"), VxObjectType::Graphic);
                std::string values = valueOf(graphic, "rect");
                std::istringstream pairs(settings);
                for (std::string pair; std::getline(pairs, pair, ';');)
                    values += '|' + valueOf(graphic, pair.substr(0, pair.find(' ')));
                return values;
            };
            std::string bytes, expected;
            {
                const TestStack source({}, "Source");
                source->setScriptOnly(false);
                addGraphic(source->ensureCurrentCard(), settings);
                // The expectation comes from the source graphic and not from the settings, so a
                // value that the engine rewrites when it is set still compares equal.
                expected = describe(*source);
                bytes = stackToBytes(*source, version);
            }
            const LoadedStack loaded = stackFromBytes(bytes);
            ASSERT_TRUE(loaded);
            EXPECT_EQ(describe(*loaded), expected);
            // Two bars together would mean that a property came back empty, and two empty values
            // would otherwise match each other.
            EXPECT_EQ(expected.find("||"), std::string::npos);
        }
    }
}

TEST_F(Graphic, IsStoredUnscrolledWithItsBreaks)
{
    VxGraphic& graphic = add("style curve;points 1,2  3,4;fillGradient[`from`] 5,6");
    // The origin is added to stored coordinates: 1,2 becomes 101,202 and the gradient's 5,6
    // becomes 105,206. The two spaces between the points are a break, which must survive as well.
    const VxScopedValue origin(Vxsaveorigin, {100, 200});
    VxGraphic& loaded = *load(recordOf(graphic));
    EXPECT_EQ(valueOf(loaded, "points"), "101,202  103,204");
    EXPECT_EQ(valueOf(loaded, "fillGradient[`from`]"), "105,206");
}

TEST_F(Graphic, ReadsOldAndDamagedRecords)
{
    VxGraphic& graphic = add("style regular");
    // A graphic read in the 2400 format comes back without antialiasing, although the one that was
    // saved has it.
    EXPECT_EQ(valueOf(*load(recordOf(graphic, 2400), 2400), "antialiased"), "false");
    EXPECT_EQ(valueOf(graphic, "antialiased"), "true");

    // These values are written straight into the parameters so that they reach the record. Loading
    // mends them: 725 less two full turns is 5, the sides become 3, the miter limit 1 and the
    // dashes an empty list, which together read "531".
    graphic.parameters() = {.angle = 725, .polySides = 0, .miterLimit = -2, .dashes = {0, 0}};
    std::string record = recordOf(graphic);
    VxGraphic& mended = *load(record);
    EXPECT_EQ(valueOf(mended, "angle") + valueOf(mended, "polySides") + valueOf(mended, "miterLimit") +
                  valueOf(mended, "dashes"),
              "531");

    // The length of the extended record comes just before the miter limit.
    char& length = record.at(record.find(std::string("\xC0\0\0\0", 4)) - 2);
    // Confirms that the search found the length byte before the loop overwrites it. The four bytes
    // searched for are -2 as a big-endian float.
    ASSERT_EQ(length, 4);
    // A length of 0 is accepted. A length of 2 cuts the stored four bytes short, and 100 claims
    // far more than was stored; both make the load fail.
    for (const auto& [stored, loads] : {std::pair{0, true}, {2, false}, {100, false}}) {
        length = static_cast<char>(stored);
        EXPECT_EQ(load(record) != nullptr, loads) << stored;
    }
}

TEST_F(Graphic, DrawsItsShape)
{
    // In the pictures r is the line, g the fill, b a marker and a dot an untouched pixel, with
    // five rows of seven. Right and bottom edges are exclusive: 1,1,3,3 fills columns and rows 1
    // and 2. The marker shape is offset from each point, so 1,0 puts blue at 1,1 for the point 0,1
    // and at 5,3 for 4,3.
    const std::pair<std::string, const char*> kCases[] = {
        {"antialiased false;filled true;rect 0,0,5,4", "rrrrr.. rgggr.. rgggr.. rrrrr.. ......."},
        {"filled true;lineSize 0;rect 1,1,3,3", "....... .gg.... .gg.... ....... ......."},
        {"style line;antialiased false;capStyle square;points 1,1 5,1  1,3 3,3",
         "....... .rrrrr. ....... .rrr... ......."},
        {"style line;capStyle butt;points 3,2 3,2", "....... ....... ....... ....... ......."},
        {"style line;antialiased false;points 3,2", "....... ....... ...r... ....... ......."},
        {"style polygon;lineSize 0;antialiased false;markerColor 0,0,255;markerPoints 1,0;points 0,1 4,3  ",
         "....... .b..... ....... .....b. ......."},
    };
    for (const auto& [settings, picture] : kCases) {
        VxGraphic& graphic = add("foreColor 255,0,0;backColor 0,255,0;" + settings);
        // The second pass draws the same graphic on a new canvas, so anything kept from the first
        // drawing must not change the picture.
        for (int pass = 0; pass < 2; ++pass) {
            TestCanvas canvas(7, 5);
            graphic.draw(canvas.context, {0, 0, 7, 5}, false, false);
            EXPECT_EQ(canvas.picture(), picture) << settings;
        }
    }
}

TEST_F(Graphic, FillsHolesByItsRuleAndPointsArrowsPastBreaks)
{
    const auto pixelOf = [&](const std::string& settings, uint32_t x, uint32_t y) {
        TestCanvas canvas(40, 40);
        add(settings).draw(canvas.context, {0, 0, 40, 40}, false, false);
        return canvas.at(x, y);
    };
    // Both squares run in the same direction, so 15,15 has winding number 2. The nonzero rule
    // fills it, while evenodd counts two crossings and leaves a hole.
    const std::string ring = "style polygon;filled true;points 0,0 30,0 30,30 0,30  10,10 20,10 20,20 10,20;fillRule ";
    EXPECT_NE(pixelOf(ring + "none", 15, 15), 0u);
    EXPECT_NE(pixelOf(ring + "nonzero", 15, 15), 0u);
    EXPECT_EQ(pixelOf(ring + "evenodd", 15, 15), 0u);
    // The x after 20,20 is not a point. The arrow still starts from the last real one and reaches
    // pixel 26, six past the end of the line.
    EXPECT_NE(pixelOf("style line;arrowSize 8;endArrow true;points 2,20 20,20 x", 26, 20), 0u);
    EXPECT_NE(pixelOf("style arc;lineSize 3;filled true;rect 0,0,40,40", 18, 10), 0u);
    // Without a fill the arc puts nothing on the straight line from its centre to the top, where
    // 20,10 lies.
    EXPECT_EQ(pixelOf("style arc;lineSize 3;rect 0,0,40,40", 20, 10), 0u);
}

TEST_F(Graphic, IsHitOnItsOutlineAndItsFill)
{
    // The points refer to a rect of 100 by 100. Most outside points still lie within it, so a test
    // of the bounding box alone would fail.
    struct Case {
        std::string settings;
        VxPoint onOutline, inside, outside;
    };
    const Case kCases[] = {
        {"lineSize 3", {2, 50}, {3, 50}, {100, 50}},
        {"style oval", {2, 50}, {50, 50}, {5, 5}},
        {"style regular", {25, 25}, {50, 50}, {10, 10}},
        {"style polygon;points 0,0 99,0 99,99  0,90 0,99", {50, 3}, {80, 40}, {50, 95}},
        {"style curve;points 99,0 0,50 99,99", {50, 25}, {80, 50}, {5, 5}},
    };
    for (const Case& each : kCases) {
        SCOPED_TRACE(each.settings);
        VxGraphic& graphic = add("rect 0,0,100,100;" + each.settings);
        const auto hits = [&](VxPoint point) { return graphic.intersectsRect({point.x, point.y, 1, 1}); };
        EXPECT_TRUE(hits(each.onOutline));
        EXPECT_FALSE(hits(each.inside));
        // A one-pixel rectangle acts as a point and needs the outline or a fill. A rectangle three
        // pixels wide at the same place hits the unfilled graphic too.
        EXPECT_TRUE(graphic.intersectsRect({each.inside.x, each.inside.y, 3, 1}));
        setProperties(graphic, "filled true");
        EXPECT_TRUE(hits(each.inside));
        EXPECT_FALSE(hits(each.outside));
    }
}

TEST_F(Graphic, TurnsOverWhenAResizeCrossesAnEdge)
{
    VxGraphic& graphic = add("style curve;lineSize 0;points 0,0 40,0  10,20;fillGradient[`from`] 10,5");
    // Two pixels are too few to hold the shape, since x 10 of 40 would become 0.5. The exact
    // result below shows that the passage through this width loses nothing.
    graphic.setRect({0, 0, 2, 20});
    graphic.flipHorizontally();
    graphic.setRect({-80, 0, 80, 20});
    // Across the flip and the final width of 80, each x is multiplied by -2: 40 becomes -80 and 10
    // becomes -20. The gradient point follows the same rule and keeps its y.
    EXPECT_EQ(valueOf(graphic, "points"), "0,0 -80,0  -20,20");
    EXPECT_EQ(valueOf(graphic, "fillGradient[`from`]"), "-20,5");
}

} // namespace
