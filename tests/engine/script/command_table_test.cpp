/*
 * Checks the command vocabulary against the code built from it. The rows of commands.def are
 * expanded into kRows; each row's statement id must be registered, and each of its words must lead
 * VxKeywordFind to that id.
 */
#include "engine/script/commands/command.h"
#include "engine/script/keywords.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

struct CommandRow {
    const char* name;
    VxStatementId id;
    std::initializer_list<const char*> words;
};

// The name column supplies both the label and the VxStatementId enumerator; the id column is
// ignored here.
const CommandRow kRows[] = {
#define VX_COMMAND(name, id, ...) {#name, VxStatementId::name, {__VA_ARGS__}},
#include "engine/core/vocabulary/commands.def"
#undef VX_COMMAND
};

// A row without its code would make every statement of that command fail to parse, and only when a script uses it.
TEST(CommandTable, EveryCommandHasItsStatementAndEachOfItsWordsFindsIt)
{
    for (const CommandRow& row : kRows) {
        EXPECT_TRUE(VxCommandIsRegistered(row.id)) << row.name;
        for (const char* word : row.words) {
            const VxKeywordEntry* entry = VxKeywordFind(VxKeywordTable::Command, word);
            ASSERT_NE(entry, nullptr) << word;
            EXPECT_TRUE(entry->is(row.id)) << word;
        }
    }
}

TEST(CommandTable, ControlWordsStayOutOfTheCommands)
{
    // They are found in the same table as the commands, so the type is what sets them apart.
    for (const char* word : {"case", "catch", "default", "else", "end", "finally", "then"}) {
        const VxKeywordEntry* entry = VxKeywordFind(VxKeywordTable::Command, word);
        ASSERT_NE(entry, nullptr) << word;
        EXPECT_NE(entry->type, VxTokenType::Command) << word;
    }
}

} // namespace
