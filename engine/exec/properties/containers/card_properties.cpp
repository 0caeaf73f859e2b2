// The properties of a card, and those of other objects that a card does not have or cannot change.

#include "engine/exec/context.h"
#include "engine/exec/properties/containers/container_rows.h"
#include "engine/exec/properties/property_access.h"
#include "engine/objects/card.h"
#include "engine/objects/properties/flag_accessors.h"

namespace {

// Serves a card's properties from three sets of rows registered in Vxcardproperties: its own flags
// and default button, the formatted-size rows it has in common with groups, and geometry rows that
// can only be read. The geometry getters hold no card logic; they pass the read on to the matching
// row of Vxobjectproperties.
VxOwnedString getDefaultButton(const VxCard& card)
{
    return card.getDefaultButton() ? card.getDefaultButton()->getLongId() : nullptr;
}

using enum VxPropertyId;

constexpr VxPropertyInfo kRows[] = {
    flagProperty<VxCardFlags::CantDelete>(CantDelete),
    flagProperty<VxCardFlags::DontSearch>(DontSearch),
    flagProperty<VxCardFlags::Marked>(Mark),
    property<&getDefaultButton>(DefaultButton),
    withdrawn(Visible),
    withdrawn(Invisible),
    withdrawn(Enabled),
    withdrawn(Disabled),
    withdrawn(TraversalOn),
    withdrawn(Shadow),
    withdrawn(LockLocation),
    withdrawn(Tooltip),
    withdrawn(UnicodeTooltip),
};

// A card has the size of its window.
template<VxPropertyId id, bool effective>
constexpr VxPropertyInfo readOnly()
{
    // The id and the form are template arguments, so the lambda captures nothing. The result of
    // find is dereferenced unchecked: an id may be listed below only if the object table has a row
    // for it in both forms.
    const auto get = [](VxValueContext& context, const void*, const VxPropertyTarget& target, VxExecValue& value) {
        // Rows run with an execution context (property_access.h).
        VxExecFetchProperty(static_cast<VxExecutionContext&>(context), *Vxobjectproperties.find(id, effective, false),
                            target, value);
    };
    return {.id = id, .form = effective ? VxPropertyForm::Effective : VxPropertyForm::Plain, .getter = get};
}

// Each id yields a plain and an effective row, so the eleven ids used below become 22 rows.
template<VxPropertyId... ids>
constexpr VxPropertyInfo kReadOnlyRows[] = {readOnly<ids, false>()..., readOnly<ids, true>()...};

const VxPropertyRegistration kRegistration(Vxcardproperties, kRows);
const VxPropertyRegistration kAsContainer(Vxcardproperties, VxContainerRows<VxCard>::kRows);
const VxPropertyRegistration kGeometry(
    Vxcardproperties,
    kReadOnlyRows<Rectangle, Width, Height, Left, Right, Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight>);

} // namespace

VX_PROPERTY_HOME_ROWS(
    Card, kRows, VxContainerRows<VxCard>::kRows,
    kReadOnlyRows<Rectangle, Width, Height, Left, Right, Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight>);
