// One frame of each transition filter halfway through, over a window-sized area. A frame that takes longer lowers the
// number of frames that an effect shows, never its length.

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

#include "graphics/transitions.h"

namespace {

constexpr uint32_t kWidth = 1280, kHeight = 1024;

void transitionFrame(benchmark::State& state, std::string_view name)
{
    std::vector<uint32_t> before(size_t{kWidth} * kHeight), after(before.size()), out(before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        before[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
        after[i] = 0xFF000000u | static_cast<uint32_t>(i * 40503u);
    }
    const auto raster = [](std::vector<uint32_t>& pixels) {
        return VxGRaster{VxGRasterFormat::Opaque, kWidth, kHeight, kWidth * 4, pixels.data()};
    };
    const VxGTransitionFilter& filter = *VxGTransitionFind(name);
    const std::vector<VxGTransitionValue> values = VxGTransitionDefaults(filter);
    for ([[maybe_unused]] auto _ : state)
        benchmark::DoNotOptimize(VxGTransitionRender(filter, values, raster(before), raster(after), 0.5f, raster(out)));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kWidth * kHeight);
}

const bool registered = [] {
    for (const std::string_view name : VxGTransitionNames())
        benchmark::RegisterBenchmark(("Transition/" + std::string(name)).c_str(), transitionFrame, name)
            ->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace
