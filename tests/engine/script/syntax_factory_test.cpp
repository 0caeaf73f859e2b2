/*
 * Checks the text log that a handler writes when it is compiled into a VxSyntaxTextLog. The helper
 * describe wraps statements in a handler named test, parses and compiles it and returns the log,
 * which the tests compare as a whole or search for certain entries. In the log, a push or an eval
 * fills a numbered register, an exec names an operation with the registers it takes, and frames
 * around statements and expressions give a line and a column. The tables pair script forms with
 * their expected logs, so a change in operand order or numbering shows up there first.
 */
#include "engine/script/syntax_factory.h"

#include <gtest/gtest.h>

#include "engine/core/handler_kind.h"
#include "engine/script/handler.h"
#include "engine/script/handler_list.h"
#include "foundation/name.h"
#include "foundation/string.h"
#include "tests/support/engine_fixture.h"

#include <algorithm>
#include <sstream>

namespace {

// Returns the text of an unused log if the handler is not found. The checks here are EXPECT
// because the ASSERT macros return without a value and so do not compile in a function that
// returns a string; after a failed check the function therefore runs on.
std::string describe(const std::string& lines)
{
    // A test may be run on its own, so none can count on another having started the engine. The
    // call is repeated for each form described.
    startEngine();
    VxScriptHandlerList list;
    EXPECT_TRUE(list.parse(nullptr, VxStringFromUTF8("on test\n" + lines + "\nend test\n"))) << lines;
    VxOwnedName name;
    EXPECT_TRUE(VxNameCreateWithCString("test", name.out()));
    // The handler is found through list and used in place, so list must stay alive until compile
    // has returned.
    const VxScriptHandler* handler = list.findHandler(VxHandlerKind::Command, name);
    VxSyntaxTextLog log;
    // After a failed parse there may be no handler to compile. The log then stays empty, which
    // makes the caller's own check fail as well.
    if (handler)
        handler->compile(log);
    return log.text();
}

// Registers count up through one statement and start again at 0 in the next; "-" stands where an
// exec fills none. An inner expression is finished before the one that uses it. In the debugDo
// line, 1 < 2 ends in register 2 and "a" = "b" in 5, Not reads 5 into 6, And reads 2 and 6 into 7,
// and DebugDo takes 7 with the line and column in 8 and 9.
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
              "0: push value 1\n"
              "1: push uint 0\n"
              "begin expression 5:7\n"
              "2: eval unimplemented\n"
              "end expression\n"
              "-: exec Engine.PutIntoVariable(0, 1, 2)\n"
              "end statement\n");
}

// One row of the table: a form and the entries it must produce, in their exact order. Since the
// comparison is exact, an operand added to an operation shifts the numbers of all registers after
// it, and the whole row has to be renumbered.
struct StatementDescription {
    const char* statement; // Lines are separated by a bar.
    // The test adds just the outermost frame lines. A row with a declaration covers two
    // statements, so its text must itself hold the "end statement" and "begin statement 3:1"
    // between them, as "local x|split x by column" does. It has no line break at its end, because
    // the test appends one.
    const char* log;       // Without the frame, which begins at line 2, column 1.
};

