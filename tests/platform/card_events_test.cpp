// The road of the mouse and the keys from a window through the card to the controls, on the fake desktop.

#include "engine/controls/scrollbar/scrollbar.h"
#include "engine/core/defined_above/screen_device.h"
#include "engine/core/global_names.h"
#include "engine/core/input_state.h"
#include "engine/core/property_id.h"
#include "engine/core/settings/input.h"
#include "engine/core/settings/paint.h"
#include "engine/core/util/scoped_value.h"
#include "engine/drawing/fonts/font.h"
#include "engine/objects/cursor.h"
#include "engine/objects/deletion_pool.h"
#include "engine/objects/dispatcher.h"
#include "engine/objects/editing/selection_list.h"
#include "engine/objects/editing/undo_list.h"
#include "engine/objects/object_keys.h"
#include "engine/objects/stack/tooltip.h"
#include "platform/pending_messages.h"
#include "tests/support/engine_expressions.h"
#include "tests/support/engine_fake_backend.h"
#include "tests/support/test_objects.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

// The window's content lies at this point of the screen.
constexpr int16_t kLeft = 100;
constexpr int16_t kTop = 100;

class CardEvents : public testing::Test {
protected:
    CardEvents()
    {
        m_stack = &Vxdispatcher->addMainStack(std::make_unique<VxStack>());
        m_stack->setName(makeName("Events"));
        m_stack->setRect({kLeft, kTop, 300, 200});
        card = &m_stack->ensureCurrentCard();
        setScript(*card, logging("mouseDown", "\"card down\"") + logging("mouseUp", "\"card up\""));
        bottom = &addNamed("Bottom", {20, 20, 100, 60});
        top = &addNamed("Top", {80, 40, 100, 60});
        takeLog();
    }

    ~CardEvents() override
    {
        Vxtool = VxTool::Browse;
        Vxselected.clear(false);
        Vxdispatcher->destroyStack(*m_stack);
        Vxdefaultstack = Vxbasedefaultstack = Vxdispatcher->getHomeStack();
    }

    TestControl& addNamed(const std::string& name, VxRectangle rect)
    {
        TestControl& control = addControl(*card, name);
        control.setRect(rect);
        const std::string me = "the short name of me";
        setScript(control, logging("mouseDown", me + " && \"down\"") + logging("mouseUp", me + " && \"up\"") +
                               logging("mouseEnter", "\"enter\" && " + me) +
                               logging("mouseLeave", "\"leave\" && " + me));
        return control;
    }

    void open() { m_stack->openWindow(m_stack->getRect(), VxStackMode::TopLevel); }

    // A handler of "mouseDown" would keep the pointer tool from selecting.
    void openForEditing()
    {
        for (VxObject* object :
             {static_cast<VxObject*>(card), static_cast<VxObject*>(bottom), static_cast<VxObject*>(top)})
            setScript(*object, "on nothing\nend nothing");
        open();
        Vxtool = VxTool::Pointer;
    }

    // In card coordinates.
    void moveTo(int16_t x, int16_t y)
    {
        desktop->moveTo(kLeft + x, kTop + y);
        desktop.settle();
    }
    void click(int16_t x, int16_t y)
    {
        desktop->time += 10000;
        moveTo(x, y);
        desktop->click();
        desktop.settle();
    }
    // Far apart in time, so that no two presses make a double click.
    void drag(VxPoint from, VxPoint to)
    {
        desktop->time += 10000;
        moveTo(from.x, from.y);
        desktop->press();
        desktop.settle();
        moveTo(to.x, to.y);
        desktop->release();
        desktop.settle();
    }

    FakeDesktop desktop;
    VxCard* card = nullptr;
    TestControl* bottom = nullptr;
    TestControl* top = nullptr;

private:
    VxStack* m_stack = nullptr;
};

TEST_F(CardEvents, AClickReachesTheTopmostControlUnderTheMouse)
{
    open();
    click(100, 50);
    EXPECT_EQ(takeLog(), "enter Top Top down Top up ");
    click(30, 30);
    EXPECT_EQ(takeLog(), "leave Top enter Bottom Bottom down Bottom up ");
    click(250, 150);
    EXPECT_EQ(takeLog(), "leave Bottom card down card up ");
}

TEST_F(CardEvents, ADisabledControlLetsTheClickThroughUnderBrowse)
{
    open();
    top->setFlag(VxObjectFlags::Disabled, true);
    click(100, 50);
    EXPECT_EQ(takeLog(), "enter Bottom Bottom down Bottom up ");
    // The pointer tool selects what is disabled too.
    const VxScopedValue tool(Vxtool, VxTool::Pointer);
    EXPECT_EQ(&card->hitTest(100, 50), top);
}

TEST_F(CardEvents, WhatAHandlerChangesIsRedrawn)
{
    setScript(*card, "on mouseUp\nset the backColor of me to \"red\"\nend mouseUp");
    open();
    desktop.settle();
    click(250, 150);
    EXPECT_EQ(FakeDesktop::windowOf(*card->getStack()).pixelAt(250, 150), 0xFFFF0000u);
}

