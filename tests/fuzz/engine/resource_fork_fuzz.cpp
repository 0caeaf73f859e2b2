// The input is an AppleDouble file. Resources that can be read and written again must come back the same.

#include "engine/system/resources/resource_fork.h"
#include "engine/system/resources/resource_map.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (const auto& entry : VxAppleDoubleParse({data, size}).value_or(std::vector<VxAppleDoubleEntry>())) {
        const std::optional<VxResources> resources = VxResourcesParse(entry.contents);
        if (!resources)
            continue;
        const auto fork = VxResourcesFormat(*resources);
        if (!fork)
            continue;
        const std::optional<VxResources> again = VxResourcesParse(*fork);
        if (!again || again->size() != resources->size() || VxResourcesFormat(*again) != fork)
            std::abort();
    }
    return 0;
}
