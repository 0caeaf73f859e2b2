// The clipboardData and the dragData in their three views, the settings of drag and drop, and the functions that name
// the clipboard's contents and the ends of a drag.

#include "engine/exec/pasteboard_views.h"
#include "engine/exec/property_table.h"
#include "engine/objects/dispatcher.h"
#include "engine/script/functions/function_table.h"
#include "platform/clipboard/clipboard.h"

namespace {

using Context = VxExecutionContext;
using enum VxPropertyId;

void VxPasteboardGetClipboardData(Context& context, VxNameRef key, VxExecValue& result)
{
    VxPasteboardGetData(context, Vxclipboard(), key, result);
}

void VxPasteboardSetClipboardData(Context& context, VxNameRef key, VxExecValue value)
{
    VxPasteboardSetData(context, Vxclipboard(), key, value);
}

void VxPasteboardGetClipboardDataArray(Context& context, VxExecValue& result)
{
    VxPasteboardGetData(context, Vxclipboard(), nullptr, result);
}

void VxPasteboardSetClipboardDataArray(Context& context, VxExecValue value)
{
    VxPasteboardSetData(context, Vxclipboard(), nullptr, value);
}

void VxPasteboardGetFullClipboardData(Context& context, VxNameRef key, VxExecValue& result)
{
    VxPasteboardGetFullData(context, Vxclipboard(), key, result);
}

void VxPasteboardSetFullClipboardData(Context& context, VxNameRef key, VxExecValue value)
{
    VxPasteboardSetFullData(context, Vxclipboard(), key, value);
}

// The whole of the full view cannot be read, only replaced.
void VxPasteboardGetFullClipboardDataArray(Context& context, VxExecValue& result)
{
    VxPasteboardGetFullData(context, Vxclipboard(), nullptr, result);
}

void VxPasteboardSetFullClipboardDataArray(Context& context, VxExecValue value)
{
    VxPasteboardSetFullDataArray(context, Vxclipboard(), value);
}

void VxPasteboardGetRawClipboardData(Context& context, VxNameRef key, VxExecValue& result)
{
    VxPasteboardGetRawData(context, Vxclipboard(), key, result);
}

void VxPasteboardSetRawClipboardData(Context& context, VxNameRef key, VxExecValue value)
{
    VxPasteboardSetRawData(context, Vxclipboard(), key, value);
}

void VxPasteboardGetRawClipboardDataArray(Context& context, VxExecValue&)
{
    VxPasteboardGetRawDataArray(context, Vxclipboard());
}

void VxPasteboardSetRawClipboardDataArray(Context& context, VxExecValue value)
{
    VxPasteboardSetRawDataArray(context, Vxclipboard(), value);
}

void VxPasteboardGetDragData(Context& context, VxNameRef key, VxExecValue& result)
{
    VxPasteboardGetData(context, Vxdragboard(), key, result);
}

void VxPasteboardSetDragData(Context& context, VxNameRef key, VxExecValue value)
{
    VxPasteboardSetData(context, Vxdragboard(), key, value);
}

void VxPasteboardGetDragDataArray(Context& context, VxExecValue& result)
{
    VxPasteboardGetData(context, Vxdragboard(), nullptr, result);
}

void VxPasteboardSetDragDataArray(Context& context, VxExecValue value)
{
    VxPasteboardSetData(context, Vxdragboard(), nullptr, value);
}

void VxPasteboardGetFullDragData(Context& context, VxNameRef key, VxExecValue& result)
{
    VxPasteboardGetFullData(context, Vxdragboard(), key, result);
}

void VxPasteboardSetFullDragData(Context& context, VxNameRef key, VxExecValue value)
{
    VxPasteboardSetFullData(context, Vxdragboard(), key, value);
}

// The whole of the full view cannot be read, only replaced.
void VxPasteboardGetFullDragDataArray(Context& context, VxExecValue& result)
{
    VxPasteboardGetFullData(context, Vxdragboard(), nullptr, result);
}

void VxPasteboardSetFullDragDataArray(Context& context, VxExecValue value)
{
    VxPasteboardSetFullDataArray(context, Vxdragboard(), value);
}

void VxPasteboardGetRawDragData(Context& context, VxNameRef key, VxExecValue& result)
{
    VxPasteboardGetRawData(context, Vxdragboard(), key, result);
}

void VxPasteboardSetRawDragData(Context& context, VxNameRef key, VxExecValue value)
{
    VxPasteboardSetRawData(context, Vxdragboard(), key, value);
}

void VxPasteboardGetRawDragDataArray(Context& context, VxExecValue&)
{
    VxPasteboardGetRawDataArray(context, Vxdragboard());
}

void VxPasteboardSetRawDragDataArray(Context& context, VxExecValue value)
{
    VxPasteboardSetRawDataArray(context, Vxdragboard(), value);
}

// Drag and drop

constexpr VxExecEnumElement kDragActions[] = {
    {"none", VxDragAction::None},
    {"move", VxDragAction::Move},
    {"copy", VxDragAction::Copy},
    {"link", VxDragAction::Link},
};
constexpr VxExecEnumTypeInfo kDragActionType{kDragActions};

constexpr VxExecSetElement kDragActionBits[] = {{"move", 0}, {"copy", 1}, {"link", 2}};
constexpr VxExecSetTypeInfo kDragActionSetType{kDragActionBits};

bool VxPasteboardGetAcceptDrop()
{
    return Vxdragaction != VxDragAction::None;
}

void VxPasteboardSetAcceptDrop(bool accept)
{
    Vxdragaction = accept ? VxDragAction::Copy : VxDragAction::None;
}

VxDragAction VxPasteboardGetDragAction()
{
    return Vxdragaction;
}

void VxPasteboardSetDragAction(VxDragAction action)
{
    Vxdragaction = action;
}

uint32_t VxPasteboardGetAllowableDragActions()
{
    return Vxallowabledragactions;
}

void VxPasteboardSetAllowableDragActions(uint32_t actions)
{
    Vxallowabledragactions = actions;
}

uint32_t VxPasteboardGetDragImage()
{
    return Vxdragimage;
}

void VxPasteboardSetDragImage(uint32_t id)
{
    Vxdragimage = id;
}

std::optional<VxPoint> VxPasteboardGetDragImageOffset()
{
    return Vxdragimage != 0 ? std::optional(Vxdragimageoffset) : std::nullopt;
}

void VxPasteboardSetDragImageOffset(std::optional<VxPoint> offset)
{
    if (offset)
        Vxdragimageoffset = *offset;
}

constexpr VxPropertyInfo kRows[] = {
    property<&VxPasteboardGetClipboardData, &VxPasteboardSetClipboardData>(ClipboardData),
    property<&VxPasteboardGetClipboardDataArray, &VxPasteboardSetClipboardDataArray>(ClipboardData),
    property<&VxPasteboardGetDragData, &VxPasteboardSetDragData>(DragData),
    property<&VxPasteboardGetDragDataArray, &VxPasteboardSetDragDataArray>(DragData),
    property<&VxPasteboardGetFullClipboardData, &VxPasteboardSetFullClipboardData>(FullClipboardData),
    property<&VxPasteboardGetFullClipboardDataArray, &VxPasteboardSetFullClipboardDataArray>(FullClipboardData),
    property<&VxPasteboardGetFullDragData, &VxPasteboardSetFullDragData>(FullDragData),
    property<&VxPasteboardGetFullDragDataArray, &VxPasteboardSetFullDragDataArray>(FullDragData),
    property<&VxPasteboardGetRawClipboardData, &VxPasteboardSetRawClipboardData>(RawClipboardData),
    property<&VxPasteboardGetRawClipboardDataArray, &VxPasteboardSetRawClipboardDataArray>(RawClipboardData),
    property<&VxPasteboardGetRawDragData, &VxPasteboardSetRawDragData>(RawDragData),
    property<&VxPasteboardGetRawDragDataArray, &VxPasteboardSetRawDragDataArray>(RawDragData),
    property<&VxPasteboardGetAcceptDrop, &VxPasteboardSetAcceptDrop>(AcceptDrop),
    property<&VxPasteboardGetDragAction, &VxPasteboardSetDragAction>(DragAction, kDragActionType),
    property<&VxPasteboardGetAllowableDragActions, &VxPasteboardSetAllowableDragActions>(AllowableDragActions,
                                                                                         kDragActionSetType),
    property<&VxPasteboardGetDragImage, &VxPasteboardSetDragImage>(DragImage),
    property<&VxPasteboardGetDragImageOffset, &VxPasteboardSetDragImageOffset>(DragImageOffset),
};
const VxPropertyRegistration kRegistration(Vxglobalproperties, kRows);

const VxFunctionTable kFunctions{
    function<VxPasteboardEvalClipboard>(VxFunctionId::Clipboard),
    function<VxPasteboardEvalDropChunk>(VxFunctionId::DropChunk),
    function<VxPasteboardEvalDragSource>(VxFunctionId::DragSource),
    function<VxPasteboardEvalDragDestination>(VxFunctionId::DragDestination),
};

} // namespace
