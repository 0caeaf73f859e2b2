// The objects that the whole engine shares. A pointer here never names a destroyed object: destructors clear it.

#pragma once

#include "engine/core/object_handle.h"
#include "engine/objects/current_controls.h"
#include "engine/objects/gesture_state.h"
#include "engine/objects/menu_state.h"

#include <cstdint>
#include <memory>

class VxCard;
class VxControl;
class VxGroup;
class VxStack;
class VxStackDispatcher;

extern VxStackDispatcher* Vxdispatcher;

// Where unqualified object references lead, and what that returns to after each pass of the run loop.
extern VxStack* Vxdefaultstack;
extern VxStack* Vxbasedefaultstack;

extern VxStack* Vxtopstack;
extern uint32_t Vxiconifiedstacks;

// New objects are copies of these. Templates have no owner.
extern std::unique_ptr<VxStack> Vxtemplatestack;
extern std::unique_ptr<VxCard> Vxtemplatecard;
extern std::unique_ptr<VxGroup> Vxtemplategroup;

// Makes the deletion pools, the templates and the dispatcher.
void VxObjectModelInitialize();
// Destroys every object. Open stacks should have been closed first, while scripts could still run.
void VxObjectModelFinalize();

// Sets the default stack for a scope. If the earlier one is deleted meanwhile, the base default stack takes its place.
class VxDefaultStackScope {
public:
    explicit VxDefaultStackScope(VxStack* stack);
    ~VxDefaultStackScope();
    VxDefaultStackScope(const VxDefaultStackScope&) = delete;
    VxDefaultStackScope& operator=(const VxDefaultStackScope&) = delete;

private:
    VxHandleOf<VxStack> m_saved;
};
