// Buttons: their records in every format, their hilites on each card and what their menu text picks.

#include "engine/controls/button/button.h"
#include "engine/controls/field/field.h"
#include "engine/core/defined_above/control_theme.h"
#include "engine/core/defined_above/native_theme.h"
#include "engine/core/defined_above/screen_device.h"
#include "engine/core/global_names.h"
#include "engine/core/input_state.h"
#include "engine/core/property_id.h"
#include "engine/core/settings/appearance.h"
#include "engine/core/settings/paint.h"
#include "engine/core/theme/theme.h"
#include "engine/core/tool_id.h"
#include "engine/core/util/scoped_value.h"
#include "engine/drawing/fonts/font.h"
#include "engine/exec/chunks/field_chunks.h"
#include "engine/exec/context.h"
#include "engine/objects/card.h"
#include "engine/objects/current_controls.h"
#include "engine/objects/editing/selection_list.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/properties/value_types.h"
#include "engine/objects/stack/stack.h"
#include "engine/objects/stack/stack_list.h"
#include "engine/system/memory_file.h"
#include "engine/system/streams/object_stream.h"
#include "engine/system/streams/record_tags.h"
#include "engine/system/streams/stream_io.h"
#include "engine/text/paragraph_list.h"
#include "platform/theme/elements.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/engine_stack_files.h"
#include "tests/support/test_canvas.h"
#include "tests/support/test_objects.h"

#include <gtest/gtest.h>

namespace {

using enum VxPropertyId;
using Settings = std::vector<std::pair<VxPropertyId, const char*>>;

// The pairs are applied in the order listed, so a value that leans on another comes after it:
// MenuHistory is cut to the lines of Text, and a pair placed before Text would meet an empty menu.
// A refused value is reported with its text and the remaining pairs are still set.
void configure(VxObject& object, const Settings& settings)
{
    for (const auto& [property, text] : settings)
        EXPECT_TRUE(object.setPropertyFromText(property, VxStringFromUTF8(text))) << text;
}

// Goes through the engine's own conversion to text, so two buttons compare equal when a script
// would read the same from both. A failed read is recorded but does not end the test.
std::string textOf(VxObject& object, VxPropertyId property)
{
    VxExecutionContext context;
    VxOwnedString text;
    EXPECT_TRUE(object.getPropertyAs(context, 0, property, false, text));
    return VxStringConvertToUTF8(text);
}

// Each case is written, read and compared property by property, then written and read once more to
// show that the record has settled. Five formats by eight cases make forty round trips.
TEST(Buttons, SurviveSavingInEveryFormat)
{
    // The empty list stands for a button left at its defaults, whose record has to load as well.
    // Within a case the order counts, as the lists go straight to configure().
    const Settings kCases[] = {
        {},
        {{Style, "menu"}, {MenuMode, "combobox"}, {Text, "One\nTwo"}, {MenuLines, "7"}},
        {{Style, "menu"}, {MenuMode, "tabbed"}, {Text, "A\nB\nC"}, {MenuHistory, "3"}, {Family, "3"}},
        {{Style, "radiobutton"}, {Label, "Choose me"}, {LabelWidth, "40"}, {MenuMouseButton, "1"}},
        {{AcceleratorText, "Ctrl+K"}, {AcceleratorKey, "k"}, {AcceleratorModifiers, "command,shift"}},
        {{AcceleratorKey, "f5"}, {Mnemonic, "2"}, {MenuName, "Other"}, {IconGravity, "topLeft"}},
        {{HoverIcon, "1234"}},
        {{Icon, "17"}, {HilitedIcon, "18"}, {LeftMargin, "9"}},
    };
    for (const uint32_t version : {2400, 2700, 5500, 7000, 8000}) {
        for (const Settings& settings : kCases) {
            std::string bytes;
            std::vector<std::string> expected;
            {
                // The inner block ends the life of this stack before its bytes are read, so the
                // loaded stack does not meet another that is also named "Saved".
                const TestStack saved({}, "Saved");
                saved->setScriptOnly(false);
                VxButton& button = attach(*saved->getCard(), std::make_unique<VxButton>(), "b");
                configure(button, settings);
                // The expected text is read back from the button and not taken from the case, as
                // the engine may word a value differently from the way it was given.
                for (const auto& [property, text] : settings)
                    expected.push_back(textOf(button, property));
                bytes = stackToBytes(*saved, version);
            }
            LoadedStack loaded = stackFromBytes(bytes);
            ASSERT_TRUE(loaded);
            VxButton* button = VxButton::from(loaded->getCard()->getObjectByName(VxNAME("b"), VxObjectType::Button));
            ASSERT_TRUE(button);
            for (size_t i = 0; i < settings.size(); ++i) {
                const VxPropertyId property = settings[i].first;
                // The oldest format that is written has no extended data.
                const bool isExtended = property == IconGravity || property == HoverIcon;
                // Only the two extended properties are passed over, and only in formats before
                // Blending. In the case that sets IconGravity, the key, the mnemonic and the menu
                // name beside it are still compared in 2400.
                if (version >= VxFormatVersion::Blending || !isExtended) {
                    EXPECT_EQ(textOf(*button, property), expected[i]) << version << " " << int(property);
                }
            }
            // Margins that are the defaults are written only until they have been read as such.
            const std::string again = stackToBytes(*loaded, version);
            // The first loaded stack goes before the second is read, for the same reason as the
            // block above: both carry one name.
            loaded.reset();
            const LoadedStack reloaded = stackFromBytes(again);
            ASSERT_TRUE(reloaded);
            // The third writing is compared with the second, not with the first, because the
            // default margins may drop out between the first two. The comparison is made inside
            // EXPECT_TRUE so that a failure does not print two binary files.
            EXPECT_TRUE(stackToBytes(*reloaded, version) == again) << "the record changes on reload " << version;
        }
    }
}

// Looks at the raw bytes, since a round trip would still pass if writer and reader changed the
// layout together and so broke files that exist already.
TEST(Buttons, PackFamilyAndModeAsStored)
{
    const TestStack stack;
    VxButton& button = attach(*stack->getCard(), std::make_unique<VxButton>(), "b");
    // Both values share one byte, four bits each. Family 3 gives the high half; mouse button 17 is
    // 0x11, of which only the low four bits fit, so 1 is left and the byte is 0x31. The combo box
    // mode is stored as 10, one below its value in memory.
    configure(button, {{Family, "3"}, {MenuMouseButton, "17"}, {Style, "menu"}, {MenuMode, "combobox"}});
    VxMemoryFileHandle file;
    ASSERT_EQ(button.save(file, 0, false, 8000), VxIOStatus::Normal);
    const std::span<const uint8_t> bytes = file.bytes();
    // The family and the mouse button share a byte, the mode follows, one lower above 5; the history is not kept.
    const std::vector<uint8_t> packed{0x31, 10};
    // The pair is searched for anywhere in the record, so this pins that the two bytes are
    // neighbours and in this order, not their distance from the start.
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), packed.begin(), packed.end()), bytes.end());
}

