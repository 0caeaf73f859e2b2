#include "engine/controls/palette/color_palette.h"

#include "engine/core/global_names.h"
#include "engine/core/input_state.h"
#include "engine/core/tool_id.h"
#include "engine/core/util/color_text.h"
#include "engine/drawing/context.h"
#include "engine/objects/files/object_classes.h"
#include "engine/objects/stack/stack.h"

#include <algorithm>

namespace {

const VxObjectClass kColorPaletteClass{VxRecordTag::ColorPalette, VxObjectClass::construct<VxColorPalette>};

constexpr int32_t kCellsPerSide = 16; // The screen is always deep enough for the full grid.

VxColor colorOfCell(int32_t row, int32_t column)
{
    return VxColorGetPaletteEntry(static_cast<uint32_t>(row * kCellsPerSide + column));
}

VxRectangle rectOfCell(const VxRectangle& grid, int32_t row, int32_t column)
{
    const int32_t left = column * grid.width / kCellsPerSide, right = (column + 1) * grid.width / kCellsPerSide;
    const int32_t top = row * grid.height / kCellsPerSide, bottom = (row + 1) * grid.height / kCellsPerSide;
    return VxUtilMakeRect(grid.x + left, grid.y + top, right - left, bottom - top);
}

} // namespace

std::unique_ptr<VxControl> VxColorPalette::clone() const
{
    return std::make_unique<VxColorPalette>(*this);
}

void VxColorPalette::draw(VxDrawingContext& context, const VxRectangle&, bool, bool)
{
    const uint16_t borderWidth = appearance().borderWidth;
    const VxRectangle grid = VxUtilRectInset(m_rect, borderWidth);
    for (int32_t row = 0; row < kCellsPerSide; ++row) {
        for (int32_t column = 0; column < kCellsPerSide; ++column) {
            const VxColor color = colorOfCell(row, column);
            const VxRectangle cell = rectOfCell(grid, row, column);
            context.setFillStyle({});
            context.setForeground(color);
            context.fillRect(cell);
            if (color.pixel == m_selectedPixel)
                draw3DBorder(context, cell, VxBevelStyle::Sunken, borderWidth);
        }
    }
    if (getFlag(VxObjectFlags::ShowBorder) && getFlag(VxObjectFlags::ThreeD))
        draw3DBorder(context, m_rect, VxBevelStyle::Sunken, borderWidth);
    else if (getFlag(VxObjectFlags::ShowBorder))
        drawBorder(context, m_rect, borderWidth);
}

// The mouse

bool VxColorPalette::mouseMove(int16_t x, int16_t y)
{
    if (!isVisible(false) && !showsInvisibleObjects())
        return false;
    if (getState(VxObjectState::EditGesture) || getState(VxControlState::Grabbed))
        return VxControl::mouseMove(x, y);
    m_mousePosition = {x, y};
    if (!VxUtilRectContainsPoint(m_rect, x, y))
        return getState(VxObjectState::MousePressed);
    const VxTool tool = getStack() ? getStack()->getEffectiveTool(*this) : VxTool::Browse;
    return tool == VxTool::Browse || tool == VxTool::Pointer;
}

bool VxColorPalette::mouseDown(uint16_t button)
{
    if (getState(VxObjectState::MousePressed))
        return false;
    const VxObjectPin pin(*this);
    setState(VxObjectState::MousePressed, true);
    if (button != VxMouseButton::Left) {
        sendMessageWithNumbers(VxNames::MouseDown, {button});
        return true;
    }
    const VxTool tool = getStack() ? getStack()->getEffectiveTool(*this) : VxTool::Browse;
    if (tool == VxTool::Pointer) {
        editModeMouseDown(true);
        return true;
    }
    if (tool != VxTool::Browse)
        return false;
    // The pick divides the whole rectangle, border and all.
    if (m_rect.width != 0 && m_rect.height != 0) {
        const int32_t row = kCellsPerSide * (m_mousePosition.y - m_rect.y) / m_rect.height;
        const int32_t column = kCellsPerSide * (m_mousePosition.x - m_rect.x) / m_rect.width;
        m_selectedPixel =
            colorOfCell(std::clamp(row, 0, kCellsPerSide - 1), std::clamp(column, 0, kCellsPerSide - 1)).pixel;
        layerRedrawAll();
    }
    sendMessageWithNumbers(VxNames::MouseDown, {VxMouseButton::Left});
    return true;
}

bool VxColorPalette::mouseUp(uint16_t button, bool releasedOutside)
{
    if (!getState(VxObjectState::MousePressed))
        return false;
    if (getState(VxControlState::Grabbed))
        return VxControl::mouseUp(button, releasedOutside);
    const VxObjectPin pin(*this);
    setState(VxObjectState::MousePressed, false);
    if (button != VxMouseButton::Left) {
        sendMessageWithNumbers(VxNames::MouseUp, {button});
        return true;
    }
    const VxTool tool = getStack() ? getStack()->getEffectiveTool(*this) : VxTool::Browse;
    if (tool == VxTool::Pointer)
        endEditGesture(true, releasedOutside);
    else if (tool == VxTool::Browse)
        sendMessageWithNumbers(VxNames::MouseUp, {VxMouseButton::Left});
    else
        return false;
    return true;
}

// Stack files

VxIOStatus VxColorPalette::save(VxFileHandle& file, uint32_t part, bool forceExtended, uint32_t version)
{
    VX_IO_TRY(VxIoWriteTag(file, VxRecordTag::ColorPalette));
    VX_IO_TRY(VxControl::save(file, part, forceExtended, version));
    return saveCustomPropertySets(file, version);
}

VxIOStatus VxColorPalette::load(VxFileHandle& file, uint32_t version)
{
    VX_IO_TRY(VxControl::load(file, version));
    return loadCustomPropertySets(file, version);
}

VxIOStatus VxColorPalette::saveExtendedData(VxObjectOutputStream& stream, uint32_t part, uint32_t version)
{
    return saveExtendedDataWithRecord(stream, part, version);
}

VxIOStatus VxColorPalette::loadExtendedData(VxObjectInputStream& stream, uint32_t version, uint32_t length)
{
    return loadExtendedDataSkippingRecord(stream, version, length);
}
