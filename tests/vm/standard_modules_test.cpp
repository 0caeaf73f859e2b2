// The standard modules, called as a module would call them.

#include <cmath>

#include "tests/support/files.h"
#include "tests/support/module_calls.h"
#include "vm/library.h"

namespace {

constexpr char kOutOfRange[] = "error: chunk index out of range";

struct Case {
    const char* handler;
    std::vector<Value> arguments;
    const char* outcome;
};

void check(const char* module, const std::vector<Case>& cases)
{
    const VxScriptInstanceRef instance = builtinInstance(module);
    for (const auto& [handler, arguments, outcome] : cases)
        EXPECT_EQ(call(*instance, handler, arguments), outcome) << handler << show(list(arguments).ref);
}

TEST(StandardModules, Arithmetic)
{
    check("arithmetic",
          {
              {"VxArithmeticEvalNumberPlusNumber", {1, 2}, "3.0"},
              {"VxArithmeticExecSubtractNumberFromNumber", {1, 5}, "4.0"},
              {"VxArithmeticExecDivideNumberByNumber", {1, 0}, "inf"},
              {"VxArithmeticExecDivideIntegerByInteger", {-7, 2}, "-3"},
              {"VxArithmeticEvalMinusNumber", {3}, "-3"},
              {"VxArithmeticEvalMinusNumber", {INT32_MIN}, "2147483648.0"},
              {"VxArithmeticEvalNumberModNumber", {-7, 3}, "-1.0"},
              {"VxArithmeticEvalNumberWrapNumber", {6, -3}, "3.0"},
              {"VxArithmeticEvalNumberWrapNumber", {7, 3}, "1.0"},
              {"VxArithmeticEvalNumberWrapNumber", {-7, 3}, "-1.0"},
              {"VxArithmeticEvalNumberModNumber", {7, -3}, "1.0"},
              {"VxArithmeticEvalIntegerWrapInteger", {-4, 3}, "-1"},
              {"VxArithmeticEvalIntegerWrapInteger", {0, 5}, "0"},
              {"VxArithmeticEvalIntegerWrapInteger", {1, 0}, "error: division by zero"},
              {"VxArithmeticEvalIntegerModInteger", {INT32_MIN, -1}, "0"},
              {"VxArithmeticEvalIntegerOverInteger", {INT32_MIN, -1}, "error: integer overflow"},
              {"VxArithmeticExecAddIntegerToInteger", {1, INT32_MAX}, "error: integer overflow"},
              {"VxArithmeticEvalNotEqualToNumber", {NAN, NAN}, "true"},
              {"VxArithmeticExecFormatNumberAsString", {1e7}, "'1e+07'"},
              {"VxArithmeticEvalNumberFormattedAsString", {10000000}, "'10000000'"},
              {"VxArithmeticEvalStringParsedAsNumber", {"12abc"}, "nothing"},
              {"VxArithmeticExecParseListOfStringAsListOfNumber", {list({"1", "x"})}, "[1.0 nothing]"},
              {"VxArithmeticEvalListOfStringParsedAsListOfNumber", {list({"1", 2})}, "error: not a list of string"},
          });
    check("bitwise", {
                         {"VxBitwiseEvalBitwiseShiftLeft", {1, 31}, "error: overflow in bitwise operation"},
                         {"VxBitwiseEvalBitwiseShiftLeft", {1, 30}, "1073741824"},
                         {"VxBitwiseEvalBitwiseShiftRight", {-8, 100}, "-1"},
                         {"VxBitwiseEvalBitwiseShiftLeft", {-1, 100}, "-2147483648"},
                         {"VxBitwiseEvalBitwiseShiftRight", {-8, 1}, "-4"},
                     });
    check("logic", {
                       {"VxLogicExecParseStringAsBool", {"TRUE"}, "true"},
                       {"VxLogicEvalStringParsedAsBool", {"yes"}, "nothing"},
                   });
}

TEST(StandardModules, Mathematics)
{
    constexpr char domain[] = "error: mathematical function domain error";
    check(
        "math",
        {
            {"Ln", {-1}, domain},
            {"Ln", {0}, "-inf"},
            {"Asin", {NAN}, "nan"},
            {"atan2", {1, 0}, "1.570796327"},
            {"Min", {NAN, 2}, "2.0"},
            {"VxMathEvalNumberToPowerOfNumber", {-8, 1.0 / 3}, domain},
            {"VxMathEvalAbsNumber", {-3}, "3"},
            {"VxMathEvalMaxList", {list({1, 5, 2.5})}, "5.0"},
            {"VxMathEvalMinList", {list({})}, "error: list must be non-empty"},
            {"VxMathEvalMinList", {list({3, "a"})}, "error: list must be numeric"},
            {"VxMathEvalConvertToBase10", {"-80000000", 16}, "-2147483648"},
            {"VxMathEvalConvertToBase10", {"80000000", 16}, "error: integer overflow"},
            {"VxMathEvalConvertToBase10", {"100000001", 16}, "error: integer overflow, or invalid character in source"},
            {"VxMathEvalConvertToBase10", {"12", 1}, "error: source base must be between 2 and 32"},
            {"VxMathEvalConvertFromBase10", {-10, 16}, "'-A'"},
            {"VxMathEvalConvertBase", {"ffffffff", 16, 32}, "'3VVVVVV'"},
        });
    check("mathfoundation", {
                                {"VxMathFoundationExecRoundNumberToNearest", {-2.5}, "-3.0"},
                                {"VxMathFoundationEvalRoundedRealToNearest", {-0.4}, "-0.0"},
                            });
}

TEST(StandardModules, Chunks)
{
    check("codeunit", {
                          {"VxCodeunitFetchCodeunitOf", {0, "abcde"}, kOutOfRange},
                          {"VxCodeunitFetchCodeunitOf", {6, "abcde"}, kOutOfRange},
                          {"VxCodeunitFetchCodeunitOf", {-5, "abcde"}, "'a'"},
                          {"VxCodeunitFetchCodeunitRangeOf", {4, 3, "abcde"}, kOutOfRange},
                          {"VxCodeunitFetchCodeunitRangeOf", {1, -7, "abcde"}, kOutOfRange},
                          {"VxCodeunitStoreCodeunitRangeOf", {"X", 4, 2, "abcde"}, "'abcXde'"},
                          {"VxCodeunitExecDeleteCodeunitRangeOf", {2, -2, "abcd"}, "'ad'"},
                          {"VxCodeunitStoreCodeunitOf", {"XY", 2, "abc"}, "'aXYc'"},
                          {"VxCodeunitFetchCodeunitRangeOf", {4, 2, "abcde"}, "''"},
                          {"VxCodeunitEvalOffsetOfCodeunitsAfter", {false, "b", 2, "abcb"}, "2"},
                          {"VxCodeunitEvalOffsetOfCodeunitsBefore", {false, "b", 0, "abcb"}, kOutOfRange},
                          {"VxCodeunitEvalOffsetOfCodeunits", {true, "", "abcb"}, "0"},
                      });
    const Value abcb = bytes("abcb"), b = bytes("b");
    check("byte", {
                      {"VxByteFetchLastByteOf", {bytes("")}, kOutOfRange},
                      {"VxByteStoreFirstByteOf", {abcb, abcb}, "<abcbbcb>"},
                      {"VxByteEvalOffsetOfBytes", {true, b, abcb}, "4"},
                      {"VxByteEvalOffsetOfBytes", {false, bytes(""), abcb}, "0"},
                      {"VxByteEvalOffsetOfBytesAfter", {false, b, 2, abcb}, "4"},
                      {"VxByteEvalOffsetOfBytesBefore", {false, b, 4, abcb}, "2"},
                      {"VxByteEvalOffsetOfBytesBefore", {false, b, 0, abcb}, "4"},
                      {"VxByteEvalOffsetOfBytesBefore", {true, b, 5, abcb}, "2"},
                      {"VxByteEvalContainsBytes", {abcb, b}, "true"},
                      {"VxByteEvalIsAmongTheBytesOf", {abcb, abcb}, "error: needle must be a single byte"},
                      {"VxByteEvalByteWithCode", {256}, "error: overflow in byte operation"},
                      {"VxByteEvalIsInBytes",
                       {b, b},
                       "error: Unable to bind foreign handler com.norvane.byte.VxByteEvalIsInBytes"},
                  });
    const char* const text = "e\u0301\U0001F600xe\u0301x";
    check("char", {
                      {"VxCharEvalNumberOfCharsIn", {text}, "5"},
                      {"VxCharFetchCharRangeOf", {1, 2, text}, "'e\u0301\U0001F600'"},
                      {"VxCharExecDeleteCharOf", {-2, text}, "'e\u0301\U0001F600xx'"},
                      {"VxCharEvalOffsetOfChars", {false, "x", text}, "3"},
                      {"VxCharEvalOffsetOfChars", {true, "\u0301", text}, "4"},
                      {"VxCharEvalOffsetOfCharsAfter", {false, "x", 3, text}, "5"},
                      {"VxCharEvalIsAmongTheCharsOf", {"e", text}, "false"},
                      {"VxStringEvalCodeOfChar", {"\U0001F600"}, "128512"},
                      {"VxStringEvalCodeOfChar", {"e\u0301"}, "error: not a single code character"},
                      {"VxStringEvalCharWithCode", {128512}, "'\U0001F600'"},
                      {"VxStringEvalCharWithCode", {0xD800}, "'\xED\xA0\x80'"},
                      {"VxStringEvalCharWithCode", {0x110000}, "error: code out of range"},
                  });
    check("string", {
                        {"VxStringExecReplace", {"a", "bb", "aAa"}, "'bbAbb'"},
                        {"VxStringEvalUppercaseOf", {"жa"}, "'ЖA'"},
                        {"VxStringEvalIsLessThan", {"B", "a"}, "true"},
                    });
    check("binary", {{"VxBinaryExecPutBytesBefore", {b, abcb}, "<babcb>"}});
}

TEST(StandardModules, Collections)
{
    const Value items = list({1, 2, 3, 2});
    check("list", {
                      {"VxListFetchIndexOf", {items, 5}, kOutOfRange},
                      {"VxListEvalTailOf", {list({})}, kOutOfRange},
                      {"VxListStoreElementRangeOf", {nullptr, 2, 3, items}, "[1 nothing 2]"},
                      {"VxListStoreLastElementOf", {9, items}, "[1 2 3 9]"},
                      {"VxListSpliceIntoElementRangeOf", {list({8, 9}), 9, 2, items}, "[1 2 3 2 8 9]"},
                      {"VxListStoreAfterElementOf", {9, 0, items}, "[9 1 2 3 2]"},
                      {"VxListStoreBeforeElementOf", {9, 5, items}, "[1 2 3 2 9]"},
                      {"VxListStoreBeforeElementOf", {9, 0, items}, kOutOfRange},
                      {"VxListStoreIndexOf", {9, items, 2}, "[1 9 3 2]"},
                      {"VxListEvalIndexOfElementBefore", {false, 2, 5, items}, "4"},
                      {"VxListEvalIndexOfElementAfter", {false, 2, 6, items}, kOutOfRange},
                      {"VxListSpliceAfter", {items, list({})}, "[1 2 3 2]"},
                      {"VxListExecPopElement", {true, items}, "[2 3 2] 1"},
                      {"VxListExecPopElement", {true, list({})}, "error: pop from empty list"},
                      {"VxListEvalIndexOfElementAfter", {false, 2, 2, items}, "4"},
                      {"VxListEvalIndexOfElementBefore", {false, 2, 0, items}, "4"},
                      {"VxListEvalIndexOfElementBefore", {true, 2, 5, items}, "2"},
                      {"VxListEvalOffsetOfListAfter", {true, list({2, 3}), 1, items}, "2"},
                      {"VxListEvalIsAmongTheElementsOf", {nullptr, list({nullptr})}, "true"},
                  });
    const Value entries = array({{"Key", 1}});
    check("array", {
                       {"VxArrayFetchElementOfCaseless", {entries, "KEY"}, "1"},
                       {"VxArrayFetchElementOfCaseless", {entries, "other"}, "error: array key does not exist"},
                       {"VxArrayStoreElementOfCaseless", {nullptr, entries, "key"}, "{Key:nothing}"},
                       {"VxArrayDeleteElementOfCaseless", {entries, "key"}, "{}"},
                       {"VxArrayEvalKeysOf", {entries}, "['Key']"},
                       {"VxArrayEvalIsAmongTheElementsOf", {1, true, entries}, "false"},
                   });
    check("sort",
          {
              {"VxSortExecSortListAscending", {list({"b", "A", "a"})}, "['A' 'a' 'b']"},
              {"VxSortExecSortListDescendingNumeric", {list({1, 3, 1.0})}, "[3 1 1.0]"},
              {"VxSortExecSortListAscending", {list({})}, "error: list type does not have default comparison operator"},
              {"VxSortExecSortListAscending", {list({1, "a"})}, "error: list elements are not all of the same type"},
              {"VxSortExecSortListAscendingBinary", {items}, "error: list contains non-data element"},
          });
    check("type", {
                      {"VxTypeEvalIsEmpty", {nullptr}, "false"},
                      {"VxTypeEvalIsEmpty", {bytes("")}, "true"},
                      {"VxTypeEvalIsAString", {Value(VxOwnedValue(VxRetained(kVxTrueName)))}, "false"},
                      {"VxNothingEvalIsEqualToNothing", {nullptr, nullptr}, "true"},
                  });
    check("typeconvert", {
                             {"VxTypeConvertExecSplitStringByDelimiter", {"a--b", "--"}, "['a' 'b']"},
                             {"VxTypeConvertExecCombineListWithDelimiter", {list({"", "b"}), ","}, "',b'"},
                             {"VxTypeConvertExecCombineListWithDelimiter",
                              {items, ","},
                              "error: cannot combine list with non-string elements"},
                         });
}

TEST(StandardModules, RepeatVisitsEachUnitOnce)
{
    const Case cases[] = {
        {"VxCharRepeatForEachChar", {"e\u0301x"}, "['e\u0301' 'x']"},
        {"VxByteRepeatForEachByte", {bytes("ab")}, "[<a> <b>]"},
        {"VxListRepeatForEachElement", {list({nullptr, 1})}, "[nothing 1]"},
        {"VxArrayRepeatForEachKey", {array({{"k", 1}})}, "['k']"},
        {"VxArrayRepeatForEachElement", {array({})}, "[]"},
    };
    for (const Case& each : cases) {
        Library library("t", {"com.norvane.char", "com.norvane.byte", "com.norvane.array"});
        library.handler("Run", {{"p", "any"}}, "List", [&](Code& code) {
            const auto iterator = code.local("tIterator", "optional Pointer");
            const auto unit = code.temporary();
            const auto all = code.list({});
            code.repeatWhile(
                [&] {
                    return code.call(each.handler, {iterator, unit, code["p"]});
                },
                [&] {
                    code.call("VxListExecPushSingleElementOnto", {unit, code.constant(kVxFalse), all});
                });
            code.returnValue(all);
        });
        EXPECT_EQ(call(*library.instance(), "Run", each.arguments), each.outcome);
    }
}

TEST(StandardModules, SortingByAHandlerUsesTheSignOfItsAnswer)
{
    Library library("t", {"com.norvane.sort"});
    library.handler("Compare", {{"pA", "any"}, {"pB", "any"}}, "Number", [](Code& code) {
        code.returnValue(code.evaluate("VxArithmeticEvalNumberMinusNumber", {code["pA"], code["pB"]}));
    });
    library.handler("Sort", {{"x", "List", InOut}}, "nothing", [](Code& code) {
        code.call("VxSortExecSortListUsingHandler", {code["x"], code.fetch("Compare")});
    });
    const VxScriptInstanceRef instance = library.instance();
    EXPECT_EQ(call(*instance, "Sort", {list({3e9, 0.3, 0.1})}), "[0.1 0.3 3000000000.0]");
    EXPECT_TRUE(call(*instance, "Sort", {list({"a", 1, 2, 3})}).starts_with("error: Value is not of correct type"));
}

TEST(StandardModules, FilesObeyTheHost)
{
    const TemporaryFolder folder;
    const std::string path = folder / "a";
    check("file", {
                      {"VxFileExecSetContents", {bytes("x"), path.c_str()}, "nothing"},
                      {"VxFileExecGetDirectoryEntries", {folder.path().c_str()}, "['a']"},
                  });
    VxScriptSetFileAccessCallback([] { return false; });
    check("file", {{"VxFileExecDeleteFile", {path.c_str()}, "error: file access is not allowed"}});
    VxScriptSetFileAccessCallback(nullptr);
    check("file", {{"VxFileExecGetContents", {path.c_str()}, "<x>"}});
}

TEST(StandardModulesDeathTest, QuitEndsTheProcess)
{
    EXPECT_EXIT(call(*builtinInstance("system"), "VxSystemExecQuitWithStatus", {3}), testing::ExitedWithCode(3), "");
}

TEST(StandardModules, UnitTestsSpeakTheTestAnythingProtocol)
{
    const VxScriptInstanceRef tests = builtinInstance("unittest"), output = builtinInstance("unittest.__IMPL");
    testing::internal::CaptureStdout();
    call(*output, "VxUnitPlan", {4.5});
    call(*tests, "VxUnitTestDescription", {"café", true});
    call(*tests, "VxUnitTestSkipReason", {"later"});
    call(*tests, "VxUnitTestFailsDescriptionAndReason", {"odd", false, "known"});
    call(*output, "VxUnitDiagnostic", {"one\ntwo"});
    call(*output, "VxUnitOutputTest", {true, "", "", "unused"});
    const std::string report = testing::internal::GetCapturedStdout();
    EXPECT_EQ(report, "1..4\nok - café\nok # SKIP later\nnot ok - odd # TODO known\n# \"one\n# two\"\nok\n");

    const TemporaryFolder folder;
    writeFile(folder / "report", report);
    EXPECT_TRUE(runTool("prove --norc --exec cat " + folder / "report").ends_with("Result: PASS\n"));
}

} // namespace
