/*
 * Checks how VxScriptReader cuts script text into tokens, counts lines and columns, backs up,
 * reports errors and finds keywords. Most tests build a reader with readerOf, which also empties
 * the shared error list Vxparseerrors, and then step it by hand or pass it to transcript. That
 * function takes the reader by value and runs the copy to its end, so a test can print what is
 * left and go on with its own reader from the same place. The two keyword table tests walk the
 * tables themselves and so follow their contents.
 */
#include <gtest/gtest.h>

#include "engine/script/keywords.h"
#include "engine/script/script_reader.h"
#include "foundation/string.h"
#include "tests/support/engine_expressions.h"

#include <algorithm>
#include <string>

namespace {

VxScriptReader readerOf(std::string_view text)
{
    // The list outlives each reader, and transcript adds its codes to the result, so an error left
    // by an earlier case would show up in this one.
    Vxparseerrors.clear();
    return VxScriptReader(nullptr, nullptr, VxStringFromUTF8(text));
}

std::string tokenOf(const VxScriptReader& reader)
{
    return VxStringConvertToUTF8(reader.getToken());
}

// The tokens in angle brackets, "/" for the end of a line, and the code of an error.
std::string transcript(VxScriptReader reader)
{
    for (std::string seen;;) {
        // A line end stays in place until skipToEndOfLine passes it; had next() moved beyond it,
        // the skip would swallow the following line. Each line end thus gives its own slash, as
        // "d\n\ne" gives "<d>//<e>".
        switch (reader.next()) {
        case VxParseStatus::Normal: seen += "<" + tokenOf(reader) + ">"; break;
        case VxParseStatus::EndOfLine:
            seen += "/";
            reader.skipToEndOfLine();
            break;
        case VxParseStatus::EndOfText: return seen;
        default: return seen + takeErrorCodes(Vxparseerrors);
        }
    }
}

TEST(ScriptReader, CutsTextIntoTokens)
{
    const std::pair<const char*, const char*> cases[] = {
        {"put 1 -- two\nx", "<put><1>/<x>"},
        {"a--b", "<a>"},
        {"a - -b # c", "<a><-><-><b>"},
        {"a // b\r\nc\rd\n\ne", "<a>/<c>/<d>//<e>"},
        {"a /* x\ny */ b /*/ c", "<a><b><c>"},
        {"a /* b", "<a>267"},
        {"a \\ ignored\r\n b ¬\nc ¨\nd \\", "<a><b><c><d>"},
        {"a;b", "<a>/<b>"},
        {"\"a -- b;\" \"\" \"c\\\"", "<a -- b;><><c\\>"},
        {"\"open\nx\"", "268"},
        {"0x1F 1e+5 1.2.3 12ab 1xyz .5 1é", "<0x1F><1e+5><1.2.3><12ab><1x><yz><.5><1><é>"},
        {"$#x $1 a.b it's “q” ok? @r", "<$#><x><$1><a.b><it's><“q”><ok?><@r>"},
        {"a<=b<>c&&d+-e≠f", "<a><<=><b><<>><c><&&><d><+><-><e><≠><f>"},
        {"f({1},[2])", "<f><(><{><1><}><,><[><2><]><)>"},
        {"имя 𝒳y a\u00A0b ×😀", "<имя><𝒳y><a><b><×><😀>"},
    };
    for (const auto& [text, tokens] : cases)
        EXPECT_EQ(transcript(readerOf(text)), tokens) << text;
    // The length is given because a plain C string would already end at the zero byte; here it is
    // the reader that must stop there.
    EXPECT_EQ(transcript(readerOf({"a\0b", 3})), "<a>");
}

TEST(ScriptReader, EscapesKeepAQuoteInsideALiteral)
{
    VxScriptReader reader = readerOf(R"("a\"b" "\\" "c\)");
    reader.setEscapes(true);
    EXPECT_EQ(transcript(reader), R"(<a\"b><\\>268)");
}

TEST(ScriptReader, SkippingALineStopsAtASemicolonOutsideQuotesAndComments)
{
    const std::pair<const char*, const char*> cases[] = {
        {"x; y\nz", "<y>/<z>"},
        {"\";\" y\nz", "<z>"},
        {"x -- note; y\nz", "<z>"},
        {"\"--\"; y", "<y>"},
    };
    for (const auto& [text, rest] : cases) {
        VxScriptReader reader = readerOf(text);
        EXPECT_EQ(reader.skipToEndOfLine(), VxParseStatus::Normal);
        EXPECT_EQ(transcript(reader), rest) << text;
    }
}

TEST(ScriptReader, BacksUpTwoTokensAndNoFurther)
{
    VxScriptReader reader = readerOf("one two \\\n  \"three\"");
    reader.next(), reader.next(), reader.next();
    reader.backup();
    EXPECT_EQ(transcript(reader), "<three>");
    // The reader already stands before "three". The first of these calls moves it before "two" and
    // the second changes nothing, so "one" does not come back.
    reader.backup();
    reader.backup();
    EXPECT_EQ(transcript(reader), "<two><three>");
    reader.next(), reader.next();
    EXPECT_EQ(reader.line(), 2u);
    EXPECT_EQ(reader.column(), 10u);
}

TEST(ScriptReader, ErrorsLieAtThePreviousTokenAndNameTheCurrentOne)
{
    VxScriptReader reader = readerOf("/* a\r\nb */ x\r\n  put 12 into");
    reader.next();
    reader.nextTokenAcrossLines();
    reader.fail(VxParseError{7});
    reader.next(), reader.next();
    reader.fail(VxParseError{8});
    EXPECT_EQ(VxStringConvertToUTF8(Vxparseerrors.copyAsString()), "7,3,1,put\n8,3,7,into");
}

TEST(ScriptReader, CountsLinesBeyondSixteenBits)
{
    // A counter of 16 bits would show 70001 - 65536 = 4465 here.
    VxScriptReader reader = readerOf(std::string(70000, '\n') + "x");
    reader.nextTokenAcrossLines();
    EXPECT_EQ(reader.line(), 70001u);
}

TEST(ScriptReader, ServerModeGivesThePageAsTokens)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Hello <?amb put 1?>\nBye", "<Hello ><put><1>/<Bye>"},
        {"<?nv a? ?><?norvane b", "<a?>/<b>"},
        {"<?php a ?>", "<<?php a ?>>"},
        {"<!-- <?nv a --><?nv b", "<<!-- <?nv a -->><b>"},
    };
    for (const auto& [text, tokens] : cases) {
        VxScriptReader reader = readerOf(text);
        reader.setServerMode(true);
        EXPECT_EQ(transcript(reader), tokens) << text;
        // Backing up must restore not only the position but also whether the reader stood in page
        // text or in script.
        reader.next();
        reader.backup();
        EXPECT_EQ(transcript(reader), tokens) << text;
    }
}

