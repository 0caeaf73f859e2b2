/*
 * Drives text fields through keys, mouse presses, timer ticks and composition calls, then checks
 * the text, the selection and the messages their scripts logged. Presses take only a button, so
 * the position has to be in Vxmousex and Vxmousey beforehand, just as key modifiers are read from
 * Vxmodifierstate. These globals, the undo list and the log outlive a single call: tests set them
 * before acting, and takeLog also empties the log, so each check sees only what came after the one
 * before. Indexes count a paragraph break as one character.
 */
#include "engine/core/global_names.h"
#include "engine/core/input_state.h"
#include "engine/core/property_id.h"
#include "engine/objects/current_controls.h"
#include "engine/objects/cursor.h"
#include "engine/objects/editing/undo_list.h"
#include "engine/objects/object_globals.h"
#include "tests/support/test_text.h"

#include <gtest/gtest.h>

namespace {

// X11 keysym values. Printable keys are sent as their plain character code instead.
constexpr uint32_t kBackspace = 0xFF08;
constexpr uint32_t kReturn = 0xFF0D;
constexpr uint32_t kLeft = 0xFF51;
constexpr uint32_t kRight = 0xFF53;
constexpr uint32_t kUp = 0xFF52;
constexpr uint32_t kDown = 0xFF54;
constexpr uint32_t kEnd = 0xFF57;
constexpr uint32_t kHome = 0xFF50;

// A focused field with the caret at the index.
class EditedField : public TestField {
public:
    // The undo list is cleared last, so that nothing done while setting up can be undone by a
    // test.
    explicit EditedField(std::string_view text, uint32_t caret = 0)
    {
        show(text);
        EXPECT_TRUE((*this)->requestFocus());
        select(caret, caret);
        Vxundos.clear();
    }
    // The modifier state is global; a test that stops early at a failed ASSERT would otherwise
    // pass its modifiers on to the next one.
    ~EditedField() { Vxmodifierstate = 0; }

