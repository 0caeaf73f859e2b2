#include "engine/exec/strings/sorting.h"

#include "engine/exec/context.h"
#include "foundation/string.h"

#include <gtest/gtest.h>

namespace {

TEST(SortKeys, OrderPairsStablyByEveryKind)
{
    using enum VxSortKind;
    using enum VxSortDirection;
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

} // namespace
