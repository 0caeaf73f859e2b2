// What the last import of a HyperCard stack reported.

#include "engine/exec/context.h"
#include "engine/exec/property_table.h"
#include "engine/objects/hypercard/importer.h"
#include "foundation/string.h"

namespace {

void VxLegacyGetHcImportStat(VxExecutionContext&, VxOwnedString& text)
{
    text = VxStringFromNative(Vxhcimportstat);
}

constexpr VxPropertyInfo kRows[] = {
    property<&VxLegacyGetHcImportStat>(VxPropertyId::HcImportStat),
};

const VxPropertyRegistration kRegistration(Vxglobalproperties, kRows);

} // namespace
