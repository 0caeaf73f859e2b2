// The file format, from bytes written by hand, and the builder against the same bytes.

#include <cmath>

#include "tests/support/files.h"
#include "tests/support/module_calls.h"
#include "vm/loaded_module.h"

namespace {

// The library "m" with one handler, f(in p as any) returns any: "if p then return 7 else return p".
std::string handMadeModule(const std::string& code = "21 00 92 00  23 01 00  15 01  15 00")
{
    const std::string codeBytes = fromHex(code);
    const std::string size(1, static_cast<char>(codeBytes.size()));
    return fromHex("4E 56 00 00  02  01") + "m" +               // magic, kind, name
           fromHex("01 0B") + "__builtin__" + fromHex("00") +   // dependencies
           fromHex("01 06 07") +                                // values
           fromHex("02  00 00  03 01 00 00 00 01 01") + "p" +   // types
           fromHex("01 01") + "f" + fromHex("01") +             // exports
           fromHex("01 00 02 03") + "any" +                     // imports
           fromHex("02  01 00  05 01 00 00 00") + size + '\0' + // definitions
           size + codeBytes +                                   // bytecode
           fromHex("02 03") + "any" + fromHex("01") + "f" +     // definition names
           fromHex("00 00");                                    // source files, positions
}

std::string loadAndLink(const std::string& file, VxScriptModuleRef& module)
{
    const Value data = bytes(file);
    return VxScriptCreateModuleFromData(static_cast<VxDataRef>(data.ref.get()), module) &&
                   VxScriptEnsureModuleIsUsable(*module)
               ? "usable"
               : takeError();
}

std::string loadAndLink(const std::string& file)
{
    VxScriptModuleRef module;
    return loadAndLink(file, module);
}

std::string finish(VxScriptModuleBuilder builder)
{
    VxOwnedStream stream;
    if (!VxMemoryOutputStreamCreate(stream.out()) || !VxScriptBuilderFinish(std::move(builder), stream))
        return "refused";
    const std::vector<uint8_t> written = VxMemoryOutputStreamFinish(stream);
    return {written.begin(), written.end()};
}

TEST(ModuleFile, IsReadAndRun)
{
    VxScriptModuleRef module;
    ASSERT_EQ(loadAndLink(handMadeModule(), module), "usable");
    EXPECT_EQ(call(*instanceOf(*module), "F", {true}), "7");
    EXPECT_EQ(call(*instanceOf(*module), "F", {false}), "false");

    EXPECT_EQ(VxScriptLookupModule(VxNAME("M")), module.get());
    EXPECT_EQ(loadAndLink(handMadeModule()), "error: module already loaded");
    module.reset();
    EXPECT_EQ(loadAndLink(handMadeModule()), "usable");
}

TEST(ModuleFile, IsWhatTheBuilderWrites)
{
    VxScriptModuleBuilder builder = VxScriptBuilderCreate(VxScriptModuleKind::Library, VxNAME("m"));
    const uint32_t builtin = VxScriptBuilderAddDependency(builder, VxNAME("__builtin__"));
    const uint32_t any = VxScriptBuilderAddDefinedType(
        builder, VxScriptBuilderAddImport(builder, builtin, VxScriptDefinitionKind::Type, VxNAME("any")));
    VxScriptBuilderBeginHandlerType(builder, any);
    VxScriptBuilderAddHandlerTypeParameter(builder, In, VxNAME("p"), any);
    const uint32_t signature = VxScriptBuilderEndHandlerType(builder);
    const uint32_t slot = VxScriptBuilderAddDefinition(builder);
    VxScriptBuilderBeginHandler(builder, VxScriptHandlerScope::Normal, VxNAME("f"), signature, slot);
    const uint32_t otherwise = VxScriptBuilderNewLabel(builder);
    VxScriptBuilderEmitJumpIfFalse(builder, VxScriptBuilderAddParameter(builder), otherwise);
    VxScriptBuilderEmitAssignConstant(builder, 1, VxScriptBuilderAddValue(builder, Value(7).ref));
    VxScriptBuilderEmitReturn(builder, 1);
    VxScriptBuilderPlaceLabel(builder, otherwise);
    VxScriptBuilderEmitReturn(builder, 0);
    VxScriptBuilderEndHandler(builder);
    VxScriptBuilderAddExport(builder, slot);
    EXPECT_EQ(toHex(finish(std::move(builder))), toHex(handMadeModule()));
}

TEST(ModuleFile, BadBytesAreRefused)
{
    const std::string sound = handMadeModule();
    EXPECT_EQ(loadAndLink("XV" + sound.substr(2)), "error: not a module");
    EXPECT_EQ(loadAndLink("NV\1" + sound.substr(3)), "error: module format not supported");
    for (size_t length = 4; length < sound.size(); ++length)
        EXPECT_EQ(loadAndLink(sound.substr(0, length)), "error: error reading module") << length;

    // Whatever one byte becomes, the module is refused with an error or can be run.
    for (size_t index = 4; index < sound.size(); ++index) {
        for (const char byte : {0, 1, 2, 5, 12, 127}) {
            VxScriptModuleRef module;
            EXPECT_NE(loadAndLink(std::string(sound).replace(index, 1, 1, byte), module), "no error");
        }
    }
}

TEST(ModuleFile, BadCodeIsRefusedBeforeItRuns)
{
    const std::pair<const char*, const char*> cases[] = {
        {"10 84 00  15 00", "a jump into an instruction"},
        {"10 83 00", "a jump before the start"},
        {"23 00 01", "no such constant"},
        {"26 00 00", "invoking a type"},
        {"28 00 02", "no such definition"},
        {"29 00 01", "storing into a handler"},
        {"25 00 00", "too many operands"},
        {"2B 00 00", "a key without a value"},
        {"24 00", "cut short"},
        {"15 FF FF FF FF 0F", "a register count that would wrap"},
    };
    for (const auto& [code, fault] : cases)
        EXPECT_EQ(loadAndLink(handMadeModule(code)), "error: m is not valid - malformed bytecode") << fault;

    // An unassigned opcode does nothing, and so the handler runs off its end.
    VxScriptModuleRef module;
    ASSERT_EQ(loadAndLink(handMadeModule("1C 05"), module), "usable");
    EXPECT_EQ(call(*instanceOf(*module), "f", {1}), "error: m is not valid - malformed bytecode");
}

TEST(ModuleBuilder, EncodesLongInstructionsAndBackwardJumps)
{
    std::vector<uint8_t> code;
    VxScriptEncodeInstruction(VxScriptOpcode::AssignList, std::vector<uint32_t>(15, 1), code);
    VxScriptEncodeInstruction(VxScriptOpcode::Jump, {uint32_t(VxScriptEncodeJumpOffset(-10))}, code);
    EXPECT_EQ(std::string(code.begin(), code.end()), fromHex("FA 00") + std::string(15, 1) + fromHex("10 95 00"));
}

TEST(ModuleBuilder, SharesOnlyWhatIsIdentical)
{
    Library library;
    const auto add = [&](const Value& value) { return VxScriptBuilderAddValue(library.builder(), value.ref); };
    EXPECT_EQ(add("a"), add("a"));
    EXPECT_NE(add(2), add(2.0));
    EXPECT_NE(add(list({1})), add(list({1.0})));
    EXPECT_NE(add(2.5), add(std::nan("")));
    EXPECT_EQ(library.signature({{"a", "any"}}, "any"), library.signature({{"b", "any"}}, "any"));
    EXPECT_NE(library.signature({{"a", "any"}}, "any"), library.signature({{"a", "any", Out}}, "any"));
}

TEST(ModuleBuilder, RefusesWhatItCannotWrite)
{
    using Builder = VxScriptModuleBuilder;
    void (*const mistakes[])(Builder&) = {
        [](Builder& builder) { VxScriptBuilderAddDefinition(builder); },
        [](Builder& builder) { VxScriptBuilderSetType(builder, kVxEmptyName, 0, 0); },
        [](Builder& builder) { VxScriptBuilderEmitJump(builder, VxScriptBuilderNewLabel(builder)); },
        [](Builder& builder) { VxScriptBuilderPlaceLabel(builder, 9); },
        [](Builder& builder) { VxScriptBuilderAddSyntaxArgument(builder, 0); },
        [](Builder& builder) { VxScriptBuilderContinueList(builder, 0); },
        [](Builder& builder) {
            VxScriptBuilderBeginAssignList(builder, 0);
            for (int count = 0; count < 256; ++count)
                VxScriptBuilderContinueAssignList(builder, 0);
        },
        [](Builder& builder) {
            const uint32_t far = VxScriptBuilderNewLabel(builder);
            VxScriptBuilderEmitJump(builder, far);
            for (int count = 0; count < 8189; ++count)
                VxScriptBuilderEmitReturnNothing(builder);
            VxScriptBuilderPlaceLabel(builder, far);
        },
    };
    for (const auto& mistake : mistakes) {
        Builder builder = VxScriptBuilderCreate(VxScriptModuleKind::Plain, VxNAME("m"));
        VxScriptBuilderBeginHandler(builder, {}, VxNAME("f"), 0, VxScriptBuilderAddDefinition(builder));
        mistake(builder);
        VxScriptBuilderEndHandler(builder);
        EXPECT_EQ(finish(std::move(builder)), "refused") << &mistake - mistakes;
    }
}

} // namespace
