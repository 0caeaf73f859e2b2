/*
 * Loads the JavaScript module on request and hands its new environment to the caller, or null
 * without it.
 */
#include "platform/script_environment.h"

#include "platform/loadable_module.h"

std::unique_ptr<VxScriptEnvironment> VxJavaScriptEnvironmentCreate()
{
    std::string reason;
    auto* create = VxLoadableModuleOpen<VxScriptEnvironmentFactory>("javascript", "VxJavaScriptModuleCreate", reason);
    return std::unique_ptr<VxScriptEnvironment>(create ? create() : nullptr);
}
