/*
 * Records drawing calls as a tree of marks and replays them later on a target that may refuse
 * some. Each mark takes the clip in force and points to shared stroke and fill records, while
 * opacity and ink are kept on groups. On replay, executeGroup offers the marks in order through
 * canRenderMark and renderMark; a refused one is drawn, with what lies beneath it in its layer,
 * into a composite from beginComposite. Marks, paint records and effects are linked by address
 * while more are added, so their containers must not move elements as they grow.
 */
#include "engine/drawing/printing/meta_context.h"

#include "engine/drawing/bitmap_effects.h"
#include "engine/drawing/fonts/platform_fonts.h"
#include "engine/drawing/graphics_context.h"
#include "foundation/string.h"
#include "graphics/context.h"
#include "graphics/image.h"

#include <algorithm>

namespace {

// With either ink, an opaque group without effects changes nothing, so begin can count it instead
// of recording it.
bool isPlainInk(VxInkMode ink)
{
    return ink == VxInkMode::SrcCopy || ink == VxInkMode::BlendSrcOver;
}

bool sameColor(const VxColor& one, const VxColor& other)
{
    return one.red == other.red && one.green == other.green && one.blue == other.blue;
}

bool sameLine(const VxLineAttributes& one, const VxLineAttributes& other)
{
    return one.width == other.width && one.style == other.style && one.cap == other.cap && one.join == other.join;
}

// A font is kept for as long as its mark, whoever else lets it go.
std::shared_ptr<VxFont> keep(const VxFont* font)
{
    if (font == nullptr)
        return nullptr;
    // The platform font's back reference may have expired or may lead to another VxFont, so it is
    // shared only if it is this very object. Otherwise the mark gets a copy.
    if (std::shared_ptr<VxFont> shared = font->getPlatformFont().user.lock(); shared.get() == font)
        return shared;
    return std::make_shared<VxFont>(*font);
}

// The pen and the paint that a drawn mark was made with.
void applyPaint(const VxMark& mark, VxDrawingContext& target)
{
    if (mark.stroke) {
        if (!mark.stroke->dashes.empty())
            target.setDashes(mark.stroke->dashOffset, mark.stroke->dashes);
        target.setLineAttributes(mark.stroke->line);
        target.setMiterLimit(mark.stroke->miterLimit);
    }
    if (mark.fill) {
        target.setForeground(mark.fill->color);
        target.setFillStyle({mark.fill->style, mark.fill->pattern, mark.fill->origin});
        // Set after the colour and the fill style, because each of those ends a gradient.
        target.setGradient(mark.fill->gradient);
    }
    target.setQuality(mark.fill && mark.fill->gradient);
}

// The one call that made the mark: a stroke or a fill of its shape, text, an image, a picture or a theme part.
void drawShape(const VxMark& mark, VxDrawingContext& target)
{
    // A stroked mark has a fill record as well, for its colour, so the stroke record is what tells
    // an outline from a fill.
    const bool stroked = mark.stroke != nullptr;
    // insetFor gives at least 1 for an inside shape, so any inset but 0 means inside.
    const bool inside = mark.inset != 0;
    switch (mark.kind) {
    case VxMarkKind::Line:
        target.drawLine(mark.points[0].x, mark.points[0].y, mark.points[1].x, mark.points[1].y);
        break;
    case VxMarkKind::Polygon:
        if (stroked)
            target.drawLines(mark.points, mark.closed);
        else
            target.fillPolygon(mark.points);
        break;
    case VxMarkKind::Text:
        if (mark.background)
            target.setBackground(mark.background->color);
        target.drawText(mark.x, mark.y, mark.text, mark.font.get(),
                        {.fillsBackground = mark.background != nullptr, .rightToLeft = mark.rightToLeft});
        break;
    case VxMarkKind::Rectangle:
        if (stroked)
            target.drawRect(mark.rect, inside);
        else
            target.fillRect(mark.rect, false);
        break;
    case VxMarkKind::RoundedRectangle:
        if (stroked)
            target.drawRoundRect(mark.rect, mark.cornerSize, inside);
        else
            target.fillRoundRect(mark.rect, mark.cornerSize, false);
        break;
    case VxMarkKind::Arc:
        if (!stroked)
            target.fillArc(mark.rect, mark.start, mark.angle, false);
        else if (mark.closed)
            target.drawSector(mark.rect, mark.start, mark.angle, inside);
        else
            target.drawArc(mark.rect, mark.start, mark.angle, inside);
        break;
    case VxMarkKind::Image: target.drawImage(mark.image, mark.source, mark.destination); break;
    // No copy is asked for: the bytes belong to the mark or to whoever recorded it, and outlast
    // this call.
    case VxMarkKind::Picture: target.drawPicture(mark.image.data, false, mark.rect, mark.source); break;
    case VxMarkKind::Theme: target.drawTheme(mark.themeType, mark.themeElement); break;
    case VxMarkKind::Path:
        // For a filled path, closed holds the even-odd rule that fillPath stored there, not
        // whether the outline is closed.
        if (stroked)
            target.drawPath(mark.path);
        else
            target.fillPath(mark.path, mark.closed);
        break;
    // Neither has pixels of its own here. drawMarkInto sends groups to drawGroupInto before it
    // gets this far.
    case VxMarkKind::Group:
    case VxMarkKind::Link: break;
    }
}

} // namespace

