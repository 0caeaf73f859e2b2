/*
 * Draws objects on small canvases or into bitmaps and compares the pixels, mostly as strings with
 * one letter per pixel and a space between rows. The snapshot, intersection and pattern tests call
 * back into a control that paints just its left half, so a wrong rectangle, scale or alpha shows
 * up in a handful of pixels. Frames and group boxes are drawn by the engine's own code.
 */
#include "engine/core/defined_above/native_theme.h"
#include "engine/core/property_id.h"
#include "engine/core/settings/appearance.h"
#include "engine/core/theme/theme.h"
#include "engine/drawing/bitmap_effects.h"
#include "engine/drawing/pattern.h"
#include "engine/images/bitmap/bitmap.h"
#include "engine/objects/appearance/shared_patterns.h"
#include "engine/objects/group.h"
#include "engine/objects/object_shape.h"
#include "engine/objects/stack/stack.h"
#include "tests/support/test_canvas.h"
#include "tests/support/test_objects.h"

#include <gtest/gtest.h>

namespace {

// Red in its left half, with the given alpha.
class HalfPainted final : public VxControl {
public:
    explicit HalfPainted(VxRectangle rect, VxObjectType type = VxObjectType::Graphic) : VxControl(type)
    {
        m_rect = rect;
    }

    std::unique_ptr<VxControl> clone() const override { return std::make_unique<HalfPainted>(*this); }
    void draw(VxDrawingContext& context, const VxRectangle&, bool, bool) override
    {
        // snapshot() may be asked of a closed control without owner, yet drawing relies on both,
        // so they have to be supplied for the duration of the call.
        EXPECT_TRUE(isOpen() && getOwner());
        EXPECT_EQ(context.getType(), VxDrawingContextType::Offscreen);
        context.setOpacity(alpha);
        context.begin(false);
        context.setForeground(kTestRed);
        context.fillRect(VxUtilMakeRect(m_rect.x, m_rect.y, m_rect.width / 2, m_rect.height));
        context.end();
    }
    // The cast gives both branches type void, which the conditional operator needs here. Without a
    // shape set, the inherited one is used.
    void getShape(VxObjectShape& result) override { shape ? void(result = *shape) : VxControl::getShape(result); }
    std::shared_ptr<VxPattern> createPattern() override
    {
        ++patternsMade;
        return std::make_shared<VxPattern>(makeImage(1, {0}), 1, VxGImageFilter::None);
    }

