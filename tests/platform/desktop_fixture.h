// Stacks on the fake desktop that write down the input which reaches them.

#pragma once

#include "engine/objects/dispatcher.h"
#include "engine/objects/stack/stack.h"
#include "foundation/string.h"
#include "tests/support/engine_fake_backend.h"

#include <gtest/gtest.h>

// The stacks of one test share a single log, so the order of events across stacks is kept. Stacks
// made here belong to the dispatcher; the fixture holds bare pointers, only to destroy them at the
// end.
class DesktopTest : public testing::Test {
protected:
    class Recorder : public VxStack {
    public:
        Recorder(std::string& log, const char* name) : m_log(log), m_name(name) { setNameFromCString(name); }

        void mouseLeave() override { note("leave"); }
        // Handled but not noted, so that expected logs do not depend on how many moves were sent.
        bool mouseMove(int16_t, int16_t) override { return true; }
        bool mouseDown(uint16_t button) override { return note("down " + std::to_string(button)); }
        bool doubleDown(uint16_t button) override { return note("doubleDown " + std::to_string(button)); }
        bool doubleUp(uint16_t button) override { return note("doubleUp " + std::to_string(button)); }
        bool mouseUp(uint16_t button, bool outside) override
        {
            // "release" stands for a button let go outside, "up" for one let go inside.
            return note((outside ? "release " : "up ") + std::to_string(button));
        }
        bool keyDown(VxStringRef text, uint32_t key) override { return noteKey("key", text, key); }
        bool keyUp(VxStringRef text, uint32_t key) override { return noteKey("keyUp", text, key); }

    private:
        bool note(const std::string& event)
        {
            // Two notes read "A down 1, A up 1": the separator goes before every event but the
            // first.
            m_log += (m_log.empty() ? "" : ", ") + m_name + " " + event;
            return true;
        }
        bool noteKey(const char* kind, VxStringRef text, uint32_t key)
        {
            // The key code is in hex, so the letter a gives "key [a] 61".
            return note(VxStringConvertToUTF8(VxStringFormatted("%s [%@] %x", kind, text, key)));
        }

        std::string& m_log;
        std::string m_name;
    };

    ~DesktopTest() override
    {
        // Newest first, and here in the body, while the log that the recorders refer to still
        // exists.
        for (auto stack = m_stacks.rbegin(); stack != m_stacks.rend(); ++stack)
            Vxdispatcher->destroyStack(**stack);
        // Both defaults may still point at a stack destroyed above.
        Vxdefaultstack = Vxbasedefaultstack = Vxdispatcher->getHomeStack();
    }

    VxStack& makeStack(const char* name, VxRectangle rect)
    {
        VxStack& stack = Vxdispatcher->addMainStack(std::make_unique<Recorder>(m_log, name));
        m_stacks.push_back(&stack);
        stack.setRect(rect);
        return stack;
    }

    VxStack& openStack(const char* name, VxRectangle rect, VxStackMode mode = VxStackMode::TopLevel)
    {
        VxStack& stack = makeStack(name, rect);
        stack.openWindow(rect, mode);
        return stack;
    }

    // Dispatches the queued events, and gives what the stacks have heard since the last call.
    std::string heard()
    {
        desktop.settle();
        // The log is emptied as it is read, so a call can also serve to drop events of no
        // interest.
        return std::exchange(m_log, {});
    }

    FakeDesktop desktop;

private:
    std::vector<VxStack*> m_stacks;
    std::string m_log;
};
