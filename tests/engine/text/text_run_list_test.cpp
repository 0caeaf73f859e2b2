/*
 * Puts a run list through construction, moves, copies, inserts, erases and resizes, comparing a
 * short text of its ranges and bold marks with the expected one along the way. The test is one
 * chain: steps work on the lists that earlier steps left, so their order matters.
 */
#include "engine/text/text_run_list.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

// Each run's range and whether it is bold, as "0-2b 2-5".
std::string describe(const VxTextRunList& runs)
{
    std::string out;
    for (const VxTextRun& run : runs) {
        if (!out.empty())
            out += ' ';
        out += std::to_string(run.getStart()) + '-' + std::to_string(run.getEnd());
        if (run.hasAttributes() && run.getStyle().textStyle)
            out += 'b';
    }
    return out;
}

VxTextRun boldRun(VxIndexRange range)
{
    VxTextRun run(range);
    VxRunStyle style;
    style.textStyle = 1;
    run.setStyle(std::move(style));
    return run;
}

// Lists of one run keep it in place; a move, copy or growth must carry its style along either way.
TEST(TextRunList, CarriesRunsBetweenTheirOwnRoomAndMemory)
{
    VxTextRunList one{boldRun({0, 2})};
    VxTextRunList moved(std::move(one));
    EXPECT_EQ(describe(moved), "0-2b");
    EXPECT_TRUE(one.empty());

    VxTextRunList copy = moved;
    copy.push_back(VxTextRun({2, 5}));
    copy.insert(copy.begin(), boldRun({0, 0}));
    // The position is taken afresh from begin(), since the insert before may have moved the runs;
    // at index 2 the empty run lands between 0-2b and 2-5.
    copy.insert(copy.begin() + 2, boldRun({2, 2}));
    EXPECT_EQ(describe(copy), "0-0b 0-2b 2-2b 2-5");
    EXPECT_EQ(describe(moved), "0-2b");

    VxTextRunList many;
    // Copied first, because the move below empties the source.
    many = copy;
    moved = std::move(copy);
    EXPECT_EQ(describe(moved), "0-0b 0-2b 2-2b 2-5");
    EXPECT_TRUE(copy.empty());
    moved.erase(moved.begin(), moved.begin() + 1);
    // With 0-0b gone, index 1 is now the empty run 2-2b.
    moved.erase(moved.begin() + 1, moved.begin() + 2);
    EXPECT_EQ(describe(moved), "0-2b 2-5");
    moved.resize(1);
    EXPECT_EQ(describe(moved), "0-2b");
    moved.resize(2);
    EXPECT_EQ(describe(moved), "0-2b 0-0");

    many = {boldRun({0, 1})};
    EXPECT_EQ(describe(many), "0-1b");
    many.clear();
    many.emplace_back();
    EXPECT_EQ(describe(many), "0-0");
    copy = many;
    EXPECT_EQ(describe(copy), "0-0");
}

} // namespace
