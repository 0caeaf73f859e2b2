// The printer behind the "pdf" destination, and behind every job of the system printer: each job becomes a PDF file
// written by Cairo. Outlines, text and images are the page's own, so text can be found and copied and lines stay
// sharp; what PDF cannot express (gradients, inks without a blend mode, effects) the engine hands over as pictures.

#include "platform/linux/pdf/glyph_clusters.h"
#include "platform/linux/pdf/pdf_document.h"
#include "platform/loadable_printer.h"

#include <cairo.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Kind = VxLoadablePrinterImageKind;
using Blend = VxLoadablePrinterBlendMode;
using Command = VxLoadablePrinterPathCommand;

// Shared by the canRender answers and surfaceOf, so the kinds the engine is told to send are the
// kinds that can be turned into a surface.
bool isRaster(Kind kind)
{
    return kind == Kind::Opaque || kind == Kind::MaskedAlpha || kind == Kind::PartialAlpha;
}

// The blend modes that PDF has.
std::optional<cairo_operator_t> operatorOf(Blend mode)
{
    // An empty result makes canRenderGroup say no and beginGroup fail the job, so a mode without a
    // counterpart is not drawn as some other mode.
    switch (mode) {
    case Blend::SourceOver: return CAIRO_OPERATOR_OVER;
    case Blend::Multiply: return CAIRO_OPERATOR_MULTIPLY;
    case Blend::Screen: return CAIRO_OPERATOR_SCREEN;
    case Blend::Overlay: return CAIRO_OPERATOR_OVERLAY;
    case Blend::Darken: return CAIRO_OPERATOR_DARKEN;
    case Blend::Lighten: return CAIRO_OPERATOR_LIGHTEN;
    case Blend::ColorDodge: return CAIRO_OPERATOR_COLOR_DODGE;
    case Blend::ColorBurn: return CAIRO_OPERATOR_COLOR_BURN;
    case Blend::HardLight: return CAIRO_OPERATOR_HARD_LIGHT;
    case Blend::SoftLight: return CAIRO_OPERATOR_SOFT_LIGHT;
    case Blend::Difference: return CAIRO_OPERATOR_DIFFERENCE;
    case Blend::Exclusion: return CAIRO_OPERATOR_EXCLUSION;
    default: return std::nullopt;
    }
}

cairo_matrix_t matrixOf(const VxLoadablePrinterTransform& transform)
{
    // Filled by position in the order of Cairo's struct: xx, yx, xy, yy, x0, y0. A point's new x
    // is xx * x + xy * y + tx, so swapping the middle two would turn a rotation the wrong way.
    return {transform.xx, transform.yx, transform.xy, transform.yy, transform.tx, transform.ty};
}

// A surface over the caller's pixels, which lives only during the call. Null when they are no raster.
cairo_surface_t* surfaceOf(const VxLoadablePrinterImage& image)
{
    if (!isRaster(image.kind) || image.data == nullptr || image.width == 0 || image.height == 0)
        return nullptr;
    // The row length comes from the data's size: 20000 bytes over 50 rows are 400 a row, which
    // fits 100 pixels of four bytes. Rows may be longer than the pixels need, but not shorter.
    const uint32_t stride = image.dataSize / image.height;
    if (stride < image.width * 4)
        return nullptr;
    // RGB24 also takes four bytes a pixel but ignores the alpha byte. Both alpha kinds go to
    // ARGB32, where Cairo expects colours already multiplied by alpha.
    const cairo_format_t format = image.kind == Kind::Opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32;
    // Cairo only reads a source; the pointer is not const for its own reasons.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        static_cast<unsigned char*>(const_cast<void*>(image.data)), format, static_cast<int>(image.width),
        static_cast<int>(image.height), static_cast<int>(stride));
    // Cairo hands back an error surface and not null, for instance for a row length it does not
    // accept. Callers test for null, so it is converted here.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    return surface;
}

// Lets go of a surface over the caller's pixels: the page keeps a copy of them once the surface is finished.
void release(cairo_surface_t* surface)
{
    // Destroying only drops one reference, and a pattern may hold another. Finishing is what ends
    // the use of the caller's pixels, so it comes first.
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
}

