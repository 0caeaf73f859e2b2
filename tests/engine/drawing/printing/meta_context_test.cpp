/*
 * Drives a recording drawing context through its public calls, then reads back the tree of marks
 * it built under `root()`. A subclass plays the device: it can refuse kinds of mark, and it notes
 * what `execute()` hands it and which areas it is asked to composite. Recording comes first in
 * each test. The marks are then read directly, run through `execute()`, or replayed one by one
 * into a second context with `drawMarkInto`, whose own tree is compared.
 */
#include "engine/drawing/printing/meta_context.h"
#include "foundation/string.h"
#include "graphics/context.h"
#include "graphics/image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Starts at the origin, so a mark recorded under the full-page clip covers x 0 to 200 and y 0 to
// 100.
constexpr VxRectangle kPage{0, 0, 200, 100};

// A device that draws only what is said, and keeps a list of what it was handed.
class TestMetaContext final : public VxMetaContext {
public:
    using VxMetaContext::VxMetaContext;

    // Empty by default, so every kind is accepted. It is read when marks are executed, not when
    // they are recorded, so a test may fill it just before `execute()`.
    std::vector<VxMarkKind> refused;
    std::vector<VxMarkKind> rendered;
    // Filled before the bitmap context is created, so an area is listed even if that creation
    // fails.
    std::vector<VxRectangle> composites;
    int compositesEnded = 0;

    // Walks the sibling chain from the group's first mark, in recorded order; a group holding
    // nothing gives an empty list. The pointers are borrowed from the context that recorded them,
    // which must outlive their use.
    std::vector<const VxMark*> children(const VxMark& group) const
    {
        std::vector<const VxMark*> marks;
        for (const VxMark* mark = group.first; mark; mark = mark->next)
            marks.push_back(mark);
        return marks;
    }

protected:
    bool canRenderMark(const VxMark& mark) override { return std::ranges::find(refused, mark.kind) == refused.end(); }
    // A group is noted before its children, which `executeGroup` then runs, so an accepted group
    // leaves its own kind followed by those inside it.
    void renderMark(const VxMark& mark) override
    {
        rendered.push_back(mark.kind);
        if (mark.kind == VxMarkKind::Group)
            executeGroup(mark);
    }
    bool beginComposite(const VxRectangle& area, VxGContextRef& graphics) override
    {
        composites.push_back(area);
        if (!VxGContextCreate(area.width, area.height, true, m_composite))
            return false;
        // The bitmap is only as large as the area, so page coordinates are shifted back to its
        // corner: for an area at x 100, a point at page x 100 lands on bitmap x 0.
        VxGContextTranslateCTM(m_composite, -float(area.x), -float(area.y));
        // The caller gets a reference while the member keeps ownership, so the context must stay
        // alive until `endComposite` resets it.
        graphics = m_composite;
        return true;
    }
    // Drops the bitmap without copying it anywhere; the tests look at the areas and the count, not
    // at pixels.
    void endComposite(VxGOwnedRegion) override
    {
        ++compositesEnded;
        m_composite.reset();
    }

private:
    VxGOwnedContext m_composite;
};

// Builds a 2 by 2 image of one colour. The top byte of the pixel picks the format: 0xFF336699 is
// opaque, while 0x80000000 is premultiplied, with colour parts of zero that do not exceed its
// alpha.
VxGOwnedImage makeImage(uint32_t pixel)
{
    uint32_t pixels[4] = {pixel, pixel, pixel, pixel};
    const VxGRaster raster{(pixel >> 24) == 0xFF ? VxGRasterFormat::Opaque : VxGRasterFormat::Premultiplied, 2, 2, 8,
                           pixels};
    VxGOwnedImage image;
    EXPECT_TRUE(VxGImageCreateWithRaster(raster, image));
    return image;
}