TEST_F(CardEvents, ThePointerToolSelectsMovesAndUndoes)
{
    openForEditing();
    drag({40, 30}, {60, 50});
    EXPECT_TRUE(Vxselected.contains(*bottom));
    EXPECT_FALSE(Vxselected.contains(*top));
    EXPECT_EQ(bottom->getRect(), (VxRectangle{40, 40, 100, 60}));

    ASSERT_TRUE(Vxundos.undo());
    EXPECT_EQ(bottom->getRect(), (VxRectangle{20, 20, 100, 60}));
    ASSERT_TRUE(Vxundos.undo());
    EXPECT_EQ(bottom->getRect(), (VxRectangle{40, 40, 100, 60}));

    // A move that ends where it began records nothing.
    Vxundos.clear();
    click(60, 50);
    EXPECT_TRUE(Vxundos.isEmpty());
}

TEST_F(CardEvents, AHandleResizesAndUndoSwapsTheRectangles)
{
    openForEditing();
    click(30, 30);
    ASSERT_TRUE(Vxselected.contains(*bottom));
    // The bottom right handle, which a press keeps on the control although it lies outside.
    drag({120, 80}, {140, 100});
    EXPECT_EQ(bottom->getRect(), (VxRectangle{20, 20, 120, 80}));
    ASSERT_TRUE(Vxundos.undo());
    EXPECT_EQ(bottom->getRect(), (VxRectangle{20, 20, 100, 60}));
}

TEST_F(CardEvents, TheRubberBandSelectsWhatItTouches)
{
    openForEditing();
    drag({10, 190}, {50, 5});
    EXPECT_TRUE(Vxselected.contains(*bottom));
    EXPECT_FALSE(Vxselected.contains(*top));
    drag({10, 190}, {90, 5});
    EXPECT_TRUE(Vxselected.contains(*bottom));
    EXPECT_TRUE(Vxselected.contains(*top));
    // A click on the card's background, without shift, empties the selection.
    click(290, 190);
    EXPECT_TRUE(Vxselected.isEmpty());
}

TEST_F(CardEvents, TabMovesTheFocusAmongTheControlsThatTakeIt)
{
    open();
    for (TestControl* control : {bottom, top})
        control->setFlag(VxObjectFlags::TraversalOn, true);
    EXPECT_TRUE(card->focusNext(false));
    EXPECT_EQ(card->getFocusedControl(), bottom);
    EXPECT_TRUE(card->focusNext(false));
    EXPECT_EQ(card->getFocusedControl(), top);
    EXPECT_TRUE(card->focusNext(false));
    EXPECT_EQ(card->getFocusedControl(), bottom);
    EXPECT_TRUE(card->focusPrevious(false));
    EXPECT_EQ(card->getFocusedControl(), top);
}

// The card's focus is on the group; the group passes it from one of its controls to the other.
TEST_F(CardEvents, TheFocusMovesBetweenTheControlsOfOneGroup)
{
    VxGroup& group = addGroup(*card, "Panel");
    TestControl& first = addControl(group, "First");
    TestControl& second = addControl(group, "Second");
    first.setRect({200, 120, 40, 20});
    second.setRect({200, 150, 40, 20});
    for (VxObject* object :
         {static_cast<VxObject*>(&group), static_cast<VxObject*>(&first), static_cast<VxObject*>(&second)})
        object->setFlag(VxObjectFlags::TraversalOn, true);
    group.refit(false);
    open();
    for (TestControl* control : {&first, &second, &first, &first}) {
        card->setKeyboardFocus(*control);
        EXPECT_EQ(card->getFocusedControl(), control);
        EXPECT_TRUE(control->getState(VxObjectState::KeyboardFocus));
        EXPECT_FALSE((control == &first ? second : first).getState(VxObjectState::KeyboardFocus));
    }
}

TEST_F(CardEvents, ScriptsClickAndTypeAsTheUserWould)
{
    setScript(*card, "on doIt\nclick at 30,30\ntype \"ab\" & return\nend doIt\n" +
                         logging("keyDown", "\"key\" && param(1)") + logging("returnKey", "\"return\""));
    open();
    card->sendMessage(makeName("doIt"));
    EXPECT_EQ(takeLog(), "enter Bottom Bottom down Bottom up key a key b return ");
}

TEST_F(CardEvents, AScaledStackHasALargerWindowAndTheMouseMapsBack)
{
    card->getStack()->windowSettings().scaleFactor = 2;
    open();
    EXPECT_EQ(card->getStack()->getView().window, (VxRectangle{2 * kLeft, 2 * kTop, 600, 400}));
    desktop->time += 10000;
    desktop->moveTo(2 * kLeft + 60, 2 * kTop + 60);
    desktop->click();
    desktop.settle();
    EXPECT_EQ(takeLog(), "enter Bottom Bottom down Bottom up ");
    EXPECT_EQ(card->getStack()->getRect(), (VxRectangle{kLeft, kTop, 300, 200}));
}

