/*
 * Puts the marks of a recorded card area onto a PDF page through cairo. replay runs the base
 * class's execute, which asks canRenderMark about a mark and then has renderMark draw it, or has
 * it drawn into a raster between beginComposite and endComposite, which paintImage places on the
 * page. Methods that draw save the cairo state, call enter for the clip and the card-to-page
 * mapping, and restore the state afterwards. They share m_failed, which stays set from the first
 * failure on, so that later marks are skipped and replay answers false.
 */
#include "engine/drawing/printing/pdf_meta_context.h"

#include "engine/drawing/printing/pdf_document.h"
#include "foundation/numeric.h"
#include "foundation/string.h"
#include "graphics/context.h"
#include "graphics/image.h"
#include "graphics/platform_font.h"
#include "graphics/text.h"
#include "platform/fonts.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

// Composites are drawn at this many pixels for each unit of the card.
constexpr int32_t kCompositeScale = 4;

// The inks that PDF has a blend mode for. The others are drawn as pictures.
std::optional<cairo_operator_t> blendModeOf(VxInkMode ink)
{
    // An ink without an entry gives nullopt, and canRenderMark then refuses the group that uses
    // it.
    switch (ink) {
    case VxInkMode::SrcCopy:
    case VxInkMode::BlendSrcOver: return CAIRO_OPERATOR_OVER;
    case VxInkMode::BlendMultiply: return CAIRO_OPERATOR_MULTIPLY;
    case VxInkMode::BlendScreen: return CAIRO_OPERATOR_SCREEN;
    case VxInkMode::BlendOverlay: return CAIRO_OPERATOR_OVERLAY;
    case VxInkMode::BlendDarken: return CAIRO_OPERATOR_DARKEN;
    case VxInkMode::BlendLighten: return CAIRO_OPERATOR_LIGHTEN;
    case VxInkMode::BlendDodge: return CAIRO_OPERATOR_COLOR_DODGE;
    case VxInkMode::BlendBurn: return CAIRO_OPERATOR_COLOR_BURN;
    case VxInkMode::BlendHardLight: return CAIRO_OPERATOR_HARD_LIGHT;
    case VxInkMode::BlendSoftLight: return CAIRO_OPERATOR_SOFT_LIGHT;
    case VxInkMode::BlendDifference: return CAIRO_OPERATOR_DIFFERENCE;
    case VxInkMode::BlendExclusion: return CAIRO_OPERATOR_EXCLUSION;
    default: return std::nullopt;
    }
}

bool isPlainGroup(const VxMark& group)
{
    // Such a group needs no layer: renderGroup draws its marks straight onto the page.
    return group.opacity == kVxOpaque && (group.ink == VxInkMode::SrcCopy || group.ink == VxInkMode::BlendSrcOver);
}

// Stippled fills print solid.
bool hasSolidPaint(const VxMark& mark)
{
    // A mark without a fill counts as solid, since shapes and text then draw in black. Gradients
    // and tiles go to a raster.
    return !mark.fill || (!mark.fill->gradient && mark.fill->style != VxFillStyle::Tiled);
}

bool hasDirectRaster(VxGImageRef image)
{
    // paintImage takes whatever is not Opaque for premultiplied ARGB, so image marks in other
    // formats are turned away here before their bytes are misread.
    VxGRaster raster;
    return VxGImageGetRaster(image, raster) &&
           (raster.format == VxGRasterFormat::Opaque || raster.format == VxGRasterFormat::Premultiplied);
}

// The rectangle of a shape in half pixels, as the screen works it out: a stroke is centred on the rectangle's edge
// unless it was drawn inside, and a hairline lies just within it; a fill inside a border keeps within the border.
VxHalfRectangle boundsOf(const VxMark& mark)
{
    if (!mark.stroke)
        return VxHalfRectangle::from(mark.rect, mark.inset);
    // A stroke of width 3 passes 3 when drawn inside and 0 when centred on the edge. A hairline
    // passes 1 either way.
    const int32_t width = mark.stroke->line.width;
    return VxHalfRectangle::from(mark.rect, mark.inset != 0 || width == 0 ? std::max(width, 1) : 0);
}

