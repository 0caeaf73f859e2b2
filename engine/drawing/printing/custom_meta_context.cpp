/*
 * Replays recorded marks onto a loadable printer as paths, glyphs, images, groups and links.
 * canRenderMark answers whether a mark can go to the printer as it is, and renderMark sends it;
 * beginComposite and endComposite instead collect drawing in a bitmap that is placed as an image.
 * Geometry stays in card units and travels with a transform to the page, whereas clips are mapped
 * before they are passed. The first failure is kept in m_failed, which stops further drawing and
 * becomes the answer of replay.
 */
#include "engine/drawing/printing/custom_meta_context.h"

#include "engine/drawing/fonts/platform_fonts.h"
#include "engine/drawing/gradient_fill.h"
#include "engine/drawing/pattern.h"
#include "foundation/numeric.h"
#include "foundation/string.h"
#include "graphics/context.h"
#include "graphics/image.h"
#include "graphics/platform_font.h"
#include "graphics/text.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

using Command = VxLoadablePrinterPathCommand;
using ImageKind = VxLoadablePrinterImageKind;
using PaintKind = VxLoadablePrinterPaintKind;

// Composites are drawn at this many pixels for each unit of the card.
constexpr int32_t kCompositeScale = 4;

// Applies `first`, then `then`.
VxLoadablePrinterTransform compose(const VxLoadablePrinterTransform& first, const VxLoadablePrinterTransform& then)
{
    // The matrix product of `then` and `first`, for x' = xx * x + xy * y + tx. Doubling and then
    // moving by 3 gives a tx of 3, so 5 becomes 13; moving first gives a tx of 6, so 5 becomes 16.
    return {then.xx * first.xx + then.xy * first.yx,           then.xx * first.xy + then.xy * first.yy,
            then.yx * first.xx + then.yy * first.yx,           then.yx * first.xy + then.yy * first.yy,
            then.xx * first.tx + then.xy * first.ty + then.tx, then.yx * first.tx + then.yy * first.ty + then.ty};
}

VxLoadablePrinterTransform recordOf(const VxGAffineTransform& t)
{
    // b and c change places: the graphics library works out x as a * x + c * y + tx, while the
    // printer's record lists its matrix row by row.
    return {t.a, t.c, t.b, t.d, t.tx, t.ty};
}

bool isPlainGroup(const VxMark& group)
{
    // Both modes become SourceOver for the printer, so at full opacity such a group needs no layer
    // of its own.
    return group.opacity == kVxOpaque && (group.ink == VxInkMode::SrcCopy || group.ink == VxInkMode::BlendSrcOver);
}

std::optional<VxLoadablePrinterGradientKind> gradientKindOf(VxGradientFillKind kind)
{
    // The two enumerations are matched by position, so the kinds from Linear to SqrtXY must stand
    // in the same order in both. Linear becomes 1, and a kind outside that range has no
    // counterpart.
    const auto value = static_cast<int32_t>(kind);
    const auto first = static_cast<int32_t>(VxGradientFillKind::Linear);
    if (value < first || value > static_cast<int32_t>(VxGradientFillKind::SqrtXY))
        return std::nullopt;
    return static_cast<VxLoadablePrinterGradientKind>(value - first + 1);
}

// How a raster of the graphics library reaches the printer. None for pixels that are not premultiplied.
std::optional<ImageKind> imageKindOf(VxGImageRef image, VxGRaster& raster)
{
    if (!VxGImageGetRaster(image, raster))
        return std::nullopt;
    switch (raster.format) {
    case VxGRasterFormat::Opaque: return ImageKind::Opaque;
    // Whether the alpha is only ever 0 or 255 would take a look at every pixel, and changes nothing in what is drawn.
    case VxGRasterFormat::Premultiplied: return ImageKind::PartialAlpha;
    default: return std::nullopt;
    }
}

VxLoadablePrinterImage rasterRecord(VxGImageRef image, const VxGRaster& raster, ImageKind kind)
{
    // The record borrows the raster's pixels, so the image must stay alive until the printer call
    // returns.
    return {kind, image, raster.width, raster.height, raster.pixels, raster.height * raster.stride};
}

std::optional<ImageKind> compressedKindOf(VxImageDataType type)
{
    switch (type) {
    case VxImageDataType::Png: return ImageKind::Png;
    case VxImageDataType::Gif: return ImageKind::Gif;
    case VxImageDataType::Jpeg: return ImageKind::Jpeg;
    case VxImageDataType::None: break;
    }
    return std::nullopt;
}