TEST_F(CardEvents, TheTooltipOfTheControlUnderTheMouseOpensAfterTheDelay)
{
    const VxScopedValue delay(Vxtooltipdelay, uint16_t{1});
    top->setTooltip(VxStringFromNative("one\ntwo\nthree"));
    open();
    card->getStack()->focusIn();
    moveTo(100, 50);
    moveTo(101, 50);
    Vxscreen->wait(0.05, true, false);
    ASSERT_TRUE(Vxtooltip->isOpen());
    const std::shared_ptr<VxFont> font = VxFontCreate(VxNames::Helvetica, 0, 12);
    const int32_t line = static_cast<int32_t>(VxFontGetAscent(font.get()) + VxFontGetDescent(font.get()) + 3);
    EXPECT_EQ(Vxtooltip->getRect().height, 3 * line);
    EXPECT_EQ(Vxtooltip->getRect().width, VxFontMeasureText(font.get(), VxStringFromNative("three")) + 8);

    // It stays away once it has timed out, until it is given a text anew.
    Vxtooltip->timer(VxNames::Internal2, {});
    EXPECT_FALSE(Vxtooltip->isOpen());
    moveTo(102, 50);
    Vxscreen->wait(0.05, true, false);
    EXPECT_FALSE(Vxtooltip->isOpen());
    Vxtooltip->clearTip();
}

// A tip needs a delay other than 0 and a stack that has the focus; a new text reshapes an open tip at once.
TEST_F(CardEvents, ATooltipNeedsADelayAndTheFocusAndFollowsItsText)
{
    top->setTooltip(VxStringFromNative("tip"));
    open();
    const auto restOnTop = [&](int16_t x) {
        moveTo(x, 50);
        moveTo(x + 1, 50);
        Vxscreen->wait(0.05, true, false);
        return Vxtooltip->isOpen();
    };
    {
        const VxScopedValue delay(Vxtooltipdelay, uint16_t{1});
        EXPECT_FALSE(restOnTop(100)) << "The stack has no focus";
        moveTo(290, 190);
    }
    card->getStack()->focusIn();
    {
        const VxScopedValue delay(Vxtooltipdelay, uint16_t{0});
        EXPECT_FALSE(restOnTop(110));
        moveTo(290, 190);
    }
    const VxScopedValue delay(Vxtooltipdelay, uint16_t{1});
    ASSERT_TRUE(restOnTop(120));
    // The pointer has not moved since the tip opened, and the tip is already on its way out.
    const size_t pending = Vxscreen->pendingMessages().size();
    Vxscreen->cancelMessageObject(*Vxtooltip, VxNames::Internal2);
    EXPECT_EQ(Vxscreen->pendingMessages().size() + 1, pending);
    const int32_t oneLine = Vxtooltip->getRect().height;
    Vxtooltip->setTip(VxStringFromNative("one\ntwo"));
    EXPECT_TRUE(Vxtooltip->isOpen());
    EXPECT_EQ(Vxtooltip->getRect().height, 2 * oneLine);
    Vxtooltip->clearTip();
}

// Only an editable stack shows the tool's cursor, and the pointer acts as browse over what cannot be selected. The
// I-beam stays for as long as any text that asked for it.
TEST_F(CardEvents, TheCursorFollowsTheEffectiveToolAndTheIbeam)
{
    VxStack& stack = *card->getStack();
    VxGroup& locked = addGroup(*card, "Locked");
    TestControl& inside = addControl(locked, "Inside");
    locked.setExtraFlag(VxExtraFlags::CantSelect, true);
    // The standard cursors, which only a real start-up makes, for as long as the test runs.
    const struct StandardCursors {
        StandardCursors() { Vxscreen->resetSystemSettings(); }
        ~StandardCursors()
        {
            Vxdispatcher->forgetStandardCursors();
            for (VxPlatformCursor*& cursor : Vxcursors)
                Vxscreen->destroyCursor(std::exchange(cursor, nullptr));
        }
    } cursors;
    open();
    constexpr uint32_t kCreating = 13, kBrowsing = 8;
    ASSERT_NE(Vxcursors[kCreating], Vxcursors[kBrowsing]);
    ASSERT_NE(Vxcursors[kVxIbeamCursorId], Vxcursors[kBrowsing]);
    const VxScopedValue tool(Vxtool, VxTool::Button);
    EXPECT_EQ(stack.getToolCursor(), Vxcursors[kCreating]);

    Vxtool = VxTool::Pointer;
    EXPECT_EQ(stack.getEffectiveTool(*bottom), VxTool::Pointer);
    EXPECT_EQ(stack.getEffectiveTool(inside), VxTool::Browse);
    EXPECT_EQ(stack.getToolCursor(), Vxcursors[kVxArrowCursorId]);

    Vxtool = VxTool::Browse;
    stack.setIbeamCursor();
    stack.setIbeamCursor();
    stack.clearIbeamCursor();
    EXPECT_EQ(stack.getToolCursor(), Vxcursors[kVxIbeamCursorId]);
    stack.clearIbeamCursor();
    stack.clearIbeamCursor();
    EXPECT_EQ(Vxibeamdepth, 0u);
    EXPECT_EQ(stack.getToolCursor(), Vxcursors[kBrowsing]);

    Vxtool = VxTool::Button;
    ASSERT_TRUE(stack.openWindow(stack.getRect(), VxStackMode::Palette));
    EXPECT_EQ(stack.getEffectiveTool(*bottom), VxTool::Browse);
    EXPECT_EQ(stack.getToolCursor(), Vxcursors[kBrowsing]);
    stack.close();
}

