// The cost per turn of a module's loop, at two sizes, and what the machine adds to the start of a program.

#include <benchmark/benchmark.h>

#include "foundation/foundation.h"
#include "vm/building/module_writer.h"
#include "vm/builtin_module.h"
#include "vm/instance.h"
#include "vm/library.h"

namespace {

using Code = VxScriptCodeWriter;

struct Machine {
    Machine() { std::ignore = VxScriptInitialize() && VxModulesInitialize(); }
    ~Machine()
    {
        VxModulesFinalize();
        VxScriptFinalize();
    }
};

// One iteration both builds and destroys a machine, so the time covers finalizing as well as
// initializing.
void startUp(benchmark::State& state)
{
    for ([[maybe_unused]] auto _ : state)
        const Machine machine;
}

// Built-in modules are written and read on first use: this is the cost of using every one of them.
void firstUseOfEveryModule(benchmark::State& state)
{
    // A new machine in each iteration makes every module unused again. The time therefore includes
    // one start and stop, which startUp measures by itself.
    for ([[maybe_unused]] auto _ : state) {
        const Machine machine;
        for (uint8_t id = 0; id < static_cast<uint8_t>(VxBuiltinModuleId::Count); ++id) {
            const std::string name(VxBuiltinModuleGetName(static_cast<VxBuiltinModuleId>(id)));
            benchmark::DoNotOptimize(VxScriptLookupModule(VxNameInternLiteral(name.c_str())));
        }
    }
}

// Calls the handler with the operands and then the target, over and over.
void loop(benchmark::State& state, const char* handler, std::vector<VxValueRef> (*makeArguments)())
{
    // The machine, the module and its instance are made once, ahead of the timed loop, so only the
    // calls of Run are measured.
    const Machine machine;
    VxScriptModuleWriter writer(VxScriptModuleKind::Library, "loop",
                                {"com.norvane.arithmetic", "com.norvane.list", "com.norvane.string"});
    writer.handler("Run", {}, "nothing", [&](Code& code) {
        Code::Registers arguments;
        for (const VxValueRef argument : makeArguments())
            arguments.push_back(code.constant(argument));
        // The number of turns is written into the module as a constant, so each size of the
        // benchmark builds a module of its own.
        const auto count = code.number(static_cast<int32_t>(state.range(0)));
        // The argument registers are made before the loop and passed again at each turn, which
        // lets the target, the last of them, carry over from one turn to the next.
        code.repeatWhile([&] { return code.call("RepeatCounted", {count}); }, [&] { code.call(handler, arguments); });
    });
    VxScriptModuleRef module;
    VxScriptInstanceRef instance;
    if (!writer.load(module) || !VxScriptEnsureModuleIsUsable(*module) ||
        !VxScriptCreateInstanceOfModule(*module, instance))
        return state.SkipWithError("the module is not usable");

    for ([[maybe_unused]] auto _ : state) {
        if (VxOwnedValue result; !VxScriptCallHandlerOfInstance(*instance, VxNAME("Run"), {}, result))
            state.SkipWithError("the handler failed");
    }
    using benchmark::Counter;
    // The rate is turns per second over all iterations, and inverting it gives seconds per turn: a
    // Run of 1,000,000 turns that takes 20 ms shows as 20 ns.
    state.counters["per_turn"] = Counter(state.range(0), Counter::kIsIterationInvariantRate | Counter::kInvert);
}

using Values = std::vector<VxValueRef>;

BENCHMARK(startUp);
BENCHMARK(firstUseOfEveryModule)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(loop, add, "VxArithmeticExecAddNumberToNumber", [] {
    return Values{kVxOne, kVxZero};
})->Arg(1'000'000);
// With two sizes, a cost per turn that grew with the length of the target would show as a higher
// per_turn at 1,000,000 than at 10,000.
BENCHMARK_CAPTURE(loop, push, "VxListExecPushSingleElementOnto",
                  [] {
                      return Values{kVxOne, kVxFalse, kVxEmptyProperList};
                  })
    ->Arg(10'000)
    ->Arg(1'000'000);
BENCHMARK_CAPTURE(loop, append, "VxStringExecPutStringAfter",
                  [] {
                      return Values{kVxTrueString, kVxEmptyString};
                  })
    ->Arg(10'000)
    ->Arg(1'000'000);

} // namespace
