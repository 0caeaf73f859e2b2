/*
 * Takes one player through attachment, a change of window and release, and reads the order of the
 * calls from a log. The player adds a word to the test's string when it is realized, unrealized or
 * deleted, so one comparison shows both which calls came and in what order. The second window is
 * realized before the player reaches it, the first one afterwards.
 */
#include "platform/media/platform_player.h"
#include "platform/windows/platform_window.h"
#include "tests/platform/desktop_fixture.h"

namespace {

// A platform player that only notes what is done to it.
class NotingPlayer final : public VxPlatformPlayer {
public:
    explicit NotingPlayer(std::string& log) : m_log(log) {}
    ~NotingPlayer() override { m_log += "deleted "; }

    bool isPlaying() override { return false; }
    void start(double) override {}
    void stop() override {}
    void step(int32_t) override {}
    bool lockBitmap(VxPlatformPlayerFrame&) override { return false; }
    void unlockBitmap(const VxPlatformPlayerFrame&) override {}
    void setProperty(VxPlatformPlayerProperty, VxPlatformPropertyType, const void*) override {}
    void getProperty(VxPlatformPlayerProperty, VxPlatformPropertyType, void*) override {}
    void countTracks(uint32_t& count) override { count = 0; }
    bool findTrackWithId(uint32_t, uint32_t&) override { return false; }
    void setTrackProperty(uint32_t, VxPlatformPlayerTrackProperty, VxPlatformPropertyType, const void*) override {}
    void getTrackProperty(uint32_t, VxPlatformPlayerTrackProperty, VxPlatformPropertyType, void*) override {}
    void realize() override { m_log += "realized "; }
    void unrealize() override { m_log += "unrealized "; }

private:
    // The destructor writes here too, so the string has to outlive the player.
    std::string& m_log;
};

class PlatformPlayers : public DesktopTest {};

TEST_F(PlatformPlayers, FollowTheNativeWindowOfTheWindowTheyAreAttachedTo)
{
    std::string log;
    const VxOwnedWindow first = VxPlatformCreateWindow({VxPlatformWindowStyle::Document});
    const VxOwnedWindow second = VxPlatformCreateWindow({VxPlatformWindowStyle::Document});
    second->realize();
    // The player starts with one reference, which the test gives up in its last release.
    auto* player = new NotingPlayer(log);

    VxPlatformAttachPlayer(player, first);
    EXPECT_EQ(log, "") << "no native window yet";
    first->realize();
    EXPECT_EQ(log, "realized ");
    VxPlatformAttachPlayer(player, first);
    EXPECT_EQ(log, "realized ") << "the same window again";
    // The second window is already realized, so the player leaves the old window and is realized
    // again within this call.
    VxPlatformAttachPlayer(player, second);
    EXPECT_EQ(log, "realized unrealized realized ");

    VxPlatformRetainPlayer(player);
    VxPlatformReleasePlayer(player);
    EXPECT_EQ(log, "realized unrealized realized ");
    // The count went from 1 to 2 and back above; this release ends it. The pointer is dead from
    // here, and the test reads just the log.
    VxPlatformReleasePlayer(player);
    EXPECT_EQ(log, "realized unrealized realized unrealized deleted ") << "detached before it goes";
}

} // namespace