// Adds the commands to the current path. The points are one flat array: a move or line takes two
// numbers, a quadratic four, a cubic six and a close none, so the pointer must advance by exactly
// that much. The command list has to end with End, as no length is passed.
bool addPath(cairo_t* cairo, const VxLoadablePrinterPath& path)
{
    if (path.commands == nullptr)
        return false;
    const double* point = path.points;
    for (const Command* command = path.commands; *command != Command::End; ++command) {
        switch (*command) {
        case Command::Move: cairo_move_to(cairo, point[0], point[1]), point += 2; break;
        case Command::Line: cairo_line_to(cairo, point[0], point[1]), point += 2; break;
        case Command::Cubic:
            cairo_curve_to(cairo, point[0], point[1], point[2], point[3], point[4], point[5]);
            point += 6;
            break;
        case Command::Quadratic: {
            // Without a current point the control point serves as the start, which is also how
            // Cairo begins a curve on an empty path.
            double x0 = point[0], y0 = point[1];
            if (cairo_has_current_point(cairo))
                cairo_get_current_point(cairo, &x0, &y0);
            const double cx = point[0], cy = point[1], x = point[2], y = point[3];
            // Cairo has cubic curves only. The same curve has its control points two thirds of the
            // way from each end to the quadratic's one: from (0,0) over (3,3) to (6,0) they are
            // (2,2) and (4,2).
            cairo_curve_to(cairo, x0 + 2.0 / 3 * (cx - x0), y0 + 2.0 / 3 * (cy - y0), x + 2.0 / 3 * (cx - x),
                           y + 2.0 / 3 * (cy - y), x, y);
            point += 4;
            break;
        }
        case Command::Close: cairo_close_path(cairo); break;
        // The points before an unknown command stay in the path. Callers then pass false to leave,
        // which fails the job, so nothing later draws with them.
        default: return false;
        }
    }
    return true;
}

// Sets the line style in the state that enter saved. A stroke without dashes sets none, and relies
// on leave having restored the state after an earlier dashed one.
void setStroke(cairo_t* cairo, const VxLoadablePrinterStroke& stroke)
{
    cairo_set_line_width(cairo, stroke.width);
    switch (stroke.cap) {
    case VxLoadablePrinterCap::Round: cairo_set_line_cap(cairo, CAIRO_LINE_CAP_ROUND); break;
    case VxLoadablePrinterCap::Square: cairo_set_line_cap(cairo, CAIRO_LINE_CAP_SQUARE); break;
    default: cairo_set_line_cap(cairo, CAIRO_LINE_CAP_BUTT); break;
    }
    switch (stroke.join) {
    case VxLoadablePrinterJoin::Round: cairo_set_line_join(cairo, CAIRO_LINE_JOIN_ROUND); break;
    case VxLoadablePrinterJoin::Bevel: cairo_set_line_join(cairo, CAIRO_LINE_JOIN_BEVEL); break;
    default: cairo_set_line_join(cairo, CAIRO_LINE_JOIN_MITER); break;
    }
    cairo_set_miter_limit(cairo, stroke.miterLimit);
    // Dashes that are all gaps would hide the line.
    if (stroke.dashCount > 0 && stroke.dashLengths != nullptr &&
        std::any_of(stroke.dashLengths, stroke.dashLengths + stroke.dashCount,
                    [](double length) { return length > 0; }))
        cairo_set_dash(cairo, stroke.dashLengths, static_cast<int>(stroke.dashCount), stroke.dashOffset);
}

// Turns the engine's calls into Cairo drawing on one document at a time. A drawing call tests
// isDrawable, sets up clip and transform with enter, draws, and undoes the setup with leave. The
// first failure marks the whole job as failed; later drawing is refused and endDocument removes
// the file.
class VxPdfPrinter final : public VxLoadablePrinter {
public:
    // A document that was not ended leaves no file.
    ~VxPdfPrinter() { cancelDocument(); }

    // Matches the new in VxCustomPrinterCreate. The destructor also cancels an open document.
    void destroy() override { delete this; }

    // Must agree with setPaint, which takes the same two kinds. A pattern accepted here can still
    // fail there if its pixels or its matrix are unusable.
    bool canRenderPaint(const VxLoadablePrinterPaint& paint) override
    {
        return paint.kind == VxLoadablePrinterPaintKind::Solid ||
               (paint.kind == VxLoadablePrinterPaintKind::Pattern && isRaster(paint.image.kind));
    }
    bool canRenderImage(const VxLoadablePrinterImage& image) override { return isRaster(image.kind); }
    bool canRenderGroup(const VxLoadablePrinterGroup& group) override
    {
        return operatorOf(group.blendMode).has_value();
    }
    bool getError() override { return m_failed || (m_document && m_document->failed()); }