// The engine's outlines are drawn in whole half pixels, as on the screen.
void addPath(cairo_t* cairo, const VxPath& path)
{
    // The shift drops what lies below a half pixel, towards minus infinity: 7.9 becomes 7.5 and
    // -0.2 becomes -0.5.
    const auto half = [](int32_t fixed) { return (fixed >> VxFixedPoint::kHalfShift) * 0.5; };
    size_t next = 0;
    // Guards against a path with fewer points than its commands need. The short command is
    // skipped, but `next` still moves past the end, so later commands that need points are skipped
    // too instead of reading the wrong ones.
    const auto has = [&](size_t count) { return next + count <= path.points.size(); };
    const auto x = [&](size_t index) { return half(path.points[next + index].x); };
    const auto y = [&](size_t index) { return half(path.points[next + index].y); };
    for (const VxPathCommand command : path.commands) {
        switch (command) {
        case VxPathCommand::MoveTo:
            if (has(1))
                cairo_move_to(cairo, x(0), y(0));
            next += 1;
            break;
        case VxPathCommand::LineTo:
            if (has(1))
                cairo_line_to(cairo, x(0), y(0));
            next += 1;
            break;
        case VxPathCommand::CubicTo:
            if (has(3))
                cairo_curve_to(cairo, x(0), y(0), x(1), y(1), x(2), y(2));
            next += 3;
            break;
        case VxPathCommand::QuadraticTo:
            if (has(2)) {
                double x0 = x(0), y0 = y(0);
                // cairo has only cubic curves, so the controls are set two thirds of the way from
                // each end to the quadratic's control: from 0 by way of 3 to 6 gives controls 2
                // and 4. Without a current point the curve starts at its own control point.
                if (cairo_has_current_point(cairo))
                    cairo_get_current_point(cairo, &x0, &y0);
                cairo_curve_to(cairo, x0 + 2.0 / 3 * (x(0) - x0), y0 + 2.0 / 3 * (y(0) - y0),
                               x(1) + 2.0 / 3 * (x(0) - x(1)), y(1) + 2.0 / 3 * (y(0) - y(1)), x(1), y(1));
            }
            next += 2;
            break;
        case VxPathCommand::Close: cairo_close_path(cairo); break;
        }
    }
}

void addPoints(cairo_t* cairo, std::span<const VxPoint> points, double offset, bool closed)
{
    // cairo_line_to acts as a move when there is no current point, so the first point starts the
    // outline. This needs an empty path on entry, which renderShape provides with cairo_new_path.
    for (const VxPoint point : points)
        cairo_line_to(cairo, point.x + offset, point.y + offset);
    if (closed)
        cairo_close_path(cairo);
}

// Adds the outline of a shape mark. False when it has none.
bool addShape(cairo_t* cairo, const VxMark& mark)
{
    const VxHalfRectangle bounds = boundsOf(mark);
    VxPath outline;
    switch (mark.kind) {
    // The offset puts a stroke on pixel centres: a line of width 1 along y = 10 covers 10 to 11.
    case VxMarkKind::Line: addPoints(cairo, mark.points, 0.5, false); return true;
    case VxMarkKind::Polygon:
        if (mark.points.empty())
            return false;
        // A stroke through one point has no length, so a square stands for it: width 3 at x = 10
        // covers 9 to 12.
        if (mark.stroke && mark.points.size() == 1) {
            // A dot, filled.
            const double size = std::max<uint16_t>(mark.stroke->line.width, 1);
            cairo_rectangle(cairo, mark.points[0].x + 0.5 - size / 2, mark.points[0].y + 0.5 - size / 2, size, size);
            return true;
        }
        // A filled polygon is closed whatever its flag says; only a stroked one can stay open.
        addPoints(cairo, mark.points, mark.stroke ? 0.5 : 0.25, mark.closed || !mark.stroke);
        return true;
    case VxMarkKind::Rectangle:
        cairo_rectangle(cairo, bounds.x * 0.5, bounds.y * 0.5, bounds.width * 0.5, bounds.height * 0.5);
        return true;
    case VxMarkKind::RoundedRectangle: outline.addRoundedRectangle(bounds, mark.cornerSize); break;
    case VxMarkKind::Arc:
        if (bounds.isEmpty())
            return false;
        // Only an open, stroked arc is a bare curve. A fill, or an arc closed through the centre,
        // takes the sector with its two straight sides.
        if (mark.stroke && !mark.closed)
            outline.addArc(bounds, mark.start, mark.angle);
        else
            outline.addSector(bounds, mark.start, mark.angle);
        break;
    case VxMarkKind::Path: addPath(cairo, mark.path); return !mark.path.isEmpty();
    default: return false;
    }
    addPath(cairo, outline);
    return !outline.isEmpty();
}

