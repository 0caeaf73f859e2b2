// What changes of controls mark dirty, seen in the pixels of a window.

#include "engine/drawing/bitmap_effects.h"
#include "engine/drawing/context.h"
#include "engine/drawing/pattern.h"
#include "engine/drawing/tile_cache/tile_cache.h"
#include "engine/objects/card.h"
#include "engine/objects/stack/screen_updates.h"
#include "foundation/string.h"
#include "tests/support/engine_fake_backend.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/test_canvas.h"
#include "tests/support/test_objects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace {

constexpr uint16_t kSide = 96;

// All it draws is one rectangle of one colour, so a wrong pixel points to what was marked dirty or
// cached rather than to the drawing itself.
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
        // When beginWithEffects gives false, the way out skips end() as well, which closes only
        // what a begin has opened.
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

    // Ownership goes along with the unique_ptr. The caller keeps a reference, which must not be
    // used once the swatch has been deleted.
    Swatch& addSwatch(VxRectangle rect)
    {
        return attach(stack->ensureCurrentCard(), std::make_unique<Swatch>(rect), "");
    }

    std::vector<uint32_t> updatedPixels() { return pixelsOf(*stack); }

    // Updates the screen first, because changes reach the window's pixels only through an update.
    // The pixels are listed row by row: index 100 is x 4, y 1, as 100 = 1 * 96 + 4.
    static std::vector<uint32_t> pixelsOf(const VxStack& stack)
    {
        VxRedrawUpdateScreen();
        std::vector<uint32_t> pixels;
        pixels.reserve(kSide * kSide);
        for (int32_t index = 0; index < kSide * kSide; ++index)
            pixels.push_back(FakeDesktop::windowOf(stack).pixelAt(index % kSide, index / kSide));
        return pixels;
    }

    // Declared before the stack, so that it exists when the stack opens its window and is
    // destroyed only after the stack.
    FakeDesktop desktop;
    TestStack stack;
};

TEST_F(WindowUpdates, CoverOnlyWhatHasChanged)
{
    Swatch& swatch = addSwatch({0, 0, 10, 10});
    Swatch& hidden = addSwatch({70, 70, 10, 10});
    hidden.SetVisible(false);
    // Uses up what adding and hiding the swatches marked dirty, so that the next update covers the
    // two calls below alone.
    updatedPixels();

    swatch.layerSetRect({30, 30, 10, 10}, false);
    hidden.layerRedrawAll();
    updatedPixels();
    // The move marks the old place and the new one as two rectangles, not as the 40 by 40 one
    // around both. The hidden swatch, though asked to redraw, adds nothing at 70,70.
    EXPECT_EQ(FakeDesktop::windowOf(*stack).presented, (std::vector<VxBackendRect>{{0, 0, 10, 10}, {30, 30, 10, 10}}));
}

// Nothing that the window held before a redraw shows through what the card paints: its colour covers it, and the
// screen's colour goes under a pattern, a theme's backdrop or a scaled view.
TEST_F(WindowUpdates, PaintOverAllThatTheWindowHeld)
{
    addSwatch({20, 20, 30, 30}).color = 0xFF3060C0;
    VxCard& card = stack->ensureCurrentCard();
    // An assertion that fails in here leaves only the lambda: the test goes on with the next step
    // but counts as failed.
    const auto run = [&](const char* script) {
        ASSERT_TRUE(card.runScriptFragment(VxStringFromUTF8(script))) << script;
        FakeDesktop::settle();
    };
    // The entries build on one another, so their order matters. Each setting stays in place for
    // those after it: the card's colour lies over the stack's, both must be emptied before the
    // pattern, and the metal window and the scaled view still have the pattern on the card.
    const std::pair<const char*, std::function<void()>> backgrounds[] = {
        {"the screen's colour", [] {}},
        {"the stack's colour", [&] { run("set the backgroundColor of this stack to 200,30,10"); }},
        {"the card's colour", [&] { run("set the backgroundColor of this card to 10,200,30"); }},
        {"a pattern with clear pixels",
         [&] {
             run("set the backgroundColor of this stack to empty\nset the backgroundColor of this card to empty");
             // One pixel is half transparent and the other wholly clear, so whatever lies under
             // the pattern shows through it.
             card.appearance().paints.setPattern(
                 VxColorSlot::Background,
                 {.imageId = 1,
                  .loaded = std::make_shared<VxPattern>(makeImage(2, {0x80800000, 0}), 1, VxGImageFilter::None)});
         }},
        {"a metal window", [&] { run("set the decorations of this stack to \"metal,title\""); }},
        {"a scaled view", [&] { run("set the scaleFactor of this stack to 1.3"); }},
    };
    for (const auto& [name, paint] : backgrounds) {
        SCOPED_TRACE(name);
        paint();
        VxRedrawDirtyAllStacks();
        const std::vector<uint32_t> drawn = updatedPixels();
        // Floods the window with a colour that none of the backgrounds use. Where the second whole
        // redraw leaves a pixel out, or blends onto it without covering it first, a trace of that
        // colour remains and the comparison with the first redraw fails.
        FakeDesktop::windowOf(*stack).fillPixels(0xFFFF00FF);
        VxRedrawDirtyAllStacks();
        EXPECT_TRUE(updatedPixels() == drawn);
    }
}

