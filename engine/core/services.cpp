/*
 * Collects start-up and shut-down callbacks as step objects are constructed, and runs those of one
 * stage on request. Constructing a step only appends to a list; runStage scans that whole list, so
 * the order of the stages rests with the caller.
 */
#include "engine/core/services.h"

#include <vector>

namespace {

template<typename Stage, typename Result>
struct Step {
    Stage stage;
    Result (*run)();
};

// Constant-initialised, so that steps can register during static initialisation in any order.
constinit std::vector<Step<VxStartupStage, bool>> startupSteps;
constinit std::vector<Step<VxShutdownStage, void>> shutdownSteps;

} // namespace

VxStartupStep::VxStartupStep(VxStartupStage stage, bool (*step)())
{
    startupSteps.push_back({stage, step});
}

bool VxStartupStep::runStage(VxStartupStage stage)
{
    // The first failure ends the stage: later steps are not run, and earlier ones are not undone.
    for (const auto& step : startupSteps) {
        if (step.stage == stage && !step.run())
            return false;
    }
    return true;
}

VxShutdownStep::VxShutdownStep(VxShutdownStage stage, void (*step)())
{
    shutdownSteps.push_back({stage, step});
}

void VxShutdownStep::runStage(VxShutdownStage stage)
{
    for (const auto& step : shutdownSteps) {
        if (step.stage == stage)
            step.run();
    }
}
