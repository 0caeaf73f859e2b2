// Making and copying graphics, and their settings, paints and editor.

#include "engine/controls/graphic/graphic.h"

#include "engine/controls/graphic/edit_tool.h"
#include "engine/core/properties/property_info.h"
#include "engine/core/values/value_context.h"
#include "engine/drawing/context.h"
#include "engine/objects/templates.h"
#include "foundation/name.h"
#include "foundation/string.h"

#include <algorithm>

// Builds, copies and closes graphics, and translates between their packed flags and the settings
// that callers see. Changes of outline run inside changeShape, which takes the old bounds first
// and redraws afterwards. A paint holds either a gradient or a colour or pattern, so setting one
// removes the other. The editing tool is built on a gradient and must not outlast it, and its
// handles count towards the draw bounds, so the old bounds have to be taken before a tool is
// dropped.
constinit VxPropertyTable Vxgraphicproperties(&Vxcontrolproperties);
std::unique_ptr<VxGraphic> Vxtemplategraphic;

namespace {

using namespace VxGraphicFlags;

constexpr uint16_t kQuarterTurn = 90;

const VxObjectTemplate kTemplate{VxObjectType::Graphic, Vxtemplategraphic};

VxColorSlot slotOf(VxGraphicPaint paint)
{
    return paint == VxGraphicPaint::Fill ? VxColorSlot::Background : VxColorSlot::Foreground;
}

// None and Polygon come out as Stroke too, so a caller must rule those modes out before it trusts
// the answer.
VxGraphicPaint paintEditedIn(VxGraphicEditMode mode)
{
    return mode == VxGraphicEditMode::FillGradient ? VxGraphicPaint::Fill : VxGraphicPaint::Stroke;
}

} // namespace

void VxGraphicParameters::normalize()
{
    // A full turn wraps to 0 here, while arcAngle below is clamped instead, because 360 there
    // means a whole oval and must not become 0.
    angle %= kFullTurn;
    startAngle %= kFullTurn;
    arcAngle = std::min(arcAngle, kFullTurn);
    polySides = std::max(polySides, kMinPolySides);
    // Written as a negation so that a NaN, which fails every comparison, also ends up as 1.
    if (!(miterLimit >= 1))
        miterLimit = 1;
    // A pattern made up of zeros alone has no length to step along, so it becomes an empty list,
    // which draws a solid line.
    if (std::ranges::count(dashes, 0) == std::ssize(dashes))
        dashes.clear();
}

// With the defaults, arrow size 3 and line size 1, this is 3 + 11 / 8 + 2 = 6; a line size of 8
// gives 3 + 11 + 2 = 16. The product is taken in 64 bits because two large 16-bit settings would
// overflow 32.
int32_t VxGraphicParameters::getArrowLength() const
{
    return static_cast<int32_t>(arrowSize + int64_t{lineSize} * (arrowSize + 8) / 8 + 2);
}

VxGraphic::VxGraphic() : VxControl(VxObjectType::Graphic), m_label(VxRetained(kVxEmptyString))
{
    setFlag(VxObjectFlags::ShowBorder | Filled | VxObjectFlags::TraversalOn, false);
    // With both join bits clear the join reads as Round, and NoFillRule without NonZeroRule reads
    // as None.
    setFlag(static_cast<uint32_t>(VxTextAlign::Center) | RoundCap | Antialiased | NoFillRule, true);
}

// The gradients are cloned so that each graphic owns its own. The reference points, the editing
// tool and any drawing in progress are left out, so a copy starts without them.
VxGraphic::VxGraphic(const VxGraphic& source)
    : VxControl(source),
      m_parameters(source.m_parameters),
      m_points(source.m_points),
      m_markerPoints(source.m_markerPoints),
      m_label(source.m_label),
      m_fillGradient(VxGradientFillClone(source.m_fillGradient.get())),
      m_strokeGradient(VxGradientFillClone(source.m_strokeGradient.get()))
{}

