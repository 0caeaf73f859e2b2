// The kinds of handler that a script can hold, and of message that can be sent to them.

#pragma once

#include <cstdint>

enum class VxHandlerKind : uint8_t {
    Command = 1, // "on" and "command"
    Function = 2,
    GetProp = 3,
    SetProp = 4,
    Before = 5,
    After = 6,
};