// Shift keeps the shape that the control had, Option makes it square, and centring moves both edges.
TEST_F(CardEvents, ResizingWithModifiersKeepsShapesAndCentres)
{
    openForEditing();
    const struct {
        uint16_t modifiers;
        bool centered;
        VxRectangle rect;
    } cases[] = {
        // The grid of 4 takes the bottom edge from 110 to 112.
        {0, false, {20, 20, 140, 92}},
        {VxModifiers::Shift, false, {20, 20, 140, 84}},
        {VxModifiers::Option, false, {20, 20, 92, 92}},
        {0, true, {-20, -12, 180, 124}},
    };
    for (const auto& expected : cases) {
        bottom->setRect({20, 20, 100, 60});
        Vxselected.selectOnly(*bottom);
        const VxScopedValue centered(Vxcentered, expected.centered);
        moveTo(250, 180);
        moveTo(120, 80);
        desktop->time += 10000;
        desktop->press();
        desktop.settle();
        Vxmodifierstate = expected.modifiers;
        bottom->mouseMove(160, 110);
        bottom->mouseUp(1, false);
        desktop->release();
        desktop.settle();
        Vxmodifierstate = 0;
        EXPECT_EQ(bottom->getRect(), expected.rect) << expected.modifiers << " " << expected.centered;
    }
}

// A deleted control lives on in its undo step, and goes through the deletion pool once the step is dropped.
TEST_F(CardEvents, DeletingTheSelectionCanBeUndoneUntilTheStepIsDropped)
{
    open();
    bool destroyed = false;
    bottom->destroyed = &destroyed;
    Vxselected.add(*bottom, false);
    ASSERT_TRUE(Vxselected.deleteSelected());
    EXPECT_FALSE(card->hasControlId(bottom->getId()));

    ASSERT_TRUE(Vxundos.undo());
    EXPECT_TRUE(card->hasControlId(bottom->getId()));
    EXPECT_EQ(card->getLayerOf(*bottom), 1u);
    ASSERT_TRUE(Vxundos.undo());
    EXPECT_FALSE(card->hasControlId(bottom->getId()));

    Vxundos.clear();
    VxDeletionPoolDrain();
    EXPECT_TRUE(destroyed);
    bottom = nullptr;
}

TEST_F(CardEvents, APopupStackIsTheMenuOfTheObjectThatWasPressed)
{
    VxStack& menu = Vxdispatcher->addMainStack(std::make_unique<VxStack>());
    menu.setName(makeName("Menu"));
    menu.setRect({0, 0, 80, 60});
    setScript(*bottom, "on mouseDown\npopup stack \"Menu\"\nend mouseDown");
    open();
    desktop->time += 10000;
    moveTo(30, 30);
    desktop->press();
    desktop.settle();
    EXPECT_TRUE(menu.isOpen());
    EXPECT_EQ(Vxopenmenustack.get(), &menu);
    EXPECT_TRUE(bottom->getState(VxObjectState::MenuOpen));
    desktop->release();
    desktop.settle();
    // A release where the menu opened leaves it open; a press outside every menu closes it.
    EXPECT_TRUE(menu.isOpen());
    moveTo(290, 190);
    desktop->time += 10000;
    desktop->press();
    desktop.settle();
    EXPECT_FALSE(menu.isOpen());
    EXPECT_FALSE(Vxopenmenustack);
    desktop->release();
    desktop.settle();
    Vxdispatcher->destroyStack(menu);
}

TEST_F(CardEvents, ScriptsAskWhereTheMouseAndTheScreenAre)
{
    open();
    // In the coordinates of the default stack.
    Vxdefaultstack = card->getStack();
    moveTo(40, 30);
    EXPECT_EQ(evaluate("the mouseLoc & \"|\" & the mouseStack & \"|\" & the mouseControl"), "40,30|Events|control 1");
    EXPECT_EQ(evaluate("the screenRect & \"|\" & the working screenRect & \"|\" & the screenLoc"),
              "0,0,1000,800|0,0,1000,800|500,400");
    click(100, 50);
    EXPECT_EQ(evaluate("the clickLoc && the shiftKey"), "100,50 up");
    EXPECT_EQ(evaluate("globalLoc(\"10,20\") && localLoc(\"110,120\") && the controlAtLoc of \"30,30\""),
              "110,120 10,20 control 1");
    EXPECT_EQ(evaluate("the short name of the topStack && line 1 of the openStacks"), "Events Events");
    EXPECT_EQ(evaluate("within(button \"Top\", \"80,40\") && within(button \"Top\", \"180,40\")"), "true false");
    EXPECT_EQ(evaluate("intersect(button \"Top\", button \"Bottom\") && intersect(button 1, button 2, \"Bounds\")"),
              "true true");
    EXPECT_EQ(evaluate("intersect(button 1, button 2, \"some\")"), "error 748");
}

