// Watches for Ctrl+period from a thread of its own, so that it is seen while a script runs and no event is dispatched.

#pragma once

#include <atomic>
#include <memory>
#include <thread>

class VxAbortKeyProbe;

class VxAbortKeyWatcher {
public:
    explicit VxAbortKeyWatcher(std::unique_ptr<VxAbortKeyProbe> probe);
    ~VxAbortKeyWatcher();

    // Whether the keys have been down since the last question. A few times a second this also gives the window system a
    // turn, so that the windows of a busy application are repainted.
    bool takePress() { return m_hasTicked.load(std::memory_order_relaxed) && takeTick(); }

private:
    bool takeTick();
    void watch(const std::stop_token& stop);

    std::unique_ptr<VxAbortKeyProbe> m_probe;
    std::atomic<bool> m_hasTicked = false;
    std::atomic<bool> m_wasPressed = false;
    std::jthread m_thread;
};
