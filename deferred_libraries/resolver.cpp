// Finds a deferred function on its first call, loading its library if no call has yet. A library that cannot be had
// ends the program, as it would have at its start had the library been linked.

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>

namespace {

struct DeferredFunction {
    uint8_t library;
    const char* name;
};

#include "deferred_libraries/trampolines.inc"

std::atomic<void*> handles[std::size(kLibraries)];

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "norvane: %s\n", what);
    std::abort();
}

void* handleOf(uint8_t library)
{
    void* handle = handles[library].load(std::memory_order_acquire);
    if (handle == nullptr) {
        // Two threads may both open it; the loader counts the second and gives back the same handle.
        handle = dlopen(kLibraries[library], RTLD_NOW | RTLD_GLOBAL);
        if (handle == nullptr)
            fail(dlerror());
        handles[library].store(handle, std::memory_order_release);
    }
    return handle;
}

} // namespace

extern "C" {

// One slot for each function, in the order of the table; the trampolines jump through them.
extern void* VxDeferredSlots[std::size(kFunctions)];

[[gnu::visibility("hidden")]] void* VxDeferredResolve(uint32_t number)
{
    const DeferredFunction& function = kFunctions[number];
    void* address = dlsym(handleOf(function.library), function.name);
    if (address == nullptr)
        fail(dlerror());
    // A slot is one aligned word, which the trampolines read whole; every thread stores the same address.
    std::atomic_ref(VxDeferredSlots[number]).store(address, std::memory_order_release);
    return address;
}
}
