/*
 * Posts callbacks to the Plain and Safe queues and checks when they run, whom they block and what
 * becomes of them at shutdown. The main thread runs them from wait() or VxNotifyDispatch(), and a
 * flag there says whether Safe ones may run too.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/defined_above/screen_device.h"
#include "engine/core/notifications.h"

namespace {

using enum VxNotifyQueue;

constexpr double kForever = 1e6;

TEST(Notifications, SafeOnesWaitUntilScriptsMayRun)
{
    std::string log;
    VxNotifyPost(Safe, {[&] { log += "safe "; }});
    VxNotifyPost(Plain, {[&] { log += "first "; }});
    VxNotifyPost(Plain, {[&] { log += "second "; }});
    Vxscreen->wait(0, false, false);
    EXPECT_EQ(log, "first second ");
    Vxscreen->wait(0, true, false);
    EXPECT_EQ(log, "first second safe ");
}

TEST(Notifications, TheMainThreadNeverWaitsForItself)
{
    int runs = 0;
    EXPECT_TRUE(VxNotifyPostAndWait(Plain, {[&] { ++runs; }}));
    // Refused rather than queued, as the dispatch below finds nothing.
    EXPECT_FALSE(VxNotifyPostAndWait(Safe, {[&] { ++runs; }}));
    EXPECT_FALSE(VxNotifyDispatch(true));
    EXPECT_EQ(runs, 1);
}

TEST(Notifications, NoWakeUpIsLost)
{
    constexpr int kPostsEach = 500;
    int runs = 0;
    const auto postAll = [&] {
        for (int post = 0; post < kPostsEach; ++post)
            VxNotifyPostAndWait(Safe, {[&] { ++runs; }});
    };
    const std::jthread first(postAll), second(postAll);
    // With so long a timeout, a lost wake-up shows as a test that hangs.
    while (runs < 2 * kPostsEach)
        Vxscreen->wait(kForever, true, true);
}

TEST(Notifications, ClosingCancelsWhatIsQueuedAndReleasesPosters)
{
    std::string log;
    VxNotifyPost(Safe, {[&] { log += "ran "; }, [&] { log += "cancelled "; }});
    std::jthread poster([&] { VxNotifyPostAndWait(Safe, {[&] { log += "ran "; }}); });
    VxNotifyFinalize();
    // Joined before the queues are set up again, or a late poster could queue there and wait for
    // good.
    poster.join();
    EXPECT_FALSE(VxNotifyPost(Plain, {[&] { log += "late "; }}));
    VxNotifyInitialize();
    EXPECT_FALSE(VxNotifyDispatch(true));
    EXPECT_EQ(log, "cancelled ");
}

} // namespace