void setColor(cairo_t* cairo, const VxColor& color)
{
    // Channels have 16 bits: 65535 gives 1.0 and 13107 gives 0.2.
    cairo_set_source_rgb(cairo, color.red / 65535.0, color.green / 65535.0, color.blue / 65535.0);
}

void setStroke(cairo_t* cairo, const VxMarkStroke& stroke)
{
    if (stroke.line.width == 0) {
        // The thinnest line the page can show.
        cairo_set_line_width(cairo, 1);
        // A hairline ignores the recorded cap, join and miter limit, but the dashes below still
        // apply to it.
        cairo_set_line_cap(cairo, CAIRO_LINE_CAP_BUTT);
        cairo_set_line_join(cairo, CAIRO_LINE_JOIN_MITER);
        cairo_set_miter_limit(cairo, 10);
    } else {
        // The width is in card units, because the stroke is made under the mapping that enter
        // sets: a width of 4 at half scale is 2 points on the page.
        cairo_set_line_width(cairo, stroke.line.width);
        switch (stroke.line.cap) {
        case VxCapStyle::Round: cairo_set_line_cap(cairo, CAIRO_LINE_CAP_ROUND); break;
        case VxCapStyle::Square: cairo_set_line_cap(cairo, CAIRO_LINE_CAP_SQUARE); break;
        default: cairo_set_line_cap(cairo, CAIRO_LINE_CAP_BUTT); break;
        }
        switch (stroke.line.join) {
        case VxJoinStyle::Round: cairo_set_line_join(cairo, CAIRO_LINE_JOIN_ROUND); break;
        case VxJoinStyle::Miter: cairo_set_line_join(cairo, CAIRO_LINE_JOIN_MITER); break;
        default: cairo_set_line_join(cairo, CAIRO_LINE_JOIN_BEVEL); break;
        }
        cairo_set_miter_limit(cairo, stroke.miterLimit);
    }
    // Dashes show only in the dashed style, as on the screen.
    if (stroke.line.style == VxLineStyle::Dashed && !stroke.dashes.empty()) {
        std::vector<double> lengths(stroke.dashes.begin(), stroke.dashes.end());
        // cairo puts the context into an error state when all dash lengths are zero, and restoring
        // does not clear that, so the rest of the page would be lost. Such a line is drawn solid
        // instead.
        if (std::ranges::any_of(lengths, [](double length) { return length > 0; }))
            cairo_set_dash(cairo, lengths.data(), static_cast<int>(lengths.size()), stroke.dashOffset);
    }
}

