/*
 * Checks how a player stores its settings, looks after its movie file and keeps its selection in
 * order. The record tests go through two helpers: one saves a player to bytes in memory, the other
 * loads such bytes into a second player, whose getters are then compared. The file test relies on
 * the player's destructor, so its players live in inner blocks.
 */
#include "engine/exec/context.h"
#include "engine/media/player.h"
#include "engine/system/memory_file.h"
#include "engine/system/streams/record_tags.h"
#include "foundation/string.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

namespace {

std::string saved(VxPlayer& player)
{
    VxMemoryFileHandle output;
    EXPECT_EQ(player.save(output, 0, false, VxFormatVersion::Newest), VxIOStatus::Normal);
    // A player that writes no record must give an empty string, so the end tag is added only after
    // some bytes were written.
    if (output.bytes().empty())
        return {};
    EXPECT_EQ(VxIoWriteTag(output, VxRecordTag::End), VxIOStatus::Normal);
    return {output.bytes().begin(), output.bytes().end()};
}

// The bytes must not be empty, since the first one is skipped and the size less one would wrap.
VxIOStatus load(const std::string& bytes, VxPlayer& player)
{
    // Past the tag, as the reader of stack files leaves it.
    VxMemoryFileHandle input(bytes.data() + 1, bytes.size() - 1);
    return player.load(input, VxFormatVersion::Newest);
}

TEST(Player, KeepsItsSettingsInItsRecord)
{
    VxExecutionContext context;
    VxPlayer player;
    player.SetFileName(context, VxSTR("movie.mov"));
    player.SetCallbacks(VxSTR("10,tick"));
    player.SetStartTime(100);
    player.setPlayRate(1.0);
    VxPlayer loaded;
    ASSERT_EQ(load(saved(player), loaded), VxIOStatus::Normal);
    EXPECT_EQ(VxStringConvertToUTF8(loaded.GetFileName()), "movie.mov");
    EXPECT_EQ(VxStringConvertToUTF8(loaded.GetCallbacks()), "10,tick");
    EXPECT_EQ(loaded.GetStartTime(), 100u);
    // A tenth of the range of 32 bits, truncated.
    EXPECT_DOUBLE_EQ(loaded.GetPlayRate(), 214748364 * 10.0 / 2147483647);

    const std::string whole = saved(player);
    ASSERT_GT(whole.size(), 4u);
    // Rates are held to the range -10 to 10 and a NaN becomes 0. One stored step is 10 /
    // 2147483647, about 4.7e-9, which the tolerance of 1e-8 allows for.
    for (const auto& [rate, kept] : {std::pair{1e9, 10.0}, {-1e9, -10.0}, {std::nan(""), 0.0}}) {
        player.setPlayRate(rate);
        VxPlayer clamped;
        ASSERT_EQ(load(saved(player), clamped), VxIOStatus::Normal);
        EXPECT_NEAR(clamped.GetPlayRate(), kept, 1e-8) << rate;
    }
    VxPlayer cut;
    EXPECT_NE(load(whole.substr(0, whole.size() - 3), cut), VxIOStatus::Normal);
}

TEST(Player, MadeForAClipWritesNothingAndDeletesOnlyItsOwnFile)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "norvane-player-test";
    std::filesystem::create_directories(folder);
    const std::filesystem::path made = folder / "made.mov", given = folder / "given.mov";
    std::ofstream(made) << "x";
    std::ofstream(given) << "x";
    {
        // The file goes when the player is destroyed at the end of this block, hence the check
        // after it.
        VxPlayer player;
        player.setupForVideoClip(VxStringFromUTF8(made.string()), true);
        EXPECT_TRUE(saved(player).empty());
    }
    EXPECT_FALSE(std::filesystem::exists(made));
    {
        VxPlayer player;
        player.setupForVideoClip(VxStringFromUTF8(given.string()), false);
    }
    EXPECT_TRUE(std::filesystem::exists(given));
    std::filesystem::remove_all(folder);
}

TEST(Player, SetsItsSelectionWithoutEndingBeforeItsStart)
{
    VxPlayer player;
    // With no start set, an end of 300 brings a start of 0. After that the time set last wins:
    // start 500 pulls the end up to 500, end 200 pulls the start down to 200, and clearing the
    // start clears the end.
    player.SetEndTime(300);
    EXPECT_EQ(player.GetStartTime(), 0u);
    player.SetStartTime(500);
    EXPECT_EQ(player.GetEndTime(), 500u);
    player.SetEndTime(200);
    EXPECT_EQ(player.GetStartTime(), 200u);
    player.SetStartTime(std::nullopt);
    EXPECT_EQ(player.GetEndTime(), std::nullopt);
    player.SetPlayLoudness(250);
    EXPECT_EQ(player.GetPlayLoudness(), 100);
}

} // namespace