    uint8_t alpha = kVxOpaque;
    std::optional<VxObjectShape> shape;
    int patternsMade = 0;
};

std::string pictureOf(const VxImageBitmap& bitmap)
{
    return ::pictureOf(bitmap.pixels(), bitmap.width);
}

TEST(ObjectFrames, LieInsideTheirRectangle)
{
    const TestStack stack;
    TestControl& control = addControl(stack->ensureCurrentCard(), "Framed");
    VxObjectPaints& paints = control.appearance().paints;
    paints.setColor(VxColorSlot::Top, {kVxWhite});
    paints.setColor(VxColorSlot::Background, {kTestGreen});
    paints.setColor(VxColorSlot::Bottom, {kTestBlue});
    paints.setColor(VxColorSlot::Border, {kTestRed});
    paints.setColor(VxColorSlot::Shadow, {kVxBlack});

    // Each call gets a fresh canvas, so a dot is a pixel that this one frame left alone. The five
    // slots have different colours, which tells from the picture which slot painted a pixel.
    const auto drawn = [&](auto draw, auto... arguments) {
        TestCanvas canvas(5, 5);
        (control.*draw)(canvas.context, {0, 0, 5, 5}, arguments...);
        return canvas.picture();
    };
    using enum VxBevelStyle;
    const VxLook look = std::exchange(Vxlook, VxLook::Windows95);
    EXPECT_EQ(drawn(&VxObject::drawShadow, int16_t{2}), "..... ..... ...## ..### ..###");
    EXPECT_EQ(drawn(&VxObject::drawShadow, int16_t{-1}), "####. #.... #.... #.... .....");
    EXPECT_EQ(drawn(&VxObject::drawBorder, uint16_t{2}), "rrrrr rrrrr rr.rr rrrrr rrrrr");
    EXPECT_EQ(drawn(&VxObject::draw3DBorder, Raised, uint16_t{1}), "wwwww w...b w...b w...b wbbbb");
    // Width 9 stops at two rings in a 5 by 5 rectangle, leaving the centre pixel. In this look the
    // inner ring has colours of its own, green and blue when raised; under Motif both rings share
    // the same two.
    EXPECT_EQ(drawn(&VxObject::draw3DBorder, Raised, uint16_t{9}), "wwwww wggg# wg.b# wgbb# w####");
    EXPECT_EQ(drawn(&VxObject::draw3DBorder, Sunken, uint16_t{2}), "bbbbb b###w b#.gw b#ggw bwwww");
    Vxlook = VxLook::Motif;
    EXPECT_EQ(drawn(&VxObject::draw3DBorder, Sunken, uint16_t{2}), "bbbbb bbbbw bb.ww bbwww bwwww");
    Vxlook = look;

    TestCanvas canvas(9, 3);
    VxObject::drawMarquee(canvas.context, {0, 0, 9, 3});
    // Dashes are four pixels long, black and white in turn.
    EXPECT_EQ(canvas.picture().substr(0, 9), "####wwww#");
}

TEST(ObjectText, IsMeasuredInTheFontOfAClosedObject)
{
    const TestStack stack;
    TestControl& control = addControl(stack->ensureCurrentCard(), "Label");
    control.SetTextFont(VxNAME("DejaVu Sans Mono"));
    control.SetTextSize(20);
    // The rectangle is relative to the baseline: 18 above and 5 below make 23. Five characters of
    // 12 give 60, and empty text keeps the height.
    EXPECT_EQ(control.measureText(VxSTR("ab cd")), (VxRectangle{0, -18, 60, 23}));
    EXPECT_EQ(control.measureText(kVxEmptyString), (VxRectangle{0, -18, 0, 23}));
}

TEST(ObjectSnapshot, ShowsAClosedControlWithoutOwnerAndLeavesItSo)
{
    const TestStack stack;
    HalfPainted control({10, 20, 4, 1});
    EXPECT_EQ(pictureOf(control.snapshot({}, {}, 1, true)), "rr..");
    EXPECT_FALSE(control.isOpen() || control.getOwner() || stack->ensureCurrentCard().isOpen());

    // The clip shares the control's coordinates and is cut to its rectangle: x 11 and 12 remain of
    // one row, red and clear, doubled to 4 by 2.
    EXPECT_EQ(pictureOf(control.snapshot({{11, 0, 2, 99}}, {}, 2, true)), "rr.. rr..");
    EXPECT_EQ(pictureOf(control.snapshot({}, {{2, 2}}, 1, true)), "r. r.");
    EXPECT_FALSE(control.snapshot({{0, 0, 5, 5}}, {}, 1, true));
    EXPECT_FALSE(control.snapshot({}, {{-2, 2}}, 1, true));
    EXPECT_FALSE(control.snapshot({}, {}, 1e9f, true));
    EXPECT_FALSE(stack->snapshot({}, {}, 1, true));

    VxBitmapEffects effects;
    effects[VxBitmapEffectType::DropShadow] = {.color = 0xFF0000FF, .size = 0, .angle = 90, .distance = 1};
    control.setBitmapEffects(std::make_shared<VxBitmapEffects>(effects));
    // The shadow falls one pixel below, so the picture grows a row beyond the control's rectangle;
    // a clip at y 21 then gets that row alone.
    EXPECT_EQ(pictureOf(control.snapshot({}, {}, 1, true)), "rr.. bb..");
    EXPECT_EQ(pictureOf(control.snapshot({{0, 21, 99, 1}}, {}, 1, true)), "bb..");
    control.appearance().opacity = 20;
    // Twenty percent of 255 is 51, or 0x33. Red has the same value as alpha because colours are
    // premultiplied.
    EXPECT_EQ(control.snapshot({}, {}, 1, false).pixels()[0], 0x33330000);
}

TEST(ObjectIntersection, ComparesRectanglesOrPixels)
{
    const TestStack stack;
    HalfPainted drawn({0, 0, 10, 10}), other({});
    const auto meets = [&](VxRectangle rect, std::optional<VxObjectShape> shape, uint32_t threshold) {
        other.setRect(rect);
        other.shape = shape;
        EXPECT_EQ(drawn.intersects(other, threshold), other.intersects(drawn, threshold));
        return drawn.intersects(other, threshold);
    };
    EXPECT_FALSE(meets({10, 0, 9, 9}, {}, 0));
    // Threshold 0 compares rectangles alone. From 1 on, pixels count: drawn paints x 0 to 4 and
    // other starts at 5, so nothing meets. At x 4 they share a column, but no alpha reaches 256.
    EXPECT_TRUE(meets({5, 0, 9, 9}, {}, 0));
    EXPECT_FALSE(meets({5, 0, 9, 9}, {}, 1));
    EXPECT_FALSE(meets({4, 0, 9, 9}, {}, 256));
    EXPECT_FALSE(meets({4, 0, 9, 9}, VxObjectShape{}, 1));

    drawn.alpha = 100;
    const VxRectangle rect{4, 9, 8, 8};
    const VxObjectShape solid{.kind = VxShapeKind::Rectangle, .rect = rect, .solid = rect};
    // The shared pixel at x 4, y 9 has alpha 100. Against another picture it may equal the
    // threshold; against a solid shape it must exceed it, so 99 passes and 100 fails.
    EXPECT_TRUE(meets(rect, {}, 100));
    EXPECT_FALSE(meets(rect, {}, 101));
    EXPECT_TRUE(meets(rect, solid, 99));
    EXPECT_FALSE(meets(rect, solid, 100));

    // Two units to a pixel, of which only the second is opaque.
    VxImageBitmap mask;
    ASSERT_TRUE(VxImageBitmapCreate(2, 1, mask));
    mask.pixels()[1] = 0xFF000000;
    const auto maskAt = [&](int16_t x) {
        return VxObjectShape{
            .kind = VxShapeKind::Mask, .rect = {0, 0, 9, 9}, .mask = &mask, .maskOrigin = {x, 0}, .maskScale = 0.5f};
    };
    // The opaque mask pixel covers two units starting two past the origin: x 4 and 5 at origin 2,
    // which meets the painted column 4, but 5 and 6 at origin 3.
    EXPECT_TRUE(meets({0, 0, 9, 9}, maskAt(2), 1));
    EXPECT_FALSE(meets({0, 0, 9, 9}, maskAt(3), 1));
}

TEST(PatternList, SharesAPatternForAsLongAsAnyoneHoldsIt)
{
    const TestStack stack;
    VxCard& card = stack->ensureCurrentCard();
    HalfPainted& image = attach(card, std::make_unique<HalfPainted>(VxRectangle{}, VxObjectType::Image), "Tile");
    auto first = VxPatternListAcquire(image.getId(), card), second = VxPatternListAcquire(image.getId(), *stack);
    EXPECT_TRUE(first && first == second);
    // Once both holders let go, the list does not keep the pattern alive, so the next request
    // makes a second.
    first = second = nullptr;
    EXPECT_TRUE(VxPatternListAcquire(image.getId(), card));
    EXPECT_EQ(image.patternsMade, 2);
    EXPECT_FALSE(VxPatternListAcquire(image.getId() + 1, card));
}

// A three-D border two pixels wide is the theme's group box, unless the group has a colour of its own. The menu bar
// draws no box and no background.
TEST(GroupDrawing, TheNativeThemeDrawsABoxForAThreeDBorder)
{
    struct Case {
        const char* backColor;
        bool isMenubar;
        // Told from two pixels: a themed corner of 0 counts as round, and a middle that differs
        // from the plain drawing as themed fill. The menu bar meets both simply by being empty.
        bool hasRoundCorners, hasThemedFill, isEmpty;
    };
    const Case kCases[] = {
        {"", false, true, true, false}, {"red", false, false, false, false}, {"", true, true, true, true}};
    for (const auto& [backColor, isMenubar, hasRoundCorners, hasThemedFill, isEmpty] : kCases) {
        const TestStack stack;
        stack->open();
        VxGroup& group = addGroup(*stack->getCard(), "box");
        for (const auto& [property, value] : {std::pair{VxPropertyId::ShowBorder, "true"},
                                              {VxPropertyId::ThreeD, "true"},
                                              {VxPropertyId::Opaque, "true"},
                                              {VxPropertyId::BorderWidth, "2"},
                                              {VxPropertyId::BackColor, backColor}})
            ASSERT_TRUE(group.setPropertyFromText(property, VxStringFromUTF8(value)));
        group.setRect({0, 0, 40, 30});
        if (isMenubar) {
            ASSERT_TRUE(stack->setPropertyFromText(VxPropertyId::Menubar, VxStringFromUTF8("box")));
        }
        const auto draw = [&](bool native) {
            if (native)
                (void)VxThemeUseNative();
            else
                VxThemeUseNone();
            TestCanvas canvas(40, 30);
            group.draw(canvas.context, {0, 0, 40, 30}, false, false);
            return std::pair{canvas.at(0, 0), canvas.at(20, 15)};
        };
        const auto [plainCorner, plainMiddle] = draw(false);
        const auto [themedCorner, themedMiddle] = draw(true);
        (void)VxThemeUseNative();
        EXPECT_NE(plainCorner, 0u);
        EXPECT_EQ(themedCorner == 0, hasRoundCorners) << backColor << isMenubar;
        EXPECT_EQ(themedMiddle != plainMiddle, hasThemedFill) << backColor << isMenubar;
        EXPECT_EQ(themedMiddle == 0, isEmpty) << backColor << isMenubar;
    }
}

} // namespace