// Each form that calls an operation of its own names that operation's record, with its operands in the record's order:
// an absent one as nil, and the fields that the parse fixed as literals.
constexpr StatementDescription kStatementDescriptions[] = {
    {"wait 2 seconds with messages",
     "0: push value 2\n1: push uint 191\n2: push bool true\n-: exec Engine.WaitFor(0, 1, 2)"},
    {"wait until x", "begin expression 0:0\n0: eval unimplemented\nend expression\n1: push bool false\n"
                     "-: exec Engine.WaitUntil(0, 1)"},
    {"quit", "0: push int 0\n-: exec Engine.Quit(0)"},
    {"quit 3", "0: push value 3\n-: exec Engine.Quit(0)"},
    {"do \"beep\"", "0: push value beep\n1: push uint 2\n2: push uint 1\n-: exec Engine.Do(0, 1, 2)"},
    {"do \"x\" as \"js\"", "0: push value x\n1: push value js\n-: exec Scripting.DoAsAlternateLanguage(0, 1)"},
    {"require \"lib\"", "0: push value lib\n1: push bool true\n-: exec Server.Include(0, 1)"},
    {"send \"a\"", "0: push value a\n1: push nil\n-: exec Engine.Send(0, 1)"},
    {"call \"a\" to me in 2", "0: push value a\nbegin expression 2:10\n1: eval unimplemented\nend expression\n2: push "
                              "value 2\n3: push uint 236\n-: exec Engine.SendInTime(0, 1, 2, 3)"},
    {"cancel printing", "-: exec Printing.CancelPrinting()"},
    {"cancel 12", "0: push value 12\n-: exec Engine.CancelMessage(0)"},
    {"get 5", "0: push value 5\n-: exec Engine.Get(0)"},
    {"return \"a\"", "0: push value a\n-: exec Engine.ReturnValue(0)"},
    {"set the itemDelimiter to comma", "-: exec unimplemented"},
    {"put \"a\"", "0: push value a\n-: exec Engine.PutOutput(0)"},
    {"put \"a\" before msg", "0: push value a\n1: push uint 2\n-: exec Ide.PutIntoMessage(0, 1)"},
    {"add 1 to x", "begin expression 2:7\n0: eval unimplemented\nend expression\n1: push value 1\n"
                   "-: exec Math.AddNumberToNumber(0, 1, 0)"},
    {"local x|split x by column", "-: exec unimplemented\nend statement\nbegin statement 3:1\nbegin expression 0:0\n"
                                  "0: eval unimplemented\nend expression\n-: exec Arrays.SplitByColumn(0, 0)"},
    {"sort marked cards", "0: push nil\n1: push uint 12\n2: push uint 7\n3: push nil\n4: push list (1, 2, 3)\n"
                          "5: push bool true\n-: exec Interface.SortCardsOfStack(0, 4, 5)"},
    {"filter \"ab\" with \"a*\"", "0: push value ab\n1: push value a*\n2: push bool false\n3: push bool true\n"
                                  "4: push nil\n-: exec Strings.FilterWildcard(0, 1, 2, 3, 4)"},
    {"convert \"1/1/2000\" from short date to english long date",
     "0: push value 1/1/2000\n1: push uint 12\n2: push uint 0\n3: push list (1, 2)\n4: push uint 1014\n"
     "5: push uint 0\n6: push list (4, 5)\n-: exec DateTime.ConvertIntoIt(0, 3, 6)"},
    {"revert", "-: exec Interface.Revert()"},
    {"redo", "-: exec unimplemented"},
    {"undo", "-: exec Interface.Undo()"},
    {"flip vertical", "0: push bool false\n-: exec Graphics.FlipSelection(0)"},
    {"unload extension \"e\"", "0: push value e\n-: exec Engine.UnloadExtension(0)"},
    {"play audioclip \"a\" looping", "0: push nil\n1: push bool false\n2: push value a\n3: push bool true\n-: exec "
                                     "Multimedia.PlayAudioClip(0, 1, 2, 3)"},
    {"play stop", "-: exec Multimedia.PlayStopAudio()"},
    {"record pause", "-: exec Multimedia.PauseRecording()"},
    {"hide menubar", "0: push bool false\n-: exec Interface.ShowMenuBar(0)"},
    {"show all cards", "-: exec Interface.ShowAllCards()"},
    {"hide field 2", "begin expression 2:1\n0: eval unimplemented\nend expression\n1: push nil\n"
                     "-: exec Interface.HideObject(0, 1)"},
    {"visual \"wipe\" with foo id 3",
     "0: push value wipe\n1: push nil\nbegin expression 2:1\n2: push value 3\n3: push value \"foo\"\n"
     "4: push bool true\n5: eval Interface.VisualEffectArgument(2, 3, 4)\nend expression\n6: push list (5)\n"
     "7: push int 0\n8: push int 0\n9: push int 32\n10: push int 38\n"
     "11: eval Interface.VisualEffect(0, 1, 6, 7, 8, 9, 10)\n-: exec Interface.VisualEffect(11)"},
    {"lock screen", "-: exec Interface.LockScreen()"},
    {"unlock messages", "-: exec Engine.UnlockMessages()"},
    {"unlock cursor", "0: push bool false\n-: exec Interface.LockCursor(0)"},
    {"push recent card", "-: exec Interface.PushRecentCard()"},
    {"pop card", "-: exec Interface.PopToLast()"},
    {"popup stack \"c\"", "begin expression 2:1\n0: eval unimplemented\nend expression\n1: push nil\n2: push uint 8\n"
                          "-: exec Interface.PopupStack(0, 1, 2)"},
    {"go back", "0: push bool false\n1: push double 1\n-: exec Interface.GoCardRelative(0, 1)"},
    {"go recent card", "-: exec Interface.GoRecentCard()"},
    {"go home", "0: push uint 0\n1: push nil\n2: push uint 0\n3: push nil\n4: push uint 0\n5: push nil\n"
                "6: push bool false\n7: push list (0, 1, 2, 3, 4, 5, 6)\n-: exec Interface.GoHome(7)"},
    {"create card", "0: push nil\n-: exec Interface.CreateCard(0)"},
    {"create alias \"a\" to file \"b\"", "0: push value b\n1: push value a\n-: exec Files.CreateAlias(0, 1)"},
    {"group", "-: exec Interface.GroupSelection()"},
    {"remove script of me from front", "begin expression 2:8\n0: eval unimplemented\nend expression\n"
                                       "1: push bool true\n-: exec Engine.RemoveScriptOfObjectFrom(0, 1)"},
    {"delete url \"file:x\"", "0: push value file:x\n-: exec Network.DeleteUrl(0)"},
    {"local x|delete line 2 of x", "-: exec unimplemented\nend statement\nbegin statement 3:1\n"
                                   "begin expression 3:1\n0: eval unimplemented\nend expression\n1: push list (0)\n"
                                   "-: exec Engine.DeleteVariableChunks(1)"},
    {"mark card 1", "-: exec unimplemented"},
    {"select empty", "-: exec Interface.SelectEmpty()"},
    {"copy", "0: push bool false\n-: exec Pasteboard.Copy(0)"},
    {"stop editing", "-: exec Interface.StopEditingDefaultStack()"},
    {"start using font file \"f.ttf\" globally",
     "0: push value f.ttf\n1: push bool true\n-: exec Text.StartUsingFont(0, 1)"},
    {"type \"abc\" with commandKey", "0: push value abc\n1: push uint 2\n-: exec Interface.Type(0, 1)"},
    {"beep", "0: push uint 1\n-: exec Interface.Beep(0)"},
    {"print break", "-: exec Printing.PrintBreak()"},
    {"print link to url \"u\" with rect \"1,2,3,4\"",
     "0: push enum 2\n1: push value u\n2: push value 1,2,3,4\n-: exec Printing.PrintLink(0, 1, 2)"},
    {"answer \"hi\" with \"OK\" or \"Cancel\"",
     "0: push int 0\n1: push value hi\n2: push value OK\n3: push value Cancel\n4: push list (2, 3)\n5: push nil\n"
     "6: push bool false\n-: exec Dialog.AnswerNotify(0, 1, 4, 5, 6)"},
    {"ask file \"save\" with \"a.txt\"", "0: push value save\n1: push value a.txt\n2: push nil\n3: push bool false\n"
                                         "-: exec Dialog.AskFile(0, 1, 2, 3)"},
    {"reset paint", "-: exec Graphics.ResetPaint()"},
    {"doMenu \"Quit\"", "0: push value Quit\n-: exec Legacy.DoMenu(0)"},
    {"open file \"a.txt\" for read",
     "0: push value a.txt\n1: push int 3\n2: push nil\n-: exec Files.OpenFile(0, 1, 2)"},
    {"open secure socket \"h:1\" without verification",
     "0: push value h:1\n1: push nil\n2: push nil\n3: push bool false\n-: exec Network.OpenSecureSocket(0, 1, 2, 3)"},
    {"close printing", "-: exec Printing.ClosePrinting()"},
    {"read from socket \"s\" for 5 with message \"m\"", "0: push value s\n1: push value 5\n2: push uint 2\n3: push "
                                                        "value m\n-: exec Network.ReadFromSocketFor(0, 1, 2, 3)"},
    {"write \"x\" to stdout", "0: push value x\n1: push uint 2\n-: exec Files.WriteToStdout(0, 1)"},
    {"reply error \"e\"", "0: push value e\n-: exec Scripting.ReplyError(0)"},
    {"encrypt \"x\" using \"aes-256-cbc\" with password \"p\"",
     "0: push uint 0\n1: push value x\n2: push value aes-256-cbc\n3: push value p\n4: push bool true\n"
     "5: push uint 0\n6: push nil\n7: push nil\n8: push list (2, 3, 4, 5, 6, 7)\n-: exec Security.BlockCipher(0, 1, "
     "8)"},
    {"dispatch \"a\"", "-: exec unimplemented"},
    // Operators are described by the record of two numbers or two texts, and the tests by theirs.
    {"get 1 - 2 * 3", "begin expression 2:5\n0: push value 1\nbegin expression 2:9\n1: push value 2\n2: push value 3\n"
                      "3: eval Math.MultiplyNumberByNumber(1, 2)\nend expression\n"
                      "4: eval Math.SubtractNumberFromNumber(0, 3)\nend expression\n-: exec Engine.Get(4)"},
    {"get bitnot 1", "begin expression 2:1\n0: push value 1\n1: eval Math.BitwiseNot(0)\nend expression\n"
                     "-: exec Engine.Get(1)"},
    {"get \"a\" && \"b\"", "begin expression 2:5\n0: push value a\n1: push value b\n"
                           "2: eval Strings.ConcatenateWithSpace(0, 1)\nend expression\n-: exec Engine.Get(2)"},
    {"get \"ab\" ends with \"b\"", "begin expression 2:5\n0: push value ab\n1: push value b\n"
                                   "2: eval Strings.EndsWith(0, 1)\nend expression\n-: exec Engine.Get(2)"},
    {"get 1 is not 2", "begin expression 2:5\n0: push value 1\n1: push value 2\n2: eval Logic.IsNotEqualTo(0, 1)\n"
                       "end expression\n-: exec Engine.Get(2)"},
    {"get 1 is not a number", "begin expression 2:5\n0: push value 1\n1: eval Math.IsANumber(0)\n2: eval Logic.Not(1)\n"
                              "end expression\n-: exec Engine.Get(2)"},
    {"get \"a\" is in \"abc\"", "begin expression 2:5\n0: push value a\n1: push value abc\n"
                                "2: eval Strings.Contains(1, 0)\nend expression\n-: exec Engine.Get(2)"},
    {"get 2 is among the items of \"1,2\"",
     "begin expression 2:5\n0: push uint 63\n1: push value 2\n2: push value 1,2\n"
     "3: eval Strings.IsAmongTheChunksOf(0, 1, 2)\nend expression\n"
     "-: exec Engine.Get(3)"},
    {"get there is not a process \"p\"", "begin expression 2:1\n0: push value p\n1: eval Files.ThereIsAProcess(0)\n"
                                         "2: eval Logic.Not(1)\nend expression\n-: exec Engine.Get(2)"},
    // Functions evaluate into a register of their own: their operands, then the record's evaluation.
    {"get the round of 2.5", "begin expression 2:5\n0: push value 2.5\n1: eval Math.Round(0)\nend expression\n"
                             "-: exec Engine.Get(1)"},
    {"get round(2.567, 2)", "begin expression 2:1\n0: push value 2.567\n1: push value 2\n"
                            "2: eval Math.RoundToPrecision(0, 1)\nend expression\n-: exec Engine.Get(2)"},
    {"get average(1, 2, 3)", "begin expression 2:1\n0: push value 1\n1: push value 2\n2: push value 3\n"
                             "3: push list (0, 1, 2)\n4: eval Math.ArithmeticMean(3)\nend expression\n"
                             "-: exec Engine.Get(4)"},
    {"get the date", "begin expression 2:5\n0: push nil\n1: eval DateTime.Date(0)\nend expression\n"
                     "-: exec Engine.Get(1)"},
    {"get textEncode(\"a\")", "begin expression 2:1\n0: push value a\n1: push nil\n2: eval Strings.TextEncode(0, 1)\n"
                              "end expression\n-: exec Engine.Get(2)"},
    {"get lineOffset(\"a\", \"bab\")", "begin expression 2:1\n0: push value a\n1: push value bab\n2: push nil\n"
                                       "3: eval Strings.LineOffset(0, 1, 2)\nend expression\n-: exec Engine.Get(3)"},
    {"get target", "begin expression 2:1\n0: eval Engine.TargetContents()\nend expression\n-: exec Engine.Get(0)"},
    {"get the target", "begin expression 2:5\n0: eval Engine.Target()\nend expression\n-: exec Engine.Get(0)"},
    {"get value(\"1+1\")", "begin expression 2:1\n0: push value 1+1\n1: eval Engine.Value(0)\nend expression\n"
                           "-: exec Engine.Get(1)"},
    {"get the keys of the clipboardData", "begin expression 2:5\n0: push uint 123\n1: eval Pasteboard.Keys(0)\n"
                                          "end expression\n-: exec Engine.Get(1)"},
    {"get format(\"%d\", 1, 2)", "begin expression 2:1\n0: push value %d\n1: push value 1\n2: push value 2\n"
                                 "3: push list (1, 2)\n4: eval Strings.Format(0, 3)\nend expression\n"
                                 "-: exec Engine.Get(4)"},
    {"get the selectedText", "begin expression 2:5\n0: eval Interface.SelectedText()\nend expression\n"
                             "-: exec Engine.Get(0)"},
    {"get the selectedText of me", "begin expression 2:5\nbegin expression 2:9\n0: eval unimplemented\nend expression\n"
                                   "1: eval Interface.SelectedTextOf(0)\nend expression\n-: exec Engine.Get(1)"},
    {"get the clickLine", "begin expression 2:5\n0: eval Interface.ClickLine()\nend expression\n-: exec Engine.Get(0)"},
    {"get the screenRects", "begin expression 2:5\n0: push bool false\n1: push bool true\n2: push bool false\n"
                            "3: eval Interface.ScreenRect(0, 1, 2)\nend expression\n-: exec Engine.Get(3)"},
    {"get the cmdArgs", "begin expression 2:5\n0: eval unimplemented\nend expression\n-: exec Engine.Get(0)"},
};

