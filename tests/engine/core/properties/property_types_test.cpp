/*
 * Checks the conversions and key lists that stand between scripts and property values. Tab stops
 * and tri-states are parsed directly, with refusals read from the shared list of execution errors.
 * The standard keys are compared with the script keywords and with a text fixture, which ties
 * their spelling and order to what scripts already see. The last test resets the paint settings
 * and reads them back through a script expression.
 */
#include "engine/core/error_list.h"
#include "engine/core/settings/paint.h"
#include "engine/core/util/scoped_value.h"
#include "engine/exec/context.h"
#include "engine/exec/properties/global/paint_properties.h"
#include "engine/exec/properties/object/standard_properties.h"
#include "engine/objects/properties/value_types.h"
#include "engine/script/keywords.h"
#include "foundation/string.h"
#include "tests/support/engine_expressions.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>

namespace {

TEST(PropertyTypes, TabStopsAddUpAndRefuseToWrap)
{
    // Relative values are widths and are added up: 10, 20, 30 give stops at 10, 30 and 60. In an
    // absolute list a value smaller than the stop before it is taken as a distance from it, so 50,
    // 20 gives 70, while the 100 after it stands as it is.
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
        // A refused list leaves no stops behind, not even those before the offending one.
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
        // Runs even when parsing failed, which is why the state starts out initialized. The text
        // is then ignored in favour of the error code.
        kVxTriStateType.format(context, state, text);
        EXPECT_EQ(context.hasError() ? takeErrorCodes(Vxexecerrors) : VxStringConvertToUTF8(text), shown);
    }
}

TEST(PropertyTypes, EveryStandardKeyIsTheWordForItsProperty)
{
    // Steps through the object types by number, so it takes in whatever lies between Stack and
    // Field in the enumeration.
    for (auto type = static_cast<uint8_t>(VxObjectType::Stack); type <= static_cast<uint8_t>(VxObjectType::Field);
         ++type) {
        for (const VxStandardProperty& property : VxStandardProperties(static_cast<VxObjectType>(type))) {
            // The key must be a word the script parser knows, and that word must lead to the same
            // property. Otherwise a script could read a key and be unable to use it.
            const VxKeywordEntry* keyword = VxKeywordFind(VxKeywordTable::Factor, property.key);
            EXPECT_TRUE(keyword && keyword->is(property.id)) << property.key;
        }
    }
}

// Scripts see the keys of `the properties` and their order; the fixture holds them as they were before the property
// table declared them.
TEST(PropertyTypes, TheStandardKeysOfEveryKindOfObjectKeepTheirSpellingAndOrder)
{
    // A relative path, so the test has to run in a directory from which it leads to the file.
    std::ifstream file("engine/exec/data/standard_properties.txt");
    ASSERT_TRUE(file);
    std::map<std::string, std::string> expected;
    for (std::string line; std::getline(file, line);) {
        // A line holds a name, a colon, a space and the keys, hence the step of 2 past the colon.
        // The keys are joined below with a space after each one, so the line has to end in a space
        // too.
        if (!line.empty() && line[0] != '#')
            expected[line.substr(0, line.find(':'))] = line.substr(line.find(':') + 2);
    }

    const std::pair<const char*, VxObjectType> kinds[] = {
        {"Stack", VxObjectType::Stack},
        {"AudioClip", VxObjectType::AudioClip},
        {"VideoClip", VxObjectType::VideoClip},
        {"Card", VxObjectType::Card},
        {"Group", VxObjectType::Group},
        {"Button", VxObjectType::Button},
        {"Scrollbar", VxObjectType::Scrollbar},
        {"Player", VxObjectType::Player},
        {"Image", VxObjectType::Image},
        {"Graphic", VxObjectType::Graphic},
        {"Eps", VxObjectType::Eps},
        {"ColorPalette", VxObjectType::ColorPalette},
        {"Field", VxObjectType::Field},
    };
    // Matching counts catch a kind that is in the file but not listed here, which the loop below
    // would pass over. A kind missing from the file would be compared with an empty string.
    ASSERT_EQ(expected.size(), std::size(kinds));
    for (const auto& [name, type] : kinds) {
        std::string keys;
        for (const VxStandardProperty& property : VxStandardProperties(type))
            keys += std::string(property.key) + ' ';
        EXPECT_EQ(keys, expected[name]) << name;
    }
    // These kinds have no standard keys and are not in the file.
    for (const VxObjectType type : {VxObjectType::Background, VxObjectType::Widget, VxObjectType::Magnifier})
        EXPECT_TRUE(VxStandardProperties(type).empty());
}

TEST(PropertyTypes, ResettingThePaintToolsDoesNotGiveTheirFirstSettings)
{
    // The settings are given values unlike those expected after the reset: the grid is on, its
    // size is 4, and the spray has the brush's picture. The result can therefore not come from
    // values that were simply left alone.
    const VxScopedValue grid(Vxgrid, true);
    const VxScopedValue gridSize(Vxgridsize, uint16_t{4});
    const VxScopedValue lineSize(Vxlinesize, uint16_t{0});
    const VxScopedValue spray(Vxspray, Vxbrush);
    VxGraphicsExecResetPaint();
    EXPECT_EQ(evaluate("the brush && the spray && the eraser && the grid && the gridSize && the brushColor"),
              "8 31 2 false 8 255,255,255");
}

} // namespace