VxMetaContext::VxMetaContext(const VxRectangle& page) : m_clip(page)
{
    // The root is made by hand because newMark needs an open group to link into. Its clip is the
    // page, which clearClip returns to while no other group is open.
    VxMark& root = m_marks.emplace_back();
    root.kind = VxMarkKind::Group;
    root.clip = page;
    m_root = &root;
    m_layer = m_root;
    m_groups.push_back({m_root});
}

VxMetaContext::~VxMetaContext() = default;

// Groups

VxMark& VxMetaContext::pushGroup()
{
    // The group is linked into its parent before it becomes the current one, and it keeps the clip
    // in force at that moment.
    VxMark& group = newMark(VxMarkKind::Group, false, false);
    group.opacity = m_opacity;
    group.ink = m_ink;
    m_groups.push_back({&group});
    return group;
}

void VxMetaContext::begin(bool force)
{
    // A begin that would change nothing is just counted on the current group. Two plain calls
    // raise nesting to 2, the next two calls of end bring it back to 0, and a third closes the
    // group itself. Inside a group with effects a real group is opened even for plain settings.
    if (!force && m_opacity == kVxOpaque && isPlainInk(m_ink) && m_groups.back().group->effects == nullptr) {
        ++m_groups.back().nesting;
        return;
    }
    pushGroup();
}

bool VxMetaContext::beginWithEffects(const VxBitmapEffects& effects, const VxRectangle& shape)
{
    // The effects may read pixels outside the visible clip, so the marks inside are recorded under
    // this input area. When it is empty no group is opened, and the caller must not call end.
    const VxRectangle input = VxBitmapEffectsComputeInputRect(effects, shape, m_clip);
    if (input.isEmpty())
        return false;
    VxMark& group = pushGroup();
    // The mark points to this copy, so the caller's effects may go before the replay.
    group.effects = &m_effects.emplace_back(effects);
    group.rect = shape;
    // Changed after pushGroup, so the group itself keeps the outer clip. The method end does not
    // put that clip back; a caller that needs it again must save it first.
    m_clip = input;
    return true;
}

void VxMetaContext::end()
{
    GroupEntry& current = m_groups.back();
    if (current.nesting > 0)
        --current.nesting;
    else if (m_groups.size() > 1) // The root stays, for the replay.
        m_groups.pop_back();
}

// Clip

void VxMetaContext::save()
{
    m_savedClips.push_back(m_clip);
}

void VxMetaContext::restore()
{
    if (m_savedClips.empty())
        return;
    m_clip = m_savedClips.back();
    m_savedClips.pop_back();
}

void VxMetaContext::clipToRect(const VxRectangle& rect)
{
    m_clip = VxUtilRectIntersect(m_clip, rect);
}

void VxMetaContext::clearClip()
{
    // This is the clip the innermost recorded group was opened under, so clearing it inside a
    // group does not bring back the whole page.
    m_clip = m_groups.back().group->clip;
}

// Settings. A record that a mark took is never changed again: the change goes into a copy.

VxMarkFill& VxMetaContext::changeFill(bool& inUse, VxMarkFill*& current)
{
    // Marks share a record until a setting changes. After red, two rectangles and then blue, both
    // rectangles point to the red record and blue is written to a copy. Further changes before the
    // next mark go into that same copy. The flag is passed in because foreground and background
    // records are tracked apart.
    if (current == nullptr || inUse) {
        current = &m_fills.emplace_back(current ? *current : VxMarkFill());
        inUse = false;
    }
    return *current;
}

