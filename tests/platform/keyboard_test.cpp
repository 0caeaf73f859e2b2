/*
 * Checks how key and text events posted to a fake window turn into key messages, into changes of a
 * text target or into editing commands. The recorder stack from DesktopTest logs the keys that
 * arrive. InputMethod adds a TextBox as the active field and switches the window's text input on;
 * its compose queues the texts that the input method will give, then types the key. Committed text
 * reaches the stack as a key, and marked text goes into the box.
 */
#include "engine/core/input_state.h"
#include "engine/objects/current_controls.h"
#include "engine/objects/group.h"
#include "platform/desktop/key_handlers.h"
#include "platform/desktop/text_input_target.h"
#include "platform/windows/platform_window.h"
#include "tests/platform/desktop_fixture.h"

namespace {

// A small text target over a UTF-16 string. Its ranges count code units, so a character outside
// the basic plane takes up two.
class TextBox final : public VxGroup, public VxTextInputTarget {
public:
    bool isTextLocked() const override { return isLocked; }
    VxRange getSelectionRange() const override { return selection; }
    void setSelectionRange(VxRange range, bool) override { selection = range; }
    VxOwnedString copyTextRange(VxRange range) override
    {
        return VxStringFromUTF16(text.substr(range.offset, range.length));
    }
    VxRectangle getTextRangeRect(VxRange) override { return {}; }
    std::optional<uint32_t> locateTextAtPoint(VxPoint) override { return std::nullopt; }
    std::optional<VxRange> getCompositionRange() const override { return composition; }
    void startComposition() override { composition = VxRange{selection.offset, 0}; }
    void stopComposition() override
    {
        // The composed range becomes the selection, so that the marked text is what gets deleted.
        // With no composition, the present selection is deleted instead.
        if (const std::optional<VxRange> composed = std::exchange(composition, std::nullopt))
            selection = *composed;
        deleteSelection();
    }
    void setCompositionCaretOffset(uint32_t) override {}
    void insertText(VxStringRef added) override
    {
        // Typing replaces the selection. The offset then moves on by one with each code unit,
        // which leaves the caret behind the new text.
        deleteSelection();
        for (uint32_t index = 0; index < VxStringGetLength(added); ++index)
            text.insert(selection.offset++, 1, VxStringGetCharAtIndex(added, index));
        // Set and not added to: the composition covers just the latest insertion.
        if (composition)
            composition->length = VxStringGetLength(added);
    }
    // The length is read and zeroed in one step, so a second call erases nothing.
    void deleteSelection() override { text.erase(selection.offset, std::exchange(selection.length, 0)); }
    // Keeps the modifiers of that moment, as a command may differ from another only by Shift.
    void performEditAction(VxFieldEditAction action) override { actions.emplace_back(action, Vxmodifierstate); }

    std::u16string text = u"ab";
    VxRange selection{1, 0};
    std::optional<VxRange> composition;
    bool isLocked = false;
    std::vector<std::pair<VxFieldEditAction, uint16_t>> actions;
};

class Keyboard : public DesktopTest {
protected:
    // Must stay above window, which is looked up from it.
    VxStack& stack = openStack("A", {100, 100, 100, 100});
    FakeWindow& window = desktop.windowOf(stack);
};

class InputMethod : public Keyboard {
protected:
    InputMethod()
    {
        box.setOwner(&stack);
        // Assigned through the base handle, because the box is a group and not a field.
        static_cast<VxObjectHandle&>(Vxactivefield) = &box;
        stack.getWindow()->configureTextInput(true);
    }

    std::string compose(uint32_t symbol, std::vector<VxTextEntered> texts)
    {
        // Has to be set before the key is typed, as that key press is what uses it.
        window.nextComposition = std::move(texts);
        desktop->type(window, {.symbol = symbol});
        return heard();
    }

