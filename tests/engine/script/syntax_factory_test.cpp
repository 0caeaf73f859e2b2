#include "engine/script/syntax_factory.h"

#include <gtest/gtest.h>

#include "engine/script/handler.h"
#include "engine/script/handler_kind.h"
#include "engine/script/handler_list.h"
#include "foundation/name.h"
#include "foundation/string.h"
#include "tests/support/engine_fixture.h"

#include <sstream>

namespace {

std::string describe(const std::string& lines)
{
    startEngine();
    VxScriptHandlerList list;
    EXPECT_TRUE(list.parse(nullptr, VxStringFromUTF8("on test\n" + lines + "\nend test\n"))) << lines;
    VxOwnedName name;
    EXPECT_TRUE(VxNameCreateWithCString("test", name.out()));
    const VxScriptHandler* handler = list.findHandler(VxHandlerKind::Command, name);
    VxSyntaxTextLog log;
    if (handler)
        handler->compile(log);
    return log.text();
}

TEST(SyntaxFactory, StatementsNameTheirOperationsAndOperandsInRegisters)
{
    EXPECT_EQ(describe("breakpoint\n"
                       "debugDo (1 < 2 and not (\"a\" = \"b\"))\n"
                       "assert true\n"
                       "put 1 into x"),
              "begin statement 2:1\n"
              "0: push uint 2\n"
              "1: push uint 1\n"
              "-: exec Debugging.Breakpoint(0, 1)\n"
              "end statement\n"
              "begin statement 3:1\n"
              "begin expression 3:14\n"
              "begin expression 3:10\n"
              "0: push value 1\n"
              "1: push value 2\n"
              "2: eval Logic.IsLessThan(0, 1)\n"
              "end expression\n"
              "begin expression 3:16\n"
              "begin expression 3:25\n"
              "3: push value a\n"
              "4: push value b\n"
              "5: eval Logic.IsEqualTo(3, 4)\n"
              "end expression\n"
              "6: eval Logic.Not(5)\n"
              "end expression\n"
              "7: eval Logic.And(2, 6)\n"
              "end expression\n"
              "8: push uint 3\n"
              "9: push uint 1\n"
              "-: exec Debugging.DebugDo(7, 8, 9)\n"
              "end statement\n"
              "begin statement 5:1\n"
              "-: exec unimplemented\n"
              "end statement\n");
}

// Each line below is one statement of a different kind, with expressions of every kind in it.
TEST(SyntaxFactory, EveryStatementDescribesItselfInAFrameOfItsOwn)
{
    const std::string lines[] = {
        "global gCount",
        "local tList = 3",
        "put (gCount + 1) * 2 & \"x\" into tValue",
        "put the length of tValue into line 2 of tList",
        "get word 1 of field 1",
        "set the itemDelimiter to comma",
        "if tValue is a number then beep",
        "repeat with i = 1 to 3\nadd i to gCount\nend repeat",
        "switch tValue\ncase 1\nbreak\ndefault\nput empty\nend switch",
        "try\nthrow \"x\"\ncatch tError\nend try",
        "send \"mouseUp\" to me in 10 ticks",
        "delete local tList",
        "do \"put 1\"",
        "wait 0 milliseconds",
        "answer \"hello\"",
        "put there is a file \"x\" into tExists",
        "put tArray[1] into tFirst",
        "pass test",
    };
    std::string script;
    for (const std::string& line : lines)
        script += line + "\n";
    const std::string log = describe(script);

    std::istringstream entries(log);
    int depth = 0;
    int statements = 0;
    for (std::string entry; std::getline(entries, entry);) {
        if (entry.starts_with("begin statement")) {
            EXPECT_EQ(depth, 0) << entry;
            ++depth;
            ++statements;
        } else if (entry == "end statement") {
            EXPECT_EQ(depth, 1);
            --depth;
        } else {
            EXPECT_EQ(depth, 1) << entry; // Nothing is described outside a frame.
        }
    }
    EXPECT_EQ(depth, 0);
    EXPECT_EQ(statements, int(std::size(lines))) << log;
}

} // namespace