    void select(uint32_t start, uint32_t end) const { EXPECT_TRUE((*this)->setSelection({start, end}, true, true)); }
    // Sends one key press per byte, so the text has to be ASCII: a longer UTF-8 sequence would be
    // torn into invalid pieces.
    void type(std::string_view text) const
    {
        for (const char character : text)
            (*this)->keyDown(VxStringFromUTF8(std::string(1, character)), uint8_t(character));
    }
    // Holds the modifiers for this one key, then sets them to 0 rather than to their former value.
    // A test that needs a modifier over several calls sets the global itself.
    void press(uint32_t key, uint16_t modifiers = 0) const
    {
        Vxmodifierstate = modifiers;
        (*this)->keyDown(kVxEmptyString, key);
        Vxmodifierstate = 0;
    }
    std::string text() const { return VxStringConvertToUTF8((*this)->GetText(0)); }
    // Writes the range as "start-end"; a bare caret shows the same number twice, and "none" means
    // that there is no selection at all.
    std::string selection() const
    {
        const std::optional<VxIndexRange> range = (*this)->findSelection();
        return range ? std::to_string(range->start) + "-" + std::to_string(range->end) : "none";
    }
};

TEST(FieldEditing, TypesDeletesAndUndoes)
{
    const EditedField field("ab\ncd", 3);
    setScript(*field, logging("textChanged", "\"t\""));
    field.type("xy");
    EXPECT_EQ(field.text(), "ab\nxycd");
    EXPECT_EQ(field.selection(), "5-5");
    Vxundos.undo();
    EXPECT_EQ(field.text(), "ab\ncd") << "Two characters typed in a row are one step.";
    Vxundos.undo();
    EXPECT_EQ(field.text(), "ab\nxycd") << "A second undo redoes.";

    // Typing over a selection replaces it in one step.
    field.select(3, 7);
    // The range 3-7 covers "xycd", the whole second paragraph, and the undo has to bring back both
    // these characters and their selection.
    field.type("Z");
    EXPECT_EQ(field.text(), "ab\nZ");
    Vxundos.undo();
    EXPECT_EQ(field.text(), "ab\nxycd");
    EXPECT_EQ(field.selection(), "3-7");
    // One message for each change: two for "x" and "y", two for the undo and the redo, one for "Z"
    // and one for its undo. Selecting sends none.
    EXPECT_EQ(takeLog(), "t t t t t t ");
}

TEST(FieldEditing, JoinsParagraphsAndUndoesTheBreakBothWays)
{
    const EditedField field("ab\ncd", 0);
    setScript(*field, logging("textChanged", "\"t\""));
    field.press(kBackspace);
    EXPECT_EQ(field.text(), "ab\ncd");
    EXPECT_EQ(takeLog(), "") << "Nothing lies before the first paragraph.";

    field.select(3, 3);
    field.press(kBackspace);
    EXPECT_EQ(field.text(), "abcd");
    // The caret stays at the join, where the break used to be.
    EXPECT_EQ(field.selection(), "2-2");
    Vxundos.undo();
    EXPECT_EQ(field.text(), "ab\ncd");
    Vxundos.undo();
    EXPECT_EQ(field.text(), "abcd") << "The break goes again, and is not added twice.";
    Vxundos.undo();
    EXPECT_EQ(field.text(), "ab\ncd");

    // Deleting forwards at the end of a paragraph joins the next one.
    field.select(2, 2);
    field.press(0xFFFF);
    EXPECT_EQ(field.text(), "abcd");
}

TEST(FieldEditing, BreaksParagraphsUnlessAHandlerTakesReturn)
{
    const EditedField field("abcd", 2);
    field.type("x");
    field.press(kReturn);
    EXPECT_EQ(field.text(), "abx\ncd");
    EXPECT_EQ(field.selection(), "4-4");
    // Return closes the typing step that "x" began, so "y" starts a new one. Were they one step,
    // the undo would also take the break away.
    field.type("y");
    Vxundos.undo();
    EXPECT_EQ(field.text(), "abx\ncd") << "Undo takes back only the typing after the break.";
    Vxundos.undo();
    EXPECT_EQ(field.text(), "abx\nycd");

    field.select(5, 5);
    // A handler that does not pass the message uses up the Return key; the second script passes
    // it, and only then is the paragraph broken at index 5, after the "y".
    setScript(*field, "on returnInField\nend returnInField");
    field.press(kReturn);
    EXPECT_EQ(field.text(), "abx\nycd");
    setScript(*field, "on returnInField\npass returnInField\nend returnInField");
    field.press(kReturn);
    EXPECT_EQ(field.text(), "abx\ny\ncd");
}

TEST(FieldEditing, TypesAStringWithKeysForShortOnesAndNoUndoStep)
{
    const EditedField field("ab", 1);
    // The handler logs each key, stops at "q" and passes the rest on to the field. Without the
    // pass, no character would reach the text.
    setScript(*field, logging("keyDown", "param(1)", "if param(1) is \"q\" then exit keyDown\npass keyDown") +
                          logging("keyUp", "\"u\"") + logging("textChanged", "\"t\""));
    field.type("z");
    EXPECT_TRUE(field->hasUndoStep());
    // Empties the log of what typing "z" sent, so that the next check sees the messages of
    // typeText alone.
    takeLog();
    field->typeText(VxSTR("xqy"));
    EXPECT_EQ(field.text(), "azxyb") << "A handler kept the q out.";
    // Each character sends its key down and key up, even the "q" that was refused, while
    // textChanged comes once, after the last key.
    EXPECT_EQ(takeLog(), "x u q u y u t ");
    EXPECT_FALSE(field->hasUndoStep()) << "The step before would undo the wrong characters now.";

    const std::string longText(40, 'w');
    field->typeText(VxStringFromUTF8(longText));
    EXPECT_EQ(field.text(), "azxy" + longText + "b");
    EXPECT_EQ(takeLog(), "t ") << "A long text is inserted whole, without key messages.";
}

TEST(FieldEditing, DeletesToTheEndsOfLinesAndParagraphs)
{
    const EditedField field("one two three", 4);
    // Control-K deletes from the caret at 4 to the end, and one undo restores the whole piece.
    field.press('K', VxModifiers::Control);
    EXPECT_EQ(field.text(), "one ");
    Vxundos.undo();
    EXPECT_EQ(field.text(), "one two three");
    field.select(8, 8);
    // Index 8 lies just after "two ", so the word goes together with its trailing space and the
    // caret lands at 4. The Command key then removes "one ", all that is left before the caret on
    // the line.
    field.press(kBackspace, VxModifiers::Option);
    EXPECT_EQ(field.text(), "one three");
    field.press(kBackspace, VxModifiers::Command);
    EXPECT_EQ(field.text(), "three");
}

TEST(FieldEditing, ReturnOnTheLastLineOfAnAutoTabFieldLeavesIt)
{
    const EditedField field("one", 3);
    field->setFlag(VxFieldFlags::AutoTab, true);
    VxRectangle rect = field->getRect();
    // Makes the field exactly one line high, counting the top margin twice for top and bottom, so
    // that its first line is also the last one that fits.
    rect.height = uint16_t(field->getEffectiveTextHeight() + 2 * field->getMargins().top);
    field->setRect(rect);
    field.select(3, 3);
    // The caret blinks, so Return can arrive while it is not drawn. Leaving the field must depend
    // on where the caret is, not on whether it shows; hence the second round with the caret
    // hidden.
    for (const bool blinkedOff : {false, true}) {
        if (blinkedOff)
            field->hideCaret();
        field.press(kReturn);
        EXPECT_EQ(field.text(), "one") << "The focus moves on instead; caret off in its blink: " << blinkedOff;
        (void)field->requestFocus();
        field.select(3, 3);
    }
}

TEST(FieldKeys, BindsKeysWithAndWithoutShift)
{
    using enum VxFieldEditAction;
    // Shift does not hinder a binding made without it: Shift-Left still finds CharLeft, and the
    // caller extends the selection. Where a key has a Shift binding of its own, that one wins, as
    // End shows with ScrollToEnd and TextEnd. Caps Lock and the case of the letter make no
    // difference to Copy, but other extra modifiers do count: Option-End finds nothing.
    const struct {
        uint32_t key;
        uint16_t modifiers;
        std::optional<VxFieldEditAction> action;
    } cases[] = {
        {'c', VxModifiers::Command, Copy},
        {'C', VxModifiers::Command | VxModifiers::CapsLock, Copy},
        {'x', VxModifiers::Command, Cut},
        {'c', 0, std::nullopt},
        {'a', VxModifiers::Control | VxModifiers::Shift, ParagraphStart},
        {kLeft, VxModifiers::Shift, CharLeft},
        {kLeft, VxModifiers::Option | VxModifiers::Shift, WordLeft},
        {kEnd, 0, ScrollToEnd},
        {kEnd, VxModifiers::Shift, TextEnd},
        {kEnd, VxModifiers::Option, std::nullopt},
        {kReturn, VxModifiers::Command | VxModifiers::Option, ParagraphBreak},
        {kBackspace, VxModifiers::Control | VxModifiers::Option, DeleteWordBefore},
    };
    for (const auto& [key, modifiers, action] : cases)
        EXPECT_EQ(VxField::lookupKeyBinding(key, modifiers), action) << std::hex << key << " " << modifiers;
}

TEST(FieldKeys, MovesAndExtendsTheCaret)
{
    const EditedField field("hello world\nsecond", 0);
    field.press(kRight);
    field.press(kRight);
    EXPECT_EQ(field.selection(), "2-2");
    field.press(kRight, VxModifiers::Shift);
    field.press(kRight, VxModifiers::Shift);
    EXPECT_EQ(field.selection(), "2-4");
    field.press(kLeft);
    EXPECT_EQ(field.selection(), "2-2") << "Left takes the caret to the start of the selection, and no further.";
    // With a selection of length zero at 2, a word to the right ends at 5, after "hello" and
    // before the space.
    field.press(kRight, VxModifiers::Option);
    EXPECT_EQ(field.selection(), "5-5");
    // The text has 11 + 1 + 6 = 18 characters, so End with Shift reaches 18 while the anchor stays
    // at 5.
    field.press(kEnd, VxModifiers::Shift);
    EXPECT_EQ(field.selection(), "5-18");
    field.select(11, 11);
    field.press(kRight);
    EXPECT_EQ(field.selection(), "12-12") << "Past the end of a paragraph the caret goes on in the next.";
    field.press(kLeft);
    field.press(kLeft);
    EXPECT_EQ(field.selection(), "10-10");
    field.select(12, 12);
    field.press(kLeft, VxModifiers::Option);
    EXPECT_EQ(field.selection(), "11-11") << "A word back from a paragraph's start stops at the previous one's end.";
    field.press(kLeft, VxModifiers::Option);
    EXPECT_EQ(field.selection(), "6-6");
    field.select(14, 14);
    field.press(kHome, VxModifiers::Shift);
    EXPECT_EQ(field.selection(), "0-14");
    // From index 1, Down must land in the second paragraph, which starts at 12. The exact index
    // depends on the widths of the letters, so only the anchor and a lower bound are checked.
    field.select(1, 1);
    field.press(kDown, VxModifiers::Shift);
    const std::string extended = field.selection();
    EXPECT_EQ(extended.substr(0, 2), "1-");
    EXPECT_GT(std::stoi(extended.substr(2)), 12) << extended;
}

TEST(FieldKeys, LeavesLockedTextAlone)
{
    const EditedField field("locked", 6);
    // The lock is set after the field has focus and a caret at the end, so nothing but the flag
    // can keep the keys from changing the text.
    field->setFlag(VxFieldFlags::LockText, true);
    field.type("x");
    field.press(kBackspace);
    EXPECT_EQ(field.text(), "locked");
    EXPECT_TRUE(field->keyDown(VxSTR("x"), 'x')) << "The key is swallowed.";
}

TEST(FieldScrolling, ClampsTheOffsetsToTheText)
{
    TestField field;
    std::string lines;
    for (int line = 0; line < 100; ++line)
        lines += "line\n";
    field.show(lines);
    setScript(*field, logging("scrollbarDrag", "param(1)"));
    takeLog();
    field->scrollVertically(-50, true);
    EXPECT_EQ(field->getVScroll(), 0);
    // Far more than a hundred lines can need, so the offset stops at its largest value. That stays
    // below the text height, because the last part of the text still fills the field.
    field->scrollVertically(1 << 24, true);
    const int32_t limit = field->getVScroll();
    EXPECT_GT(limit, 0);
    EXPECT_LT(limit, field->getTextHeight());
    field->scrollVertically(10, true);
    EXPECT_EQ(field->getVScroll(), limit);
    field->scrollVertically(-10, true);
    EXPECT_EQ(field->getVScroll(), limit - 10);
    // Four vertical scrolls but two messages: those that start at a limit and push beyond it leave
    // the offset as it is and send nothing.
    EXPECT_EQ(takeLog(), std::to_string(limit) + " " + std::to_string(limit - 10) + " ");
    field->scrollHorizontally(30, true);
    EXPECT_EQ(field->getHScroll(), 0) << "The text is narrower than the field.";
}

TEST(FieldScrolling, TheSecondClickOfADoubleClickOnTheScrollbarGoesToIt)
{
    std::string lines;
    for (int line = 0; line < 100; ++line)
        lines += "line\n";
    const EditedField field(lines, 2);
    // The scrollbar has to be there before its rectangle can be read for the click in its middle.
    ASSERT_TRUE(field->setPropertyFromText(VxPropertyId::VScrollbar, VxSTR("true")));
    const VxControl* bar = field->scrollbars().vertical.get();
    ASSERT_TRUE(bar);
    Vxmousex = int16_t(bar->getRect().x + bar->getRect().width / 2);
    Vxmousey = int16_t(bar->getRect().y + bar->getRect().height / 2);
    field->mouseMove(Vxmousex, Vxmousey);
    field->mouseDown(1);
    field->mouseUp(1, false);
    // The second press arrives as doubleDown instead of mouseDown, so it needs its own way to the
    // scrollbar. The state shows that the bar holds the press until doubleUp.
    EXPECT_TRUE(field->doubleDown(1));
    EXPECT_TRUE(field->getState(VxControlState::VerticalScrollbarHeld));
    field->doubleUp(1);
    EXPECT_FALSE(field->getState(VxControlState::VerticalScrollbarHeld));
    EXPECT_EQ(field.selection(), "2-2") << "No word of the text beside the scrollbar is selected.";
}

TEST(FieldSelection, SelectsByMouse)
{
    const EditedField field("alpha beta\ngamma", 0);
    VxParagraph& first = *field.paragraphs().first();
    const VxTextPoint origin = field->getParagraphOrigin(first);
    const VxTextRect beta = first.getRangeExtent({6, 10});
    // Takes a point relative to the first paragraph and only stores it; the calls that follow read
    // it from the globals.
    const auto at = [&](int32_t x, int32_t y) {
        Vxmousex = int16_t(origin.x + x);
        Vxmousey = int16_t(origin.y + y);
    };

    at(beta.x + 1, beta.y + 2);
    EXPECT_TRUE(field->mouseDown(1));
    // Below "beta" by a further paragraph height, the mouse is over "gamma". That paragraph starts
    // at 11, after ten letters and a break, so the end of the selection must be greater.
    at(beta.right(), beta.y + beta.height + first.getHeight());
    field->mouseMove(Vxmousex, Vxmousey);
    field->mouseUp(1, false);
    const std::string dragged = field.selection();
    EXPECT_EQ(dragged.substr(0, 2), "6-") << "The drag reaches into the second paragraph.";
    EXPECT_GT(std::stoi(dragged.substr(2)), 11) << dragged;

    // Three pixels into the "b" is still nearest to index 6, so the caret goes before the letter.
    at(beta.x + 3, beta.y + 2);
    field->mouseDown(1);
    field->mouseUp(1, false);
    EXPECT_EQ(field.selection(), "6-6") << "A click in the selection puts the caret there.";
    EXPECT_TRUE(field->doubleDown(1));
    field->doubleUp(1);
    EXPECT_EQ(field.selection(), "6-10");
    EXPECT_EQ(VxStringConvertToUTF8(field->getSelectedText()), "beta");

    // The selection 6-10 keeps its end at 10, while the press at the very left of the line pulls
    // its start to 0.
    Vxmodifierstate = VxModifiers::Shift;
    at(1, 2);
    field->mouseDown(1);
    field->mouseUp(1, false);
    Vxmodifierstate = 0;
    EXPECT_EQ(field.selection(), "0-10") << "Shift extends the selection.";
}

TEST(FieldSelection, ShowsTheIbeamOverTextThatTakesTyping)
{
    const EditedField field("alpha beta", 0);
    const VxRectangle area = field->getTextRect();
    const auto move = [&](int32_t x, int32_t y) {
        Vxmousex = int16_t(x);
        Vxmousey = int16_t(y);
        field->mouseMove(Vxmousex, Vxmousey);
    };
    // The depth is a shared counter, so the checks compare it with its value at the start. Each
    // raise needs exactly one matching release; a missed one would leave the I-beam on after the
    // mouse has gone.
    const uint32_t before = Vxibeamdepth;
    move(area.x + 5, area.y + 5);
    move(area.x + 6, area.y + 5);
    EXPECT_EQ(Vxibeamdepth, before + 1) << "Raised once, however often the mouse moves over the text.";
    move(area.x - 20, area.y - 20);
    EXPECT_EQ(Vxibeamdepth, before) << "Leaving the text gives it back.";
    move(area.x + 5, area.y + 5);
    field->mouseLeave();
    EXPECT_EQ(Vxibeamdepth, before);

    field->setFlag(VxFieldFlags::LockText, true);
    move(area.x + 5, area.y + 5);
    EXPECT_EQ(Vxibeamdepth, before) << "Locked text is not edited.";
    field->setFlag(VxFieldFlags::LockText, false);
    move(area.x + 5, area.y + 5);
    // The mouse is still over the text here, so closing has to do the release that no later
    // mouseMove or mouseLeave would do.
    field->close();
    EXPECT_EQ(Vxibeamdepth, before) << "Closing the field gives it back too.";
    field->open();
}

TEST(FieldDrags, AGrabbedFieldIsLetGoOnTheRelease)
{
    TestField field;
    field.show("label");
    field->setFlag(VxFieldFlags::LockText, true);
    // The script grabs the field during mouseDown, so the press turns into a drag of the field
    // itself and the release has to end it.
    setScript(*field, "on mouseDown\ngrab me\nend mouseDown\n" + logging("mouseUp", "\"up\""));
    takeLog();
    const VxRectangle start = field->getRect();
    Vxmousex = int16_t(start.x + 20);
    Vxmousey = int16_t(start.y + 10);
    ASSERT_TRUE(field->mouseDown(1));
    ASSERT_TRUE(field->getState(VxControlState::Grabbed));
    field->mouseMove(int16_t(start.x + 50), int16_t(start.y + 30));
    field->mouseUp(1, false);
    EXPECT_FALSE(field->getState(VxControlState::Grabbed));
    EXPECT_EQ(takeLog(), "up ");
    // Read after the release and before the next move. Comparing it with the start as well rules
    // out a field that never moved, which would pass the other check.
    const VxRectangle dropped = field->getRect();
    field->mouseMove(int16_t(start.x + 90), int16_t(start.y + 60));
    EXPECT_EQ(field->getRect(), dropped) << "It stays where it was let go.";
    EXPECT_NE(dropped, start);
}

TEST(FieldDrags, AskLockedFieldsWhatTheyDrag)
{
    const EditedField field("one\ntwo", 0);
    setScript(*field, logging("dragStart", "\"d\""));
    takeLog();
    field->startDrag();
    EXPECT_EQ(takeLog(), "") << "A press outside the selection of text that takes typing selects.";
    field->setFlag(VxFieldFlags::LockText, true);
    field->startDrag();
    EXPECT_EQ(takeLog(), "d ") << "A list, say, hands on what its handler puts on the drag board.";
    EXPECT_EQ(Vxdragsource.get(), &*field);
    // The drag source is global too; left set, it would still name this field after the test.
    Vxdragsource.reset();
}

TEST(FieldDrags, ScrollTheTextWhileHeldBelowIt)
{
    TestField field;
    std::string lines;
    for (int line = 0; line < 100; ++line)
        lines += "line\n";
    field.show(lines);
    const VxRectangle area = field->getTextRect();
    Vxmousex = int16_t(area.x + 10);
    Vxmousey = int16_t(area.bottom() + 5);
    field->mouseMove(Vxmousex, Vxmousey);
    // Tracking begins with the mouse 5 pixels below the text. Each timer call stands for one tick,
    // so the test scrolls without waiting.
    field->startDropTracking();
    const int32_t before = field->getVScroll();
    for (int tick = 0; tick < 3; ++tick)
        field->timer(VxNames::Internal2, {});
    EXPECT_GT(field->getVScroll(), before);
    field->endTextDrag();
    const int32_t after = field->getVScroll();
    // A tick that comes after the drag has ended must do nothing.
    field->timer(VxNames::Internal2, {});
    EXPECT_EQ(field->getVScroll(), after) << "The drag has left.";
}

TEST(FieldSelection, TheCaretMovesWithTheField)
{
    const EditedField field("alpha", 2);
    // The caret's rectangles are global, so the test first makes sure that they belong to this
    // field. Moving the field has to shift them by the same 30 and 20 pixels at once, with no
    // blink in between.
    ASSERT_TRUE(Vxcaret.visible && Vxcaret.field == &*field);
    const VxRectangle before = Vxcaret.rects[0];
    VxRectangle rect = field->getRect();
    rect.x = int16_t(rect.x + 30);
    rect.y = int16_t(rect.y + 20);
    field->setRect(rect);
    EXPECT_EQ(Vxcaret.rects[0].x, before.x + 30);
    EXPECT_EQ(Vxcaret.rects[0].y, before.y + 20);
}

TEST(FieldSelection, APressTogglesALineOfAToggleList)
{
    TestField field;
    field.show("one\ntwo\nthree");
    field.setFlag(VxFieldFlags::ListBehavior);
    field.setFlag(VxFieldFlags::ToggleHilites);
    setScript(*field, logging("selectionChanged", "the hilitedLines of me"));
    VxParagraph& two = *field.paragraphs().first()->next();
    const VxTextPoint origin = field->getParagraphOrigin(two);
    Vxmousex = int16_t(origin.x + 5);
    Vxmousey = int16_t(origin.y + two.getHeight() / 2);
    for (int press = 0; press < 3; ++press) {
        field->mouseDown(1);
        field->mouseUp(1, false);
    }
    EXPECT_EQ(takeLog(), "2  2 ");
    EXPECT_EQ(field->getHilitedLines(), std::vector<uint32_t>{2});

    // With several hilites, the lines between the focus and the press keep theirs.
    field.setFlag(VxFieldFlags::MultipleHilites);
    for (const uint32_t line : {3, 1, 2}) {
        VxParagraph& pressed = *field.paragraphs().at(line - 1);
        Vxmousey = int16_t(field->getParagraphOrigin(pressed).y + pressed.getHeight() / 2);
        field->mouseDown(1);
        field->mouseUp(1, false);
    }
    EXPECT_EQ(field->getHilitedLines(), (std::vector<uint32_t>{1, 3}));
    EXPECT_EQ(takeLog(), "2,3 1,2,3 1,3 ");
}

// A caret left in the last line keeps its anchor there; a drag from above that scrolls down to that line selects it
// from its start all the same.
TEST(FieldSelection, ADragBelowTheTextSelectsTheLastLineWhereACaretWas)
{
    std::string lines;
    for (int line = 1; line <= 30; ++line)
        lines += "line " + std::to_string(line) + (line < 30 ? "\n" : "");
    const EditedField field(lines, 0);
    field->setRect({10, 10, 270, 100});
    VxParagraph& last = *field.paragraphs().last();
    // Sets only this paragraph's own selection, leaving an anchor at its end. If the drag kept
    // that anchor, the line would be selected from its end instead of from its start.
    last.setSelection(last.getLength(), last.getLength(), false, false);
    const auto at = [&](int16_t x, int16_t y) {
        Vxmousex = x;
        Vxmousey = y;
        field->mouseMove(x, y);
    };
    at(25, 22);
    field->mouseDown(1);
    // The field ends at 10 + 100 = 110, so a mouse at 130 is held below it, and the ticks scroll
    // down to the last line while the button is pressed.
    at(50, 130);
    for (int tick = 0; tick < 100; ++tick)
        field->timer(VxNames::Internal2, {});
    field->mouseUp(1, false);
    EXPECT_TRUE(last.isSelectedFromStart());
    EXPECT_EQ(last.getSelectionRange().start, 0u);
    EXPECT_EQ(last.getSelectionRange().end, last.getLength());
}

TEST(FieldSelection, AHandlerOfAToggledLineMayChangeTheText)
{
    TestField field;
    field.show("one\ntwo");
    field.setFlag(VxFieldFlags::ListBehavior);
    field.setFlag(VxFieldFlags::ToggleHilites);
    VxParagraph& two = *field.paragraphs().at(1);
    const VxTextPoint origin = field->getParagraphOrigin(two);
    Vxmousex = int16_t(origin.x + 5);
    Vxmousey = int16_t(origin.y + two.getHeight() / 2);
    field->mouseDown(1);
    field->mouseUp(1, false);
    // The script is set after a first click has hilited the line, so it runs when the second press
    // clears it. It replaces all the text in the middle of that press, so no paragraph found
    // before the message, including the one referred to above, may be used after it.
    setScript(*field, "on selectionChanged\nput \"new\" & return & \"text\" into me\nend selectionChanged");
    field->mouseDown(1);
    field->mouseUp(1, false);
    EXPECT_EQ(VxStringConvertToUTF8(field->GetText(0)), "new\ntext");
}

TEST(FieldScrolling, AHandlerOfTheScrollMayChangeTheText)
{
    std::string lines;
    for (int line = 0; line < 100; ++line)
        lines += "line\n";
    const EditedField field(lines, 0);
    setScript(*field, "on scrollbarDrag\nput \"short\" into me\nend scrollbarDrag");
    // Each line takes 5 characters, so 400 is the start of the 81st, far below the visible part.
    // Showing the caret there scrolls the field, and the handler swaps in a text of 5 characters,
    // so that the index no longer exists while the selection is still being made.
    field.select(400, 400);
    EXPECT_EQ(field.text(), "short");
}

TEST(FieldSelection, HilitesLinesOfAList)
{
    TestField field;
    field.show("one\ntwo\nthree");
    field.setFlag(VxFieldFlags::ListBehavior);
    field->setFlag(VxFieldFlags::LockText, true);
    field->hiliteLineNumbers(std::vector<uint32_t>{1, 3}, false);
    EXPECT_EQ(field->getHilitedLines(), (std::vector<uint32_t>{1, 3}));
    // The unhilited line between is left out, and the two pieces are joined by a break.
    EXPECT_EQ(VxStringConvertToUTF8(field->getSelectedText()), "one\nthree");
    const std::optional<VxIndexRange> range = field->findSelection();
    ASSERT_TRUE(range);
    EXPECT_EQ(range->start, 0u);
    EXPECT_EQ(range->end, 3u) << "Only the first block of lines is the range.";
}

TEST(FieldComposition, ReplacesComposedTextUntilItIsCommitted)
{
    const EditedField field("ab", 1);
    setScript(*field, logging("textChanged", "\"t\""));
    takeLog();
    field->startComposition();
    field->insertText(VxSTR("xy"));
    // While composing, each insertText replaces the previous one: "XYZ" takes the place of "xy" at
    // index 1 instead of following it.
    field->insertText(VxSTR("XYZ"));
    field->setCompositionCaretOffset(1);
    EXPECT_EQ(field.text(), "aXYZb");
    ASSERT_TRUE(field->getCompositionRange());
    EXPECT_EQ(field->getCompositionRange()->offset, 1u);
    EXPECT_EQ(field->getCompositionRange()->length, 3u);
    EXPECT_TRUE(Vxundos.isEmpty()) << "Composed text is no step yet.";
    EXPECT_EQ(takeLog(), "");

    // Stopping takes the composed text out again. The final text then goes in as an ordinary
    // insertion, which sends textChanged once and makes one undo step.
    field->stopComposition();
    EXPECT_EQ(field.text(), "ab");
    field->insertText(VxSTR("c"));
    EXPECT_EQ(field.text(), "acb");
    EXPECT_EQ(takeLog(), "t ");
    Vxundos.undo();
    EXPECT_EQ(field.text(), "ab");

    // A composition that a click leaves keeps its text, and so does one that the focus leaves.
    field->startComposition();
    field->insertText(VxSTR("m"));
    const VxTextPoint origin = field->getParagraphOrigin(*field.paragraphs().first());
    // A point 50 pixels left of the text puts the caret at its start, outside the composed "m".
    // The composition ends there, but its letter stays.
    field->setCaretFromPoint(origin.x - 50, origin.y + 2);
    EXPECT_EQ(field.text(), "amb");
    EXPECT_FALSE(field->getCompositionRange());
    field.select(2, 2);
    field->startComposition();
    field->insertText(VxSTR("k"));
    field->focusOut();
    EXPECT_EQ(field.text(), "amkb");
    EXPECT_FALSE(field->getCompositionRange());
}

} // namespace

