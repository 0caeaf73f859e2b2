#include <gtest/gtest.h>

#include "engine/core/keyword_ids.h"
#include "engine/exec/chunks/text_marks.h"
#include "foundation/text_chunks.h"

namespace {

// The three numberings of a unit of text, as they were written out by hand before one row declared them: the chunk
// word's id, the foundation's kind, and the id among the units of "read", "write" and "repeat for each".
struct TextUnit {
    const char* name;
    int word;
    int kind;
    int unit;
};

constexpr TextUnit kTextUnits[] = {
    {"line", 60, 0, 10},     {"paragraph", 61, 1, 11}, {"sentence", 62, 2, 15}, {"item", 63, 3, 9},
    {"word", 64, 5, 16},     {"trueword", 65, 4, 17},  {"token", 66, 6, 14},    {"character", 67, 7, 2},
    {"codepoint", 68, 8, 3}, {"codeunit", 69, 9, 4},   {"byte", 70, 10, 1},
};

TEST(ChunkTypes, EachUnitOfTextKeepsItsThreeNumbers)
{
    for (const TextUnit& unit : kTextUnits) {
        const auto type = static_cast<VxChunkType>(unit.word);
        EXPECT_TRUE(VxChunkTypeIsText(type)) << unit.name;
        EXPECT_EQ(static_cast<int>(VxChunkTypeToTextChunk(type)), unit.kind) << unit.name;
        EXPECT_EQ(VxUnitChunkType(static_cast<VxUnitWord>(unit.unit)), type) << unit.name;
    }
}

TEST(ChunkTypes, OnlyUnitsOfTextHaveAChunkTypeOfTheirOwn)
{
    for (const VxUnitWord unit :
         {VxUnitWord::Int1, VxUnitWord::UInt8, VxUnitWord::Real8, VxUnitWord::Element, VxUnitWord::Key})
        EXPECT_EQ(VxUnitChunkType(unit), std::nullopt) << static_cast<int>(unit);
    // What is not text is read as bytes, the innermost unit.
    for (const VxChunkType type : {VxChunkType::None, VxChunkType::Field, VxChunkType::Element, VxChunkType::Key})
        EXPECT_EQ(VxChunkTypeToTextChunk(type), VxTextChunkType::Byte) << static_cast<int>(type);
}

} // namespace
