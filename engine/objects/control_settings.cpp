// What scripts set on a control that also settles whether its layer is opaque, and whether it can have one of its own.

#include "engine/objects/control.h"

void VxControl::SetShowBorder(bool show)
{
    VxObject::SetShowBorder(show);
    m_layer.needsRecomputing = true;
}

void VxControl::SetShowFocusBorder(bool show)
{
    VxObject::SetShowFocusBorder(show);
    m_layer.needsRecomputing = true;
}

void VxControl::SetOpaque(bool opaque)
{
    VxObject::SetOpaque(opaque);
    m_layer.needsRecomputing = true;
}

void VxControl::SetShadow(const VxShadowSetting& shadow)
{
    VxObject::SetShadow(shadow);
    m_layer.needsRecomputing = true;
}

void VxControl::SetInk(uint8_t ink)
{
    VxObject::SetInk(ink);
    m_layer.needsRecomputing = true;
}