// Every handler here passes its message, so that the key goes on to whatever comes next.
TEST_F(CardEvents, AKeySendsItsMessagesInOrder)
{
    std::string script;
    for (const char* message : {"rawKeyDown", "keyDown", "functionKey", "help", "cutKey", "deleteKey", "copyKey",
                                "pasteKey", "commandKeyDown", "returnKey"})
        script += logging(message, std::string("\"") + message + "\" && param(1)", std::string("pass ") + message);
    setScript(*card, script);
    open();
    const struct {
        VxStringRef text;
        uint32_t key;
        uint16_t modifiers;
        const char* log;
    } cases[] = {
        {VxSTR("a"), 'a', 0, "rawKeyDown 97 keyDown a "},
        {kVxEmptyString, VxKeys::F1, 0, "rawKeyDown 65470 functionKey 1 help  "},
        {kVxEmptyString, VxKeys::Delete, VxModifiers::Shift, "rawKeyDown 65535 cutKey  "},
        {kVxEmptyString, VxKeys::Delete, 0, "rawKeyDown 65535 deleteKey  "},
        {kVxEmptyString, VxKeys::Insert, 0, "rawKeyDown 65379 "},
        {kVxEmptyString, VxKeys::Insert, VxModifiers::Shift, "rawKeyDown 65379 pasteKey  "},
        {VxSTR("c"), 'c', VxModifiers::Command, "rawKeyDown 99 commandKeyDown c copyKey  "},
        {kVxEmptyString, VxKeys::Return, 0, "rawKeyDown 65293 returnKey  "},
    };
    for (const auto& expected : cases) {
        Vxmodifierstate = expected.modifiers;
        card->keyDown(expected.text, expected.key);
        Vxmodifierstate = 0;
        EXPECT_EQ(takeLog(), expected.log) << expected.key;
    }
    // Without the editing shortcuts, Command-C is only a command key.
    const VxScopedValue emacs(Vxemacskeybindings, true);
    Vxmodifierstate = VxModifiers::Command;
    card->keyDown(VxSTR("c"), 'c');
    Vxmodifierstate = 0;
    EXPECT_EQ(takeLog(), "rawKeyDown 99 commandKeyDown c ");
}

TEST_F(CardEvents, AClickInAGroupReachesTheChildUnderTheMouse)
{
    VxGroup& group = addGroup(*card, "Panel");
    TestControl& inner = addControl(group, "Inner");
    inner.setRect({200, 120, 40, 40});
    setScript(inner, logging("mouseDown", "\"inner down\"") + logging("mouseUp", "\"inner up\"") +
                         logging("mouseEnter", "\"enter inner\""));
    group.refit(false);
    open();
    click(210, 130);
    EXPECT_EQ(takeLog(), "enter inner inner down inner up ");
    EXPECT_EQ(card->getMouseControl(), &inner);
}

// Going forwards, a card on which no control takes the focus has it itself; going backwards it hears nothing.
TEST_F(CardEvents, WithoutATakerOnlyTabbingForwardsTellsTheCard)
{
    setScript(*card, logging("focusIn", "\"focusIn\""));
    open();
    takeLog();
    EXPECT_TRUE(card->focusNext(false));
    EXPECT_EQ(takeLog(), "focusIn ");
    EXPECT_TRUE(card->focusPrevious(false));
    EXPECT_EQ(takeLog(), "");
    EXPECT_EQ(card->getFocusedControl(), nullptr);
}

TEST_F(CardEvents, OtherButtonsAndDoubleClicksReachTheCardWithTheirNumbers)
{
    setScript(*card, logging("mouseDown", "\"down\" && param(1)") + logging("mouseUp", "\"up\" && param(1)") +
                         logging("mouseDoubleDown", "\"double down\" && param(1)") +
                         logging("mouseDoubleUp", "\"double up\" && param(1)"));
    open();
    desktop->time += 10000;
    moveTo(250, 150);
    desktop->click(2);
    desktop.settle();
    EXPECT_EQ(takeLog(), "down 3 up 3 ");
    desktop->time += 10000;
    desktop->click();
    desktop->click();
    desktop.settle();
    EXPECT_EQ(takeLog(), "down 1 up 1 double down 1 double up 1 ");
}

// Under the pointer tool a double click on the card selects it.
TEST_F(CardEvents, APointerDoubleClickSelectsTheCard)
{
    openForEditing();
    desktop->time += 10000;
    moveTo(250, 150);
    desktop->click();
    desktop->click();
    desktop.settle();
    EXPECT_TRUE(Vxselected.contains(*card));
    EXPECT_FALSE(Vxselected.contains(*bottom));
}

TEST_F(CardEvents, ACreationToolMakesAControlThatFollowsThePointer)
{
    setScript(*card, logging("newButton", "\"new\" && the short name of the target"));
    open();
    Vxtool = VxTool::Button;
    const size_t before = card->getControls().size();
    // On the grid, which is on with 4 pixels.
    drag({200, 100}, {240, 128});
    ASSERT_EQ(card->getControls().size(), before + 1);
    const VxControl& made = *card->getControls().back();
    EXPECT_EQ(made.getType(), VxObjectType::Button);
    EXPECT_EQ(made.getRect().x, 200);
    EXPECT_EQ(made.getRect().y, 100);
    EXPECT_EQ(made.getRect().right(), 240);
    EXPECT_EQ(made.getRect().bottom(), 128);
    EXPECT_THAT(takeLog(), testing::StartsWith("new "));
}

