/*
 * Builds two small property tables, the derived one falling back on the base, and uses them
 * through VxExecAccessProperty(). The getters return values that reveal which row was chosen,
 * while the settings rows read and write variables held by type. The first test checks the
 * conversion to and from text, the second the choice of a row. The last leaves these tables aside
 * and searches the engine's own for rows that hide one another.
 */
#include "engine/core/error_list.h"
#include "engine/core/properties/property_table.h"
#include "engine/core/util/geometry.h"
#include "engine/exec/properties/property_access.h"
#include "foundation/string.h"
#include "tests/support/engine_expressions.h"

#include <gtest/gtest.h>

namespace {

using enum VxPropertyId;

// Nameless has no entry in the list of words below, so it stands for a value that cannot be
// written out.
enum class Side { Left, Right, Unknown, Nameless };

// Left has two words: both can be set, and the first is the one read back. The entry marked true
// can be read but not set; trying gives error 855.
constexpr VxExecEnumElement kSides[] = {
    {"left", Side::Left}, {"port", Side::Left}, {"right", Side::Right}, {"unknown", Side::Unknown, true}};
constexpr VxExecEnumTypeInfo kSideType{kSides};
// The numbers are bit positions, so bold and italic together are stored as 1 + 8 = 9.
constexpr VxExecSetElement kStyles[] = {{"bold", 0}, {"italic", 3}};
constexpr VxExecSetTypeInfo kStyleType{kStyles};

// One variable for each type. Rows of the same type would share it, and a value stays from one
// test to the next.
template<typename Value>
Value stored{};

template<Side side>
Side getSide()
{
    return side;
}

// Puts its arguments into the result: the end of the range is the value, and a start above 0 makes
// it mixed. The caller can thus see that the range arrived.
void getMixed(VxChunkRange range, VxMixed<std::optional<uint32_t>>& result)
{
    result = {range.finish, range.start > 0};
}

VxNameRef getKey(VxNameRef key)
{
    return key;
}

// Some properties have two rows that differ in one respect: Style by plain and effective form,
// TextStyle by whether a key is given. The Mode row names no form and so serves both.
constexpr VxPropertyInfo kBaseRows[] = {
    setting<&stored<int16_t>>(Left),
    setting<&stored<uint16_t>>(Width),
    setting<&stored<std::optional<bool>>>(Visible),
    setting<&stored<std::optional<Side>>>(TextAlign, kSideType),
    setting<&stored<uint32_t>>(TextStyle, kStyleType),
    setting<&stored<std::array<int16_t, 2>>>(PrintGutters),
    setting<&stored<std::array<int16_t, 4>>>(PrintMargins),
    setting<&stored<std::vector<uint32_t>>>(Dashes, kVxItems),
    setting<&stored<std::vector<double>>>(ScreenPixelScales, kVxLines),
    setting<&stored<std::vector<VxOwnedString>>>(CardNames, kVxLines),
    setting<&stored<std::vector<VxPoint>>>(Points),
    property<&getSide<Side::Left>>(Style, kSideType).plain(),
    property<&getSide<Side::Unknown>>(Style, kSideType).effective(),
    property<&getSide<Side::Left>>(Mode, kSideType),
    property<&getKey>(TextStyle),
    property<&getMixed>(TextSize),
};
// The withdrawn row ends the search for Left, which would otherwise go on to the base table and
// succeed there.
constexpr VxPropertyInfo kDerivedRows[] = {withdrawn(Left), property<&getSide<Side::Nameless>>(Mode, kSideType)};

// Constant initialization makes both tables ready before the registrations below run, whatever the
// order. Here the derived rows are in fact registered before those of the base.
constinit VxPropertyTable base;
constinit VxPropertyTable derived(&base);
const VxPropertyRegistration kDerivedRegistration(derived, kDerivedRows);
const VxPropertyRegistration kBaseRegistration(base, kBaseRows);

// Tells three outcomes apart: no row serves the request, a row was found but its value could not
// be turned into text, or the text itself.
std::string fetch(const VxPropertyTable& table, VxPropertyRequest request, VxPropertyTarget target = {})
{
    VxExecutionContext context;
    VxExecValue value;
    VxOwnedString text;
    if (!VxExecAccessProperty(context, table, request, target, value))
        return "no row";
    return context.convertExecValue(value, text) ? VxStringConvertToUTF8(text) : "failed";
}

TEST(PropertyRows, ConvertToAndFromScriptValues)
{
    // Limits are not treated alike: a Width of -1 becomes 0, while 65536 is refused with error
    // 453. In Dashes a gap between commas counts as 0, but a comma at the end adds no item, so
    // 1,,3, reads back as 1,0,3.
    const struct {
        VxPropertyId id;
        const char *set, *expected;
    } cases[] = {
        {Left, "-32768", "-32768"},
        {Left, "32768", "error 453"},
        {Left, "wide", "error "},
        {Width, "-1", "0"},
        {Width, "65536", "error 453"},
        {Visible, "FALSE", "false"},
        {Visible, "", ""},
        {TextAlign, "Port", "left"},
        {TextAlign, "unknown", "error 855"},
        {TextAlign, "", ""},
        {TextStyle, "italic,bold", "bold,italic"},
        {TextStyle, "Bold,, italic", ""},
        {PrintGutters, "1,-2", "1,-2"},
        {PrintGutters, "1", "error 853"},
        {PrintMargins, "4,3,2,1", "4,3,2,1"},
        {PrintMargins, "1,2,3", "error 854"},
        {Dashes, "1,,3,", "1,0,3"},
        {Dashes, "1,x", "error 453"},
        {ScreenPixelScales, "1.5\n2", "1.500000\n2.000000"},
        {CardNames, "a\n\nb\n", "a\n\nb\n"},
        {Points, "1,2\n\n3,4", "1,2\n\n3,4"},
    };
    for (const auto& [id, set, expected] : cases) {
        // Read before storing, because a refused value must leave the old one in place.
        const std::string before = fetch(base, {id});
        VxExecutionContext context;
        VxExecValue value(VxStringFromUTF8(set));
        ASSERT_TRUE(VxExecAccessProperty(context, base, {.id = id, .storing = true}, {}, value));
        if (context.hasError()) {
            // The word error with nothing after it stands for a failure that recorded no code.
            EXPECT_EQ("error " + takeErrorCodes(Vxexecerrors), expected) << set;
            EXPECT_EQ(fetch(base, {id}), before) << set;
        } else {
            EXPECT_EQ(fetch(base, {id}), expected) << set;
        }
    }
}

TEST(PropertyTables, ChooseTheRowByFormKeyScopeAndClass)
{
    EXPECT_EQ(fetch(derived, {Style}), "left");
    EXPECT_EQ(fetch(derived, {Style, true}), "unknown");
    EXPECT_EQ(fetch(base, {Mode, true}), "left");
    EXPECT_EQ(fetch(derived, {Mode}), "");
    EXPECT_EQ(fetch(derived, {Left}), "no row");
    EXPECT_EQ(fetch(derived, {ThemeClass}), "no row");

    // Set here because the conversion test may have left other bits in this shared variable. Bit 0
    // reads as bold.
    stored<uint32_t> = 1;
    EXPECT_EQ(fetch(derived, {TextStyle}, {.key = VxNAME("key")}), "key");
    EXPECT_EQ(fetch(derived, {TextStyle}, {.key = VxNAME("")}), "bold");

    // The getter that takes a range is found only when characters are asked for; the same property
    // without that scope has no row.
    const VxPropertyRequest ofCharacters{.id = TextSize, .scope = VxPropertyScope::Characters};
    EXPECT_EQ(fetch(derived, {TextSize}), "no row");
    EXPECT_EQ(fetch(derived, ofCharacters, {.range = {0, 9}}), "9");
    EXPECT_EQ(fetch(derived, ofCharacters, {.range = {1, 9}}), "mixed");
}

// Rows come from many files in no particular order, so two that serve one request would be a matter of luck.
TEST(PropertyTables, HaveNoRowThatAnotherHides)
{
    for (const VxPropertyTable* table : {&Vxglobalproperties, &Vxobjectproperties, &Vxcontrolproperties,
                                         &Vxgroupproperties, &Vxcardproperties, &Vxstackproperties}) {
        for (const VxPropertyInfo* row : table->ownRows()) {
            for (const bool effective : {false, true}) {
                // A row bound to one form is not meant to answer for the other. A row bound to
                // neither is looked up both ways.
                if (row->form == (effective ? VxPropertyForm::Plain : VxPropertyForm::Effective))
                    continue;
                // Compares addresses, so an equal row found earlier in the search still counts as
                // a failure.
                EXPECT_EQ(table->find(row->id, effective, row->keyed, row->scope), row) << static_cast<int>(row->id);
            }
        }
    }
}

} // namespace