TEST(MetaContext, MarksShareSettingsUntilTheyChange)
{
    TestMetaContext context(kPage);
    const VxColor red = VxColorFromComponents(0xFFFF, 0, 0);
    context.setForeground(red);
    context.fillRect({0, 0, 10, 10});
    // Setting the same colour again must not count as a change, so the first two rectangles point
    // at one shared fill.
    context.setForeground(red);
    context.fillRect({10, 0, 10, 10});
    context.setFillStyle({VxFillStyle::Stippled});
    context.fillRect({20, 0, 10, 10});
    context.setLineAttributes({.width = 3});
    context.drawRect({30, 0, 10, 10}, true);
    context.setLineAttributes({.width = 5});
    context.drawLine(0, 0, 5, 5);

    const auto marks = context.children(context.root());
    ASSERT_EQ(marks.size(), 5u);
    EXPECT_EQ(marks[0]->fill, marks[1]->fill);
    // A changed setting goes into a copy: the later rectangle keeps the colour, the earlier ones their style.
    EXPECT_NE(marks[2]->fill, marks[1]->fill);
    EXPECT_EQ(marks[1]->fill->style, VxFillStyle::Solid);
    EXPECT_EQ(marks[2]->fill->style, VxFillStyle::Stippled);
    EXPECT_EQ(marks[2]->fill->color.red, 0xFFFF);
    // A mark carries only the settings it draws with, so a filled rectangle has no stroke.
    EXPECT_EQ(marks[2]->stroke, nullptr);
    EXPECT_EQ(marks[3]->stroke->line.width, 3);
    // The inset of a rectangle drawn with `true` follows the line width in force at that call, 3
    // here; the line recorded at width 5 has none.
    EXPECT_EQ(marks[3]->inset, 3);
    EXPECT_EQ(marks[4]->stroke->line.width, 5);
    EXPECT_EQ(marks[4]->inset, 0);
}

TEST(MetaContext, GroupsAreMadeOnlyWhereTheyShow)
{
    TestMetaContext context(kPage);
    // At full opacity `begin(false)` leaves no trace, so the rectangle becomes a direct child of
    // the root. The same calls at opacity 128 wrap it in a group that carries the 128.
    context.begin(false);
    context.fillRect({0, 0, 10, 10});
    context.end();
    context.setOpacity(128);
    context.begin(false);
    context.fillRect({0, 0, 10, 10});
    context.end();
    context.setOpacity(kVxOpaque);
    // A theme is put in a group of its own even at full opacity, so the last root mark is a group
    // with the theme inside.
    EXPECT_TRUE(context.drawTheme(1, {}));
    // Nothing for empty text.
    context.drawText(0, 10, kVxEmptyString, nullptr);

    const auto marks = context.children(context.root());
    ASSERT_EQ(marks.size(), 3u);
    EXPECT_EQ(marks[0]->kind, VxMarkKind::Rectangle);
    EXPECT_EQ(marks[1]->kind, VxMarkKind::Group);
    EXPECT_EQ(marks[1]->opacity, 128);
    EXPECT_EQ(context.children(*marks[1]).size(), 1u);
    EXPECT_EQ(marks[2]->kind, VxMarkKind::Group);
    ASSERT_EQ(context.children(*marks[2]).size(), 1u);
    EXPECT_EQ(context.children(*marks[2])[0]->kind, VxMarkKind::Theme);
}

TEST(MetaContext, OnlyAnOpaqueImageDrawnPlainlyGoesWithoutAGroup)
{
    TestMetaContext context(kPage);
    VxImageDescriptor opaque;
    const VxGOwnedImage opaqueImage = makeImage(0xFF336699);
    opaque.image = opaqueImage;
    VxImageDescriptor clear;
    const VxGOwnedImage clearImage = makeImage(0x80000000);
    clear.image = clearImage;

    // The clip is wider than the image, which shows the narrowing: the 2 by 2 image at (40, 40) is
    // recorded with a clip 2 wide, while the context still reports 50.
    context.setClip({0, 0, 50, 50});
    context.drawImage(opaque, {0, 0, 2, 2}, {40, 40});
    // Even a slight transparency forces a group around an image that is itself opaque.
    context.setOpacity(254);
    context.drawImage(opaque, {0, 0, 2, 2}, {0, 0});
    context.setOpacity(kVxOpaque);
    context.drawImage(clear, {0, 0, 2, 2}, {0, 0});

    const auto marks = context.children(context.root());
    ASSERT_EQ(marks.size(), 3u);
    EXPECT_EQ(marks[0]->kind, VxMarkKind::Image);
    // The clip is the destination's, and the context's own comes back afterwards.
    EXPECT_EQ(std::tuple(marks[0]->clip.x, marks[0]->clip.y, marks[0]->clip.width), std::tuple(40, 40, 2));
    EXPECT_EQ(context.getClip().width, 50);
    EXPECT_EQ(marks[1]->kind, VxMarkKind::Group);
    EXPECT_EQ(marks[2]->kind, VxMarkKind::Group);
}