// Registers are numbered in the order they are filled, but an operation lists them in the order of
// its record. For "a" is in "abc", the first text goes to 0 and the second to 1, yet the call
// reads Strings.Contains(1, 0). A register can also appear twice: "add 1 to x" gives
// Math.AddNumberToNumber(0, 1, 0), with x as both a number to add and the target.
TEST(SyntaxFactory, EachStatementNamesTheOperationOfItsForm)
{
    // Operands of varying count travel as one list: average(1, 2, 3) fills 0 to 2, gathers them by
    // "push list (0, 1, 2)" into 3 and passes only that to Math.ArithmeticMean, whose result is 4.
    // Negation is not uniform either: "is not a number" is a test followed by Logic.Not, while "1
    // is not 2" has an operation of its own. Some frames read 0:0, as for x in "wait until x", so
    // a frame's position need not be a place in the text.
    for (const StatementDescription& row : kStatementDescriptions) {
        std::string lines = row.statement;
        // Every bar is replaced, so a row cannot use one for anything else, such as an operator or
        // a character inside a quoted text.
        std::replace(lines.begin(), lines.end(), '|', '\n'); // Some statements need a declaration first.
        // The frame starts at 2:1 even for a row with a declaration, because the declaration is
        // then the first statement and the form itself is framed inside the row's text.
        EXPECT_EQ(describe(lines), std::string("begin statement 2:1\n") + row.log + "\nend statement\n")
            << row.statement;
    }
}

