/*
 * Checks how an execution context turns values from one kind into another and reads options out of
 * arrays. Most tests go through one helper, which converts a value to the wanted kind and then to
 * text, so results of any kind can be compared as strings. Settings of the context, such as the
 * number format and octal reading, are passed along with the value. The array test instead calls
 * the context directly and ends by looking at the shared error list.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/error_list.h"
#include "engine/core/util/color.h"
#include "engine/core/util/geometry.h"
#include "engine/core/values/type_infos.h"
#include "engine/exec/context.h"
#include "foundation/array.h"
#include "foundation/string.h"
#include "tests/support/engine_expressions.h"

namespace {

using Kind = VxExecValueKind;

VxExecValue text(std::string_view utf8)
{
    return VxExecValue(VxStringFromUTF8(utf8));
}

template<typename Content>
VxExecValue holding(Content content)
{
    VxExecValue value;
    // The C++ type of the content picks the kind held, so 7 and 7.0 give different values.
    value.set(content);
    return value;
}

// The value's text after it has become of the kind, or "fails".
std::string through(Kind kind, VxExecValue value, VxExecutionContext context = {})
{
    VxOwnedString result;
    // The first call changes the value in place, and the second writes its text. A failure that
    // leaves no error in the context gets a text of its own, so expecting "fails" also checks that
    // the error was set.
    if (context.convertExecValueToKind(value, kind) && context.convertExecValue(value, result))
        return VxStringConvertToUTF8(result);
    return context.hasError() ? "fails" : "fails without a status";
}

TEST(ValueConversions, FollowTheRuleOfTheWantedKind)
{
    // A real below zero becomes 0 as unsigned, but the integer -1 keeps its bits. Reals outside
    // the range and NaN give the lowest integer. Empty text is the number 0 but no boolean. A
    // rectangle is at least one wide and high, so right 5 with left 10 becomes 11. Colours show
    // the high byte of each component.
    const struct {
        VxExecValue value;
        Kind kind;
        const char* expected;
    } cases[] = {
        {holding(2.5), Kind::Int, "3"},
        {holding(-2.5), Kind::Int, "-3"},
        {holding(-1.0), Kind::UInt, "0"},
        {holding(1e300), Kind::Int, "-2147483648"},
        {holding(std::nan("")), Kind::Int, "-2147483648"},
        {holding(-1), Kind::UInt, "4294967295"},
        {holding(1.0 / 3), Kind::StringRef, "0.333333"},
        {text(""), Kind::Double, "0"},
        {text(" 12 "), Kind::Double, "12"},
        {text("0x1F"), Kind::UInt, "31"},
        {text("twelve"), Kind::NumberRef, "fails"},
        {holding(true), Kind::Double, "fails"},
        {text("TRUE"), Kind::Bool, "true"},
        {text("yes"), Kind::Bool, "fails"},
        {text(""), Kind::BooleanRef, "fails"},
        {text("x"), Kind::Char, "x"},
        {text("xy"), Kind::Char, "fails"},
        {text("abc"), Kind::ArrayRef, ""},
        {holding(12), Kind::DataRef, "12"},
        {text("3, -4"), Kind::Point, "3,-4"},
        {text("3"), Kind::Point, "fails"},
        {text("10,20,5,8"), Kind::Rectangle, "10,20,11,21"},
        {holding(VxColorFromComponents(0xFFFF, 0x8000, 0x00FF)), Kind::NameRef, "255,128,0"},
    };
    for (const auto& [value, kind, expected] : cases)
        EXPECT_EQ(through(kind, value), expected) << through(Kind::StringRef, value) << " as kind " << int(kind);
}

TEST(ValueConversions, OnlyRealsFollowTheNumberFormat)
{
    VxExecutionContext context;
    context.setNumberFormat({.width = 4, .maximumTrailing = 2, .minimumTrailing = 2});
    EXPECT_EQ(through(Kind::StringRef, holding(7.0), context), "7.00");
    EXPECT_EQ(through(Kind::StringRef, holding(7), context), "7");
}

TEST(ValueConversions, ARememberedNumberBeatsConvertOctals)
{
    VxExecutionContext octal;
    octal.setConvertOctals(true);
    const VxExecValue digits = text("0100");
    // The order of these three matters. The octal reading, 64, is not kept, but the plain reading,
    // 100, is, and it then wins over the octal setting. It is kept with the string, since the
    // helper works on copies of the value.
    EXPECT_EQ(through(Kind::Double, digits, octal), "64");
    EXPECT_EQ(through(Kind::Double, digits), "100");
    EXPECT_EQ(through(Kind::Double, digits, octal), "100");
}

TEST(ValueConversions, ReadOptionsFromAnArray)
{
    // The third field makes the fetch refuse "mixed" although the name is known, and that refusal
    // is the 855 below.
    constexpr VxExecEnumElement kSides[] = {{"left", 1}, {"mixed", 2, true}};
    VxOwnedArray options;
    ASSERT_TRUE(VxArrayCreateMutable(options.out()));
    ASSERT_TRUE(VxArrayStoreValue(options, false, VxNAME("side"), VxSTR("LEFT")));
    ASSERT_TRUE(VxArrayStoreValue(options, false, VxNAME("other"), VxSTR("mixed")));
    ASSERT_TRUE(VxArrayStoreValue(options, false, VxNAME("names"), VxSTR("a\nb")));

    VxExecutionContext context;
    bool flag = true;
    EXPECT_FALSE(context.fetchArrayElementAsBoolean(options, false, VxNAME("absent"), flag));
    // Optional means that the key may be missing, not that its value may be wrong: "LEFT" is no
    // boolean and fails. With case observed, "SIDE" is not found, so the next call succeeds and
    // sets the flag to false.
    EXPECT_FALSE(context.fetchOptionalArrayElementAsBoolean(options, false, VxNAME("side"), flag));
    EXPECT_TRUE(context.fetchOptionalArrayElementAsBoolean(options, true, VxNAME("SIDE"), flag) && !flag);

    VxOwnedArray names;
    ASSERT_TRUE(context.fetchArrayElementAsStringList(options, false, VxNAME("names"), names));
    EXPECT_EQ(VxArrayGetCount(names), 2u);

    int32_t side = 0;
    EXPECT_TRUE(context.fetchArrayElementAsEnum(options, false, VxNAME("side"), {kSides}, side) && side == 1);
    EXPECT_FALSE(context.fetchArrayElementAsEnum(options, false, VxNAME("other"), {kSides}, side));
    EXPECT_EQ(takeErrorCodes(Vxexecerrors), "855");
}

} // namespace