TEST(FieldEditing, TypingElsewhereOrExtendingEndsTheTypingStep)
{
    const EditedField field("one two", 3);
    field.type("ab");
    // Moving the caret ends the step of "ab", so "X" begins one of its own.
    field.select(0, 0);
    field.type("X");
    Vxundos.undo();
    EXPECT_EQ(field.text(), "oneab two") << "Only the typing at the new place is undone.";
    Vxundos.undo();
    EXPECT_EQ(field.text(), "Xoneab two") << "The first step is gone; the second undo redoes.";
    field.type("y");
    ASSERT_TRUE(field->hasUndoStep());
    field.press(kLeft, VxModifiers::Shift);
    EXPECT_EQ(field.selection(), "0-1");
    EXPECT_FALSE(field->hasUndoStep()) << "Extending the selection by keys clears the undo list.";
}

// The remembered column survives a shorter line between.
TEST(FieldKeys, UpAndDownKeepTheColumn)
{
    // The lines start at 0, 12 and 15. Column 8 does not exist in "ab", so the caret stops at its
    // end, 14, and the next Down goes to 15 + 8 = 23. Had 14 set a new column, it would land at
    // 17.
    const EditedField field("hello world\nab\nhello world", 8);
    field.press(kDown);
    EXPECT_EQ(field.selection(), "14-14");
    field.press(kDown);
    EXPECT_EQ(field.selection(), "23-23");
    field.press(kUp);
    field.press(kUp);
    EXPECT_EQ(field.selection(), "8-8");
}