// The rectangle of a shape in half pixels, as the screen works it out: a stroke is centred on the rectangle's edge
// unless it was drawn inside, and a hairline lies just within it; a fill inside a border keeps within the border.
VxHalfRectangle boundsOf(const VxMark& mark)
{
    if (!mark.stroke)
        return VxHalfRectangle::from(mark.rect, mark.inset);
    const int32_t width = mark.stroke->line.width;
    // A stroke of width 3 passes on 3 when it is drawn inside and 0 when it is centred on the
    // edge. A hairline, whose width is 0, passes on 1 either way.
    return VxHalfRectangle::from(mark.rect, mark.inset != 0 || width == 0 ? std::max(width, 1) : 0);
}

// An outline as the printer takes it.
struct PathRecord {
    // The commands take their points in order and without an index: one x and y pair for Move and
    // Line, two for Quadratic, three for Cubic, none for Close and End. The two lists must
    // therefore grow in step.
    std::vector<Command> commands;
    std::vector<double> points;

    void add(Command command, std::initializer_list<double> xy)
    {
        commands.push_back(command);
        points.insert(points.end(), xy);
    }
    void rectangle(double x, double y, double width, double height)
    {
        add(Command::Move, {x, y});
        add(Command::Line, {x + width, y});
        add(Command::Line, {x + width, y + height});
        add(Command::Line, {x, y + height});
        commands.push_back(Command::Close);
    }
    void polyline(std::span<const VxPoint> corners, double offset, bool closed)
    {
        for (size_t index = 0; index < corners.size(); ++index)
            add(index == 0 ? Command::Move : Command::Line, {corners[index].x + offset, corners[index].y + offset});
        if (closed)
            commands.push_back(Command::Close);
    }
    // The engine's outlines are drawn in whole half pixels, as on the screen.
    void add(const VxPath& path)
    {
        // The shift drops anything finer than half a pixel, and the product turns a count of
        // halves into pixels, so that 5 halves become 2.5. Negative values round down, as the
        // shift keeps the sign.
        const auto half = [](int32_t fixed) { return (fixed >> VxFixedPoint::kHalfShift) * 0.5; };
        size_t next = 0;
        for (const VxPathCommand command : path.commands) {
            const size_t count = command == VxPathCommand::CubicTo       ? 3
                                 : command == VxPathCommand::QuadraticTo ? 2
                                 : command == VxPathCommand::Close       ? 0
                                                                         : 1;
            // A path with too few points ends here, before its command is added, so that no
            // command is listed without the points it takes.
            if (next + count > path.points.size())
                return;
            switch (command) {
            case VxPathCommand::MoveTo: commands.push_back(Command::Move); break;
            case VxPathCommand::LineTo: commands.push_back(Command::Line); break;
            case VxPathCommand::CubicTo: commands.push_back(Command::Cubic); break;
            case VxPathCommand::QuadraticTo: commands.push_back(Command::Quadratic); break;
            case VxPathCommand::Close: commands.push_back(Command::Close); break;
            }
            for (size_t index = 0; index < count; ++index) {
                points.push_back(half(path.points[next + index].x));
                points.push_back(half(path.points[next + index].y));
            }
            next += count;
        }
    }
    bool isEmpty() const { return commands.empty(); }
    VxLoadablePrinterPath record()
    {
        // No count is passed along, so End is what tells the printer where the commands stop; the
        // test keeps a second call from adding another. The pointers reach into this record, which
        // must outlive the printer call and not be added to meanwhile.
        if (commands.empty() || commands.back() != Command::End)
            commands.push_back(Command::End);
        return {commands.data(), points.data()};
    }
};

