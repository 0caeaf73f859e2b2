/*
 * Checks how a stack moves between its cards, what the recent and pushed card lists keep, and
 * where menus and drawers are placed. The navigation tests share a fixture with a stack opened on
 * card a; handlers write to a log that the test reads back, so the order of messages is compared
 * as text. The placement tests compute rectangles and need no stack.
 */
#include "engine/core/engine_state.h"
#include "engine/core/error_list.h"
#include "engine/core/util/scoped_value.h"
#include "engine/drawing/redraw.h"
#include "engine/objects/card/card_list.h"
#include "engine/objects/dispatcher.h"
#include "engine/objects/stack/window_placement.h"
#include "platform/windows/platform_window.h"
#include "tests/support/test_objects.h"

#include <gtest/gtest.h>

namespace {

// An open stack with the cards a, b and c. Only a stack with a window sends messages when its card changes.
struct Navigation : testing::Test {
    TestStack stack;
    VxCard& a = *stack->getCard();
    VxCard& b = addCard(*stack, "b");
    VxCard& c = addCard(*stack, "c");
    VxOwnedWindow window = VxPlatformCreateWindow({});

    Navigation()
    {
        a.setName(makeName("a"));
        // The list is global: visits from an earlier test must go before open() records a as the
        // first.
        Vxrecentcards.clear();
        stack->open();
        stack->setWindow(window);
    }
    ~Navigation() override
    {
        // The window is destroyed before the stack, in reverse order of declaration, so the stack
        // lets go of it first.
        stack->setWindow(nullptr);
        stack->close();
        takeLog();
    }

    void logMessages(std::initializer_list<std::string> messages)
    {
        std::string script;
        for (const std::string& message : messages)
            script += logging(message, '"' + message + ":\" & the short name of the target");
        setScript(*stack, script);
    }

