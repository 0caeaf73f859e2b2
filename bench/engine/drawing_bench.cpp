// Compositing a layer in software.

#include <benchmark/benchmark.h>

#include "engine/drawing/ink.h"

#include <vector>

namespace {

constexpr uint32_t kSide = 256;

template<VxInkMode Ink>
void combineTile(benchmark::State& state)
{
    std::vector<uint32_t> source(kSide * kSide, 0x80402010), destination(kSide * kSide, 0xFF808080);
    for ([[maybe_unused]] auto _ : state) {
        // Strides are in bytes: 256 * 4 = 1024 for a row. The destination is not refilled between
        // passes, so each pass combines onto what the last one left.
        kVxInkCombiners[static_cast<size_t>(Ink)](destination.data(), kSide * 4, source.data(), kSide * 4, kSide, kSide,
                                                  static_cast<uint8_t>(state.range(0)));
        // Keeps the compiler from dropping writes that nothing here reads.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}

} // namespace

BENCHMARK(combineTile<VxInkMode::SrcCopy>)->Arg(255)->Arg(128);
BENCHMARK(combineTile<VxInkMode::SrcXor>)->Arg(255);
BENCHMARK(combineTile<VxInkMode::BlendMultiply>)->Arg(255);