    TextBox box;
};

TEST_F(Keyboard, EveryKeyDownHasItsKeyUp)
{
    using namespace VxBackendModifiers;
    // Return and Delete bring control characters, which are not passed on as text, while the
    // keypad's 5 keeps its character. The Cyrillic letter goes out as itself, but with Ctrl held
    // its Latin symbol takes its place, so that shortcuts work in any layout.
    const std::pair<VxKeyChanged, std::string> cases[] = {
        {{.symbol = 'a', .character = 'a'}, "[a] 61"},
        {{.symbol = 0xFF0D, .character = '\r'}, "[] ff0d"},
        {{.symbol = 0xFFFF, .character = 0x7F}, "[] ffff"},
        {{.symbol = 0xFFB5, .character = '5'}, "[5] ffb5"},
        {{.symbol = 0xFE20}, "[] ff09"},
        {{.symbol = 0x1008FF57}, "[] 1004ff02"},
        {{.symbol = 0x6D3, .character = U'с', .latinSymbol = 'c'}, "[с] 6d3"},
        {{.modifiers = Ctrl, .symbol = 0x6D3, .character = U'с', .latinSymbol = 'c'}, "[c] 63"},
        {{.symbol = 0x101F600, .character = U'😀'}, "[😀] 101f600"},
    };
    for (const auto& [key, seen] : cases) {
        desktop->type(window, key);
        EXPECT_EQ(heard(), std::string("A key ").append(seen).append(", A keyUp ").append(seen));
    }
}

TEST_F(Keyboard, AReleaseWhoseKeyLostItsSymbolStillEndsTheKey)
{
    desktop->post(&window, VxKeyChanged{.isDown = true, .symbol = 0xE9, .character = U'é'});
    // The release carries neither symbol nor character, so both have to come from what was
    // remembered of the press.
    desktop->post(&window, VxKeyChanged{.isDown = false});
    EXPECT_EQ(heard(), "A key [é] e9, A keyUp [é] e9");
}

TEST_F(Keyboard, AModifierChangesTheStateAndSendsNoKey)
{
    desktop->post(&window, VxKeyChanged{.isDown = true, .modifiers = VxBackendModifiers::CapsLock, .symbol = 0xFFE9});
    EXPECT_EQ(heard(), "");
    // Caps Lock comes from the event's modifiers and Option from the key itself: the state has to
    // include the key just pressed.
    EXPECT_EQ(Vxmodifierstate, VxModifiers::Option | VxModifiers::CapsLock);
}

TEST_F(InputMethod, TypedTextIsTheCommittedOneAndGoesToScriptsAsAKey)
{
    // The key is made from the committed text and not from the symbol: q was typed, but x, 0x78,
    // arrives. In the same way α comes as its code point 3b1 and not as 7e1.
    EXPECT_EQ(compose('q', {{"x"}}), "A key [x] 78, A keyUp [x] 78");
    EXPECT_EQ(compose(0x7E1, {{"α"}}), "A key [α] 3b1, A keyUp [α] 3b1");
    // The recorder handles the key, so the text does not reach the box as well.
    EXPECT_EQ(box.text, u"ab");
}

TEST_F(InputMethod, MarkedTextIsReplacedAndThenCommittedAsOneKey)
{
    EXPECT_EQ(compose(0xFE51, {{"´", true, 1}}), "");
    EXPECT_EQ(compose('k', {{"😀k", true, 1}}), "");
    EXPECT_EQ(box.text, u"a😀kb");
    // The caret is given as 1 character into the marked text. The composition starts at 1 and the
    // emoji takes two code units, which makes 3.
    EXPECT_EQ(box.selection.offset, 3u);

    // The empty marked text clears the composition first, so the commit finds the box as it was
    // before: "ab" with the caret at 1.
    EXPECT_EQ(compose('e', {{"", true}, {"é"}}), "A key [é] 8e, A keyUp [é] 8e");
    EXPECT_EQ(box.text, u"ab");
    EXPECT_EQ(box.selection.offset, 1u);
}

TEST_F(InputMethod, TextWithoutAKeyIsInserted)
{
    desktop->type(window, {.symbol = 0xFF51});
    // Drops the messages of the finished key press, so that the next check covers the loose text
    // alone.
    heard();
    desktop->post(&window, VxTextEntered{"x"});
    EXPECT_EQ(heard(), "");
    EXPECT_EQ(box.text, u"axb");
}

TEST_F(InputMethod, EditingCommandsRespectTheLock)
{
    using enum VxTextInputAction;
    // Something is selected, so a deletion that got past the lock would change the text.
    box.selection = {0, 1};
    box.isLocked = true;
    for (const VxTextInputAction action : {Delete, DeleteBackward, SelectBackward, ScrollLineUp})
        VxEngineHandleTextInputAction(*stack.getWindow(), action);
    EXPECT_EQ(box.text, u"ab");
    // Both deletions are dropped, while selecting and scrolling still work on locked text. Shift
    // goes with the first action only and must not linger for the scroll.
    EXPECT_EQ(box.actions, (decltype(box.actions){{VxFieldEditAction::CharBack, VxModifiers::Shift},
                                                  {VxFieldEditAction::ScrollUp, 0}}));
}

} // namespace
