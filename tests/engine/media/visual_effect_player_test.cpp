// Effects played in a window of the fake desktop, seen in the pictures that go to the screen.

#include "engine/core/engine_state.h"
#include "engine/core/settings/input.h"
#include "engine/core/settings/media.h"
#include "engine/core/util/scoped_value.h"
#include "engine/media/visual_effects.h"
#include "engine/objects/stack/screen_updates.h"
#include "foundation/data.h"
#include "tests/support/engine_fake_backend.h"
#include "tests/support/test_images.h"
#include "tests/support/test_objects.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// What two points of the window show, with runs of the same picture told once: "R R, K R, K K, B B".
class Watcher {
public:
    Watcher(FakeWindow& window, std::pair<int, int> first, std::pair<int, int> second)
    {
        window.onPresent = [this, first, second](const FakeWindow& shown) {
            const std::string seen =
                name(shown.pixelAt(first.first, first.second)) + " " + name(shown.pixelAt(second.first, second.second));
            if (m_seen.empty() || m_seen.back() != seen)
                m_seen.push_back(seen);
        };
    }
    std::string take()
    {
        std::string text;
        for (const std::string& seen : std::exchange(m_seen, {}))
            text += (text.empty() ? "" : ", ") + seen;
        return text;
    }

private:
    static std::string name(uint32_t pixel)
    {
        switch (pixel) {
        case 0xFFFF0000: return "R";
        case 0xFF0000FF: return "B";
        case 0xFF000000: return "K";
        case 0xFFFFFFFF: return "W";
        case 0xFF00FFFF: return "C";
        default: return "?";
        }
    }
    std::vector<std::string> m_seen;
};

struct VisualEffectPlayer : testing::Test {
    VisualEffectPlayer()
    {
        stack->setRect({100, 100, 80, 60});
        run("set the backgroundColor of this card to red\ncreate card\nset the backgroundColor of it to blue\n"
            "go card 1");
        stack->openWindow(stack->getRect(), VxStackMode::Modeless);
        FakeDesktop::settle();
        VxRedrawUpdateScreen();
    }
    ~VisualEffectPlayer() override { FakeDesktop::windowOf(*stack).onPresent = nullptr; }

    void run(const std::string& statements)
    {
        EXPECT_TRUE(stack->runScriptFragment(VxStringFromUTF8(statements))) << statements;
        VxRedrawUpdateScreen();
    }
    Watcher watch(std::pair<int, int> first, std::pair<int, int> second)
    {
        return Watcher(FakeDesktop::windowOf(*stack), first, second);
    }

    FakeDesktop desktop;
    TestStack stack;
    // Long enough for several frames, short enough for a quick test: "very fast" lasts 100 milliseconds.
    VxScopedValue<uint16_t> rate{Vxeffectrate, uint16_t{500}};
};

TEST_F(VisualEffectPlayer, ACardChangeMovesThroughTheEffectToTheNewCard)
{
    {
        Watcher seen = watch({2, 30}, {77, 30});
        // The left edge goes black before the right, then the stack shows the new card.
        run("visual effect wipe right very fast to black\ngo card 2");
        EXPECT_EQ(seen.take(), "R R, K R, K K, B B");
        EXPECT_TRUE(Vxeffectlist.empty());
    }
    {
        // Each effect of a queue plays from where the one before ended.
        Watcher seen = watch({40, 30}, {1, 1});
        run("visual effect iris open very fast to white\nvisual effect zoom close very fast to inverse\ngo card 1");
        EXPECT_EQ(seen.take(), "B B, W B, W W, W C, C C, R R");
    }
    {
        // "plain" leaves no picture behind, so the effect after it starts from the new card.
        Watcher seen = watch({2, 30}, {77, 30});
        run("visual effect plain\nvisual effect wipe right very fast to black\ngo card 2");
        EXPECT_EQ(seen.take(), "R R, B B, K B, K K, B B");
    }
}