// The outline of a shape mark. Empty when it has none.
PathRecord outlineOf(const VxMark& mark)
{
    PathRecord record;
    const VxHalfRectangle bounds = boundsOf(mark);
    VxPath outline;
    switch (mark.kind) {
    // Half a unit leads the line through the middle of its pixels: a corner at 10 is drawn at
    // 10.5.
    case VxMarkKind::Line: record.polyline(mark.points, 0.5, false); return record;
    case VxMarkKind::Polygon:
        if (mark.stroke && mark.points.size() == 1) {
            // A dot, filled.
            const double size = std::max<uint16_t>(mark.stroke->line.width, 1);
            // The square is centred on the middle of the pixel. A width of 3 at x 10 starts at
            // 10.5 - 1.5 = 9 and ends at 12; a hairline's dot is one unit wide.
            record.rectangle(mark.points[0].x + 0.5 - size / 2, mark.points[0].y + 0.5 - size / 2, size, size);
            return record;
        }
        // A filled polygon is closed whatever the mark says, while a stroked one joins its last
        // corner to its first only when the mark is closed.
        record.polyline(mark.points, mark.stroke ? 0.5 : 0.25, mark.closed || !mark.stroke);
        return record;
    case VxMarkKind::Rectangle:
        // The bounds count half pixels, so a left edge of 21 is drawn at 10.5.
        record.rectangle(bounds.x * 0.5, bounds.y * 0.5, bounds.width * 0.5, bounds.height * 0.5);
        return record;
    case VxMarkKind::RoundedRectangle: outline.addRoundedRectangle(bounds, mark.cornerSize); break;
    case VxMarkKind::Arc:
        // The empty record makes renderShape skip the mark without counting it as a failure.
        if (bounds.isEmpty())
            return record;
        // Only an open stroke follows the bare curve; a fill or a closed stroke takes the sector.
        if (mark.stroke && !mark.closed)
            outline.addArc(bounds, mark.start, mark.angle);
        else
            outline.addSector(bounds, mark.start, mark.angle);
        break;
    case VxMarkKind::Path: outline = mark.path; break;
    default: return record;
    }
    record.add(outline);
    return record;
}

// For a dashed stroke the record points into `dashes`, which belongs to the caller and must be
// kept until the stroke call returns.
VxLoadablePrinterStroke strokeOf(const VxMarkStroke& stroke, std::vector<double>& dashes)
{
    // The thinnest line that the page can show.
    if (stroke.line.width == 0)
        return {1.0, VxLoadablePrinterCap::Butt, VxLoadablePrinterJoin::Miter, 0, 0, nullptr, 10.0};
    // Starts out zeroed, so a stroke that is not dashed has a dash count of 0 and no dash lengths.
    VxLoadablePrinterStroke record{};
    record.width = stroke.line.width;
    switch (stroke.line.cap) {
    case VxCapStyle::Round: record.cap = VxLoadablePrinterCap::Round; break;
    case VxCapStyle::Square: record.cap = VxLoadablePrinterCap::Square; break;
    default: record.cap = VxLoadablePrinterCap::Butt; break;
    }
    switch (stroke.line.join) {
    case VxJoinStyle::Round: record.join = VxLoadablePrinterJoin::Round; break;
    case VxJoinStyle::Miter: record.join = VxLoadablePrinterJoin::Miter; break;
    default: record.join = VxLoadablePrinterJoin::Bevel; break;
    }
    record.miterLimit = stroke.miterLimit;
    // Dashes show only in the dashed style, as on the screen.
    if (stroke.line.style == VxLineStyle::Dashed && !stroke.dashes.empty()) {
        dashes.assign(stroke.dashes.begin(), stroke.dashes.end());
        record.dashCount = static_cast<uint32_t>(dashes.size());
        record.dashOffset = stroke.dashOffset;
        record.dashLengths = dashes.data();
    }
    return record;
}

// A paint and what it points into, held until the call that takes it returns.
struct PaintRecord {
    // Holds plain pointers to the stops and to the tile's pixels. A copy of the whole record would
    // still point into the stops of the one it was copied from, so pass it by reference.
    VxLoadablePrinterPaint paint{};
    std::vector<VxLoadablePrinterGradientStop> stops;
    std::optional<VxPatternTile> tile;
};

// Without colour, a colour is printed as its grey.
void setSolid(VxLoadablePrinterPaint& paint, const VxColor& color, bool inColor)
{
    paint.kind = PaintKind::Solid;
    // The channels have 16 bits, with 65535 as full strength.
    paint.red = color.red / 65535.0;
    paint.green = color.green / 65535.0;
    paint.blue = color.blue / 65535.0;
    // The weighted sum is worked out before any channel is overwritten. Full red becomes 0.3 in
    // all three channels, and white stays 1, as the weights add up to 1.
    if (!inColor)
        paint.red = paint.green = paint.blue = 0.3 * paint.red + 0.59 * paint.green + 0.11 * paint.blue;
}