VxMarkStroke& VxMetaContext::changeStroke()
{
    if (m_stroke == nullptr || m_strokeInUse) {
        m_stroke = &m_strokes.emplace_back(m_stroke ? *m_stroke : VxMarkStroke());
        m_strokeInUse = false;
    }
    return *m_stroke;
}

// As on the screen, a colour ends a gradient and a pattern.
void VxMetaContext::setForeground(const VxColor& color)
{
    // Returning early keeps one record for repeated colours, but only when there is no gradient or
    // pattern for the colour to end.
    if (m_fill && sameColor(m_fill->color, color) && !m_fill->gradient && m_fill->style != VxFillStyle::Tiled)
        return;
    VxMarkFill& fill = changeFill(m_fillInUse, m_fill);
    fill.color = color;
    fill.gradient = nullptr;
    if (fill.style == VxFillStyle::Tiled) {
        fill.style = VxFillStyle::Solid;
        fill.pattern = nullptr;
    }
}

void VxMetaContext::setBackground(const VxColor& color)
{
    if (m_background && sameColor(m_background->color, color))
        return;
    if (m_background == nullptr)
        m_background = &m_fills.emplace_back(VxMarkFill{.color = kVxWhite});
    changeFill(m_backgroundInUse, m_background).color = color;
}

// A fill style ends a gradient, as on the screen.
void VxMetaContext::setFillStyle(VxFill fill)
{
    // Tiling without a pattern falls back to the default fill. For other styles the pattern is
    // dropped, so a leftover one cannot make equal fills compare as different.
    if (fill.style == VxFillStyle::Tiled && !fill.pattern)
        fill = {};
    if (fill.style != VxFillStyle::Tiled)
        fill.pattern = nullptr;
    if (m_fill && m_fill->style == fill.style && m_fill->pattern == fill.pattern && m_fill->origin == fill.origin &&
        !m_fill->gradient)
        return;
    VxMarkFill& record = changeFill(m_fillInUse, m_fill);
    record.style = fill.style;
    record.pattern = std::move(fill.pattern);
    record.origin = fill.origin;
    record.gradient = nullptr;
}

const VxFill& VxMetaContext::getFillStyle() const
{
    // The reference leads to a member that the next call overwrites, so a caller that wants to
    // keep the answer must copy it.
    m_fillAnswer = m_fill ? VxFill{m_fill->style, m_fill->pattern, m_fill->origin} : VxFill();
    return m_fillAnswer;
}

void VxMetaContext::setGradient(const VxGradientFill* gradient)
{
    // Null does not end a gradient; setForeground and setFillStyle do. applyPaint relies on this
    // when it passes on the gradient of a fill that may have none.
    if (gradient == nullptr || (m_fill && m_fill->gradient == gradient))
        return;
    // Only the pointer is recorded, so the gradient must live until the replay is done.
    changeFill(m_fillInUse, m_fill).gradient = gradient;
}

void VxMetaContext::setDashes(uint16_t offset, std::span<const uint8_t> lengths)
{
    VxMarkStroke& stroke = changeStroke();
    stroke.dashes.assign(lengths.begin(), lengths.end());
    stroke.dashOffset = offset;
}

void VxMetaContext::setLineAttributes(VxLineAttributes attributes)
{
    if (m_stroke && sameLine(m_stroke->line, attributes))
        return;
    changeStroke().line = attributes;
}

VxLineAttributes VxMetaContext::getLineAttributes() const
{
    return m_stroke ? m_stroke->line : VxLineAttributes();
}

void VxMetaContext::setMiterLimit(double limit)
{
    if (m_stroke && m_stroke->miterLimit == limit)
        return;
    changeStroke().miterLimit = limit;
}

double VxMetaContext::getMiterLimit() const
{
    return m_stroke ? m_stroke->miterLimit : 0;
}

// Marks

