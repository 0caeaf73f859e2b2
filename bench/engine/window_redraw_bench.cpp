// A card of 1,000 graphics in a window: drawing all of it, and drawing only what moving one of them covers and
// uncovers. The move should cost a tenth of the whole redraw at most.

#include "engine/drawing/redraw.h"
#include "engine/objects/card.h"
#include "engine/objects/control.h"
#include "engine/objects/stack/stack.h"
#include "foundation/name.h"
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

class Scene {
public:
    Scene()
    {
        m_stack->setRect({100, 100, kColumns * kSide, kRows * kSide});
        setScript(m_stack->ensureCurrentCard(), kScript);
        m_stack->ensureCurrentCard().sendMessage(VxNAME("build"));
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
    for (auto _ : state) {
        scene.stack().dirtyAll();
        VxRedrawUpdateScreen();
    }
}

void moveOneControl(benchmark::State& state)
{
    const Scene scene;
    VxControl& control = scene.middle();
    int16_t step = 1;
    for (auto _ : state) {
        const VxRectangle rect = control.getRect();
        control.layerSetRect(VxUtilRectOffset(rect, step, step), false);
        step = static_cast<int16_t>(-step);
        VxRedrawUpdateScreen();
    }
}

BENCHMARK(redrawWholeWindow)->Unit(benchmark::kMicrosecond);
BENCHMARK(moveOneControl)->Unit(benchmark::kMicrosecond);

} // namespace