// A button whose hilite is not shared keeps one for each card, and saving it for a card must write
// that card's record alone.
TEST(Buttons, SaveOnlyTheHiliteOfTheCardAsked)
{
    const TestStack stack;
    VxButton& button = attach(*stack->getCard(), std::make_unique<VxButton>(), "b");
    const auto countHiliteRecords = [&](uint32_t part) {
        VxMemoryFileHandle file;
        EXPECT_EQ(button.save(file, part, false, 8000), VxIOStatus::Normal);
        const std::span<const uint8_t> bytes = file.bytes();
        // The records close the button's: each is a tag, a card id and one byte.
        size_t count = 0;
        // Walks back from the end in steps of six bytes: one for the tag, four for the card id,
        // one for the hilite. It stops at the first step that does not begin with the tag, and the
        // test of end comes first so that the unsigned index cannot wrap.
        for (size_t end = bytes.size(); end >= 6 && bytes[end - 6] == uint8_t(VxRecordTag::ButtonData); end -= 6)
            ++count;
        return count;
    };
    // While the hilite is shared it belongs to the button itself, so no record follows for the
    // card.
    button.setHilite(0, VxTriState::True);
    EXPECT_EQ(countHiliteRecords(stack->getCard()->getId()), 0u);
    configure(button, {{SharedHilite, "false"}});
    // With sharing off, the same call with card 0 lands under the id of the stack's card, which is
    // why saving for that id now yields one record.
    button.setHilite(0, VxTriState::True);
    EXPECT_EQ(countHiliteRecords(stack->getCard()->getId()), 1u);
}

// Mixed lives as a state of its own beside the hilite, survives closing and opening, and is lost
// in the file, where it is read back as plain on.
TEST(Buttons, KeepMixedUntilSavedAndThenOn)
{
    std::string bytes;
    {
        const TestStack saved({}, "Saved");
        saved->setScriptOnly(false);
        VxButton& button = attach(*saved->getCard(), std::make_unique<VxButton>(), "b");
        button.open();
        configure(button, {{Hilite, "mixed"}});
        EXPECT_TRUE(button.getState(VxButtonState::Mixed));
        // Mixed does not count as shown hilited, so drawing code has to ask for both states.
        EXPECT_FALSE(button.isHilitedShown());
        EXPECT_EQ(textOf(button, Hilite), "mixed");
        // Opened again, the button shows what it keeps.
        button.close();
        button.open();
        EXPECT_TRUE(button.getState(VxButtonState::Mixed));
        EXPECT_FALSE(button.isHilitedShown());
        button.close();
        // The button is closed before it is saved, so what is written comes from what it keeps and
        // not from what it shows while open.
        bytes = stackToBytes(*saved, 8000);
    }
    const LoadedStack loaded = stackFromBytes(bytes);
    ASSERT_TRUE(loaded);
    VxObject* button = loaded->getCard()->getObjectByName(VxNAME("b"), VxObjectType::Button);
    ASSERT_TRUE(button);
    EXPECT_EQ(textOf(*button, Hilite), "true");
}

// Lines are numbered from 1. A number without a line gives an empty text from getMenuLine(), while
// the menuHistory property is brought down to the last line instead.
TEST(Buttons, TakeHistoryLinesOnlyWhenTheyExist)
{
    const TestStack stack;
    VxButton& button = attach(*stack->getCard(), std::make_unique<VxButton>(), "b");
    configure(button, {{Style, "menu"}, {MenuMode, "option"}, {Text, "a\nb"}});
    // With two lines, 0 lies before the first and 3 just past the last. 65535 is the largest
    // uint16_t, so adding one to it in that type would wrap round to 0.
    for (const uint16_t number : {0, 3, 65535})
        EXPECT_EQ(VxStringConvertToUTF8(button.getMenuLine(number)), "") << number;
    EXPECT_EQ(VxStringConvertToUTF8(button.getMenuLine(2)), "b");
    // 9 becomes 2, the number of lines, and in an option menu the label follows to that line's
    // text, "b".
    configure(button, {{MenuHistory, "9"}});
    EXPECT_EQ(textOf(button, MenuHistory), "2");
    EXPECT_EQ(textOf(button, Label), "b");
}

TEST(Buttons, FindAcceleratorsInTheirMenuText)
{
    const TestStack stack;
    VxButton& button = attach(*stack->getCard(), std::make_unique<VxButton>(), "b");
    // A leading tab puts a line in the submenu of the line above, "(" disables it, and "/^" before
    // a letter gives the item that letter with the Command modifier.
    configure(button, {{Style, "menu"}, {MenuMode, "pulldown"}, {Text, "File\n\tOpen/^O\n\t(Close/^W\nQuit/^Q"}});
    VxOwnedString path;
    bool disabled = false;
    // The letter matches in either case: 'o' finds the O of "/^O". The path comes back with its
    // levels joined by "|", the form in which a pick is also reported.
    ASSERT_TRUE(button.findAcceleratedItem('o', VxAcceleratorModifiers::Command, path, disabled));
    EXPECT_EQ(VxStringConvertToUTF8(path), "File|Open");
    EXPECT_FALSE(disabled);
    // A disabled item is still found. It is for the caller to look at the flag before picking it.
    ASSERT_TRUE(button.findAcceleratedItem('W', VxAcceleratorModifiers::Command, path, disabled));
    EXPECT_TRUE(disabled);
    // The modifiers have to match too: Quit has the letter, but only together with Command.
    EXPECT_FALSE(button.findAcceleratedItem('q', 0, path, disabled));
}

} // namespace

namespace {

// Logs every message that the buttons send to the stack.
constexpr const char* kLoggingScript = R"(
on mouseDown b
   log "down" && b
end mouseDown
on mouseUp b
   log "up" && b
end mouseUp
on mouseRelease b
   log "release" && b
end mouseRelease
on menuPick p, q
   log "pick" && p && q
end menuPick
command log t
   global gLog
   put the short name of the target && t & ";" after gLog
end log
)";

// Runs buttons in an open window and feeds them events by calling their methods directly. Tests
// read what the script logged with takeGlobal(), which also empties the log, so each reading
// covers only what happened since the one before.
class ButtonEvents : public testing::Test {
protected:
    ButtonEvents() { stack->openWindow({}, VxStackMode::TopLevel); }
    ~ButtonEvents() override
    {
        // The stack is closed while the tool, the look and the stack object still exist, as
        // members are destroyed only after this body. The theme has no scoped value, so it is put
        // back by hand for tests that turned it off or replaced it.
        stack->close();
        VxThemeUseNative();
    }

    VxButton& add(const char* name, VxRectangle rect, const Settings& settings = {})
    {
        VxButton& button = attach(*stack->getCard(), std::make_unique<VxButton>(), name);
        button.setRect(rect);
        configure(button, settings);
        // Setting properties can itself send messages, so the log is emptied here. A later add()
        // therefore also discards what earlier buttons have logged.
        takeGlobal("gLog");
        return button;
    }

    // Presses at the first point, moves through the others and releases at the last.
    static void click(VxButton& button, std::initializer_list<VxPoint> points)
    {
        // mouseDown() and mouseUp() take no position, so the pointer has to be moved to a place
        // before the press. With a single point the press and the release happen there.
        for (const VxPoint& point : points) {
            button.mouseMove(point.x, point.y);
            // Addresses are compared, not coordinates, so a later point equal to the first does
            // not press a second time.
            if (&point == points.begin()) {
                // No real events arrive here, so the global that tells whether a mouse button is
                // held is kept by hand. It is set before the press and cleared before the release,
                // as a real click would have it.
                Vxbuttonstate = 1;
                button.mouseDown(1);
            }
        }
        Vxbuttonstate = 0;
        button.mouseUp(1, false);
    }

    // Declared ahead of the stack, so that the tool and the look are in force when the stack is
    // built and are put back only after it is destroyed.
    const VxScopedValue<VxTool> tool{Vxtool, VxTool::Browse};
    const VxScopedValue<VxLook> look{Vxlook, VxLook::Motif};
    TestStack stack{kLoggingScript};
};

