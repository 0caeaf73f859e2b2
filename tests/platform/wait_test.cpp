/*
 * Checks what happens between events: which pending messages and timers come due and in what
 * order, which run loop actions are called, and what ends a wait. Most queue tests fill a queue of
 * their own and pass in the time as a number, so no real time goes by. The tests that go through
 * Vxscreen or the VxPlatform functions work on state shared by the whole process, and therefore
 * compare with what was there before or take back what they added.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/defined_above/screen_device.h"
#include "engine/core/defined_above/wait.h"
#include "engine/core/global_names.h"
#include "engine/objects/stack/stack.h"
#include "foundation/name.h"
#include "foundation/string.h"
#include "platform/pending_messages.h"
#include "platform/runloop_actions.h"
#include "tests/support/engine_fake_backend.h"
#include "tests/support/engine_fixture.h"

namespace {

// Takes entries out until none is due at the given time and joins their names, each followed by a
// space. Nothing is sent, so the order of the names is the order in which the queue hands them
// out.
std::string takeAllDue(VxPendingMessageQueue& queue, double now, bool mayRunScripts)
{
    std::string names;
    while (const auto due = queue.takeDue(now, mayRunScripts))
        names += VxStringConvertToUTF8(VxNameGetString(due->message)) + ' ';
    return names;
}

TEST(PendingMessages, OnlyTimersFireWhileScriptsMayNotRun)
{
    const TestStack stack;
    VxPendingMessageQueue queue;
    // Each entry needs a hold on its name, which VxRetained gives it.
    const auto entry = [&](VxNameRef name, double time) {
        return VxPendingMessage{stack.get(), VxRetained(name), time, {}};
    };
    // A time that is not a number is never reached: even at 1e300 this message stays out of the
    // result.
    queue.addMessage(entry(VxNAME("never"), NAN));
    queue.addMessage(entry(VxNAME("first"), 1));
    queue.addTimer(entry(VxNames::Idle, 2));
    queue.addTimer(entry(VxNAME("blink"), 3));
    queue.addMessage(entry(VxNAME("second"), 1));

    // By time 10 first, second and idle are overdue as well, but they would run scripts. That
    // holds for idle although it was added as a timer.
    EXPECT_EQ(takeAllDue(queue, 10, false), "blink ");
    // The next time to look is 0.2 after the 10 asked about, not the past times 1 or 2 of the
    // entries held back, for which a wait would end at once again and again.
    EXPECT_DOUBLE_EQ(queue.nextTime(false), 10.2);
    // first and second share the time 1 and come out in order of arrival, idle with its time 2
    // after them.
    EXPECT_EQ(takeAllDue(queue, 1e300, true), "first second idle ");
}

// Entries taken out leave their places for the next ones: ids, objects and order must still be those of the new entry.
TEST(PendingMessages, EntriesAddedAfterOthersFiredKeepTheirIdsObjectsAndOrder)
{
    const TestStack first({}, "First"), second({}, "Second");
    VxPendingMessageQueue queue;
    const auto entry = [](const TestStack& stack, VxNameRef name, double time) {
        return VxPendingMessage{stack.get(), VxRetained(name), time, {}};
    };
    queue.addMessage(entry(first, VxNAME("a"), 1));
    // Empties the queue, so that the next entry can take over the place of this one.
    EXPECT_EQ(takeAllDue(queue, 1, true), "a ");
    const uint32_t cancelled = queue.addMessage(entry(second, VxNAME("b"), 3));
    queue.addMessage(entry(first, VxNAME("c"), 2));
    queue.addTimer(entry(second, VxNAME("d"), 2));
    // c is a message and d a timer, yet at the same time they follow one common order of arrival.
    // b, due at 3, stays.
    EXPECT_EQ(takeAllDue(queue, 2, true), "c d ");
    queue.addMessage(entry(first, VxNAME("e"), 4));
    // The id was handed out before c and d left and e came. It must still mean b and not an entry
    // that has since moved into a freed place.
    queue.cancelId(cancelled);
    queue.addMessage(entry(second, VxNAME("f"), 4));
    // Null for the other two arguments sets no further condition, so whatever waits for the first
    // stack goes: here e, while f belongs to the second.
    queue.cancelFor(*first.get(), nullptr, nullptr);
    EXPECT_EQ(queue.size(), 1u);
    EXPECT_EQ(takeAllDue(queue, 10, true), "f ");
    EXPECT_TRUE(queue.isEmpty());
}

// Messages sent in order wait apart from the others; whatever mix of times, timers, cancels and firing comes, the queue
// must give what a plain list ordered by time, then by arrival, gives.
TEST(PendingMessages, FireAndCancelAsAListInOrderOfTimeAndArrival)
{
    // What the test knows of an entry. Arrival numbers are unique, so they settle the order of
    // equal times and identify an entry even when it is a timer and has no id.
    struct Model {
        double time;
        uint64_t arrival;
        const VxObject* object;
        uint32_t id; // 0 for a timer.
        std::string name;
    };
    const TestStack first({}, "First"), second({}, "Second");
    const VxObject* const objects[] = {first.get(), second.get()};
    VxPendingMessageQueue queue;
    std::vector<Model> model;
    uint64_t arrivals = 0;
    // A fixed seed and a generator of its own make each run take the same steps, so the step
    // number in a failure is enough to find it again.
    uint32_t state = 12345;
    const auto next = [&state](uint32_t below) {
        state = state * 1103515245 + 12345;
        // The low bits of such a generator repeat after short periods, so the upper half is used.
        return (state >> 16) % below;
    };
    const auto makeName = [](const std::string& text) {
        VxOwnedName name;
        EXPECT_TRUE(VxNameCreateWithNativeChars(text.data(), static_cast<uint32_t>(text.size()), name.out()));
        return name;
    };
    // Sorts a copy, which leaves the model as it is and lets the caller erase from the model while
    // still reading the sorted list.
    const auto sorted = [&model] {
        std::vector<Model> copy = model;
        std::stable_sort(copy.begin(), copy.end(), [](const Model& one, const Model& other) {
            return one.time < other.time || (one.time == other.time && one.arrival < other.arrival);
        });
        return copy;
    };
    double clock = 0;
    for (int step = 0; step < 4000; ++step) {
        // Of 100 draws 55 add a message, 7 add a timer, 4 cancel by id, 2 cancel for an object and
        // 32 take an entry. With an empty model the 4 fall through to the cancel for an object,
        // which then meets an empty queue.
        const uint32_t choice = next(100);
        VxObject* object = const_cast<VxObject*>(objects[next(2)]);
        const std::string name = "m" + std::to_string(step);
        if (choice < 55) {
            // Mostly at once, in order, as a conversation sends them; now and then later, earlier or never.
            const uint32_t when = next(10);
            const double time = when < 7 ? clock : when < 8 ? clock + 5 : when < 9 ? clock - 1 : NAN;
            const uint32_t id = queue.addMessage({object, makeName(name), time, {}});
            // NaN compares false with everything and would upset the sorting, so the model keeps
            // infinity in its place: behind all other times, and later than the clock at every
            // step.
            model.push_back({std::isnan(time) ? INFINITY : time, ++arrivals, object, id, name});
        } else if (choice < 62) {
            const double time = clock + next(3);
            queue.addTimer({object, makeName(name), time, {}});
            model.push_back({time, ++arrivals, object, 0, name});
        } else if (choice < 66 && !model.empty()) {
            const Model& victim = model[next(static_cast<uint32_t>(model.size()))];
            // A timer has no id here to cancel it by, so such a draw changes nothing.
            if (victim.id != 0) {
                queue.cancelId(victim.id);
                // The id is copied because victim refers into the vector whose elements are being
                // moved.
                std::erase_if(model, [id = victim.id](const Model& each) { return each.id == id; });
            }
        } else if (choice < 68) {
            queue.cancelFor(*object, nullptr, nullptr);
            std::erase_if(model, [object](const Model& each) { return each.object == object; });
        } else {
            // The clock advances in about one of three such steps, so that several entries are
            // often taken at the same time.
            clock += next(3) == 0 ? 1 : 0;
            const std::vector<Model> order = sorted();
            const std::optional<VxPendingMessage> due = queue.takeDue(clock, true);
            const auto expected = order.begin();
            // An empty list or a first entry still in the future: the queue must give nothing, and
            // nothing has changed that the size check below would need to see.
            if (expected == order.end() || expected->time > clock) {
                ASSERT_FALSE(due.has_value()) << "step " << step;
                continue;
            }
            ASSERT_TRUE(due.has_value()) << "step " << step;
            EXPECT_EQ(VxStringConvertToUTF8(VxNameGetString(due->message)), expected->name) << "step " << step;
            std::erase_if(model, [&](const Model& each) { return each.arrival == expected->arrival; });
        }
        ASSERT_EQ(queue.size(), model.size()) << "step " << step;
    }
    // messages() leaves out timers, so the model skips entries with id 0. The rest must be listed
    // by time and arrival, with those that are never due at the end.
    std::vector<std::string> listed, wanted;
    for (const VxPendingMessage* each : queue.messages())
        listed.push_back(VxStringConvertToUTF8(VxNameGetString(each->message)));
    for (const Model& each : sorted()) {
        if (each.id != 0)
            wanted.push_back(each.name);
    }
    EXPECT_EQ(listed, wanted);
}

TEST(PendingMessages, TimersReplaceTheirLikesAndDieWithTheirObject)
{
    // Far enough ahead that none of these entries comes due during the test.
    constexpr uint32_t kLater = 1000000;
    const VxPendingMessageQueue& queue = Vxscreen->pendingMessages();
    // The queue belongs to the screen and may already hold entries, so the checks count from here.
    const size_t others = queue.size();
    {
        // The inner block ends the life of the stack, which must take its entries along.
        const TestStack stack;
        for (VxNameRef name : {VxNAME("blink"), VxNAME("animate"), VxNAME("BLINK")})
            Vxscreen->addTimer(*stack, name, kLater);
        for (VxStringRef value : {VxSTR("one"), VxSTR("two"), VxSTR("one")})
            Vxscreen->scheduleValueMessage(*stack, value, VxNAME("tick"), kLater);
        // Two timers, because blink and BLINK are the same name, and two value messages, because
        // there the value tells them apart and the second "one" replaces the first.
        EXPECT_EQ(queue.size(), others + 4);
    }
    EXPECT_EQ(queue.size(), others);
}

TEST(RunloopActions, AreCountedAndMayRemoveEachOther)
{
    struct Scene {
        VxRunloopActions actions;
        VxRunloopActions::Handle victim;
        std::string log;
    } scene;
    // A callback is a plain function pointer, so these lambdas capture nothing and get the scene
    // through the context argument.
    const VxRunloopActions::Callback victim = [](void* scene) { static_cast<Scene*>(scene)->log += 'v'; };
    const VxRunloopActions::Callback remover = [](void* context) {
        Scene& scene = *static_cast<Scene*>(context);
        scene.log += 'r';
        scene.actions.remove(scene.victim);
    };
    scene.victim = scene.actions.add(victim, &scene);
    // Adding the same callback with the same context raises a count and returns the handle it
    // already has, so two removals are needed.
    EXPECT_EQ(scene.actions.add(victim, &scene), scene.victim);
    scene.actions.add(remover, &scene);
    for (int pass = 0; pass < 3; ++pass)
        scene.actions.run();
    // The action added last runs first. Pass one: r lowers the count from 2 to 1, and v still
    // runs. Pass two: r removes the victim before its turn. Pass three: r removes a handle that is
    // gone, which has no effect.
    EXPECT_EQ(scene.log, "rvrr");
}

TEST(RunloopActions, PollUnlessTheirCodeSaysThereIsNothingToPoll)
{
    VxRunloopActions actions;
    EXPECT_FALSE(actions.hasAnythingToPoll());
    // Static, because the query is a lambda without captures and could not reach a local variable
    // otherwise.
    static bool busy = false;
    const VxRunloopActions::Callback quiet = [](void*) {};
    // The query belongs to the callback, not to one added action, and is set before the action is
    // added.
    VxRunloopActions::setPollQuery(quiet, [](void*) { return busy; });
    const VxRunloopActions::Handle first = actions.add(quiet, nullptr);
    EXPECT_FALSE(actions.hasAnythingToPoll());
    busy = true;
    EXPECT_TRUE(actions.hasAnythingToPoll());
    busy = false;
    // One that says nothing always polls.
    const VxRunloopActions::Handle second = actions.add([](void*) {}, nullptr);
    EXPECT_TRUE(actions.hasAnythingToPoll());
    actions.remove(second);
    EXPECT_FALSE(actions.hasAnythingToPoll());
    actions.remove(first);
    // The query is not part of the local actions object and would outlast it, so it is taken back.
    VxRunloopActions::setPollQuery(quiet, nullptr);
}

TEST(PlatformWait, CallbacksRunAtTheStartOfTheNextEnabledWait)
{
    std::string log;
    VxPlatformScheduleCallback([&] {
        log += "outer ";
        VxPlatformScheduleCallback([&] { log += "inner "; });
    });
    VxPlatformDisableWait();
    // While waiting is disabled the call returns at once and leaves the callbacks where they are,
    // as the empty log below shows.
    EXPECT_FALSE(VxPlatformWaitForEvent(1e6, true));
    VxPlatformEnableWait();
    EXPECT_EQ(log, "");
    EXPECT_TRUE(VxPlatformWaitForEvent(1e6, true));
    // inner was scheduled while outer ran and is left for the next wait. Otherwise a callback that
    // schedules itself again would keep a wait from ever getting past this point.
    EXPECT_EQ(log, "outer ");
    EXPECT_FALSE(VxPlatformWaitForEvent(0, true));
    EXPECT_EQ(log, "outer inner ");
}

// Otherwise the message would wait for the end of the sleep, here a whole minute.
TEST(PlatformWait, AMessagePostedWhileTheEngineSleepsEndsTheSleep)
{
    FakeDesktop desktop;
    const TestStack stack;
    // Called while the fake desktop pumps events, that is, in the middle of the sleep. The delay
    // of 0 makes the message due at once.
    desktop->duringPump = [&] { Vxscreen->addMessage(*stack.get(), VxNAME("heard"), 0, {}); };
    EXPECT_TRUE(VxPlatformWaitForEvent(60, false));
    // The wait has not taken the message out of the shared queue, so it is cancelled here; the
    // next wait then finds nothing to report.
    Vxscreen->cancelMessageObject(*stack.get(), VxNAME("heard"));
    EXPECT_FALSE(VxPlatformWaitForEvent(0, false));
}

} // namespace
