// Opening a stack as a window of some kind, and popping up menus.

#pragma once

#include "engine/core/run_state.h"
#include "engine/core/util/scoped_value.h"
#include "engine/exec/context.h"
#include "engine/objects/placement.h"
#include "engine/objects/stack/stack_types.h"

#include "engine/exec/method_info.h"
#include <optional>

class VxStack;

namespace VxExecErrors {
constexpr VxExecError SubwindowOperand{582};
constexpr VxExecError SubwindowCannotPopUp{583};
} // namespace VxExecErrors

constexpr bool VxStackModeIsMenu(VxStackMode mode)
{
    return mode >= VxStackMode::Pulldown && mode <= VxStackMode::Option;
}

// The handlers that an opening runs are not traced, and have the opening handler as their caller.
class VxOpeningScope {
public:
    explicit VxOpeningScope(VxExecutionContext& context) : m_caller(context, context.line(), context.column()) {}

private:
    VxScopedValue<bool> m_untraced{Vxtrace, false};
    VxExecutionStackEntry m_caller;
};

// The stack of the object whose handler runs, or the default stack when no object's does; null when there is neither.
VxStack* VxInterfaceGetRunningStack(const VxExecutionContext& context);
// What a new window is placed against: this stack or, if it is closed, the top one.
VxStack& VxInterfaceOpenOrTopStack(VxStack& stack);
// Null, with "can't find stack" in the result, when there is none.
VxStack* VxInterfaceFindStackToOpen(VxExecutionContext& context, VxNameRef name);
// False while another menu is up.
[[nodiscard]] bool VxInterfaceBeginStackMenu(VxObject& owner, VxStack& menu);

// The window that a sheet or a drawer hangs from. With neither, or if it is the stack itself, one is chosen.
struct VxWindowParent {
    VxNameRef name = nullptr;
    bool isDefaultStack = false;
};

void VxInterfaceExecOpenStack(VxExecutionContext& context, VxStack& stack, VxStackMode mode);
void VxInterfaceExecSheetStack(VxExecutionContext& context, VxStack& stack, VxWindowParent parent);
void VxInterfaceExecDrawerStack(VxExecutionContext& context, VxStack& stack, VxWindowParent parent,
                                VxPlacement position, VxPlacement alignment);

// Without a point, these appear at the mouse.
void VxInterfaceExecPopupStack(VxExecutionContext& context, VxStack& stack, std::optional<VxPoint> at,
                               VxStackMode mode);
void VxInterfaceExecPopupButton(VxExecutionContext& context, VxObject& button, std::optional<VxPoint> at);
void VxInterfaceExecPopupWidget(VxExecutionContext& context, VxNameRef kind, std::optional<VxPoint> at,
                                VxArrayRef properties);

// The records of the operations above that syntax names.
VX_EXEC_METHOD(VxInterfaceExecDrawerStack, "Interface.DrawerStack");
VX_EXEC_METHOD(VxInterfaceExecOpenStack, "Interface.OpenStack");
VX_EXEC_METHOD(VxInterfaceExecPopupButton, "Interface.PopupButton");
VX_EXEC_METHOD(VxInterfaceExecPopupStack, "Interface.PopupStack");
VX_EXEC_METHOD(VxInterfaceExecPopupWidget, "Interface.PopupWidget");
VX_EXEC_METHOD(VxInterfaceExecSheetStack, "Interface.SheetStack");