// Random edits of random swatches, as a script might make them, made alike in each of the stacks.
class RandomEdits {
public:
    // Borrows the stacks, which must outlive this object. Without withInks the last two kinds of
    // edit are left out; with onlyBlendInks the two inks of bitwise logic are never picked.
    RandomEdits(std::vector<VxStack*> stacks, bool withInks, bool onlyBlendInks = false)
        : m_stacks(std::move(stacks)), m_withInks(withInks), m_onlyBlendInks(onlyBlendInks)
    {}

    void makeSwatches(int count)
    {
        for (int index = 0; index < count; ++index) {
            // Rectangle and colour are chosen once, ahead of the loop over the stacks, so that
            // each stack gets the same swatch.
            const VxRectangle rect = anyRect();
            const uint32_t color = static_cast<uint32_t>(m_random()) | 0xFF000000;
            for (VxStack* stack : m_stacks)
                addSwatch(*stack, rect).color = color;
        }
    }

    // Gives the number of the kind of edit.
    size_t editOne(size_t step)
    {
        // Steps go through the kinds in turn, nine with inks and seven without: step 7 is the
        // first ink edit in one case and starts again at kind 0 in the other.
        const size_t kind = step % (m_withInks ? std::size(m_changes) : std::size(m_changes) - 2);
        // Each stack starts from the same state of the generator, so the same swatch is picked and
        // the edit draws the same numbers. Without this the stacks would drift apart at the first
        // edit. After the loop the generator has moved on by one edit only, however many stacks
        // there are.
        const std::mt19937 start = m_random;
        for (VxStack* stack : m_stacks) {
            m_random = start;
            m_stack = stack;
            const std::vector<VxControl*> controls = stack->ensureCurrentCard().getControls();
            const int32_t which = below(controls.size());
            // The cast relies on the card holding swatches and no other controls. Since the pick
            // goes by position, the stacks must also keep their swatches in the same order.
            m_changes[kind](static_cast<Swatch&>(*controls[which]));
        }
        return kind;
    }

    // Counts all nine kinds even when the inks are left out, so it matches the cycle of editOne
    // only for edits made with inks.
    size_t kindCount() const { return std::size(m_changes); }

private:
    static Swatch& addSwatch(VxStack& stack, VxRectangle rect)
    {
        return attach(stack.ensureCurrentCard(), std::make_unique<Swatch>(rect), "");
    }
    // These two inks are kept apart from translucency: picking one sets the blend level back to 0,
    // and the edit of blend levels passes over a swatch that has one.
    static bool isLegacy(VxInkMode ink) { return ink == VxInkMode::NotSrcCopy || ink == VxInkMode::SrcXor; }
    // Gives 0 to limit - 1. The limit must not be 0, so a card needs at least one swatch before it
    // is edited.
    int32_t below(size_t limit) { return static_cast<int32_t>(m_random() % limit); }
    // Corners run from -10 to 85 and sides from 1 to 40, so some swatches reach over an edge of
    // the window of 96 and some are a single pixel wide.
    VxRectangle anyRect() { return VxUtilMakeRect(below(kSide) - 10, below(kSide) - 10, below(40) + 1, below(40) + 1); }

