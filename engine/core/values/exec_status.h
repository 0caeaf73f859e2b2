// How a statement, a handler or a message ended.

#pragma once

#include <cstdint>

enum class VxExecStatus : uint32_t {
    Error = 0,
    Normal = 1,
    NextRepeat = 2,
    ExitRepeat = 3,
    ExitHandler = 4,
    ExitSwitch = 5,
    ExitToTop = 6,
    Return = 7,
    Pass = 8,
    PassToTop = 9,
    NotHandled = 10,
    NotFound = 11,
};

// Whether an operation that leaves this status has failed.
constexpr bool VxExecStatusIsError(VxExecStatus status)
{
    return status == VxExecStatus::Error || status >= VxExecStatus::NotHandled;
}

// Whether a message goes on to the next stop of its path.
constexpr bool VxExecStatusContinues(VxExecStatus status)
{
    return status == VxExecStatus::Pass || status == VxExecStatus::NotHandled;
}

// The status of a message after one more stop: once passed, it never counts as unhandled again.
constexpr VxExecStatus VxExecStatusCombine(VxExecStatus earlier, VxExecStatus later)
{
    return earlier == VxExecStatus::Pass && later == VxExecStatus::NotHandled ? earlier : later;
}
