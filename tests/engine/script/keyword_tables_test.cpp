#include <gtest/gtest.h>

#include "engine/script/keywords.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Every spelling of every keyword table, as scripts have always seen them: a table's number, then the word (bytes
// outside ASCII as \xHH), its type and its id. The tables are built from the vocabulary declarations at compile time,
// and a change there must not move a word, its type or its id.
const char* const kFixture = "engine/script/data/keyword_tables.txt";

std::string escaped(const char* token)
{
    std::string text;
    for (const char* byte = token; *byte; ++byte) {
        const auto code = static_cast<unsigned char>(*byte);
        if (code >= 0x21 && code < 0x7F && code != '\\') {
            text += *byte;
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", code);
            text += hex;
        }
    }
    return text;
}

std::string tablesAsText()
{
    std::ostringstream text;
    for (int number = 0; number <= static_cast<int>(VxKeywordTable::Server); ++number)
        for (const VxKeywordEntry& entry : VxKeywordsOf(static_cast<VxKeywordTable>(number)))
            text << number << ' ' << escaped(entry.token) << ' ' << static_cast<int>(entry.type) << ' ' << entry.id
                 << '\n';
    return text.str();
}

TEST(KeywordTables, HoldTheSameWordsTypesAndIdsAsBefore)
{
    std::ifstream file(kFixture);
    ASSERT_TRUE(file) << kFixture;
    std::stringstream expected;
    expected << file.rdbuf();

    // Line by line, so that a failure names the first word that moved.
    std::istringstream want(expected.str()), have(tablesAsText());
    std::string wanted, had;
    int line = 0;
    while (std::getline(want, wanted)) {
        ++line;
        ASSERT_TRUE(std::getline(have, had)) << "missing from line " << line << ": " << wanted;
        ASSERT_EQ(had, wanted) << "line " << line;
    }
    EXPECT_FALSE(std::getline(have, had)) << "more than before, from: " << had;
}

} // namespace
