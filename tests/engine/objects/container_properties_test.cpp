// The properties of cards, groups and controls, as a script sees them.

#include "tests/support/test_objects.h"

#include <gtest/gtest.h>

namespace {

// A button that keeps one hilite flag and ignores the card id, so a hilite set through one card
// shows on each card. clone() gives nullptr, so no test here can rely on a copy of it.
struct HilitedButton final : VxControl {
    HilitedButton() : VxControl(VxObjectType::Button) {}
    std::unique_ptr<VxControl> clone() const override { return nullptr; }
    void draw(VxDrawingContext&, const VxRectangle&, bool, bool) override {}
    bool getHiliteOnCard(uint32_t) override { return hilited; }
    void setHiliteOnCard(uint32_t, bool on) override { hilited = on; }
    bool hilited = false;
};

// The statements run first. An error gives its code.
struct Step {
    const char* statements;
    const char* expression;
    // Compared with the whole text left in gLog. A failure in either the statements or the
    // expression shows up as "error" and a number.
    const char* expected;
};

// Card "one" has the button "lone" and the group "outer", with the buttons "p" and "q" and the group "inner" with "r".
struct ContainerProperties : testing::Test {
    TestStack stack;
    // Initialized from stack, so it must stay declared after it.
    VxCard& card = *stack->getCard();

    // Rectangles are given as x, y, width and height, while scripts report left, top, right and
    // bottom. "p" covers 20,20,30,30 and "q" covers 90,110,100,120. With the default margin of 4
    // around them, group "outer" has the rect 16,16,104,124.
    ContainerProperties()
    {
        card.setName(makeName("one"));
        addButton(card, "lone", {200, 200, 10, 10});
        VxGroup& outer = addGroup(card, "outer");
        addButton(outer, "p", {20, 20, 10, 10});
        addButton(outer, "q", {90, 110, 10, 10});
        addButton(addGroup(outer, "inner"), "r", {50, 50, 10, 10});
        addCard(*stack, "two");
        addCard(*stack, "three");
        stack->open();
    }

    static void addButton(VxObject& owner, const std::string& name, VxRectangle rect)
    {
        auto button = std::make_unique<HilitedButton>();
        button->setRect(rect);
        attach(owner, std::move(button), name);
    }