TEST_F(ButtonEvents, APushButtonFollowsThePressAndReportsTheRelease)
{
    VxThemeUseNone();
    VxButton& button = add("push", {10, 10, 80, 24});
    button.mouseMove(20, 20);
    Vxbuttonstate = 1;
    button.mouseDown(1);
    EXPECT_TRUE(button.isHilitedShown());
    // Leaving with the button held takes the hilite away and coming back restores it, without a
    // message for either: the log below holds just the press and the release.
    button.mouseMove(200, 200);
    EXPECT_FALSE(button.isHilitedShown());
    button.mouseMove(20, 20);
    EXPECT_TRUE(button.isHilitedShown());
    Vxbuttonstate = 0;
    button.mouseUp(1, false);
    EXPECT_FALSE(button.isHilitedShown());
    EXPECT_TRUE(button.GetVisited());
    EXPECT_EQ(takeGlobal("gLog"), "push down 1;push up 1;");

    // Released outside, the button sends mouseRelease in place of mouseUp, which is how a script
    // tells a press that was given up from a click.
    click(button, {{20, 20}, {200, 200}});
    EXPECT_FALSE(button.isHilitedShown());
    EXPECT_EQ(takeGlobal("gLog"), "push down 1;push release 1;");
}

// Without a handler of "mouseDown", which would keep the press for itself.
TEST_F(ButtonEvents, ThePointerToolSelectsAndMovesAButton)
{
    const TestStack editable({}, "Editable");
    editable->openWindow({}, VxStackMode::TopLevel);
    VxButton& button = attach(*editable->getCard(), std::make_unique<VxButton>(), "push");
    button.setRect({10, 10, 80, 24});
    // Covers the fixture's Browse tool until the end of this test, and then gives Browse back
    // before the fixture restores what was there before it.
    const VxScopedValue<VxTool> pointer(Vxtool, VxTool::Pointer);
    click(button, {{20, 20}, {40, 30}});
    EXPECT_TRUE(button.getState(VxObjectState::Selected));
    // The drag goes 20 to the right and 10 down. Only the direction is checked, so the distance
    // that a drag needs before it starts may change.
    EXPECT_GT(button.getRect().x, 10);
    EXPECT_GT(button.getRect().y, 10);
    // The selection list is global and outlives this stack, so it has to let go of the button
    // before the stack is closed and destroyed.
    Vxselected.clear(false);
    editable->close();
}

// A check box turns over at each click. A radio button turns on, and turns off the others with its
// family number, leaving the other families alone.
TEST_F(ButtonEvents, CheckBoxesToggleAndRadioFamiliesTakeTurns)
{
    VxThemeUseNone();
    VxButton& check = add("check", {10, 10, 80, 20}, {{Style, "checkbox"}});
    click(check, {{15, 15}});
    EXPECT_EQ(check.getCardHilite(0), VxTriState::True);
    click(check, {{15, 15}});
    EXPECT_EQ(check.getCardHilite(0), VxTriState::False);

    VxButton& first = add("first", {10, 40, 80, 20}, {{Style, "radiobutton"}, {Family, "3"}});
    VxButton& second = add("second", {10, 70, 80, 20}, {{Style, "radiobutton"}, {Family, "3"}});
    // In family 4 and on from the start, so it would show a click in family 3 that cleared every
    // radio button on the card.
    VxButton& other = add("other", {10, 100, 80, 20}, {{Style, "radiobutton"}, {Family, "4"}, {Hilite, "true"}});
    click(first, {{15, 45}});
    click(second, {{15, 75}});
    EXPECT_EQ(first.getCardHilite(0), VxTriState::False);
    EXPECT_EQ(second.getCardHilite(0), VxTriState::True);
    EXPECT_EQ(other.getCardHilite(0), VxTriState::True);
    click(second, {{15, 75}}); // A radio button that is on stays on.
    EXPECT_EQ(second.getCardHilite(0), VxTriState::True);
    // The clicks on the check box are missing because add() emptied the log when the radio buttons
    // were made.
    EXPECT_EQ(takeGlobal("gLog"), "first down 1;first up 1;second down 1;second up 1;second down 1;second up 1;");
}

// keyDown() tells by its result whether the key was used. The space bar counts as a whole click
// but sends only mouseUp, and leaves no hilite behind.
TEST_F(ButtonEvents, TheSpaceBarClicksAButton)
{
    VxButton& button = add("push", {10, 10, 80, 24});
    EXPECT_TRUE(button.keyDown(VxSTR(" "), ' '));
    EXPECT_FALSE(button.keyDown(VxSTR("x"), 'x'));
    EXPECT_FALSE(button.isHilitedShown());
    EXPECT_EQ(takeGlobal("gLog"), "push up 1;");
}

TEST_F(ButtonEvents, ATabIsChosenByAPressAndADisabledOneNever)
{
    VxThemeUseNone();
    VxButton& tabs =
        add("tabs", {10, 10, 300, 100}, {{Style, "menu"}, {MenuMode, "tabbed"}, {Text, "One\nTwo\n(Three"}});
    // A tab is as wide as its text plus 12, so this is where the first one ends. If "One" measures
    // 28, that is 10 + 28 + 12 = 50, and the press at 53 falls just inside "Two".
    const int32_t one = tabs.getRect().x + VxFontMeasureText(tabs.copyFont().get(), VxSTR("One")) + 12;
    click(tabs, {{int16_t(one + 3), 15}});
    EXPECT_EQ(tabs.GetMenuHistory(), 2);
    const int32_t two = one + VxFontMeasureText(tabs.copyFont().get(), VxSTR("Two")) + 12;
    // The third tab is disabled by its "(", so the press leaves the history at 2.
    click(tabs, {{int16_t(two + 3), 15}});
    EXPECT_EQ(tabs.GetMenuHistory(), 2);
    // The pick stands between down and up because a tab is chosen by the press, not by the
    // release. It names the new line and then the old one; the press on the disabled tab brings no
    // pick.
    EXPECT_EQ(takeGlobal("gLog"), "tabs down 1;tabs pick Two One;tabs up 1;tabs down 1;tabs up 1;");
}

// A theme that tracks hovering and draws tabs by recording the states that it is asked for.
class TabRecordingTheme final : public VxTheme {
public:
    // Hover tracking is the one property granted, as the test is about the hover state that
    // reaches the tabs.
    bool getPropertyBool(VxThemeProperty property) const override { return property == VxThemeProperty::TracksHover; }
    bool isWidgetSupported(VxThemeWidgetType type) const override
    {
        return type == VxThemeWidgetType::Tab || type == VxThemeWidgetType::TabPane;
    }
    bool drawWidget(VxDrawingContext&, const VxThemeWidgetInfo& widget, const VxRectangle&) const override
    {
        // The pane is drawn through the theme as well but is not recorded, so the list holds one
        // state for each tab.
        if (widget.type == VxThemeWidgetType::Tab)
            drawnStates.push_back(widget.state);
        return true;
    }

    // Mutable because drawing is const in the theme's interface, while recording has to change the
    // list.
    mutable std::vector<uint32_t> drawnStates;
};

