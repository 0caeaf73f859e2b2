// How an object keeps in step with what is around it: its group, the mouse, a platform view, the images that it uses.

#include "engine/kernel/input_state.h"
#include "engine/objects/card.h"
#include "engine/objects/group.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/parent_script.h"
#include "engine/objects/stack/stack.h"

namespace {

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

bool VxObject::resizeParentGroup()
{
    VxGroup* group = VxAsGroup(m_owner);
    return group && isControl() && group->followChild(static_cast<VxControl&>(*this));
}

void VxObject::afterVisibilityChange()
{
    const VxObjectPin pin(*this);
    const bool movesMouse = concernsMouse(*this);
    if (getState(VxObjectState::KeyboardFocus))
        getCard()->focusOut();
    if (isControl())
        setState(VxControlState::Grabbed, false);
    resizeParentGroup();
    if (movesMouse && Vxmousestack)
        Vxmousestack->ensureCurrentCard().mouseMove(Vxmousex, Vxmousey);
}

// TODO(#16): there are no native layers to make or to ask yet.

bool VxObject::setNativeView(void* view)
{
    if (view == nullptr)
        m_nativeLayer.reset();
    return view == nullptr;
}

bool VxObject::getNativeView(void*&) const
{
    return false;
}

VxControl* VxObject::resolveImageById(uint32_t id)
{
    VxControl* image =
        findInBehaviorStacks(*this, [&](VxStack& stack) { return stack.getControlById(VxObjectType::Image, id); });
    if (VxStack* stack = getStack(); image == nullptr && stack)
        image = static_cast<VxControl*>(stack->getObjectById(VxObjectType::Image, id));
    return image;
}

VxControl* VxObject::resolveImageByName(VxNameRef name)
{
    VxControl* image =
        findInBehaviorStacks(*this, [&](VxStack& stack) { return stack.getControlByName(VxObjectType::Image, name); });
    if (VxStack* stack = getStack(); image == nullptr && stack)
        image = static_cast<VxControl*>(stack->getObjectByName(VxObjectType::Image, name));
    return image;
}
