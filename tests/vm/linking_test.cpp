// Dependencies, imports, types, instances, and what a module tells of itself.

#include "foundation/handler.h"
#include "tests/support/module_calls.h"
#include "vm/loaded_module.h"

namespace {

using Kind = VxScriptDefinitionKind;

// Imports one definition from another module and exports it again under the same name. The module
// is loaded but not yet linked, so a missing dependency or definition only shows up in link.
VxScriptModuleRef moduleImporting(const char* name, const char* from, Kind kind, const char* definition)
{
    Library library(name, {from});
    // The 0 is the index of the dependency: from is the first one, as Library puts the usual
    // modules after it. The index that the import gives back is what gets exported.
    VxScriptBuilderAddExport(library.builder(),
                             VxScriptBuilderAddImport(library.builder(), 0, kind, VxNameInternLiteral(definition)));
    return library.loaded();
}

// Unlike Library::linkError this uses no writer up, so the same module can be linked again.
std::string link(const VxScriptModuleRef& module)
{
    return VxScriptEnsureModuleIsUsable(*module) ? "linked" : takeError();
}

TEST(Linking, SaysWhatIsMissing)
{
    // No module b is loaded at this point. Further down one is, for the cyclic case.
    EXPECT_EQ(link(moduleImporting("a", "b", Kind::Type, "T")), "error: a not usable - dependent module not found b");
    EXPECT_EQ(link(moduleImporting("a", "__builtin__", Kind::Type, "T")),
              "error: a not usable - __builtin__.T not found");
    // The handler is found by name and refused for its kind. The next check finds it in lower
    // case, so case does not matter in the lookup.
    EXPECT_EQ(link(moduleImporting("a", "__builtin__", Kind::Constant, "Throw")),
              "error: a not usable - __builtin__.Throw expected to be constant, but is handler");
    EXPECT_EQ(link(moduleImporting("a", "__builtin__", Kind::Handler, "throw")), "linked");

    VxScriptModuleRef widget;
    ASSERT_TRUE(VxScriptModuleWriter(VxScriptModuleKind::Widget, "w").load(widget));
    EXPECT_EQ(Library("a", {"w"}).linkError(), "error: a not usable - depends on widget module w");
    // Each call makes a new instance of a widget module. Both live until the statement ends, so
    // they cannot share an address by chance.
    EXPECT_NE(instanceOf(*widget), instanceOf(*widget));

    // Held in a variable so that b can still be found when a is linked. It depends on a and a on
    // it, which closes the cycle.
    const VxScriptModuleRef other = Library("b", {"a"}).loaded();
    EXPECT_EQ(Library("a", {"b"}).linkError(), "error: cyclic module dependency");

    // Loading accepts the unknown name; the foreign type is resolved on linking.
    Library unresolved("a");
    unresolved.foreignType("T", "NoSuchTypeInfo");
    EXPECT_EQ(unresolved.linkError(), "error: a not usable - unable to resolve foreign type 'NoSuchTypeInfo'");
}

TEST(Linking, AFailureHoldsNothingAndMayBeTriedAgain)
{
    const VxScriptModuleRef first = Library("first").loaded();
    const VxScriptModuleRef user = Library("user", {"first", "second"}).loaded();
    EXPECT_NE(link(user), "linked");
    // The failed link had first as a dependency too, so a count of 1 shows that it gave back any
    // hold on it.
    EXPECT_EQ(first.use_count(), 1);

    // Must stay alive during the next link, which tries the same user module again now that its
    // missing dependency exists.
    const VxScriptModuleRef second = Library("second").loaded();
    EXPECT_EQ(link(user), "linked");
}

TEST(Linking, ReExportsLeadToTheOneSharedInstance)
{
    Library owner("owner");
    owner.variable("sValue", "optional any");
    owner.property("value", "sValue", "sValue");
    // Declared outside the block below, so that the module outlives the instances made there.
    VxScriptModuleRef ownerModule = owner.loaded();
    {
        // Has no variable of its own. What user imports from it leads on to sValue in owner.
        const VxScriptModuleRef middle = moduleImporting("middle", "owner", Kind::Variable, "sValue");
        Library user("user", {"middle"});
        const uint32_t variable = VxScriptBuilderAddImport(user.builder(), 0, Kind::Variable, VxNAME("sValue"));
        user.handler("Set", {{"p", "any"}}, "nothing",
                     [&](Code&) { VxScriptBuilderEmitStore(user.builder(), 0, variable); });
        const VxScriptInstanceRef instance = user.instance();
        call(*instance, "Set", {5});

        VxOwnedValue value;
        // The instance is asked for separately here, yet it sees the 5 stored through user, so
        // both work on one instance of owner.
        ASSERT_TRUE(VxScriptGetPropertyOfInstance(*instanceOf(*ownerModule), VxNAME("value"), value));
        EXPECT_EQ(show(value), "5");
    }
    VxOwnedValue value;
    // With user and middle gone nothing holds the old instance of owner. The module is still
    // loaded, but a fresh instance starts with the variable at nothing.
    ASSERT_TRUE(VxScriptGetPropertyOfInstance(*instanceOf(*ownerModule), VxNAME("value"), value));
    EXPECT_EQ(show(value), "nothing");
}

// Defines something of each kind that the tests below look at. The order counts, since the
// listings and the interface text follow it.
VxScriptInstanceRef sample()
{
    Library library("com.a");
    library.foreignType("Handle", "VxForeignPointerTypeInfo");
    library.defineType("Callback", library.signature({{"pA", "optional Number", InOut}}, "String"));
    library.defineType("Text", library.type("String"));
    library.constant("kOne", kVxOne);
    // The type is not optional, so the variable has no value to read until a test sets width.
    library.variable("mWidth", "Number");
    library.foreignHandler("Abs", {{"pX", "CInt"}}, "CInt", "abs");
    library.handler("Twice", {}, "Number", [](Code& code) {
        code.returnValue(code.evaluate("VxArithmeticEvalNumberTimesNumber", {code.fetch("mWidth"), code.number(2)}));
    });
    library.handler("SetCallback", {{"pCall", "Callback"}}, "nothing", [](Code&) {});
    // The getter and setter may be a variable or a handler. An empty name leaves one out: doubled
    // can only be read and callback only be set.
    library.property("width", "mWidth", "mWidth");
    library.property("doubled", "Twice", "");
    library.property("callback", "", "SetCallback");
    library.event("clicked", {{"pButton", "Number"}});
    return library.instance();
}

TEST(ModuleInterface, ListsAndDescribesExports)
{
    const VxScriptInstanceRef instance = sample();
    VxScriptModule& module = *instance->module;
    VxOwnedProperList names;
    ASSERT_TRUE(VxScriptListHandlersOfModule(module, names));
    EXPECT_EQ(show(names), "['Twice' 'SetCallback']");
    ASSERT_TRUE(VxScriptListPropertiesOfModule(module, names));
    EXPECT_EQ(show(names), "['width' 'doubled' 'callback']");

    VxTypeInfoRef getter, setter, event;
    // The property is defined as callback, so this also shows that case is ignored.
    ASSERT_TRUE(VxScriptQueryPropertyOfModule(module, VxNAME("Callback"), getter, setter));
    EXPECT_EQ(getter, nullptr);
    EXPECT_EQ(show(VxNamedTypeInfoGetName(setter)), "'com.a.Callback'");
    ASSERT_TRUE(VxScriptQueryEventOfModule(module, VxNAME("clicked"), event));
    // The event takes a single value, as a setter does.
    EXPECT_TRUE(VxScriptHandlerTypeIsSetter(event));

    VxOwnedStream stream;
    ASSERT_TRUE(VxMemoryOutputStreamCreate(stream.out()) && VxScriptWriteInterfaceOfModule(module, stream));
    const std::vector<uint8_t> text = VxMemoryOutputStreamFinish(stream);
    // Definitions appear in the order in which sample made them, after the dependencies.
    // Properties and events are not part of this text.
    EXPECT_EQ(std::string(text.begin(), text.end()), R"(import module com.a
  use com.norvane.foreign
  use com.norvane.arithmetic
  use com.norvane.list
  use com.norvane.string
  foreign type Handle
  handler type Callback(inout pA as optional Number) returns String
  type Text is String
  constant kOne
  variable mWidth as Number
  foreign handler Abs(in pX as CInt) returns CInt
  handler Twice() returns Number
  handler SetCallback(in pCall as Callback) returns nothing
end module
)");
}

TEST(ModuleInterface, PropertiesAreChecked)
{
    const VxScriptInstanceRef instance = sample();
    // Both helpers take the error of a failed call, so each check starts with none pending.
    const auto get = [&](const char* name) {
        VxOwnedValue value;
        return VxScriptGetPropertyOfInstance(*instance, VxNameInternLiteral(name), value) ? show(value) : takeError();
    };
    const auto set = [&](const char* name, const Value& value) {
        return VxScriptSetPropertyOfInstance(*instance, VxNameInternLiteral(name), value.ref) ? "set" : takeError();
    };
    // Has to come before width is set, while the handler Twice still finds mWidth without a value.
    EXPECT_TRUE(
        get("doubled").starts_with("error: Variables must be defined before being used - variable mWidth in com.a"));
    EXPECT_EQ(set("width", 4), "set");
    // 4 times 2, shown with ".0" because the multiplication gives a real even for integers.
    EXPECT_EQ(get("doubled"), "8.0");
    EXPECT_EQ(set("doubled", 4), "error: Cannot set read-only property com.a.doubled");
    EXPECT_TRUE(set("width", "x").ends_with("number for setting property com.a.width"));
    EXPECT_EQ(get("height"), "error: No property height in module com.a");
    // A property without a getter reads as if it did not exist.
    EXPECT_EQ(get("callback"), "error: No property callback in module com.a");
    EXPECT_EQ(call(*instance, "OnFoo"), "error: No handler OnFoo in module com.a");
}

} // namespace
