// The browser library without a page: its values, factories, handlers and run-loop actions, and the module that
// gives them to typed code.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "browser/browser_library.h"
#include "foundation/memory.h"
#include "platform/runloop_actions.h"
#include "tests/modules/builtin_calls.h"
#include "tests/support/engine_fixture.h"

namespace {

// Exercises the browser library through its functions, with no page behind it. The tests of values
// own their containers through small handles that release them at the end of the scope, while a
// stub browser stands in where events need a sender. The module tests build script handlers that
// fetch a list through an exported function, so the shared list pointer must be set before the
// conversion runs. The reallocator, the run-loop actions and that pointer outlive a single test,
// so a test that changes one puts it back.
struct ListHandle {
    ListHandle(uint32_t size = 0) { EXPECT_TRUE(VxBrowserListCreate(list, size)); }
    ~ListHandle() { VxBrowserListRelease(list); }
    VxBrowserList* list = nullptr;
};

struct DictionaryHandle {
    // The pointer's null initialiser runs before this body, which then fills it. The check is not
    // a fatal one, as those return from the function and cannot be used in a constructor.
    DictionaryHandle(uint32_t capacity = 0) { EXPECT_TRUE(VxBrowserDictionaryCreate(dictionary, capacity)); }
    ~DictionaryHandle() { VxBrowserDictionaryRelease(dictionary); }
    VxBrowserDictionary* dictionary = nullptr;
};

// Takes over text that the library allocated: copies it and frees the original with the library's
// own deallocator. Null gets a placeholder, since a std::string must not be built from a null
// pointer.
std::string takeText(char* text)
{
    std::string copy = text ? text : "<none>";
    VxMemoryDeallocate(text);
    return copy;
}

TEST(BrowserValues, ListsHoldTypedCellsAndGrowOnlyByAppending)
{
    const ListHandle made(3);
    VxBrowserList* list = made.list;
    uint32_t count = 0;
    // Starts as a type the cell does not have, so that reading none below proves that the call
    // wrote it.
    VxBrowserValueType type = kVxBrowserValueTypeDouble;
    EXPECT_TRUE(VxBrowserListGetSize(list, count) && count == 3);
    EXPECT_TRUE(VxBrowserListGetType(list, 2, type) && type == kVxBrowserValueTypeNone);
    // Index 3 is one past the three cells, and setting does not grow the list. The append below
    // creates that cell.
    EXPECT_FALSE(VxBrowserListSetInteger(list, 3, 1));
    EXPECT_TRUE(VxBrowserListSetDouble(list, 0, 2.5));
    EXPECT_TRUE(VxBrowserListAppendUTF8String(list, "é"));
    EXPECT_TRUE(VxBrowserListGetSize(list, count) && count == 4);

    int32_t integer = 0;
    double real = 0;
    char* text = nullptr;
    EXPECT_FALSE(VxBrowserListGetInteger(list, 0, integer)); // No conversion between types.
    EXPECT_TRUE(VxBrowserListGetDouble(list, 0, real) && real == 2.5);
    EXPECT_TRUE(VxBrowserListGetUTF8String(list, 3, text));
    EXPECT_EQ(takeText(text), "é");
    // A null container is answered with false.
    EXPECT_FALSE(VxBrowserListGetType(nullptr, 0, type));
    EXPECT_FALSE(VxBrowserListAppendBoolean(nullptr, true));
}

TEST(BrowserValues, DictionaryKeysAreCaselessAndKeepTheirFirstSpelling)
{
    const DictionaryHandle made;
    VxBrowserDictionary* dictionary = made.dictionary;
    EXPECT_TRUE(VxBrowserDictionarySetInteger(dictionary, "Width", 1));
    EXPECT_TRUE(VxBrowserDictionarySetUTF8String(dictionary, "height", "2"));
    // Replaces the value of the first entry: the count stays 2 and the value becomes 3, while key
    // 0 still reads "Width".
    EXPECT_TRUE(VxBrowserDictionarySetInteger(dictionary, "WIDTH", 3));
    uint32_t count = 0;
    EXPECT_TRUE(VxBrowserDictionaryGetKeyCount(dictionary, count) && count == 2);
    char* key = nullptr;
    EXPECT_TRUE(VxBrowserDictionaryGetKey(dictionary, 0, key));
    EXPECT_EQ(takeText(key), "Width");
    EXPECT_FALSE(VxBrowserDictionaryGetKey(dictionary, 2, key));
    int32_t width = 0;
    EXPECT_TRUE(VxBrowserDictionaryGetInteger(dictionary, "width", width) && width == 3);
    VxBrowserValueType type;
    EXPECT_FALSE(VxBrowserDictionaryGetType(dictionary, "depth", type));
    char** keys = nullptr;
    // Keys come in the order in which they were first set, so "height" is at index 1.
    EXPECT_TRUE(VxBrowserDictionaryGetKeys(dictionary, keys, count) && std::strcmp(keys[1], "height") == 0);
}

TEST(BrowserValues, ACellKeepsItsContainerAlive)
{
    const ListHandle outer;
    VxBrowserDictionary* inner = nullptr;
    ASSERT_TRUE(VxBrowserDictionaryCreate(inner, 1));
    EXPECT_TRUE(VxBrowserDictionarySetBoolean(inner, "kept", true));
    EXPECT_TRUE(VxBrowserListAppendDictionary(outer.list, inner));
    // The cell must take a reference for the new value as well as drop the old one. A release too
    // many would go unnoticed until the test gives up its own reference below, after which the
    // cell alone keeps the dictionary.
    EXPECT_TRUE(VxBrowserListSetDictionary(outer.list, 0, inner)); // The same container again.
    VxBrowserDictionaryRelease(inner);
    VxBrowserDictionary* lent = nullptr;
    bool kept = false;
    // The dictionary is only lent by the list, so the test does not release it.
    EXPECT_TRUE(VxBrowserListGetDictionary(outer.list, 0, lent));
    EXPECT_TRUE(VxBrowserDictionaryGetBoolean(lent, "kept", kept) && kept);
}

TEST(BrowserValues, TheHooksServeTheCells)
{
    static int refused = 0;
    // Counts each request and refuses it. The counter is static because a lambda passed as a plain
    // function pointer cannot capture.
    VxBrowserLibrarySetReallocator([](void*, size_t, void*&) { return ++refused, false; });
    VxBrowserList* list = nullptr;
    EXPECT_FALSE(VxBrowserListCreate(list, 3));
    // An empty list needs no cells and can be made even now. The two refusals counted are the
    // three cells above and the first append below.
    const ListHandle empty;
    EXPECT_FALSE(VxBrowserListAppendInteger(empty.list, 1));
    // Null brings back the default reallocator, without which the last append would fail too.
    VxBrowserLibrarySetReallocator(nullptr);
    EXPECT_EQ(refused, 2);
    EXPECT_TRUE(VxBrowserListAppendInteger(empty.list, 1));
}

TEST(BrowserFactories, OneNameOrTheDefaultFindsTheWebViewFactory)
{
    VxBrowserFactory* webView = nullptr;
    ASSERT_TRUE(VxBrowserFactoryGet("WebView", webView));
    // The empty and the null name stand for the default. The cast gives null the same type as the
    // strings, which the braced list needs to have a single element type.
    for (const char* name : {"webview", "WEBVIEW", "default", "Default", "", static_cast<const char*>(nullptr)}) {
        VxBrowserFactory* found = nullptr;
        EXPECT_TRUE(VxBrowserFactoryGet(name, found) && found == webView) << (name ? name : "none");
    }
    VxBrowserFactory* other = nullptr;
    EXPECT_FALSE(VxBrowserFactoryGet("Gecko", other));
    // Without a window system there is no view to make.
    VxBrowser* browser = nullptr;
    EXPECT_FALSE(VxBrowserFactoryCreateBrowser(webView, nullptr, nullptr, browser));
    EXPECT_FALSE(VxBrowserFactoryCreateBrowser(nullptr, nullptr, nullptr, browser));
}

// A browser that shows nothing, for the handlers.
class StillBrowser final : public VxBrowser {
public:
    // The overrides are only what the interface demands. The event functions that the test calls
    // are inherited from the base class.
    void* getNativeLayer() override { return nullptr; }
    bool getRect(VxBrowserRect&) override { return true; }
    bool setRect(const VxBrowserRect&) override { return true; }
    bool getBoolProperty(VxBrowserProperty, bool&) override { return true; }
    bool setBoolProperty(VxBrowserProperty, bool) override { return true; }
    bool getStringProperty(VxBrowserProperty, char*&) override { return true; }
    bool setStringProperty(VxBrowserProperty, const char*) override { return true; }
    bool goBack() override { return true; }
    bool goForward() override { return true; }
    bool goToURL(const char*) override { return true; }
    bool evaluateJavaScript(const char*, char*&) override { return false; }
};

TEST(BrowserHandlers, EventsReachTheCallbackThatIsSetLast)
{
    std::vector<std::string> heard;
    const auto record = [](void* context, VxBrowser*, VxBrowserRequestType type, VxBrowserRequestState state,
                           bool inFrame, const char* url, const char* error) {
        // An event becomes its type and state as digits, an "f" if it came from a frame, the
        // address and any error. A failed document load of "b" in a frame thus gives "12f b:
        // gone", from type 1 and state 2.
        static_cast<std::vector<std::string>*>(context)->push_back(std::to_string(type) + std::to_string(state) +
                                                                   (inFrame ? "f " : " ") + url + (error ? error : ""));
    };
    auto* browser = new StillBrowser;
    std::vector<std::string> first;
    EXPECT_TRUE(VxBrowserSetRequestHandler(browser, record, &first));
    // Replaces the first handler together with its context, so the first vector stays empty.
    EXPECT_TRUE(VxBrowserSetRequestHandler(browser, record, &heard));
    browser->onNavigationBegin(false, "a");
    browser->onDocumentLoadFailed(true, "b", ": gone");
    browser->onNavigationRequestUnhandled(false, "c");
    // A null callback switches the reports off, so "d" is not heard.
    EXPECT_TRUE(VxBrowserSetRequestHandler(browser, nullptr, nullptr));
    browser->onNavigationComplete(false, "d");
    EXPECT_EQ(heard, (std::vector<std::string>{"00 a", "12f b: gone", "03 c"}));
    EXPECT_TRUE(first.empty());

    std::string called;
    EXPECT_TRUE(VxBrowserSetJavaScriptHandler(
        browser,
        [](void* context, VxBrowser*, const char* name, VxBrowserList* parameters) {
            *static_cast<std::string*>(context) = std::string(name) + (parameters ? " with" : " without");
        },
        &called));
    browser->onJavaScriptCall("pick", nullptr);
    EXPECT_EQ(called, "pick without");
    EXPECT_FALSE(VxBrowserSetRequestHandler(nullptr, record, &heard));
    // Created with new but given up through the library's release, which ends its life.
    VxBrowserRelease(browser);
}

TEST(BrowserRunloop, AnActionRemovedWhileRunningIsNotCalledAgain)
{
    VxBrowserRunloopCallback run = nullptr;
    void* context = nullptr;
    ASSERT_TRUE(VxBrowserLibraryGetRunloopCallback(run, context));
    static std::string calls;
    calls.clear();
    // Static, so that the lambda below can start a nested run without capturing anything.
    static VxBrowserRunloopCallback outer = run;
    const auto counted = [](void*) { calls += "c"; };
    ASSERT_TRUE(VxBrowserAddRunloopAction(counted, nullptr));
    ASSERT_TRUE(VxBrowserAddRunloopAction(counted, nullptr));
    // Additions are matched by removals: added twice and removed once, the action is still called,
    // and once per run. The second removal ends it.
    VxBrowserRemoveRunloopAction(counted, nullptr);
    run(context);
    EXPECT_EQ(calls, "c");
    VxBrowserRemoveRunloopAction(counted, nullptr);
    run(context);
    EXPECT_EQ(calls, "c");

    calls.clear();
    static int removals = 0;
    removals = 0;
    const auto selfRemoving = [](void* self) {
        calls += "s";
        // Only the first call nests; otherwise the recursion would not end.
        if (removals++ == 0) {
            outer(nullptr); // Nested: runs this action again, once.
            VxBrowserRemoveRunloopAction(reinterpret_cast<VxBrowserRunloopCallback>(self), self);
        }
    };
    // The plus sign turns the lambda into a function pointer. It is passed as its own context,
    // because the lambda cannot name itself and a removal needs the same function and context as
    // the addition.
    void* self = reinterpret_cast<void*>(+selfRemoving);
    ASSERT_TRUE(VxBrowserAddRunloopAction(+selfRemoving, self));
    ASSERT_TRUE(VxBrowserAddRunloopAction(counted, nullptr));
    run(context);
    // The action added last runs first: "c", then "s", whose nested run adds another "c" and "s"
    // before the removal. The next run finds only the counting action and adds one "c".
    EXPECT_EQ(calls, "cscs");
    run(context);
    EXPECT_EQ(calls, "cscsc");
    VxBrowserRemoveRunloopAction(counted, nullptr);
}

TEST(BrowserRunloop, TheEngineSleepsWhileTheLibraryHasNoActions)
{
    VxBrowserRunloopCallback run = nullptr;
    void* context = nullptr;
    ASSERT_TRUE(VxBrowserLibraryGetRunloopCallback(run, context));
    VxRunloopActions engine;
    const VxRunloopActions::Handle handle = engine.add(run, context);
    // The library's callback is registered but does not count as something to poll until the
    // library has an action of its own.
    EXPECT_FALSE(engine.hasAnythingToPoll());
    const auto action = [](void*) {};
    ASSERT_TRUE(VxBrowserAddRunloopAction(action, nullptr));
    EXPECT_TRUE(engine.hasAnythingToPoll());
    VxBrowserRemoveRunloopAction(action, nullptr);
    EXPECT_FALSE(engine.hasAnythingToPoll());
    engine.remove(handle);
}

// The module

VxBrowserList* fixtureList = nullptr;

} // namespace

