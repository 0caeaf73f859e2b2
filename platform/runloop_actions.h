// Callbacks that every pass of the wait runs, newest first. While there are any, the wait sleeps only briefly.

#pragma once

#include <cstdint>
#include <vector>

class VxRunloopActions {
public:
    using Callback = void (*)(void* context);
    using Handle = uint64_t; // Never 0.

    // Adding the same action again gives the same handle, which must then be removed once more.
    Handle add(Callback callback, void* context);
    void remove(Handle handle);
    bool isEmpty() const { return m_actions.empty(); }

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