// False when a pattern's pixels cannot be had.
bool paintOf(const VxMarkFill* fill, PaintRecord& record, bool inColor)
{
    VxLoadablePrinterPaint& paint = record.paint;
    // A gradient goes before a pattern and a pattern before a plain colour. canRenderFill tests in
    // the same order and must keep to it, or it would answer for a paint other than the one sent.
    if (fill && fill->gradient && fill->gradient->isDrawn()) {
        const VxGradientFill& gradient = *fill->gradient;
        paint.kind = PaintKind::Gradient;
        // canRenderFill turns down a kind without a counterpart; reached here, such a kind falls
        // back to Linear.
        paint.gradientKind = gradientKindOf(gradient.kind).value_or(VxLoadablePrinterGradientKind::Linear);
        paint.mirror = gradient.mirror;
        paint.wrap = gradient.wrap;
        paint.repeatCount = gradient.repeat;
        // The colour is packed with alpha in the top byte, then red, green and blue: 0x80FF0000
        // gives a red of 1 and an alpha of 128 / 255, about 0.5. Offsets are brought to fractions
        // of the last offset.
        for (const VxGradientFillStop& stop : gradient.stops)
            record.stops.push_back({(stop.color >> 16 & 0xFF) / 255.0, (stop.color >> 8 & 0xFF) / 255.0,
                                    (stop.color & 0xFF) / 255.0, (stop.color >> 24) / 255.0,
                                    stop.offset / double{VxGradientFillStop::kLastOffset}});
        paint.stopCount = static_cast<uint32_t>(record.stops.size());
        // Taken only after the last stop is added, since the vector may move its contents as it
        // grows.
        paint.stops = record.stops.data();
        const VxPoint origin = gradient.origin, primary = gradient.primary, secondary = gradient.secondary;
        // The columns are the ways from the origin to the primary and to the secondary point, so
        // that (1, 0) lands on the primary and (0, 1) on the secondary. With an origin x of 10 and
        // a primary x of 110, xx is 100 and tx is 10, and 1 goes to 110.
        paint.gradientTransform = {double(primary.x - origin.x),
                                   double(secondary.x - origin.x),
                                   double(primary.y - origin.y),
                                   double(secondary.y - origin.y),
                                   double(origin.x),
                                   double(origin.y)};
        return true;
    }
    if (fill && fill->style == VxFillStyle::Tiled && fill->pattern) {
        // The tile is kept in the record because the paint borrows its pixels, which have to last
        // until the printer has read them.
        record.tile = fill->pattern->lockForTransform({});
        if (!record.tile)
            return false;
        VxGRaster raster;
        const std::optional<ImageKind> kind = imageKindOf(record.tile->image, raster);
        if (!kind)
            return false;
        paint.kind = PaintKind::Pattern;
        paint.image = rasterRecord(record.tile->image, raster, *kind);
        // The fill's origin is added after the tile's own transform, so it moves the tile in user
        // units and not in pixels of the tile.
        paint.patternTransform =
            recordOf(VxGAffineTransformPostTranslate(record.tile->transform, fill->origin.x, fill->origin.y));
        return true;
    }
    // Stippled fills print solid.
    setSolid(paint, fill ? fill->color : kVxBlack, inColor);
    return true;
}

// Each byte of the text in UTF-8, and the first glyph of the character that it belongs to. A character outside the
// basic plane belongs to its first unit.
void appendUtf8(std::u16string_view units, std::span<const uint32_t> firstGlyphs, std::string& utf8,
                std::vector<uint32_t>& clusters)
{
    for (size_t index = 0; index < units.size(); ++index) {
        // Looked up before the index moves past a second surrogate, so that a pair takes the glyph
        // of its first unit. Units beyond the table belong to glyph 0.
        const uint32_t glyph = index < firstGlyphs.size() ? firstGlyphs[index] : 0;
        char32_t code = units[index];
        if (code >= 0xD800 && code < 0xDC00 && index + 1 < units.size() && units[index + 1] >= 0xDC00 &&
            units[index + 1] < 0xE000) {
            // Each surrogate carries ten bits. 0xD83D and 0xDE00 give 0x10000 + (0x3D << 10) +
            // 0x200, which is 0x1F600. The extra step then keeps the second half from being read
            // as a character of its own.
            code = 0x10000 + ((code - 0xD800) << 10) + (units[index + 1] - 0xDC00);
            ++index;
        } else if (code >= 0xD800 && code < 0xE000) {
            // A surrogate without its partner has no valid form in UTF-8, so the replacement
            // character stands in for it.
            code = 0xFFFD;
        }
        const size_t before = utf8.size();
        if (code < 0x80) {
            utf8 += static_cast<char>(code);
        } else if (code < 0x800) {
            // The lead byte takes the upper bits and each following byte six more: 0xE9 becomes
            // 0xC3 0xA9.
            utf8 += static_cast<char>(0xC0 | code >> 6);
            utf8 += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            utf8 += static_cast<char>(0xE0 | code >> 12);
            utf8 += static_cast<char>(0x80 | (code >> 6 & 0x3F));
            utf8 += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            utf8 += static_cast<char>(0xF0 | code >> 18);
            utf8 += static_cast<char>(0x80 | (code >> 12 & 0x3F));
            utf8 += static_cast<char>(0x80 | (code >> 6 & 0x3F));
            utf8 += static_cast<char>(0x80 | (code & 0x3F));
        }
        // One entry for each byte just written, so that the clusters stay as long as the text when
        // both start out empty. A character of three bytes at glyph 4 adds 4 three times.
        clusters.insert(clusters.end(), utf8.size() - before, glyph);
    }
}

} // namespace

