// Reads any bytes as a module and links it. Nothing is run.

#include <algorithm>
#include <cstdlib>

#include "foundation/foundation.h"
#include "vm/library.h"
#include "vm/loaded_module.h"

namespace {

// Linking calls the function that a foreign type names, whatever it is.
bool namesOnlyTypeGetters(const VxScriptModuleRecord& module)
{
    return std::ranges::all_of(module.types, [](const VxScriptTypeRecord& type) {
        const auto* foreign = std::get_if<VxScriptForeignTypeRecord>(&type);
        const std::string name = foreign != nullptr ? VxStringConvertToUTF8(foreign->binding).c_str() : "VxAnyTypeInfo";
        return name.starts_with("Vx") && name.ends_with("TypeInfo");
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t count)
{
    static const bool isStarted = VxInitialize() && VxScriptInitialize() && VxModulesInitialize();
    VxOwnedStream input, output;
    if (!isStarted || !VxMemoryInputStreamCreate(bytes, count, input.out()) ||
        !VxMemoryOutputStreamCreate(output.out()))
        std::abort();

    VxScriptModuleRef module;
    if (!VxScriptCreateModuleFromStream(input, module) || !namesOnlyTypeGetters(module->record))
        return 0;
    if (!VxScriptEnsureModuleIsUsable(*module) && !VxErrorIsPending())
        std::abort(); // A refusal must say why.
    std::ignore = VxScriptWriteInterfaceOfModule(*module, output);
    return 0;
}
