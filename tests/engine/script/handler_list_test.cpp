/*
 * Parses whole scripts and checks the codes for faulty handlers, statements and declarations, and
 * what parsing anew does to script variables. parseErrorsOf feeds text to a handler list of its
 * own and takes the codes from the shared Vxparseerrors; inHandler wraps statements in a handler
 * first. The last test needs a real stack, because it compares values from before and after a
 * parse.
 */
#include "engine/script/handler_list.h"

#include <gtest/gtest.h>

#include "engine/core/error_list.h"
#include "engine/core/settings/script.h"
#include "engine/core/util/scoped_value.h"
#include "engine/objects/stack/stack.h"
#include "foundation/string.h"
#include "tests/support/engine_expressions.h"
#include "tests/support/engine_fixture.h"

namespace {

struct Case {
    std::string script;
    std::string codes;
};

std::string parseErrorsOf(const std::string& script)
{
    VxScriptHandlerList list;
    const bool parsed = list.parse(nullptr, VxStringFromUTF8(script));
    std::string codes = takeErrorCodes(Vxparseerrors);
    // Success and an empty code list must agree, so that a failed parse cannot go unreported.
    EXPECT_EQ(parsed, codes.empty()) << script;
    return codes;
}

std::string inHandler(const std::string& lines)
{
    return "on test\n" + lines + "\nend test\n";
}

TEST(HandlerList, ReportsMalformedHandlers)
{
    // 165 ends the list for a faulty handler, 172 for a faulty declaration outside one. Names are
    // compared without regard to case, so x, X and a, A are duplicates.
    const Case cases[] = {
        {"", ""},
        {"on text\nend text", ""},
        {"setprop size[key] value_\nend size", ""},
        {"on", "175 165"},
        {"on put\nend put", "169 165"},
        {"function length\nend length", "169 165"},
        {"on test x, X\nend test", "493 165"},
        {"on test pi\nend test", "170 165"},
        {"getprop size[1]\nend size", "170 165"},
        {"on test", "171 165"},
        {"on test\n", "173 165"},
        {"on test\nend other", "167 165"},
        {"on test\nend", "174 165"},
        {"on test\nelse\nend test", "176 165"},
        {"private getprop size\nend size", "165"},
        {"private on test\npass test\nend test", "472 166 165"},
        {"local a\nlocal A", "220 172"},
        {"\"open", "268 163"},
    };
    for (const auto& [script, codes] : cases)
        EXPECT_EQ(parseErrorsOf(script), codes) << script;
}

TEST(HandlerList, ReportsMalformedStatements)
{
    const Case cases[] = {
        {"local x = -y", "218"},
        {"local x y", "399"},
        {"local pi", "219"},
        {"constant k", "57"},
        {"global the", "148"},
        {"if true\nget 1", "189"},
        {"if true then\nend repeat", "190"},
        {"if true then\n1\nend if", "188"},
        {"repeat with i = 1 downto 3\nend repeat", "337"},
        {"repeat with i = 3 down 1\nend repeat", "331"},
        {"repeat with i 1\nend repeat", "335"},
        {"repeat for each thing x in y\nend repeat", "320"},
        {"repeat for each line x of y\nend repeat", "333"},
        {"repeat\nnext\nend repeat", "255 319"},
        {"repeat\nend if", "339"},
        {"switch\ncatch\nend switch", "409"},
        {"switch\nexit to\nend switch", "98 411"},
        {"try\ncatch a\ncatch b\nend try", "219"},
        {"exit other", "97"},
        {"pass other", "269"},
        {"if (\nend if", "114 184"},
        {"repeat\nthen\nend repeat", "325"},
        {"repeat\n(\nend repeat", "334"},
        {"repeat with\nend repeat", "338"},
        {"repeat with pi = 1 to 2\nend repeat", "330"},
        {"repeat with i\nend repeat", "332"},
        {"repeat with i = (\nend repeat", "114 328"},
        {"repeat with i = 1 from 2\nend repeat", "336"},
        {"repeat with i = 1 to (\nend repeat", "114 327"},
        {"switch (\nend switch", "114 410"},
        {"switch\n(\nend switch", "413"},
        {"switch\nend other", "414"},
        {"throw (", "114 419"},
        {"try\nthen\nend try", "425"},
        {"try\n(\nend try", "427"},
        {"try\nend other", "428"},
        {"get x[]", "117 442 117 147"},
        {"type \"a\" with shiftkey, 3", "393"},
        {"enable button 1 2", "398 79"},
    };
    // A bad statement makes its handler fail as well, so 166 and 165 follow the codes of every
    // case: "local pi" expects "219 166 165".
    for (const auto& [lines, codes] : cases)
        EXPECT_EQ(parseErrorsOf(inHandler(lines)), codes + " 166 165") << lines;
}

TEST(HandlerList, ExplicitVariablesRestrictDeclarations)
{
    // In this mode a literal can initialise a variable but a bare word cannot, and a global may
    // not take the name of a script local.
    const VxScopedValue strict(Vxexplicitvariables, true);
    EXPECT_EQ(parseErrorsOf("local a = true, b = -1, c = \"text\""), "");
    EXPECT_EQ(parseErrorsOf("local a = text"), "218 172");
    EXPECT_EQ(parseErrorsOf("local a\nglobal a"), "555 172");
}

TEST(HandlerList, RefusesEndlesslyNestedStructures)
{
    std::string lines;
    for (int depth = 0; depth < 100000; ++depth)
        lines += "if true then ";
    // The refusal passes outwards through the ifs around it, so 186 is repeated.
    EXPECT_TRUE(parseErrorsOf(inHandler(lines + "get 1")).starts_with("186 186"));
}

TEST(HandlerList, PreservesScriptLocalsOnlyWhenAsked)
{
    const std::string count = "global gCounts\non count_\nadd 1 to sBare\nadd 1 to sValued\n"
                              "put sBare, sValued into gCounts\nend count_";
    TestStack stack("local sBare, sValued = 5\n" + count);
    const auto countAfterParsing = [&](bool preserve) {
        const VxScopedValue preserving(Vxpreservevariables, preserve);
        // The new text declares the variables in another order with sNew in front, so values have
        // to be carried over by name, not by position.
        stack->replaceScriptText(VxStringFromUTF8("local sNew, sValued = 5, sBare\n" + count));
        EXPECT_TRUE(stack->parseScript(false, true));
        stack->sendMessage(VxNAME("count_"));
        return takeGlobal("gCounts");
    };

    // The first message leaves sBare at 1 and sValued at 6. Preserving lets sBare go on to 2,
    // while sValued starts at its declared 5 again and gives 6, not 7. Without preserving, sBare
    // starts empty and gives 1.
    stack->sendMessage(VxNAME("count_"));
    EXPECT_EQ(countAfterParsing(true), "2,6");
    EXPECT_EQ(countAfterParsing(false), "1,6");
}

} // namespace
