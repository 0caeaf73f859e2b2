// Callbacks that every pass of the wait runs, newest first. While any of them has something to poll, the wait sleeps
// only briefly.

#pragma once

#include <cstdint>
#include <vector>

class VxRunloopActions {
public:
    using Callback = void (*)(void* context);
    using Handle = uint64_t; // Never 0.
    // Whether the action of this callback has anything to poll now.
    using PollQuery = bool (*)(void* context);

    // Adding the same action again gives the same handle, which must then be removed once more.
    Handle add(Callback callback, void* context);
    void remove(Handle handle);
    bool isEmpty() const { return m_actions.empty(); }

    // The code behind a callback may say when it has nothing to poll; without that, it always has. Holds for every
    // action of the callback, those added already and those to come, for the rest of the run.
    static void setPollQuery(Callback callback, PollQuery query);
    bool hasAnythingToPoll() const;

    // An action may add and remove actions. Those it adds wait for the next pass.
    void run();

private:
    struct Action {
        Handle handle;
        Callback callback;
        void* context;
        uint32_t references;
    };

    std::vector<Action> m_actions; // In order of their handles.
    Handle m_lastHandle = 0;
};
