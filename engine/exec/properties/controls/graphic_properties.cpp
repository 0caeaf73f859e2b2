// The properties of graphics.

#include "engine/controls/graphic/graphic.h"
#include "engine/core/util/point_list.h"
#include "engine/drawing/context.h"
#include "engine/exec/context.h"
#include "engine/exec/properties/property_access.h"
#include "engine/objects/properties/flag_accessors.h"
#include "engine/objects/properties/value_types.h"

#include <algorithm>
#include <cfloat>

namespace {

using Context = VxExecutionContext;
using Parameters = VxGraphicParameters;
using Points = VxGraphic::Points;
using Id = VxPropertyId;
using Style = VxGraphicStyle;
using enum VxGraphicPaint;
namespace Flags = VxGraphicFlags;

// Maps the properties of a graphic to its flags, its parameter block and its own methods. What a
// setter does after the change depends on what it affects: stroke settings go through
// changeStroke, which recomputes the rectangle from the points, while most of the others need only
// a redraw. Where the graphic or a length check reports that a value does not fit, failUnless
// turns that into an out-of-range error. The table near the end pairs getters and setters with
// ids, and several ids lead to the same field.
constexpr VxExecEnumElement kStyleNames[] = {
    {"rectangle", Style::Rectangle}, {"roundrect", Style::RoundRect}, {"polygon", Style::Polygon},
    {"curve", Style::Curve},         {"oval", Style::Oval},           {"regular", Style::Regular},
    {"line", Style::Line},           {"text", Style::Text},           {"arc", Style::Arc}};
// The names serve both directions: a script's word is looked up to give the style, and a style is
// written out as its word.
constexpr VxExecEnumTypeInfo kStyleType{kStyleNames};

constexpr VxExecEnumElement kFillRuleNames[] = {{"none", VxGraphicFillRule::None},
                                                {"nonzero", VxGraphicFillRule::NonZero},
                                                {"evenodd", VxGraphicFillRule::EvenOdd}};
constexpr VxExecEnumTypeInfo kFillRuleType{kFillRuleNames};

constexpr VxExecEnumElement kEditModeNames[] = {{"none", VxGraphicEditMode::None},
                                                {"fillgradient", VxGraphicEditMode::FillGradient},
                                                {"strokegradient", VxGraphicEditMode::StrokeGradient},
                                                {"polygon", VxGraphicEditMode::Polygon}};
constexpr VxExecEnumTypeInfo kEditModeType{kEditModeNames};

constexpr VxExecEnumElement kCapNames[] = {
    {"round", VxCapStyle::Round}, {"square", VxCapStyle::Square}, {"butt", VxCapStyle::Butt}};
constexpr VxExecEnumTypeInfo kCapType{kCapNames};

constexpr VxExecEnumElement kJoinNames[] = {
    {"round", VxJoinStyle::Round}, {"bevel", VxJoinStyle::Bevel}, {"miter", VxJoinStyle::Miter}};
constexpr VxExecEnumTypeInfo kJoinType{kJoinNames};

// For a change that alters the room which the stroke needs around the points.
template<typename Change>
void changeStroke(VxGraphic& graphic, Change change)
{
    // The rectangle is recomputed inside the same changeShape call, after the change, so it is
    // worked out from the new stroke and not the old one.
    graphic.changeShape([&] {
        change();
        graphic.recomputeRectFromPoints();
    });
}

// Throwing only marks the context; control returns to the caller, which must test hasError itself
// before it goes on with more work.
void failUnless(Context& context, bool fits)
{
    if (!fits)
        context.throwError(VxExecErrors::PropertyOutOfRange);
}

// The stroke

template<uint32_t Flag>
void setStrokeFlag(VxGraphic& graphic, bool on)
{
    changeStroke(graphic, [&] { graphic.setFlag(Flag, on); });
}

void setCapStyle(VxGraphic& graphic, VxCapStyle cap)
{
    // Setting the style already in force skips the recomputing and redrawing of the shape.
    if (cap != graphic.decodeCapStyle())
        changeStroke(graphic, [&] { graphic.encodeCapStyle(cap); });
}

void setJoinStyle(VxGraphic& graphic, VxJoinStyle join)
{
    if (join != graphic.decodeJoinStyle())
        changeStroke(graphic, [&] { graphic.encodeJoinStyle(join); });
}

double getMiterLimit(const VxGraphic& graphic)
{
    return graphic.parameters().miterLimit;
}

void setMiterLimit(VxGraphic& graphic, double wanted)
{
    // Limits below 1 become 1, as does a NaN, for which the comparison is false. The cap is
    // applied before the cast because a double beyond the range of float, such as 1e300, has no
    // defined conversion.
    const auto limit = static_cast<float>(wanted >= 1 ? std::min<double>(wanted, FLT_MAX) : 1);
    if (limit != graphic.parameters().miterLimit)
        changeStroke(graphic, [&] { graphic.parameters().miterLimit = limit; });
}

std::vector<uint32_t> getDashes(const VxGraphic& graphic)
{
    return {graphic.parameters().dashes.begin(), graphic.parameters().dashes.end()};
}

void setDashes(Context& context, VxGraphic& graphic, const std::vector<uint32_t>& lengths)
{
    // The length is checked before the conversion, so a list that is too long leaves the dashes
    // untouched. The redraw follows only if the conversion succeeds.
    failUnless(context, lengths.size() <= VxGraphic::kMaxListLength);
    if (!context.hasError() && VxInterfaceConvertDashes(context, lengths, graphic.parameters().dashes))
        graphic.layerRedrawAll();
}

// Sizes and angles

template<uint16_t Parameters::*Field>
int32_t getNumber(const VxGraphic& graphic)
{
    // The field is unsigned and is widened to 32 bits, so 40000 would read as 40000 and not as a
    // negative number.
    return graphic.parameters().*Field;
}

// The sizes are kept unsigned: a negative one would come back as the largest there is.
template<uint16_t Parameters::*Field>
void setStrokeSize(VxGraphic& graphic, int16_t size)
{
    // A size of -5 is stored as 0. The pass through changeStroke is needed because a thicker line
    // or larger arrow takes more room around the points.
    changeStroke(graphic, [&] { graphic.parameters().*Field = static_cast<uint16_t>(std::max<int16_t>(size, 0)); });
}

template<uint16_t Parameters::*Field, int16_t Least = INT16_MIN, int16_t Most = INT16_MAX>
void setNumber(VxGraphic& graphic, int16_t number)
{
    // Values outside the range are pulled to its nearest end without an error: with a least value
    // of 0, -3 becomes 0. The default range is that of int16_t and changes nothing. The rectangle
    // is not recomputed, so this suits only fields that do not alter the room for the stroke.
    graphic.parameters().*Field = static_cast<uint16_t>(std::clamp(number, Least, Most));
    graphic.layerRedrawAll();
}

template<uint16_t Parameters::*Field>
void setDirection(VxGraphic& graphic, int16_t degrees)
{
    constexpr int kTurn = Parameters::kFullTurn;
    // The remainder of a negative number is negative in C++, so a turn is added and the remainder
    // taken again. The result runs from 0 to kTurn - 1: -90 becomes kTurn - 90, and a full turn
    // becomes 0.
    setNumber<Field>(graphic, static_cast<int16_t>((degrees % kTurn + kTurn) % kTurn));
}

// The angle of an oval is where its arc starts.
int32_t getAngle(const VxGraphic& graphic)
{
    return graphic.getStoredStyle() == Style::Oval ? graphic.parameters().startAngle : graphic.parameters().angle;
}

void setAngle(VxGraphic& graphic, int16_t degrees)
{
    // Chooses the field by the same test as getAngle, so a value set here is read back from the
    // same place. For an oval, Angle and StartAngle are therefore one value.
    if (graphic.getStoredStyle() == Style::Oval)
        setDirection<&Parameters::startAngle>(graphic, degrees);
    else
        setDirection<&Parameters::angle>(graphic, degrees);
}

// The fill and the paints

void setFillRule(VxGraphic& graphic, VxGraphicFillRule rule)
{
    graphic.encodeFillRule(rule);
    graphic.layerRedrawAll();
}

void setFilled(Context& context, VxGraphic& graphic, bool filled)
{
    // The graphic makes the change itself and reports whether it could; false becomes the
    // out-of-range error.
    failUnless(context, graphic.setFilled(filled));
}

void setMarkerFilled(Context& context, VxGraphic& graphic, bool filled)
{
    failUnless(context, graphic.setMarkerFilled(filled));
}

template<VxGraphicPaint Paint>
void getGradient(Context& context, const VxGraphic& graphic, VxNameRef key, VxExecValue& value)
{
    // The key picks one element of the gradient; the unkeyed rows in the table use this same
    // function for the gradient as a whole.
    VxGradientFillGetProperty(context, graphic.getGradient(Paint), key, value);
}

template<VxGraphicPaint Paint>
void setGradient(Context& context, VxGraphic& graphic, VxNameRef key, const VxExecValue& value)
{
    graphic.SetGradientElement(context, Paint, key, value);
}

template<VxColorSlot Slot>
std::optional<uint32_t> getPattern(const VxGraphic& graphic)
{
    // A slot without a pattern gives no value, which is distinct from any pattern number.
    const VxObjectPattern* pattern = graphic.appearance().paints.pattern(Slot);
    return pattern ? std::optional(VxPatternNumberOfImage(pattern->imageId)) : std::nullopt;
}

template<VxColorSlot Slot>
void setPattern(VxGraphic& graphic, std::optional<uint32_t> number)
{
    graphic.SetPattern(Slot, number);
}

// The label

template<VxStringRef (VxGraphic::*Getter)() const>
VxOwnedData getUnicode(Context& context, const VxGraphic& graphic)
{
    // The getter is a template argument so that one function serves both the label itself and the
    // label that falls back on the name.
    return VxInterfaceEncodeUnicode(context, (graphic.*Getter)());
}

void setUnicodeLabel(Context& context, VxGraphic& graphic, VxDataRef data)
{
    // Data that cannot be decoded leaves the label as it was.
    if (VxOwnedString label; VxInterfaceDecodeUnicode(context, data, label))
        graphic.SetLabel(label);
}

// Points

Points getPoints(const VxGraphic& graphic)
{
    // A graphic whose style is not drawn from points gives an empty list here, where the effective
    // form asks the graphic for the points that stand for its shape.
    return graphic.isDrawnFromPoints() ? graphic.getPointList() : Points{};
}

Points getEffectivePoints(const VxGraphic& graphic)
{
    return graphic.getEffectivePoints();
}

template<Points (*Getter)(const VxGraphic&)>
Points getRelative(const VxGraphic& graphic)
{
    // The offset is the top left of the shape's rectangle, not of the graphic's. With the shape at
    // 100,50 the point 120,80 comes out as 20,30.
    const VxRectangle shape = graphic.getShapeRect(graphic.getRect());
    Points points = Getter(graphic);
    VxUtilOffsetPoints(points, -shape.x, -shape.y);
    return points;
}

void setPoints(Context& context, VxGraphic& graphic, Points points)
{
    failUnless(context, graphic.setPointList(std::move(points)));
}

void setRelativePoints(Context& context, VxGraphic& graphic, Points points)
{
    // The origin is read before the points are replaced, since setting them can move the shape. It
    // undoes getRelative: with the shape at 100,50, the point 20,30 is stored as 120,80.
    const VxRectangle shape = graphic.getShapeRect(graphic.getRect());
    VxUtilOffsetPoints(points, shape.x, shape.y);
    setPoints(context, graphic, std::move(points));
}

void setMarkerPoints(Context& context, VxGraphic& graphic, Points points)
{
    failUnless(context, graphic.setMarkerPoints(std::move(points)));
}

template<uint32_t Flag>
constexpr VxPropertyInfo strokeFlagProperty(Id id)
{
    return property<&VxGetFlag<Flag>, &setStrokeFlag<Flag>>(id);
}

template<uint16_t Parameters::*Field>
constexpr VxPropertyInfo strokeSizeProperty(Id id)
{
    return property<&getNumber<Field>, &setStrokeSize<Field>>(id);
}

// Range holds up to two bounds, the least and then the most; those left out fall back on the
// defaults of setNumber. RoundRadius gives only 0 and so runs from 0 to INT16_MAX.
template<uint16_t Parameters::*Field, int16_t... Range>
constexpr VxPropertyInfo numberProperty(Id id)
{
    return property<&getNumber<Field>, &setNumber<Field, Range...>>(id);
}

// Some ids are aliases: LineSize, PenWidth and PenHeight set one field, and Filled and Opaque one
// flag, so setting one changes the others. Label, Text and the point lists have separate plain and
// effective rows; the effective ones have no setter. The gradients are listed twice, once for
// access by key and once for the whole.
constexpr VxPropertyInfo kRows[] = {
    property<&VxGraphic::GetStyle, &VxGraphic::SetStyle>(Id::Style, kStyleType),
    property<&VxGraphic::GetEditMode, &VxGraphic::SetEditMode>(Id::EditMode, kEditModeType),
    visibleFlagProperty<Flags::Antialiased>(Id::Antialiased),
    visibleFlagProperty<Flags::DontResize>(Id::DontResize),
    visibleFlagProperty<Flags::RoundCap>(Id::RoundEnds),
    visibleFlagProperty<Flags::ShowName>(Id::ShowName),

    strokeSizeProperty<&Parameters::lineSize>(Id::LineSize),
    strokeSizeProperty<&Parameters::lineSize>(Id::PenWidth),
    strokeSizeProperty<&Parameters::lineSize>(Id::PenHeight),
    strokeSizeProperty<&Parameters::arrowSize>(Id::ArrowSize),
    strokeSizeProperty<&Parameters::markerLineSize>(Id::MarkerLineSize),
    strokeFlagProperty<Flags::StartArrow>(Id::StartArrow),
    strokeFlagProperty<Flags::EndArrow>(Id::EndArrow),
    strokeFlagProperty<Flags::MarkerDrawn>(Id::MarkerDrawn),
    property<&VxGraphic::decodeCapStyle, &setCapStyle>(Id::CapStyle, kCapType),
    property<&VxGraphic::decodeJoinStyle, &setJoinStyle>(Id::JoinStyle, kJoinType),
    property<&getMiterLimit, &setMiterLimit>(Id::MiterLimit),
    property<&getDashes, &setDashes>(Id::Dashes, kVxItems),

    numberProperty<&Parameters::polySides, Parameters::kMinPolySides>(Id::PolySides),
    numberProperty<&Parameters::arcAngle, 0, Parameters::kFullTurn>(Id::ArcAngle),
    numberProperty<&Parameters::roundRadius, 0>(Id::RoundRadius),
    property<&getNumber<&Parameters::startAngle>, &setDirection<&Parameters::startAngle>>(Id::StartAngle),
    property<&getAngle, &setAngle>(Id::Angle),

    property<&VxGetFlag<Flags::Filled>, &setFilled>(Id::Filled),
    property<&VxGetFlag<Flags::Filled>, &setFilled>(Id::Opaque),
    property<&VxGetFlag<Flags::MarkerFilled>, &setMarkerFilled>(Id::MarkerFilled),
    property<&VxGraphic::decodeFillRule, &setFillRule>(Id::FillRule, kFillRuleType),
    property<&getGradient<Fill>, &setGradient<Fill>>(Id::FillGradient),
    property<&getGradient<Fill>, &setGradient<Fill>>(Id::FillGradient).unkeyed(),
    property<&getGradient<Stroke>, &setGradient<Stroke>>(Id::StrokeGradient),
    property<&getGradient<Stroke>, &setGradient<Stroke>>(Id::StrokeGradient).unkeyed(),
    property<&getPattern<VxColorSlot::Foreground>, &setPattern<VxColorSlot::Foreground>>(Id::ForePattern).plain(),
    property<&getPattern<VxColorSlot::Background>, &setPattern<VxColorSlot::Background>>(Id::BackPattern).plain(),

    property<&VxGraphic::GetLabel, &VxGraphic::SetLabel>(Id::Label).plain(),
    property<&VxGraphic::GetLabel, &VxGraphic::SetLabel>(Id::Text).plain(),
    property<&VxGraphic::getLabelOrName>(Id::Label).effective(),
    property<&VxGraphic::getLabelOrName>(Id::Text).effective(),
    property<&getUnicode<&VxGraphic::GetLabel>, &setUnicodeLabel>(Id::UnicodeLabel).plain(),
    property<&getUnicode<&VxGraphic::GetLabel>, &setUnicodeLabel>(Id::UnicodeText).plain(),
    property<&getUnicode<&VxGraphic::getLabelOrName>>(Id::UnicodeLabel).effective(),
    property<&getUnicode<&VxGraphic::getLabelOrName>>(Id::UnicodeText).effective(),

    property<&getPoints, &setPoints>(Id::Points).plain(),
    property<&getEffectivePoints>(Id::Points).effective(),
    property<&getRelative<&getPoints>, &setRelativePoints>(Id::RelativePoints).plain(),
    property<&getRelative<&getEffectivePoints>>(Id::RelativePoints).effective(),
    property<&VxGraphic::getMarkerPoints, &setMarkerPoints>(Id::MarkerPoints),
};

const VxPropertyRegistration kRegistration(Vxgraphicproperties, kRows);

} // namespace

VX_PROPERTY_HOME_ROWS(Graphic, kRows);
