// What the mouse is doing now: moving or resizing controls, selecting text in a field, drawing a graphic, or dragging
// and dropping. Only one gesture runs at a time.
//
// The dispatcher owns this state and forgets it with the objects; the handles read null once their objects are
// deleted. The engine's names of the single values are references into it.

#pragma once

#include "engine/core/defined_above/object_handle.h"
#include "engine/core/util/geometry.h"

#include <cstdint>
#include <optional>

class VxGraphic;

enum class VxDragAction : uint8_t { None = 0, Move = 1, Copy = 2, Link = 4 };

// How the mouse is selecting in whichever field it pressed.
struct VxSelectGestureFlags {
    bool extend = false;
    bool words = false;
    bool lines = false;
    bool replace = true; // A press in a list replaces its hilite, unless it toggles a line.
};

struct VxDragState {
    VxObjectHandle source;                                               // The object that the drag began in.
    VxObjectHandle target;                                               // The one that it is over.
    VxDragAction action = VxDragAction::None;                            // What a drop would do just now.
    uint32_t allowedActions = static_cast<uint32_t>(VxDragAction::Copy); // That the source permits, as a set.
    uint32_t imageId = 0;                                                // The image that the drag shows,
    VxPoint imageOffset{};                                               // with the pointer at this offset within it.
};

struct VxGestureState {
    // Where the pointer lies against the edges that an edit drags, and the shape that a shift-resize keeps. The aspect
    // is absent when the control had no width or no height.
    int16_t editOffsetX = 0;
    int16_t editOffsetY = 0;
    std::optional<double> editAspect;
    VxSelectGestureFlags textSelection;
    VxHandleOf<VxGraphic> drawingGraphic; // The graphic whose points the mouse is drawing, if any.
    VxDragState drag;
};

extern VxGestureState Vxgesture; // Defined in the file of this stem, which alone registers its destructor.

inline constexpr int16_t& Vxgesturexoffset = Vxgesture.editOffsetX;
inline constexpr int16_t& Vxgestureyoffset = Vxgesture.editOffsetY;
inline constexpr std::optional<double>& Vxgestureaspect = Vxgesture.editAspect;
inline constexpr VxSelectGestureFlags& Vxselectgesture = Vxgesture.textSelection;
inline constexpr VxHandleOf<VxGraphic>& Vxdrawinggraphic = Vxgesture.drawingGraphic;
inline constexpr VxObjectHandle& Vxdragsource = Vxgesture.drag.source;
inline constexpr VxObjectHandle& Vxdragtarget = Vxgesture.drag.target;
inline constexpr VxDragAction& Vxdragaction = Vxgesture.drag.action;
inline constexpr uint32_t& Vxallowabledragactions = Vxgesture.drag.allowedActions;
inline constexpr uint32_t& Vxdragimage = Vxgesture.drag.imageId;
inline constexpr VxPoint& Vxdragimageoffset = Vxgesture.drag.imageOffset;