    // Steps share the same objects, so each one starts from what the steps before it left behind.
    // Their order matters.
    void run(std::initializer_list<Step> steps)
    {
        for (const Step& step : steps) {
            // The expression is evaluated before gLog is overwritten, so a step can read in gLog
            // what its own statements logged. Both parts stand inside the try, which turns a
            // script error into text instead of ending the handler.
            setScript(card,
                      std::string("on check\nglobal gLog\ntry\n") + step.statements + "\nput " + step.expression +
                          " into gLog\ncatch tError\nput \"error\" && item 1 of tError into gLog\nend try\nend check");
            card.sendMessage(VxNAME("check"));
            EXPECT_EQ(takeLog(), step.expected) << step.statements << " -> " << step.expression;
        }
    }
};

// Moving "r" to 200..210 makes "inner" end at 214 and "outer" at 218, one margin of 4 for each
// level. With margins of 0, the border alone adds 2 on each side, so a topLeft of 28,38 puts "p"
// at 30,40. While updates are locked, the left stays 28 although "p" is at 10. Unlocking brings it
// to 8.
TEST_F(ContainerProperties, AGroupFitsItsVisibleChildren)
{
    run({
        {"", "the rect of group 1", "16,16,104,124"},
        {"set the loc of button \"r\" to 205,55", "the rect of group 1", "16,16,218,124"},
        {"set the visible of group 2 to false", "the rect of group 1", "16,16,104,124"},
        {"set the margins of group 1 to 1,2,3,4", "the rect of group 1 && the topMargin of group 1", "19,18,103,124 2"},
        {"set the margins of group 1 to 0", "the margins of group 1", "0"},
        {"set the margins of group 1 to 1,2,3", "1", "error 351"},
        {"set the showBorder of group 1 to true", "the formattedRect of group 1", "18,18,102,122"},
        {"set the topLeft of group 1 to 28,38", "the topLeft of button \"p\"", "30,40"},
        {"set the lockUpdates of group 1 to true\nset the left of button \"p\" to 10", "the left of group 1", "28"},
        {"set the lockUpdates of group 1 to false", "the left of group 1", "8"},
        {"set the boundingRect of group 1 to 0,0,50,50\nset the left of button \"p\" to 12", "the rect of group 1",
         "0,0,50,50"},
        {"set the boundingRect of group 1 to empty", "the boundingRect of group 1 & the left of group 1", "10"},
        {"get the top of group 1\nset the showName of group 1 to true", "the top of group 1 < it - 5", "true"},
    });
}

// The locked group is 50 high and its content 108 (16 to 124), so vScroll stops at 58. Moving the
// group down by 100 carries "p" to 20 - 58 + 100 = 62 and logs no scrollbarDrag. The content is 88
// wide, which would allow 38 across, but the vertical scrollbar takes 16 of the width, which gives
// 54.
TEST_F(ContainerProperties, ScrollingStaysWithinTheContent)
{
    setScript(*card.getControls()[1], logging("scrollbarDrag", "param(1)"));
    run({
        {"set the lockLoc of group 1 to true\nset the rect of group 1 to 16,16,66,66\nset the vScroll of group 1 to 10",
         "gLog & the top of button \"p\"", "10 10"},
        {"set the vScroll of group 1 to 999", "the vScroll of group 1", "58"},
        {"set the top of group 1 to 116", "gLog & the vScroll of group 1 && the top of button \"p\"", "58 62"},
        {"set the unboundedVScroll of group 1 to true\nset the vScroll of group 1 to -5", "the vScroll of group 1",
         "-5"},
        {"set the unboundedVScroll of group 1 to false", "the vScroll of group 1", "0"},
        {"set the vScrollbar of group 1 to true\nset the hScroll of group 1 to 999", "the hScroll of group 1", "54"},
    });
    stack->close();
    // On a closed stack the assignment raises no error, but the scroll stays at 54.
    run({{"set the hScroll of group 1 to 3", "the hScroll of group 1", "54"}});
}

TEST_F(ContainerProperties, OnlyAGroupOnACardIsABackground)
{
    run({
        {"set the backgroundBehavior of group 2 to true", "1", "error 721"},
        {"set the sharedBehavior of group 2 to true", "1", "error 721"},
        {"set the backgroundBehavior of group 1 to true", "the sharedGroupNames of me && the backgroundNames of me",
         "outer outer"},
    });
    // Now two cards show the group, so it can no longer give up being shared.
    stack->getCardByNumber(3)->newControl(*card.getControls()[1]);
    run({
        {"set the sharedBehavior of group 1 to false", "1", "error 722"},
        {"", "the cardNames of group 1", "one\nthree"},
    });
}

// The hilitedButton counts buttons from 1 in layer order, 0 clears the hilite, and names match
// regardless of case.
TEST_F(ContainerProperties, GroupsAnswerForTheirChildren)
{
    run({
        {"", "the controlNames of me", "lone\nouter\np\nq\ninner\nr"},
        {"", "the childControlNames of group 1", "p\nq\ninner"},
        {"", "the controlIds of group 2 is the id of button \"r\"", "true"},
        {"set the hilitedButton of group 1 to 2", "the hilitedButtonName of group 1", "q"},
        {"set the hilitedButtonName of group 1 to \"P\"", "the hilitedButton of group 1", "1"},
        {"set the id of button \"q\" to 70000\nset the hilitedButtonId of group 1 to 70000",
         "the hilitedButtonId of group 1", "70000"},
        {"set the hilitedButton of group 1 to 0", "the hilitedButtonId of group 1", "0"},
        {"set the enabled of group 1 to false", "the disabled of button \"r\"", "true"},
    });
}

// Layers count through nested groups: lone 1, outer 2, p 3, q 4, inner 5, r 6. "top" therefore
// means 6. A card number past the end, such as 10 with three cards, means the last.
TEST_F(ContainerProperties, LayersAndCardNumbersCanBeSet)
{
    run({
        {"set the layer of button \"lone\" to \"top\"", "the layer of button \"lone\"", "6"},
        {"set the layer of button \"p\" to 1", "1", "error 345"},
        {"set the layer of group 1 to \"middle\"", "1", "error 349"},
        {"set the number of card \"three\" to \"bottom\"", "the number of me", "2"},
        {"set the layer of me to 10", "the short name of last card", "one"},
    });
}

// The formattedRect encloses the controls: 16,16 comes from "outer" and 210,210 from the far
// corner of "lone". The inner try swallows the refusal, so the step reports the unchanged width.
TEST_F(ContainerProperties, ACardHasTheGeometryOfItsWindow)
{
    run({
        {"", "the rect of me && the formattedRect of me", "0,0,256,256 16,16,210,210"},
        {"try\nset the width of me to 5\ncatch tRefusal\nend try", "the width of me", "256"},
    });
}

// An effect can be set by one key and read as a whole array. Setting it to empty removes it, and
// its keys then read as empty.
TEST_F(ContainerProperties, ControlsHaveLayerModesAndEffects)
{
    run({
        {"set the layerMode of group 1 to \"dynamic\"", "the layerMode of group 1", "dynamic"},
        {"set the layerMode of group 1 to \"container\"", "1", "error 743"},
        {"set the dropShadow[\"size\"] of group 1 to 9\nget the dropShadow of group 1", "it[\"size\"]", "9"},
        {"set the dropShadow of group 1 to empty", "the dropShadow[\"size\"] of group 1", ""},
    });
}

} // namespace
