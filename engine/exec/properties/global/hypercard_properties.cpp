// What the last import of a HyperCard stack reported.

#include "engine/core/properties/property_table.h"
#include "engine/exec/context.h"
#include "engine/objects/hypercard/importer.h"
#include "foundation/string.h"

namespace {

void VxLegacyGetHcImportStat(VxExecutionContext&, VxOwnedString& text)
{
    text = VxStringFromNative(Vxhcimportstat);
}

// A script may leave its own text there; the next import starts afresh.
void VxLegacySetHcImportStat(VxExecutionContext&, VxStringRef text)
{
    Vxhcimportstat = VxStringConvertToNative(text);
}

constexpr VxPropertyInfo kRows[] = {
    property<&VxLegacyGetHcImportStat, &VxLegacySetHcImportStat>(VxPropertyId::HcImportStat),
};

const VxPropertyRegistration kRegistration(Vxglobalproperties, kRows);

} // namespace

VX_PROPERTY_HOME_ROWS(HyperCard, kRows);