// The tab under the pointer is that of the button that the pointer is over: another tabbed button draws none as
// hovered.
TEST_F(ButtonEvents, OnlyTheTabbedButtonUnderThePointerDrawsAHoveredTab)
{
    const Settings tabbed{{Style, "menu"}, {MenuMode, "tabbed"}, {Text, "One\nTwo"}};
    VxButton& hovered = add("hovered", {10, 10, 200, 60}, tabbed);
    VxButton& other = add("other", {10, 100, 200, 60}, tabbed);
    auto theme = std::make_unique<TabRecordingTheme>();
    // Taken before the pointer is moved away. The theme stays at the same address, so the
    // reference holds for as long as Vxcurtheme owns it.
    const TabRecordingTheme& recording = *theme;
    Vxcurtheme = std::move(theme); // The fixture puts the native theme back.
    const auto hoveredTabsOf = [&](VxButton& button) {
        // Emptied before each drawing, so that the two states checked below belong to the button
        // just drawn.
        recording.drawnStates.clear();
        TestCanvas canvas(220, 170);
        button.draw(canvas.context, button.getRect(), true, false);
        EXPECT_EQ(recording.drawnStates.size(), 2U);
        return std::ranges::count_if(recording.drawnStates,
                                     [](uint32_t state) { return (state & VxThemeWidgetState::MouseOver) != 0; });
    };

    hovered.mouseMove(14, 14);
    EXPECT_EQ(hoveredTabsOf(hovered), 1);
    EXPECT_EQ(hoveredTabsOf(other), 0);
    // Leaving has to forget the tab as well, or the button would go on drawing it as hovered with
    // the pointer gone.
    hovered.mouseLeave();
    EXPECT_EQ(hoveredTabsOf(hovered), 0);
}

// The mnemonic is a position in the label, counted from 1, and the letter is worked out again
// whenever the label changes: 2 gives "a" in "Save" and "p" in "Open". findMnemonic() takes either
// case.
TEST_F(ButtonEvents, TheMnemonicFollowsTheLabelAndGoesWithIt)
{
    VxButton& button = add("Keyed", {10, 10, 80, 20}, {{Label, "Save"}, {Mnemonic, "2"}});
    EXPECT_EQ(stack->findMnemonic('A'), &button);
    configure(button, {{Label, "Open"}});
    EXPECT_EQ(stack->findMnemonic('p'), &button);
    EXPECT_EQ(stack->findMnemonic('a'), nullptr);
    // 0 means no mnemonic. A new label must not bring one back, so neither the letters of "Again"
    // nor the "p" of the old label may find the button.
    configure(button, {{Mnemonic, "0"}});
    configure(button, {{Label, "Again"}});
    for (const char character : {'a', 'g', 'p'})
        EXPECT_EQ(stack->findMnemonic(character), nullptr) << character;
    // The position is set while the label is still "Again" and is carried over to "Quit", where
    // the first letter is "q".
    configure(button, {{Mnemonic, "1"}, {Label, "Quit"}});
    EXPECT_EQ(stack->findMnemonic('q'), &button);
}

TEST_F(ButtonEvents, AnAcceleratorPicksItsItem)
{
    VxButton& menu =
        add("File", {10, 10, 80, 20}, {{Style, "menu"}, {MenuMode, "pulldown"}, {Text, "New/^N\nQuit/^Q"}});
    // Command has to be held when activate() is called, since the item's accelerator is a letter
    // with that modifier.
    const VxScopedValue<uint16_t> modifiers{Vxmodifierstate, VxModifiers::Command};
    menu.activate('q');
    // A pulldown has no earlier choice to report, so the second parameter is empty, and the && in
    // the script leaves the space before the semicolon. An accelerator sends neither mouseDown nor
    // mouseUp.
    EXPECT_EQ(takeGlobal("gLog"), "File pick Quit ;");
}

} // namespace

namespace {

// Checks how each mark in the text becomes a control. The submenu is a menu stack of its own,
// owned by the item that leads to it.
TEST(MenuStacks, AreBuiltFromTheTextWithCascadesAndSeparators)
{
    const TestStack stack;
    VxButton& button = attach(*stack->getCard(), std::make_unique<VxButton>(), "b");
    configure(
        button,
        {{Style, "menu"}, {MenuMode, "pulldown"}, {Text, "!cBold\nItalic\n-\nMore\n\tOne/^1\n\tTwo/|second\n(Gone"}});
    ASSERT_TRUE(button.prepareMenu(false));
    VxStack* menu = button.getMenu();
    ASSERT_TRUE(menu && menu->menuState().isMenuStack);
    const std::vector<VxControl*> items = menu->getCurrentCard()->getControls();
    // Seven lines make five items: "One" and "Two" are indented and go to the submenu of "More".
    // The indexes below count only the top level, so "Gone" is item 4.
    ASSERT_EQ(items.size(), 5u);
    const VxButton* bold = VxButton::from(items[0]);
    EXPECT_EQ(bold->getShape(), VxButtonShape::CheckBox); // A marked line makes every item a check box.
    EXPECT_TRUE(VxButton::from(items[0])->getHiliteOnCard(0));
    EXPECT_EQ(VxButton::from(items[2])->getMenuItemKind(), VxMenuItemKind::Separator);
    EXPECT_EQ(items[2]->getRect().height, 2);
    EXPECT_TRUE(items[4]->isDisabled());
    VxButton* more = VxButton::from(items[3]);
    EXPECT_EQ(more->getMenuMode(), VxButtonMenuMode::Cascade);
    ASSERT_TRUE(more->getMenu());
    // Items lie one under the other and may touch: the bottom of the first is at most the top of
    // the second.
    EXPECT_LT(items[0]->getRect().bottom(), items[1]->getRect().y + 1);

    VxOwnedString text;
    // Set to true first, so that the false expected below must have come from the call.
    bool disabled = true;
    // Here the built menu is asked instead of the button's text, and it gives the same kind of
    // path, through the submenu.
    ASSERT_TRUE(menu->findAcceleratedItem('1', VxAcceleratorModifiers::Command, text, disabled));
    EXPECT_EQ(VxStringConvertToUTF8(text), "More|One");
    EXPECT_FALSE(disabled);

    // Items report their tags: a pick from the submenu names the path to it.
    const std::vector<VxControl*> subitems = more->getMenu()->getCurrentCard()->getControls();
    ASSERT_EQ(subitems.size(), 2u);
    // The text after "|" is a tag that is reported in place of what the item shows: "second", not
    // "Two".
    EXPECT_EQ(VxStringConvertToUTF8(VxButton::from(subitems[1])->getItemText()), "second");
    // items, subitems, bold and more all point into the menu and must not be used after this.
    button.freeMenu(true);
    EXPECT_FALSE(button.getMenu());
}

// Works on the menu stack alone, with no window and no pointer. The items themselves move when the
// menu scrolls, so their rectangles are measured in the window as it stands.
TEST(MenuStacks, ScrollWhenTheyAreCut)
{
    const TestStack stack;
    VxButton& button = attach(*stack->getCard(), std::make_unique<VxButton>(), "b");
    configure(button, {{Style, "menu"}, {MenuMode, "popup"}, {Text, "1\n2\n3\n4\n5\n6\n7\n8\n9\n10"}});
    ASSERT_TRUE(button.prepareMenu(false));
    VxStack& menu = *button.getMenu();
    const uint16_t full = menu.getRect().height;
    // The menu was not opened, so the height it would have uncut is given here by hand. Against it
    // the menu can tell that the smaller window hides some items.
    menu.menuState().fullHeight = full;
    VxRectangle cut = menu.getRect();
    cut.height = uint16_t(full / 2);
    menu.setRect(cut);
    EXPECT_TRUE(menu.isMenuCut());
    EXPECT_EQ(menu.menuState().scroll, 0);
    // Scrolling towards the end is negative, as it moves the items up. After 40 there are still
    // items below the window, so the menu remains cut.
    menu.scrollMenu(-40, false);
    EXPECT_EQ(menu.menuState().scroll, -40);
    EXPECT_TRUE(menu.isMenuCut());

    // The last item, chosen by the keys, comes to lie 16 points above the bottom.
    VxControl* last = menu.getCurrentCard()->getControls().back();
    // The focus is set directly, without a key, so that only keepMenuItemVisible() can have moved
    // the items.
    menu.getCurrentCard()->focus().keyboard = last;
    menu.keepMenuItemVisible();
    EXPECT_EQ(last->getRect().bottom(), cut.height - 16);
    EXPECT_FALSE(menu.isMenuCut());
}

} // namespace