// One form of every command whose exec calls an operation: each names a record. The others name none.
TEST(SyntaxFactory, EveryCommandThatCallsAnOperationNamesItsRecord)
{
    // These forms are only checked for naming some operation, not for which one or with what
    // operands; the table above does that for the forms it holds. Where a form begins with "local
    // x" or "local x,y", the variables are declared first and the command under test is the last
    // statement. A new entry must keep that order, since nothing before the last statement is
    // checked.
    const char* const withOperations[] = {"accept connections on port 80 with message \"m\"",
                                          "add 1 to x",
                                          "answer \"a\"",
                                          "ask \"a\"",
                                          "beep",
                                          "breakpoint",
                                          "call \"a\"",
                                          "cancel 1",
                                          "choose browse tool",
                                          "click at 1,1",
                                          "clone button 1",
                                          "close file \"f\"",
                                          "local x|combine x using comma",
                                          "compact stack \"s\"",
                                          "convert \"1/1/2000\" to seconds",
                                          "copy",
                                          "create button",
                                          "crop image 1 to 1,1,2,2",
                                          "cut",
                                          "debugDo \"beep\"",
                                          "decrypt \"x\" using rsa with private key \"k\"",
                                          "delete file \"f\"",
                                          "clear",
                                          "disable button 1",
                                          "divide x by 2",
                                          "do \"beep\"",
                                          "domenu \"Quit\"",
                                          "drag from 1,1 to 2,2",
                                          "drawer stack \"s\"",
                                          "edit the script of me",
                                          "enable button 1",
                                          "encrypt \"x\" using \"aes-256-cbc\" with password \"p\"",
                                          "export snapshot to file \"x.png\" as png",
                                          "filter \"ab\" with \"a*\"",
                                          "find \"x\"",
                                          "flip vertical",
                                          "focus on nothing",
                                          "get 1",
                                          "go home",
                                          "grab me",
                                          "group",
                                          "hide menubar",
                                          "hilite button 1",
                                          "dehilite button 1",
                                          "unhilite button 1",
                                          "import eps from file \"x\"",
                                          "include \"x\"",
                                          "insert script of me into back",
                                          "local x,y|intersect x with y",
                                          "kill process \"p\"",
                                          "launch url \"u\"",
                                          "library stack \"s\"",
                                          "load url \"u\"",
                                          "lock screen",
                                          "modal stack \"s\"",
                                          "modeless stack \"s\"",
                                          "move me to 1,1",
                                          "multiply x by 2",
                                          "new card",
                                          "open file \"f\"",
                                          "option stack \"s\"",
                                          "palette stack \"s\"",
                                          "paste",
                                          "place group 1 onto card 1",
                                          "play stop",
                                          "pop card",
                                          "popup stack \"s\"",
                                          "post \"a\" to url \"u\"",
                                          "prepare image 1",
                                          "print break",
                                          "pulldown stack \"s\"",
                                          "push card",
                                          "put 1",
                                          "quit",
                                          "read from stdin for 1",
                                          "record pause",
                                          "release recording",
                                          "remove group 1 from card 1",
                                          "rename file \"a\" to \"b\"",
                                          "replace \"a\" with \"b\" in x",
                                          "reply \"a\"",
                                          "request \"a\" from program \"p\"",
                                          "require \"x\"",
                                          "reset cursors",
                                          "resolve image 1 relative to me",
                                          "return 1",
                                          "revert",
                                          "rotate by 90",
                                          "save this stack",
                                          "secure socket \"s\"",
                                          "seek to 1 in file \"f\"",
                                          "select empty",
                                          "send \"a\"",
                                          "sheet stack \"s\"",
                                          "show groups",
                                          "sort lines of x",
                                          "local x|split x by comma",
                                          "start using stack \"s\"",
                                          "stop recording",
                                          "subtract 1 from x",
                                          "toplevel stack \"s\"",
                                          "type \"a\"",
                                          "undo",
                                          "ungroup",
                                          "local x,y|union x with y",
                                          "unload url \"u\"",
                                          "unlock screen",
                                          "visual \"dissolve\"",
                                          "wait 1",
                                          "write \"a\" to stdout"};
    for (const char* form : withOperations) {
        std::string lines = form;
        std::replace(lines.begin(), lines.end(), '|', '\n');
        const std::string log = describe(lines);
        // Cuts the log down to its last statement. This is needed because "local x" is itself
        // logged as "exec unimplemented" and would fail the check below if the whole log were
        // searched. If no statement was logged, rfind gives npos, which substr would answer with
        // an exception; the smaller of npos and the size yields an empty string instead, and the
        // loop goes on to the next form.
        const std::string last = log.substr(std::min(log.rfind("begin statement"), log.size()));
        // Both halves matter: an empty string fails the first, and a statement that was framed but
        // ends without an exec fails the second. The full log is printed along with the form,
        // since the declaration before it may be what went wrong.
        EXPECT_TRUE(last.starts_with("begin statement") && last.find("-: exec ") != std::string::npos) << form << "\n"
                                                                                                       << log;
        // An empty string would pass this check, so it means something only together with the one
        // before it. It looks for "exec" and not just for "unimplemented", because an operand may
        // rightly be logged as "eval unimplemented", as x is in "add 1 to x".
        EXPECT_EQ(last.find("exec unimplemented"), std::string::npos) << form << "\n" << log;
    }

    // Commands that compile but have no operation to name. If one of them comes to name a record,
    // its comparison below fails, and the form then belongs in the list above, and its row, if it
    // has one, needs a new log: "redo", "mark card 1" and "dispatch \"a\"" stand in both this list
    // and the table.
    const char* const withoutOperations[] = {"set the itemDelimiter to comma",
                                             "define tName of me",
                                             "undefine tName of me",
                                             "mark card 1",
                                             "unmark card 1",
                                             "relayer me to front of layer 1",
                                             "redo",
                                             "dispatch \"a\"",
                                             "global gThing",
                                             "throw \"x\""};
    // The whole log is compared, so this also requires that no operand is pushed: the text in
    // throw "x" and the card in "mark card 1" must leave no entry. The form is passed on as it is,
    // without replacing bars, so a form that needs a declaration cannot be added here.
    for (const char* form : withoutOperations)
        EXPECT_EQ(describe(form), "begin statement 2:1\n-: exec unimplemented\nend statement\n") << form;
}

