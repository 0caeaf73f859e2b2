// Making, saving and loading a card of many controls, and finding each by its id. The rate should not fall with size.

#include <benchmark/benchmark.h>

#include "engine/objects/card.h"
#include "engine/objects/dispatcher.h"
#include "engine/objects/files/stack_file.h"
#include "engine/objects/group.h"
#include "engine/objects/stack/stack.h"
#include "engine/program/startup.h"
#include "engine/system/memory_file.h"
#include "foundation/string.h"
#include "foundation/system/system.h"

namespace {

// Setup is called for each benchmark and argument, so the engine is opened only the first time and
// closed once, when the process exits.
void openEngine(const benchmark::State&)
{
    if (Vxdispatcher)
        return;
    const VxOwnedString arguments[] = {VxStringFromUTF8("norvane"), VxStringFromUTF8("-u")};
    if (!VxSInitialize() || !VxEngineOpen(arguments, {}))
        std::abort();
    // The stacks made and loaded below are given this one as their owner, so it has to exist
    // before any benchmark runs.
    Vxdefaultstack = Vxbasedefaultstack = &Vxdispatcher->addMainStack(std::make_unique<VxStack>());
    std::atexit([] { VxEngineClose(); });
}

std::unique_ptr<VxStack> makeStack(int64_t controls)
{
    auto stack = std::make_unique<VxStack>();
    stack->setOwner(Vxdefaultstack);
    for (; controls > 0; --controls) {
        auto control = std::make_unique<VxGroup>();
        // The card is set as owner first because `attachNew` is given only the control, not where
        // to put it.
        control->setOwner(&stack->ensureCurrentCard());
        control->replaceScriptText(VxSTR("-- A comment."));
        VxControl::attachNew(std::move(control), VxPlacement::None, false);
    }
    return stack;
}

void save(VxStack& stack, VxFileHandle& file)
{
    if (VxStackFileWrite(file, stack, VxFormatVersion::Newest) != VxIOStatus::Normal)
        std::abort();
}

void createControls(benchmark::State& state)
{
    // The stack returned is dropped at once, so the time includes destroying it.
    for ([[maybe_unused]] auto _ : state)
        makeStack(state.range());
    state.SetItemsProcessed(state.iterations() * state.range());
}

void saveControls(benchmark::State& state)
{
    const std::unique_ptr<VxStack> stack = makeStack(state.range());
    for ([[maybe_unused]] auto _ : state) {
        // A new file for each pass, so that every save starts from an empty one.
        VxMemoryFileHandle file;
        save(*stack, file);
    }
    state.SetItemsProcessed(state.iterations() * state.range());
}

void loadAndFindControls(benchmark::State& state)
{
    VxMemoryFileHandle saved;
    // The stack lives only until it is saved. The loop works from the bytes alone.
    save(*makeStack(state.range()), saved);
    for ([[maybe_unused]] auto _ : state) {
        VxMemoryFileHandle file(saved.bytes().data(), saved.bytes().size());
        // The header is read first, as an argument of the call, which moves the same handle on to
        // what follows and gives the version to read it as.
        const auto stack = VxStackFileRead(file, VxStackFileReadHeader(file).version, *Vxdefaultstack);
        VxCard& card = stack->ensureCurrentCard();
        // This relies on the ids running without gaps from the one after the card's up to the
        // stack's own, since each object found is used directly. The stack holds nothing but
        // groups besides its card, so one type is enough.
        for (uint32_t id = card.getId() + 1; id <= stack->getId(); ++id)
            benchmark::DoNotOptimize(card.getObjectById(id, VxObjectType::Group)->getRect().width + 0);
    }
    state.SetItemsProcessed(state.iterations() * state.range());
}

BENCHMARK(createControls)->Setup(openEngine)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(saveControls)->Setup(openEngine)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(loadAndFindControls)->Setup(openEngine)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace
