// Widget controls over the test widget module: binding, state, properties, painting and the tree of children.

#include "engine/core/defined_above/screen_device.h"
#include "engine/core/error_list.h"
#include "engine/core/input_state.h"
#include "engine/core/settings/paint.h"
#include "engine/core/tool_id.h"
#include "engine/images/bitmap/bitmap.h"
#include "engine/system/streams/record_tags.h"
#include "modules/canvas/values.h"
#include "platform/native_layer.h"
#include "tests/modules/builtin_calls.h"
#include "tests/support/engine_expressions.h"
#include "tests/support/engine_fake_backend.h"
#include "tests/support/engine_stack_files.h"
#include "tests/support/engine_test_widget.h"
#include "tests/support/test_objects.h"
#include "widget/event_manager.h"
#include "widget/widget.h"

#include <cmath>

namespace {

// Opaque colours packed as 0xAARRGGBB, the layout in which pixelAt returns a pixel.
constexpr uint32_t kRed = 0xFFFF0000, kBlue = 0xFF0000FF;

// The module is known for as long as this lives.
struct LoadedModule {
    // A test passes its own writer to load another module in place of the usual one. A failure
    // shows as an EXPECT rather than an ASSERT, because a constructor cannot return from the test.
    explicit LoadedModule(const std::function<bool(VxOwnedData&)>& write = writeTestWidget)
    {
        VxOwnedData file;
        // The module is created only if writing the file succeeded, and takeError is read only on
        // failure, so its text explains whichever step went wrong.
        EXPECT_TRUE(write(file) && VxScriptCreateModuleFromData(file, module)) << takeError();
    }
    VxScriptModuleRef module;
};

void run(VxStack& stack, const std::string& statements)
{
    // The statements run as a fragment of the current card, so "me" in them is the card. A
    // fragment that fails is reported with its text; tests that expect a failure call
    // runScriptFragment themselves.
    EXPECT_TRUE(stack.ensureCurrentCard().runScriptFragment(VxStringFromUTF8(statements))) << statements;
}

VxWidget& firstWidget(VxStack& stack)
{
    // Number 1 counts widgets only, so a button created earlier does not shift it. The stack owns
    // the result, so the reference must not be used after the stack has gone.
    VxWidget* widget = VxWidget::from(stack.ensureCurrentCard().getObjectByNumber(1, VxObjectType::Widget));
    EXPECT_NE(widget, nullptr);
    return *widget;
}

// A widget of the test module that logs its events and paints itself red, made by script at a place of the card.
VxWidget& addClicker(VxStack& stack, std::string_view rect)
{
    // The rectangle is left, top, right and bottom: "10,10,30,30" makes a widget 20 pixels wide
    // and high. The card must have no widget yet, as both the script and firstWidget speak of
    // widget 1.
    run(stack, "create widget as \"com.example.clicker\"\nset the rect of widget 1 to " + std::string(rect));
    return firstWidget(stack);
}

uint32_t pixelAt(VxWidget& widget, int16_t x, int16_t y)
{
    const VxImageBitmap picture = widget.snapshot(std::nullopt, std::nullopt, 1, false);
    // Pixels lie row by row, so in a picture 20 wide the pixel 5,5 has index 5 * 20 + 5 = 105. A
    // negative x turns into a huge unsigned number and fails the width test. There is no such test
    // for y, so callers keep it within the height. A result of 0 means a fully transparent pixel,
    // a missing picture or an x out of range.
    return picture && uint32_t(x) < picture.width ? picture.pixels()[y * picture.width + x] : 0;
}

TEST(WidgetControl, KeepsItsStateThroughSavingAndLoading)
{
    // Only these bytes pass from one block to the next. Each block's stack and module are gone
    // before the following one starts, so whatever is found there must have come from the file.
    std::string saved;
    {
        // The module is declared before the stack and is therefore destroyed after it, so it is
        // still known while the stack's widgets are torn down. The other tests keep the same
        // order.
        const LoadedModule loaded;
        const TestStack stack;
        run(*stack, "create widget \"w\" as \"com.example.clicker\"\nset the color of widget 1 to \"blue\"");
        EXPECT_EQ(evaluate("the kind of widget 1"), kTestWidgetKind);
        EXPECT_EQ(evaluate("the color of widget 1"), "blue");
        saved = stackToBytes(*stack, VxFormatVersion::Widgets);
        ASSERT_FALSE(saved.empty());
        // A save in format 7000 holds no trace of the widget's kind.
        EXPECT_EQ(stackToBytes(*stack, 7000).find(kTestWidgetKind), std::string::npos);
    }
    {
        const LoadedModule loaded;
        const LoadedStack stack = stackFromBytes(saved);
        ASSERT_TRUE(stack);
        EXPECT_EQ(evaluate("the color of widget 1 of stack \"Test\""), "blue");
        // Loading creates the instance first and then hands it the state. The log starts afresh,
        // so it is not part of what the module saves.
        EXPECT_EQ(evaluate("the log of widget 1 of stack \"Test\""), "create,Load");
    }

    // Without its module the widget keeps its kind and its state, and gives both to the next save.
    std::string again;
    {
        // No module is loaded in this block, so the widget has a kind but no implementation.
        const LoadedStack stack = stackFromBytes(saved);
        ASSERT_TRUE(stack);
        VxWidget& widget = firstWidget(*stack);
        EXPECT_EQ(widget.getImplementation(), nullptr);
        EXPECT_EQ(evaluate("the kind of widget 1 of stack \"Test\""), kTestWidgetKind);
        stack->open();
        // The mask keeps the alpha byte alone; the colour of the placeholder is left open.
        EXPECT_EQ(pixelAt(widget, 1, 1) & 0xFF000000, 0xFF000000u) << "the placeholder is opaque";
        stack->close();
        // This save is made by a widget that never had its module, and the last block loads it
        // with the module present to show that the state came through unharmed.
        again = stackToBytes(*stack, VxFormatVersion::Widgets);
        const std::unique_ptr<VxControl> copy = widget.clone();
        EXPECT_EQ(static_cast<VxWidget&>(*copy).getKind(), widget.getKind());
    }
    const LoadedModule loaded;
    const LoadedStack stack = stackFromBytes(again);
    ASSERT_TRUE(stack);
    EXPECT_EQ(evaluate("the color of widget 1 of stack \"Test\""), "blue");
}

TEST(WidgetControl, PaintsThroughItsModule)
{
    const LoadedModule loaded;
    const TestStack stack;
    VxWidget& widget = addClicker(*stack, "10,10,30,30");
    EXPECT_EQ(pixelAt(widget, 5, 5), kRed);
    run(*stack, "set the color of widget 1 to \"green\"");
    // The property's text is not the colour painted: "green" is expected to give blue pixels. What
    // counts is that a changed property changes the next snapshot.
    EXPECT_EQ(pixelAt(widget, 5, 5), kBlue);
}

// A native view is on the screen while the run tools are chosen. While editing, a view that cannot be drawn into the
// card's picture leaves the painting to the module.
TEST(WidgetControl, PaintsInPlaceOfANativeViewThatCannotBeDrawn)
{
    FakeDesktop desktop;
    desktop->adoptsViews = true;
    const LoadedModule loaded;
    const TestStack stack;
    run(*stack, "create widget as \"com.example.clicker\"\nset the rect of widget 1 to 10,10,30,30");
    stack->openWindow(stack->getRect(), VxStackMode::TopLevel);
    VxWidget& widget = firstWidget(*stack);
    // Only the address of this variable is used, as the handle of a view.
    int view = 0;
    ASSERT_TRUE(widget.setNativeView(&view));
    // The native view stands in for the module here, so the module's red does not appear in the
    // snapshot.
    EXPECT_EQ(pixelAt(widget, 5, 5), 0u);
    widget.getNativeLayer()->setCanRenderToContext(false);
    // Assigning the global tool tells nobody, so toolChanged has to follow each assignment before
    // the stack acts on it.
    Vxtool = VxTool::Pointer;
    stack->toolChanged(Vxtool);
    EXPECT_EQ(pixelAt(widget, 5, 5), kRed);
    // Going back to the browse tool checks that the view takes over again, and also leaves the
    // global as later tests expect it.
    Vxtool = VxTool::Browse;
    stack->toolChanged(Vxtool);
    EXPECT_EQ(pixelAt(widget, 5, 5), 0u);
    // The view is detached by hand because the variable behind it is declared after the stack and
    // so ends first; the widget would otherwise be left holding a dead address while it is
    // destroyed.
    ASSERT_TRUE(widget.setNativeView(nullptr));
}

// Logs the notifications that the control passes on, with the visibility that it is told.
bool writeNotedWidget(VxOwnedData& file)
{
    VxScriptModuleWriter module(
        VxScriptModuleKind::Widget, "com.example.noted",
        {"com.norvane.widget", "com.norvane.logic", "com.norvane.string", "com.norvane.arithmetic"});
    module.variable("mLog", "String");
    // Builds code that reads the log, appends a comma and the text, and stores the result. The
    // comma comes before every entry, which is why the expected logs begin with one.
    const auto note = [](VxScriptCodeWriter& code, VxScriptCodeWriter::Register text) {
        const auto comma = code.evaluate("VxStringEvalConcatenate", {code.fetch("mLog"), code.text(",")});
        code.store("mLog", code.evaluate("VxStringEvalConcatenate", {comma, text}));
    };
    module.handler("OnCreate", {}, "nothing", [](VxScriptCodeWriter& code) { code.store("mLog", code.text("")); });
    // Adding 2 to the name skips its "On", so "OnLayerChanged" is logged as "LayerChanged".
    for (const char* handler : {"OnGeometryChanged", "OnLayerChanged", "OnParentPropertyChanged"})
        module.handler(handler, {}, "nothing", [=](VxScriptCodeWriter& code) { note(code, code.text(handler + 2)); });
    // Concatenation wants strings, so the Boolean is first turned into "true" or "false". The
    // scroll handler below does the same with its numbers, and joins them with a space.
    module.handler("OnVisibilityChanged", {{"pVisible", "Boolean"}}, "nothing", [=](VxScriptCodeWriter& code) {
        note(code, code.evaluate("VxLogicEvalBoolFormattedAsString", {code["pVisible"]}));
    });
    module.handler("OnMouseScroll", {{"pX", "Number"}, {"pY", "Number"}}, "nothing", [=](VxScriptCodeWriter& code) {
        const auto x = code.evaluate("VxArithmeticEvalNumberFormattedAsString", {code["pX"]});
        const auto y = code.evaluate("VxArithmeticEvalNumberFormattedAsString", {code["pY"]});
        note(code, code.evaluate("VxStringEvalConcatenateWithSpace", {x, y}));
    });
    module.handler("GetLog", {}, "String", [](VxScriptCodeWriter& code) { code.returnValue(code.fetch("mLog")); });
    module.property("log", "GetLog", "");
    return module.finish(file);
}

TEST(WidgetControl, TellsItsModuleOfChangesToTheControl)
{
    const LoadedModule loaded(writeNotedWidget);
    const TestStack stack;
    stack->open();
    // The button comes first so that the widget starts on layer 2 and moving it to layer 1 is a
    // real change. Three statements disable or enable the widget but only two notifications are
    // expected: disabling it a second time changes nothing.
    run(*stack, "create button\ncreate widget as \"com.example.noted\"\nset the rect of widget 1 to 0,0,40,40\n"
                "set the layer of widget 1 to 1\nhide widget 1\nshow widget 1\n"
                "disable widget 1\ndisable widget 1\nenable widget 1");
    EXPECT_EQ(evaluate("the log of widget 1"),
              ",GeometryChanged,LayerChanged,false,true,ParentPropertyChanged,ParentPropertyChanged");
    stack->close();
}

// The wheel reaches the widget under the mouse as scroll deltas, horizontal first; other keys do not.
TEST(WidgetEvents, TurnWheelKeysIntoScrolls)
{
    const LoadedModule loaded(writeNotedWidget);
    const TestStack stack;
    run(*stack, "create widget as \"com.example.noted\"\nset the rect of widget 1 to 0,0,40,40");
    VxWidget& widget = firstWidget(*stack);
    // The cast on 'a' gives every element of the braced list one type, which the loop needs to
    // deduce the list. The first round runs before any mouse move, so no key may reach the module.
    for (const uint32_t key : {VxWheelKeys::VerticalNegative, VxWheelKeys::VerticalPositive,
                               VxWheelKeys::HorizontalNegative, VxWheelKeys::HorizontalPositive, uint32_t{'a'}})
        widget.keyDown(kVxEmptyString, key);
    EXPECT_EQ(evaluate("the log of widget 1"), ",GeometryChanged") << "nothing is under the mouse";
    // This puts the widget under the mouse, the one thing that differs between the two rounds of
    // keys.
    VxWidgetEvents().mouseMove(widget, 10, 10);
    for (const uint32_t key : {VxWheelKeys::VerticalNegative, VxWheelKeys::VerticalPositive,
                               VxWheelKeys::HorizontalNegative, VxWheelKeys::HorizontalPositive, uint32_t{'a'}})
        widget.keyDown(kVxEmptyString, key);
    // In the order of the keys: vertical negative gives 0 1, vertical positive 0 -1, horizontal
    // negative 1 0 and horizontal positive -1 0. The delta's sign is thus the opposite of the
    // key's name, and 'a' adds no entry.
    EXPECT_EQ(evaluate("the log of widget 1"), ",GeometryChanged,0 1,0 -1,1 0,-1 0");
    // The event manager is not owned by the test, so it is made to let go of the widget before the
    // stack destroys it.
    VxWidgetEvents().cancelMouse(widget);
}

TEST(WidgetControl, PassesPropertiesThatItsModuleLacksToTheObject)
{
    const LoadedModule loaded;
    const TestStack stack;
    run(*stack, "create widget as \"com.example.clicker\"\nset the cSize of widget 1 to 12\n"
                "set the textAlign of widget 1 to \"center\"");
    EXPECT_EQ(evaluate("the cSize of widget 1"), "12");
    EXPECT_EQ(evaluate("the textAlign of widget 1"), "center");
    EXPECT_EQ(evaluate("the clicks of widget 1"), "0");
    // The module offers "clicks" for reading only. Setting it must fail, rather than fall through
    // to the object as "cSize" does.
    EXPECT_FALSE(stack->ensureCurrentCard().runScriptFragment(VxSTR("set the clicks of widget 1 to 3")));
    EXPECT_FALSE(stack->ensureCurrentCard().runScriptFragment(VxSTR("set the kind of widget 1 to \"x\"")));
    // The two refused statements leave entries in the global error list, which would otherwise
    // carry over into later tests.
    Vxexecerrors.clear();
}

TEST(WidgetControl, ReachesTheElementsOfKeyedModuleProperties)
{
    const LoadedModule loaded;
    const TestStack stack;
    run(*stack, "create widget as \"com.example.clicker\"\nset the tag[\"k\"] of widget 1 to \"v\"\n"
                "set the odd[\"a\"] of widget 1 to \"kept\"\nset the cSet[\"b\"] of widget 1 to 5");
    // The module computes this value from the key; nothing was ever stored under "x y".
    EXPECT_EQ(evaluate("the tag[\"x y\"] of widget 1"), "tag x y");
    EXPECT_EQ(evaluate("the log of widget 1"), "create,k=v");
    // Without a handler of the right shape the key names a custom property of that set.
    EXPECT_EQ(evaluate("the odd[\"a\"] of widget 1"), "kept");
    EXPECT_EQ(evaluate("the cSet[\"b\"] of widget 1"), "5");
    // The key turns up among the object's own custom keys, which shows that "odd" was kept by the
    // control and not by the module.
    EXPECT_EQ(evaluate("the customKeys[\"odd\"] of widget 1"), "a");
}

TEST(WidgetControl, HandsCommandsToItsModule)
{
    const LoadedModule loaded;
    const TestStack stack;
    // All three commands must run without an error, yet only "do" leaves an entry in the module's
    // log.
    run(*stack, "create widget as \"com.example.clicker\"\ndo \"beep\" in widget 1\ngo back in widget 1\n"
                "launch url \"http://example.invalid/\" in widget 1");
    EXPECT_EQ(evaluate("the log of widget 1"), "create,Do beep");
}

// Its "OnSave" fails, and so does its "OnLoad" with anything but the empty string.
bool writeBrokenWidget(VxOwnedData& file)
{
    VxScriptModuleWriter module(VxScriptModuleKind::Widget, "com.example.broken",
                                {"com.norvane.widget", "com.norvane.string", "com.norvane.foreign"});
    module.handler("OnSave", {{"rState", "optional any", VxScriptParameterMode::Out}}, "nothing",
                   [](VxScriptCodeWriter& code) {
                       // Numbers are passed where strings are wanted. The module still builds and
                       // loads, and the handler fails only when a save calls it, before "rState"
                       // is given a value.
                       code.evaluate("VxStringEvalConcatenate", {code.number(1), code.number(2)});
                   });
    return module.finish(file);
}

TEST(WidgetControl, FailsASaveWhoseStateCannotBeHad)
{
    const LoadedModule loaded(writeBrokenWidget);
    const TestStack stack;
    run(*stack, "create widget as \"com.example.broken\"");
    // One widget that cannot give its state fails the save of the whole stack, instead of being
    // left out of it.
    EXPECT_EQ(stackToBytes(*stack, VxFormatVersion::Widgets), "");
    Vxexecerrors.clear();
}

TEST(WidgetControl, KeepsTheStateThatItsModuleRefused)
{
    std::string saved;
    {
        const LoadedModule loaded;
        const TestStack stack;
        run(*stack, "create widget as \"com.example.clicker\"\nset the color of widget 1 to \"blue\"");
        saved = stackToBytes(*stack, VxFormatVersion::Widgets);
    }
    // A module of that name whose "OnLoad" takes no string fails to load the state.
    const auto writeRefusing = [](VxOwnedData& file) {
        // It bears the same name as the usual test module, so the widget in the file finds this
        // one and offers it the state.
        VxScriptModuleWriter module(VxScriptModuleKind::Widget, kTestWidgetKind, {"com.norvane.widget"});
        module.handler("OnLoad", {{"pState", "Number"}}, "nothing", [](VxScriptCodeWriter&) {});
        return module.finish(file);
    };
    std::string again;
    {
        const LoadedModule refusing(writeRefusing);
        const LoadedStack stack = stackFromBytes(saved);
        ASSERT_TRUE(stack);
        // After a refusal the widget is left as if its module were absent. It still holds the
        // state it was loaded with, and the next save writes that.
        EXPECT_EQ(firstWidget(*stack).getImplementation(), nullptr);
        again = stackToBytes(*stack, VxFormatVersion::Widgets);
        Vxexecerrors.clear();
    }
    const LoadedModule loaded;
    const LoadedStack stack = stackFromBytes(again);
    EXPECT_EQ(evaluate("the color of widget 1 of stack \"Test\""), "blue");
}

// Keeps whatever array it is given, and saves it as it came.
bool writeKeepingWidget(VxOwnedData& file)
{
    VxScriptModuleWriter module(VxScriptModuleKind::Widget, "com.example.keeper", {"com.norvane.widget"});
    module.variable("mState", "Array");
    module.handler("OnLoad", {{"pState", "Array"}}, "nothing",
                   [](VxScriptCodeWriter& code) { code.store("mState", code["pState"]); });
    // An "Out" parameter is returned by assigning to its register, from which the caller takes the
    // state once the handler ends.
    module.handler("OnSave", {{"rState", "optional any", VxScriptParameterMode::Out}}, "nothing",
                   [](VxScriptCodeWriter& code) { code.assign(code["rState"], code.fetch("mState")); });
    return module.finish(file);
}

TEST(WidgetControl, ImportsFromAndExportsToAnArray)
{
    const LoadedModule loaded(writeKeepingWidget);
    const TestStack stack;
    // Results are put into custom properties of the card, where evaluate can read them once the
    // fragment is over. The last lines export a button, which has no such form: its array comes
    // out without keys, and no error is raised.
    run(*stack, "put \"com.example.keeper\" into tA[\"$kind\"]\nput \"blue\" into tA[\"$state\"][\"color\"]\n"
                "import widget from array tA\nset the cIt of me to it\n"
                "export widget 1 to array tB\nset the cKind of me to tB[\"$kind\"]\n"
                "set the cColor of me to tB[\"$state\"][\"color\"]\n"
                "create button\nexport button 1 to array tC\nset the cOther of me to the keys of tC");
    EXPECT_NE(firstWidget(*stack).getImplementation(), nullptr) << "the module took the state";
    EXPECT_EQ(evaluate("word 1 of the cIt of card 1"), "widget");
    EXPECT_EQ(evaluate("the cKind of card 1"), "com.example.keeper");
    EXPECT_EQ(evaluate("the cColor of card 1"), "blue");
    EXPECT_EQ(evaluate("the cOther of card 1"), "");

    // Both halves are needed.
    run(*stack, "put empty into tA[\"$state\"]\ntry\nimport widget from array tA\n"
                "catch tError\nset the cError of me to item 1 of tError\nend try");
    EXPECT_EQ(evaluate("the cError of card 1"), "873");
    EXPECT_EQ(evaluate("the number of widgets of card 1"), "1");
}

// The tree of children

struct Tree {
    // Sets up a widget on the card, whose implementation is the root, and three children that are
    // not yet placed anywhere. Each test places them as it needs.
    Tree()
    {
        run(*stack, "create widget as \"com.example.clicker\"");
        root = firstWidget(*stack).getImplementation();
        for (VxOwned<VxWidgetRef>& child : children)
            EXPECT_TRUE(VxWidgetCreateChild(VxNameInternLiteral(kTestWidgetKind), child)) << takeError();
    }

