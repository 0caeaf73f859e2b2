/*
 * Answers old queries about memory, menus and the screen, mostly with constants or one lookup, and
 * carries out a few old commands. The import is the one with several steps: it checks disk access,
 * shows the busy cursor, reads the file into a new stack, gives that stack to the dispatcher and
 * opens its window. The table at the end ties the functions of the script language to their
 * evaluators.
 */
#include "engine/exec/legacy/legacy.h"

#include "engine/core/defined_above/screen_device.h"
#include "engine/core/property_id.h"
#include "engine/core/settings/script.h"
#include "engine/exec/function_rows.h"
#include "engine/exec/interface/image_transfer.h"
#include "engine/objects/card.h"
#include "engine/objects/cursor.h"
#include "engine/objects/dispatcher.h"
#include "engine/objects/hypercard/importer.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/stack/stack.h"
#include "engine/system/files.h"
#include "foundation/name.h"
#include "foundation/string.h"

#include <array>

namespace {

// What the old functions of memory always said.
constexpr int32_t kPlentyOfSpace = 1000000;

// Indexed by the X11 visual class number, so the order must stay as it is: class 0 is "StaticGray"
// and class 4 is "TrueColor".
constexpr std::array kVisualClasses{"StaticGray",  "GrayScale", "StaticColor",
                                    "PseudoColor", "TrueColor", "DirectColor"};

} // namespace

void VxLegacyEvalHasMemory(VxExecutionContext&, uint32_t, bool& result)
{
    result = true;
}

void VxLegacyEvalHeapSpace(VxExecutionContext&, int32_t& space)
{
    space = kPlentyOfSpace;
}

void VxLegacyEvalStackSpace(VxExecutionContext&, int32_t& space)
{
    space = kPlentyOfSpace;
}

void VxLegacyEvalIsNumber(VxExecutionContext&, VxStringRef text, bool& result)
{
    // The number itself is thrown away; whether the conversion succeeds is the answer.
    double number;
    result = VxTypeConvertStringToReal(text, number, false);
}

void VxLegacyEvalMenus(VxExecutionContext&, VxOwnedString& menus)
{
    menus = VxRetained(kVxEmptyString);
}

void VxLegacyEvalScreenType(VxExecutionContext&, VxOwnedName& type)
{
    const uint16_t visualClass = Vxscreen->getVisualClass();
    // The range test has to come first, because it guards the index. A class of 6 or more gives
    // the empty name, and so does a name that cannot be created.
    if (visualClass >= kVisualClasses.size() || !VxNameCreateWithCString(kVisualClasses[visualClass], type.out()))
        type = VxRetained(kVxEmptyName);
}

void VxLegacyEvalScreenVendor(VxExecutionContext&, VxOwnedName& vendor)
{
    const VxNameRef name = Vxscreen->getVendorName();
    vendor = VxRetained(name ? name : kVxEmptyName);
}

void VxLegacyEvalMenuObject(VxExecutionContext&, VxOwnedString& name)
{
    name = Vxmenuobject ? Vxmenuobject->getNameProperty(VxPropertyId::Name) : VxRetained(kVxEmptyString);
}

void VxLegacyExecLockColormap(VxExecutionContext&)
{
    Vxlockcolormap = true;
}

void VxLegacyExecUnlockColormap(VxExecutionContext&)
{
    Vxlockcolormap = false;
}

void VxLegacyExecCompactStack(VxExecutionContext&, VxStack& stack)
{
    stack.compact();
}

void VxLegacyExecImportHypercardStack(VxExecutionContext& context, VxStringRef path)
{
    using namespace VxExecErrors;
    if (!context.ensureDiskAccessIsAllowed())
        return;
    // There may be no current object, and then no running stack either. A handle is kept instead
    // of a plain pointer because the stack is needed again after the import and the opening of a
    // window.
    const VxHandleOf<VxStack> running = context.object() ? context.object()->getStack() : nullptr;
    // From here on no branch returns early, so the busy cursor set here is always cleared at the
    // end.
    VxCursorSetBusy(running.get(), true);
    std::unique_ptr<VxStack> imported;
    // The file belongs to the whole chain of branches, so it stays open while the importer reads
    // it and closes after the last branch.
    if (VxOwnedFile file = VxSystemOpenFile(path, VxFileMode::Read); !file) {
        context.throwError(ImportCannotOpen);
    } else if (VxHcImportStack(path, *file, imported) != VxIOStatus::Normal || !imported) {
        // A normal status that brings no stack counts as unreadable too.
        context.throwError(ImportCannotRead);
    } else if (VxStack* stack = Vxdispatcher->adoptImportedStack(std::move(imported))) {
        // The dispatcher owns the stack by now and `imported` is empty, so the window is opened
        // through the pointer that it gave back. The outcome of opening is not looked at.
        std::ignore = stack->openWindow(stack->getRect(), VxStackMode::Default);
    }
    VxCursorClearBusy(running.get(), true);
}

namespace VxParseErrors {
constexpr VxParseError HasMemoryArgument{177};
constexpr VxParseError IsNumberArgument{207};
} // namespace VxParseErrors

namespace VxExecErrors {
constexpr VxExecError HasMemoryAmount{244};
constexpr VxExecError IsNumberText{273};
} // namespace VxExecErrors

namespace {

// A function that takes an argument names two errors, one for parsing it and one for evaluating
// it; the others need just their id.
constexpr VxFunctionRow kFunctionRows[] = {
    function<VxLegacyEvalHasMemory>(VxFunctionId::HasMemory, VxParseErrors::HasMemoryArgument,
                                    VxExecErrors::HasMemoryAmount),
    function<VxLegacyEvalHeapSpace>(VxFunctionId::HeapSpace),
    function<VxLegacyEvalStackSpace>(VxFunctionId::StackSpace),
    function<VxLegacyEvalIsNumber>(VxFunctionId::IsNumber, VxParseErrors::IsNumberArgument, VxExecErrors::IsNumberText),
    function<VxLegacyEvalMenus>(VxFunctionId::Menus),
    function<VxLegacyEvalScreenType>(VxFunctionId::ScreenType),
    function<VxLegacyEvalScreenVendor>(VxFunctionId::ScreenVendor),
    function<VxLegacyEvalMenuObject>(VxFunctionId::MenuObject),
};

} // namespace

VX_FUNCTION_HOME_ROWS(Legacy, kFunctionRows);
