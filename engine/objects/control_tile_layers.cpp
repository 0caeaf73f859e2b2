// Which controls get a layer of their own in the tile cache.

#include "engine/drawing/bitmap_effects.h"
#include "engine/drawing/ink.h"
#include "engine/objects/group.h"

namespace {

constexpr uint32_t kScrollbars = VxControlFlags::HorizontalScrollbar | VxControlFlags::VerticalScrollbar;
constexpr uint32_t kGroupDecorations = VxObjectFlags::ShowBorder | VxGroupFlags::ShowName | kScrollbars;
constexpr uint32_t kFieldDecorations = VxObjectFlags::ShowBorder | VxObjectFlags::Shadow | kScrollbars;

// True only for what surely covers its whole area: an opaque field or group without decorations or
// outer effects. Other types count as not opaque, whatever their flags.
bool paintsEveryPixel(const VxControl& control)
{
    const VxSharedBitmapEffects& effects = control.getBitmapEffects();
    if (!control.getFlag(VxObjectFlags::Opaque) || (effects && effects->hasOuterEffects()))
        return false;
    if (control.getType() == VxObjectType::Field)
        return !control.getFlag(kFieldDecorations) && control.getExtraFlag(VxExtraFlags::NoFocusBorder);
    return control.isGroup() && !control.getFlag(kGroupDecorations);
}

// A group that draws nothing which would stay behind when its content moves.
bool isPlainGroup(const VxControl& control)
{
    if (!control.isGroup() || control.getBitmapEffects() || control.getState(VxObjectState::Selected) ||
        control.getFlag(kGroupDecorations))
        return false;
    // An opaque group moves its background along with its content, so it needs a background colour
    // and must not scroll without bounds.
    return !control.getFlag(VxObjectFlags::Opaque) ||
           (control.appearance().paints.color(VxColorSlot::Background) &&
            !control.getFlag(VxGroupFlags::UnboundedHorizontalScroll | VxGroupFlags::UnboundedVerticalScroll));
}

VxLayerMode effectiveModeOf(const VxControl& control, VxLayerMode asked)
{
    using enum VxLayerMode;
    const auto ink = static_cast<VxInkMode>(control.appearance().ink);
    switch (asked) {
    // Any ink but these two turns a layer asked to be static into a dynamic one.
    case Static: return ink == VxInkMode::SrcCopy || ink == VxInkMode::BlendSrcOver ? Static : Dynamic;
    case Dynamic: return Dynamic;
    case Scrolling: return isPlainGroup(control) ? Scrolling : Dynamic;
    // A plain group that is opaque paints every pixel and so stays Static; only one that is not
    // opaque becomes a Container.
    default: return isPlainGroup(control) && !paintsEveryPixel(control) ? Container : Static;
    }
}

} // namespace

void VxControl::layerResetAttributes()
{
    // Only the mode that was asked for survives; everything else returns to its default.
    m_layer = {.mode = m_layer.mode};
}

VxLayerMode VxControl::layerComputeAttributes(bool commit)
{
    if (!m_layer.needsRecomputing)
        return m_layer.effectiveMode;
    if (m_layer.id == 0)
        layerResetAttributes();

    const VxLayerMode mode = effectiveModeOf(*this, m_layer.mode);
    // Without commit the result is not stored and needsRecomputing stays as it is, so a later call
    // works the mode out again.
    if (commit) {
        m_layer.effectiveMode = mode;
        m_layer.isOpaque = paintsEveryPixel(*this);
        m_layer.needsRecomputing = false;
    }
    return mode;
}

VxRectangle VxControl::layerGetArea() const
{
    if (!m_layer.isScrolling())
        return getDrawBounds();
    // The cast relies on effectiveModeOf, which grants Scrolling to groups alone.
    const VxRectangle content = static_cast<const VxGroup*>(this)->getFormattedRect();
    // An opaque group also paints where its content does not reach: content of 100 by 50 at the
    // corner of a 100 by 200 group gives 100 by 200.
    return getFlag(VxObjectFlags::Opaque) ? VxUtilRectUnion(content, m_rect) : content;
}
