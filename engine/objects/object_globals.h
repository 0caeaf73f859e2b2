// The objects that the whole engine shares. A pointer here never names a destroyed object: destructors clear it.

#pragma once

#include "engine/core/defined_above/object_handle.h"
#include "engine/objects/current_controls.h"
#include "engine/objects/gesture_state.h"
#include "engine/objects/menu_state.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class VxCard;
class VxControl;
class VxGroup;
class VxStack;
class VxStackDispatcher;

// Made and emptied with the object model, below; the engine's names of its parts are references into it.
struct VxObjectModelState {
    VxStackDispatcher* dispatcher = nullptr;

    // Where unqualified object references lead, and what that returns to after each pass of the run loop.
    VxStack* defaultStack = nullptr;
    VxStack* baseDefaultStack = nullptr;

    VxStack* topStack = nullptr;
    uint32_t iconifiedStacks = 0;

    // Moved on by every change that could let a message find a handler on an object's message path where it found
    // none, or give the walk along the path something to do on its way: scripts, behaviours, owners, the references
    // of cards, objects opened or closed, windows, plug-ins, and the front scripts, back scripts and libraries in
    // use. Together with VxControlCounts' generation, it tells whether such a finding still holds.
    uint64_t messagePathGeneration = 0;

    // How many indexes of controls' bounds the cards hold, copies included (VxCardSpatialIndex).
    size_t cardSpatialIndexes = 0;

    // New objects are copies of these. Templates have no owner.
    std::unique_ptr<VxStack> templateStack;
    std::unique_ptr<VxCard> templateCard;
    std::unique_ptr<VxGroup> templateGroup;
};

// Defined where the classes of the templates are complete.
extern VxObjectModelState Vxobjectmodel;

inline constexpr VxStackDispatcher*& Vxdispatcher = Vxobjectmodel.dispatcher;
inline constexpr VxStack*& Vxdefaultstack = Vxobjectmodel.defaultStack;
inline constexpr VxStack*& Vxbasedefaultstack = Vxobjectmodel.baseDefaultStack;
inline constexpr VxStack*& Vxtopstack = Vxobjectmodel.topStack;
inline constexpr uint64_t& Vxmessagepathgeneration = Vxobjectmodel.messagePathGeneration;
inline constexpr uint32_t& Vxiconifiedstacks = Vxobjectmodel.iconifiedStacks;
inline constexpr std::unique_ptr<VxStack>& Vxtemplatestack = Vxobjectmodel.templateStack;
inline constexpr std::unique_ptr<VxCard>& Vxtemplatecard = Vxobjectmodel.templateCard;
inline constexpr std::unique_ptr<VxGroup>& Vxtemplategroup = Vxobjectmodel.templateGroup;

inline void VxNoteMessagePathChange()
{
    ++Vxmessagepathgeneration;
}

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