// For each UTF-16 unit, where its character's bytes begin in UTF-8; one more entry gives the whole length.
std::vector<size_t> utf8Offsets(std::u16string_view units, std::string& utf8)
{
    // U+00E9 followed by U+1F600 is three units and gives 0, 2, 2, 6. clustersOf takes its byte
    // counts from the differences.
    std::vector<size_t> offsets;
    offsets.reserve(units.size() + 1);
    for (size_t index = 0; index < units.size(); ++index) {
        offsets.push_back(utf8.size());
        char32_t code = units[index];
        if (code >= 0xD800 && code < 0xDC00 && index + 1 < units.size() && units[index + 1] >= 0xDC00 &&
            units[index + 1] < 0xE000) {
            // In hexadecimal, D83D DE00 gives 10000 + F400 + 200 = 1F600.
            code = 0x10000 + ((code - 0xD800) << 10) + (units[index + 1] - 0xDC00);
            offsets.push_back(utf8.size()); // The second unit shares the character.
            ++index;
        } else if (code >= 0xD800 && code < 0xE000) {
            // A surrogate without its partner has no UTF-8 form. The replacement character keeps
            // the string valid, as cairo_show_text_glyphs requires.
            code = 0xFFFD;
        }
        if (code < 0x80) {
            utf8 += static_cast<char>(code);
        } else if (code < 0x800) {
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
    }
    offsets.push_back(utf8.size());
    return offsets;
}

// Which glyphs show which characters, as the PDF wants it for copying text. Empty when the run's clusters do not go
// one way through its glyphs.
std::vector<cairo_text_cluster_t> clustersOf(const VxGGlyphRun& run, const std::vector<size_t>& offsets, bool& backward)
{
    // run.clusters is read as the first glyph for each unit. Three units with clusters 0, 0, 1 and
    // two glyphs give one cluster of two units and one glyph, then one of one unit and one glyph.
    std::vector<cairo_text_cluster_t> clusters;
    const size_t units = run.characters.size();
    if (run.clusters.size() != units || units == 0)
        return clusters;
    // A backward run counts down through its glyphs, as in 2, 1, 0. Only the two ends are compared
    // here; the loop checks the steps between.
    backward = units > 1 && run.clusters.front() > run.clusters.back();
    // With the starts sorted, a cluster's glyphs end at the next higher start, or at the glyph
    // count for the highest, whichever way the run goes.
    std::vector<uint32_t> starts(run.clusters.begin(), run.clusters.end());
    std::ranges::sort(starts);
    const auto end = std::ranges::unique(starts);
    starts.erase(end.begin(), end.end());

    int glyphs = 0;
    for (size_t index = 0; index < units;) {
        const uint32_t first = run.clusters[index];
        size_t past = index + 1;
        while (past < units && run.clusters[past] == first)
            ++past;
        if (past < units && (backward ? run.clusters[past] > first : run.clusters[past] < first))
            return {}; // Not in one direction.
        const auto above = std::ranges::upper_bound(starts, first);
        const uint32_t limit = above == starts.end() ? static_cast<uint32_t>(run.glyphs.size()) : *above;
        const int count = limit > first ? static_cast<int>(limit - first) : 0;
        clusters.push_back({static_cast<int>(offsets[past] - offsets[index]), count});
        glyphs += count;
        index = past;
    }
    // cairo rejects clusters whose glyph counts do not add up to the glyphs shown, and that error
    // would stay on the context. Glyphs before the lowest start, for one, belong to no cluster.
    if (glyphs != static_cast<int>(run.glyphs.size()))
        return {};
    return clusters;
}

} // namespace

VxRectangle VxPdfMetaContextPageRect(const VxPrintArea& source)
{
    // Rounded outwards, so that a unit covered in part stays in the area: 0.4 to 10.2 gives x 0
    // and width 11.
    const double x = std::floor(source.left), y = std::floor(source.top);
    return {VxSaturate<int16_t>(x), VxSaturate<int16_t>(y), VxSaturate<uint16_t>(std::ceil(source.right) - x),
            VxSaturate<uint16_t>(std::ceil(source.bottom) - y)};
}

VxPdfMetaContext::VxPdfMetaContext(VxPdfDocument& document, const VxPrintArea& source, const VxPrintArea& destination,
                                   const VxPrintArea& clip)
    : VxMetaContext(VxPdfMetaContextPageRect(source)), m_document(document), m_deviceClip(clip)
{
    // The mapping uses the exact source, not the rounded rectangle. Mapping 100 to 300 onto 60 to
    // 160 gives scale 0.5 and translation 10, so 100 lands on 60. An empty source takes scale 1
    // and avoids a division by zero.
    m_scaleX = source.width() > 0 ? destination.width() / source.width() : 1;
    m_scaleY = source.height() > 0 ? destination.height() / source.height() : 1;
    m_translateX = destination.left - m_scaleX * source.left;
    m_translateY = destination.top - m_scaleY * source.top;
}

VxPdfMetaContext::~VxPdfMetaContext() = default;

bool VxPdfMetaContext::replay()
{
    // The drawing methods use the cairo context without testing it, so a missing one must end the
    // replay here.
    if (m_document.getCairo() == nullptr || m_document.failed())
        return false;
    execute();
    checkStatus();
    return !m_failed;
}

void VxPdfMetaContext::checkStatus()
{
    // The flag is only raised here, so a failure lasts for the whole replay.
    if (m_document.failed())
        m_failed = true;
}