TEST_F(VisualEffectPlayer, UnlockingTheScreenPlaysFromWhatTheWindowShowedWhenItWasLocked)
{
    {
        Watcher seen = watch({40, 30}, {60, 30});
        run("lock screen\ngo card 2\nunlock screen with visual effect dissolve very fast to black");
        const std::string frames = seen.take();
        EXPECT_EQ(frames.substr(0, 3), "R R") << frames;
        EXPECT_NE(frames.find('?'), std::string::npos) << frames; // Mixed pictures in between.
        EXPECT_EQ(frames.substr(frames.size() - 8), "K K, B B") << frames;
    }
    {
        // A name that no transition has takes its time and then shows the new state.
        const VxScopedValue useTheFramework(Vxdontuseqt, false);
        Watcher seen = watch({40, 30}, {60, 30});
        run("visual effect \"Cross Fade\" very fast to black\ngo card 1\n"
            "visual effect \"No Such Effect\" very fast\ngo card 2");
        const std::string frames = seen.take();
        EXPECT_NE(frames.find('?'), std::string::npos) << frames;
        EXPECT_EQ(frames.substr(frames.size() - 13), "K K, R R, B B") << frames;
    }
    {
        // Beyond the area of the effect, the window is never drawn over.
        Watcher seen = watch({10, 30}, {60, 30});
        run("lock screen for visual effect in rect \"0,0,40,60\"\ngo card 1\n"
            "unlock screen with visual effect scroll left very fast to black");
        EXPECT_EQ(seen.take(), "B B, K B, R R");
    }
}

TEST_F(VisualEffectPlayer, APictureThatTheWindowHasMovedOnFromIsNotPlayedFrom)
{
    // The picture of the red card is taken, and the window then shows the blue one without an effect.
    run("lock screen for visual effect\nunlock screen");
    run("go card 2");
    Watcher seen = watch({40, 30}, {60, 30});
    run("lock screen\ngo card 1\nunlock screen with visual effect dissolve very fast to black");
    const std::string frames = seen.take();
    EXPECT_EQ(frames.substr(0, 3), "B B") << frames;
    EXPECT_EQ(frames.substr(frames.size() - 8), "K K, R R") << frames;
}

TEST_F(VisualEffectPlayer, AnObjectShownWithAnEffectAppearsThroughIt)
{
    run("create button \"Door\"\nset the rect of it to 10,10,30,30\nhide it");
    Watcher seen = watch({20, 20}, {60, 40});
    run("show button \"Door\" with visual effect checkerboard very fast to black\n"
        "visual effect plain\ngo card 2\nhide button \"Door\" of card 1 with visual effect plain");
    const std::string frames = seen.take();
    EXPECT_EQ(frames.substr(0, 8), "R R, K R") << frames;
    EXPECT_EQ(frames.substr(frames.size() - 3), "B B") << frames;
    EXPECT_TRUE(Vxeffectlist.empty());
}

TEST_F(VisualEffectPlayer, ATransitionFilterTakesAnImageOfTheStackAsItsMask)
{
    // Dark on the left, light on the right: the left falls away first.
    Pixels pixels;
    for (int row = 0; row < 60; ++row)
        for (int column = 0; column < 80; ++column)
            pixels.push_back(column < 40 ? 0xFF000000 : 0xFFFFFFFF);
    VxImage& image = addImage(*stack, bitmapOf(80, pixels), "Mask");
    image.setRect({0, 0, 80, 60});
    image.SetVisible(false);
    VxRedrawUpdateScreen();
    {
        Watcher seen = watch({10, 30}, {70, 30});
        run("visual effect \"CIDisintegrateWithMaskTransition\" very fast with maskImage \"Mask\"\ngo card 2");
        EXPECT_EQ(seen.take(), "R R, B R, B B");
    }
    {
        Watcher seen = watch({10, 30}, {70, 30});
        run("put \"id\" && the id of image \"Mask\" of card 1 into tMask\n"
            "visual effect \"CIDisintegrateWithMaskTransition\" very fast with MASKIMAGE tMask\ngo card 1");
        EXPECT_EQ(seen.take(), "B B, R B, R R");
    }
    {
        // A filter that refuses its arguments is offered to the named effects, which have no such name.
        Watcher seen = watch({10, 30}, {70, 30});
        run("visual effect \"CIDisintegrateWithMaskTransition\" very fast with maskImage \"Nowhere\"\ngo card 2");
        EXPECT_EQ(seen.take(), "R R, B B");
    }
}