// Stands outside the unnamed namespace and is exported, so that the script's foreign handler can
// find it by name.
VX_EXPORT void* TestBrowserFixtureList()
{
    return fixtureList;
}

namespace {

// Builds a module that hands the fixture list to the browser module. Convert returns the converted
// value, or the text "failed" if the conversion reports false; Property passes on what the
// property lookup gives, or its error.
VxScriptInstanceRef converter()
{
    Library library("com.example.browser", {"com.norvane.extensions.libbrowser"});
    library.foreignHandler("_fixture", {}, "Pointer", "TestBrowserFixtureList");
    library.handler("Convert", {}, "optional any", [](Code& code) {
        const auto converted = code.temporary();
        code.when(code.call("browserListToNVBList", {code.call("_fixture"), converted}),
                  [&] { code.returnValue(converted); });
        code.returnValue(code.text("failed"));
    });
    library.handler("Property", {{"pName", "String"}}, "optional any", [](Code& code) {
        code.returnValue(code.call("browserGetProperty", {code.call("_fixture"), code["pName"]}));
    });
    return library.instance();
}

TEST(BrowserModule, ListsBecomeListsAndDictionariesArrays)
{
    const ListHandle made;
    // Has to be set before Convert runs, as the script fetches the pointer at that moment.
    fixtureList = made.list;
    const ListHandle inner;
    const DictionaryHandle dictionary;
    EXPECT_TRUE(VxBrowserListAppendInteger(inner.list, 7));
    EXPECT_TRUE(VxBrowserDictionarySetDouble(dictionary.dictionary, "Size", 1.5));
    EXPECT_TRUE(VxBrowserDictionarySetList(dictionary.dictionary, "items", inner.list));
    EXPECT_TRUE(VxBrowserListAppendBoolean(made.list, true));
    EXPECT_TRUE(VxBrowserListAppendInteger(made.list, -3));
    EXPECT_TRUE(VxBrowserListAppendUTF8String(made.list, "text"));
    EXPECT_TRUE(VxBrowserListAppendDictionary(made.list, dictionary.dictionary));
    const VxScriptInstanceRef instance = converter();
    // The nested list and dictionary are converted as well. Keys keep their spelling, but the
    // printed order is not the one in which they were set.
    EXPECT_EQ(call(*instance, "Convert"), "[true -3 'text' {items:[7] Size:1.5}]");

    // A null of the page cannot be converted.
    EXPECT_TRUE(VxBrowserListCreate(fixtureList, 1));
    EXPECT_EQ(call(*instance, "Convert"), "'failed'");
    // Clears the shared pointer along with the release, so that a later test cannot reach the dead
    // list.
    VxBrowserListRelease(std::exchange(fixtureList, nullptr));
}

TEST(BrowserModule, PropertiesAreFoundByName)
{
    const VxScriptInstanceRef instance = converter();
    // The name is checked before the browser is used: "zoom" fails as unknown, while "userAgent"
    // passes that check and fails only when it is fetched.
    EXPECT_EQ(call(*instance, "Property", {"zoom"}), "error: Unknown property: zoom");
    // There is no browser behind the name.
    EXPECT_EQ(call(*instance, "Property", {"userAgent"}), "error: Error retrieving browser property: userAgent");
}

} // namespace
