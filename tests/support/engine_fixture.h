// An engine without a user interface, for tests and fuzz targets. The tests of engine_tests find it started.

#pragma once

#include <string>
#include <string_view>

class VxStack;

// Only the first call does anything. The engine has an empty home stack, and closes when the program exits.
void startEngine();

// A script-only main stack, which is the default stack for as long as this object lives.
class TestStack {
public:
    explicit TestStack(std::string_view script = {}, std::string_view name = "Test");
    TestStack(const TestStack&) = delete;
    ~TestStack();

    VxStack* get() const { return m_stack; }
    VxStack& operator*() const { return *m_stack; }
    VxStack* operator->() const { return m_stack; }

private:
    VxStack* m_stack;
};

// The text of a script global, which is left empty.
std::string takeGlobal(const char* name);
