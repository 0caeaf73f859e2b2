// Modules of the typed language as scripts see them, and the built-in modules of the whole program.

#include <gtest/gtest.h>
#include <map>
#include <set>

#include "engine/core/global_names.h"
#include "engine/core/secure_mode.h"
#include "engine/objects/stack/stack.h"
#include "foundation/foundation.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/files.h"
#include "vm/building/module_writer.h"
#include "vm/builtin_module.h"
#include "vm/running/foreign_function.h"

namespace {

using Code = VxScriptCodeWriter;
using Writer = VxScriptModuleWriter;

// Each test starts with a freshly built com.example.a, saved to a temporary folder and loaded by a
// script. Loaded modules belong to the whole engine and outlive a test, so the destructor unloads
// this one. A test that loads a module depending on it must unload that module first, or the
// destructor's unload is refused as "module in use".
class Extensions : public testing::Test {
protected:
    Extensions()
    {
        Writer module(VxScriptModuleKind::Library, "com.example.a",
                      {"com.norvane.foreign", "com.norvane.arithmetic", "com.norvane.stream"});
        // Point must be defined before the loop below, which declares a handler that takes one.
        // Its base type is nothing, and its only field is the number x.
        VxScriptBuilderBeginRecordType(module.builder(), module.type("nothing"));
        VxScriptBuilderAddRecordTypeField(module.builder(), VxNAME("x"), module.type("Number"));
        module.defineType("Point", VxScriptBuilderEndRecordType(module.builder()));
        for (const std::string type : {"Number", "Boolean", "String", "Data", "List", "Array", "Point", "CInt"}) {
            // A value is converted to the named type on its way in and back to a script value on
            // its way out, so one call tests both directions. The parameter is optional so that
            // empty can pass through as no value.
            module.handler("same" + type, {{"p", "optional " + type}}, "optional any",
                           [](Code& code) { code.returnValue(code["p"]); });
        }
        module.handler("addTo", {{"p", "Number"}, {"x", "Number", VxScriptParameterMode::InOut}}, "nothing",
                       [](Code& code) {
                           code.call("VxArithmeticExecAddNumberToNumber", {code["p"], code["x"]});
                       });
        module.handler("giveTwo", {{"r", "Number", VxScriptParameterMode::Out}}, "nothing",
                       [](Code& code) { code.assign(code["r"], code.number(2)); });
        module.handler("giveStream", {}, "any",
                       [](Code& code) { code.returnValue(code.evaluate("VxStreamExecGetStandardOutput")); });
        module.handler("failing", {}, "nothing", [](Code& code) { code.call("Throw", {code.text("no luck")}); });
        // The text before > names the library and the text after it the function. The module loads
        // without the library, which is looked for only when the handler is called.
        module.foreignHandler("_abs", {{"p", "CInt"}}, "CInt", "helper>abs");
        module.handler("native", {}, "Number",
                       [](Code& code) { code.returnValue(code.call("_abs", {code.number(-4)})); });
        save(module, "a");
        EXPECT_EQ(load("a"), "");
    }

    ~Extensions() override
    {
        // The name is matched without regard to case. The outcome is empty only if the unload
        // reported nothing and no other extension is still loaded.
        EXPECT_EQ(run("unload extension \"COM.example.a\"\nget the result & the loadedExtensions"), "");
    }

    void save(Writer& module, const std::string& name) const
    {
        VxOwnedData file;
        // A failed ASSERT leaves this function only; the caller carries on and then meets the
        // missing file when it loads the module.
        ASSERT_TRUE(module.finish(file));
        writeFile(m_folder / name, VxDataGetView(file));
    }

    std::string load(const std::string& name) const
    {
        return run("load extension from file \"" + m_folder / name + "\" with resource path \"" + m_folder.path() +
                   "\"\nget the result");
    }

    // What the statements leave in "it", or the codes of their errors.
    static std::string run(const std::string& statements)
    {
        const TestStack stack(
            "on startUp\nglobal g\ntry\n" + statements +
            "\nput it into g\ncatch tError\nput \"error\" into g\nrepeat for each line tLine in tError\n"
            "if item 1 of tLine > 860 then put space & item 1 of tLine after g\n"
            "if item 1 of tLine is 864 then put space & item 4 of tLine after g\nend repeat\nend try\nend startUp");
        stack->sendMessage(VxNames::StartUp);
        return takeGlobal("g");
    }