    std::vector<VxStack*> m_stacks;
    VxStack* m_stack = nullptr;
    bool m_withInks;
    bool m_onlyBlendInks;
    // The seed is fixed, so a run repeats the same edits and a failure can be found again by its
    // step number.
    std::mt19937 m_random{3};
    // The order counts, as editOne leaves out the last two by their position. The lambdas refer to
    // this very object and its generator, so a copy of it would go on editing through the
    // original.
    const std::function<void(Swatch&)> m_changes[9] = {
        [&](Swatch& swatch) { swatch.layerSetRect(anyRect(), false); },
        [&](Swatch& swatch) {
            // The old place has to be read before setRect overwrites it, because layerChangeRect
            // is told where the swatch was.
            const VxRectangle before = swatch.getRect();
            swatch.setRect(anyRect());
            swatch.layerChangeRect(before, false);
        },
        [&](Swatch& swatch) {
            swatch.color = static_cast<uint32_t>(m_random());
            // The colour is a plain field and assigning it marks nothing dirty, so the redraw is
            // asked for here.
            swatch.layerRedrawRect(swatch.getRect());
        },
        [&](Swatch& swatch) { swatch.SetVisible(!swatch.isVisible()); },
        [&](Swatch& swatch) { swatch.getOwner()->relayerChild(swatch, nullptr); },
        [&](Swatch& swatch) {
            // Adds a swatch before it deletes one, so the count stays the same after the edit and
            // the next pick never meets an empty card.
            addSwatch(*m_stack, anyRect());
            EXPECT_TRUE(swatch.deleteObject());
            swatch.scheduleDeletion();
        },
        [&](Swatch& swatch) {
            VxBitmapEffects effects;
            effects[VxBitmapEffectType::DropShadow] = {
                .size = uint8_t(below(9)), .angle = uint16_t(below(360)), .distance = 12};
            // Takes the draw bounds, not the rectangle, because a shadow reaches outside it, and
            // takes them before the effects are replaced. Otherwise the part of the window under
            // the old shadow would not be redrawn.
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
            // With only blend inks the pick is from the first six of the eight, which is why the
            // two bitwise ones must stay last in the list.
            const VxInkMode ink = kInks[below(std::size(kInks) - (m_onlyBlendInks ? 2 : 0))];
            swatch.SetInk(static_cast<uint8_t>(ink));
            if (isLegacy(ink))
                swatch.SetBlendLevel(0);
        },
        // Inks of bitwise logic have no one way of being translucent.
        [&](Swatch& swatch) {
            // The blend level becomes 0, 40 or 80.
            if (!isLegacy(static_cast<VxInkMode>(swatch.appearance().ink)))
                swatch.SetBlendLevel(uint16_t(below(3) * 40));
        },
    };
};

TEST_F(WindowUpdates, LeaveTheSamePixelsAsAWholeRedraw)
{
    RandomEdits edits({stack.get()}, false);
    edits.makeSwatches(5);
    // Ten rounds of the seven kinds that need no ink.
    for (size_t step = 0; step < 10 * 7; ++step) {
        edits.editOne(step);
        // The partial result must be read before everything is marked dirty. The whole redraw that
        // follows shows the same state, so a difference means that the edit marked too little.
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
    // The inner loop moves the step on, by 1 to 11 edits: from 0 it runs to 1, then to 3, then to
    // 7. Each edit gets a partial update of its own, so what the card keeps track of has to last
    // through several of them before a whole redraw checks the result.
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
    // Compares the four bytes one by one, alpha included: 0x80 and 0x83 count as alike, 0x80 and
    // 0x84 do not.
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
        // Stands beside the other window, which ends at x 196, so neither covers the other.
        plain->setRect({300, 100, kSide, kSide});
        plain->openWindow(plain->getRect(), VxStackMode::Modeless);
        stack->windowSettings().compositor = VxCompositorSettings{GetParam(), 16, 4 << 20};
        // The settings were written straight into their field, so the stack has to be told to take
        // them up.
        stack->viewSettingsChanged();
        FakeDesktop::settle();
    }

    std::vector<uint32_t> plainPixels() { return pixelsOf(*plain); }

    TestStack plain{{}, "Plain"};
    // Declared after the plain stack, whose pointer it takes. The edits go to both stacks alike,
    // and with CoreGraphics they leave out the inks that only the software compositor draws as
    // they are.
    RandomEdits edits{{stack.get(), plain.get()}, true, GetParam() == VxCompositorType::CoreGraphics};
};