namespace {

class MenuGestures : public ButtonEvents {
protected:
    // Where an item of the open menu lies in the button's stack.
    static VxPoint middleOf(const VxButton& button, size_t item, const VxButton* level = nullptr)
    {
        // With a level the item is looked up in that item's submenu. The result is still relative
        // to the stack of the button, which is the one that receives the mouse.
        const VxStack& menu = *(level ? level : &button)->getMenu();
        // at() throws for an item that is not there, where an index would read past the list.
        const VxRectangle rect = menu.getCurrentCard()->getControls().at(item)->getRect();
        const VxStack& own = *button.getStack();
        // Goes from the menu to the screen and from there to the button's stack. An item at 0,40
        // of 80 by 20, in a menu at 110,130 over a stack at 100,100, has its middle at 40 + 110 -
        // 100 = 50 across and 50 + 130 - 100 = 80 down.
        return VxUtilMakePoint(rect.x + rect.width / 2 + menu.getRect().x - own.getRect().x,
                               rect.y + rect.height / 2 + menu.getRect().y - own.getRect().y);
    }
};

// A pointer that rests at the cut end of a menu scrolls it one item at a time until its last item shows, and fast
// from beyond the window; meanwhile no item is under the pointer.
TEST_F(MenuGestures, AMenuCutByTheScreenScrollsTowardsThePointer)
{
    std::string items;
    for (int item = 1; item <= 30; ++item)
        items += std::to_string(item) + "\n";
    VxButton& button = add("Long", {10, 10, 80, 20}, {{Style, "menu"}, {MenuMode, "pulldown"}, {Text, items.c_str()}});
    // Names the stack that the pointer is in, which real window events would otherwise do.
    Vxmousestack = stack.get();
    button.mouseMove(20, 15);
    Vxbuttonstate = 1;
    button.mouseDown(1);
    ASSERT_TRUE(button.getMenu() && button.getMenu()->isOpen());
    VxStack& menu = *button.getMenu();
    // Height and step are read before the window is cut; the expectations below are built from
    // them.
    const int32_t full = menu.getRect().height;
    const int32_t step = menu.getControls().first()->getRect().height;
    menu.menuState().fullHeight = uint16_t(full);
    VxRectangle cut = menu.getRect();
    cut.height = uint16_t(full / 2);
    menu.setRect(cut);

    // Just inside the bottom edge, which scrolls slowly; outside the window, as further down, it
    // goes fast.
    menu.mouseMove(5, int16_t(cut.height - 4));
    EXPECT_EQ(menu.menuState().scroll, -step) << "The first step comes at once";
    EXPECT_EQ(menu.getCurrentCard()->getMouseControl(), nullptr);
    // The timer message is sent by hand, so the test does not wait for real time. The limit of 100
    // is well above the 30 items and only ends the loop should the scrolling not stop by itself.
    for (int tick = 0; tick < 100 && menu.menuState().scrolling != VxMenuScrolling::None; ++tick)
        menu.timer(VxNames::Internal2, {});
    EXPECT_EQ(menu.menuState().scroll, cut.height - full) << "The end of the menu meets the bottom of the window";
    EXPECT_FALSE(menu.isMenuCut());

    menu.mouseMove(5, -3);
    EXPECT_EQ(menu.menuState().scrolling, VxMenuScrolling::FastTowardsStart);
    // Again one step is taken at once. With a full height of 600, a window of 300 and items of 20,
    // the scroll goes from -300 to -280.
    EXPECT_EQ(menu.menuState().scroll, cut.height - full + step);
    menu.mouseMove(5, int16_t(cut.height / 2));
    EXPECT_EQ(menu.menuState().scrolling, VxMenuScrolling::None);
    // The scrolling is started again so that close() has something to stop.
    menu.mouseMove(5, -3);
    menu.close();
    EXPECT_EQ(menu.menuState().scrolling, VxMenuScrolling::None) << "A menu opens again at rest";

    // The press that opened the menu is still pending on the button, so it is released before the
    // test ends.
    Vxbuttonstate = 0;
    button.mouseUp(1, false);
}

TEST_F(MenuGestures, APulldownPicksTheItemUnderTheRelease)
{
    VxButton& menu =
        add("File", {10, 10, 80, 20}, {{Style, "menu"}, {MenuMode, "pulldown"}, {Text, "New\nMore\n\tDeep\nQuit"}});
    Vxmousestack = stack.get();
    menu.mouseMove(20, 15);
    Vxbuttonstate = 1;
    menu.mouseDown(1);
    ASSERT_TRUE(menu.getState(VxButtonState::MenuShown));
    ASSERT_TRUE(menu.getMenu() && menu.getMenu()->isOpen());
    // Item 2 is "Quit", since "Deep" belongs to the submenu of "More" and is not counted at this
    // level.
    const VxPoint quit = middleOf(menu, 2);
    // Moves and the release go to the button, not to the menu: while the menu is shown the button
    // follows the pointer and finds the item under it.
    menu.mouseMove(quit.x, quit.y);
    Vxbuttonstate = 0;
    menu.mouseUp(1, false);
    EXPECT_FALSE(menu.getState(VxButtonState::MenuShown));
    // The menu is closed but kept, so getMenu() still answers.
    EXPECT_FALSE(menu.getMenu()->isOpen());
    EXPECT_EQ(takeGlobal("gLog"), "File down 1;File pick Quit ;");
}

} // namespace