    bool beginDocument(const VxLoadablePrinterDocument& document) override
    {
        // A second document is refused until the first is ended or cancelled, and the first one
        // goes on undisturbed.
        if (m_document || document.file == nullptr)
            return false;
        VxPdfDocument::Options options;
        for (uint32_t index = 0; index < document.optionCount; ++index)
            options.emplace_back(document.optionKeys[index], document.optionValues[index]);
        m_document = VxPdfDocument::create(document.file, document.title ? document.title : "", options);
        // Failure and open groups belong to the previous job and must not carry over. If create
        // gave null, isUsable still refuses every drawing call.
        m_failed = false;
        m_groups.clear();
        return m_document != nullptr;
    }

    void cancelDocument() override
    {
        if (m_document)
            m_document->discard();
        m_document.reset();
    }

    bool endDocument() override
    {
        if (!m_document)
            return false;
        // A failed job skips finish here, and discard closes the file itself before removing it.
        // If finish is what failed, discard has just the removal left to do.
        const bool written = !m_failed && m_document->finish();
        if (!written)
            m_document->discard();
        m_document.reset();
        return written;
    }

    bool beginPage(const VxLoadablePrinterPage& page) override
    {
        // Answers false without failing the job, so the page already open can still be completed.
        if (!isUsable() || m_document->isPageOpen())
            return false;
        // Points per unit of the drawing calls: with 0.5, a position of 200 lands at 100 points.
        // Zero or a negative scale falls back to 1. The page's own size is passed on unscaled.
        m_scale = page.scale > 0 ? page.scale : 1;
        return m_document->beginPage(page.width, page.height) || fail();
    }

    bool endPage() override
    {
        // A group still open would leave its content off the page and Cairo's saved states out of
        // balance, so it fails the job.
        if (!isDrawable() || !m_groups.empty())
            return fail();
        return m_document->endPage() || fail();
    }

    bool beginGroup(const VxLoadablePrinterGroup& group) override
    {
        const std::optional<cairo_operator_t> blend = operatorOf(group.blendMode);
        if (!isDrawable() || !blend)
            return fail();
        // The state saved by enter stays saved until endGroup restores it. The region therefore
        // clips what is drawn inside the group as well as the finished group.
        cairo_t* cairo = enter(group.region);
        cairo_push_group(cairo);
        m_groups.push_back({*blend, std::clamp(group.opacity, 0.0, 1.0)});
        return checked();
    }

    bool endGroup() override
    {
        if (!isDrawable() || m_groups.empty())
            return fail();
        // A copy, because pop_back destroys the element.
        const Group group = m_groups.back();
        m_groups.pop_back();
        cairo_t* cairo = m_document->getCairo();
        // Ending the group brings back the state from before it began, so the operator has to be
        // set afterwards or it would be lost. The restore below pairs with the save made in
        // beginGroup.
        cairo_pop_group_to_source(cairo);
        cairo_set_operator(cairo, group.blend);
        cairo_paint_with_alpha(cairo, group.opacity);
        cairo_restore(cairo);
        return checked();
    }