    const TemporaryFolder m_folder;
};

TEST_F(Extensions, ValuesAreConvertedBothWays)
{
    // An array becomes a list only if its keys run from 1 without a gap: keys 1 and 3 are refused.
    // For Point the key X finds the field x and "007" comes back as 7, but an unknown key y is
    // refused. An in-out parameter writes back to its variable, so 1 in t["k"] becomes 3, while
    // the literal 3 is accepted and its new value lost. CInt and streams have no script form to
    // return to.
    const std::pair<const char*, const char*> cases[] = {
        {"get sameNumber(\"0x10\") + 2", "18"},
        {"get sameCInt(2)", "error 863 864 unrepresentable value"},
        {"get sameNumber(empty) is empty", "true"},
        {"get sameNumber(\"ten\")", "error 886"},
        {"get sameBoolean(\"TRUE\") & sameData(12)", "true12"},
        {"set the numberFormat to \"0.00\"\nget sameString(1 / 4 + 1)", "1.25"},
        {"put \"a\" into t[1]\nput \"b\" into t[2][\"k\"]\nget sameList(t)\nget it[1] & it[2][\"k\"]", "ab"},
        {"put 1 into t[1]\nput 1 into t[3]\nget sameList(t)", "error 886"},
        {"get the keys of sameArray(\"text\")", ""},
        {"put \"007\" into t[\"X\"]\nget samePoint(t)\nget it[\"x\"]", "7"},
        {"put 1 into t[\"y\"]\nget samePoint(t)", "error 886"},
        {"put 1 into t[\"k\"]\naddTo 2, t[\"k\"]\naddTo 2, 3\nget t[\"k\"]", "3"},
        {"put 5 into t\ngiveTwo t\nget t", "2"},
        {"addTo 1", "error 885"},
        {"addTo 1, 2, 3", "error 886"},
        {"get giveStream()", "error 863 864 unrepresentable value"},
        {"failing", "error 863 864 no luck 865 866"},
    };
    for (const auto& [statements, outcome] : cases)
        EXPECT_EQ(run(statements), outcome) << statements;
}

TEST_F(Extensions, TheNewestAnswersAndWhatIsInUseStays)
{
    // This module depends on the first and has a handler of the same name. The call below gets
    // "fine" rather than the error, because the module loaded last is asked first.
    Writer user(VxScriptModuleKind::Library, "com.example.b", {"com.example.a"});
    user.handler("failing", {}, "String", [](Code& code) { code.returnValue(code.text("fine")); });
    save(user, "b");
    EXPECT_EQ(load("b"), "");
    EXPECT_EQ(run("get failing() && the loadedExtensions"), "fine com.example.b\ncom.example.a");
    EXPECT_EQ(load("b"), "module already loaded");
    EXPECT_EQ(load("c"), "can't open file");
    EXPECT_EQ(run("load extension from data \"junk\"\nget the result"), "not a module");
    EXPECT_EQ(run("unload extension \"com.example.a\"\nget the result"), "module in use");
    // The second unload finds nothing, and the result holds the answer of the last statement. It
    // also leaves com.example.a free for the destructor.
    EXPECT_EQ(run("unload extension \"com.example.b\"\nunload extension \"com.example.b\"\nget the result"),
              "module not loaded");

    // The mode is global, so the old value is kept and put back for the tests that follow. EXPECT
    // rather than ASSERT in between lets the restoring line run even when the check fails.
    const uint32_t mode = std::exchange(Vxsecuremode, static_cast<uint32_t>(VxSecurityCategory::Externals));
    EXPECT_EQ(load("b"), "failed to load module");
    Vxsecuremode = mode;
}

TEST_F(Extensions, NativeCodeLiesInTheResources)
{
    EXPECT_EQ(run("get native()"), "error 863 864 unable to load foreign library 865 866");
    // The library is sought under the resource path given at loading, in code/linux. The link
    // gives the C library the name helper, so abs is found there. The module is not loaded again:
    // the failed call before this one does not stop a later call from binding.
    runTool("mkdir -p " + m_folder / "code/linux" + " && ln -s $(cc -print-file-name=libc.so.6) " +
            m_folder / "code/linux/helper.so");
    EXPECT_EQ(run("get native()"), "4");
}

TEST(BuiltinModules, EveryForeignHandlerBindsUnlessItIsKnownToBeAbsent)
{
    // Foreign and bytecode handlers of each module.
    const std::map<std::string, std::pair<int, int>> counts{
        {"foreign", {0, 0}},        {"canvas", {258, 0}},
        {"engine", {20, 0}},        {"widget", {70, 0}},
        {"list", {41, 0}},          {"logic", {7, 0}},
        {"arithmetic", {60, 0}},    {"binary", {9, 0}},
        {"string", {19, 0}},        {"type", {14, 0}},
        {"array", {11, 0}},         {"byte", {25, 0}},
        {"char", {26, 0}},          {"codeunit", {23, 0}},
        {"bitwise", {6, 0}},        {"date", {3, 0}},
        {"file", {6, 0}},           {"math", {40, 12}},
        {"sort", {11, 0}},          {"stream", {3, 0}},
        {"system", {4, 2}},         {"typeconvert", {2, 0}},
        {"unittest", {0, 10}},      {"unittest.__IMPL", {2, 4}},
        {"mathfoundation", {9, 0}}, {"extensions.libbrowser", {38, 10}},
        {"__builtin__", {6, 0}},
    };
    // Collects the names from all modules, so that they can be compared with one list at the end.
    std::set<std::string> absent;
    for (uint8_t id = 0; id < static_cast<uint8_t>(VxBuiltinModuleId::Count); ++id) {
        const std::string name(VxBuiltinModuleGetName(static_cast<VxBuiltinModuleId>(id)));
        VxScriptModule* module = VxScriptLookupModule(VxNameInternLiteral(name.c_str()));
        ASSERT_TRUE(module != nullptr && VxScriptEnsureModuleIsUsable(*module)) << name;
        std::pair<int, int> found;
        for (const VxScriptDefinition& definition : module->definitions) {
            found.first += definition.kind == VxScriptDefinitionKind::ForeignHandler;
            found.second += definition.kind == VxScriptDefinitionKind::Handler;
        }
        // The prefix is 12 characters long, and a name without it is looked up whole. A module
        // that has no entry in the table makes at() throw, so a new one needs its counts added.
        EXPECT_EQ(found, counts.at(name.starts_with("com.norvane.") ? name.substr(12) : name)) << name;
        for (VxScriptDefinition& definition : module->definitions) {
            // This starts as true because a definition that is not a foreign handler never reaches
            // the binding call, and so must not be listed as absent. For a foreign handler the
            // call itself has to succeed; whether its function was found is told through this
            // flag.
            bool isBound = true;
            ASSERT_TRUE(definition.kind != VxScriptDefinitionKind::ForeignHandler ||
                        VxScriptBindForeignHandler(definition, false, isBound));
            if (!isBound)
                absent.insert(VxStringConvertToUTF8(VxNameGetString(definition.name)));
        }
    }
    const std::set<std::string> expected{
        "VxBinaryEvalContainsBytes",
        "VxByteEvalIsInBytes",
        "VxCanvasImageCrop",
        "VxCanvasImageRotate",
        "VxCanvasImageScale",
        "VxCanvasImageTransform",
        "VxCanvasPatternMakeWithTransformedImage",
        "VxCanvasTransformMultiply",
        "VxCharStoreAfterCharOf",
        "VxCharStoreBeforeCharOf",
        "VxCodeunitStoreAfterCodeunitOf",
        "VxCodeunitStoreBeforeCodeunitOf",
        "VxSortExecSortListAscendingDateTime",
        "VxSortExecSortListDescendingDateTime",
        "VxStringEvalBeginsWith",
        "VxStringEvalContainsChars",
        "VxStringEvalEndsWith",
        "VxStringEvalLastOffset",
        "VxStringEvalLastOffsetBefore",
        "VxStringEvalOffset",
        "VxStringEvalOffsetAfter",
        "VxWidgetGetFontOfWidget",
        "VxWidgetGetModifierKeys",
        "VxWidgetSetFontOfWidget",
        "VxWidgetSnapshotWidget",
        "VxWidgetSnapshotWidgetAtSizeAsList",
    };
    // The sets must be equal, so the list fails both when another function goes missing and when
    // one named in it starts to bind.
    EXPECT_EQ(absent, expected);
}

} // namespace