// Painting starts in a new image as large as the card, but only on a card that has no image yet.
TEST_F(CardEvents, APaintToolMakesAnImageOnlyOnACardWithout)
{
    open();
    Vxtool = VxTool::Pencil;
    const size_t before = card->getControls().size();
    click(250, 150);
    ASSERT_EQ(card->getControls().size(), before + 1);
    VxControl& made = *card->getControls().back();
    EXPECT_EQ(made.getType(), VxObjectType::Image);
    EXPECT_EQ(made.getRect(), card->getRect());
    // The image covers the card, and would take the next click: hidden, it lets it through to the card.
    made.setFlag(VxObjectFlags::Visible, false);
    click(250, 150);
    EXPECT_EQ(card->getControls().size(), before + 1);
}

TEST_F(CardEvents, AButtonMovedWithThePointerToolEndsItsGesture)
{
    setScript(*card, "on makeIt\ncreate button \"Moved\"\nset the rect of it to 152,100,212,130\nend makeIt\n" +
                         logging("moveControl", "\"moved\" && the short name of the target") +
                         logging("mouseUp", "\"up\" && the short name of the target"));
    open();
    card->sendMessage(makeName("makeIt"));
    VxControl& button = *card->getControls().back();
    ASSERT_EQ(button.getType(), VxObjectType::Button);
    takeLog();
    Vxtool = VxTool::Pointer;
    drag({160, 110}, {180, 122});
    EXPECT_EQ(button.getRect(), (VxRectangle{172, 112, 60, 30}));
    EXPECT_EQ(takeLog(), "moved Moved up Moved ");
    EXPECT_FALSE(button.getState(VxObjectState::Moving));
}

// Three buttons made by script, grouped: radio buttons R1 and R2 and a check box C.
class GroupBehaviours : public CardEvents {
protected:
    GroupBehaviours()
    {
        setScript(*card, "on makeThem\n"
                         "repeat for each item tName in \"R1,R2,C\"\n"
                         "create button tName\n"
                         "if tName is \"C\" then set the style of it to \"checkBox\"\n"
                         "else set the style of it to \"radioButton\"\n"
                         "set the traversalOn of it to true\n"
                         "add 30 to tTop\nset the rect of it to 20,90 + tTop,80,110 + tTop\n"
                         "end repeat\n"
                         "group button \"R1\" and button \"R2\" and button \"C\"\nend makeThem\n"
                         "on windowsLook\nset the lookAndFeel to \"Windows 95\"\nend windowsLook\n"
                         "on nativeLook\nset the lookAndFeel to \"Appearance Manager\"\nend nativeLook\n" +
                             logging("report", "the hilite of button \"R1\" && the hilite of button \"R2\" && "
                                               "the hilite of button \"C\""));
        open();
        card->sendMessage(makeName("makeThem"));
        group = VxAsGroup(card->getControls().back());
        takeLog();
    }

    std::string hilites()
    {
        card->sendMessage(makeName("report"));
        return takeLog();
    }

    VxGroup* group = nullptr;
};

// With radioBehavior, which a new group has, a click on one radio button of the group turns the other one off; the
// check box is left as it is.
TEST_F(GroupBehaviours, AClickedRadioButtonTurnsTheOtherOff)
{
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->getFlag(VxGroupFlags::RadioBehavior));
    click(30, 185);
    click(30, 125);
    EXPECT_EQ(hilites(), "true false true ");
    click(30, 155);
    EXPECT_EQ(hilites(), "false true true ");
}

// The arrow keys go through the cards in any window up to a sheet, but not in a menu, nor when navigationArrows is
// off; with Command they go to the first or the last card.
TEST_F(CardEvents, ArrowKeysGoToOtherCardsOutsideMenus)
{
    VxStack& stack = *card->getStack();
    addCard(stack, "second");
    VxCard& last = addCard(stack, "last");
    const auto press = [&](uint32_t key, uint16_t modifiers) {
        const VxScopedValue held(Vxmodifierstate, modifiers);
        return stack.keyDown(kVxEmptyString, key);
    };
    const auto current = [&] { return shortName(stack.getCurrentCard()); };

    ASSERT_TRUE(stack.openWindow(stack.getRect(), VxStackMode::Palette));
    EXPECT_TRUE(press(VxKeys::Right, VxModifiers::Command));
    EXPECT_EQ(current(), "last");
    EXPECT_TRUE(press(VxKeys::Left, 0));
    EXPECT_EQ(current(), "second");
    {
        const VxScopedValue off(Vxnavigationarrows, false);
        EXPECT_FALSE(press(VxKeys::Right, 0));
        EXPECT_EQ(current(), "second");
    }
    EXPECT_TRUE(press(VxKeys::Left, VxModifiers::Command));
    EXPECT_EQ(stack.getCurrentCard(), card);

    ASSERT_TRUE(stack.openWindow(stack.getRect(), VxStackMode::Pulldown));
    EXPECT_EQ(stack.getWindowMode(), VxStackMode::Pulldown);
    EXPECT_FALSE(press(VxKeys::Right, VxModifiers::Command));
    EXPECT_NE(stack.getCurrentCard(), &last);
    stack.close();
}

