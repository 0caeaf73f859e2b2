#include "engine/core/machine_stack.h"

#include <algorithm>
#include <sys/auxv.h>
#include <sys/resource.h>

namespace {

constexpr uintptr_t kMebibyte = 1 << 20;

// Real bytes for each nominal one. Without optimisation, and with sanitizers, frames are several times as big. clang,
// which builds the program to install optimised across its files, inlines more into the path of a handler's call and
// takes about three times the stack that g++'s build takes for each call, so that a script recurses as deep in both.
#if defined(__OPTIMIZE__) && !defined(__SANITIZE_ADDRESS__) && defined(__clang__)
constexpr uintptr_t kScale = 48;
#elif defined(__OPTIMIZE__) && !defined(__SANITIZE_ADDRESS__)
constexpr uintptr_t kScale = 16;
#else
constexpr uintptr_t kScale = 64;
#endif

// The system places no mapping within 128 MiB of the top of the stack, whatever the limit was when the process began.
// The thread sanitizer follows no more than 65,536 nested calls, and fails past them, so that a deep recursion must
// stop sooner there.
#ifdef __SANITIZE_THREAD__
constexpr uintptr_t kLargestStack = 4 * kMebibyte;
#else
constexpr uintptr_t kLargestStack = 112 * kMebibyte;
#endif

// Room for the code that runs between two tests, and for reporting the error.
constexpr uintptr_t kLargestMargin = 2 * kMebibyte;

uint32_t recursionLimit = 400000;

uintptr_t stackTop()
{
    // The executable's name is the first thing that the system puts on the stack.
    return getauxval(AT_EXECFN);
}

// It never moves; the run loop asks for the floor in every turn.
const uintptr_t topOfStack = stackTop();
uintptr_t stackBase = topOfStack;

uintptr_t stackSize()
{
    rlimit limit;
    return getrlimit(RLIMIT_STACK, &limit) == 0 ? std::min<uintptr_t>(limit.rlim_cur, kLargestStack) : kMebibyte;
}

uintptr_t realSize = stackSize();

uintptr_t margin()
{
    return std::min(realSize / 8, kLargestMargin);
}

uintptr_t machineFloor()
{
    return topOfStack - realSize + margin();
}

// Handlers stop a margin short of the real floor, so that the innermost one can still parse and evaluate.
uintptr_t recursionFloor()
{
    const uintptr_t allowed = std::min(recursionLimit * kScale, stackBase);
    return std::max(stackBase - allowed, machineFloor() + margin());
}

// The floors hold from the start, as they did before any setting changed them.
[[maybe_unused]] const bool floorsSet = [] {
    Vxmachinestackfloor = machineFloor();
    Vxrecursionfloor = recursionFloor();
    return true;
}();

} // namespace

void VxMachineStackEnlarge()
{
    rlimit limit;
    if (getrlimit(RLIMIT_STACK, &limit) != 0 || limit.rlim_cur >= kLargestStack)
        return;
    limit.rlim_cur = std::min<rlim_t>(kLargestStack, limit.rlim_max);
    if (setrlimit(RLIMIT_STACK, &limit) != 0)
        return;
    realSize = limit.rlim_cur;
    Vxmachinestackfloor = machineFloor();
    Vxrecursionfloor = recursionFloor();
}

void VxMachineStackRecordBase()
{
    stackBase = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
    Vxrecursionfloor = recursionFloor();
}

uint32_t VxMachineStackDepth()
{
    const auto here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
    return here < stackBase ? static_cast<uint32_t>((stackBase - here) / kScale) : 0;
}

uint32_t VxRecursionLimitGet()
{
    return recursionLimit;
}

void VxRecursionLimitSet(uint32_t limit)
{
    recursionLimit = limit;
    Vxrecursionfloor = recursionFloor();
}
