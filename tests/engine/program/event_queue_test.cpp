/*
 * Posts input events and deferred actions to the event queue and checks what comes out of it, in
 * what order and how often. A stack that overrides the input handlers writes each call into a
 * string, and dispatchAll() empties the queue and returns that string. Events carry the times the
 * tests give them, so click counting needs no real waiting.
 */
#include <gtest/gtest.h>

#include "engine/core/input_state.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/stack/stack.h"
#include "engine/program/event_queue.h"

namespace {

using enum VxMousePressState;

class RecordingStack final : public VxStack {
public:
    bool mouseMove(int16_t x, int16_t) override { return note("move", x); }
    // A third click has no handler of its own: it arrives as mouseDown with this global set, so
    // the flag has to be read during the call.
    bool mouseDown(uint16_t button) override { return note(Vxtripleclick ? "triple" : "down", button); }
    bool mouseUp(uint16_t button, bool) override { return note("up", button); }
    bool doubleDown(uint16_t button) override { return note("doubleDown", button); }
    bool doubleUp(uint16_t button) override { return note("doubleUp", button); }
    bool keyDown(VxStringRef, uint32_t key) override { return note("key", key); }

    // Dispatches until the queue reports that it is empty, then hands over the log and clears it
    // for the next use.
    std::string dispatchAll()
    {
        while (VxEventQueueDispatch()) {
        }
        return std::exchange(m_log, "");
    }

private:
    bool note(const std::string& event, int64_t detail)
    {
        m_log += event + std::to_string(detail) + ' ';
        return true;
    }

    std::string m_log;
};

class EventQueue : public testing::Test {
protected:
    // The global must point at this test's own stack, as each test has a new one.
    EventQueue() { Vxmousestack = &stack; }

    void move(int32_t x) { VxEventQueuePostMousePosition(&stack, 0, 0, x, 0); }
    void press(uint32_t time, VxMousePressState state) { VxEventQueuePostMousePress(&stack, time, 0, state, 0); }

    RecordingStack stack;
};

TEST_F(EventQueue, MovesCollapseButNeverPassAPress)
{
    RecordingStack other;
    move(10);
    // A move for another stack lies between the two, and 20 still replaces 10. The press further
    // down is different: moves after it are not merged with those before it.
    VxEventQueuePostMousePosition(&other, 0, 0, 99, 0);
    move(20);
    press(10000, Pressed);
    move(30);
    move(40);
    EXPECT_EQ(stack.dispatchAll(), "move20 down1 move40 ");
}

TEST_F(EventQueue, ClicksAreCountedFromTheLastRelease)
{
    // Each press is held for 1000, so the second, at 21100, comes 1100 after the first press but
    // only 100 after its release at 21000, and counts as a double click. The fourth comes 800
    // after the release at 23200, which is too late, and starts again as a single click.
    for (uint32_t time : {20000, 21100, 22200, 24000}) {
        press(time, Pressed);
        press(time + 1000, Released);
    }
    EXPECT_EQ(stack.dispatchAll(), "down1 up1 doubleDown1 doubleUp1 triple1 up1 down1 up1 ");
}

TEST_F(EventQueue, EventsOfADestroyedStackAreDropped)
{
    // The temporary stack is destroyed at the end of this statement, so the queued event already
    // refers to a stack that is gone.
    VxEventQueuePostKeyPress(std::make_unique<RecordingStack>().get(), 0, 'a', 'a');
    // Dropping the event still counts as dispatching one; only the next call finds the queue
    // empty.
    EXPECT_TRUE(VxEventQueueDispatch());
    EXPECT_FALSE(VxEventQueueDispatch());
}

TEST_F(EventQueue, FlushingDestroysActionsUnrun)
{
    class Noting final : public VxDeferredAction {
    public:
        explicit Noting(std::string& log) : m_log(log) {}
        ~Noting() override { m_log += "gone "; }
        void run() override { m_log += "ran "; }

    private:
        std::string& m_log;
    };
    // Declared before the actions are posted because they hold a reference to it and write to it
    // even from their destructors.
    std::string log;
    for (int count = 0; count < 2; ++count)
        VxEventQueuePostDeferredAction(std::make_unique<Noting>(log));
    EXPECT_TRUE(VxEventQueueDispatch());
    VxEventQueueFlush();
    // The dispatched action runs and is then destroyed; the flushed one adds only its "gone",
    // which shows that it was deleted without being run.
    EXPECT_EQ(log, "ran gone gone ");
    EXPECT_FALSE(VxEventQueueDispatch());
}

} // namespace