namespace {

// All keys go to the button that has its menu open, which passes them on to the menu. Moving right
// hands this role to the next button.
TEST_F(MenuGestures, TheKeysOpenAMenuAndPickFromIt)
{
    VxButton& file =
        add("File", {10, 10, 60, 20}, {{Style, "menu"}, {MenuMode, "pulldown"}, {Text, "New\n-\n&Save\nQuit"}});
    VxButton& edit = add("Edit", {80, 10, 60, 20}, {{Style, "menu"}, {MenuMode, "pulldown"}, {Text, "Undo"}});
    Vxmousestack = stack.get();
    Vxbuttonstate = 0;
    // The state alone is set, so the button takes keys without the messages of a real change of
    // focus.
    file.setState(VxObjectState::KeyboardFocus, true);
    ASSERT_TRUE(file.keyDown(VxSTR(""), 0xFF54)); // Down opens the menu, at its first item.
    ASSERT_TRUE(file.getState(VxButtonState::MenuShown));
    EXPECT_TRUE(file.keyDown(VxSTR(""), 0xFF54)); // The separator is passed over.
    EXPECT_TRUE(file.keyDown(VxSTR(""), 0xFF0D));
    EXPECT_FALSE(file.getState(VxButtonState::MenuShown));
    // The "&" that marks the mnemonic is not part of the reported text. Opening by key sends no
    // mouseDown for this button.
    EXPECT_EQ(takeGlobal("gLog"), "File pick Save ;");

    ASSERT_TRUE(file.keyDown(VxSTR(""), 0xFF54));
    EXPECT_TRUE(file.keyDown(VxSTR(""), 0xFF53)); // Right goes on to the next pulldown.
    EXPECT_FALSE(file.getState(VxButtonState::MenuShown));
    EXPECT_TRUE(edit.getState(VxButtonState::MenuShown));
    // Escape now has to go to Edit, as File's menu closed when Edit's opened.
    EXPECT_TRUE(edit.keyDown(VxSTR(""), 0xFF1B));
    EXPECT_FALSE(edit.getState(VxButtonState::MenuShown));
    EXPECT_EQ(takeGlobal("gLog"), "Edit down 1;");

    ASSERT_TRUE(file.keyDown(VxSTR(""), 0xFF54));
    EXPECT_TRUE(file.keyDown(VxSTR("s"), 's')); // The mnemonic of an item picks it.
    EXPECT_EQ(takeGlobal("gLog"), "File pick Save ;");
}

// Return on an item that leads to a submenu opens the submenu; there it picks the item that has the focus, and the
// pick names the path to it.
TEST_F(MenuGestures, TheKeysPickFromASubmenu)
{
    VxButton& menu =
        add("Menu", {10, 10, 60, 20}, {{Style, "menu"}, {MenuMode, "pulldown"}, {Text, "A\n\tB\n\t\tC\n\t\tD\nE"}});
    Vxmousestack = stack.get();
    Vxbuttonstate = 0;
    menu.setState(VxObjectState::KeyboardFocus, true);
    ASSERT_TRUE(menu.keyDown(VxSTR(""), 0xFF54));
    EXPECT_TRUE(menu.keyDown(VxSTR(""), 0xFF0D)); // A opens, with B in it.
    EXPECT_TRUE(menu.keyDown(VxSTR(""), 0xFF0D)); // B opens, with C and D in it.
    EXPECT_TRUE(menu.getState(VxButtonState::MenuShown));
    // The submenu opened with the focus on C, so one step down reaches D.
    EXPECT_TRUE(menu.keyDown(VxSTR(""), 0xFF54));
    EXPECT_TRUE(menu.keyDown(VxSTR(""), 0xFF0D));
    EXPECT_FALSE(menu.getState(VxButtonState::MenuShown));
    // Gives waiting messages their turn before the log is read, as the pick may not have been
    // delivered yet.
    Vxscreen->wait(0, true, false);
    EXPECT_EQ(takeGlobal("gLog"), "Menu pick A|B|D ;");

    // The menu opens again as before, and an item of its own is picked as one.
    ASSERT_TRUE(menu.keyDown(VxSTR(""), 0xFF54));
    // From A straight to E: the lines between them lie in submenus, and nothing of the earlier
    // walk through them is left.
    EXPECT_TRUE(menu.keyDown(VxSTR(""), 0xFF54));
    EXPECT_TRUE(menu.keyDown(VxSTR(""), 0xFF0D));
    Vxscreen->wait(0, true, false);
    EXPECT_EQ(takeGlobal("gLog"), "Menu pick E ;");
}

} // namespace

namespace {

// Building a menu is put off until it is shown, so accelerators are looked up in the button's
// text. Changing the text therefore changes the keys at once.
TEST_F(ButtonEvents, AMenuIsBuiltWhenFirstShownButItsAcceleratorsWorkAtOnce)
{
    VxButton& menu = add("Edit", {10, 10, 80, 20}, {{Style, "menu"}, {MenuMode, "pulldown"}, {Text, "Undo/^Z\nRedo"}});
    EXPECT_FALSE(menu.getMenu());
    // Marks this stack as the one in use, since the key is given to the whole list of stacks and
    // not to a button.
    stack->setState(VxObjectState::KeyboardFocus, true);
    const VxScopedValue<uint16_t> modifiers{Vxmodifierstate, VxModifiers::Command};
    EXPECT_TRUE(Vxstacks.handleAcceleratorKey('z'));
    EXPECT_EQ(takeGlobal("gLog"), "Edit pick Undo ;");
    EXPECT_FALSE(menu.getMenu());
    configure(menu, {{Text, "Cut/^X"}});
    EXPECT_FALSE(Vxstacks.handleAcceleratorKey('z'));
    EXPECT_TRUE(Vxstacks.handleAcceleratorKey('x'));
    EXPECT_EQ(takeGlobal("gLog"), "Edit pick Cut ;");
}

} // namespace

namespace {

TEST(MenuStacks, TheEntryOfAComboBoxShowsItsLineInTheMiddle)
{
    const TestStack stack;
    VxButton& combo = attach(*stack->getCard(), std::make_unique<VxButton>(), "c");
    combo.setRect({0, 0, 120, 60});
    configure(combo, {{Style, "menu"}, {MenuMode, "combobox"}, {Text, "one\ntwo"}});
    stack->open();
    VxField* entry = combo.getEntryField();
    // The paragraphs are there only while the field is shown, which is why the stack is opened
    // first.
    if (entry && entry->getShownParagraphs()) {
        VxParagraph& line = *entry->getShownParagraphs()->first();
        const int32_t top = entry->getParagraphOrigin(line).y;
        const int32_t room = entry->getRect().bottom() - top - line.getHeight();
        EXPECT_GT(top - entry->getRect().y, 10) << "Not at the top of a tall box.";
        // Compares the space above the line with the space below it. In an entry 56 high with a
        // line of 14 that starts 20 down, 22 are left below and the difference is 2.
        EXPECT_LT(std::abs(room - (top - entry->getRect().y)), 12) << top << " " << room;

        // The caret and the mouse go by where the line is drawn.
        const VxPoint middle = VxUtilMakePoint(entry->getParagraphOrigin(line).x + 2, top + line.getHeight() / 2);
        // The point is 2 to the right of where the line begins, so the first character is
        // expected. If hit testing ignored the centring, the click would miss the drawn line.
        const std::optional<VxIndexRange> under = entry->locateTextAtPoint(middle, false, false, true);
        EXPECT_TRUE(under && under->start == 0);
    } else {
        ADD_FAILURE() << "The combo box has no entry.";
    }
    stack->close();
}

TEST(MenuStacks, TheEntryOfASmallComboBoxSitsLowerUnderWindows95)
{
    // Declared before the stack, so the look holds from the building of the entry to the end of
    // the stack.
    const VxScopedValue look(Vxlook, VxLook::Windows95);
    const TestStack stack;
    VxButton& combo = attach(*stack->getCard(), std::make_unique<VxButton>(), "c");
    combo.setRect({0, 0, 120, 22});
    combo.SetTextSize(9);
    configure(combo, {{Style, "menu"}, {MenuMode, "combobox"}, {Text, "one"}});
    ASSERT_TRUE(combo.getEntryField());
    EXPECT_EQ(combo.getEntryField()->getMargins().top, 9) << "By the ascent of the font alone.";
    EXPECT_EQ(combo.getEntryField()->getMargins().left, 4);
}

TEST(MenuStacks, AComboBoxListScrollsWhenItHasMoreLinesThanItShows)
{
    const TestStack stack;
    VxButton& combo = attach(*stack->getCard(), std::make_unique<VxButton>(), "c");
    combo.setRect({0, 0, 120, 22});
    configure(combo, {{Style, "menu"}, {MenuMode, "combobox"}, {Text, "1\n2\n3\n4\n5\n6\n7\n8"}});
    ASSERT_TRUE(combo.prepareMenu(false));
    // The menu of a combo box holds a single list field, where a pulldown has a button for each
    // item.
    const VxField* list = VxField::from(combo.getMenu()->getCurrentCard()->getControls().front());
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->getFlag(VxControlFlags::VerticalScrollbar));
    EXPECT_TRUE(combo.getState(VxButtonState::ListScrolls));
    // Five of the eight lines are shown, with 4 more for the frame and the space around them: at a
    // line height of 14 that is 5 * 14 + 4 = 74.
    EXPECT_EQ(combo.getMenu()->getRect().height, 5 * combo.getEffectiveTextHeight() + 4);
}

} // namespace