// In a tab group the arrow keys move the focus among the group's controls, round at either end. Under the native
// look buttons take no focus, as on the desktop whose look it follows.
TEST_F(GroupBehaviours, ArrowsKeepTheFocusInATabGroup)
{
    ASSERT_NE(group, nullptr);
    card->sendMessage(makeName("windowsLook"));
    group->setFlag(VxGroupFlags::TabGroupBehavior, true);
    group->setFlag(VxObjectFlags::TraversalOn, true);
    ASSERT_TRUE(card->focusNext(true));
    EXPECT_EQ(shortName(card->getFocusedControl()), "R1");
    for (const char* expected : {"R2", "C", "R1"}) {
        card->keyDown(kVxEmptyString, VxKeys::Right);
        EXPECT_EQ(shortName(card->getFocusedControl()), expected);
    }
    card->keyDown(kVxEmptyString, VxKeys::Up);
    EXPECT_EQ(shortName(card->getFocusedControl()), "C");
    card->sendMessage(makeName("nativeLook"));
}

// A radio button that the keys work turns the other one of its group off, as a click does.
TEST_F(GroupBehaviours, ARadioButtonWorkedByTheKeysTurnsTheOtherOff)
{
    ASSERT_NE(group, nullptr);
    card->sendMessage(makeName("windowsLook"));
    click(30, 155);
    EXPECT_EQ(hilites(), "false true false ");
    ASSERT_TRUE(card->focusNext(true));
    ASSERT_EQ(shortName(card->getFocusedControl()), "R1");
    card->keyDown(VxSTR(" "), ' ');
    EXPECT_EQ(hilites(), "true false false ");
    card->sendMessage(makeName("nativeLook"));
}

// While the pointer rests on a control that handles it, "mouseWithin" comes at the idle rate; it stops when the
// pointer leaves.
TEST_F(CardEvents, MouseWithinComesWhileThePointerStaysInside)
{
    const VxScopedValue rate(Vxidlerate, uint32_t{1});
    setScript(*top, logging("mouseWithin", "\"within\""));
    open();
    moveTo(100, 50);
    Vxscreen->wait(0.05, true, false);
    EXPECT_THAT(takeLog(), testing::StartsWith("within within "));
    moveTo(250, 150);
    Vxscreen->wait(0.05, true, false);
    takeLog();
    Vxscreen->wait(0.05, true, false);
    EXPECT_EQ(takeLog(), "");
}

TEST_F(CardEvents, MouseStillDownComesWhileTheButtonIsHeld)
{
    const VxScopedValue rate(Vxidlerate, uint32_t{1});
    setScript(*top, logging("mouseStillDown", "\"still\""));
    open();
    moveTo(100, 50);
    desktop->time += 10000;
    desktop->press();
    desktop.settle();
    Vxscreen->wait(0.05, true, false);
    EXPECT_THAT(takeLog(), testing::StartsWith("card down still still "));
    desktop->release();
    desktop.settle();
    takeLog();
    Vxscreen->wait(0.05, true, false);
    EXPECT_EQ(takeLog(), "");
}

// A held arrow steps again each time its repetition comes due, but not once the release has come: on a busy machine
// that release may still wait behind the repetition, and a click then stepped twice.
TEST_F(CardEvents, AHeldArrowStopsRepeatingOnceItsReleaseHasCome)
{
    VxScrollbar& bar = attach(*card, std::make_unique<VxScrollbar>(), "Bar");
    bar.setRect({260, 20, 16, 150});
    EXPECT_TRUE(bar.setPropertyFromText(VxPropertyId::EndValue, VxStringFromUTF8("100")));
    EXPECT_TRUE(bar.setPropertyFromText(VxPropertyId::ThumbSize, VxStringFromUTF8("16")));
    EXPECT_TRUE(bar.setPropertyFromText(VxPropertyId::ThumbPosition, VxStringFromUTF8("50")));
    setScript(bar, logging("scrollbarDrag", "param(1)") + "on mouseDown\nend mouseDown\non mouseUp\nend mouseUp\n");
    open();
    moveTo(268, 22);
    desktop->time += 10000;
    desktop->press();
    desktop.settle();
    ASSERT_TRUE(bar.getState(VxObjectState::MousePressed));
    ASSERT_EQ(bar.pressMode(), VxScrollbarMode::LineBack);
    EXPECT_EQ(takeLog(), "49 ");
    bar.timer(VxNames::Internal2, {});
    EXPECT_EQ(takeLog(), "48 ");

    desktop->release();
    bar.timer(VxNames::Internal2, {});
    EXPECT_EQ(takeLog(), "");
    desktop.settle();
    EXPECT_FALSE(bar.getState(VxObjectState::MousePressed));
    EXPECT_EQ(bar.queryThumbPosition(), 48);
}

