/*
 * Runs the string conversions directly on an execution context, without a script: text to encoded
 * bytes, characters to their Unicode properties, and numbers to characters and back. Each table
 * holds failures next to successes, and a failure is read from the context's error state instead
 * of from the result.
 */
#include "engine/exec/strings/conversions.h"

#include "engine/core/error_list.h"
#include "engine/core/util/value_helpers.h"
#include "engine/core/values/exec_value.h"
#include "engine/exec/context.h"
#include "foundation/data.h"
#include "foundation/string.h"

#include <gtest/gtest.h>

namespace {

TEST(TextConversions, EncodingNamesAreMatchedLoosely)
{
    // Case, separators and a zero before the number do not matter, so "Utf 08" is UTF-8, but
    // "utf80" is another number and fails. ASCII has no é and writes a question mark. An empty
    // optional stands for an error.
    const std::pair<const char*, std::optional<std::string_view>> cases[] = {
        {"UTF-8", "\xC3\xA9"}, {"Utf 08", "\xC3\xA9"}, {"ISO-8859-1", "\xE9"}, {"CP_1252", "\xE9"},
        {"MacRoman", "\x8E"},  {"ascii", "?"},         {"utf80", {}},          {"latin1", {}},
    };
    const VxErrorLock lock;
    for (const auto& [name, expected] : cases) {
        VxExecutionContext context;
        VxOwnedData bytes;
        VxStringsEvalTextEncode(context, VxStringFromUTF8("é"), VxStringFromUTF8(name), bytes);
        EXPECT_EQ(context.hasError() ? std::nullopt : std::optional(VxDataGetView(bytes)), expected) << name;
    }
}

TEST(TextConversions, CodepointsHavePropertiesOfEveryType)
{
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"A", "uppercase", "true"},     {"A", "general_CATEGORY", "Uppercase_Letter"},
        {"½", "Numeric Value", "0.5"},  {"(", "Bidi Mirroring Glyph", ")"},
        {"😀", "Name", "GRINNING FACE"}, {"ß", "Uppercase Mapping", "SS"},
        {"AB", "Name", "failed"},       {"", "Name", "failed"},
        {"A", "Ideographic", "failed"},
    };
    const VxErrorLock lock;
    for (const auto& [character, property, expected] : cases) {
        VxExecutionContext context;
        VxOwnedValue value;
        // This text stays when the property cannot be had, as for strings that are not exactly one
        // codepoint.
        VxOwnedString text = VxRetained(VxSTR("failed"));
        VxStringsEvalCodepointProperty(context, VxStringFromUTF8(character), VxStringFromUTF8(property), value);
        ASSERT_TRUE(context.hasError() || VxUtilValueCopyAsString(value, text));
        EXPECT_EQ(VxStringConvertToUTF8(text), expected) << property;
    }
}

TEST(TextConversions, CodesSurviveTheRoundTrip)
{
    VxExecutionContext context;
    // 0x1F600 takes two UTF-16 units yet counts as one character. A lone surrogate is kept as it
    // is, while 0x110000, one past the last codepoint, turns into the replacement character
    // 0xFFFD.
    for (const auto& [code, expected] :
         {std::pair{0xE9u, 0xE9u}, {0x1F600, 0x1F600}, {0xD800, 0xD800}, {0x110000, 0xFFFD}}) {
        VxOwnedString character;
        uint32_t back = 0, length = 0;
        VxStringsEvalNumToUnicodeChar(context, code, character);
        VxStringsEvalUnicodeCharToNum(context, character, back);
        VxStringsEvalLength(context, character, length);
        EXPECT_EQ(back, expected);
        EXPECT_EQ(length, 1u);
    }

    // One number shows both widths: of 0x71234 the low 8 bits, 0x34, remain without Unicode, and
    // the low 16 bits, 0x1234, with it.
    for (const auto& [useUnicode, expected] : {std::pair{false, 0x34u}, {true, 0x1234}}) {
        context.setUseUnicode(useUnicode);
        VxOwnedValue character;
        VxExecValue code;
        uint32_t back = 0;
        VxStringsEvalNumToChar(context, 0x71234, character);
        VxStringsEvalCharToNum(context, VxExecValue(std::move(character)), code);
        ASSERT_TRUE(context.convertToUnsignedInteger(code.box(), back));
        EXPECT_EQ(back, expected);
    }
}

} // namespace
