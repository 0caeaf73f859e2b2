// Starting a program. A child has exactly the three streams that it is given, default signal handling, and an
// environment in which every name appears once. A signal that a library ignores after the first start of a program
// may be passed on ignored, as from any program; those that were ignored before are not.

#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>
#include <unistd.h>
#include <utility>
#include <vector>

class VxOwnedDescriptor {
public:
    explicit VxOwnedDescriptor(int descriptor = -1) : m_descriptor(descriptor) {}
    VxOwnedDescriptor(const VxOwnedDescriptor&) = delete;
    VxOwnedDescriptor& operator=(const VxOwnedDescriptor&) = delete;
    ~VxOwnedDescriptor() { reset(); }

    int get() const { return m_descriptor; }
    bool isOpen() const { return m_descriptor >= 0; }
    int take() { return std::exchange(m_descriptor, -1); }
    void reset(int descriptor = -1)
    {
        if (isOpen())
            close(m_descriptor);
        m_descriptor = descriptor;
    }

private:
    int m_descriptor;
};

// A connection to a child. The engine's end never blocks.
struct VxChildConnection {
    enum class Kind { ToChild, FromChild, BothWays };

    [[nodiscard]] bool open(Kind kind);

    VxOwnedDescriptor ours;
    VxOwnedDescriptor theirs;
};

// -1 stands for /dev/null.
struct VxChildStreams {
    int input = -1;
    int output = -1;
    int errors = -1;
};

// The exit status of a program that could not be executed.
constexpr int kVxCannotExecuteStatus = 255;

// Notes which signals are ignored now, so that children start with them at their default. The first start of a
// program does it. Main thread only.
void VxLinuxNoteIgnoredSignals();

// The first argument is searched along the PATH. Gives the child's id; 0 when that program cannot be executed, and -1
// when the system has no room for a process. A guarded child leads a process group of its own, whose number is its
// id and which holds what it starts unless that moves, and the group guard lists the group before the program runs
// (group_guard.h): whoever started the child releases it.
pid_t VxLinuxSpawn(std::vector<std::string> arguments, VxChildStreams streams, bool guarded = false);

// White space separates arguments, except in one that begins with a double quote. There is always at least one.
std::vector<std::string> VxLinuxSplitCommandLine(std::string_view line);
