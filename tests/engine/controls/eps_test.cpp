/*
 * Parses PostScript text with and without a binary header, then takes a picture through import,
 * save and load, and finally presses it under several tools. The parser's bounding box gives the
 * control its size and scales.
 */
#include "engine/controls/eps/eps.h"
#include "engine/core/settings/paint.h"
#include "engine/core/tool_id.h"
#include "engine/core/util/scoped_value.h"
#include "engine/system/memory_file.h"
#include "engine/system/streams/record_tags.h"
#include "tests/support/test_objects.h"

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

TEST(PostScript, FindsTheBoundingBox)
{
    // Sizes are cut to whole numbers after subtracting: 90.4 - 20.5 is 69.9 and gives 69. Values
    // out of range are clamped, and a negative height becomes 0. Fewer than four numbers, or a NUL
    // ahead of the comment, give the Letter page.
    const std::pair<std::string, VxRectangle> kCases[] = {
        {"%!\n%%boundingbox: -10 +20.5\t1e2 90.4\n", {-10, 20, 110, 69}},
        {"%!\n%%BoundingBox: (atend)\n%%BoundingBox: 0 0 200 100", {0, 0, 200, 100}},
        {"%!\n%%BoundingBox: 1e9 0 1e30 -5", {INT16_MAX, 0, UINT16_MAX, 0}},
        {"%!\n%%BoundingBox: (atend)", VxPostScript::kLetterPage},
        {"%!\n%%BoundingBox: 1 2 3", VxPostScript::kLetterPage},
        {"%!\n%%BoundingBox:", VxPostScript::kLetterPage},
        {"%!\0\n%%BoundingBox: 1 2 3 4"s, VxPostScript::kLetterPage},
    };
    for (const auto& [text, box] : kCases)
        EXPECT_EQ(VxPostScriptParse(text)->boundingBox, box) << text;
}

TEST(PostScript, LosesItsHeaderAndItsPreview)
{
    // In the binary header a little-endian offset and length follow the first four bytes. Offset
    // 13 and length 2 pick "ps" out of 16 bytes; 13 + 4 is 17, past the end, and 0xFFFFFFFF + 2
    // would wrap to 1 in 32 bits, so both must fail.
    const std::pair<std::string, std::optional<std::string>> kCases[] = {
        {"a\n%%BeginPreview: 1\n% 00\n%%EndPreview\nb", "a\nb"},
        {"\n%%EndPreview\n%%BeginPreview:", "\n%%EndPreview\n%%BeginPreview:"},
        {"\xC5...\x0D\0\0\0\2\0\0\0-ps-"s, "ps"},
        {"\xC5...\x0D\0\0\0\4\0\0\0-ps-"s, std::nullopt},
        {"\xC5...\xFF\xFF\xFF\xFF\2\0\0\0"s, std::nullopt},
        {"\xC5...", std::nullopt},
    };
    for (const auto& [file, text] : kCases) {
        const std::optional<VxPostScript> parsed = VxPostScriptParse(file);
        EXPECT_EQ(parsed ? std::optional(parsed->text) : std::nullopt, text);
    }
}

TEST(EpsControl, IsImportedAndKeptInItsRecord)
{
    const std::string text = "%!\n%%BoundingBox: 0 0 200 100\n%%Page: 1\n%%Page: 2\n";
    VxMemoryFileHandle input(text.data(), text.size());
    VxEPS eps;
    ASSERT_TRUE(eps.readFile(VxSTR("art/logo.eps"), input));
    EXPECT_EQ(shortName(&eps), "logo.eps");
    // Half of 200 by 100, plus 4 each way.
    EXPECT_EQ(eps.getRect(), (VxRectangle{-1, -1, 104, 54}));
    eps.setFlag(VxEpsFlags::ScaleIndependently, true);
    // Less the 4 extra pixels this is 400 by 100, so the scales are 400 / 200 and 100 / 100. The
    // record stores 1 as 65535, hence 2 as 0x0001FFFE.
    eps.setRect({0, 0, 404, 104});

    VxMemoryFileHandle output;
    ASSERT_EQ(eps.clone()->save(output, 0, true, VxFormatVersion::Newest), VxIOStatus::Normal);
    ASSERT_EQ(VxIoWriteTag(output, VxRecordTag::End), VxIOStatus::Normal);
    // The load below takes the record without its first byte.
    std::string record(output.bytes().begin() + 1, output.bytes().end());
    EXPECT_NE(record.find(text + "\0\0\0\1\xFF\xFE\0\0\xFF\xFF"s), std::string::npos)
        << "No prolog, then scales 2 and 1";

    const auto load = [&](VxEPS& target) {
        VxMemoryFileHandle file(record.data(), record.size());
        return target.load(file, VxFormatVersion::Newest) == VxIOStatus::Normal;
    };
    VxEPS loaded, oversized;
    ASSERT_TRUE(load(loaded));
    EXPECT_EQ(loaded.getPostScript().text, text);
    EXPECT_EQ(loaded.getPostScript().boundingBox, (VxRectangle{0, 0, 200, 100}));
    EXPECT_EQ(loaded.getPostScript().pageOffsets, (std::vector<uint32_t>{30, 40}));

    // The four bytes before the text hold its length, which now claims far more than the file has.
    record.replace(record.find(text) - 4, 4, "\xFF\xFF\xFF\xFF");
    EXPECT_FALSE(load(oversized));
}

TEST(EpsControl, AnswersTheMouseByTheTool)
{
    TestStack stack(logging("mouseDown", "\"down\" && param(1)") + logging("mouseUp", "\"up\" && param(1)") +
                    logging("mouseRelease", "\"release\" && param(1)") + logging("help", "\"help\""));
    stack->open();
    VxEPS& eps = attach(*stack->getCard(), std::make_unique<VxEPS>(), "picture");
    eps.setRect({10, 10, 100, 100});
    const std::tuple<VxTool, uint16_t, VxPoint, bool, const char*> kCases[] = {
        {VxTool::Browse, 1, {20, 20}, true, "down 1 up 1 "},
        {VxTool::Browse, 1, {300, 20}, true, "down 1 release 1 "},
        {VxTool::Browse, 3, {20, 20}, true, "down 3 up 3 "},
        {VxTool::Help, 1, {20, 20}, true, "help "},
        {VxTool::Brush, 1, {20, 20}, false, ""},
        {VxTool::Brush, 2, {20, 20}, true, "down 2 up 2 "},
    };
    for (const auto& [tool, button, releasedAt, taken, log] : kCases) {
        // Puts the previous tool back at the end of each round.
        const VxScopedValue chosen(Vxtool, tool);
        eps.mouseMove(20, 20);
        EXPECT_EQ(eps.mouseDown(button), taken);
        EXPECT_FALSE(eps.mouseDown(button)) << "already pressed";
        eps.mouseMove(releasedAt.x, releasedAt.y);
        EXPECT_EQ(eps.mouseUp(button, false), taken);
        EXPECT_EQ(takeLog(), log) << static_cast<int>(tool) << " " << button;
    }
}

} // namespace