TEST(MetaContext, WhatTheDeviceCannotDrawIsCompositedWithWhatLiesBeneath)
{
    TestMetaContext context(kPage);
    context.fillRect({0, 0, 50, 50});
    context.setClip({100, 0, 50, 50});
    context.drawTheme(1, {});
    context.setClip({0, 60, 0, 10}); // Nothing shows.
    context.drawTheme(1, {});
    context.setClip(kPage);
    // Passing `true` asks for a group even at full opacity. Its area is the clip, not the bounds
    // of the short line, which is why the second composite is 200 wide.
    context.begin(true);
    context.drawLine(0, 0, 10, 10);
    context.end();
    // Refusing groups sends both visible ones to `beginComposite`. Their contents never reach
    // `renderMark`, so the plain rectangle is the only kind rendered.
    context.refused = {VxMarkKind::Group};

    context.execute();
    // The rectangle is drawn; each group it cannot take goes into a composite over its area, the empty one nowhere.
    EXPECT_EQ(context.rendered, std::vector{VxMarkKind::Rectangle});
    ASSERT_EQ(context.composites.size(), 2u);
    EXPECT_EQ(std::tuple(context.composites[0].x, context.composites[0].width), std::tuple(100, 50));
    EXPECT_EQ(std::tuple(context.composites[1].x, context.composites[1].width), std::tuple(0, 200));
    EXPECT_EQ(context.compositesEnded, 2);
}

TEST(MetaContext, ACompositeHoldsTheWholeGroupItStandsFor)
{
    TestMetaContext recorded(kPage);
    recorded.fillRect({0, 0, 50, 50});
    recorded.setOpacity(128);
    recorded.begin(true);
    // The 128 belongs to the group that has just begun; going back to opaque keeps it from being
    // applied again to the rectangles inside, which would wrap them in groups of their own.
    recorded.setOpacity(kVxOpaque);
    recorded.fillRect({60, 0, 20, 20});
    recorded.fillRect({90, 0, 20, 20});
    recorded.end();
    const auto marks = recorded.children(recorded.root());
    ASSERT_EQ(marks.size(), 2u);
    ASSERT_EQ(marks[1]->kind, VxMarkKind::Group);

    TestMetaContext target(kPage);
    // The last argument names the mark to stop at. The result is false for a mark before it and
    // true once that mark itself has been drawn, so a caller can end its walk there.
    EXPECT_FALSE(recorded.drawMarkInto(*marks[0], target, kPage, marks[1]));
    EXPECT_TRUE(recorded.drawMarkInto(*marks[1], target, kPage, marks[1]));
    // What lies beneath, then the group with all it holds.
    const auto drawn = target.children(target.root());
    ASSERT_EQ(drawn.size(), 2u);
    ASSERT_EQ(drawn[1]->kind, VxMarkKind::Group);
    const auto inside = target.children(*drawn[1]);
    ASSERT_EQ(inside.size(), 2u);
    EXPECT_EQ(inside[0]->rect.x, 60);
    EXPECT_EQ(inside[1]->rect.x, 90);
}

TEST(MetaContext, ReplayGivesAContextWhatWasRecorded)
{
    TestMetaContext recorded(kPage);
    recorded.setClip({0, 0, 100, 100});
    recorded.setForeground(VxColorFromComponents(0, 0xFFFF, 0));
    recorded.setLineAttributes({.width = 2, .style = VxLineStyle::Dashed});
    const uint8_t dashes[] = {4, 2};
    recorded.setDashes(1, dashes);
    recorded.setMiterLimit(3);
    recorded.fillRect({10, 10, 20, 20}, true);
    recorded.drawRect({40, 10, 20, 20}, true);

    TestMetaContext target(kPage);
    // With no mark to stop at, each call returns false and the whole list is replayed.
    for (const VxMark* mark : recorded.children(recorded.root()))
        EXPECT_FALSE(recorded.drawMarkInto(*mark, target, kPage, nullptr));
    const auto marks = target.children(target.root());
    ASSERT_EQ(marks.size(), 2u);
    // A filled rectangle replays without its inset, a stroked one with it; the stroke keeps dashes and mitre limit.
    EXPECT_EQ(marks[0]->inset, 0);
    EXPECT_EQ(marks[1]->inset, 2);
    EXPECT_EQ(marks[1]->stroke->dashes, std::vector<uint8_t>({4, 2}));
    EXPECT_EQ(marks[1]->stroke->dashOffset, 1);
    EXPECT_EQ(marks[1]->stroke->miterLimit, 3);
    EXPECT_EQ(marks[1]->fill->color.green, 0xFFFF);

    // Nothing whose clip misses the area is drawn.
    TestMetaContext elsewhere(kPage);
    // The recorded clip ends at x 100 and the area begins at x 150, so they share nothing and
    // neither mark is replayed.
    for (const VxMark* mark : recorded.children(recorded.root()))
        recorded.drawMarkInto(*mark, elsewhere, {150, 50, 10, 10}, nullptr);
    EXPECT_TRUE(elsewhere.children(elsewhere.root()).empty());
}

} // namespace