    bool fillPath(const VxLoadablePrinterPath& path, bool evenOdd, const VxLoadablePrinterPaint& paint,
                  const VxLoadablePrinterTransform& transform, const VxLoadablePrinterRect& clip) override
    {
        if (!isDrawable())
            return fail();
        cairo_t* cairo = enter(clip, &transform);
        cairo_new_path(cairo);
        // The path is added after enter has set the transform, so its points are read in the
        // caller's units. A bad path stops here and the paint is not set up.
        const bool drawn = addPath(cairo, path) && setPaint(cairo, paint);
        if (drawn) {
            cairo_set_fill_rule(cairo, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
            cairo_fill(cairo);
        }
        // Has to run after a failure too, since enter has saved a state and setPaint may have kept
        // a tile.
        return leave(drawn);
    }

    bool strokePath(const VxLoadablePrinterPath& path, const VxLoadablePrinterStroke& stroke,
                    const VxLoadablePrinterPaint& paint, const VxLoadablePrinterTransform& transform,
                    const VxLoadablePrinterRect& clip) override
    {
        if (!isDrawable())
            return fail();
        cairo_t* cairo = enter(clip, &transform);
        cairo_new_path(cairo);
        const bool drawn = addPath(cairo, path) && setPaint(cairo, paint);
        if (drawn) {
            // The transform is still in force, so line width and dashes scale with the shape: a
            // width of 2 under a doubling transform draws as 4.
            setStroke(cairo, stroke);
            cairo_stroke(cairo);
        }
        return leave(drawn);
    }

    bool drawImage(const VxLoadablePrinterImage& image, const VxLoadablePrinterTransform& transform,
                   const VxLoadablePrinterRect& clip) override
    {
        if (!isDrawable())
            return fail();
        // Made before enter, so an unusable image fails with no saved state to undo.
        cairo_surface_t* surface = surfaceOf(image);
        if (surface == nullptr)
            return fail();
        cairo_t* cairo = enter(clip, &transform);
        cairo_set_source_surface(cairo, surface, 0, 0);
        // The filter belongs to the source pattern and not to the context, so it can be set only
        // once the image is the source.
        cairo_pattern_set_filter(cairo_get_source(cairo), CAIRO_FILTER_GOOD);
        cairo_paint(cairo);
        // Restoring the state lets go of the source before the image is released. The document is
        // checked once more after the release, while the call can still report an error.
        const bool drawn = leave(true);
        release(surface);
        return drawn && checked();
    }

    bool drawText(const VxLoadablePrinterGlyph* glyphs, uint32_t glyphCount, const char* text, uint32_t textLength,
                  const uint32_t* clusters, const VxLoadablePrinterFont& font, const VxLoadablePrinterPaint& paint,
                  const VxLoadablePrinterTransform& transform, const VxLoadablePrinterRect& clip) override
    {
        if (!isDrawable())
            return fail();
        // Tested before the font, so empty text succeeds even when its font cannot be loaded.
        if (glyphCount == 0)
            return true;
        // Text that cannot be set would leave the page without it, which is no success.
        cairo_font_face_t* face = font.file ? m_document->getFontFace(font.file, font.faceIndex) : nullptr;
        if (face == nullptr || glyphs == nullptr)
            return fail();
        std::vector<cairo_glyph_t> placed;
        placed.reserve(glyphCount);
        for (uint32_t index = 0; index < glyphCount; ++index)
            placed.push_back({glyphs[index].glyph, glyphs[index].x, glyphs[index].y});
        bool backward = false;
        // The clusters are read as one number for each byte of the text. Without text or clusters
        // the list stays empty and the glyphs are drawn by themselves.
        const std::vector<VxGlyphCluster> runs = text && clusters
                                                     ? VxGlyphClustersOf({clusters, textLength}, glyphCount, backward)
                                                     : std::vector<VxGlyphCluster>{};

        cairo_t* cairo = enter(clip, &transform);
        const bool painted = setPaint(cairo, paint);
        if (painted) {
            cairo_set_font_face(cairo, face);
            cairo_set_font_size(cairo, font.size);
            if (runs.empty()) {
                cairo_show_glyphs(cairo, placed.data(), static_cast<int>(placed.size()));
            } else {
                // A cluster tells Cairo how many bytes of text belong to how many glyphs; "fi"
                // drawn as one ligature is {2, 1}. Together they must cover the whole text and all
                // glyphs, or Cairo reports an error. This mapping is what lets readers find and
                // copy the text.
                std::vector<cairo_text_cluster_t> cairoClusters;
                cairoClusters.reserve(runs.size());
                for (const VxGlyphCluster& run : runs)
                    cairoClusters.push_back({static_cast<int>(run.bytes), static_cast<int>(run.glyphs)});
                cairo_show_text_glyphs(cairo, text, static_cast<int>(textLength), placed.data(),
                                       static_cast<int>(placed.size()), cairoClusters.data(),
                                       static_cast<int>(cairoClusters.size()),
                                       backward ? CAIRO_TEXT_CLUSTER_FLAG_BACKWARD : cairo_text_cluster_flags_t{});
            }
        }
        return leave(painted);
    }

    bool makeAnchor(const VxLoadablePrinterPosition& position, const char* name) override
    {
        if (!isDrawable() || name == nullptr)
            return fail();
        // Anchors do not go through enter, so the scale that it would set on the context is
        // multiplied in by hand. The same holds for links and bookmarks.
        return m_document->addAnchor(name, position.x * m_scale, position.y * m_scale) || fail();
    }

    bool makeLink(const VxLoadablePrinterRect& area, const char* target, int32_t type) override
    {
        if (!isDrawable() || target == nullptr)
            return fail();
        const VxPdfArea onPage{area.left * m_scale, area.top * m_scale, area.right * m_scale, area.bottom * m_scale};
        return m_document->addLink(target, onPage, type) || fail();
    }

    bool makeBookmark(const VxLoadablePrinterPosition& position, const char* title, uint32_t depth,
                      bool closed) override
    {
        if (!isDrawable() || title == nullptr)
            return fail();
        return m_document->addBookmark(title, position.x * m_scale, position.y * m_scale, depth, closed) || fail();
    }

private:
    // What endGroup needs to put a group onto the page. Groups nest, so the last one begun is the
    // first one ended.
    struct Group {
        cairo_operator_t blend;
        double opacity;
    };

    // The document is tested first because the other calls go through its pointer. It is null
    // before beginDocument and after the job has ended.
    bool isUsable() const { return m_document && !m_failed && !m_document->failed(); }
    bool isDrawable() const { return isUsable() && m_document->isPageOpen(); }

    // Returns false so that callers can write "|| fail()". The mark stays until the next
    // beginDocument.
    bool fail()
    {
        m_failed = true;
        return false;
    }
    // Turns an error that Cairo recorded while drawing into a failure of the job.
    bool checked() { return isUsable() || fail(); }

    // Saves the state, clips to the rectangle and sets the transform from its units to points.
    cairo_t* enter(const VxLoadablePrinterRect& clip, const VxLoadablePrinterTransform* transform = nullptr)
    {
        cairo_t* cairo = m_document->getCairo();
        cairo_save(cairo);
        // The clip is given in page units, so it is set under the scale alone and the transform
        // follows. Resetting the matrix first keeps anything set outside this call from shifting
        // it.
        cairo_identity_matrix(cairo);
        cairo_scale(cairo, m_scale, m_scale);
        // A rectangle with its edges crossed, such as left 50 and right 40, gets width 0 and hides
        // the drawing instead of flipping it.
        cairo_rectangle(cairo, clip.left, clip.top, std::max(0.0, clip.right - clip.left),
                        std::max(0.0, clip.bottom - clip.top));
        cairo_clip(cairo);
        if (transform) {
            const cairo_matrix_t matrix = matrixOf(*transform);
            cairo_transform(cairo, &matrix);
        }
        return cairo;
    }

    bool leave(bool drawn)
    {
        // The restore drops the source pattern, which refers to the tiles, so the tiles are
        // released after it.
        cairo_restore(m_document->getCairo());
        for (cairo_surface_t* tile : m_tiles)
            release(tile);
        m_tiles.clear();
        return (drawn || fail()) && checked();
    }

    // False for a paint that this printer does not take.
    bool setPaint(cairo_t* cairo, const VxLoadablePrinterPaint& paint)
    {
        if (paint.kind == VxLoadablePrinterPaintKind::Solid) {
            cairo_set_source_rgb(cairo, paint.red, paint.green, paint.blue);
            return true;
        }
        if (paint.kind != VxLoadablePrinterPaintKind::Pattern)
            return false;
        cairo_surface_t* tile = surfaceOf(paint.image);
        if (tile == nullptr)
            return false;
        // The pattern holds its own reference to the tile, and the context holds one to the
        // pattern. Destroying the pattern below therefore does not end its use as the source.
        cairo_pattern_t* pattern = cairo_pattern_create_for_surface(tile);
        cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
        cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
        // A pattern's matrix goes from the drawing's units to the tile's pixels.
        cairo_matrix_t placement = matrixOf(paint.patternTransform);
        // patternTransform goes from tile to drawing and Cairo wants the reverse. A tile enlarged
        // twofold gives a matrix of 0.5, so x = 10 reads pixel 5. A matrix that flattens the tile
        // has no inverse, and the paint is refused.
        const bool invertible = cairo_matrix_invert(&placement) == CAIRO_STATUS_SUCCESS;
        if (invertible) {
            cairo_pattern_set_matrix(pattern, &placement);
            cairo_set_source(cairo, pattern);
        }
        cairo_pattern_destroy(pattern);
        // Kept even when the paint is refused, so that leave releases the tile on both paths.
        m_tiles.push_back(tile);
        return invertible;
    }

    std::unique_ptr<VxPdfDocument> m_document;
    double m_scale = 1;
    bool m_failed = false;
    // Groups begun and not yet ended, innermost last. It must be empty when a page ends.
    std::vector<Group> m_groups;
    std::vector<cairo_surface_t*> m_tiles; // Over the caller's pixels: released before the call returns.
};

} // namespace

// C linkage keeps the name plain and the visibility exports it, so a loader can look it up by
// name. The caller owns the printer and gives it back through destroy.
extern "C" [[gnu::visibility("default")]] VxLoadablePrinter* VxCustomPrinterCreate()
{
    return new VxPdfPrinter;
}
