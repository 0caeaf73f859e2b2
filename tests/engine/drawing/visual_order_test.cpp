#include "engine/drawing/fonts/visual_order.h"
#include "foundation/string.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each run as its text in logical order, after "<" where it reads right to left.
std::string describe(const std::u16string& text)
{
    std::string described;
    for (const VxVisualRun& run : VxTextVisualRuns(VxStringFromUTF16(text))) {
        if (!described.empty())
            described += "|";
        if (run.rightToLeft)
            described += "<";
        described += VxStringConvertToUTF8(VxStringFromUTF16(text.substr(run.range.offset, run.range.length)));
    }
    return described;
}

// Hebrew letters alef, bet and gimel stand for any text that reads right to left.
TEST(VisualOrder, PlacesTheRunsOfALabelAsTheyAreReadOnTheScreen)
{
    const struct {
        std::u16string text;
        std::string runs;
    } cases[] = {
        {u"", ""},
        {u"Delete", "Delete"},
        {u"\u05d0\u05d1\u05d2", "<\u05d0\u05d1\u05d2"},
        // Left to right first: the Hebrew word stays where it stands, read from its right.
        {u"Delete \u05d0\u05d1 now", "Delete |<\u05d0\u05d1| now"},
        // Right to left first: the runs turn round, and the spaces between go with the Hebrew beside them.
        {u"\u05d0 OK \u05d1", "< \u05d1|OK|<\u05d0 "},
        {u"\u05d0\u05d1 12", "12|<\u05d0\u05d1 "},
    };
    for (const auto& each : cases)
        EXPECT_EQ(describe(each.text), each.runs) << VxStringConvertToUTF8(VxStringFromUTF16(each.text));
}

} // namespace
