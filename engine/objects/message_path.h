// The state of the message that is under way.
//
// A message goes to the front scripts, then to its target and the target's behaviours, up through the owners to the
// stack, and on to the libraries and the back scripts, until a handler takes it without passing it.

#pragma once

#include <cstdint>

#include "engine/core/defined_above/object_handle.h"
#include "engine/core/run_state.h"

// An object, and the card through which it was named; 0 stands for the current one.
struct VxMessageTarget {
    VxObjectHandle object;
    uint32_t part = 0;
};

extern VxMessageTarget Vxtarget; // Defined in the file of this stem, which alone registers its destructor.

// Whether handlers are announced with "messageHandled", and messages without one with "messageNotHandled".
inline constexpr bool& Vxmessagemessages = Vxpathflags.messageMessages;
