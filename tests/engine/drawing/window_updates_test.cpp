// What changes of controls mark dirty, seen in the pixels of a window.

#include "engine/drawing/bitmap_effects.h"
#include "engine/drawing/context.h"
#include "engine/drawing/tile_cache/tile_cache.h"
#include "engine/objects/stack/screen_updates.h"
#include "tests/support/engine_fake_backend.h"
#include "tests/support/test_objects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

constexpr uint16_t kSide = 96;

class Swatch final : public VxControl {
public:
    explicit Swatch(VxRectangle rect) : VxControl(VxObjectType::Graphic) { m_rect = rect; }

    std::unique_ptr<VxControl> clone() const override { return std::make_unique<Swatch>(*this); }
    // As a control does, it leaves its ink and opacity to the tile cache when it is drawn as a sprite.
    void draw(VxDrawingContext& context, const VxRectangle&, bool, bool sprite) override
    {
        if (!sprite) {
            context.setOpacity(appearance().getAlpha());
            context.setInk(static_cast<VxInkMode>(appearance().ink));
        }
        if (!getBitmapEffects())
            context.begin(false);
        else if (!context.beginWithEffects(*getBitmapEffects(), m_rect))
            return;
        context.setForeground(VxColorFromPixel(color));
        context.fillRect(m_rect);
        context.end();
    }

    uint32_t color = 0;
};

struct WindowUpdates : testing::Test {
    WindowUpdates()
    {
        stack->setRect({100, 100, kSide, kSide});
        stack->openWindow(stack->getRect(), VxStackMode::Modeless);
        FakeDesktop::settle();
    }

    Swatch& addSwatch(VxRectangle rect)
    {
        return attach(stack->ensureCurrentCard(), std::make_unique<Swatch>(rect), "");
    }

    std::vector<uint32_t> updatedPixels() { return pixelsOf(*stack); }

    static std::vector<uint32_t> pixelsOf(const VxStack& stack)
    {
        VxRedrawUpdateScreen();
        std::vector<uint32_t> pixels;
        pixels.reserve(kSide * kSide);
        for (int32_t index = 0; index < kSide * kSide; ++index)
            pixels.push_back(FakeDesktop::windowOf(stack).pixelAt(index % kSide, index / kSide));
        return pixels;
    }

    FakeDesktop desktop;
    TestStack stack;
};

TEST_F(WindowUpdates, CoverOnlyWhatHasChanged)
{
    Swatch& swatch = addSwatch({0, 0, 10, 10});
    Swatch& hidden = addSwatch({70, 70, 10, 10});
    hidden.SetVisible(false);
    updatedPixels();

    swatch.layerSetRect({30, 30, 10, 10}, false);
    hidden.layerRedrawAll();
    updatedPixels();
    EXPECT_EQ(FakeDesktop::windowOf(*stack).presented, (std::vector<VxBackendRect>{{0, 0, 10, 10}, {30, 30, 10, 10}}));
}

// Random edits of random swatches, as a script might make them, made alike in each of the stacks.
class RandomEdits {
public:
    RandomEdits(std::vector<VxStack*> stacks, bool withInks, bool onlyBlendInks = false)
        : m_stacks(std::move(stacks)), m_withInks(withInks), m_onlyBlendInks(onlyBlendInks)
    {}

    void makeSwatches(int count)
    {
        for (int index = 0; index < count; ++index) {
            const VxRectangle rect = anyRect();
            const uint32_t color = static_cast<uint32_t>(m_random()) | 0xFF000000;
            for (VxStack* stack : m_stacks)
                addSwatch(*stack, rect).color = color;
        }
    }

    // Gives the number of the kind of edit.
    size_t editOne(size_t step)
    {
        const size_t kind = step % (m_withInks ? std::size(m_changes) : std::size(m_changes) - 2);
        const std::mt19937 start = m_random;
        for (VxStack* stack : m_stacks) {
            m_random = start;
            m_stack = stack;
            const std::vector<VxControl*> controls = stack->ensureCurrentCard().getControls();
            const int32_t which = below(controls.size());
            m_changes[kind](static_cast<Swatch&>(*controls[which]));
        }
        return kind;
    }

    size_t kindCount() const { return std::size(m_changes); }

private:
    static Swatch& addSwatch(VxStack& stack, VxRectangle rect)
    {
        return attach(stack.ensureCurrentCard(), std::make_unique<Swatch>(rect), "");
    }
    static bool isLegacy(VxInkMode ink) { return ink == VxInkMode::NotSrcCopy || ink == VxInkMode::SrcXor; }
    int32_t below(size_t limit) { return static_cast<int32_t>(m_random() % limit); }
    VxRectangle anyRect() { return VxUtilMakeRect(below(kSide) - 10, below(kSide) - 10, below(40) + 1, below(40) + 1); }