void VxPdfMetaContext::enter(const VxRectangle& clip)
{
    cairo_t* cairo = m_document.getCairo();
    // The clip is worked out in page points, so it is set under the identity matrix and the card
    // mapping follows. cairo_clip can only narrow the clip: the caller must save the state before
    // and restore it after, or later marks would be cut to this one as well.
    cairo_identity_matrix(cairo);
    const double left = std::max(clip.x * m_scaleX + m_translateX, m_deviceClip.left);
    const double top = std::max(clip.y * m_scaleY + m_translateY, m_deviceClip.top);
    const double right = std::min(clip.right() * m_scaleX + m_translateX, m_deviceClip.right);
    const double bottom = std::min(clip.bottom() * m_scaleY + m_translateY, m_deviceClip.bottom);
    // A clip that lies off the page gives a right edge before the left one. The floor of zero
    // makes it empty, where a negative size would be a mirrored rectangle that lets drawing
    // through.
    cairo_rectangle(cairo, left, top, std::max(0.0, right - left), std::max(0.0, bottom - top));
    cairo_clip(cairo);
    const cairo_matrix_t mapping{m_scaleX, 0, 0, m_scaleY, m_translateX, m_translateY};
    cairo_set_matrix(cairo, &mapping);
}

// Once the replay has failed, every mark counts as drawn, so that nothing more is.
bool VxPdfMetaContext::canRenderMark(const VxMark& mark)
{
    if (m_failed)
        return true;
    switch (mark.kind) {
    case VxMarkKind::Line:
    case VxMarkKind::Polygon:
    case VxMarkKind::Rectangle:
    case VxMarkKind::RoundedRectangle:
    case VxMarkKind::Arc:
    case VxMarkKind::Path:
    case VxMarkKind::Text: return hasSolidPaint(mark);
    // A nine-part image keeps its corners by a drawing of its own.
    case VxMarkKind::Image: return !mark.image.center && hasDirectRaster(mark.image.image);
    // Effects and unmapped inks send the whole group to a raster. Opacity alone does not, since
    // renderGroup applies it.
    case VxMarkKind::Group: return !mark.effects && blendModeOf(mark.ink).has_value();
    case VxMarkKind::Link: return true;
    case VxMarkKind::Picture:
    case VxMarkKind::Theme: return false;
    }
    return false;
}

void VxPdfMetaContext::renderMark(const VxMark& mark)
{
    // canRenderMark accepts marks after a failure, and this is where they are dropped.
    if (m_failed)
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
    checkStatus();
}