TEST(ScriptReader, AcceptsOnlyTheKeywordAskedFor)
{
    VxScriptReader reader = readerOf("ONTO cds \"with\" withs on ≤ CURSORMOVEMENT");
    EXPECT_FALSE(reader.accept(VxPreposition::After));
    EXPECT_TRUE(reader.accept(VxPreposition::Into));
    EXPECT_FALSE(reader.accept(VxChunkType::Card));
    EXPECT_TRUE(reader.accept(VxPlural(VxChunkType::Card)));
    // Neither the quoted word nor the longer one matches, and NoMatch leaves the token unread, so
    // next() has to step over it.
    for (int notKeyword = 0; notKeyword < 2; ++notKeyword) {
        EXPECT_EQ(reader.skipToken(VxKeywordTable::Repeat, VxTokenType::Plain), VxParseStatus::NoMatch);
        reader.next();
    }
    EXPECT_TRUE(reader.accept(VxTokenType::Of));
    EXPECT_EQ(reader.acceptAny<VxPropertyId>(), std::nullopt);
    EXPECT_EQ(reader.acceptAny<VxOperatorId>(), VxOperatorId::LessThanOrEqual);
    EXPECT_EQ(reader.acceptAny<VxPropertyId>(), VxPropertyId::CursorMovement);
    EXPECT_EQ(reader.skipToken(VxKeywordTable::Repeat, VxTokenType::Plain), VxParseStatus::EndOfText);
}

TEST(ScriptReader, FindsEveryKeyword)
{
    for (int number = 0; number <= static_cast<int>(VxKeywordTable::Server); ++number) {
        const auto table = static_cast<VxKeywordTable>(number);
        for (const VxKeywordEntry& entry : VxKeywordsOf(table)) {
            VxScriptReader reader = VxScriptReader::createForText(VxStringFromNative(entry.token));
            reader.next();
            // The addresses are compared, so a word listed twice in one table would fail for at
            // least one of its entries.
            EXPECT_EQ(reader.lookup(table), &entry) << entry.token;
        }
    }
}

TEST(ScriptReader, FindsAKeywordInAnyCaseAndNoWordThatOnlyBeginsLikeOne)
{
    for (int number = 0; number <= static_cast<int>(VxKeywordTable::Server); ++number) {
        const auto table = static_cast<VxKeywordTable>(number);
        for (const VxKeywordEntry& entry : VxKeywordsOf(table)) {
            std::string upper = entry.token;
            // Only the bytes a to z change, whatever the locale, so the bytes of a character
            // beyond ASCII stay whole.
            std::ranges::transform(upper, upper.begin(), [](char byte) {
                return byte >= 'a' && byte <= 'z' ? static_cast<char>(byte - 'a' + 'A') : byte;
            });
            EXPECT_EQ(VxKeywordFind(table, upper), &entry) << upper;
            EXPECT_EQ(VxKeywordFind(table, std::string(entry.token) + '\x01'), nullptr) << entry.token;
        }
        EXPECT_EQ(VxKeywordFind(table, ""), nullptr);
    }
}

TEST(ScriptReader, AFailedAttemptLeavesNoTrace)
{
    VxScriptReader reader = readerOf("a b");
    EXPECT_FALSE(reader.tentative([&] { return reader.nextToken() && reader.require(VxTokenKind::Comma, {}); }));
    EXPECT_TRUE(Vxparseerrors.isEmpty());
    EXPECT_EQ(transcript(reader), "<a><b>");
}

} // namespace
