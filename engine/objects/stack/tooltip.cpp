#include "engine/objects/stack/tooltip.h"

#include "engine/core/defined_above/screen_device.h"
#include "engine/core/global_names.h"
#include "engine/core/settings/input.h"
#include "engine/core/theme/theme.h"
#include "engine/drawing/context.h"
#include "engine/drawing/fonts/font.h"
#include "engine/objects/card.h"
#include "engine/objects/dispatcher.h"
#include "engine/objects/object_globals.h"
#include "foundation/name.h"
#include "foundation/string.h"

#include <cmath>

namespace {

constexpr uint32_t kTooltipThemeClass = 20;
constexpr uint16_t kAnchorSize = 16;
constexpr int32_t kTextInset = 4;
constexpr uint16_t kFontSize = 12;
constexpr uint16_t kPaleYellow[] = {255, 255, 207};

// The lines of the text, which line feeds separate.
std::vector<VxOwnedString> linesOf(VxStringRef text)
{
    std::vector<VxOwnedString> lines;
    const uint32_t length = VxStringGetLength(text);
    uint32_t start = 0;
    for (uint32_t index = 0; index <= length; ++index) {
        if (index < length && VxStringGetCharAtIndex(text, index) != u'\n')
            continue;
        VxOwnedString line;
        if (VxStringCopySubstring(text, {start, index - start}, line.out()))
            lines.push_back(std::move(line));
        start = index + 1;
    }
    return lines;
}

} // namespace

VxTooltip::VxTooltip() : m_text(VxRetained(kVxEmptyString))
{
    setNameFromCString("Tool Tip");
    allowMessages(false);
    auto card = std::make_unique<VxCard>(*Vxtemplatecard);
    card->allowMessages(false);
    appendCard(std::move(card));
}

VxTooltip::~VxTooltip()
{
    closeCompletely();
}

uint32_t VxTooltip::getThemeClass() const
{
    const uint32_t own = appearance().themeClass;
    return own != kVxThemeClassNone ? own : kTooltipThemeClass;
}

void VxTooltip::closeWindow()
{
    if (isOpen() && !getState(VxStackState::Closing))
        close();
}

void VxTooltip::clearTip()
{
    if (!VxStringIsEmpty(m_text)) {
        m_shown = false;
        closeWindow();
        Vxscreen->cancelMessageObject(*this);
    }
    m_text = VxRetained(kVxEmptyString);
}

void VxTooltip::dismiss()
{
    m_tipFont.reset();
    Vxscreen->cancelMessageObject(*this);
    closeWindow();
}

void VxTooltip::forgetControl(const VxObject& object)
{
    if (m_control == &object)
        m_control.reset();
}

void VxTooltip::setPosition(int16_t x, int16_t y, VxControl* control)
{
    Vxscreen->cancelMessageObject(*this);
    m_position = {x, y};
    m_control = control;
    if (VxStringIsEmpty(m_text))
        return;
    if (isOpen())
        Vxscreen->addTimer(*this, VxNames::Internal2, kDisplayTime);
    else if (!m_shown && Vxtooltipdelay != 0)
        Vxscreen->addTimer(*this, VxNames::Internal, Vxtooltipdelay);
}

void VxTooltip::setTip(VxStringRef text)
{
    if (text == nullptr || VxStringIsEmpty(text))
        return clearTip();
    if (VxStringIsEqualTo(text, m_text, VxStringOptions::Exact))
        return;
    m_text = VxRetained(text);
    m_shown = false;
    if (isOpen() && !getState(VxStackState::Closing)) {
        closeWindow();
        openTip();
    } else if (Vxtooltipdelay != 0) {
        Vxscreen->addTimer(*this, VxNames::Internal, Vxtooltipdelay);
    }
}

void VxTooltip::timer(VxNameRef message, VxArguments)
{
    if (VxNameIsEqualToCaseless(message, VxNames::Internal))
        openTip();
    else
        closeWindow();
}

int32_t VxTooltip::getLineStep() const
{
    return static_cast<int32_t>(VxFontGetAscent(m_tipFont.get()) + VxFontGetDescent(m_tipFont.get()) + 3);
}

void VxTooltip::openTip()
{
    VxControl* control = m_control.get();
    if (VxStringIsEmpty(m_text) || control == nullptr ||
        !VxUtilRectContainsPoint(control->getRect(), m_position.x, m_position.y))
        return;
    VxStack* stack = control->getStack();
    if (stack == nullptr || (stack->getMode() != VxStackMode::Palette && stack != Vxfocusedstack))
        return;

    const VxPoint corner = stack->stackToGlobal(m_position);
    const VxRectangle anchor{corner.x, corner.y, kAnchorSize, kAnchorSize};
    setOwner(Vxdispatcher);
    windowSettings().minWidth = windowSettings().minHeight = 1;
    SetColor(VxColorSlot::Background,
             VxNamedColor{VxColorFromComponents(kPaleYellow[0] * 257, kPaleYellow[1] * 257, kPaleYellow[2] * 257)});
    if (!m_tipFont)
        m_tipFont = VxFontCreate(VxNames::Helvetica, 0, kFontSize);

    int32_t width = 0;
    int32_t height = Vxcurtheme ? Vxcurtheme->getTooltipExtraHeight() : 0;
    for (const VxOwnedString& line : linesOf(m_text)) {
        width = std::max(width, VxFontMeasureText(m_tipFont.get(), line) + 2 * kTextInset);
        height += getLineStep();
    }
    setRect(VxUtilMakeRect(anchor.x, anchor.y, width, height));
    openWindow(anchor, VxStackMode::Tooltip);
    m_shown = true;
    // The tip goes five seconds after the pointer last moved, also when it has not moved since the tip opened.
    Vxscreen->addTimer(*this, VxNames::Internal2, kDisplayTime);
}

void VxTooltip::render(VxDrawingContext& context, const VxRectangle&)
{
    if (!isOpen())
        return;
    const VxRectangle area = VxUtilMakeRect(0, 0, m_rect.width, m_rect.height);
    const bool themed = Vxcurtheme && Vxcurtheme->drawTooltipBackground(context, area);
    if (!themed) {
        setForeground(context, VxColorSlot::Background);
        context.fillRect(area);
    }
    context.setForeground(themed ? Vxcurtheme->getTooltipTextColor() : kVxBlack);
    const int32_t step = getLineStep();
    int32_t baseline = static_cast<int32_t>(VxFontGetAscent(m_tipFont.get()) + VxFontGetDescent(m_tipFont.get()));
    for (const VxOwnedString& line : linesOf(m_text)) {
        context.drawText(kTextInset, static_cast<int16_t>(baseline), line, m_tipFont.get());
        baseline += step;
    }
    // The window manager draws the frame.
}