// Control-O leaves the caret before the break; Tab inserts a tab where the field has tab stops of its own, once
// "tabKey" passes.
TEST(FieldKeys, OpensALineAndTabsWithOwnTabStops)
{
    const EditedField field("abcd", 2);
    field.press('O', VxModifiers::Control);
    EXPECT_EQ(field.text(), "ab\ncd");
    EXPECT_EQ(field.selection(), "2-2");
    setScript(*field, logging("tabKey", "\"k\"", "pass tabKey"));
    ASSERT_TRUE(field->setPropertyFromText(VxPropertyId::TabStops, VxSTR("40")));
    // The caret is still at 2, before the new break, so the tab ends up at the end of the first
    // paragraph.
    field.press(0xFF09);
    EXPECT_EQ(field.text(), "ab\t\ncd");
    EXPECT_EQ(takeLog(), "k ");
}

TEST(FieldKeys, ArrowsMoveTheHiliteOfALockedList)
{
    TestField field;
    field.show("one\ntwo\nthree");
    field.setFlag(VxFieldFlags::ListBehavior);
    field->setFlag(VxFieldFlags::LockText, true);
    field->hiliteLineNumbers(std::vector<uint32_t>{1}, false);
    setScript(*field, logging("selectionChanged", "the hilitedLines of me"));
    Vxmodifierstate = 0;
    EXPECT_TRUE(field->keyDown(kVxEmptyString, kDown));
    EXPECT_EQ(field->getHilitedLines(), std::vector<uint32_t>{2});
    EXPECT_EQ(takeLog(), "2 ");
    // The key counts as handled although the locked text does not change.
    EXPECT_TRUE(field->keyDown(kVxEmptyString, kBackspace));
    EXPECT_EQ(VxStringConvertToUTF8(field->GetText(0)), "one\ntwo\nthree");
}