std::optional<VxLoadablePrinterBlendMode> VxCustomMetaContextBlendMode(VxInkMode ink)
{
    using Blend = VxLoadablePrinterBlendMode;
    // These inks are matched by name because they lie outside the run of modes that is matched by
    // position below.
    switch (ink) {
    case VxInkMode::SrcCopy:
    case VxInkMode::BlendSrcOver: return Blend::SourceOver;
    case VxInkMode::BlendSrc: return Blend::Source;
    case VxInkMode::BlendDst: return Blend::Destination;
    default: break;
    }
    // From BlendDstOver to BlendExclusion the modes are matched by their distance from the first,
    // so both enumerations must list them in the same order. An ink two places after BlendDstOver
    // becomes the mode two places after DestinationOver; one outside the run has no counterpart.
    const auto value = static_cast<int32_t>(ink);
    const auto first = static_cast<int32_t>(VxInkMode::BlendDstOver);
    if (value < first || value > static_cast<int32_t>(VxInkMode::BlendExclusion))
        return std::nullopt;
    return static_cast<Blend>(value - first + static_cast<int32_t>(Blend::DestinationOver));
}

VxRectangle VxCustomMetaContextPageRect(const VxPrintArea& source)
{
    // The far edges are measured from the rounded corner, not from the source's own, so that the
    // card covers the whole source: a left of 10.6 and a right of 20.2 give an x of 10 and a width
    // of 11.
    const double x = std::floor(source.left), y = std::floor(source.top);
    return {VxSaturate<int16_t>(x), VxSaturate<int16_t>(y), VxSaturate<uint16_t>(std::ceil(source.right) - x),
            VxSaturate<uint16_t>(std::ceil(source.bottom) - y)};
}

VxCustomMetaContext::VxCustomMetaContext(const VxPrintArea& source, const VxPrintArea& destination,
                                         const VxPrintArea& clip, bool color)
    : VxMetaContext(VxCustomMetaContextPageRect(source)), m_deviceClip(clip), m_color(color)
{
    // Worked out from the exact source, not from the rounded page rectangle. A source without
    // width or height keeps a scale of 1, which avoids a division by zero.
    m_scaleX = source.width() > 0 ? destination.width() / source.width() : 1;
    m_scaleY = source.height() > 0 ? destination.height() / source.height() : 1;
    // Makes the source's corner land on the destination's. A source from 100 to 300 onto 60 to 160
    // has a scale of 0.5 and a shift of 60 - 50 = 10, so 100 goes to 60 and 300 to 160.
    m_translateX = destination.left - m_scaleX * source.left;
    m_translateY = destination.top - m_scaleY * source.top;
}

VxCustomMetaContext::~VxCustomMetaContext() = default;

bool VxCustomMetaContext::replay(VxLoadablePrinter& printer)
{
    // The printer is borrowed for this call alone. Once the pointer is null again, canRenderMark
    // claims every mark and renderMark draws none. Clearing the failure first lets the same marks
    // be replayed again.
    m_printer = &printer;
    m_failed = false;
    execute();
    m_printer = nullptr;
    return !m_failed;
}

VxLoadablePrinterTransform VxCustomMetaContext::mapping() const
{
    return {m_scaleX, 0, 0, m_scaleY, m_translateX, m_translateY};
}

VxLoadablePrinterRect VxCustomMetaContext::clipOf(const VxRectangle& rect) const
{
    // The rectangle is mapped before it is cut, as the device clip is already in units of the
    // page. Where the two do not meet, an edge passes its opposite, leaving right below left or
    // bottom below top.
    return {std::max(rect.x * m_scaleX + m_translateX, m_deviceClip.left),
            std::max(rect.y * m_scaleY + m_translateY, m_deviceClip.top),
            std::min(rect.right() * m_scaleX + m_translateX, m_deviceClip.right),
            std::min(rect.bottom() * m_scaleY + m_translateY, m_deviceClip.bottom)};
}

