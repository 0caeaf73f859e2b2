// The properties of cards and groups that list controls, one to a line.

#include "engine/core/properties/property_table.h"
#include "engine/exec/joined_text.h"
#include "engine/objects/card.h"
#include "engine/objects/group.h"

namespace {

// Builds the text of the properties that name the controls of a card or group. Each property is
// one instantiation of getList, which fixes what is selected and whether ids or names are written.
// It walks the container's direct controls and hands each to list, which adds a line if the
// control qualifies and goes deeper only for All.
enum class Selection : uint8_t {
    All, // Each group is followed by what it holds.
    Children,
    Groups,
    Backgrounds,
    SharedGroups,
};
using enum Selection;

// The group is null for a control that is not one, which rules it out of the three group
// selections. All and Children take the default and accept every control.
bool isListed(const VxGroup* group, Selection selection)
{
    switch (selection) {
    case Groups: return group != nullptr;
    case Backgrounds: return group && group->isBackground();
    case SharedGroups: return group && group->isShared();
    default: return true;
    }
}

void list(VxControl& control, Selection selection, VxNameForm form, VxJoinedText& lines)
{
    const VxGroup* group = VxAsGroup(&control);
    if (isListed(group, selection))
        lines.add(control.getNameForm(form));
    // The group's own line is already added, so a group g holding a and b gives g, a, b. The other
    // selections stop here, so a group nested in another does not appear in GroupIds or
    // BackgroundIds.
    if (group && selection == All) {
        for (VxControl& child : group->getControls())
            list(child, selection, form, lines);
    }
}

template<Selection selection, VxNameForm form>
VxOwnedString getList(VxExecutionContext& context, VxObject& container)
{
    VxJoinedText lines('\n');
    if (const VxGroup* group = VxAsGroup(&container)) {
        for (VxControl& child : group->getControls())
            list(child, selection, form, lines);
    } else {
        // Anything that is not a group is taken to be a card without a check, so these rows may be
        // registered only for those two kinds.
        for (VxControl* control : static_cast<VxCard&>(container).getControls())
            list(*control, selection, form, lines);
    }
    VxOwnedString text;
    lines.finish(context, text);
    return text;
}

constexpr VxPropertyInfo kRows[] = {
    property<&getList<All, VxNameForm::ShortId>>(VxPropertyId::ControlIds),
    property<&getList<All, VxNameForm::ShortName>>(VxPropertyId::ControlNames),
    property<&getList<Children, VxNameForm::ShortId>>(VxPropertyId::ChildControlIds),
    property<&getList<Children, VxNameForm::ShortName>>(VxPropertyId::ChildControlNames),
};

constexpr VxPropertyInfo kGroupsOfCardRows[] = {
    property<&getList<Groups, VxNameForm::ShortId>>(VxPropertyId::GroupIds),
    property<&getList<Groups, VxNameForm::ShortName>>(VxPropertyId::GroupNames),
    property<&getList<Backgrounds, VxNameForm::ShortId>>(VxPropertyId::BackgroundIds),
    property<&getList<Backgrounds, VxNameForm::ShortName>>(VxPropertyId::BackgroundNames),
    property<&getList<SharedGroups, VxNameForm::ShortId>>(VxPropertyId::SharedGroupIds),
    property<&getList<SharedGroups, VxNameForm::ShortName>>(VxPropertyId::SharedGroupNames),
};

const VxPropertyRegistration kOfCards(Vxcardproperties, kRows);
const VxPropertyRegistration kOfGroups(Vxgroupproperties, kRows);
// Registered for cards alone; a group has no list of its nested groups.
const VxPropertyRegistration kGroupsOfCards(Vxcardproperties, kGroupsOfCardRows);

} // namespace

VX_PROPERTY_HOME_ROWS(ControlLists, kRows, kGroupsOfCardRows);