void VxPdfMetaContext::renderShape(const VxMark& mark)
{
    cairo_t* cairo = m_document.getCairo();
    cairo_save(cairo);
    enter(mark.clip);
    setColor(cairo, mark.fill ? mark.fill->color : kVxBlack);
    cairo_new_path(cairo);
    if (!addShape(cairo, mark)) {
        cairo_restore(cairo);
        return;
    }
    // addShape makes a stroked one-point polygon a square that must be filled; a stroke would draw
    // only its frame.
    const bool isDot = mark.kind == VxMarkKind::Polygon && mark.points.size() == 1;
    if (mark.stroke && !isDot) {
        setStroke(cairo, *mark.stroke);
        cairo_stroke(cairo);
    } else {
        // For a path `closed` selects the fill rule. For other kinds it describes the outline, so
        // they fill by winding.
        const bool evenOdd = mark.kind == VxMarkKind::Path && mark.closed;
        cairo_set_fill_rule(cairo, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
        cairo_fill(cairo);
    }
    cairo_restore(cairo);
}

// Text is set with the glyphs that the screen shows, and carries its characters, so that readers find and copy it.
void VxPdfMetaContext::renderText(const VxMark& mark)
{
    if (!mark.font)
        return;
    const VxGFont font{mark.font->getPlatformFont().getHandle()};
    const std::u16string units = VxStringConvertToUnicode(mark.text);
    cairo_t* cairo = m_document.getCairo();
    cairo_save(cairo);
    enter(mark.clip);
    if (mark.background) {
        // As the screen paints it, behind the text's box.
        const float ascent = VxFontGetAscent(mark.font.get());
        setColor(cairo, mark.background->color);
        // mark.y is the baseline, so the box starts above it: with y 100, ascent 12 and descent 4
        // it covers 100 - 12 = 88 to 104.
        cairo_rectangle(cairo, mark.x, mark.y - ascent, VxFontMeasureTextFloat(mark.font.get(), mark.text),
                        ascent + VxFontGetDescent(mark.font.get()));
        cairo_fill(cairo);
    }
    setColor(cairo, mark.fill ? mark.fill->color : kVxBlack);
    // Each run carries its own font, so the face and size are set anew for each.
    for (const VxGGlyphRun& run : VxGLayoutText(units, font)) {
        std::string file;
        int index = 0;
        cairo_font_face_t* face =
            VxGPlatformFontGetFile(run.font, file, index) ? m_document.getFontFace(file, index) : nullptr;
        // Tested before the face, so that a run with nothing to show does not fail the print for
        // want of a font file.
        if (run.glyphs.empty())
            continue;
        // Text that cannot be set would leave the page without it, which is no success.
        if (face == nullptr) {
            // The loop is left, not the method, so that the restore below still runs.
            m_failed = true;
            break;
        }
        cairo_set_font_face(cairo, face);
        cairo_set_font_size(cairo, VxGPlatformFontGetSize(run.font));

        std::vector<cairo_glyph_t> glyphs;
        glyphs.reserve(run.glyphs.size());
        for (const VxGPlacedGlyph& glyph : run.glyphs)
            glyphs.push_back({glyph.id, mark.x + glyph.x, mark.y + glyph.y});
        std::string utf8;
        const std::vector<size_t> offsets = utf8Offsets(run.characters, utf8);
        bool backward = false;
        const std::vector<cairo_text_cluster_t> clusters = clustersOf(run, offsets, backward);
        // Without clusters the glyphs are drawn in the same places, but their characters are not
        // handed to cairo.
        if (clusters.empty())
            cairo_show_glyphs(cairo, glyphs.data(), static_cast<int>(glyphs.size()));
        else
            cairo_show_text_glyphs(cairo, utf8.data(), static_cast<int>(utf8.size()), glyphs.data(),
                                   static_cast<int>(glyphs.size()), clusters.data(), static_cast<int>(clusters.size()),
                                   backward ? CAIRO_TEXT_CLUSTER_FLAG_BACKWARD : cairo_text_cluster_flags_t{});
    }
    cairo_restore(cairo);
}

void VxPdfMetaContext::renderImage(const VxMark& mark)
{
    const VxImageDescriptor& image = mark.image;
    // From the destination less the source, then the image's own transform, then its density undone.
    cairo_matrix_t matrix;
    // cairo_matrix_multiply applies its first operand first, so the steps are put together from
    // last to first: a pixel goes through density, transform and then this shift. With density 2,
    // no transform, source x 10 and destination x 50, pixel 40 goes to 20 and then to 60.
    cairo_matrix_init_translate(&matrix, mark.destination.x - mark.source.x, mark.destination.y - mark.source.y);
    if (image.transform) {
        const VxGAffineTransform& t = *image.transform;
        const cairo_matrix_t own{t.a, t.b, t.c, t.d, t.tx, t.ty};
        cairo_matrix_multiply(&matrix, &own, &matrix);
    }
    // A density of zero is taken as 1, which keeps the division valid.
    const double xScale = image.xScale == 0 ? 1 : image.xScale, yScale = image.yScale == 0 ? 1 : image.yScale;
    const cairo_matrix_t density{1 / xScale, 0, 0, 1 / yScale, 0, 0};
    cairo_matrix_multiply(&matrix, &density, &matrix);
    paintImage(image.image, matrix.xx, matrix.yx, matrix.xy, matrix.yy, matrix.x0, matrix.y0, mark.clip);
}

void VxPdfMetaContext::paintImage(VxGImageRef image, double a, double b, double c, double d, double tx, double ty,
                                  const VxRectangle& clip)
{
    VxGRaster raster;
    if (!VxGImageGetRaster(image, raster)) {
        m_failed = true;
        return;
    }
    const cairo_format_t format = raster.format == VxGRasterFormat::Opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32;
    // The surface borrows the raster's pixels and copies nothing here, so the image must stay
    // alive until the surface is finished.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        static_cast<unsigned char*>(raster.pixels), format, static_cast<int>(raster.width),
        static_cast<int>(raster.height), static_cast<int>(raster.stride));
    cairo_t* cairo = m_document.getCairo();
    cairo_save(cairo);
    enter(clip);
    const cairo_matrix_t placement{a, b, c, d, tx, ty};
    // Combined with the mapping from enter, so the placement is in card units. It must come after
    // enter, which replaces the matrix.
    cairo_transform(cairo, &placement);
    cairo_set_source_surface(cairo, surface, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cairo), CAIRO_FILTER_GOOD);
    cairo_paint(cairo);
    // Restoring takes the surface out of use as the source before it is finished. After that cairo
    // no longer reads the borrowed pixels.
    cairo_restore(cairo);
    // The page keeps a copy of the pixels once the source is let go.
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
}