namespace {

TEST_F(ButtonEvents, AFocusedButtonNamesItsChosenLineAsTheSelection)
{
    // Made first so that Colours is button 2. Buttons are numbered by their order on the card, not
    // by position: this one lies lower.
    add("A", {10, 40, 80, 20});
    VxButton& colours = add("Colours", {10, 10, 80, 20},
                            {{Style, "menu"}, {MenuMode, "option"}, {Text, "Red\nGreen\nBlue"}, {MenuHistory, "2"}});
    takeGlobal("gLog");
    stack->getCard()->setKeyboardFocus(colours);
    ASSERT_EQ(stack->getCard()->getFocusedControl(), &colours);
    // The functions answer in terms of the default stack, so the test's own stack is made that for
    // the rest of the test.
    const VxDefaultStackScope scope(stack.get());
    VxExecutionContext context;
    const auto evaluate = [&](VxFunctionId function) {
        VxOwnedString value;
        VxFieldChunkEvalFunction(context, function, value);
        return VxStringConvertToUTF8(value);
    };
    // Return characters count: "Red" and its line end take 1 to 4, so "Green" runs from 5 to 9.
    EXPECT_EQ(evaluate(VxFunctionId::SelectedChunk), "char 5 to 9 of button 2");
    EXPECT_EQ(evaluate(VxFunctionId::SelectedLine), "line 2 of button 2");
    EXPECT_EQ(evaluate(VxFunctionId::SelectedText), "Green");
}

} // namespace

namespace {

TEST_F(MenuGestures, AListMenuScrollsByTheWheelAndByItsScrollbar)
{
    VxThemeUseNone();
    VxButton& combo =
        add("Combo", {10, 10, 120, 22}, {{Style, "menu"}, {MenuMode, "combobox"}, {Text, "1\n2\n3\n4\n5\n6\n7\n8"}});
    Vxmousestack = stack.get();
    // A quick click on the arrow opens the list and leaves it open.
    click(combo, {{125, 20}});
    ASSERT_TRUE(combo.getState(VxButtonState::MenuShown));
    VxField* list = VxField::from(combo.getMenu()->getCurrentCard()->getControls().front());
    ASSERT_TRUE(list);

    const int32_t top = list->getVScroll();
    // A turn of the wheel arrives as a key press with a key code of its own.
    EXPECT_TRUE(combo.keyDown(kVxEmptyString, VxWheelKeys::VerticalNegative));
    EXPECT_GT(list->getVScroll(), top) << "the wheel scrolls the list, not the entry field";

    // A press on the list's scrollbar is the list's, and so is its release: nothing is picked.
    const VxRectangle& menu = combo.getMenu()->getRect();
    // The scrollbar is aimed at 4 in from the right edge of the list, changed from screen to stack
    // coordinates as in middleOf().
    const VxPoint bar = VxUtilMakePoint(menu.x - stack->getRect().x + menu.width - 4, menu.y - stack->getRect().y + 12);
    combo.mouseMove(bar.x, bar.y);
    Vxbuttonstate = 1;
    combo.mouseDown(1);
    // The button notes that it gave the press away, so that it sends the matching release to the
    // list too and does not take it for a pick.
    EXPECT_TRUE(combo.getState(VxButtonState::PressHandedOn));
    Vxbuttonstate = 0;
    combo.mouseUp(1, false);
    EXPECT_FALSE(combo.getState(VxButtonState::PressHandedOn));
    EXPECT_TRUE(combo.getState(VxButtonState::MenuShown));
    // The only message is from the click that opened the list. Neither its release nor the press
    // on the scrollbar reaches the script.
    EXPECT_EQ(takeGlobal("gLog"), "Combo down 1;");
    // Escape is the list's, not the entry field's.
    EXPECT_TRUE(combo.keyDown(kVxEmptyString, 0xFF1B));
    EXPECT_FALSE(combo.getState(VxButtonState::MenuShown));
}

TEST_F(MenuGestures, TheKeysMoveThroughAListMenuAndPickItsLine)
{
    VxThemeUseNone();
    const VxScopedValue<VxLook> windows{Vxlook, VxLook::Windows95};
    VxButton& size = add("Size", {10, 10, 120, 22},
                         {{Style, "menu"}, {MenuMode, "option"}, {Text, "Small\nMedium\nLarge"}, {MenuHistory, "2"}});
    takeGlobal("gLog");
    Vxmousestack = stack.get();
    Vxbuttonstate = 0;
    size.setState(VxObjectState::KeyboardFocus, true);
    ASSERT_TRUE(size.keyDown(VxSTR(" "), ' '));
    ASSERT_TRUE(size.getState(VxButtonState::MenuShown));
    VxField* list = VxField::from(size.getMenu()->getCurrentCard()->getControls().front());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->getHilitedLines(), std::vector<uint32_t>{2}) << "the chosen line is shown";
    EXPECT_TRUE(size.keyDown(kVxEmptyString, 0xFF54));
    EXPECT_TRUE(size.keyDown(kVxEmptyString, 0xFF54)); // The last line stays.
    EXPECT_EQ(list->getHilitedLines(), std::vector<uint32_t>{3});
    EXPECT_TRUE(size.keyDown(kVxEmptyString, 0xFF0D));
    EXPECT_FALSE(size.getState(VxButtonState::MenuShown));
    EXPECT_EQ(size.GetMenuHistory(), 3);
    EXPECT_EQ(textOf(size, Label), "Large");
    // Unlike a pulldown, an option menu remembers its choice, so the pick names the new line and
    // the one it replaces.
    EXPECT_EQ(takeGlobal("gLog"), "Size pick Large Medium;");
}

// The list of a menu is a locked list without a border, whose lines hilite as the mouse passes over them.
TEST_F(MenuGestures, TheLineUnderTheMouseHilitesInAListMenu)
{
    VxThemeUseNone();
    const VxScopedValue<VxLook> windows{Vxlook, VxLook::Windows95};
    VxButton& size = add("Size", {10, 10, 120, 22},
                         {{Style, "menu"}, {MenuMode, "option"}, {Text, "Small\nMedium\nLarge"}, {MenuHistory, "1"}});
    Vxmousestack = stack.get();
    Vxbuttonstate = 0;
    size.setState(VxObjectState::KeyboardFocus, true);
    ASSERT_TRUE(size.keyDown(VxSTR(" "), ' '));
    ASSERT_TRUE(size.getState(VxButtonState::MenuShown));
    VxField* list = VxField::from(size.getMenu()->getCurrentCard()->getControls().front());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->appearance().borderWidth, 0);
    EXPECT_TRUE(list->getFlag(VxFieldFlags::AutoArm | VxFieldFlags::LockText | VxFieldFlags::SharedText));
    EXPECT_TRUE(list->getState(VxFieldState::MenuList));
    const int32_t lineHeight = list->getEffectiveTextHeight();
    const VxRectangle& rect = list->getRect();
    // Aims at the middle of the third line: past 6 for the space at the top, two whole lines and
    // half of another. With lines of 14 that is 6 + 28 + 7 = 41 below the top of the list.
    list->mouseMove(int16_t(rect.x + 10), int16_t(rect.y + 6 + 2 * lineHeight + lineHeight / 2));
    EXPECT_EQ(list->getHilitedLines(), std::vector<uint32_t>{3});
    // Escape closes the list without choosing the hilited line, so no menu is left open when the
    // fixture closes the stack.
    EXPECT_TRUE(size.keyDown(kVxEmptyString, 0xFF1B));
}

