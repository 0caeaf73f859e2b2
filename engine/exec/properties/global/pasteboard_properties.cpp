// The clipboardData and the dragData in their three views, and the settings of drag and drop.

#include "engine/core/properties/property_table.h"
#include "engine/exec/pasteboard_views.h"
#include "engine/objects/dispatcher.h"
#include "platform/clipboard/clipboard.h"

namespace {

using Context = VxExecutionContext;
using enum VxPropertyId;

// Each view of the clipboard and of the drag board, by a key or as a whole.

template<auto Board>
void getData(Context& context, VxNameRef key, VxExecValue& result)
{
    VxPasteboardGetData(context, Board(), key, result);
}

template<auto Board>
void setData(Context& context, VxNameRef key, VxExecValue value)
{
    VxPasteboardSetData(context, Board(), key, value);
}

template<auto Board>
void getDataArray(Context& context, VxExecValue& result)
{
    VxPasteboardGetData(context, Board(), nullptr, result);
}

template<auto Board>
void setDataArray(Context& context, VxExecValue value)
{
    VxPasteboardSetData(context, Board(), nullptr, value);
}

template<auto Board>
void getFullData(Context& context, VxNameRef key, VxExecValue& result)
{
    VxPasteboardGetFullData(context, Board(), key, result);
}

template<auto Board>
void setFullData(Context& context, VxNameRef key, VxExecValue value)
{
    VxPasteboardSetFullData(context, Board(), key, value);
}

// The whole of the full view cannot be read, only replaced.
template<auto Board>
void getFullDataArray(Context& context, VxExecValue& result)
{
    VxPasteboardGetFullData(context, Board(), nullptr, result);
}

template<auto Board>
void setFullDataArray(Context& context, VxExecValue value)
{
    VxPasteboardSetFullDataArray(context, Board(), value);
}

template<auto Board>
void getRawData(Context& context, VxNameRef key, VxExecValue& result)
{
    VxPasteboardGetRawData(context, Board(), key, result);
}

template<auto Board>
void setRawData(Context& context, VxNameRef key, VxExecValue value)
{
    VxPasteboardSetRawData(context, Board(), key, value);
}

template<auto Board>
void getRawDataArray(Context& context, VxExecValue&)
{
    VxPasteboardGetRawDataArray(context, Board());
}

template<auto Board>
void setRawDataArray(Context& context, VxExecValue value)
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
    property<&getData<&Vxclipboard>, &setData<&Vxclipboard>>(ClipboardData),
    property<&getDataArray<&Vxclipboard>, &setDataArray<&Vxclipboard>>(ClipboardData),
    property<&getData<&Vxdragboard>, &setData<&Vxdragboard>>(DragData),
    property<&getDataArray<&Vxdragboard>, &setDataArray<&Vxdragboard>>(DragData),
    property<&getFullData<&Vxclipboard>, &setFullData<&Vxclipboard>>(FullClipboardData),
    property<&getFullDataArray<&Vxclipboard>, &setFullDataArray<&Vxclipboard>>(FullClipboardData),
    property<&getFullData<&Vxdragboard>, &setFullData<&Vxdragboard>>(FullDragData),
    property<&getFullDataArray<&Vxdragboard>, &setFullDataArray<&Vxdragboard>>(FullDragData),
    property<&getRawData<&Vxclipboard>, &setRawData<&Vxclipboard>>(RawClipboardData),
    property<&getRawDataArray<&Vxclipboard>, &setRawDataArray<&Vxclipboard>>(RawClipboardData),
    property<&getRawData<&Vxdragboard>, &setRawData<&Vxdragboard>>(RawDragData),
    property<&getRawDataArray<&Vxdragboard>, &setRawDataArray<&Vxdragboard>>(RawDragData),
    property<&VxPasteboardGetAcceptDrop, &VxPasteboardSetAcceptDrop>(AcceptDrop),
    property<&VxPasteboardGetDragAction, &VxPasteboardSetDragAction>(DragAction, kDragActionType),
    property<&VxPasteboardGetAllowableDragActions, &VxPasteboardSetAllowableDragActions>(AllowableDragActions,
                                                                                         kDragActionSetType),
    property<&VxPasteboardGetDragImage, &VxPasteboardSetDragImage>(DragImage),
    property<&VxPasteboardGetDragImageOffset, &VxPasteboardSetDragImageOffset>(DragImageOffset),
};
const VxPropertyRegistration kRegistration(Vxglobalproperties, kRows);

} // namespace

VX_PROPERTY_HOME_ROWS(Pasteboard, kRows);
