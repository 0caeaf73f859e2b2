// A card of 1,000 graphics in a window: drawing all of it, and drawing only what moving one of them covers and
// uncovers. The move should cost a tenth of the whole redraw at most.
//
// Then 200 sprites that all move at once over that background, drawn plainly and through the tile cache, which should
// be at least three times as fast.
//
// Last, a card of 2,000 buttons, as a script makes it with the window open: creating them, hiliting each of them, and
// changing one, each statement followed by its redraw. Creating them should take at most 0.25 s, hiliting them all at
// most 0.05 s, and one change should redraw only that button.

#include "engine/drawing/redraw.h"
#include "engine/objects/card.h"
#include "engine/objects/control.h"
#include "engine/objects/stack/screen_updates.h"
#include "engine/objects/stack/stack.h"
#include "foundation/name.h"
#include "foundation/string.h"
#include "tests/support/engine_fake_backend.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/test_objects.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int16_t kColumns = 40;
constexpr int16_t kRows = 25;
constexpr int16_t kSide = 20;

const char* const kScript = R"(
on build
   repeat with i = 0 to 999
      create graphic
      set the style of it to "oval"
      set the filled of it to true
      set the backColor of it to (i mod 256) & "," & (i * 7 mod 256) & ",200"
      set the rect of it to (i mod 40) * 20, (i div 40) * 20, (i mod 40) * 20 + 24, (i div 40) * 20 + 24
   end repeat
end build
)";

const char* const kSpriteScript = R"(
on addSprites
   repeat with i = 0 to 199
      create graphic
      set the style of it to "rectangle"
      set the filled of it to true
      set the backColor of it to "255," & (i mod 256) & ",0"
      set the layerMode of it to "dynamic"
      set the rect of it to (i mod 20) * 40, (i div 20) * 50, (i mod 20) * 40 + 16, (i div 20) * 50 + 16
   end repeat
end addSprites

on accelerate pType
   set the compositorType of this stack to pType
end accelerate
)";

class Scene {
public:
    Scene(bool withSprites = false)
    {
        m_stack->setRect({100, 100, kColumns * kSide, kRows * kSide});
        setScript(m_stack->ensureCurrentCard(), std::string(kScript) + kSpriteScript);
        m_stack->ensureCurrentCard().sendMessage(VxNAME("build"));
        if (withSprites)
            m_stack->ensureCurrentCard().sendMessage(VxNAME("addSprites"));
        m_stack->openWindow(m_stack->getRect(), VxStackMode::TopLevel);
        VxRedrawUpdateScreen();
    }
    ~Scene() { m_stack->close(); }

    VxStack& stack() const { return *m_stack; }
    // In the middle of the card, under and over others.
    VxControl& middle() const { return *m_stack->ensureCurrentCard().getControls()[500]; }

private:
    FakeDesktop m_desktop;
    TestStack m_stack;
};

void redrawWholeWindow(benchmark::State& state)
{
    const Scene scene;
    for ([[maybe_unused]] auto _ : state) {
        scene.stack().dirtyAll();
        VxRedrawUpdateScreen();
    }
}

void moveOneControl(benchmark::State& state)
{
    const Scene scene;
    VxControl& control = scene.middle();
    int16_t step = 1;
    for ([[maybe_unused]] auto _ : state) {
        const VxRectangle rect = control.getRect();
        control.layerSetRect(VxUtilRectOffset(rect, step, step), false);
        step = static_cast<int16_t>(-step);
        VxRedrawUpdateScreen();
    }
}

// Argument 0 draws plainly, 1 and 2 through the tile cache with that compositor.
void moveTwoHundredSprites(benchmark::State& state)
{
    const Scene scene(true);
    if (state.range(0) != 0) {
        const VxOwnedString type = VxStringFromUTF8(state.range(0) == 1 ? "Software" : "CoreGraphics");
        scene.stack().ensureCurrentCard().sendMessageWithValues(VxNAME("accelerate"), {type.get()});
        VxRedrawUpdateScreen();
    }
    const std::vector<VxControl*> controls = scene.stack().ensureCurrentCard().getControls();
    const std::vector<VxControl*> sprites(controls.end() - 200, controls.end());
    int16_t step = 3;
    for ([[maybe_unused]] auto _ : state) {
        for (VxControl* sprite : sprites)
            sprite->layerSetRect(VxUtilRectOffset(sprite->getRect(), step, step), false);
        step = static_cast<int16_t>(-step);
        VxRedrawUpdateScreen();
    }
}

const char* const kButtonScript = R"(
local sHilited

on build
   repeat with i = 0 to 1999
      create button
      set the rect of it to (i mod 50) * 16, (i div 50) * 15, (i mod 50) * 16 + 15, (i div 50) * 15 + 14
   end repeat
end build

on hiliteAll
   put not sHilited into sHilited
   repeat with i = 1 to 2000
      set the hilite of button i to sHilited
   end repeat
end hiliteAll
)";

class ButtonCard {
public:
    ButtonCard()
    {
        m_stack->setRect({100, 100, 800, 600});
        setScript(m_stack->ensureCurrentCard(), kButtonScript);
        m_stack->openWindow(m_stack->getRect(), VxStackMode::TopLevel);
        VxRedrawUpdateScreen();
    }
    ~ButtonCard() { m_stack->close(); }

    void build() { m_stack->ensureCurrentCard().sendMessage(VxNAME("build")); }
    void hiliteAll() { m_stack->ensureCurrentCard().sendMessage(VxNAME("hiliteAll")); }
    VxStack& stack() const { return *m_stack; }

private:
    FakeDesktop m_desktop;
    TestStack m_stack;
};

void createTwoThousandButtons(benchmark::State& state)
{
    for ([[maybe_unused]] auto _ : state) {
        ButtonCard card;
        card.build();
    }
}

void hiliteTwoThousandButtons(benchmark::State& state)
{
    ButtonCard card;
    card.build();
    for ([[maybe_unused]] auto _ : state)
        card.hiliteAll();
}

void changeOneOfTwoThousandButtons(benchmark::State& state)
{
    ButtonCard card;
    card.build();
    VxControl& button = *card.stack().ensureCurrentCard().getControls()[1000];
    for ([[maybe_unused]] auto _ : state) {
        button.layerRedrawAll();
        VxRedrawUpdateScreen();
    }
}

BENCHMARK(redrawWholeWindow)->Unit(benchmark::kMicrosecond);
BENCHMARK(moveOneControl)->Unit(benchmark::kMicrosecond);
BENCHMARK(moveTwoHundredSprites)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(createTwoThousandButtons)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(hiliteTwoThousandButtons)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(changeOneOfTwoThousandButtons)->Unit(benchmark::kMicrosecond);

} // namespace