bool VxCustomMetaContext::canRenderFill(const VxMarkFill* fill)
{
    // The printer is asked with the kind alone: no stops are built and no pattern is locked for
    // the question.
    VxLoadablePrinterPaint paint{};
    if (fill && fill->gradient && fill->gradient->isDrawn()) {
        const std::optional<VxLoadablePrinterGradientKind> kind = gradientKindOf(fill->gradient->kind);
        if (!kind)
            return false;
        paint.kind = PaintKind::Gradient;
        paint.gradientKind = *kind;
        return m_printer->canRenderPaint(paint);
    }
    if (fill && fill->style == VxFillStyle::Tiled && fill->pattern) {
        paint.kind = PaintKind::Pattern;
        // The pattern's pixels are not looked at yet, so the question is put for the kind that
        // allows for transparency.
        paint.image.kind = ImageKind::PartialAlpha;
        return m_printer->canRenderPaint(paint);
    }
    // Plain colours, and a missing fill, count as printable without asking.
    return true;
}

// Once the replay has failed, every mark counts as drawn, so that nothing more is.
bool VxCustomMetaContext::canRenderMark(const VxMark& mark)
{
    if (m_failed || m_printer == nullptr)
        return true;
    switch (mark.kind) {
    case VxMarkKind::Line:
    case VxMarkKind::Polygon:
    case VxMarkKind::Rectangle:
    case VxMarkKind::RoundedRectangle:
    case VxMarkKind::Arc:
    case VxMarkKind::Path:
    // The background is painted on its own by renderText, so both paints must be printable for the
    // mark to go directly.
    case VxMarkKind::Text: return canRenderFill(mark.fill) && (!mark.background || canRenderFill(mark.background));
    case VxMarkKind::Image: {
        // A nine-part image keeps its corners by a drawing of its own.
        if (mark.image.center)
            return false;
        VxGRaster raster;
        const std::optional<ImageKind> kind = imageKindOf(mark.image.image, raster);
        if (!kind)
            return false;
        VxLoadablePrinterImage image{};
        image.kind = *kind;
        // Opaque pixels are sent without asking; only an image with alpha depends on what the
        // printer can do.
        return *kind == ImageKind::Opaque || m_printer->canRenderImage(image);
    }
    case VxMarkKind::Group: {
        const std::optional<VxLoadablePrinterBlendMode> blend = VxCustomMetaContextBlendMode(mark.ink);
        // Effects have no field in the printer's group record, so a group that has them cannot be
        // sent as one.
        if (mark.effects || !blend)
            return false;
        VxLoadablePrinterGroup group{};
        group.blendMode = *blend;
        group.opacity = mark.opacity / 255.0;
        return m_printer->canRenderGroup(group);
    }
    case VxMarkKind::Link: return true;
    case VxMarkKind::Picture:
    // There is no way to send these here, and renderMark passes over them.
    case VxMarkKind::Theme: return false;
    }
    return false;
}

void VxCustomMetaContext::renderMark(const VxMark& mark)
{
    if (m_failed || m_printer == nullptr)
        return;
    switch (mark.kind) {
    case VxMarkKind::Text: renderText(mark); break;
    case VxMarkKind::Image: renderImage(mark); break;
    case VxMarkKind::Group: renderGroup(mark); break;
    case VxMarkKind::Link: renderLink(mark); break;
    case VxMarkKind::Picture:
    case VxMarkKind::Theme: break;
    default: renderShape(mark); break;
    }
}

void VxCustomMetaContext::renderShape(const VxMark& mark)
{
    PathRecord outline = outlineOf(mark);
    // Nothing to draw is not a failure.
    if (outline.isEmpty())
        return;
    PaintRecord paint;
    // Canvas for a shape is its paint: without the pattern's pixels the page would lack the mark,
    // so the whole replay fails.
    if (!paintOf(mark.fill, paint, m_color)) {
        m_failed = true;
        return;
    }
    const VxLoadablePrinterPath path = outline.record();
    const VxLoadablePrinterRect clip = clipOf(mark.clip);
    const bool isDot = mark.kind == VxMarkKind::Polygon && mark.points.size() == 1;
    // outlineOf has already turned a dot into a square of the stroke's width, which is filled;
    // stroking it would widen it again.
    if (mark.stroke && !isDot) {
        std::vector<double> dashes;
        check(m_printer->strokePath(path, strokeOf(*mark.stroke, dashes), paint.paint, mapping(), clip));
    } else {
        // For a path, `closed` chooses the even-odd rule and closes nothing. The other shapes are
        // filled without that rule.
        const bool evenOdd = mark.kind == VxMarkKind::Path && mark.closed;
        check(m_printer->fillPath(path, evenOdd, paint.paint, mapping(), clip));
    }
}