VxGraphic::~VxGraphic()
{
    // Has to happen in this destructor: once the base destructor runs, a virtual call no longer
    // reaches VxGraphic::close, and the tool and points are gone.
    closeCompletely();
}

std::unique_ptr<VxControl> VxGraphic::clone() const
{
    return std::make_unique<VxGraphic>(*this);
}

void VxGraphic::close()
{
    // Only the last close ends a drag or a drawing; while the graphic is open elsewhere they go
    // on. It comes before the base class closes.
    if (m_openCount == 1) {
        if (m_editTool)
            m_editTool->endDrag();
        if (m_isDrawing)
            releaseDrawing();
    }
    VxControl::close();
}

// Settings

bool VxGraphic::isDrawnFromPoints() const
{
    const VxGraphicStyle style = getStoredStyle();
    return style == VxGraphicStyle::Polygon || style == VxGraphicStyle::Curve || style == VxGraphicStyle::Line;
}

// Text is recognised from its settings, a rectangle that shows its name and has no line. An arc is
// reported as an Oval.
VxGraphicStyle VxGraphic::GetStyle() const
{
    const bool isText =
        getStoredStyle() == VxGraphicStyle::Rectangle && getFlag(ShowName) && m_parameters.lineSize == 0;
    return isText ? VxGraphicStyle::Text : getStoredStyle();
}

void VxGraphic::SetStyle(VxGraphicStyle style)
{
    // Arc and Text are replaced before the flags are written, since Arc is 8 and would spill out
    // of the three bits of StyleMask.
    changeShape([&] {
        if (style == VxGraphicStyle::Arc) {
            style = VxGraphicStyle::Oval;
            m_parameters.arcAngle = kQuarterTurn;
        } else if (style == VxGraphicStyle::Text) {
            style = VxGraphicStyle::Rectangle;
            setFlag(ShowName, true);
            m_parameters.lineSize = 0;
        }
        m_flags = (m_flags & ~StyleMask) | static_cast<uint32_t>(style);
        recomputeRectFromPoints();
    });
}

VxCapStyle VxGraphic::decodeCapStyle() const
{
    return getFlag(RoundCap) ? VxCapStyle::Round : getFlag(SquareCap) ? VxCapStyle::Square : VxCapStyle::Butt;
}

void VxGraphic::encodeCapStyle(VxCapStyle cap)
{
    setFlag(RoundCap, cap == VxCapStyle::Round);
    setFlag(SquareCap, cap == VxCapStyle::Square);
}

// MiterJoin alone is Miter, both bits are Bevel, and anything without MiterJoin is Round.
VxJoinStyle VxGraphic::decodeJoinStyle() const
{
    return !getFlag(MiterJoin) ? VxJoinStyle::Round : getFlag(RoundJoin) ? VxJoinStyle::Bevel : VxJoinStyle::Miter;
}

void VxGraphic::encodeJoinStyle(VxJoinStyle join)
{
    setFlag(RoundJoin, join != VxJoinStyle::Miter);
    setFlag(MiterJoin, join != VxJoinStyle::Round);
}

// NonZeroRule alone is NonZero and both bits are EvenOdd. Without NonZeroRule there is no rule,
// whatever the other bit says.
VxGraphicFillRule VxGraphic::decodeFillRule() const
{
    if (!getFlag(NonZeroRule))
        return VxGraphicFillRule::None;
    return getFlag(NoFillRule) ? VxGraphicFillRule::EvenOdd : VxGraphicFillRule::NonZero;
}

void VxGraphic::encodeFillRule(VxGraphicFillRule rule)
{
    setFlag(NoFillRule, rule != VxGraphicFillRule::NonZero);
    setFlag(NonZeroRule, rule != VxGraphicFillRule::None);
}

void VxGraphic::SetLabel(VxStringRef label)
{
    m_label = VxRetained(label);
    layerRedrawAll();
}

VxStringRef VxGraphic::getLabelOrName() const
{
    return VxStringIsEmpty(m_label) ? VxNameGetString(getName()) : m_label.get();
}

// Paints

