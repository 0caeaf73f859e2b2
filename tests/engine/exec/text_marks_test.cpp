#include "engine/exec/chunks/containers.h"
#include "engine/exec/context.h"
#include "engine/script/chunk.h"
#include "engine/script/handler_list.h"
#include "engine/script/script_reader.h"
#include "engine/script/variable_reference.h"
#include "tests/support/engine_expressions.h"

#include <gtest/gtest.h>
#include <random>

namespace {

std::string textOf(const VxMarkedText& mark)
{
    VxExecutionContext context;
    VxOwnedValue copy;
    VxOwnedString text;
    EXPECT_TRUE(VxStringsCopyMarkedText(context, mark, copy) && context.convertToString(copy, text));
    return VxStringConvertToUTF8(text);
}

// A script with the one variable t.
class ChunkOfVariable : public testing::Test {
protected:
    std::unique_ptr<VxChunk> parse(const std::string& text)
    {
        VxScriptReader reader = VxScriptReader::createForContext(m_context, VxStringFromUTF8(text));
        auto chunk = std::make_unique<VxChunk>(true);
        EXPECT_EQ(chunk->parse(reader, false), VxParseStatus::Normal) << text;
        return chunk;
    }

    void put(const std::string& text, const std::string& destination)
    {
        EXPECT_TRUE(parse(destination)->putString(m_context, VxPutMode::Into, VxStringFromUTF8(text)));
    }

    std::string read(const std::string& source)
    {
        VxOwnedString text;
        EXPECT_TRUE(m_context.evalExprAsString(*parse(source), VxExecError::None, text));
        return text ? VxStringConvertToUTF8(text) : "failed";
    }

