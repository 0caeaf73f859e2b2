#include "engine/exec/interface/message_box.h"

#include "engine/controls/field/field.h"
#include "engine/core/global_names.h"
#include "engine/objects/card.h"
#include "engine/objects/dispatcher.h"
#include "engine/objects/stack/stack.h"

namespace {

// Found once, and forgotten when it is deleted.
VxHandleOf<VxStack> Vxmessagebox;

} // namespace

void VxIdeShowInMessageBox(VxStringRef text)
{
    if (!Vxmessagebox && Vxdispatcher)
        Vxmessagebox = Vxdispatcher->findStackByName(VxNames::MessageBox);
    VxStack* box = Vxmessagebox.get();
    if (box == nullptr)
        return;
    // A style of its own stands for a mode two above it.
    const uint32_t style = box->getStyle();
    const auto mode = style != 0 ? static_cast<VxStackMode>(style + 2) : VxStackMode::Modeless;
    // Opening it again in the mode it has only raises it.
    std::ignore = box->openWindow(box->getRect(), mode);
    if (VxField* field = VxField::from(box->ensureCurrentCard().getObjectByNumber(1, VxObjectType::Field)))
        field->replaceAllText(0, text);
}