TEST_P(TileCacheUpdates, LeaveTheSamePixelsAsAPlainRedraw)
{
    edits.makeSwatches(8);
    ASSERT_TRUE(updatedPixels() == plainPixels());
    for (size_t step = 0; step < 12 * edits.kindCount(); ++step) {
        const size_t kind = edits.editOne(step);
        const std::vector<uint32_t> cached = updatedPixels();
        // Makes sure that the pixels came through the cache. Were it to turn inactive, the
        // comparison would no longer say anything about its tiles.
        ASSERT_TRUE(VxTileCacheIsActive(*stack->getTileCache())) << "step " << step;
        const std::vector<uint32_t> expected = plainPixels();
        // Finds the first pixel that is not alike, or the end of the list if there is none. The
        // message reads the pixels at that index, which is in range because it is put together
        // only when the check fails.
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
    // Shows that the frame with the edits did draw tiles, so that the 0 further down cannot come
    // from a counter that stands still.
    EXPECT_NE(VxTileCacheGetTilesDrawn(*stack->getTileCache()), 0u);
    // Only the window is dirty, not the cache.
    stack->dirtyAll();
    updatedPixels();
    EXPECT_EQ(VxTileCacheGetTilesDrawn(*stack->getTileCache()), 0u);
}

// The parameter chooses the compositor and also which inks the random edits may use.
INSTANTIATE_TEST_SUITE_P(EachCompositor, TileCacheUpdates,
                         testing::Values(VxCompositorType::Software, VxCompositorType::CoreGraphics));

// Real controls changed by scripts, on a card wide enough for its index of places to cut it into many cells: after each
// change the window drawn part by part must show what drawing it whole shows. Among the changes are those that move a
// control's draw bounds through a property, those that a group's children make, deletion and its undo, and controls
// that reach beyond the card.
TEST(WindowUpdatesOfScripts, LeaveTheSamePixelsAsAWholeRedraw)
{
    constexpr uint16_t kWidth = 420, kHeight = 300;
    FakeDesktop desktop;
    TestStack stack;
    stack->setRect({60, 60, kWidth, kHeight});
    stack->openWindow(stack->getRect(), VxStackMode::Modeless);
    FakeDesktop::settle();
    const auto pixels = [&] {
        VxRedrawUpdateScreen();
        std::vector<uint32_t> all;
        all.reserve(size_t{kWidth} * kHeight);
        for (int32_t index = 0; index < kWidth * kHeight; ++index)
            all.push_back(FakeDesktop::windowOf(*stack).pixelAt(index % kWidth, index / kWidth));
        return all;
    };
    // Asks for the current card on every call, since the last changes switch between two cards.
    const auto run = [&](const std::string& script) {
        ASSERT_TRUE(stack->ensureCurrentCard().runScriptFragment(VxStringFromUTF8(script))) << script;
    };
    // The 300 buttons form 20 columns and 15 rows. Each is 24 wide in steps of 21, so neighbours
    // in a row overlap by 3 pixels: the first spans x -8 to 16 and the next starts at 13. The
    // throw at the end makes the setup fail if the two buttons were not grouped.
    run("repeat with i = 0 to 299\n"
        "create button (\"b\" & i)\n"
        "set the rect of it to (i mod 20) * 21 - 8, (i div 20) * 20 - 6, (i mod 20) * 21 + 16, (i div 20) * 20 + 14\n"
        "set the opaque of it to true\n"
        "set the backgroundColor of it to (i * 37 mod 256), (i * 91 mod 256), (i * 53 mod 256)\n"
        "end repeat\n"
        "create field \"f\"\nset the rect of it to 30, 40, 150, 120\nput \"some text\" & return & \"more\" into it\n"
        "create graphic \"g\"\nset the style of it to \"polygon\"\nset the points of it to \"10,10\" & return & "
        "\"60,20\" & return & \"30,70\"\nset the lineSize of it to 3\nset the foregroundColor of it to \"red\"\n"
        "create image \"i\"\nset the rect of it to 200, 200, 240, 230\n"
        "create button \"auto\"\nset the autoSize of it to true\nset the label of it to \"Grow\"\n"
        "set the loc of it to 300, 150\n"
        "create button \"g1\"\nset the rect of it to 100, 220, 140, 240\nset the opaque of it to true\n"
        "set the backgroundColor of it to \"blue\"\n"
        "create button \"g2\"\nset the rect of it to 160, 230, 200, 250\nset the opaque of it to true\n"
        "set the backgroundColor of it to \"green\"\n"
        "group button \"g1\" and button \"g2\"\nset the name of the last group to \"grp\"\n"
        "put the number of groups into tGroups\nif tGroups is not 1 then throw \"no group\"\n");
    // Draws the finished setup, so that the first change below is followed by an update of its own
    // and not by the first drawing of the card.
    pixels();
    // All of them run on the same stack, one after another, so the order counts: a button is
    // hidden before it is shown, and the group is placed on a second card before it is changed
    // there.
    const char* const changes[] = {
        "set the rect of button \"b5\" to 330, 250, 380, 290",
        "set the loc of button \"b40\" to 395, 285",
        "set the width of button \"b41\" to 180",
        "set the height of button \"b42\" to 90",
        "set the margins of field \"f\" to 20",
        "set the borderWidth of field \"f\" to 9",
        "set the showBorder of button \"b61\" to true\nset the borderWidth of button \"b61\" to 7",
        "set the textSize of button \"auto\" to 30",
        "set the label of button \"auto\" to \"Much, much wider\"",
        "set the points of graphic \"g\" to \"200,20\" & return & \"410,60\" & return & \"250,140\"",
        "set the lineSize of graphic \"g\" to 12",
        "set the width of image \"i\" to 150\nset the height of image \"i\" to 90",
        "hide button \"b77\"",
        "show button \"b77\"\nset the loc of button \"b77\" to 20, 280",
        "set the visible of button \"b100\" to false",
        "set the layer of button \"b3\" to top",
        "set the layer of button \"b140\" to 1",
        "set the loc of button \"g1\" to 350, 40",
        "set the rect of button \"g2\" to 250, 100, 330, 180",
        "set the loc of group \"grp\" to 120, 60",
        "hide button \"g2\"",
        "show button \"g2\"",
        "hide group \"grp\"",
        "show group \"grp\"",
        "set the rect of button \"b200\" to -40, -30, 30, 20",
        "set the rect of button \"b201\" to 400, 280, 520, 360",
        "select button \"b150\"",
        "set the loc of button \"b150\" to 200, 160",
        "select empty",
        "delete button \"b30\"",
        "set the layer of button \"b31\" to 200\nset the rect of button \"b31\" to 0, 0, 419, 299",
        "set the layer of button \"b31\" to 1",
        "delete button \"b32\"\nset the loc of button \"b33\" to 210, 20",
        "set the dropShadow[\"size\"] of button \"b50\" to 10\nset the dropShadow[\"distance\"] of button \"b50\" to "
        "20",
        "set the outerGlow[\"size\"] of button \"b51\" to 15",
        "set the opaque of button \"b60\" to false",
        "focus on field \"f\"",
        "set the textSize of field \"f\" to 24",
        "focus on nothing",
        "select button \"b35\"\ncut\nundo\nselect empty",
        "select button \"b36\"\nclear\nundo\nselect empty\nset the loc of button \"b36\" to 300, 220",
        "select button \"g1\"\nset the loc of button \"g1\" to 30, 250\nselect empty",
        "lock screen\nset the loc of button \"b70\" to 60, 270\nset the loc of button \"b71\" to 380, 20\nunlock "
        "screen",
        "repeat with i = 250 to 299\nset the loc of button (\"b\" & i) to 10 + i - 250, 150\nend repeat",
        "repeat with i = 0 to 19\ndelete button (\"b\" & (280 + i))\nend repeat",
        "repeat with i = 0 to 39\ncreate button (\"n\" & i)\nset the rect of it to i * 10, 260, i * 10 + 9, 290\n"
        "set the opaque of it to true\nset the backgroundColor of it to \"black\"\nend repeat",
        // A group that two cards show, changed on each of them.
        "create card \"second\"\nplace group \"grp\" of card 1 onto this card",
        "set the loc of button \"g1\" of group \"grp\" to 200, 200",
        "go to card 1\nset the loc of button \"g2\" of group \"grp\" to 60, 60",
        "set the loc of group \"grp\" to 300, 200",
    };
    for (const char* change : changes) {
        run(change);
        const std::vector<uint32_t> partial = pixels();
        VxRedrawDirtyAllStacks();
        const std::vector<uint32_t> whole = pixels();
        // Counts the differing pixels and goes on after a failure. The whole redraw has put the
        // window right by then, so a fault in one change is not reported again for the next.
        size_t differing = 0;
        for (size_t index = 0; index < whole.size(); ++index)
            differing += partial[index] != whole[index];
        EXPECT_EQ(differing, 0u) << change;
    }
}

} // namespace
