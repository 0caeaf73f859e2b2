// The engine-wide state that running handlers consult.

#pragma once

#include <bit>
#include <cstdint>

class VxExecutionContext;

// Everything that can call for work between two statements. The flags share one word, so that a statement pays a
// single test for all of them; use them by the names below.
struct alignas(8) VxStatementFlags {
    uint32_t deferredActions = 0;
    bool exitTop = false;
    bool trace = false;
    bool hasBreakpoints = false;
    bool signalled = false; // Set from the thread that takes signals, and read with atomic_ref.

    // Read as one word, and afresh each time it is asked: a loop that calls nothing must still see a signal.
    bool any() const
    {
        using Word [[gnu::may_alias]] = uint64_t;
        return __atomic_load_n(reinterpret_cast<const Word*>(this), __ATOMIC_RELAXED) != 0;
    }
};

inline constinit VxStatementFlags Vxstatementflags;

inline constexpr uint32_t& Vxdeferredactions = Vxstatementflags.deferredActions; // The actions that were requested.
inline constexpr bool& Vxexittop = Vxstatementflags.exitTop; // Every handler ends after its current statement.
inline constexpr bool& Vxtrace = Vxstatementflags.trace;
inline constexpr bool& Vxhasbreakpoints = Vxstatementflags.hasBreakpoints;

// What makes a call of a script's own handler go along the message path, or be watched, in one word, so that such a
// call tests all of them at once. Use them by the names that their owners give them (Vxdynamicpath,
// Vxmessagemessages, Vxhaswatchedvariables); the front script list keeps the first itself.
struct alignas(8) VxPathFlags {
    bool frontScripts = false; // The front script list has entries, live or removed.
    bool dynamicPath = false;
    bool messageMessages = false;
    bool hasWatchedVariables = false;
    bool unused[4] = {}; // Keep every byte of the word defined.

    bool any() const { return std::bit_cast<uint64_t>(*this) != 0; }
};

inline constinit VxPathFlags Vxpathflags;

class VxExecutionStackEntry;

// Where the running handlers stand.
struct VxRunState {
    // The context whose handler call is in progress.
    VxExecutionContext* currentContext = nullptr;
    // Below these addresses the machine stack is too deep for another handler call, or for any recursion
    // (core/machine_stack.h). The first stands between the two pointers that every call sets back as it ends, so that
    // the compiler does not join those stores into one wide store, from which the loads of the next call take their
    // values more slowly.
    uintptr_t recursionFloor = 0;
    // The innermost entry of the execution stack. Inside a handler, its context is the handler's caller.
    VxExecutionStackEntry* executionStack = nullptr;
    uintptr_t machineStackFloor = 0;
    int32_t tryLock = 0;        // The number of try statements in progress.
    bool messagePassed = false; // A handler has ended by passing its message.
    // How many waits are under way, one inside another.
    uint32_t waitDepth = 0;
};

inline constinit VxRunState Vxrun;

inline constexpr int32_t& Vxtrylock = Vxrun.tryLock;
inline constexpr bool& Vxmessagepassed = Vxrun.messagePassed;
inline constexpr VxExecutionContext*& Vxcurrentcontext = Vxrun.currentContext;
inline constexpr VxExecutionStackEntry*& Vxexecutionstack = Vxrun.executionStack;
inline constexpr uintptr_t& Vxrecursionfloor = Vxrun.recursionFloor;
inline constexpr uintptr_t& Vxmachinestackfloor = Vxrun.machineStackFloor;
inline constexpr uint32_t& Vxwaitdepth = Vxrun.waitDepth;

// Puts a context on the execution stack, which lists the callers of the running handler, for as long as it lives.
class VxExecutionStackEntry {
public:
    // Scripts see no more than this many entries, counted from the outermost.
    static constexpr uint32_t kListedDepth = 100;

    VxExecutionStackEntry(VxExecutionContext& context, uint32_t line, uint32_t column);
    VxExecutionStackEntry(const VxExecutionStackEntry&) = delete;
    VxExecutionStackEntry& operator=(const VxExecutionStackEntry&) = delete;
    ~VxExecutionStackEntry();

    VxExecutionContext& context;
    const uint32_t line;
    const uint32_t column;
    VxExecutionStackEntry* const outer;
};

inline VxExecutionStackEntry::VxExecutionStackEntry(VxExecutionContext& context, uint32_t line, uint32_t column)
    : context(context), line(line), column(column), outer(Vxexecutionstack)
{
    Vxexecutionstack = this;
}

inline VxExecutionStackEntry::~VxExecutionStackEntry()
{
    Vxexecutionstack = outer;
}