    static std::string recentNames()
    {
        std::string names = VxStringConvertToUTF8(Vxrecentcards.copyNames(nullptr, VxNameForm::ShortName));
        std::erase(names, '\n');
        return names;
    }
};

TEST_F(Navigation, TellsOnlyTheBackgroundsThatChange)
{
    // Both cards show this group, so it stays open throughout the move; the background messages
    // come from old and new.
    VxGroup& both = addBackground(a, "both");
    b.newControl(both);
    addBackground(a, "old");
    addBackground(b, "new");
    logMessages({"closeCard", "closeBackground", "preOpenBackground", "preOpenCard", "openBackground", "openCard"});

    EXPECT_TRUE(stack->setCard(b));
    EXPECT_EQ(takeLog(),
              "closeCard:a closeBackground:a preOpenBackground:b preOpenCard:b openBackground:b openCard:b ");
    EXPECT_EQ(both.getOpenCount(), 1u);
    EXPECT_FALSE(a.isOpen() || VxRedrawIsScreenLocked() || Vxlockmessages);

    EXPECT_TRUE(stack->setCard(b));
    EXPECT_EQ(takeLog(), "");
}

TEST_F(Navigation, StopsAtAFailedMessage)
{
    const VxErrorLock quiet;
    setScript(a, logging("closeCard", "1", "throw 1"));
    EXPECT_FALSE(stack->setCard(b));
    EXPECT_EQ(stack->getCurrentCard(), &a);

    // With its script gone, a can be left. The next failure comes from preOpenCard, when b is
    // already current, and openCard is not sent.
    a.replaceScriptText(kVxEmptyString);
    a.discardHandlerList();
    setScript(b, logging("preOpenCard", "2", "throw 1") + logging("openCard", "3"));
    EXPECT_FALSE(stack->setCard(b));
    EXPECT_EQ(stack->getCurrentCard(), &b);
    EXPECT_EQ(takeLog(), "1 2 ");
    EXPECT_FALSE(VxRedrawIsScreenLocked());
    Vxexecerrors.clear();
}

// A handler that goes elsewhere while the card is being left wins: the card first asked for hears nothing.
TEST_F(Navigation, ACloseCardHandlerThatGoesElsewhereWins)
{
    logMessages({"closeCard", "preOpenCard", "openCard"});
    // The global stops a second go: the closeCard sent by the inner move to c finds it set and
    // just passes.
    setScript(a, "global gGone\non closeCard\nif gGone is empty then\nput true into gGone\ngo card \"c\"\nend if\n"
                 "pass closeCard\nend closeCard");
    EXPECT_TRUE(stack->setCard(b));
    EXPECT_EQ(stack->getCurrentCard(), &c);
    EXPECT_EQ(takeLog().find(":b"), std::string::npos);
    takeGlobal("gGone");
}

TEST_F(Navigation, GoingBackKeepsTheVisitsThatItPassed)
{
    stack->setCard(b);
    stack->setCard(c);
    EXPECT_EQ(recentNames(), "cba");
    Vxrecentcards.go(-2);
    EXPECT_EQ(stack->getCurrentCard(), &a);
    stack->setCard(c);
    // Moving on after going back puts a right behind the new visit and keeps those passed: oldest
    // first, a b c becomes b c a c.
    EXPECT_EQ(recentNames(), "cacb");

    Vxrecentcards.goEnd(true);
    EXPECT_EQ(stack->getCurrentCard(), &a);
    Vxpushedcards.push(&b);
    Vxpushedcards.push(&c);
    ASSERT_TRUE(c.deleteObject());
    c.scheduleDeletion();
    EXPECT_EQ(recentNames(), "ab");
    EXPECT_EQ(Vxpushedcards.pop(), &b);
    // The pushed c went with its deletion, and an empty list answers with the home stack's card.
    EXPECT_EQ(Vxpushedcards.pop(), Vxdispatcher->getHomeStack()->getCurrentCard());
}

TEST_F(Navigation, RemembersTheLastVisitsUnlessLocked)
{
    // Forty flips over three cards end on b, as 40 mod 3 is 1.
    stack->flipCards(40);
    EXPECT_EQ(recentNames().size(), VxCardList::kMaxVisits);
    EXPECT_EQ(recentNames().substr(0, 4), "bacb");

    const VxScopedValue lock(Vxlockrecent, true);
    stack->setCard(c);
    EXPECT_EQ(Vxrecentcards.peek(0), &b);
}

TEST_F(Navigation, FlipsThroughTheMarkedCards)
{
    logMessages({"openCard"});
    stack->setMarkedFilter();
    stack->flipCards(2);
    EXPECT_EQ(takeLog(), "");
    a.setMarked(true);
    c.setMarked(true);
    stack->flipCards(2);
    EXPECT_EQ(takeLog(), "openCard:c openCard:a ");
}

TEST_F(Navigation, AnotherStackTakesTheWindow)
{
    logMessages({"closeCard", "closeStack"});
    stack->setRect({10, 20, 300, 400});
    const TestStack other({}, "Other");
    ASSERT_TRUE(other->takeWindow(*stack));
    EXPECT_EQ(takeLog(), "closeCard:a closeStack:a ");
    EXPECT_EQ(other->getWindowEvenIfClosed(), window.get());
    EXPECT_EQ(other->getRect(), stack->getRect());
    EXPECT_FALSE(stack->hasWindow());
    other->setWindow(nullptr);
}

constexpr VxRectangle kWorkArea{0, 0, 1000, 800};

TEST(WindowPlacement, MenusStayOnTheScreen)
{
    using enum VxStackMode;
    // Menus keep 8 units from the edges: 1000 - 8 - 100 gives x 892. A pulldown too tall for
    // either side takes the larger one, here 592 units above y 600 or 672 below y 120. The cascade
    // that overlapped its reference by 4 on the right does so on the left instead: 850 - 100 + 4 =
    // 754.
    const struct {
        VxStackMode mode;
        VxRectangle menu, reference, expected;
    } cases[] = {
        {Pulldown, {950, 100, 100, 50}, {950, 80, 40, 20}, {892, 100, 100, 50}},
        {Popup, {10, 300, 100, 900}, {10, 600, 1, 1}, {10, 8, 100, 784}},
        {Pulldown, {10, 620, 100, 900}, {10, 600, 40, 20}, {10, 8, 100, 592}},
        {Pulldown, {10, 120, 100, 900}, {10, 100, 40, 20}, {10, 120, 100, 672}},
        {Cascade, {946, 96, 100, 50}, {850, 100, 100, 20}, {754, 96, 100, 50}},
    };
    for (const auto& each : cases)
        EXPECT_EQ(VxFitMenuOnScreen(each.menu, each.mode, each.reference, kWorkArea), each.expected) << &each - cases;

    // Below the reference it would end at 1000, so it goes above, at 680 - 300. With height 700
    // neither side has room and it stays below.
    EXPECT_EQ(VxPlacePulldown({0, 0, 80, 300}, {10, 680, 40, 20}, kWorkArea), (VxRectangle{10, 380, 80, 300}));
    EXPECT_EQ(VxPlacePulldown({0, 0, 80, 700}, {10, 680, 40, 20}, kWorkArea), (VxRectangle{10, 700, 80, 700}));
}

TEST(WindowPlacement, DrawersAreNoLargerThanTheirParent)
{
    constexpr VxRectangle parent{400, 400, 200, 100};
    // A drawer is cut to the parent's size along the shared edge and centred there, 25 units away
    // above or below and 18 at the sides: 500 + 25 = 525, 600 + 18 = 618. None puts it on the
    // left: 400 - 100 - 18 = 282.
    EXPECT_EQ(VxPlaceDrawer({0, 0, 300, 50}, parent, VxPlacement::Middle), (VxRectangle{400, 525, 200, 50}));
    EXPECT_EQ(VxPlaceDrawer({0, 0, 100, 50}, parent, VxPlacement::AlignTop), (VxRectangle{450, 325, 100, 50}));
    EXPECT_EQ(VxPlaceDrawer({0, 0, 100, 300}, parent, VxPlacement::RightOf), (VxRectangle{618, 400, 100, 100}));
    EXPECT_EQ(VxPlaceDrawer({0, 0, 100, 50}, parent, VxPlacement::None), (VxRectangle{282, 425, 100, 50}));
}

} // namespace
