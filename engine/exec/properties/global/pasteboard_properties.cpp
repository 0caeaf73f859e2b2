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

template<VxClipboard& (*Board)()>
void getData(Context& context, VxNameRef key, VxExecValue& result)
{
    VxPasteboardGetData(context, Board(), key, result);
}

template<VxClipboard& (*Board)()>
void setData(Context& context, VxNameRef key, VxExecValue value)
{
    VxPasteboardSetData(context, Board(), key, value);
}

template<VxClipboard& (*Board)()>
void getWholeData(Context& context, VxExecValue& result)
{
    VxPasteboardGetData(context, Board(), nullptr, result);
}

template<VxClipboard& (*Board)()>
void setWholeData(Context& context, VxExecValue value)
{
    VxPasteboardSetData(context, Board(), nullptr, value);
}

template<VxClipboard& (*Board)()>
void getFullData(Context& context, VxNameRef key, VxExecValue& result)
{
    VxPasteboardGetFullData(context, Board(), key, result);
}

template<VxClipboard& (*Board)()>
void setFullData(Context& context, VxNameRef key, VxExecValue value)
{
    VxPasteboardSetFullData(context, Board(), key, value);
}

// The whole of the full view cannot be read, only replaced.
template<VxClipboard& (*Board)()>
void getWholeFullData(Context& context, VxExecValue&)
{
    VxExecValue nothing;
    VxPasteboardGetFullData(context, Board(), nullptr, nothing);
}

template<VxClipboard& (*Board)()>
void setWholeFullData(Context& context, VxExecValue value)
{
    VxPasteboardSetFullDataArray(context, Board(), value);
}

template<VxClipboard& (*Board)()>
void getRawData(Context& context, VxNameRef key, VxExecValue& result)
{
    VxPasteboardGetRawData(context, Board(), key, result);
}

template<VxClipboard& (*Board)()>
void setRawData(Context& context, VxNameRef key, VxExecValue value)
{
    VxPasteboardSetRawData(context, Board(), key, value);
}

template<VxClipboard& (*Board)()>
void getWholeRawData(Context& context, VxExecValue&)
{
    VxPasteboardGetRawDataArray(context, Board());
}

template<VxClipboard& (*Board)()>
void setWholeRawData(Context& context, VxExecValue value)
{
    VxPasteboardSetRawDataArray(context, Board(), value);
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

bool getAcceptDrop()
{
    return Vxdragaction != VxDragAction::None;
}

void setAcceptDrop(bool accept)
{
    Vxdragaction = accept ? VxDragAction::Copy : VxDragAction::None;
}

std::optional<VxPoint> getDragImageOffset()
{
    return Vxdragimage != 0 ? std::optional(Vxdragimageoffset) : std::nullopt;
}

void setDragImageOffset(std::optional<VxPoint> offset)
{
    if (offset)
        Vxdragimageoffset = *offset;
}

constexpr VxPropertyInfo kRows[] = {
    property<&getData<VxSystemClipboard>, &setData<VxSystemClipboard>>(ClipboardData),
    property<&getWholeData<VxSystemClipboard>, &setWholeData<VxSystemClipboard>>(ClipboardData),
    property<&getData<VxDragBoard>, &setData<VxDragBoard>>(DragData),
    property<&getWholeData<VxDragBoard>, &setWholeData<VxDragBoard>>(DragData),
    property<&getFullData<VxSystemClipboard>, &setFullData<VxSystemClipboard>>(FullClipboardData),
    property<&getWholeFullData<VxSystemClipboard>, &setWholeFullData<VxSystemClipboard>>(FullClipboardData),
    property<&getFullData<VxDragBoard>, &setFullData<VxDragBoard>>(FullDragData),
    property<&getWholeFullData<VxDragBoard>, &setWholeFullData<VxDragBoard>>(FullDragData),
    property<&getRawData<VxSystemClipboard>, &setRawData<VxSystemClipboard>>(RawClipboardData),
    property<&getWholeRawData<VxSystemClipboard>, &setWholeRawData<VxSystemClipboard>>(RawClipboardData),
    property<&getRawData<VxDragBoard>, &setRawData<VxDragBoard>>(RawDragData),
    property<&getWholeRawData<VxDragBoard>, &setWholeRawData<VxDragBoard>>(RawDragData),
    property<&getAcceptDrop, &setAcceptDrop>(AcceptDrop),
    setting<&Vxdragaction>(DragAction, kDragActionType),
    setting<&Vxallowabledragactions>(AllowableDragActions, kDragActionSetType),
    setting<&Vxdragimage>(DragImage),
    property<&getDragImageOffset, &setDragImageOffset>(DragImageOffset),
};
const VxPropertyRegistration kRegistration(Vxglobalproperties, kRows);

const VxFunctionTable kFunctions{
    function<VxPasteboardEvalClipboard>(VxFunctionId::Clipboard),
    function<VxPasteboardEvalDropChunk>(VxFunctionId::DropChunk),
    function<VxPasteboardEvalDragSource>(VxFunctionId::DragSource),
    function<VxPasteboardEvalDragDestination>(VxFunctionId::DragDestination),
};

} // namespace
