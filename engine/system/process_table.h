// The child processes that scripts have started, oldest first.
//
// A signal can run a handler in the middle of any wait, and that handler can change the table. Whoever waits therefore
// holds its own share of the entry and of the stream that it uses.

#pragma once

#include "engine/system/file_io.h"
#include "engine/system/system_interface.h"

#include <memory>
#include <poll.h>
#include <span>
#include <vector>

struct VxProcess {
    VxOwnedString name;
    VxOpenMode mode = VxOpenMode::Neither;
    VxFileEncoding encoding = VxFileEncoding::Native;
    std::shared_ptr<VxFileHandle> output{}; // What the child prints. Either stream may be null.
    std::shared_ptr<VxFileHandle> input{};
    int32_t id = 0; // 0 once the process has ended.
    int32_t exitStatus = 0;
    bool leadsGroup = false; // The child's process group, with what it starts, is guarded while it has pipes.
};

extern std::vector<std::shared_ptr<VxProcess>>
    Vxprocesses; // Defined in the file of this stem, which alone registers its destructor.

// Children that no longer concern any script, and whose ends only have to be collected.
extern std::vector<int32_t>
    Vxabandonedprocesses; // Defined in the file of this stem, which alone registers its destructor.

// Removes the processes that have ended and whose output has been read.
void VxProcessesReap();

// Reaps first. Names are compared exactly. Null when there is none.
std::shared_ptr<VxProcess> VxProcessesFindByName(VxStringRef name);
// The same entry without reaping, borrowed: valid only until anything can change the table, as a signal's handler can
// in a wait. For taking output that has already arrived, which cannot be the last of an ended process; the ends of the
// others are collected by the next operation that reaps, before any script can ask about them.
VxProcess* VxProcessesFindUnreaped(VxStringRef name);

// Counts the process as ended, although it may run on.
void VxProcessesAbandon(VxProcess& process);

// Returns when the process has ended or the time is up. False when the user aborted the wait.
[[nodiscard]] bool VxProcessesWaitForEnd(const VxProcess& process, double seconds);

// poll() of a few descriptors (up to four) for at most `milliseconds` (-1 for no limit), which also returns when the
// engine is woken, as by a signal or a quit; a pass of the engine's wait then does what that asks, and so does every
// wait with a limit. False when that pass found an abort or a quit.
[[nodiscard]] bool VxSystemPollWithWakeUps(std::span<pollfd> descriptors, int milliseconds);

// Returns when the descriptor, unless it is -1, can be read, when a child ends or when the time is up; and sometimes
// earlier. No message is delivered meanwhile. False when the user aborted the wait.
[[nodiscard]] bool VxSystemWaitForInput(int descriptor, double seconds);
