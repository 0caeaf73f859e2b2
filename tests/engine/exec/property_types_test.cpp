/*
 * Checks values on their way into and out of properties: tab stops and tri-states are converted
 * directly, the standard keys are looked up among the script's keywords, and the reset paint
 * settings are read back by a script expression. Refused values are recognised by the error code
 * they leave in the execution errors.
 */
#include "engine/core/settings/paint.h"
#include "engine/core/util/scoped_value.h"
#include "engine/exec/context.h"
#include "engine/exec/properties/global/paint_properties.h"
#include "engine/exec/properties/object/standard_properties.h"
#include "engine/exec/properties/value_types.h"
#include "engine/script/error_list.h"
#include "engine/script/keywords.h"
#include "foundation/string.h"
#include "tests/support/engine_expressions.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

TEST(PropertyTypes, TabStopsAddUpAndRefuseToWrap)
{
    // Relative values are widths that add up: 10, 10+20, 30+30. Otherwise a value below the stop
    // before it is added to that stop, so 20 after 50 gives 70, while 100 is taken as it is. Sums
    // over 65535 are refused, also where 32 bits would wrap: 10 + 4294967295 would come out as 9.
    const struct {
        std::vector<uint32_t> values;
        bool relative;
        std::vector<uint16_t> stops; // Empty when refused.
    } cases[] = {
        {{10, 20, 30}, true, {10, 30, 60}}, {{50, 20, 100}, false, {50, 70, 100}},
        {{65535}, false, {65535}},          {{65536}, false, {}},
        {{40000, 40000}, true, {}},         {{40000, 30000}, false, {}},
        {{10, UINT32_MAX}, true, {}},
    };
    for (const auto& [values, relative, expected] : cases) {
        VxExecutionContext context;
        std::vector<uint16_t> stops;
        EXPECT_EQ(VxInterfaceConvertTabStops(context, values, relative, stops), !expected.empty());
        EXPECT_EQ(stops, expected);
        EXPECT_EQ(takeErrorCodes(Vxexecerrors), expected.empty() ? "453" : "");
    }
}

TEST(PropertyTypes, ATriStateIsTrueFalseOrMixed)
{
    for (const auto& [given, shown] :
         {std::pair{"TRUE", "true"}, {"false", "false"}, {"Mixed", "mixed"}, {"2", "352"}}) {
        VxExecutionContext context;
        VxTriState state{};
        VxOwnedString text;
        kVxTriStateType.parse(context, VxStringFromNative(given), state);
        kVxTriStateType.format(context, state, text);
        // After a failed parse the state means nothing, so the error code is compared instead: "2"
        // must give 352.
        EXPECT_EQ(context.hasError() ? takeErrorCodes(Vxexecerrors) : VxStringConvertToUTF8(text), shown);
    }
}

TEST(PropertyTypes, EveryStandardKeyIsTheWordForAProperty)
{
    for (auto type = static_cast<uint8_t>(VxObjectType::Stack); type <= static_cast<uint8_t>(VxObjectType::Field);
         ++type) {
        std::istringstream keys{std::string(VxStandardPropertyKeys(static_cast<VxObjectType>(type)))};
        // The keys come as one string, split here at white space.
        for (std::string key; keys >> key;) {
            const VxKeywordEntry* keyword = VxKeywordFind(VxKeywordTable::Factor, key);
            EXPECT_TRUE(keyword && keyword->type == VxTokenType::Property) << key;
        }
    }
}

TEST(PropertyTypes, ResettingThePaintToolsDoesNotGiveTheirFirstSettings)
{
    // The settings start away from what the reset must give: the grid is on and becomes false, its
    // size is 4 and becomes 8.
    const VxScopedValue grid(Vxgrid, true);
    const VxScopedValue gridSize(Vxgridsize, uint16_t{4});
    const VxScopedValue lineSize(Vxlinesize, uint16_t{0});
    const VxScopedValue spray(Vxspray, Vxbrush);
    VxGraphicsExecResetPaint();
    EXPECT_EQ(evaluate("the brush && the spray && the eraser && the grid && the gridSize && the brushColor"),
              "8 31 2 false 8 255,255,255");
}

} // namespace
