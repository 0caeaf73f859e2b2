// Guards against running out of machine stack.
//
// Scripts state the recursion limit in bytes of nominal stack, which a fixed factor turns into real bytes. Whatever the
// limit, recursion stops before the real stack does. The stack grows downwards; only the main thread is measured.

#pragma once

#include "engine/core/run_state.h"

#include <cstdint>

// Where the caller's frame is: the address of a local of its own, since asking for the frame's address would make
// every function that tests keep a frame pointer. The address sanitizer may keep locals on a stack of its own, so
// there the frame is asked.
[[gnu::always_inline]] inline uintptr_t VxMachineStackPosition()
{
#ifdef NORVANE_SANITIZE
    return reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
#else
    // Only the address's number leaves, which clang takes for a pointer into a frame that is gone.
#ifdef __clang__
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wreturn-stack-address"
#endif
    const char here = 0;
    return reinterpret_cast<uintptr_t>(&here);
#ifdef __clang__
#pragma clang diagnostic pop
#endif
#endif
}

// Handlers are nested as deeply as the recursion limit allows.
[[gnu::always_inline]] inline bool VxRecursionLimitReached()
{
    return VxMachineStackPosition() < Vxrecursionfloor;
}

// The real stack is nearly used up. For code that recurses over nested input, such as the parser.
[[gnu::always_inline]] inline bool VxMachineStackExhausted()
{
    return VxMachineStackPosition() < Vxmachinestackfloor;
}

// Lets the main thread's stack grow large, as far as the system permits.
void VxMachineStackEnlarge();

// Depth is counted from the caller's frame from now on.
void VxMachineStackRecordBase();

// In nominal bytes.
uint32_t VxMachineStackDepth();
uint32_t VxRecursionLimitGet();
void VxRecursionLimitSet(uint32_t limit);