    // Gives the root's children as digits, from the bottom one to the topmost: "201" means that
    // child 2 lies lowest and child 1 on top.
    std::string order() const
    {
        std::string text;
        for (const VxOwned<VxWidgetRef>& placed : VxWidgetImplementationOf(root)->children()) {
            for (size_t index = 0; index < std::size(children); ++index)
                text += placed.get() == children[index].get() ? std::to_string(index) : "";
        }
        return text;
    }

    // The order of these members matters. They are destroyed from the last to the first, so the
    // children are released before the stack, and the module goes after everything that uses it.
    // The root is only borrowed from the widget on the stack.
    LoadedModule loaded;
    TestStack stack;
    VxWidgetRef root = nullptr;
    VxOwned<VxWidgetRef> children[3];
};

TEST(WidgetTree, PlacesChildrenAndRefusesLoops)
{
    Tree tree;
    const VxWidgetRef root = tree.root, a = tree.children[0], b = tree.children[1], c = tree.children[2];
    ASSERT_TRUE(VxWidgetPlaceChild(root, a, nullptr, false));
    ASSERT_TRUE(VxWidgetPlaceChild(root, b, nullptr, false));
    // With no relative widget a child goes on top, so a and b give "01". Placing c relative to a,
    // with true for below, puts it under a and gives "201".
    ASSERT_TRUE(VxWidgetPlaceChild(root, c, a, true));
    EXPECT_EQ(tree.order(), "201");
    // Placing a child again under the same parent moves it rather than failing. Placing it
    // relative to itself, as follows for b, leaves the order alone.
    ASSERT_TRUE(VxWidgetPlaceChild(root, c, nullptr, false));
    EXPECT_EQ(tree.order(), "012");
    ASSERT_TRUE(VxWidgetPlaceChild(root, b, b, false));
    EXPECT_EQ(tree.order(), "012");

    EXPECT_FALSE(VxWidgetPlaceChild(a, b, nullptr, false));
    EXPECT_EQ(takeError(), "error: Widget is already placed inside another widget");
    // The wording of this refusal is left open; the check is only that some message follows the
    // prefix.
    EXPECT_FALSE(VxWidgetPlaceChild(a, a, nullptr, false));
    EXPECT_NE(takeError(), "error: ");
    EXPECT_FALSE(VxWidgetUnplaceChild(a, b));
    EXPECT_EQ(takeError(), "error: Widget is not a child of this widget");
    // Since b has no children, the condition holds and the relative widget is the root, which is
    // not a child of itself. A null here would mean "on top", and the call would be accepted.
    EXPECT_FALSE(VxWidgetPlaceChild(root, a, VxWidgetImplementationOf(b)->children().empty() ? root : nullptr, false));
    EXPECT_EQ(takeError(), "error: Relative widget is not a child of this widget");

    ASSERT_TRUE(VxWidgetUnplaceChild(root, b));
    EXPECT_EQ(tree.order(), "02");
    // The child outlives its removal because the tree holds a reference of its own.
    EXPECT_EQ(VxWidgetImplementationOf(b)->getOwner(), nullptr);
}

TEST(WidgetTree, HitsTheTopmostChildUnderThePoint)
{
    Tree tree;
    run(*tree.stack, "set the rect of widget 1 to 100,100,200,200");
    const VxWidgetRef root = tree.root;
    for (VxOwned<VxWidgetRef>& child : tree.children) {
        ASSERT_TRUE(VxWidgetPlaceChild(root, child, nullptr, false));
        // The cast is valid because these were made by VxWidgetCreateChild; the root is of another
        // type. All three get the same frame, so only their order can decide which one is hit.
        static_cast<VxWidgetChild*>(VxWidgetImplementationOf(child))->setFrame({10, 10, 20, 20});
    }
    EXPECT_EQ(VxWidgetHitTest(root, 115, 115), tree.children[2].get());
    EXPECT_EQ(VxWidgetHitTest(root, 150, 150), root);
    EXPECT_EQ(VxWidgetHitTest(root, 99, 150), nullptr);
    // The root starts at 100,100 and the child at 10,10 within it, so 115,120 becomes 115 - 100 -
    // 10 = 5 and 120 - 100 - 10 = 10.
    const VxGPoint inChild = VxWidgetMapFromHost(tree.children[0], {115, 120});
    EXPECT_EQ(inChild.x, 5);
    EXPECT_EQ(inChild.y, 10);
}

TEST(WidgetEvents, ACancelledPressLeavesThePointerToolFree)
{
    const LoadedModule loaded;
    const TestStack stack;
    VxWidget& widget = addClicker(*stack, "0,0,50,50");
    VxWidgetEventManager& events = VxWidgetEvents();
    // A press carries no position and goes to whatever the last move found, so a move has to come
    // first.
    ASSERT_TRUE(events.mouseMove(widget, 10, 10));
    EXPECT_TRUE(events.mouseDown(widget, 1));
    EXPECT_TRUE(widget.getState(VxObjectState::MousePressed));
    events.cancelMouse(widget);
    EXPECT_FALSE(widget.getState(VxObjectState::MousePressed));
    EXPECT_EQ(evaluate("the log of widget 1"), "create,MouseEnter,MouseDown,MouseCancel,MouseLeave");
}

// Only a release over the widget that was pressed clicks it; one let go elsewhere is backed out of.
TEST(WidgetEvents, APressReleasedOffItsWidgetIsCancelled)
{
    const LoadedModule loaded;
    const TestStack stack;
    VxWidget& widget = addClicker(*stack, "0,0,50,50");
    VxWidgetEventManager& events = VxWidgetEvents();
    ASSERT_TRUE(events.mouseMove(widget, 10, 10));
    EXPECT_TRUE(events.mouseDown(widget, 1));
    // The point 80,10 is outside the widget, which is 50 wide, but the pressed widget still takes
    // the move and the release. The release then brings a MouseCancel in place of MouseUp and
    // Click.
    EXPECT_TRUE(events.mouseMove(widget, 80, 10));
    EXPECT_TRUE(events.mouseUp(widget, 1, false));
    EXPECT_FALSE(widget.getState(VxObjectState::MousePressed));
    EXPECT_EQ(evaluate("the log of widget 1"), "create,MouseEnter,MouseDown,MouseLeave,MouseCancel");

    events.mouseMove(widget, 10, 10);
    events.mouseDown(widget, 1);
    // This time the mouse leaves and comes back before the release. The press survives the
    // excursion and ends in a click, the only one that "clicks" counts.
    events.mouseMove(widget, 80, 10);
    events.mouseMove(widget, 20, 10);
    events.mouseUp(widget, 1, false);
    EXPECT_EQ(evaluate("the log of widget 1"), "create,MouseEnter,MouseDown,MouseLeave,MouseCancel,MouseEnter,"
                                               "MouseDown,MouseLeave,MouseEnter,MouseUp,Click");
    EXPECT_EQ(evaluate("the clicks of widget 1"), "1");
    events.cancelMouse(widget);
}

void runPendingMessages()
{
    Vxscreen->wait(0, true, false);
}

TEST(WidgetTimers, FireInBrowseAndWaitForIt)
{
    const LoadedModule loaded;
    const TestStack stack;
    run(*stack, "create widget as \"com.example.clicker\"");
    const VxWidgetRef root = firstWidget(*stack).getImplementation();
    stack->open();
    ASSERT_TRUE(firstWidget(*stack).isOpen());
    // A delay that is not a number, is negative or is zero counts as due at once, and each gives
    // exactly one Timer.
    for (const double seconds : {std::nan(""), -5.0, 0.0}) {
        VxWidgetScheduleTimer(root, seconds);
        runPendingMessages();
    }
    EXPECT_EQ(evaluate("the log of widget 1"), "create,Open,Attach,Timer,Timer,Timer");

    // A delay this large must be accepted without overflowing into a timer that is already due. It
    // is cancelled at once, so no entry may come from it later.
    VxWidgetScheduleTimer(root, 1e300);
    VxWidgetCancelTimer(root);
    run(*stack, "choose pointer tool");
    // A timer that falls due while editing is held back, not dropped: it fires after the browse
    // tool is chosen again.
    VxWidgetScheduleTimer(root, 0);
    runPendingMessages();
    EXPECT_EQ(evaluate("the log of widget 1"), "create,Open,Attach,Timer,Timer,Timer,StartEditing");
    run(*stack, "choose browse tool");
    runPendingMessages();
    EXPECT_EQ(evaluate("the log of widget 1"), "create,Open,Attach,Timer,Timer,Timer,StartEditing,Timer");
    stack->close();
}

// Asks the widget directly, because children of the tree are not controls that a script could
// name. On failure the error text is returned instead, so it shows up in the comparison.
std::string logOf(VxWidgetRef widget)
{
    VxOwnedValue log;
    return VxWidgetGetProperty(widget, VxNAME("log"), log) ? VxStringConvertToUTF8(static_cast<VxStringRef>(log.get()))
                                                           : takeError();
}

TEST(WidgetEvents, BubbleFromTheChildUnderTheMouse)
{
    Tree tree;
    run(*tree.stack, "set the rect of widget 1 to 0,0,100,100");
    VxWidget& host = firstWidget(*tree.stack);
    const VxWidgetRef child = tree.children[0];
    ASSERT_TRUE(VxWidgetPlaceChild(tree.root, child, nullptr, false));
    static_cast<VxWidgetChild*>(VxWidgetImplementationOf(child))->setFrame({10, 10, 20, 20});

    VxWidgetEventManager& events = VxWidgetEvents();
    ASSERT_TRUE(events.mouseMove(host, 15, 15));
    EXPECT_TRUE(events.mouseDown(host, 1));
    // While button 1 is held, button 3 is taken but not passed on: the log below has a single
    // MouseDown and MouseUp.
    EXPECT_TRUE(events.mouseDown(host, 3));
    EXPECT_TRUE(events.mouseUp(host, 3, false));
    EXPECT_TRUE(events.mouseUp(host, 1, false));
    EXPECT_EQ(events.getClickCount(), 1u);
    EXPECT_EQ(logOf(child), "create,MouseEnter,MouseDown,MouseUp,Click");
    // Entering and leaving reach the root; a press stops at the child, whose handlers give nothing.
    EXPECT_EQ(logOf(tree.root), "create,MouseEnter");
    // The point is inside the root but outside the child. The child's MouseLeave bubbles to the
    // root, and then the root is entered in its own right, hence its Leave followed by another
    // Enter.
    events.mouseMove(host, 50, 50);
    EXPECT_EQ(logOf(child), "create,MouseEnter,MouseDown,MouseUp,Click,MouseLeave");
    EXPECT_EQ(logOf(tree.root), "create,MouseEnter,MouseLeave,MouseEnter");
    events.cancelMouse(host);
}

// A press counts on from the last one when it comes within the double-click time and distance of it.
TEST(WidgetEvents, CountClicksCloseInTimeAndPlace)
{
    const LoadedModule loaded;
    const TestStack stack;
    VxWidget& widget = addClicker(*stack, "0,0,50,50");
    VxWidgetEventManager& events = VxWidgetEvents();
    std::string counts;
    // Each press is measured against the one before it. The gaps are 200 ms and 4 pixels (2), 300
    // ms (1), 100 ms but 5 pixels (1), 100 ms and 4 pixels (2), 250 ms (3) and 251 ms (1). So 250
    // ms and 4 pixels still count on, and one more of either starts again.
    for (const auto& [time, x] :
         {std::pair{1000u, 10}, {1200u, 14}, {1500u, 14}, {1600u, 19}, {1700u, 23}, {1950u, 23}, {2201u, 23}}) {
        // The time of an event comes from this global, so the test sets the clock itself and needs
        // no real waiting.
        Vxeventtime = time;
        events.mouseMove(widget, int16_t(x), 10);
        events.mouseDown(widget, 1);
        counts += std::to_string(events.getClickCount());
        events.mouseUp(widget, 1, false);
    }
    EXPECT_EQ(counts, "1211231");
    events.cancelMouse(widget);
}

// These are the module's own functions, called here as its handlers would.
VX_EXPORT void VxWidgetGetMyName(VxStringRef& name);
VX_EXPORT void VxWidgetGetMyPaint(uint32_t slot, VxCanvasPaintRef& paint);

TEST(WidgetLibrary, AsksAHostOnlyOfAWidgetThatHasOne)
{
    Tree tree;
    run(*tree.stack, "set the name of widget 1 to \"Named\"");
    VxStringRef name = nullptr;
    // An unplaced child has an instance but no host to ask for a name. The library functions
    // return nothing, so the callback reports failure through the pending error, and the name
    // stays null.
    EXPECT_FALSE(VxWidgetUseInstance(tree.children[0], [&](VxScriptInstance&) {
        VxWidgetGetMyName(name);
        return !VxErrorIsPending();
    }));
    EXPECT_EQ(takeError(), "error: No current widget.");
    EXPECT_EQ(name, nullptr);

    VxCanvasPaintRef paint = nullptr;
    EXPECT_TRUE(VxWidgetUseInstance(tree.root, [&](VxScriptInstance&) {
        VxWidgetGetMyName(name);
        VxWidgetGetMyPaint(99, paint);
        return !VxErrorIsPending();
    }));
    // Both results arrive with a reference that the caller must release. They are adopted before
    // the checks, because a failing ASSERT leaves the test early.
    const VxOwnedValue owned[] = {VxAdopted(VxValueOf(name)), VxAdopted(VxValueOf(paint))};
    EXPECT_EQ(VxStringConvertToUTF8(name), "Named");
    const auto* solid = VxCustomValueCast<VxCanvasSolidPaintRef>(paint);
    ASSERT_NE(solid, nullptr);
    EXPECT_EQ(solid->payload.color.packed(), VxGColorMakeRGBA(0, 0, 0, 1));
}

TEST(WidgetLibrary, NeedsACurrentWidget)
{
    const LoadedModule loaded;
    constexpr BuiltinCalls widget{"widget", "VxWidget"};
    // These calls are made outside any handler of a widget, so there is no current widget to act
    // on and they must fail with an error.
    EXPECT_EQ(widget("ExecRedrawAll"), "'error: No current widget.'");
    EXPECT_EQ(widget("ExecPost", "x"), "'error: No current widget.'");
}

} // namespace
