/*
 * Checks the order and the stability of sorting on two levels. First, keys are made one by one and
 * sorted as pairs, whose element numbers spell out the resulting order. Then whole pieces of a
 * text are sorted by number and compared with a stable sort of the known numbers.
 */
#include "engine/exec/strings/sorting.h"

#include "engine/exec/context.h"
#include "foundation/string.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

namespace {

TEST(SortKeys, OrderPairsStablyByEveryKind)
{
    using enum VxSortKind;
    using enum VxSortDirection;
    // The digits of an expected order are indexes into this list. As text, b and B are equal and
    // stay as 0 before 3 in both directions, so descending is not simply ascending reversed.
    // Binary puts B, 0x42, before b, 0x62. By number, b, É and B have none and come first, while
    // "9x" counts as a number below 10.
    const char* const elements[] = {"b", "10", "É", "B", "9x", "1/2/2001"};
    const std::tuple<VxSortKind, VxSortDirection, std::string> cases[] = {
        {Text, Ascending, "514032"},    {Text, Descending, "203415"},         {Binary, Ascending, "514302"},
        {Numeric, Ascending, "023541"}, {International, Ascending, "514032"}, {DateTime, Descending, "510234"},
    };
    for (const auto& [kind, direction, expected] : cases) {
        VxExecutionContext context;
        std::vector<VxSortPair> pairs;
        for (uint32_t index = 0; index < std::size(elements); ++index)
            pairs.push_back({VxStringsMakeSortKey(context, kind, VxStringFromUTF8(elements[index]), nullptr), index});
        VxStringsSortKeys(pairs, direction, kind, context.compareOptions());

        std::string order;
        for (const VxSortPair& pair : pairs)
            order += std::to_string(pair.element);
        EXPECT_EQ(order, expected) << static_cast<int>(kind);
    }
}

// Many lines sorted by their numbers take the order, ties and all, that comparing the numbers gives; what has no
// number comes first.
TEST(SortKeys, OrderManyNumbersAsComparingThemDoes)
{
    // "-0e5" equals "0" in comparison, so the two must stay in the order they came in.
    const std::pair<const char*, double> lines[] = {
        {"0", 0},
        {"-0e5", -0.0},
        {"1", 1},
        {"-1", -1},
        {"2.5", 2.5},
        {"-2.5", -2.5},
        {"1e300", 1e300},
        {"-1e300", -1e300},
        {"inf", INFINITY},
        {"-inf", -INFINITY},
        {"", kVxMissingSortNumber},
        {"4503599627370497", 4503599627370497.0},
        {"5e-324", 5e-324},
        {"x", kVxMissingSortNumber},
    };
    for (const size_t count : {10, 300, 5000}) {
        for (const VxSortDirection direction : {VxSortDirection::Ascending, VxSortDirection::Descending}) {
            std::string text;
            std::vector<VxRange> pieces;
            std::vector<std::pair<double, VxRange>> model;
            for (uint32_t index = 0; index < count; ++index) {
                // The index is scattered over the 14 lines so that they repeat even in the
                // shortest run: indexes 0 and 3 both take "0". Repeats give the ties that show
                // whether the sort is stable.
                const auto& [line, number] = lines[(index * 7919 + index / 3) % std::size(lines)];
                const VxRange piece{static_cast<uint32_t>(text.size()), static_cast<uint32_t>(strlen(line))};
                text += std::string(line) + "\n";
                pieces.push_back(piece);
                model.emplace_back(number, piece);
            }
            std::ranges::stable_sort(model, [&](const auto& left, const auto& right) {
                // Descending swaps the operands. Reversing an ascending result would also reverse
                // the ties.
                return direction == VxSortDirection::Ascending ? left.first < right.first : right.first < left.first;
            });
            VxExecutionContext context;
            ASSERT_TRUE(
                VxStringsSortPieces(context, direction, VxSortKind::Numeric, VxStringFromUTF8(text), pieces, nullptr));
            // Offsets are compared, since equal lines can only be told apart by where they came
            // from.
            for (size_t index = 0; index < count; ++index)
                ASSERT_EQ(pieces[index].offset, model[index].second.offset) << count << " " << index;
        }
    }
}

} // namespace