// Text is set with the glyphs that the screen shows, and carries its characters, so that readers find and copy it.
void VxCustomMetaContext::renderText(const VxMark& mark)
{
    if (!mark.font)
        return;
    const VxLoadablePrinterRect clip = clipOf(mark.clip);
    if (mark.background) {
        // As the screen paints it, behind the text's box.
        PaintRecord background;
        const float ascent = VxFontGetAscent(mark.font.get());
        PathRecord box;
        // mark.y is the baseline, so the box starts one ascent above it: a baseline at 100 with an
        // ascent of 12 and a descent of 3 gives a box from 88 to 103.
        box.rectangle(mark.x, mark.y - ascent, VxFontMeasureTextFloat(mark.font.get(), mark.text),
                      ascent + VxFontGetDescent(mark.font.get()));
        check(paintOf(mark.background, background, m_color) &&
              m_printer->fillPath(box.record(), false, background.paint, mapping(), clip));
    }
    PaintRecord paint;
    if (m_failed || !paintOf(mark.fill, paint, m_color)) {
        m_failed = true;
        return;
    }
    const VxGFont font{mark.font->getPlatformFont().getHandle()};
    const std::u16string units = VxStringConvertToUnicode(mark.text);
    // The glyphs are placed relative to the start of the text, so the mark's position goes into
    // the shift, mapped like any other point: an x of 40 at scale 0.5 with a shift of 10 gives 30.
    const VxLoadablePrinterTransform transform{
        m_scaleX, 0, 0, m_scaleY, mark.x * m_scaleX + m_translateX, mark.y * m_scaleY + m_translateY};
    // Each run brings its own font, so the file and size are taken from the run and not from the
    // mark.
    for (const VxGGlyphRun& run : VxGLayoutText(units, font)) {
        if (run.glyphs.empty())
            continue;
        std::string file;
        int index = 0;
        // A font without a file is passed with a null path, not an empty one. The string is
        // declared outside the face because the face points into it until drawText returns.
        if (!VxGPlatformFontGetFile(run.font, file, index))
            file.clear();
        std::vector<VxLoadablePrinterGlyph> glyphs;
        glyphs.reserve(run.glyphs.size());
        for (const VxGPlacedGlyph& glyph : run.glyphs)
            glyphs.push_back({glyph.id, glyph.x, glyph.y});
        std::string utf8;
        std::vector<uint32_t> clusters;
        appendUtf8(run.characters, run.clusters, utf8, clusters);
        const VxLoadablePrinterFont face{VxGPlatformFontGetSize(run.font), file.empty() ? nullptr : file.c_str(),
                                         index};
        // Text that cannot be set would leave the page without it, which is no success.
        check(m_printer->drawText(glyphs.data(), static_cast<uint32_t>(glyphs.size()), utf8.data(),
                                  static_cast<uint32_t>(utf8.size()), clusters.data(), face, paint.paint, transform,
                                  clip));
        // The runs that are left would only add to a page that has already failed.
        if (m_failed)
            return;
    }
}

void VxCustomMetaContext::renderImage(const VxMark& mark)
{
    const VxImageDescriptor& image = mark.image;
    // Its density undone, then its own transform, then from the destination less the source, then onto the page.
    const double xScale = image.xScale == 0 ? 1 : image.xScale, yScale = image.yScale == 0 ? 1 : image.yScale;
    // With an xScale of 2, pixel 100 goes to 50. A destination x of 30 and a source x of 10 move
    // it to 70, and a page scale of 0.5 without a shift puts it at 35.
    VxLoadablePrinterTransform placement{1 / xScale, 0, 0, 1 / yScale, 0, 0};
    if (image.transform)
        placement = compose(placement, recordOf(*image.transform));
    // The image is placed whole, so that its source corner falls on the destination; what lies
    // outside the wanted part is held back by the clip alone.
    placement = compose(placement, {1, 0, 0, 1, double(mark.destination.x - mark.source.x),
                                    double(mark.destination.y - mark.source.y)});
    placement = compose(placement, mapping());

    // The bytes as they are stored, where the printer can embed them.
    if (const std::optional<ImageKind> kind = compressedKindOf(image.dataType); kind && !image.data.empty()) {
        VxLoadablePrinterImage record{};
        record.kind = *kind;
        // Asked with the kind alone. If the printer declines, the decoded pixels are sent by
        // placeImage below.
        if (m_printer->canRenderImage(record)) {
            uint32_t width = 0, height = 0;
            VxGRaster raster;
            // The size comes from the decoded image, and stays 0 by 0 when its raster cannot be
            // had.
            if (VxGImageGetRaster(image.image, raster))
                width = raster.width, height = raster.height;
            record = {
                *kind,  image.data.data(), width,
                height, image.data.data(), static_cast<uint32_t>(std::min<size_t>(image.data.size(), UINT32_MAX))};
            check(m_printer->drawImage(record, placement, clipOf(mark.clip)));
            return;
        }
    }
    placeImage(image.image, placement, mark.clip);
}

