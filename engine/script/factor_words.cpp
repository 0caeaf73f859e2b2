// The words of expressions: the properties, functions and chunk types of their tables (engine/core/vocabulary/ and
// foundation/text_chunk_types.def), and here one row for each spelling of an operator, constant or word between them.
// The table is sorted by the lower-case bytes of its spellings as it is compiled.

#include "engine/script/keyword_order.h"

namespace {

// clang-format off
constexpr VxKeywordEntry kOtherWords[] = {
    {"&", VxOperatorId::Concat},
    {"&&", VxOperatorId::ConcatSpace},
    {"(", VxOperatorId::Group},
    {")", VxSyntaxWord::RightParenthesis},
    {"*", VxOperatorId::Times},
    {"+", VxOperatorId::Plus},
    {"-", VxOperatorId::Minus},
    {"/", VxOperatorId::Over},
    {"<", VxOperatorId::LessThan},
    {"<=", VxOperatorId::LessThanOrEqual},
    {"<>", VxOperatorId::NotEqual},
    {"=", VxOperatorId::Equal},
    {">", VxOperatorId::GreaterThan},
    {">=", VxOperatorId::GreaterThanOrEqual},
    {"^", VxOperatorId::Power},
    {"after", VxPreposition::After},
    {"aligned", VxPreposition::Aligned},
    {"and", VxOperatorId::And},
    {"as", VxPreposition::As},
    {"at", VxPreposition::At},
    {"before", VxPreposition::Before},
    {"begins", VxOperatorId::BeginsWith},
    {"bitand", VxOperatorId::BitAnd},
    {"bitnot", VxOperatorId::BitNot},
    {"bitor", VxOperatorId::BitOr},
    {"bitxor", VxOperatorId::BitXor},
    {"by", VxPreposition::By},
    {"contains", VxOperatorId::Contains},
    {"div", VxOperatorId::Div},
    {"ends", VxOperatorId::EndsWith},
    {"from", VxPreposition::From},
    {"in", VxPreposition::In},
    {"into", VxPreposition::Into},
    {"is", VxOperatorId::Is},
    {"mod", VxOperatorId::Mod},
    {"newest", VxPreposition::Newest},
    {"no", VxOperatorId::Not},
    {"not", VxOperatorId::Not},
    {"of", VxPreposition::Of},
    {"on", VxPreposition::On},
    {"onto", VxPreposition::Into},
    {"or", VxOperatorId::Or},
    {"rel", VxPreposition::Relative},
    {"relative", VxPreposition::Relative},
    {"the", VxSyntaxWord::The},
    {"there", VxOperatorId::There},
    {"to", VxPreposition::To},
    {"wrap", VxOperatorId::Wrap},
    {"\xAD", VxOperatorId::NotEqual}, // ≠
    {"\xB2", VxOperatorId::LessThanOrEqual}, // ≤
    {"\xB3", VxOperatorId::GreaterThanOrEqual}, // ≥
};

// clang-format on

constexpr VxSpelledKeyword kPropertyWords[] = {
#define VX_PROPERTY(Name, id, usage, home, ...) {VxPropertyId::Name, {__VA_ARGS__}},
#include "engine/core/vocabulary/properties.def"
};

// Each row of functions.def becomes one entry that pairs the function's id with all the spellings
// given after its home, so a function with several names still has a single row here. The id and
// home columns are dropped, since only the words matter to this table.
constexpr VxSpelledKeyword kFunctionWords[] = {
#define VX_FUNCTION(Name, id, home, ...) {VxFunctionId::Name, {__VA_ARGS__}},
#include "engine/core/vocabulary/functions.def"
};

// Each chunk type yields two entries: its own id with the singular words, and VxPlural of that id
// with the plural ones, so the parser can tell the two apart from the keyword alone. The unit and
// unitWords columns go unused. Types from both .def files must be members of VxChunkType, or the
// expansion does not compile.
constexpr VxSpelledKeyword kChunkWords[] = {
#define VX_CHUNK_TYPE(name, id, words, plurals)                                                                        \
    {VxChunkType::name, VX_SPELLINGS words}, {VxPlural(VxChunkType::name), VX_SPELLINGS plurals},
#define VX_CHUNK_UNIT(name, id, unit, words, plurals, unitWords)                                                       \
    {VxChunkType::name, VX_SPELLINGS words}, {VxPlural(VxChunkType::name), VX_SPELLINGS plurals},
#include "engine/core/vocabulary/chunk_types.def"
#define VX_TEXT_CHUNK(name, kind, word, unit, words, plurals, unitWords)                                               \
    {VxChunkType::name, VX_SPELLINGS words}, {VxPlural(VxChunkType::name), VX_SPELLINGS plurals},
#include "foundation/text_chunk_types.def"
};

// Merges the four tables into one at compile time, flattening the spelling lists to one row per
// word. Order is by bytes: "<" comes before "<=" because it is a prefix of it, both come before
// "after" because 0x3C is below 0x61, and the one-byte "\xAD" comes after "wrap".
constexpr auto kFactorWords = VxSortedKeywords<kOtherWords, kPropertyWords, kFunctionWords, kChunkWords>();
// Checks the merged order while building, so a table out of order stops the build instead of
// making lookups miss words.
static_assert(VxKeywordsSorted(kFactorWords));

} // namespace

// The span only views kFactorWords, which has static storage and so outlives every reader. With
// constinit it is set before any dynamic initializer runs, so start-up code elsewhere can already
// look words up.
constinit const std::span<const VxKeywordEntry> VxFactorWords = kFactorWords;
