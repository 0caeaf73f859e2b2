#include <gtest/gtest.h>

#include "engine/script/functions/function.h"
#include "engine/script/keywords.h"

#include <fstream>
#include <map>
#include <string>

namespace {

struct PropertyRow {
    const char* name;
    VxPropertyId id;
    const char* usage;
};

const PropertyRow kPropertyRows[] = {
#define VX_PROPERTY(Name, id, usage, ...) {#Name, VxPropertyId::Name, #usage},
#include "engine/core/vocabulary/properties.def"
};

struct FunctionRow {
    const char* name;
    VxFunctionId id;
    VxFunctionHome home;
};

const FunctionRow kFunctionRows[] = {
#define VX_FUNCTION(Name, id, home, ...) {#Name, VxFunctionId::Name, VxFunctionHome::home},
#include "engine/core/vocabulary/functions.def"
};

const char* nameOf(VxPropertyUsage usage)
{
    switch (usage) {
    case VxPropertyUsage::Object: return "Object";
    case VxPropertyUsage::Engine: return "Engine";
    case VxPropertyUsage::Either: return "Either";
    case VxPropertyUsage::KeyedEngine: return "KeyedEngine";
    case VxPropertyUsage::Adjective: return "Adjective";
    case VxPropertyUsage::SpecialFolder: return "SpecialFolder";
    }
    return "?";
}

// What may follow a property's word (an object, a key, nothing) was once worked out from lists and id ranges in the
// parser; the fixture holds those answers for every id, and the table must give the same.
TEST(PropertyVocabulary, EveryPropertyKeepsWhatMayFollowItsWord)
{
    std::ifstream file("engine/script/data/property_usage.txt");
    ASSERT_TRUE(file);
    std::map<int, std::string> expected;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        const size_t space = line.find(' ');
        expected[std::stoi(line.substr(0, space))] = line.substr(space + 1);
    }

    ASSERT_EQ(expected.size(), std::size(kPropertyRows));
    for (const PropertyRow& row : kPropertyRows) {
        const auto found = expected.find(static_cast<int>(row.id));
        ASSERT_NE(found, expected.end()) << row.name;
        EXPECT_EQ(nameOf(VxPropertyUsageOf(row.id)), found->second) << row.name;
        EXPECT_STREQ(row.usage, nameOf(VxPropertyUsageOf(row.id))) << row.name;
    }
}

// A function row whose home lacks its code would fail to parse only when a script uses it.
TEST(FunctionVocabulary, EveryFunctionWithAHomeMakesItsNodeAndNoOtherDoes)
{
    for (const FunctionRow& row : kFunctionRows) {
        const bool hasCode = row.home != VxFunctionHome::None && row.home != VxFunctionHome::Chunk;
        EXPECT_EQ(VxSyntaxCreateFunction(row.id) != nullptr, hasCode) << row.name;
        if (const char* spelling = VxKeywordSpelling(row.id)) {
            EXPECT_TRUE(VxKeywordFind(VxKeywordTable::Factor, spelling)->is(row.id)) << row.name;
        }
    }
}

} // namespace