// A control that grabs the mouse follows it until the release, which it hears as "mouseUp".
TEST_F(CardEvents, AGrabbedControlFollowsTheMouse)
{
    setScript(*top, "on mouseDown\ngrab me\nend mouseDown\n" + logging("mouseUp", "\"up\" && param(1)"));
    open();
    drag({90, 50}, {110, 70});
    EXPECT_EQ(top->getRect(), (VxRectangle{100, 60, 100, 60}));
    EXPECT_EQ(takeLog(), "up 1 ");
    EXPECT_FALSE(top->getState(VxControlState::Grabbed));
}

// Space, Return and Enter work a focused control as a click would, unless a handler took the key.
TEST_F(CardEvents, KeysThatClickAFocusedControl)
{
    bottom->setFlag(VxObjectFlags::TraversalOn, true);
    setScript(*bottom, logging("mouseUp", "\"up\" && param(1)"));
    open();
    ASSERT_TRUE(card->focusNext(true));
    ASSERT_EQ(card->getFocusedControl(), bottom);
    for (const uint32_t key : {uint32_t{' '}, VxKeys::Return, VxKeys::KeypadEnter}) {
        card->keyDown(key == ' ' ? VxSTR(" ") : kVxEmptyString, key);
        EXPECT_EQ(takeLog(), "up 1 ") << key;
    }
    card->keyDown(VxSTR("a"), 'a');
    EXPECT_EQ(takeLog(), "");
    setScript(*bottom, logging("mouseUp", "\"up\" && param(1)") + logging("keyDown", "\"key\""));
    card->keyDown(VxSTR(" "), ' ');
    EXPECT_EQ(takeLog(), "key ");
}

// "objectSelectionEnded" follows only a drag that selected something; in surround mode the band must enclose.
TEST_F(CardEvents, TheRubberBandTellsTheCardAndCanAskToEnclose)
{
    openForEditing();
    setScript(*card, logging("objectSelectionStarted", "\"started\"") + logging("objectSelectionEnded", "\"ended\""));
    drag({200, 150}, {250, 190});
    EXPECT_EQ(takeLog(), "");
    drag({10, 190}, {50, 5});
    EXPECT_EQ(takeLog(), "started ended ");

    const VxScopedValue surround(Vxselectionmode, VxSelectionMode::Surround);
    drag({10, 190}, {110, 5});
    EXPECT_FALSE(Vxselected.contains(*bottom));
    drag({10, 190}, {130, 5});
    EXPECT_TRUE(Vxselected.contains(*bottom));
    EXPECT_FALSE(Vxselected.contains(*top));
}

// Between its controls a group lets the click through to the card; only an opaque one is hit there, as the
// control at that point.
TEST_F(CardEvents, BetweenItsControlsAGroupIsHitOnlyWhenOpaque)
{
    VxGroup& group = addGroup(*card, "Panel");
    TestControl& inner = addControl(group, "Inner");
    inner.setRect({200, 120, 20, 20});
    TestControl& other = addControl(group, "Other");
    other.setRect({260, 160, 20, 20});
    setScript(group, logging("mouseDown", "\"group down\""));
    group.refit(false);
    open();
    click(240, 150);
    EXPECT_EQ(takeLog(), "card down card up ");
    EXPECT_EQ(&card->hitTest(240, 150), card);
    EXPECT_EQ(&card->hitTest(205, 125), &inner);
    group.setFlag(VxObjectFlags::Opaque, true);
    click(241, 150);
    EXPECT_EQ(takeLog(), "card down card up ");
    EXPECT_EQ(&card->hitTest(240, 150), &group);
}

// Hiding the control under the pointer hands the pointer to the control below it.
TEST_F(CardEvents, HidingTheControlUnderThePointerEntersTheOneBelow)
{
    setScript(*card, "on hideTop\nhide button \"Top\"\nend hideTop");
    open();
    moveTo(90, 50);
    EXPECT_EQ(takeLog(), "enter Top ");
    card->sendMessage(makeName("hideTop"));
    EXPECT_EQ(takeLog(), "leave Top enter Bottom ");

    // And a control that had the keyboard focus loses it.
    bottom->setFlag(VxObjectFlags::TraversalOn, true);
    card->setKeyboardFocus(*bottom);
    ASSERT_EQ(card->getFocusedControl(), bottom);
    setScript(*card, "on hideBottom\nhide button \"Bottom\"\nend hideBottom");
    card->sendMessage(makeName("hideBottom"));
    EXPECT_EQ(card->getFocusedControl(), nullptr);
    EXPECT_FALSE(bottom->getState(VxObjectState::KeyboardFocus));
}

// A pressed control that no longer wants the mouse, here because it hid itself, lets the card have the moves: the
// one that follows the hiding as well as the user's.
TEST_F(CardEvents, MovesGoToTheCardWhenThePressedControlLetsGo)
{
    setScript(*top, "on mouseDown\nhide me\nend mouseDown\n");
    setScript(*card, logging("mouseMove", "word 1 of the name of the target && param(1) & comma & param(2)"));
    open();
    desktop->time += 10000;
    moveTo(150, 90);
    takeLog();
    desktop->press();
    desktop.settle();
    moveTo(160, 95);
    EXPECT_EQ(takeLog(), "card 150,90 card 160,95 ");
    desktop->release();
    desktop.settle();
}

} // namespace
