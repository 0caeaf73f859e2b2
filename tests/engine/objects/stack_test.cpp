/*
 * Drives stacks through opening, closing, key presses, copying, path lookup and loading from
 * memory, and checks the results from outside. Scripts built with logging() add words to a log
 * that takeLog() returns and empties, so one string shows both which messages were sent and in
 * what order. The stack list, the dispatcher, the top stack and the modifier keys are globals that
 * outlive a single test, so state set in them has to be put back or cleared before it can reach
 * another test.
 */
#include "engine/core/error_list.h"
#include "engine/core/input_state.h"
#include "engine/core/property_id.h"
#include "engine/core/util/scoped_value.h"
#include "engine/drawing/redraw.h"
#include "engine/exec/context.h"
#include "engine/objects/deletion_pool.h"
#include "engine/objects/dispatcher.h"
#include "engine/objects/stack/stack_list.h"
#include "engine/system/memory_file.h"
#include "tests/support/test_objects.h"

#include <gtest/gtest.h>

using namespace std::string_literals;

namespace {

// Joins one handler for each message into a single script. A handler logs the name of its own
// message, so the log reads as the sequence in which the messages arrived.
std::string loggingEach(std::initializer_list<std::string> messages)
{
    std::string script;
    for (const std::string& message : messages)
        script += logging(message, '"' + message + "\"");
    return script;
}

TEST(StackOpening, SendsItsMessagesInOrder)
{
    const TestStack stack(loggingEach({"preOpenStack", "preOpenBackground", "preOpenCard", "openStack",
                                       "openBackground", "openCard", "closeCard", "closeBackground", "closeStack"}));
    VxGroup& group = addGroup(*stack->getCard(), "outer");
    // The controls log their own names instead of the message, which tells apart controls that
    // receive the same openControl. "inner" sits inside "outer" to show the nesting order: the
    // outer group opens first and closes last.
    for (VxGroup* each : {&addBackground(*stack->getCard(), "background"), &group, &addGroup(group, "inner")})
        setScript(*each,
                  logging("openControl", "the short name of me") + logging("closeControl", "the short name of me"));

    stack->open();
    EXPECT_EQ(takeLog(), "preOpenStack preOpenBackground preOpenCard "
                         "openStack openBackground background openCard outer inner ");
    EXPECT_EQ(stack->getCard()->getRect(), (VxRectangle{0, 0, 256, 256}));

    // Neither coming to the front nor changing the mode is an opening.
    stack->open();
    // The stack is already open here, so openWindow only changes its mode. A second round of open
    // messages would show in the log, and a second opening of the controls in the group's open
    // count.
    stack->openWindow(stack->getRect(), VxStackMode::LockedTopLevel);
    EXPECT_EQ(takeLog(), "");
    EXPECT_EQ(group.getOpenCount(), 1u);

    stack->close();
    // Closing mirrors opening: the inner group goes before the outer one, and the card with its
    // controls before the background.
    EXPECT_EQ(takeLog(), "inner outer closeCard background closeBackground closeStack ");
    EXPECT_EQ(stack->getMode(), VxStackMode::Closed);
    // Opening and closing must also leave no screen lock behind, since a lock still held would
    // carry over to whatever runs next.
    EXPECT_FALSE(group.isOpen() || VxRedrawIsScreenLocked());
}

TEST(StackOpening, StopsAtAFailedMessage)
{
    // preOpenCard logs 1 and then throws, so the 2 of openStack must not appear: the opening ends
    // at the error and openWindow returns false.
    const TestStack stack(logging("preOpenCard", "1", "throw 1") + logging("openStack", "2"));
    const VxErrorLock quiet;
    EXPECT_FALSE(stack->openWindow(stack->getRect(), VxStackMode::Default));
    EXPECT_EQ(takeLog(), "1 ");
    // A failed opening has to clear this state too, or the stack would go on looking as if it were
    // half open.
    EXPECT_FALSE(stack->getState(VxStackState::Opening));
    // The thrown error stays in the global list until it is cleared, and would otherwise be there
    // for later tests.
    Vxexecerrors.clear();
}

TEST(StackList, TheTopStackIsTheFrontmostOfTheLowestMode)
{
    const TestStack a({}, "A");
    const TestStack b({}, "B");
    const TestStack palette({}, "Palette");
    a->open();
    b->open();
    // The palette is opened last and so lies in front of B, yet B remains the top stack: mode
    // counts before position.
    palette->openWindow({}, VxStackMode::Palette);
    EXPECT_EQ(Vxtopstack, b.get());
    a->open();
    EXPECT_EQ(Vxtopstack, a.get());

    VxExecutionContext context;
    VxOwnedString names;
    ASSERT_TRUE(Vxstacks.listProperty(context, VxPropertyId::ShortName, names));
    // The list runs from front to back whatever the mode. Opening A again moved it ahead of the
    // palette, which had been opened after B, hence A, Palette, B.
    EXPECT_EQ(VxStringConvertToUTF8(names), "A\nPalette\nB");

    a->close();
    b->close();
    EXPECT_EQ(Vxtopstack, palette.get());
    Vxstacks.closeAll();
    EXPECT_EQ(Vxtopstack, nullptr);
}

TEST(StackList, AMainStackIsDestroyedOnceItsWholeFamilyIsClosed)
{
    // A handle instead of a plain reference, because the test asks after the destruction whether
    // the stack still exists, and the handle then tests false.
    const VxHandleOf<VxStack> stack = &Vxdispatcher->addMainStack(std::make_unique<VxStack>());
    stack->setFlag(VxStackFlags::DestroyStack, true);
    VxStack& substack = addSubstack(*stack.get(), "Sub");
    substack.open();
    // The main stack itself is closed and marked for destruction, but its open substack keeps the
    // whole family alive.
    stack->checkDestroy();
    EXPECT_TRUE(Vxtodestroy.isEmpty());

    substack.close();
    substack.checkDestroy();
    // Reopening a member after the check must leave nothing in the deletion pool, or the next
    // destroyAll would delete an open stack.
    substack.open();
    EXPECT_TRUE(Vxtodestroy.isEmpty());

    substack.close();
    substack.checkDestroy();
    // checkDestroy only queues the family; the objects go when the pool is emptied.
    Vxtodestroy.destroyAll();
    EXPECT_FALSE(stack);
    EXPECT_EQ(Vxdefaultstack, Vxdispatcher->getHomeStack());
}

// A button that does nothing but count its activations by key. It draws nothing and its clone is
// null, so it suits only tests that neither copy it nor look at its picture.
struct KeyedButton final : VxControl {
    KeyedButton() : VxControl(VxObjectType::Button) {}
    std::unique_ptr<VxControl> clone() const override { return nullptr; }
    void draw(VxDrawingContext&, const VxRectangle&, bool, bool) override {}
    void activateByKey(uint32_t) override { ++activations; }
    int activations = 0;
};

TEST(Accelerators, IgnoreShiftOnlyForPunctuationAndNeedTheFocusOrTheMenuBar)
{
    const TestStack stack(logging("mouseDown", "\"rebuilt\""));
    VxGroup& menus = addGroup(*stack->getCard(), "menus");
    KeyedButton& button = attach(menus, std::make_unique<KeyedButton>(), "button");
    stack->open();
    Vxstacks.addAccelerator(button, *stack, '?', VxModifiers::Command);
    Vxstacks.addAccelerator(button, *stack, 'a', VxModifiers::Command);
    // Sets the modifier keys for a single press and restores them on return. The result tells
    // whether an accelerator took the key.
    const auto press = [](uint32_t key, uint16_t modifiers) {
        const VxScopedValue keys(Vxmodifierstate, modifiers);
        return Vxstacks.handleAcceleratorKey(key);
    };

    // The accelerator is registered, but the stack has no keyboard focus and its group is not the
    // default menu bar, so the key is refused.
    EXPECT_FALSE(press('a', VxModifiers::Command));
    stack->setState(VxObjectState::KeyboardFocus, true);
    EXPECT_TRUE(press('A', VxModifiers::Command));
    // Letters match in either case, but Shift counts as a modifier of its own for them. For '?' it
    // is ignored, since many keyboards need Shift to type that character at all.
    EXPECT_FALSE(press('A', VxModifiers::Command | VxModifiers::Shift));
    EXPECT_TRUE(press('?', VxModifiers::Command | VxModifiers::Shift));

    stack->setState(VxObjectState::KeyboardFocus, false);
    Vxdefaultmenubar = &menus;
    EXPECT_TRUE(press('a', VxModifiers::Command));
    // The log has not been taken before, so it covers the whole test: three activations, but just
    // one mouseDown that reached the stack's script.
    EXPECT_EQ(takeLog(), "rebuilt ");
    EXPECT_EQ(button.activations, 3);

    // Null in place of the stack still removes the entry that was added for this stack.
    Vxstacks.removeAccelerator(button, nullptr);
    EXPECT_FALSE(press('a', VxModifiers::Command));
}

TEST(Mnemonics, PressTheFirstButtonThatIsShownAndEnabled)
{
    const TestStack stack;
    VxCard& card = *stack->getCard();
    KeyedButton& disabled = attach(card, std::make_unique<KeyedButton>(), "disabled");
    VxGroup& hidden = addGroup(card, "hidden");
    KeyedButton& inHidden = attach(hidden, std::make_unique<KeyedButton>(), "in hidden");
    KeyedButton& shown = attach(card, std::make_unique<KeyedButton>(), "shown");
    stack->open();
    disabled.setFlag(VxObjectFlags::Disabled, true);
    hidden.setFlag(VxObjectFlags::Visible, false);
    // All three share one key, and the usable button is registered last, so the first two must be
    // passed over and not merely lose to it. The second is hidden only through its group; its own
    // flag is untouched.
    for (KeyedButton* button : {&disabled, &inHidden, &shown})
        stack->addMnemonic(*button, 'k');

    EXPECT_TRUE(stack->keyDown(kVxEmptyString, 'K'));
    EXPECT_EQ(disabled.activations + inHidden.activations, 0);
    EXPECT_EQ(shown.activations, 1);
    shown.setFlag(VxObjectFlags::Visible, false);
    // With no usable button left, the key counts as not handled.
    EXPECT_FALSE(stack->keyDown(kVxEmptyString, 'k'));
    EXPECT_EQ(shown.activations, 1);
    stack->close();
}

TEST(StackCopies, GetNamesOfTheirOwn)
{
    const VxStack first(*Vxtemplatestack);
    const VxStack second(*Vxtemplatestack);
    EXPECT_TRUE(shortName(&first).starts_with("Stack "));
    EXPECT_NE(shortName(&first), shortName(&second));

    const TestStack original({}, "Data");
    const TestStack copy({}, "Copy of Data");
    // "Copy of Data" is already taken by another stack, so the copy gets a number within the
    // prefix.
    auto pasted = std::make_unique<VxStack>(*original);
    VxStack& stack = *pasted;
    // Ownership passes on here, and paste() then works on the stack set aside. The reference taken
    // before the move is what the test keeps using.
    VxObjectSetAside(std::move(pasted));
    stack.paste();
    EXPECT_EQ(shortName(&stack), "Copy (2) of Data");
    EXPECT_TRUE(stack.isOpen());
    // No TestStack owns the pasted stack, so it has to be destroyed explicitly.
    Vxdispatcher->destroyStack(stack);
}

TEST(StackPaths, AreRelativeToTheStackFile)
{
    const TestStack stack;
    VxStack& substack = addSubstack(*stack, "Sub");
    const auto fileFor = [&](const char* name) {
        return VxStringConvertToUTF8(stack->getStackFileForName(VxStringFromUTF8(name)));
    };
    VxOwnedString path;
    // Each line is a name and a path divided at the first comma, so "near/c,d.vx" keeps its own
    // comma. The line "b", which has no comma, and the empty line are dropped.
    stack->setStackFiles(VxSTR("a,/absolute/a.vx\nb\n\nc,near/c,d.vx"));
    EXPECT_EQ(VxStringConvertToUTF8(stack->getStackFilesAsString()), "a,/absolute/a.vx\nc,near/c,d.vx");
    // Without a file name there is no folder to start from, so resolving fails.
    EXPECT_FALSE(substack.resolveRelativePath(VxSTR("a.png"), path));

    stack->setFileName(VxSTR("bare.vx"));
    // "bare.vx" names no folder, so the relative path comes back unchanged.
    EXPECT_EQ(fileFor("c"), "near/c,d.vx");

    stack->setFileName(VxSTR("/x/y/s.vx"));
    EXPECT_EQ(fileFor("a"), "/absolute/a.vx");
    EXPECT_EQ(fileFor("b"), "");
    // Names are found regardless of case, and a relative path is joined to the folder of the stack
    // file, here /x/y.
    EXPECT_EQ(fileFor("C"), "/x/y/near/c,d.vx");
    // The substack has no file name of its own set here; the folder is that of its main stack, and
    // the leading "./" disappears.
    ASSERT_TRUE(substack.resolveRelativePath(VxSTR("./pics/a.png"), path));
    EXPECT_EQ(VxStringConvertToUTF8(path), "/x/y/pics/a.png");
}

TEST(ScriptOnlyFiles, AreKnownByTheirFirstLine)
{
    // Pairs the bytes of a file with the expected name and script. Line ends become a single line
    // feed, and a non-empty script gains one at its end. A comment may stand before or after the
    // opening line's words, but a blank line before them or anything else after the name makes the
    // file unrecognized. The s suffix keeps the zero bytes, at which a plain literal would end.
    const std::pair<std::string, const char*> cases[] = {
        {"script \"Lib\"\non a\nend a", "Lib:on a\nend a\n"},
        {"SCRIPT \"Lib\" -- why\r\non a\rend a", "Lib:on a\nend a\n"},
        {"script \"Lib\"", "Lib:"},
        {"/* two\nlines */ script \"Lib\"\n-- rest", "Lib:-- rest\n"},
        {"script \"\x8E\"\n", "é:"},
        {"\xEF\xBB\xBFscript \"é\"\n", "é:"},
        {"\xFE\xFF\0s\0c\0r\0i\0p\0t\0 \0\"\0L\0\""s, "L:"},
        {"\0\0\xFE\xFF\0\0\0s"s, "(none)"},
        {"\nscript \"Lib\"\n", "(none)"},
        {"script Lib\n", "(none)"},
        {"script \"Lib\" more\n", "(none)"},
        {"", "(none)"},
    };
    for (const auto& [bytes, expected] : cases) {
        VxMemoryFileHandle file(bytes.data(), bytes.size());
        VxStack* stack = Vxdispatcher->loadFromStream(nullptr, nullptr, file);
        EXPECT_EQ(shortName(stack) + (stack ? ":" + VxStringConvertToUTF8(stack->getScript()) : ""), expected);
        if (stack) {
            EXPECT_TRUE(stack->isScriptOnly() && !stack->isVisible());
            // Several cases load a stack called "Lib", so each is removed before the next one
            // arrives.
            Vxdispatcher->destroyStack(*stack);
        }
    }
}

} // namespace