VxMark& VxMetaContext::newMark(VxMarkKind kind, bool stroked, bool filled)
{
    // A drawing call made before any setting gets default records here, so a stroked mark has both
    // stroke and fill, and a filled one has a fill.
    VxMark& mark = m_marks.emplace_back();
    mark.kind = kind;
    if (stroked) {
        if (m_stroke == nullptr)
            m_stroke = &m_strokes.emplace_back();
        mark.stroke = m_stroke;
        m_strokeInUse = true;
    }
    if (stroked || filled) {
        if (m_fill == nullptr)
            m_fill = &m_fills.emplace_back();
        mark.fill = m_fill;
        m_fillInUse = true;
    }
    mark.clip = m_clip;

    VxMark& group = *m_groups.back().group;
    // Marks are chained in drawing order in both directions. In an empty group last is null, so
    // the new mark becomes first as well as last.
    mark.previous = group.last;
    (group.last ? group.last->next : group.first) = &mark;
    group.last = &mark;
    return mark;
}

uint16_t VxMetaContext::insetFor(bool inside) const
{
    // As the screen insets: by the line's width, and by one for a hairline.
    if (!inside)
        return 0;
    // A line of width 3 gives 3, while width 0 or no stroke set at all gives 1.
    return std::max<uint16_t>(m_stroke ? m_stroke->line.width : 0, 1);
}

void VxMetaContext::drawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2)
{
    newMark(VxMarkKind::Line, true, false).points = {{x1, y1}, {x2, y2}};
}

void VxMetaContext::drawLines(std::span<const VxPoint> points, bool closed)
{
    VxMark& mark = newMark(VxMarkKind::Polygon, true, false);
    mark.points.assign(points.begin(), points.end());
    mark.closed = closed;
}

void VxMetaContext::drawSegments(std::span<const VxSegment> segments)
{
    for (const VxSegment& segment : segments)
        drawLine(segment.x1, segment.y1, segment.x2, segment.y2);
}

void VxMetaContext::addRectangle(VxMarkKind kind, const VxRectangle& rect, bool stroked, bool inside)
{
    const uint16_t inset = insetFor(inside);
    // A shape is either stroked or filled, never both, so a caller that wants both records two
    // marks.
    VxMark& mark = newMark(kind, stroked, !stroked);
    mark.rect = rect;
    mark.inset = inset;
}

void VxMetaContext::drawRect(const VxRectangle& rect, bool inside)
{
    addRectangle(VxMarkKind::Rectangle, rect, true, inside);
}

void VxMetaContext::fillRect(const VxRectangle& rect, bool inside)
{
    addRectangle(VxMarkKind::Rectangle, rect, false, inside);
}

void VxMetaContext::fillRects(std::span<const VxRectangle> rects)
{
    for (const VxRectangle& rect : rects)
        fillRect(rect, false);
}

void VxMetaContext::fillPolygon(std::span<const VxPoint> points)
{
    VxMark& mark = newMark(VxMarkKind::Polygon, false, true);
    mark.points.assign(points.begin(), points.end());
    mark.closed = true;
}

void VxMetaContext::drawRoundRect(const VxRectangle& rect, uint16_t cornerSize, bool inside)
{
    addRectangle(VxMarkKind::RoundedRectangle, rect, true, inside);
    // addRectangle has just appended the mark, so it is the last one of the current group.
    m_groups.back().group->last->cornerSize = cornerSize;
}

void VxMetaContext::fillRoundRect(const VxRectangle& rect, uint16_t cornerSize, bool inside)
{
    addRectangle(VxMarkKind::RoundedRectangle, rect, false, inside);
    m_groups.back().group->last->cornerSize = cornerSize;
}

void VxMetaContext::addArc(const VxRectangle& rect, uint16_t start, uint16_t angle, bool stroked, bool closed,
                           bool inside)
{
    addRectangle(VxMarkKind::Arc, rect, stroked, inside);
    VxMark& mark = *m_groups.back().group->last;
    mark.start = start;
    mark.angle = angle;
    mark.closed = closed;
}

void VxMetaContext::drawArc(const VxRectangle& rect, uint16_t start, uint16_t angle, bool inside)
{
    addArc(rect, start, angle, true, false, inside);
}

void VxMetaContext::drawSector(const VxRectangle& rect, uint16_t start, uint16_t angle, bool inside)
{
    addArc(rect, start, angle, true, true, inside);
}

void VxMetaContext::fillArc(const VxRectangle& rect, uint16_t start, uint16_t angle, bool inside)
{
    addArc(rect, start, angle, false, true, inside);
}

void VxMetaContext::drawPath(const VxPath& path)
{
    newMark(VxMarkKind::Path, true, false).path = path;
}