TEST_F(VisualEffectPlayer, AnAnimatedImageHoldsItsFrameWhileAnEffectPlays)
{
    const std::string gif = animatedGif();
    VxOwnedData data;
    ASSERT_TRUE(VxDataCreateWithBytes(gif.data(), gif.size(), data.out()));
    VxImage& image = addImage(*stack, bitmapOfPicture("w"), "Moving");
    image.SetRepeatCount(-1);
    image.SetText(data);
    image.open();
    VxRedrawUpdateScreen();
    const uint32_t frame = image.GetCurrentFrame();
    // Its frames last 50 milliseconds, and the effect 500: each frame of the effect finds the first.
    std::set<uint32_t> frames;
    FakeDesktop::windowOf(*stack).onPresent = [&](const FakeWindow&) { frames.insert(image.GetCurrentFrame()); };
    run("lock screen for visual effect\nunlock screen with visual effect dissolve slow");
    EXPECT_EQ(frames, std::set<uint32_t>{frame});
    // Then it goes on.
    for (int wait = 0; wait < 500 && image.GetCurrentFrame() == frame; ++wait)
        run("wait 10 milliseconds");
    EXPECT_NE(image.GetCurrentFrame(), frame);
}

TEST_F(VisualEffectPlayer, AnInterruptWhileASoundStartsDropsTheEffects)
{
    Watcher seen = watch({2, 30}, {77, 30});
    {
        const VxScopedValue quitting(Vxquit, true);
        run("visual effect wipe right very fast to black with sound \"No Such Sound\"\n"
            "visual effect iris open very fast\ngo card 2");
    }
    EXPECT_EQ(seen.take(), "R R, B B");
    EXPECT_TRUE(Vxeffectlist.empty());
}

TEST_F(VisualEffectPlayer, AnInterruptDuringTheFramesEndsEachEffectAtItsLastFrame)
{
    // Each effect shows its first frame and then at once its last, and the queue still plays to its end. The middle
    // of the area changes before its edge in both effects, unless they end at once.
    Watcher seen = watch({40, 30}, {77, 30});
    {
        const VxScopedValue quitting(Vxquit, true);
        run("visual effect wipe right very slow to black\nvisual effect iris open very slow to white\ngo card 2");
    }
    EXPECT_EQ(seen.take(), "R R, K K, W W, B B");
    EXPECT_TRUE(Vxeffectlist.empty());
}

} // namespace

TEST_F(VisualEffectPlayer, ANewOpacityWaitsForTheEffectsAndFadesInWithThem)
{
    FakeWindow& window = FakeDesktop::windowOf(*stack);
    std::vector<float> seen;
    window.onPresent = [&](const FakeWindow& shown) {
        if (seen.empty() || seen.back() != shown.opacity)
            seen.push_back(shown.opacity);
    };
    run("lock screen for visual effect\nset the blendLevel of this stack to 50");
    EXPECT_EQ(window.opacity, 1);
    // Even "plain", which draws no frames of its own, takes its time to fade.
    run("unlock screen with visual effect plain very fast");
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen.front(), 1);
    EXPECT_TRUE(std::ranges::is_sorted(seen, std::greater<>()));
    // The window's opacity is a whole number of 255ths: a blend level of 50 leaves 127 of them.
    const uint8_t halfByte = 50 * UINT8_MAX / 100;
    const float half = static_cast<float>(halfByte) / UINT8_MAX;
    EXPECT_EQ(window.opacity, half);

    // Without effects to wait for, it changes at once; and a lock that ends without effects applies it then.
    run("set the blendLevel of this stack to 0");
    EXPECT_EQ(window.opacity, 1);
    run("lock screen for visual effect\nset the blendLevel of this stack to 50\nunlock screen");
    EXPECT_EQ(window.opacity, half);
}