void VxCustomMetaContext::placeImage(VxGImageRef image, const VxLoadablePrinterTransform& transform,
                                     const VxRectangle& clip)
{
    VxGRaster raster;
    const std::optional<ImageKind> kind = imageKindOf(image, raster);
    // Pixels in a form the printer does not take fail the replay, so that a page never counts as
    // printed without its image.
    if (!kind) {
        m_failed = true;
        return;
    }
    check(m_printer->drawImage(rasterRecord(image, raster, *kind), transform, clipOf(clip)));
}

void VxCustomMetaContext::renderGroup(const VxMark& mark)
{
    // The marks within go straight to the page, with no group opened on the printer.
    if (isPlainGroup(mark)) {
        executeGroup(mark);
        return;
    }
    const std::optional<VxLoadablePrinterBlendMode> blend = VxCustomMetaContextBlendMode(mark.ink);
    if (!blend) {
        m_failed = true;
        return;
    }
    const VxLoadablePrinterGroup group{*blend, mark.opacity / 255.0, clipOf(mark.clip)};
    check(m_printer->beginGroup(group));
    // A group that was not opened must not be closed, so this returns before endGroup is reached.
    if (m_failed)
        return;
    executeGroupAsLayer(mark);
    // The group is closed whatever happened within it, so that the page's groups stay balanced.
    const bool failedWithin = m_failed;
    // endGroup stands first in the condition, since testing the earlier failure first would skip
    // the call.
    check(m_printer->endGroup() && !failedWithin);
}

void VxCustomMetaContext::renderLink(const VxMark& mark)
{
    // Cut by the mark's clip in card units, then by the device clip on the page. If nothing is
    // left, no link is made and the replay goes on.
    const VxLoadablePrinterRect area = clipOf(VxUtilRectIntersect(mark.rect, mark.clip));
    if (area.right > area.left && area.bottom > area.top)
        check(m_printer->makeLink(area, mark.target.c_str(), 0));
}

bool VxCustomMetaContext::beginComposite(const VxRectangle& area, VxGContextRef& graphics)
{
    // Kept for endComposite, which places the finished bitmap by it.
    m_compositeArea = area;
    m_composite = nullptr;
    if (m_failed || !VxGContextCreate(uint32_t{area.width} * kCompositeScale, uint32_t{area.height} * kCompositeScale,
                                      true, m_composite)) {
        m_failed = true;
        return false;
    }
    VxGContextScaleCTM(m_composite, kCompositeScale, kCompositeScale);
    // Lets the drawing use card coordinates unchanged: with an area x of 30, card x 32 lands on
    // pixel (32 - 30) * 4 = 8.
    VxGContextTranslateCTM(m_composite, -float(m_compositeArea.x), -float(m_compositeArea.y));
    // Only lent to the caller; the member owns the context until endComposite takes it.
    graphics = m_composite;
    return true;
}

void VxCustomMetaContext::endComposite(VxGOwnedRegion)
{
    // Taken out of the member at once, so that every return below frees the bitmap.
    VxGOwnedContext composite = std::move(m_composite);
    VxGOwnedImage image;
    if (!composite || m_failed || m_printer == nullptr)
        return;
    if (!VxGContextCopyImage(composite, image)) {
        m_failed = true;
        return;
    }
    // The image is all that is needed from here on, so the bitmap is let go before the printer
    // starts its work.
    composite.reset();
    constexpr double kShrink = 1.0 / kCompositeScale;
    // Takes bitmap pixels back to card units and then onto the page: at a page scale of 2, each
    // pixel covers 2 / 4 = 0.5 of a page unit.
    const VxLoadablePrinterTransform placement{m_scaleX * kShrink,
                                               0,
                                               0,
                                               m_scaleY * kShrink,
                                               m_compositeArea.x * m_scaleX + m_translateX,
                                               m_compositeArea.y * m_scaleY + m_translateY};
    placeImage(image, placement, m_compositeArea);
}
