// The images that a button shows as its icon: the one for its state, found by id, which it follows while it shows it.

#include "engine/controls/button/button.h"
#include "engine/controls/image/image.h"

bool VxButton::imageChanged(VxImage& image, bool deleted)
{
    if (!m_icons || m_icons->shown.get() != &image)
        return false;
    if (deleted)
        m_icons->shown.reset();
    redrawIfOpen();
    return true;
}

VxImage* VxButton::getShownIcon() const
{
    return m_icons ? VxImage::from(m_icons->shown.get()) : nullptr;
}

void VxButton::updateIcon()
{
    if (!isOpen() || !m_icons)
        return;
    const auto id = [&](VxButtonIconSlot slot) { return m_icons->ids[size_t(slot)]; };
    const bool hovering = m_hover && isMouseInside();
    using enum VxButtonIconSlot;
    VxButtonIconSlot slot = Icon;
    if (isDisabled())
        slot = Disabled;
    else if (getState(VxButtonState::Armed))
        slot = (Vxbuttonstate & 1) ? Hilite : (hovering && id(Hover) ? Hover : Armed);
    else if (isHilitedShown())
        slot = Hilite;
    else if (hovering && id(Hover))
        slot = Hover;
    else if (getState(VxButtonState::Visited))
        slot = Visited;
    uint32_t wanted = id(slot);
    if (wanted == 0)
        wanted = id(Icon);

    const VxImage* shown = getShownIcon();
    if (shown && shown->getId() == wanted)
        return;
    m_icons->shown.reset();
    if (wanted == 0)
        return;
    if (VxImage* image = VxImage::from(resolveImageById(wanted))) {
        m_icons->shown = image;
        image->addDependant(*this);
    }
}
