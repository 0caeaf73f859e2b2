// The clock with an adjective before it: `the long seconds` and its kin keep their fractions.

#include "engine/exec/exec_value.h"
#include "engine/script/chunks/adjective_forms.h"
#include "engine/script/property_id.h"
#include "engine/system/system.h"

#include <cmath>

namespace {

template<int unitsPerSecond>
void evalClock(VxExecutionContext&, VxAdjectives adjectives, VxExecValue& result)
{
    const double time = VxSystemGetCurrentTime() * unitsPerSecond;
    result.setDouble(adjectives.code == static_cast<uint32_t>(VxPropertyId::Long) ? time : std::floor(time));
}

const VxAdjectiveFormTable kForms{
    {VxFunctionId::Milliseconds, evalClock<1000>},
    {VxFunctionId::Seconds, evalClock<1>},
    {VxFunctionId::Ticks, evalClock<60>},
};

} // namespace
