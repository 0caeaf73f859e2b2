// com.norvane.unittest and the module behind it, which report in the Test Anything Protocol.

#include "vm/building/module_writer.h"
#include "vm/modules/support.h"

// Provides the unit test commands of the script language, which print Test Anything Protocol lines
// to standard output. Most of the code does not run tests itself: it uses a code writer to build
// script handlers, and those do the work when a script calls them. The test handlers pass their
// arguments, or defaults, to VxUnitOutputTest, which composes one line and sends it to
// VxUnitOutput. Plans and diagnostics end in VxUnitOutput as well.
VX_EXPORT void VxUnitDescribeValue(VxValueRef value, VxStringRef& description)
{
    // The placeholder is used only if no error is pending. Otherwise the error is left for the
    // machine to find.
    if (!VxValueCopyDescription(value, description) && !VxErrorIsPending())
        description = VxValueRetain(VxSTR("<unknown>"));
}

VX_EXPORT void VxUnitEncodeAsUTF8(VxStringRef text, VxDataRef& bytes)
{
    VxModuleFinish(VxStringEncode(text, VxStringEncoding::Utf8, bytes));
}

namespace {

using Code = VxScriptCodeWriter;
using Module = VxScriptModuleWriter;
using Register = Code::Register;

// Emits a call that adds text to the end of the line. The arguments swap places because
// VxStringExecPutStringAfter takes the source first and its in-out target second.
void append(Code& code, Register line, Register text)
{
    code.call("VxStringExecPutStringAfter", {text, line});
}

// Builds VxUnitOutput. With the code writer, evaluate supplies a function's trailing out parameter
// and gives back its register, while call gives back a returned value.
void writeOutput(Code& code)
{
    const Register message = code["pMessage"];
    const Register newline = code.text("\n");
    // A message that already ends in a newline is left alone, so that no blank line gets into the
    // output.
    code.unless(code.evaluate("VxCodeunitEvalEndsWith", {message, newline}), [&] { append(code, message, newline); });
    const Register bytes = code.evaluate("_Encode", {message});
    code.call("VxStreamExecWriteToStream", {bytes, code.evaluate("VxStreamExecGetStandardOutput")});
}

void writePlan(Code& code)
{
    // A number may be formatted with a decimal part, which a plan must not have. With "5.0" the
    // point is char 2, chars 2 to -1 (the last) are deleted, and the line becomes "1..5".
    const Register count = code.evaluate("VxArithmeticEvalNumberFormattedAsString", {code["pCount"]});
    const Register point = code.evaluate("VxCharEvalOffsetOfChars", {code.constant(kVxFalse), code.text("."), count});
    // An offset of 0 means that there is no point, and the text is then used whole.
    code.when(code.evaluate("VxArithmeticEvalNumberIsGreaterThanNumber", {point, code.number(0)}), [&] {
        code.call("VxCharExecDeleteCharRangeOf", {point, code.number(-1), count});
    });
    code.call("VxUnitOutput", {code.evaluate("VxStringEvalConcatenate", {code.text("1.."), count})});
}

void writeDiagnostic(Code& code)
{
    // The message can be a value of any kind, so it is turned into text first.
    const Register description = code.evaluate("_Describe", {code["pMessage"]});
    // Each line needs its own "#", or a reader of the output would not take it for a comment: "a"
    // and "b" on two lines become "# a" and "# b".
    const Register lines = code.call("VxTypeConvertExecSplitStringByDelimiter", {description, code.text("\n")});
    const Register iterator = code.temporary();
    const Register line = code.temporary();
    code.repeatWhile(
        [&] {
            // Moves the iterator on, fills in the line and answers whether there was one, so it
            // has to be the loop's condition.
            return code.call("VxListRepeatForEachElement", {iterator, line, lines});
        },
        [&] {
            code.call("VxUnitOutput", {code.evaluate("VxStringEvalConcatenateWithSpace", {code.text("#"), line})});
        });
}

void writeOutputTest(Code& code)
{
    // Starts as a failure, which a true condition replaces below.
    const Register line = code.text("not ok");
    // Emits a test made when the handler runs: an empty argument adds neither its text nor its
    // separator.
    const auto addUnlessEmpty = [&](const char* separator, const char* parameter) {
        code.unless(code.evaluate("VxTypeEvalIsEmpty", {code[parameter]}), [&] {
            append(code, line, code.text(separator));
            append(code, line, code[parameter]);
        });
    };
    // This replaces the whole line, so it must come before anything is appended.
    code.when(code["pCondition"], [&] { code.assign(line, code.text("ok")); });
    addUnlessEmpty(" - ", "pDescription");
    addUnlessEmpty(" # ", "pDirective");
    // A reason explains a directive and is dropped without one. A true condition with "adds",
    // "SKIP" and "slow" gives "ok - adds # SKIP slow".
    code.unless(code.evaluate("VxTypeEvalIsEmpty", {code["pDirective"]}), [&] { addUnlessEmpty(" ", "pReason"); });
    code.call("VxUnitOutput", {line});
}

void defineImplementation(Module& module)
{
    constexpr auto out = VxScriptParameterMode::Out;
    module.foreignHandler("_Describe", {{"pValue", "any"}, {"rText", "String", out}}, "nothing", "VxUnitDescribeValue");
    module.foreignHandler("_Encode", {{"pText", "String"}, {"rBytes", "Data", out}}, "nothing", "VxUnitEncodeAsUTF8");
    module.handler("VxUnitOutput", {{"pMessage", "String"}}, "nothing", writeOutput);
    module.handler("VxUnitPlan", {{"pCount", "Number"}}, "nothing", writePlan);
    module.handler("VxUnitDiagnostic", {{"pMessage", "any"}}, "nothing", writeDiagnostic);
    module.handler(
        "VxUnitOutputTest",
        {{"pCondition", "Boolean"}, {"pDescription", "String"}, {"pDirective", "String"}, {"pReason", "String"}},
        "nothing", writeOutputTest);
}

// Defines one test handler that has just the given parameters and fills in the rest of what
// VxUnitOutputTest expects.
void defineTest(Module& module, std::string_view name, const char* directive, const Module::Parameters& parameters)
{
    module.handler(name, parameters, "nothing", [&](Code& code) {
        const auto given = [&](std::string_view parameter, VxValueRef otherwise) {
            // Decided while the handler is being built, by parameter name, so the order of the
            // parameters does not matter here. A skipped test has no condition and therefore
            // counts as true.
            const bool isGiven = std::ranges::count(parameters, parameter, &Module::Parameter::name) != 0;
            return isGiven ? code[parameter] : code.constant(otherwise);
        };
        code.call("VxUnitOutputTest", {given("pCondition", kVxTrue), given("pDescription", kVxEmptyString),
                                       code.text(directive), given("pReason", kVxEmptyString)});
    });
    // The size of the literal includes its terminator, so 3 - 1 = 2 characters are cut:
    // "VxUnitTest" becomes "UnitTest".
    module.syntax(name.substr(std::size("Vx") - 1), name);
}

void defineTests(Module& module)
{
    const Module::Parameter condition{"pCondition", "Boolean"};
    const Module::Parameter description{"pDescription", "String"};
    const Module::Parameter reason{"pReason", "String"};
    defineTest(module, "VxUnitTest", "", {condition});
    defineTest(module, "VxUnitTestDescription", "", {description, condition});
    defineTest(module, "VxUnitTestSkip", "SKIP", {});
    defineTest(module, "VxUnitTestSkipDescription", "SKIP", {description});
    defineTest(module, "VxUnitTestSkipReason", "SKIP", {reason});
    defineTest(module, "VxUnitTestSkipDescriptionAndReason", "SKIP", {description, reason});
    defineTest(module, "VxUnitTestFails", "TODO", {condition});
    defineTest(module, "VxUnitTestFailsDescription", "TODO", {description, condition});
    defineTest(module, "VxUnitTestFailsReason", "TODO", {condition, reason});
    defineTest(module, "VxUnitTestFailsDescriptionAndReason", "TODO", {description, condition, reason});
    module.syntax("UnitPlan", "VxUnitPlan");
    module.syntax("UnitDiagnostic", "VxUnitDiagnostic");
}

using enum VxBuiltinModuleId;

// The handlers above call functions of other modules by name, such as the split in TypeConvert and
// the write in Stream, so those modules are listed as dependencies.
const VxBuiltinModuleRegistration kImplementation({
    .id = UnitTestImplementation,
    .dependencies = {Foreign, Builtin, Arithmetic, Logic, Byte, Char, Codeunit, List, Binary, String, TypeConvert,
                     Array, Type, Stream},
    .defineHandlers = defineImplementation,
});

const VxBuiltinModuleRegistration
    kModule({.id = UnitTest, .dependencies = {Builtin, UnitTestImplementation}, .defineHandlers = defineTests});

} // namespace