// Without its scrollbar the wheel does nothing; with Shift the vertical wheel scrolls across by 15 percent, and
// "scrollbarDrag" goes out twice: from the scroll and from the wheel.
TEST(FieldScrolling, TheWheelScrollsByAPartOfTheTextArea)
{
    std::string lines;
    for (int line = 0; line < 100; ++line)
        lines += std::string(200, 'w') + "\n";
    TestField field;
    field.show(lines);
    // Without wrapping, the lines of 200 letters stay wider than the field; wrapped, they would
    // leave nothing to scroll across.
    ASSERT_TRUE(field->setPropertyFromText(VxPropertyId::DontWrap, VxSTR("true")));
    field->keyDown(kVxEmptyString, 0xFF1C);
    EXPECT_EQ(field->getVScroll(), 0);
    ASSERT_TRUE(field->setPropertyFromText(VxPropertyId::VScrollbar, VxSTR("true")));
    ASSERT_TRUE(field->setPropertyFromText(VxPropertyId::HScrollbar, VxSTR("true")));
    setScript(*field, logging("scrollbarDrag", "param(1)"));
    field->keyDown(kVxEmptyString, 0xFF1C);
    // Whole-number arithmetic: an area 205 pixels high gives 3075 / 100, so a step of 30. It is
    // read with both scrollbars in place, as it was for the scroll.
    const int32_t step = field->getTextRect().height * 15 / 100;
    EXPECT_EQ(field->getVScroll(), step);
    EXPECT_EQ(takeLog(), std::to_string(step) + " " + std::to_string(step) + " ");
    Vxmodifierstate = VxModifiers::Shift;
    EXPECT_GT(field->getTextWidth(), field->getTextRect().width);
    field->keyDown(kVxEmptyString, 0xFF1C);
    Vxmodifierstate = 0;
    const int32_t across = field->getTextRect().width * 15 / 100;
    EXPECT_EQ(field->getHScroll(), across);
    EXPECT_EQ(field->getVScroll(), step);
    EXPECT_EQ(takeLog(), std::to_string(across) + " " + std::to_string(across) + " ");
}

TEST(FieldSelection, ATripleClickSelectsTheLineWithItsBreak)
{
    const EditedField field("one two\nthree", 0);
    VxParagraph& first = *field.paragraphs().first();
    const VxTextPoint origin = field->getParagraphOrigin(first);
    Vxmousex = int16_t(origin.x + 30);
    Vxmousey = int16_t(origin.y + 3);
    // The press itself does not tell a third click from a first one; this global does, so it is
    // set before mouseDown and cleared again afterwards.
    Vxtripleclick = true;
    field->mouseDown(1);
    field->mouseUp(1, false);
    Vxtripleclick = false;
    // "one two" has 7 characters, and the break is the eighth.
    EXPECT_EQ(field.selection(), "0-8");
}
