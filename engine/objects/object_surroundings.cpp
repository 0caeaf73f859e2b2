// How an object keeps in step with what is around it: its group, the mouse, a platform view, the images that it uses.

#include "engine/core/input_state.h"
#include "engine/objects/card.h"
#include "engine/objects/group.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/parent_script.h"
#include "engine/objects/stack/stack.h"
#include "platform/native_layer.h"

namespace {

// Expects the visible flag to be changed already. An object just shown matters if the mouse is
// within its rectangle; one just hidden matters if the card still has it, or something inside it,
// as the control under the mouse.
bool concernsMouse(const VxObject& object)
{
    if (!object.isOpen() || object.getStack() != Vxmousestack)
        return false;
    if (object.isVisible(false))
        return VxUtilRectContainsPoint(object.getRect(), Vxmousex, Vxmousey);
    const VxControl* underMouse = object.getCard()->getMouseControl();
    return underMouse && object.isSelfOrInside(*underMouse);
}

// Asks the stack of each behaviour of the object and of its owners, up to the object's stack.
template<typename Find>
VxControl* findInBehaviorStacks(const VxObject& start, Find find)
{
    // The outer loop climbs the owners and ends after the stack. The inner one follows the
    // behaviours of each, including a behaviour's own behaviour, so the nearest object's
    // behaviours are asked first.
    for (const VxObject* object = &start; object; object = object->isStack() ? nullptr : object->getOwner()) {
        for (const VxObject* user = object; user->getParentScript() && user->getParentScript()->getObject();) {
            user = user->getParentScript()->getObject();
            if (VxControl* found = find(*user->getStack()))
                return found;
        }
    }
    return nullptr;
}

} // namespace

// Does nothing and answers false unless the owner is a group and this is a control. Otherwise the
// answer is the group's.
bool VxObject::resizeParentGroup()
{
    VxGroup* group = VxAsGroup(m_owner);
    return group && isControl() && group->followChild(static_cast<VxControl&>(*this));
}

// Called by SetVisible() once the flag has changed and the native layer has been told. The pin
// covers the calls below that can reach other objects.
void VxObject::afterVisibilityChange()
{
    const VxObjectPin pin(*this);
    // Settled before the focus is dropped and the group resized, since either may change what it
    // reads.
    const bool movesMouse = concernsMouse(*this);
    if (getState(VxObjectState::KeyboardFocus))
        getCard()->focusOut();
    if (isControl())
        setState(VxControlState::Grabbed, false);
    resizeParentGroup();
    // The mouse hasn't moved, but repeating its position lets the card find out what is under it
    // now. The stack is tested again because the steps above may have changed it.
    if (movesMouse && Vxmousestack)
        Vxmousestack->ensureCurrentCard().mouseMove(Vxmousex, Vxmousey);
}

namespace {

// The part of the card that an enclosing group lets the object show in.
VxRectangle viewportOf(const VxObject& object)
{
    if (const VxGroup* group = VxAsGroup(object.getOwner()))
        return group->getVisibleRect();
    // Without a group there is no clipping: the rectangle runs from -32768 to 32767 both ways, as
    // -32768 + 65535 = 32767.
    return {INT16_MIN, INT16_MIN, UINT16_MAX, UINT16_MAX};
}

// One hidden group on the way up hides the object. The climb ends at the first owner that isn't a
// control.
bool isShownWithGroups(const VxObject& object)
{
    for (const VxObject* at = &object; at && at->isControl(); at = at->getOwner()) {
        if (!at->isVisible(false))
            return false;
    }
    return true;
}

} // namespace

// The control is drawn anew, since it shows either the view or its own drawing.
bool VxObject::setNativeView(void* view)
{
    // The old layer goes first whatever follows, so a call that fails leaves the object without a
    // native view.
    const bool hadLayer = m_nativeLayer != nullptr;
    m_nativeLayer.reset();
    if (hadLayer && isControl())
        static_cast<VxControl*>(this)->layerRedrawAll();
    // No view is a valid request: it only removes the old one.
    if (view == nullptr)
        return true;
    if (!isControl())
        return false;
    m_nativeLayer = VxNativeLayer::create(static_cast<VxControl&>(*this), view);
    if (m_nativeLayer == nullptr)
        return false;
    static_cast<VxControl*>(this)->layerRedrawAll();
    // A reference of its own keeps the layer alive through the calls below, even if one of them
    // makes the object drop it.
    const std::shared_ptr<VxNativeLayer> layer = m_nativeLayer;
    // For a closed object, this is left to nativeLayerOpen().
    if (isOpen())
        layer->onAttach();
    // The later notifications tell only of changes, so a new layer is given the whole present
    // state once: place, viewport, tool and visibility.
    layer->onGeometryChanged(m_rect);
    layer->onViewportGeometryChanged(viewportOf(*this));
    if (const VxStack* stack = getStack())
        layer->onToolChanged(stack->getEffectiveTool(*this));
    layer->onVisibilityChanged(isShownWithGroups(*this));
    return true;
}

// When there is no native layer, the answer is false and the view argument is left as it was.
bool VxObject::getNativeView(void*& view) const
{
    if (m_nativeLayer == nullptr)
        return false;
    view = m_nativeLayer->getNativeView();
    return true;
}

void VxObject::nativeLayerOpen()
{
    if (const std::shared_ptr<VxNativeLayer> layer = m_nativeLayer)
        layer->onAttach();
}

void VxObject::nativeLayerClose()
{
    if (const std::shared_ptr<VxNativeLayer> layer = m_nativeLayer)
        layer->onDetach();
}

void VxObject::toolChanged(VxTool tool)
{
    if (const std::shared_ptr<VxNativeLayer> layer = m_nativeLayer)
        layer->onToolChanged(tool);
}

void VxObject::layerChanged()
{
    if (const std::shared_ptr<VxNativeLayer> layer = m_nativeLayer)
        layer->onLayerChanged();
}

void VxObject::visibilityChanged(bool visible)
{
    if (const std::shared_ptr<VxNativeLayer> layer = m_nativeLayer)
        layer->onVisibilityChanged(visible);
}

void VxObject::geometryChanged(const VxRectangle& rect)
{
    // Held while it hears of the change, which may let the object go of it.
    if (m_nativeLayer)
        std::shared_ptr<VxNativeLayer>(m_nativeLayer)->onGeometryChanged(rect);
}

void VxObject::viewportChanged(const VxRectangle& rect)
{
    if (const std::shared_ptr<VxNativeLayer> layer = m_nativeLayer)
        layer->onViewportGeometryChanged(rect);
}

// The stacks of behaviours come before the object's own. If image 1005 exists in both, the
// behaviour's is used, so a behaviour can bring its own images. Null when none has it.
VxControl* VxObject::resolveImageById(uint32_t id)
{
    VxControl* image =
        findInBehaviorStacks(*this, [&](VxStack& stack) { return stack.getControlById(VxObjectType::Image, id); });
    if (VxStack* stack = getStack(); image == nullptr && stack)
        image = static_cast<VxControl*>(stack->getObjectById(VxObjectType::Image, id));
    return image;
}

// Same order of search as by id.
VxControl* VxObject::resolveImageByName(VxNameRef name)
{
    VxControl* image =
        findInBehaviorStacks(*this, [&](VxStack& stack) { return stack.getControlByName(VxObjectType::Image, name); });
    if (VxStack* stack = getStack(); image == nullptr && stack)
        image = static_cast<VxControl*>(stack->getObjectByName(VxObjectType::Image, name));
    return image;
}
