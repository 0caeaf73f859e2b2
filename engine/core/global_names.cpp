#include "engine/core/global_names.h"

namespace VxNames {
#define VX_NAME(identifier, text) VxNameRef identifier;
#include "engine/core/global_names.def"
#undef VX_NAME
} // namespace VxNames

namespace {

constexpr struct {
    VxNameRef* global;
    const char* text;
} kGlobalNames[] = {
#define VX_NAME(identifier, text) {&VxNames::identifier, text},
#include "engine/core/global_names.def"
#undef VX_NAME
};

} // namespace

void VxGlobalNamesInitialize()
{
    for (const auto& [global, text] : kGlobalNames)
        *global = VxNameInternLiteral(text);
}