VxGradientFill* VxGraphic::getGradient(VxGraphicPaint paint) const
{
    return (paint == VxGraphicPaint::Fill ? m_fillGradient : m_strokeGradient).get();
}

VxOwnedGradientFill& VxGraphic::gradientOf(VxGraphicPaint paint)
{
    return paint == VxGraphicPaint::Fill ? m_fillGradient : m_strokeGradient;
}

void VxGraphic::SetGradientElement(VxValueContext& context, VxGraphicPaint paint, VxNameRef key,
                                   const VxExecValue& value)
{
    const VxRectangle oldBounds = getDrawBounds();
    const bool changed = VxGradientFillSetProperty(context, gradientOf(paint), key, m_rect, value);
    // Setting an element may have removed the gradient, so the tool is checked before anything
    // else can use it.
    dropOrphanedEditTool();
    // The colour and pattern give way only once a gradient really exists; after an error they
    // stay.
    if (!context.hasError() && getGradient(paint)) {
        appearance().paints.removeColor(slotOf(paint));
        appearance().paints.removePattern(slotOf(paint));
    }
    if (changed)
        layerChangeEffectiveRect(oldBounds);
}

void VxGraphic::SetColor(VxColorSlot slot, const std::optional<VxNamedColor>& color)
{
    dropGradientOf(slot);
    VxControl::SetColor(slot, color);
}

void VxGraphic::SetPattern(VxColorSlot slot, std::optional<uint32_t> number)
{
    dropGradientOf(slot);
    setPattern(slot, number);
    appearanceChanged();
}

// Slots other than Background and Foreground match neither paint and change nothing. The tool goes
// first because it was built on the gradient that is freed next.
void VxGraphic::dropGradientOf(VxColorSlot slot)
{
    for (const VxGraphicPaint paint : {VxGraphicPaint::Fill, VxGraphicPaint::Stroke}) {
        if (slot == slotOf(paint) && getGradient(paint)) {
            changeShape([&] {
                if (const VxGraphicEditMode mode = GetEditMode(); mode != VxGraphicEditMode::None &&
                                                                  mode != VxGraphicEditMode::Polygon &&
                                                                  paintEditedIn(mode) == paint)
                    m_editTool.reset();
                gradientOf(paint).reset();
            });
        }
    }
}

// The editor

VxGraphicEditMode VxGraphic::GetEditMode() const
{
    return m_editTool ? m_editTool->getEditMode() : VxGraphicEditMode::None;
}

// Asking for a gradient that does not exist leaves no tool, so the mode then reads as None. Asking
// for the current mode returns early and keeps the tool as it is.
void VxGraphic::SetEditMode(VxGraphicEditMode mode)
{
    if (mode == GetEditMode())
        return;
    changeShape([&] {
        m_editTool.reset();
        // The polygon tool needs no gradient. None must be excluded below because paintEditedIn
        // turns it into Stroke, which may well have one.
        if (mode == VxGraphicEditMode::Polygon)
            m_editTool = std::make_unique<VxPolygonEditTool>(*this);
        else if (VxGradientFill* gradient = getGradient(paintEditedIn(mode));
                 gradient && mode != VxGraphicEditMode::None)
            m_editTool = std::make_unique<VxGradientEditTool>(*this, *gradient, mode);
    });
}

void VxGraphic::dropOrphanedEditTool()
{
    const VxGraphicEditMode mode = GetEditMode();
    if (mode != VxGraphicEditMode::Polygon && getGradient(paintEditedIn(mode)) == nullptr)
        m_editTool.reset();
}

// changeShape reads these bounds before a change, so handles that lie outside the control are also
// redrawn when their tool goes.
VxRectangle VxGraphic::getDrawBounds() const
{
    const VxRectangle bounds = VxControl::getDrawBounds();
    const VxRectangle handles = m_editTool ? m_editTool->getHandlesRect() : VxRectangle{};
    return handles.isEmpty() ? bounds : VxUtilRectUnion(bounds, handles);
}

const VxPropertyTable& VxGraphic::getPropertyTable() const
{
    return Vxgraphicproperties;
}