// Each line below is one statement of a different kind, with expressions of every kind in it.
TEST(SyntaxFactory, EveryStatementDescribesItselfInAFrameOfItsOwn)
{
    // Each element is one statement at the top level of the handler, even if it spans several
    // lines. The repeat, switch and try blocks hold further statements, but these get no frame of
    // their own, so "repeat" with "add i to gCount" inside counts as one. Keep to one outer
    // statement per element, or the count at the end no longer agrees. The elements share one
    // handler, so tList is declared before it is used and deleted afterwards, and "pass test"
    // names the handler that describe opens.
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
    // All elements are joined into one script and described together, since the point is how the
    // frames of neighbouring statements follow one another.
    std::string script;
    for (const std::string& line : lines)
        script += line + "\n";
    const std::string log = describe(script);

    std::istringstream entries(log);
    // Counts open statement frames only, and is 0 or 1 in a well-formed log. Frames of expressions
    // are not counted; their lines are treated like any other entry and have to lie within a
    // statement.
    int depth = 0;
    int statements = 0;
    // The log ends with a line break, after which getline finds nothing more, so no empty entry
    // comes up at the end. An empty line between two statements would be reported, since it would
    // lie outside a frame.
    for (std::string entry; std::getline(entries, entry);) {
        if (entry.starts_with("begin statement")) {
            // A block that framed its inner statements would arrive here with a depth of 1 and be
            // reported. The checks do not stop the loop, so one misplaced line can bring further
            // reports after it.
            EXPECT_EQ(depth, 0) << entry;
            ++depth;
            ++statements;
        } else if (entry == "end statement") {
            // An end without a beginning would find a depth of 0.
            EXPECT_EQ(depth, 1);
            --depth;
        } else {
            EXPECT_EQ(depth, 1) << entry; // Nothing is described outside a frame.
        }
    }
    // Catches a last statement that was begun and not ended, which no check inside the loop can
    // see.
    EXPECT_EQ(depth, 0);
    // An empty log passes all the checks above, as the loop then never runs; only this count
    // reveals it. It also finds a statement that was dropped without a trace or one that was split
    // in two. The size is cast to int so that the comparison does not mix signed and unsigned
    // numbers.
    EXPECT_EQ(statements, int(std::size(lines))) << log;
}

} // namespace
