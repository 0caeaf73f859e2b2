/*
 * Builds and tears down what the object model shares. The deletion pools come first, then the
 * templates, the dispatcher and the tooltip, which the dispatcher owns as an object. The memory of
 * those last two is held here, and the global pointers only name them.
 */
#include "engine/objects/object_globals.h"

#include "engine/core/engine_state.h"
#include "engine/core/util/scoped_value.h"
#include "engine/objects/card.h"
#include "engine/objects/deletion_pool.h"
#include "engine/objects/dispatcher.h"
#include "engine/objects/group.h"
#include "engine/objects/stack/stack.h"
#include "engine/objects/stack/tooltip.h"
#include "engine/objects/templates.h"

// Constant initialization makes the header's references usable by the template constants below.
constinit VxObjectModelState Vxobjectmodel;

namespace {

const VxObjectTemplate kStackTemplate{VxObjectType::Stack, Vxtemplatestack};
const VxObjectTemplate kCardTemplate{VxObjectType::Card, Vxtemplatecard};
const VxObjectTemplate kGroupTemplate{VxObjectType::Group, Vxtemplategroup};

std::unique_ptr<VxStackDispatcher> dispatcher;
std::unique_ptr<VxTooltip> tooltip;

} // namespace

void VxObjectModelInitialize()
{
    VxDeletionPoolInitialize();
    VxObjectTemplate::makeAll();
    dispatcher = std::make_unique<VxStackDispatcher>();
    Vxdispatcher = dispatcher.get();
    Vxdispatcher->open();
    tooltip = std::make_unique<VxTooltip>();
    tooltip->setOwner(Vxdispatcher);
    Vxtooltip = tooltip.get();
    Vxdispatcher->addPopupStack(*Vxtooltip);
}

void VxObjectModelFinalize()
{
    const VxScopedValue lock(Vxlockmessages, true);
    if (Vxtooltip) {
        // The tooltip leaves the dispatcher's popups before it is destroyed, so no pointer to it
        // stays behind.
        Vxdispatcher->removePopupStack(*Vxtooltip);
        Vxtooltip = nullptr;
        tooltip.reset();
    }
    VxDeletionPoolFinalize();
    dispatcher.reset();
    Vxdispatcher = nullptr;
    Vxfocus = {};
    Vxmenus = {};
    Vxgesture = {};
    VxObjectTemplate::destroyAll();
}

VxDefaultStackScope::VxDefaultStackScope(VxStack* stack) : m_saved(Vxdefaultstack)
{
    Vxdefaultstack = stack;
}

VxDefaultStackScope::~VxDefaultStackScope()
{
    // A scope entered with no default stack also ends with the base one.
    Vxdefaultstack = m_saved ? m_saved.get() : Vxbasedefaultstack;
}
