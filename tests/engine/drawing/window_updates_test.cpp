// What changes of controls mark dirty, seen in the pixels of a window.

#include "engine/drawing/bitmap_effects.h"
#include "engine/drawing/context.h"
#include "engine/drawing/redraw.h"
#include "tests/support/engine_fake_backend.h"
#include "tests/support/test_objects.h"

#include <gtest/gtest.h>

#include <random>

namespace {

constexpr uint16_t kSide = 96;

class Swatch final : public VxControl {
public:
    explicit Swatch(VxRectangle rect) : VxControl(VxObjectType::Graphic) { m_rect = rect; }

    std::unique_ptr<VxControl> clone() const override { return std::make_unique<Swatch>(*this); }
    void draw(VxDrawingContext& context, const VxRectangle&, bool, bool) override
    {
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

    std::vector<uint32_t> updatedPixels()
    {
        VxRedrawUpdateScreen();
        std::vector<uint32_t> pixels;
        for (int32_t index = 0; index < kSide * kSide; ++index)
            pixels.push_back(FakeDesktop::windowOf(*stack).pixelAt(index % kSide, index / kSide));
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

TEST_F(WindowUpdates, LeaveTheSamePixelsAsAWholeRedraw)
{
    std::mt19937 random(3);
    const auto below = [&](size_t limit) { return static_cast<int32_t>(random() % limit); };
    const auto anyRect = [&] {
        return VxUtilMakeRect(below(kSide) - 10, below(kSide) - 10, below(40) + 1, below(40) + 1);
    };
    const auto withShadow = [&](Swatch& swatch) {
        VxBitmapEffects effects;
        effects[VxBitmapEffectType::DropShadow] = {
            .size = uint8_t(below(9)), .angle = uint16_t(below(360)), .distance = 12};
        const VxRectangle before = swatch.getDrawBounds();
        swatch.setBitmapEffects(std::make_shared<VxBitmapEffects>(effects));
        swatch.layerEffectsChanged(before);
    };
    const std::function<void(Swatch&)> changes[] = {
        [&](Swatch& swatch) { swatch.layerSetRect(anyRect(), false); },
        [&](Swatch& swatch) {
            const VxRectangle before = swatch.getRect();
            swatch.setRect(anyRect());
            swatch.layerChangeRect(before, false);
        },
        [&](Swatch& swatch) {
            swatch.color = static_cast<uint32_t>(random());
            swatch.layerRedrawRect(swatch.getRect());
        },
        [&](Swatch& swatch) { swatch.SetVisible(!swatch.isVisible()); },
        [&](Swatch& swatch) { swatch.getOwner()->relayerChild(swatch, nullptr); },
        [&](Swatch& swatch) {
            addSwatch(anyRect());
            EXPECT_TRUE(swatch.deleteObject());
            swatch.scheduleDeletion();
        },
        withShadow,
    };

    for (int count = 0; count < 5; ++count)
        addSwatch(anyRect());
    for (size_t step = 0; step < 10 * std::size(changes); ++step) {
        const std::vector<VxControl*> controls = stack->ensureCurrentCard().getControls();
        changes[step % std::size(changes)](static_cast<Swatch&>(*controls[below(controls.size())]));
        const std::vector<uint32_t> partial = updatedPixels();
        VxRedrawDirtyAllStacks();
        ASSERT_TRUE(partial == updatedPixels()) << "step " << step;
    }
}

} // namespace