    // The script must be declared before the context, which is given its address: members are made
    // in this order and destroyed in reverse.
    VxScriptHandlerList m_script;
    VxExecutionContext m_context{nullptr, &m_script};
};

TEST_F(ChunkOfVariable, ReadsEveryUnit)
{
    const struct {
        const char *text, *chunk, *expected;
    } cases[] = {
        {"a\nb\n", "line 2", "b"},
        {"a\nb\n", "line 3", ""},
        {"a\nb\n", "last line", "b"},
        {"a\n\n", "line -1", ""},
        {"a\n\n", "line -2", "a"},
        {"", "last line", ""},
        {"a,b,c", "item 0 to 2", "a,b"},
        {"a,b,c", "item -2 to -1", "b,c"},
        {"a,b,c", "item -4", ""},
        {"a,b,c", "item 3 to 2", ""},
        {"a,b,c", "item 2 to 2147483647", "b,c"},
        {"a,b,c,d", "middle item", "c"},
        {"a,a,a", "any item", "a"},
        {"a,b\nc,d", "item 2 of line 1", "b"},
        {"a,b\nc,d", "item 3 of line 1", ""},
        {"  hello  world ", "word 1", "hello"},
        {"  hello  world ", "word 1 to 5", "hello  world"},
        {"a \"b c\" d", "second word", "\"b c\""},
        {"\"a b\nc d", "word 2", "c"},
        {"x \"a b,c\"", "word 2 of item 1", "\"a b"},
        {"a\u2029b\nc", "paragraph 1", "a"},
        {"a\u2029b\nc", "paragraph 2", "c"},
        {"One. Two three. Four", "sentence 2", "Two three. "},
        {"x,it's - fine", "trueword 2 of item 2", "fine"},
        {"put \"a b\"+12", "token 2", "a b"},
        {"a+b\nc", "token 3 to 9", "b\nc"},
        {"a+b", "token 4", ""},
        {"a+b \"c", "last token", "b"},
        {"e\u0301\U0001F600x", "char 1", "e\u0301"},
        {"e\u0301\U0001F600x", "char -2", "\U0001F600"},
        {"e\u0301\U0001F600x", "codepoint 3 to 4", "\U0001F600x"},
        {"e\u0301\U0001F600x", "codeunit 5 to 9", "x"},
        {"abcdef", "byte 2 to -2", "bcde"},
        {"\U0001F600,abc", "byte 2 of item 2", "b"},
    };
    for (const auto& [text, chunk, expected] : cases) {
        put(text, "t");
        EXPECT_EQ(read(chunk + std::string(" of t")), expected) << chunk << " of " << text;
    }
}

// While case is ignored, the delimiter x also splits at X, giving 1, 2 and 3. With case it splits
// once, leaving "2X3" as the last item.
TEST_F(ChunkOfVariable, DelimitersFollowTheComparisonOptions)
{
    put("1x2X3", "t");
    m_context.setItemDelimiter(VxSTR("x"));
    EXPECT_EQ(read("last item of t"), "3");
    m_context.setCaseSensitive(true);
    EXPECT_EQ(read("last item of t"), "2X3");
}

TEST_F(ChunkOfVariable, DeletingTakesOneSeparatorAndKeepsOtherRangesInPlace)
{
    // A separator goes along with the unit: the one after it, or for the last line of "a\nb\nc"
    // the one before. Tokens take none, so "a," remains. The overlapping ranges of the last case
    // cover chars 2 to 7 together, and each char is removed once, leaving "ah".
    const struct {
        const char* text;
        std::vector<std::string> chunks;
        const char* expected;
    } cases[] = {
        {"a\nb\nc", {"line 2"}, "a\nc"},
        {"a\nb\nc", {"last line"}, "a\nb"},
        {"a\nb\nc", {"line 5"}, "a\nb\nc"},
        {"a\nb\n", {"line -1"}, "a\n"},
        {"a,b\nc", {"item 2 of line 1"}, "a\nc"},
        {"a,b", {"token 1 of item 2"}, "a,"},
        {"a b c", {"word 2"}, "a c"},
        {"a b c ", {"word 3"}, "a b"},
        {"a b ", {"word 3"}, "a b "},
        {"a b c d", {"word 1", "word 3"}, "b d"},
        {"abcdefgh", {"char 2 to 6", "char 3 to 4", "char 5 to 7", "char 2 to 6"}, "ah"},
    };
    for (const auto& [text, chunks, expected] : cases) {
        put(text, "t");
        // The chunks are all marked before anything is deleted, so their numbers refer to the text
        // as it was: words 1 and 3 of "a b c d" are a and c, leaving "b d".
        std::vector<VxVariableChunk> marked(chunks.size());
        for (size_t index = 0; index < chunks.size(); ++index)
            ASSERT_TRUE(parse(chunks[index] + " of t")->markVariable(m_context, VxMarkPurpose::Delete, marked[index]));
        VxEngineExecDeleteVariableChunks(m_context, marked);
        EXPECT_EQ(read("t"), expected) << chunks[0] << " of " << text;
    }
}

// The variable's string has its positions remembered across reads and edits; an iterator over a copy has not.
TEST_F(ChunkOfVariable, RememberedPositionsStayTrueAsTheTextChanges)
{
    const std::pair<const char*, VxChunkType> units[] = {{"line", VxChunkType::Line},
                                                         {"item", VxChunkType::Item},
                                                         {"word", VxChunkType::Word},
                                                         {"char", VxChunkType::Character}};
    std::mt19937 random(1);
    const auto piece = [&] {
        // The pieces are chosen to shift units when inserted: separators, quotes, an accent that
        // joins the character before it, and an emoji of two UTF-16 units.
        const char* pieces[] = {"", "a", "bc ", " ", "\n", ",", ";", "x,y\nz ", "\u0301", "\U0001F600", "\"q r\" "};
        return std::string(pieces[random() % std::size(pieces)]);
    };
    std::string start;
    for (int count = 0; count < 500; ++count)
        start += piece();
    put(start, "t");

    for (int round = 0; round < 1500; ++round) {
        // Each unit is kept for 25 rounds in a row before the next takes over, so reads follow
        // edits made in the same unit as well as in another.
        const auto& [word, type] = units[round / 25 % std::size(units)];
        // About one round in eight splits items at the semicolon, so positions found with one
        // delimiter must not be used for the other.
        m_context.setItemDelimiter(random() % 8 ? VxSTR(",") : VxSTR(";"));
        const uint32_t number = 1 + random() % 80;
        const std::string chunk = word + (" " + std::to_string(number)) + " of t";

        // Converting to UTF-8 and back makes a new string, so the walk below starts without any
        // remembered positions.
        VxMarkedText expected(VxStringFromUTF8(read("t")));
        const auto iterator = VxStringsCreateChunkIterator(m_context, expected.string(), type);
        bool exists = true;
        for (uint32_t step = 0; step < number && exists; ++step)
            exists = iterator->next();
        // Past the last unit the range is empty, which matches reading a chunk that does not
        // exist.
        expected.start = exists ? iterator->range().offset : 0;
        expected.finish = exists ? iterator->range().end() : 0;
        std::string text = textOf(expected);
        // The iterator's range for a word can include the white space after it, which reading the
        // chunk leaves out. If nothing but white space is there, the search gives npos, and adding
        // 1 wraps to 0, so the text is emptied.
        if (type == VxChunkType::Word)
            text.erase(text.find_last_not_of(" \n") + 1);
        ASSERT_EQ(read(chunk), text) << chunk << " in round " << round;

        // The edit comes after the comparison, so the next round reads the changed text.
        if (random() % 2)
            put(piece() + piece() + piece(), chunk);
    }
}

TEST(ChunkCounts, CountEveryUnit)
{
    // Empty items count, so ",,a" has 3, but a return at the end adds no line. The accented e and
    // the emoji are 2 chars, 3 codepoints and 4 codeunits. The number 12.5 is counted as its text
    // of 4 bytes, and a string that is no array has 0 elements.
    const std::pair<const char*, const char*> cases[] = {
        {"lines of empty", "0"},
        {"lines of return", "1"},
        {"lines in (1 & return & 2 & return)", "2"},
        {"items of \",,a\"", "3"},
        {"words of \" a  b \"", "2"},
        {"paragraphs of \"a\u2029b\"", "1"},
        {"sentences of \"One. Two\"", "2"},
        {"truewords of \"a - b\"", "2"},
        {"tokens of \"a+b\"", "3"},
        {"chars of \"e\u0301\U0001F600\"", "2"},
        {"codepoints of \"e\u0301\U0001F600\"", "3"},
        {"codeunits of \"e\u0301\U0001F600\"", "4"},
        {"bytes of 12.5", "4"},
        {"elements of \"a\"", "0"},
        {"chars of the last word of \"a bcd\"", "3"},
    };
    for (const auto& [counted, expected] : cases)
        EXPECT_EQ(evaluate("the number of " + std::string(counted)), expected) << counted;
}

} // namespace