void VxMetaContext::fillPath(const VxPath& path, bool evenOdd)
{
    VxMark& mark = newMark(VxMarkKind::Path, false, true);
    mark.path = path;
    mark.closed = evenOdd;
}

void VxMetaContext::drawTextSubstring(float x, int16_t y, VxStringRef text, VxRange range, const VxFont* font,
                                      VxTextDrawing options)
{
    // The range is cut to the string first, and a range with nothing left in it records no mark.
    range = range.clampedTo(VxStringGetLength(text));
    VxOwnedString characters;
    if (range.length == 0 || !VxStringCopySubstring(text, range, characters.out()))
        return;
    VxMark& mark = newMark(VxMarkKind::Text, false, true);
    // The fraction is cut off toward zero, so 12.9 becomes 12.
    mark.x = static_cast<int16_t>(x);
    mark.y = y;
    mark.text = std::move(characters);
    mark.font = keep(font);
    mark.rightToLeft = options.rightToLeft;
    // A background that was asked for but never set is left out, and drawShape then draws the text
    // without one.
    if (options.fillsBackground && m_background) {
        mark.background = m_background;
        m_backgroundInUse = true;
    }
}

void VxMetaContext::drawImage(const VxImageDescriptor& image, const VxRectangle& source, VxPoint destination)
{
    // An image that lets something show through, by its own pixels, the ink or the opacity, gets a
    // group to itself. That group carries the ink and opacity, which the image mark does not
    // record.
    const bool wraps = !VxGImageIsOpaque(image.image) || m_ink != VxInkMode::SrcCopy || m_opacity != kVxOpaque;
    const VxRectangle saved = m_clip;
    // Narrowed before the group opens, so that group and image both carry just the image's area. A
    // source of 20 by 10 placed at 50, 60 gives a clip of 20 by 10 at that point, cut to the old
    // clip. A composite made for it then stays that small.
    clipToRect({destination.x, destination.y, source.width, source.height});
    if (wraps)
        begin(true);
    VxMark& mark = newMark(VxMarkKind::Image, false, false);
    mark.image = image;
    // The mark holds its own reference, so the caller may release the image straight after the
    // call.
    mark.heldImage = VxGOwnedImage::retained(image.image);
    mark.image.image = mark.heldImage;
    mark.source = source;
    mark.destination = destination;
    if (wraps)
        end();
    m_clip = saved;
}

void VxMetaContext::drawPicture(std::span<const uint8_t> data, bool copy, const VxRectangle& frame,
                                const VxRectangle& clip)
{
    VxMark& mark = newMark(VxMarkKind::Picture, false, false);
    if (copy) {
        mark.data.assign(data.begin(), data.end());
        // From here on the span refers to the mark's own bytes. Without copy it stays on the
        // caller's, which must then live until the replay.
        data = mark.data;
    }
    mark.image.data = data;
    mark.rect = frame;
    mark.source = clip;
}

void VxMetaContext::drawLink(VxStringRef target, const VxRectangle& area)
{
    VxMark& mark = newMark(VxMarkKind::Link, false, false);
    mark.target = VxStringConvertToUTF8(target);
    mark.rect = area;
}

bool VxMetaContext::drawTheme(int32_t type, const VxThemeDrawInfo& element)
{
    // A theme part gets a group even with plain settings, so the current ink and opacity are
    // recorded with it.
    begin(true);
    VxMark& mark = newMark(VxMarkKind::Theme, false, false);
    mark.themeType = type;
    mark.themeElement = element;
    end();
    return true;
}

// Objects that draw pixels of their own get a raster over the clip, which goes in as an image.
bool VxMetaContext::lockGraphicsContext(VxGContextRef& graphics)
{
    VxGOwnedContext context;
    // Nothing has been saved when this fails, so unlockGraphicsContext must follow only a call
    // that returned true.
    if (m_clip.isEmpty() || !VxGContextCreate(m_clip.width, m_clip.height, true, context))
        return false;
    save();
    // Moves the clip's corner to the raster's origin, so the caller goes on drawing in card
    // coordinates. With the clip at 30, 40, that point lands on pixel 0, 0.
    VxGContextTranslateCTM(context, -float(m_clip.x), -float(m_clip.y));
    graphics = context.take();
    return true;
}

