#include "engine/controls/eps/eps.h"

#include "engine/core/global_names.h"
#include "engine/core/input_state.h"
#include "engine/core/tool_id.h"
#include "engine/drawing/context.h"
#include "engine/objects/stack/stack.h"
#include "engine/objects/templates.h"
#include "engine/system/streams/stream_io.h"
#include "foundation/name.h"
#include "foundation/numeric.h"
#include "foundation/string.h"

std::unique_ptr<VxEPS> Vxtemplateeps;

namespace {

constexpr uint8_t kCrossDashes[] = {4, 4};

const VxObjectTemplate kTemplate{VxObjectType::Eps, Vxtemplateeps};

VxOwnedName leafNameOf(VxStringRef path)
{
    const uint32_t length = VxStringGetLength(path);
    uint32_t start = length;
    while (start != 0 && VxStringGetCharAtIndex(path, start - 1) != '/')
        --start;
    VxOwnedString leaf;
    VxOwnedName name;
    return VxStringCopySubstring(path, {start, length - start}, leaf.out()) && VxNameCreate(leaf, name.out()) ? name
                                                                                                              : nullptr;
}

// Black dashes on a white line, which show against any background.
void drawCross(VxDrawingContext& context, const VxRectangle& rect)
{
    const VxPoint last = VxUtilMakePoint(rect.right() - 1, rect.bottom() - 1);
    const VxSegment diagonals[] = {{rect.x, rect.y, last.x, last.y}, {rect.x, last.y, last.x, rect.y}};
    context.setFillStyle({});
    context.setLineAttributes({});
    context.setForeground(VxDrawingContext::getWhite());
    context.drawSegments(diagonals);
    context.setDashes(0, kCrossDashes);
    context.setLineAttributes({.style = VxLineStyle::Dashed});
    context.setForeground(VxDrawingContext::getBlack());
    context.drawSegments(diagonals);
    context.setLineAttributes({});
}

} // namespace

VxEPS::VxEPS() : VxControl(VxObjectType::Eps)
{
    setFlag(VxObjectFlags::Shadow, true);
    fitToBoundingBox();
}

VxEPS::VxEPS(const VxEPS& source)
    : VxControl(source),
      m_postScript(source.m_postScript),
      m_xScale(source.m_xScale),
      m_yScale(source.m_yScale),
      m_kept(source.m_kept),
      m_preview(source.m_preview ? source.m_preview->clone() : nullptr)
{
    if (m_preview)
        m_preview->setOwner(this);
}

std::unique_ptr<VxControl> VxEPS::clone() const
{
    return std::make_unique<VxEPS>(*this);
}

bool VxEPS::readFile(VxStringRef path, VxFileHandle& file)
{
    const int64_t size = file.getSize();
    std::string bytes;
    if (size < 0 || VxIoReadBytes(file, static_cast<size_t>(size), bytes) != VxIOStatus::Normal)
        return false;
    std::optional<VxPostScript> parsed = VxPostScriptParse(bytes);
    const VxOwnedName name = leafNameOf(path);
    if (!parsed || !name)
        return false;
    m_postScript = std::move(*parsed);
    setName(name);
    fitToBoundingBox();
    return true;
}

int32_t VxEPS::getShownBorderWidth() const
{
    return getFlag(VxObjectFlags::ShowBorder) ? appearance().borderWidth : 0;
}

void VxEPS::fitToBoundingBox()
{
    m_rect.width = VxSaturate<uint16_t>(m_postScript.boundingBox.width * m_xScale + 2 * getShownBorderWidth());
    m_rect.height = VxSaturate<uint16_t>(m_postScript.boundingBox.height * m_yScale + 2 * getShownBorderWidth());
}

void VxEPS::setRect(const VxRectangle& rect)
{
    const VxRectangle old = std::exchange(m_rect, rect);
    const VxRectangle& box = m_postScript.boundingBox;
    if ((rect.width == old.width && rect.height == old.height) || box.isEmpty())
        return;
    const VxRectangle inner = VxUtilRectInset(rect, getShownBorderWidth());
    m_xScale = static_cast<double>(inner.width) / box.width;
    m_yScale = static_cast<double>(inner.height) / box.height;
    if (!getFlag(VxEpsFlags::ScaleIndependently))
        m_xScale = m_yScale = std::min(m_xScale, m_yScale);
}

void VxEPS::draw(VxDrawingContext& context, const VxRectangle&, bool, bool)
{
    const VxRectangle inner = VxUtilRectInset(m_rect, getShownBorderWidth());
    if (getFlag(VxObjectFlags::Opaque)) {
        setForeground(context, VxColorSlot::Background);
        context.fillRect(inner);
    }
    if (getState(VxObjectState::EditGesture))
        drawCross(context, inner);
    if (getFlag(VxObjectFlags::ShowBorder) && getFlag(VxObjectFlags::ThreeD))
        draw3DBorder(context, m_rect, VxBevelStyle::Sunken, appearance().borderWidth);
    else if (getFlag(VxObjectFlags::ShowBorder))
        drawBorder(context, m_rect, appearance().borderWidth);
    if (getState(VxObjectState::KeyboardFocus))
        drawFocusBorder(context, m_rect);
}

// The mouse

bool VxEPS::mouseDown(uint16_t button)
{
    if (getState(VxObjectState::MousePressed))
        return false;
    if (getState(VxObjectState::MenuOpen))
        return VxControl::mouseDown(button);
    const VxObjectPin pin(*this);
    setState(VxObjectState::MousePressed, true);
    if (button != VxMouseButton::Left) {
        sendMessageWithNumbers(VxNames::MouseDown, {button});
        return true;
    }
    switch (getStack() ? getStack()->getEffectiveTool(*this) : VxTool::Browse) {
    case VxTool::Pointer: editModeMouseDown(true); return true;
    case VxTool::Help: return true;
    case VxTool::Browse: sendMessageWithNumbers(VxNames::MouseDown, {VxMouseButton::Left}); return true;
    default: return false;
    }
}

bool VxEPS::mouseUp(uint16_t button, bool releasedOutside)
{
    if (!getState(VxObjectState::MousePressed))
        return false;
    if (getState(VxObjectState::MenuOpen) || getState(VxControlState::Grabbed))
        return VxControl::mouseUp(button, releasedOutside);
    const VxObjectPin pin(*this);
    setState(VxObjectState::MousePressed, false);
    const bool inside = !releasedOutside && VxUtilRectContainsPoint(m_rect, m_mousePosition.x, m_mousePosition.y);
    const VxNameRef release = inside ? VxNames::MouseUp : VxNames::MouseRelease;
    if (button != VxMouseButton::Left) {
        sendMessageWithNumbers(release, {button});
        return true;
    }
    switch (getStack() ? getStack()->getEffectiveTool(*this) : VxTool::Browse) {
    case VxTool::Pointer: endEditGesture(true, releasedOutside); return true;
    case VxTool::Help: sendHelp(); return true;
    case VxTool::Browse: sendMessageWithNumbers(release, {VxMouseButton::Left}); return true;
    default: return false;
    }
}