TEST_F(ButtonEvents, AComboBoxPlacesItsEntryFieldByTheLook)
{
    VxThemeUseNone();
    {
        const VxScopedValue<VxLook> windows{Vxlook, VxLook::Windows95};
        // The left margin stays at 4 while the top one depends on the text size: 9 for the small
        // text and 5 for the large.
        for (const auto& [size, top] : {std::pair{"6", 9}, std::pair{"24", 5}}) {
            VxButton& combo =
                add("Combo", {10, 10, 120, 40}, {{TextSize, size}, {Style, "menu"}, {MenuMode, "combobox"}});
            ASSERT_TRUE(combo.getEntryField());
            EXPECT_EQ(combo.getEntryField()->getMargins().left, 4) << size;
            EXPECT_EQ(combo.getEntryField()->getMargins().top, top) << size;
        }
    }
    // Under the theme the field takes the part of the box that the theme gives to the text, in the middle.
    VxThemeUseNative();
    VxButton& combo = add("Themed", {10, 10, 120, 30}, {{Style, "menu"}, {MenuMode, "combobox"}});
    const VxRectangle field = combo.getEntryField()->getRect();
    EXPECT_GT(field.x, 10);
    // 130 is the right edge of the box, 10 + 120, so the field leaves the arrow free.
    EXPECT_LE(field.right(), 130 - kVxThemeComboArrowWidth);
    // The box runs from 10 to 40. The gaps above and below the field may differ by 1, as an odd
    // remainder cannot be halved evenly.
    EXPECT_LE(std::abs((field.y - 10) - (40 - field.bottom())), 1);
}

TEST(MenuStacks, AComboBoxMadeInAClosedStackShowsItsFieldWhenOpened)
{
    TestStack stack;
    VxButton& combo = attach(*stack->getCard(), std::make_unique<VxButton>(), "c");
    configure(combo, {{Style, "menu"}, {MenuMode, "combobox"}, {Text, "One\nTwo"}});
    ASSERT_TRUE(combo.getEntryField());
    // The field exists as soon as the mode is set, but it has to wait for the stack before it can
    // open.
    EXPECT_FALSE(combo.getEntryField()->isOpen());
    stack->openWindow({}, VxStackMode::TopLevel);
    EXPECT_TRUE(combo.getEntryField()->isOpen());
    EXPECT_EQ(VxStringConvertToUTF8(combo.getEntryField()->GetText(0)), "One");
    stack->close();
}

TEST(MenuStacks, TakeTheThemesMenuColoursThatTheirButtonDoesNotSet)
{
    VxThemeUseNative();
    const TestStack stack;
    VxButton& button = attach(*stack->getCard(), std::make_unique<VxButton>(), "b");
    // The text colour is the button's own, so the menu must leave that slot empty for it to be
    // inherited; the other slots are filled from the theme.
    configure(button, {{Style, "menu"}, {MenuMode, "pulldown"}, {Text, "One\nTwo"}, {ForeColor, "255,0,0"}});
    ASSERT_TRUE(button.prepareMenu(false));
    const VxObjectPaints& paints = button.getMenu()->appearance().paints;
    const auto themed = [](VxThemeColorRole role, uint32_t state) {
        // A colour that the theme lacks becomes the default one, so a lookup without an answer
        // does not stop the test.
        return VxPlatformGetControlThemeColor(VxThemeControlType::Menu, state, role).value_or(VxColor{}).pixel;
    };
    ASSERT_TRUE(paints.color(VxColorSlot::Background));
    EXPECT_EQ(paints.color(VxColorSlot::Background)->color.pixel, themed(VxThemeColorRole::Background, 0));
    ASSERT_TRUE(paints.color(VxColorSlot::Hilite));
    EXPECT_EQ(paints.color(VxColorSlot::Hilite)->color.pixel,
              themed(VxThemeColorRole::Background, VxThemeState::Selected));
    EXPECT_FALSE(paints.color(VxColorSlot::Foreground)) << "the button's own colour is inherited";
    EXPECT_EQ(button.getMenu()->getCurrentCard()->appearance().borderWidth, 1);

    // A combo box's list keeps the colours of a list, and takes only the theme's frame.
    VxButton& combo = attach(*stack->getCard(), std::make_unique<VxButton>(), "c");
    configure(combo, {{Style, "menu"}, {MenuMode, "combobox"}, {Text, "One\nTwo"}});
    ASSERT_TRUE(combo.prepareMenu(false));
    const VxObjectPaints& listPaints = combo.getMenu()->appearance().paints;
    ASSERT_TRUE(listPaints.color(VxColorSlot::Border));
    EXPECT_EQ(listPaints.color(VxColorSlot::Border)->color.pixel, themed(VxThemeColorRole::Border, 0));
    EXPECT_FALSE(listPaints.color(VxColorSlot::Background));

    // Without a theme a menu has colours of its own no more.
    button.freeMenu(true);
    VxThemeUseNone();
    ASSERT_TRUE(button.prepareMenu(false));
    EXPECT_FALSE(button.getMenu()->appearance().paints.color(VxColorSlot::Background));
    // These tests have no fixture that would put the theme back.
    VxThemeUseNative();
}

} // namespace

namespace {

TEST(Buttons, TranslateAnAcceleratorKeyOnlyFromTheOtherCharacterSet)
{
    std::string bytes;
    uint16_t key = 0;
    {
        const TestStack saved({}, "Saved");
        saved->setScriptOnly(false);
        VxButton& button = attach(*saved->getCard(), std::make_unique<VxButton>(), "b");
        configure(button, {{AcceleratorKey, "\xC3\x80"}}); // A capital A with a grave accent
        // The two bytes of UTF-8 become one character of the native set, and its code is what the
        // button keeps and the file holds.
        key = button.getAcceleratorKey();
        bytes = stackToBytes(*saved, 8000);
    }
    // ASCII is the same in both character sets, so a lower code would pass whether it was
    // translated or not.
    ASSERT_GT(key, 0x7F);
    const auto keyIn = [](const std::string& file) {
        const LoadedStack loaded = stackFromBytes(file);
        EXPECT_TRUE(loaded);
        const VxButton* button =
            loaded ? VxButton::from(loaded->getCard()->getObjectByName(VxNAME("b"), VxObjectType::Button)) : nullptr;
        return button ? button->getAcceleratorKey() : 0;
    };
    EXPECT_EQ(keyIn(bytes), key) << "a file of our own is read as it was written";
    // The byte after the header names the character set of the file.
    std::string foreign = bytes;
    // Only the mark of the character set is changed; the key's byte is as before. The reader must
    // now take that byte for the other set and look it up in the table.
    foreign[8] = 0;
    EXPECT_EQ(keyIn(foreign), VxIsoToNativeTable[key]);
}

TEST(Buttons, RefuseAnExtendedRecordLongerThanItsBlock)
{
    // No hover icon, then the record that holds the icon gravity.
    VxMemoryFileHandle written;
    VxObjectOutputStream out(written);
    ASSERT_EQ(out.writeUInt32(0), VxIOStatus::Normal);
    ASSERT_EQ(out.writeTag(1, 4), VxIOStatus::Normal);
    ASSERT_EQ(out.writeUInt32(9), VxIOStatus::Normal);
    // Measured from what was written, so the two blocks are exactly as long as the data and one
    // byte shorter.
    const auto size = uint32_t(written.bytes().size());
    for (const uint32_t block : {size, size - 1}) {
        SCOPED_TRACE(block);
        VxMemoryFileHandle file(written.bytes().data(), written.bytes().size());
        // The bytes are complete both times and only the stated length differs, so the refusal has
        // to come from checking the record against its block and not from the file running out.
        VxObjectInputStream in(file, block);
        VxButton button;
        const VxIOStatus status = button.loadExtendedData(in, 8000, block);
        EXPECT_EQ(status == VxIOStatus::Normal, block == size);
        // A refused record must leave the gravity at its default 0, although the 9 could have been
        // read from the file.
        EXPECT_EQ(button.GetIconGravity(), block == size ? 9 : 0);
    }
}

} // namespace