void VxMetaContext::unlockGraphicsContext(VxGContextRef graphics)
{
    VxGOwnedContext context = VxGOwnedContext::adopted(graphics);
    // Undoes the save made when locking, so the raster is placed by the same clip it was sized for
    // even if the clip changed in between. It comes before the image copy so that a failed copy
    // leaves the clip restored too.
    restore();
    VxGOwnedImage image;
    if (!VxGContextCopyImage(context, image))
        return;
    VxImageDescriptor descriptor;
    descriptor.image = image;
    drawImage(descriptor, {0, 0, m_clip.width, m_clip.height}, {m_clip.x, m_clip.y});
}

// Replay

void VxMetaContext::execute()
{
    // With begin and end balanced, the innermost open group is the root, and so this replays the
    // whole recording.
    executeGroup(*m_groups.back().group);
}

void VxMetaContext::executeGroup(const VxMark& group)
{
    for (const VxMark* mark = group.first; mark; mark = mark->next) {
        if (canRenderMark(*mark)) {
            renderMark(*mark);
            continue;
        }
        // Effects such as a shadow can reach beyond the shape, so a group with effects is measured
        // by their bounds; other marks are bounded by their clip.
        const VxRectangle area = mark->kind == VxMarkKind::Group && mark->effects
                                     ? VxBitmapEffectsComputeBounds(mark->effects, mark->rect)
                                     : mark->clip;
        if (area.isEmpty())
            continue;

        VxGContextRef graphics = nullptr;
        VxGOwnedRegion mask;
        if (beginComposite(area, graphics)) {
            VxGraphicsContext composite(graphics);
            composite.prepareForReplay();
            // The region is taken out for endComposite, and the composite then draws without it.
            mask = composite.takeMaskRegion();
            composite.setMaskRegion(nullptr);
            composite.setInk(VxInkMode::SrcCopy);
            composite.setOpacity(kVxOpaque);
            composite.clearClip();
            // Everything beneath the mark in its layer, in order, and the mark itself: the composite stands for all
            // of it. Only what meets the area is drawn at all.
            for (const VxMark* below = m_layer->first; below; below = below->next) {
                if (drawMarkInto(*below, composite, area, mark))
                    break;
            }
        }
        // Also called when beginComposite returned false, then with an empty region, so an
        // override must cope with having no composite.
        endComposite(std::move(mask));
    }
}

void VxMetaContext::executeGroupAsLayer(const VxMark& group)
{
    const VxMark* const outer = m_layer;
    // While the group is the layer, a composite made inside it takes in only the group's own
    // marks, not what lies beneath the group. The outer layer is put back for the marks that
    // follow.
    m_layer = &group;
    executeGroup(group);
    m_layer = outer;
}

bool VxMetaContext::drawMarkInto(const VxMark& mark, VxDrawingContext& target, const VxRectangle& area,
                                 const VxMark* stop) const
{
    const VxRectangle clip = VxUtilRectIntersect(mark.clip, area);
    if (clip.isEmpty())
        return &mark == stop;
    if (mark.kind == VxMarkKind::Group)
        return drawGroupInto(mark, target, area, clip, stop);
    applyPaint(mark, target);
    target.setClip(clip);
    drawShape(mark, target);
    return &mark == stop;
}

// A group opens a layer with its blend level, ink and effects, in which its marks are drawn plainly.
bool VxMetaContext::drawGroupInto(const VxMark& group, VxDrawingContext& target, const VxRectangle& area,
                                  const VxRectangle& clip, const VxMark* stop) const
{
    bool found = &group == stop;
    // Opacity and ink are set before the layer opens, so that it is blended with them as a whole.
    // They are reset once it is open, or the marks inside would be faded a second time.
    target.setOpacity(group.opacity);
    target.setInk(group.ink);
    target.setClip(clip);
    if (group.effects) {
        if (!target.beginWithEffects(*group.effects, group.rect))
            return found;
    } else {
        target.begin(true);
    }
    target.setOpacity(kVxOpaque);
    target.setInk(VxInkMode::SrcCopy);
    // The group that the composite stands for is drawn whole; any other up to that group.
    const bool whole = found;
    for (const VxMark* child = group.first; child && (whole || !found); child = child->next)
        found = drawMarkInto(*child, target, area, whole ? nullptr : stop) || found;
    // Reached on a walk that stopped partway too, so the layers opened on the way down are closed
    // from the inside out.
    target.end();
    return found;
}
