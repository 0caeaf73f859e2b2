/*
 * Brings the library's modules up and down from one table of start and stop functions.
 * VxInitialize walks it from the top and VxFinalize from the bottom, so that a module stops while
 * those above it, which it may use, are still up. A new module's row goes below the rows of all it
 * needs.
 */
#include "foundation/library.h"

#include <algorithm>
#include <iterator>

#include "foundation/core/kinds.h"
#include "foundation/stream.h"
#include "foundation/string/string_kind.h"

namespace {

struct Module {
    bool (*start)();
    void (*stop)();
};

// Each may use those above it.
constexpr Module kModules[] = {
    {VxValueModuleInitialize, VxValueModuleFinalize},
    {VxStringModuleInitialize, VxStringModuleFinalize},
    {VxNameModuleInitialize, VxNameModuleFinalize},
    {VxErrorModuleInitialize, VxErrorModuleFinalize},
    {VxTypeInfoModuleInitialize, VxTypeInfoModuleFinalize},
    {VxForeignModuleInitialize, VxForeignModuleFinalize},
    {VxNumberModuleInitialize, VxNumberModuleFinalize},
    {VxArrayModuleInitialize, VxArrayModuleFinalize},
    {VxListModuleInitialize, VxListModuleFinalize},
    {VxSetModuleInitialize, VxSetModuleFinalize},
    {VxDataModuleInitialize, VxDataModuleFinalize},
    {VxLocaleInitialize, VxLocaleFinalize},
    {VxProperListModuleInitialize, VxProperListModuleFinalize},
    {VxStreamsInitialize, VxStreamsFinalize},
};

} // namespace

bool VxInitialize()
{
    // The first start that returns false ends the walk, and the modules after it are not started.
    return std::ranges::all_of(kModules, [](const Module& module) { return module.start(); });
}

void VxFinalize()
{
    std::for_each(std::rbegin(kModules), std::rend(kModules), [](const Module& module) { module.stop(); });
}