void VxPdfMetaContext::renderGroup(const VxMark& mark)
{
    if (isPlainGroup(mark)) {
        executeGroup(mark);
        return;
    }
    cairo_t* cairo = m_document.getCairo();
    cairo_save(cairo);
    enter(mark.clip);
    cairo_push_group(cairo);
    executeGroup(mark);
    cairo_pop_group_to_source(cairo);
    cairo_set_operator(cairo, blendModeOf(mark.ink).value_or(CAIRO_OPERATOR_OVER));
    // Opacity is applied once, to the finished group: at 128, about half, a mark that covers
    // another in the group still hides it.
    cairo_paint_with_alpha(cairo, mark.opacity / 255.0);
    cairo_restore(cairo);
}

void VxPdfMetaContext::renderLink(const VxMark& mark)
{
    // The link goes to the document directly and not through cairo, so the mapping and page clip
    // of enter are worked out again here.
    const VxRectangle area = VxUtilRectIntersect(mark.rect, mark.clip);
    const VxPrintArea onPage{
        std::max(area.x * m_scaleX + m_translateX, m_deviceClip.left),
        std::max(area.y * m_scaleY + m_translateY, m_deviceClip.top),
        std::min(area.right() * m_scaleX + m_translateX, m_deviceClip.right),
        std::min(area.bottom() * m_scaleY + m_translateY, m_deviceClip.bottom),
    };
    // A link clipped to nothing is left out, and that is no failure.
    if (onPage.width() > 0 && onPage.height() > 0 && !m_document.addLink(mark.target, onPage, 0))
        m_failed = true;
}

bool VxPdfMetaContext::beginComposite(const VxRectangle& area, VxGContextRef& graphics)
{
    m_compositeArea = area;
    // endComposite follows even when this method fails, so the old context is cleared first;
    // endComposite then finds none and returns.
    m_composite = nullptr;
    // An area of 100 by 50 units takes 400 by 200 pixels.
    if (!VxGContextCreate(uint32_t{area.width} * kCompositeScale, uint32_t{area.height} * kCompositeScale, true,
                          m_composite)) {
        m_failed = true;
        return false;
    }
    // The later call acts on coordinates first: with the area at x = 10, a card x of 13 moves to 3
    // and is then scaled to pixel 12.
    VxGContextScaleCTM(m_composite, kCompositeScale, kCompositeScale);
    VxGContextTranslateCTM(m_composite, -float(area.x), -float(area.y));
    // The context is only lent to the caller; m_composite keeps it until endComposite.
    graphics = m_composite;
    return true;
}

void VxPdfMetaContext::endComposite(VxGOwnedRegion)
{
    // Moved out of the member, so that it is freed on each way out, also after a failure.
    VxGOwnedContext composite = std::move(m_composite);
    VxGOwnedImage image;
    if (!composite || m_failed)
        return;
    if (!VxGContextCopyImage(composite, image)) {
        m_failed = true;
        return;
    }
    composite.reset();
    // Undoes kCompositeScale: 400 pixels at a quarter of a unit each cover the area's 100 units
    // again.
    constexpr double kShrink = 1.0 / kCompositeScale;
    paintImage(image, kShrink, 0, 0, kShrink, m_compositeArea.x, m_compositeArea.y, m_compositeArea);
    checkStatus();
}