    std::vector<VxStack*> m_stacks;
    VxStack* m_stack = nullptr;
    bool m_withInks;
    bool m_onlyBlendInks;
    std::mt19937 m_random{3};
    const std::function<void(Swatch&)> m_changes[9] = {
        [&](Swatch& swatch) { swatch.layerSetRect(anyRect(), false); },
        [&](Swatch& swatch) {
            const VxRectangle before = swatch.getRect();
            swatch.setRect(anyRect());
            swatch.layerChangeRect(before, false);
        },
        [&](Swatch& swatch) {
            swatch.color = static_cast<uint32_t>(m_random());
            swatch.layerRedrawRect(swatch.getRect());
        },
        [&](Swatch& swatch) { swatch.SetVisible(!swatch.isVisible()); },
        [&](Swatch& swatch) { swatch.getOwner()->relayerChild(swatch, nullptr); },
        [&](Swatch& swatch) {
            addSwatch(*m_stack, anyRect());
            EXPECT_TRUE(swatch.deleteObject());
            swatch.scheduleDeletion();
        },
        [&](Swatch& swatch) {
            VxBitmapEffects effects;
            effects[VxBitmapEffectType::DropShadow] = {
                .size = uint8_t(below(9)), .angle = uint16_t(below(360)), .distance = 12};
            const VxRectangle before = swatch.getDrawBounds();
            swatch.setBitmapEffects(std::make_shared<VxBitmapEffects>(effects));
            swatch.layerEffectsChanged(before);
        },
        // A swatch of another ink, or a translucent one, gets a layer of its own.
        [&](Swatch& swatch) {
            // The last two only the software compositor draws as they are.
            constexpr VxInkMode kInks[] = {VxInkMode::SrcCopy,    VxInkMode::BlendMultiply,   VxInkMode::BlendHardLight,
                                           VxInkMode::Noop,       VxInkMode::BlendDifference, VxInkMode::BlendSrcOver,
                                           VxInkMode::NotSrcCopy, VxInkMode::SrcXor};
            const VxInkMode ink = kInks[below(std::size(kInks) - (m_onlyBlendInks ? 2 : 0))];
            swatch.SetInk(static_cast<uint8_t>(ink));
            if (isLegacy(ink))
                swatch.SetBlendLevel(0);
        },
        // Inks of bitwise logic have no one way of being translucent.
        [&](Swatch& swatch) {
            if (!isLegacy(static_cast<VxInkMode>(swatch.appearance().ink)))
                swatch.SetBlendLevel(uint16_t(below(3) * 40));
        },
    };
};

TEST_F(WindowUpdates, LeaveTheSamePixelsAsAWholeRedraw)
{
    RandomEdits edits({stack.get()}, false);
    edits.makeSwatches(5);
    for (size_t step = 0; step < 10 * 7; ++step) {
        edits.editOne(step);
        const std::vector<uint32_t> partial = updatedPixels();
        VxRedrawDirtyAllStacks();
        ASSERT_TRUE(partial == updatedPixels()) << "step " << step;
    }
}

// Among many controls a part of the window is drawn with only those that the card finds there, which it keeps track
// of from one partial redraw to the next; and a change in two places redraws each place by itself.
TEST_F(WindowUpdates, LeaveTheSamePixelsAsAWholeRedrawAmongManyControls)
{
    RandomEdits edits({stack.get()}, false);
    edits.makeSwatches(80);
    for (size_t step = 0; step < 60 * 7;) {
        for (const size_t end = step + 1 + step % 11; step < end; ++step) {
            edits.editOne(step);
            updatedPixels();
        }
        const std::vector<uint32_t> partial = updatedPixels();
        VxRedrawDirtyAllStacks();
        ASSERT_TRUE(partial == updatedPixels()) << "step " << step;
    }
}

// Translucent layers are flattened in a different order, and so round differently by a few steps.
bool isAlike(uint32_t one, uint32_t other)
{
    for (int shift = 0; shift < 32; shift += 8) {
        if (std::abs(int((one >> shift) & 0xFF) - int((other >> shift) & 0xFF)) > 3)
            return false;
    }
    return true;
}

// The same window through a tile cache, with each compositor, against one drawn without.
class TileCacheUpdates : public WindowUpdates, public testing::WithParamInterface<VxCompositorType> {
protected:
    TileCacheUpdates()
    {
        plain->setRect({300, 100, kSide, kSide});
        plain->openWindow(plain->getRect(), VxStackMode::Modeless);
        stack->windowSettings().compositor = VxCompositorSettings{GetParam(), 16, 4 << 20};
        stack->viewSettingsChanged();
        FakeDesktop::settle();
    }

    std::vector<uint32_t> plainPixels() { return pixelsOf(*plain); }

    TestStack plain{{}, "Plain"};
    RandomEdits edits{{stack.get(), plain.get()}, true, GetParam() == VxCompositorType::CoreGraphics};
};

TEST_P(TileCacheUpdates, LeaveTheSamePixelsAsAPlainRedraw)
{
    edits.makeSwatches(8);
    ASSERT_TRUE(updatedPixels() == plainPixels());
    for (size_t step = 0; step < 12 * edits.kindCount(); ++step) {
        const size_t kind = edits.editOne(step);
        const std::vector<uint32_t> cached = updatedPixels();
        ASSERT_TRUE(VxTileCacheIsActive(*stack->getTileCache())) << "step " << step;
        const std::vector<uint32_t> expected = plainPixels();
        const auto differs = std::ranges::mismatch(cached, expected, isAlike).in1 - cached.begin();
        ASSERT_EQ(differs, cached.end() - cached.begin())
            << "step " << step << ", edit " << kind << ", at " << differs % kSide << "," << differs / kSide << ": "
            << std::hex << cached[differs] << " for " << expected[differs];
    }
}

TEST_P(TileCacheUpdates, AFrameWithoutChangesDrawsNoTile)
{
    edits.makeSwatches(8);
    for (size_t step = 0; step < edits.kindCount(); ++step)
        edits.editOne(step);
    updatedPixels();
    EXPECT_NE(VxTileCacheGetTilesDrawn(*stack->getTileCache()), 0u);
    // Only the window is dirty, not the cache.
    stack->dirtyAll();
    updatedPixels();
    EXPECT_EQ(VxTileCacheGetTilesDrawn(*stack->getTileCache()), 0u);
}

INSTANTIATE_TEST_SUITE_P(EachCompositor, TileCacheUpdates,
                         testing::Values(VxCompositorType::Software, VxCompositorType::CoreGraphics));

} // namespace
