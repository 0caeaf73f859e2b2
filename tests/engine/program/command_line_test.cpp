// Which names of the environment become globals: those that are one word of the language.

#include <gtest/gtest.h>

#include "engine/program/command_line.h"
#include "foundation/string.h"

#include <string_view>

namespace {

TEST(CommandLine, TellsWhetherATextIsOneWord)
{
    constexpr struct {
        std::u16string_view text;
        bool isOneWord;
    } kCases[] = {
        {u"PATH", true},   {u"LC_ALL", true}, {u"x9", true},   {u"a_", true},     {u"\u00E9t\u00E9", true},
        {u"$HOME", true},  {u"$#", true},     {u"", false},    {u"a b", false},   {u"a-b", false},
        {u"ab--c", false}, {u"a.b", true},    {u"a,b", false}, {u"\"a\"", false}, {u"a#b", false},
    };
    for (const auto& each : kCases) {
        const VxOwnedString text = VxStringFromUTF16(each.text);
        EXPECT_EQ(VxUtilIsSingleToken(text), each.isOneWord) << VxStringConvertToUTF8(text);
    }
}

} // namespace
