/*
 * Draws single frames of a visual effect by compositing a before and an after picture onto a
 * surface. VxVisualEffectDrawFrame is the way in: it turns a named effect into a built-in one and
 * calls itself again, passes a filter on to the transition filters, and gives the rest to one draw
 * function each. Those functions share VxFramePainter, which holds the area, the pictures and the
 * elapsed share of time. The painter carries nothing over between frames, so each picture follows
 * from the elapsed time alone.
 */
#include "engine/media/visual_effect_frames.h"

#include "engine/drawing/platform_surface.h"
#include "engine/media/named_effects.h"
#include "engine/media/transition_filters.h"
#include "engine/media/visual_effects.h"
#include "graphics/geometry.h"
#include "graphics/paint.h"

#include <algorithm>
#include <utility>

namespace {

using namespace VxVisualEffectCode;

// The geometry of one frame. Products are taken in 64 bits: a wide area and a long effect overflow 32.
class VxFramePainter {
public:
    // The members are initialised in the order of their declaration, so t and T must stay declared
    // before f, which divides them. A duration of 0 counts as 1 to keep every division by T
    // defined.
    VxFramePainter(const VxPlatformSurface& surface, const VxVisualEffectFrame& frame)
        : m_surface(surface),
          X(frame.x),
          Y(frame.y),
          W(frame.width),
          H(frame.height),
          t(frame.elapsed),
          T(frame.duration == 0 ? 1 : frame.duration),
          f(static_cast<float>(t) / static_cast<float>(T)),
          m_before(frame.before),
          m_after(frame.after)
    {}

    // (E x t) / T, as the 16 bits that the moving edges keep.
    uint16_t edge(uint32_t extent) const { return static_cast<uint16_t>(uint64_t{extent} * t / T); }
    // Cuts the fraction off: 640 with part 250 of 1000 gives 160. Unlike edge, it keeps 32 bits of
    // the result.
    uint32_t scaled(uint32_t extent, uint32_t part) const { return static_cast<uint32_t>(uint64_t{extent} * part / T); }

    void full(VxGImageRef image, float opacity = 1, VxGBlendMode mode = VxGBlendMode::Copy) const
    {
        into(image, X, Y, W, H, opacity, mode);
    }
    void at(VxGImageRef image, int64_t x, int64_t y) const { into(image, x, y, W, H); }
    // Takes a place on the surface and fits the whole picture into it, so a width or height other
    // than W and H squeezes or stretches it.
    void into(VxGImageRef image, int64_t x, int64_t y, int64_t width, int64_t height, float opacity = 1,
              VxGBlendMode mode = VxGBlendMode::Copy) const
    {
        draw(image,
             {static_cast<float>(x), static_cast<float>(y), static_cast<float>(width), static_cast<float>(height)},
             {0, 0, static_cast<float>(W), static_cast<float>(H)}, opacity, mode);
    }
    // Takes a place within the picture, not on the surface. The same rectangle serves as source
    // and, moved by X and Y, as destination, so the piece lands unscaled where it belongs in the
    // full picture.
    void piece(VxGImageRef image, int64_t px, int64_t py, int64_t width, int64_t height) const
    {
        if (width <= 0 || height <= 0)
            return;
        const VxGRectangle source{static_cast<float>(px), static_cast<float>(py), static_cast<float>(width),
                                  static_cast<float>(height)};
        draw(image, {static_cast<float>(X + px), static_cast<float>(Y + py), source.width, source.height}, source, 1,
             VxGBlendMode::Copy);
    }

    // A reference, so the surface must outlive the painter.
    const VxPlatformSurface& m_surface;
    const int64_t X, Y, W, H;
    const uint32_t t, T;
    // The elapsed share: 0 at the start and 1 when t reaches T. It is not limited to 1 for a later
    // time.
    const float f;
    VxGImageRef const m_before, m_after;

private:
    void draw(VxGImageRef image, const VxGRectangle& destination, const VxGRectangle& source, float opacity,
              VxGBlendMode mode) const
    {
        // Moving edges have no extent on the first or last frame of many effects; such an empty
        // rectangle is skipped.
        if (destination.width > 0 && destination.height > 0)
            (void)m_surface.composite(destination, image, source, opacity, mode);
    }
};

// Where a shrinking or stretching picture keeps its edge.
int64_t shrinkOffset(uint16_t direction, int64_t H, int64_t h)
{
    // For H = 300 and h = 100 the offset is 200 at the bottom, 100 in the centre and 0 otherwise,
    // which keeps the top edge.
    if (direction == Bottom)
        return H - h;
    if (direction == Center)
        return (H - h) / 2;
    return 0;
}

// The left edge moves at half the speed of the width, which keeps the opening centred. With W =
// 400 and a quarter of the time gone, closing leaves the old picture from 50 to 350, and opening
// shows the new one from 150 to 250.
void drawBarnDoor(const VxFramePainter& p, uint16_t direction)
{
    if (direction == Close) {
        p.full(p.m_after);
        p.piece(p.m_before, p.scaled(static_cast<uint32_t>(p.W >> 1), p.t), 0,
                p.scaled(static_cast<uint32_t>(p.W), p.T - p.t), p.H);
    } else {
        p.full(p.m_before);
        p.piece(p.m_after, p.scaled(static_cast<uint32_t>(p.W >> 1), p.T - p.t), 0,
                p.scaled(static_cast<uint32_t>(p.W), p.t), p.H);
    }
}

void drawCheckerboard(const VxFramePainter& p)
{
    p.full(p.m_before);
    if (p.W <= 0)
        return;
    // Each cell is 64 wide and repeats every 128 down, so its height grows from 0 to 128. Halfway
    // it is 64, which gives the even board; at the end the cells meet.
    const int64_t h = p.scaled(128, p.t);
    int64_t start = 0;
    // Every other column starts 64 higher, half a period, which staggers the cells.
    for (int64_t x = 0; x < p.W; x += 64, start = start == 0 ? -64 : 0)
        for (int64_t y = start; y < p.H; y += 128)
            p.piece(p.m_after, x, y, 64, h);
}

// Works like the barn door, but in both directions at once. Opening at a quarter of the time in an
// area of 400 by 300 shows the new picture from (150, 112) with a size of 100 by 75.
void drawIris(const VxFramePainter& p, uint16_t direction)
{
    const double rest = 1.0 - static_cast<double>(p.f);
    if (direction == Close) {
        p.full(p.m_after);
        p.piece(p.m_before, static_cast<int64_t>(static_cast<float>(p.W >> 1) * p.f),
                static_cast<int64_t>(static_cast<float>(p.H >> 1) * p.f), static_cast<int64_t>(p.W * rest),
                static_cast<int64_t>(p.H * rest));
    } else {
        p.full(p.m_before);
        p.piece(p.m_after, static_cast<int64_t>((p.W >> 1) * rest), static_cast<int64_t>((p.H >> 1) * rest),
                static_cast<int64_t>(p.f * static_cast<float>(p.W)),
                static_cast<int64_t>(p.f * static_cast<float>(p.H)));
    }
}

// Picks the extent that an edge travels along. Any direction other than Down and Up counts as
// horizontal, and the switches that use this treat all but Right among those as leftward.
bool isVertical(uint16_t direction)
{
    return direction == Down || direction == Up;
}

// Both pictures move together, the new one exactly one extent behind the old. With W = 400 and d =
// 100 to the right, the old picture stands at X + 100 and the new one at X - 300, so they meet at
// X + 100.
void drawPush(const VxFramePainter& p, uint16_t direction)
{
    const int64_t d = p.edge(static_cast<uint32_t>(isVertical(direction) ? p.H : p.W));
    switch (direction) {
    case Down: p.at(p.m_before, p.X, p.Y + d), p.at(p.m_after, p.X, p.Y + d - p.H); break;
    case Right: p.at(p.m_before, p.X + d, p.Y), p.at(p.m_after, p.X + d - p.W, p.Y); break;
    case Up: p.at(p.m_before, p.X, p.Y - d), p.at(p.m_after, p.X, p.Y - d + p.H); break;
    default: p.at(p.m_before, p.X - d, p.Y), p.at(p.m_after, p.X - d + p.W, p.Y); break;
    }
}

// Only the old picture moves. The new one stays in place, and just the strip of depth d that has
// been uncovered is drawn.
void drawReveal(const VxFramePainter& p, uint16_t direction)
{
    const int64_t d = p.edge(static_cast<uint32_t>(isVertical(direction) ? p.H : p.W));
    switch (direction) {
    case Down: p.at(p.m_before, p.X, p.Y + d), p.piece(p.m_after, 0, 0, p.W, d); break;
    case Right: p.at(p.m_before, p.X + d, p.Y), p.piece(p.m_after, 0, 0, d, p.H); break;
    case Up: p.at(p.m_before, p.X, p.Y - d), p.piece(p.m_after, 0, p.H - d, p.W, d); break;
    default: p.at(p.m_before, p.X - d, p.Y), p.piece(p.m_after, p.W - d, 0, d, p.H); break;
    }
}

// The reverse of a reveal: the old picture stays and the new one slides over it, so the old one
// has to be drawn first.
void drawScroll(const VxFramePainter& p, uint16_t direction)
{
    const auto d = static_cast<int64_t>(p.f * static_cast<float>(isVertical(direction) ? p.H : p.W));
    p.full(p.m_before);
    switch (direction) {
    case Down: p.at(p.m_after, p.X, p.Y + d - p.H); break;
    case Right: p.at(p.m_after, p.X + d - p.W, p.Y); break;
    case Up: p.at(p.m_after, p.X, p.Y + p.H - d); break;
    default: p.at(p.m_after, p.X + p.W - d, p.Y); break;
    }
}

void drawShrink(const VxFramePainter& p, uint16_t direction)
{
    // The height left to the old picture: with H = 300 and a third of the time gone it is 200.
    const int64_t h = static_cast<uint16_t>(p.H - p.scaled(static_cast<uint32_t>(p.H), p.t));
    const int64_t off = shrinkOffset(direction, p.H, h);
    p.into(p.m_before, p.X, p.Y + off, p.W, h);
    // The new picture fills what the squeezed one has left, above and below it. For a centred
    // height of 200 in 300 the offset is 50, so the pieces are rows 0 to 50 and 250 to 300.
    if (off > 0)
        p.piece(p.m_after, 0, 0, p.W, off);
    if (const int64_t s = h + off; s < p.H)
        p.piece(p.m_after, 0, s, p.W, p.H - s);
}

// The whole new picture is squeezed into a height that grows from 0 to H, over an old picture that
// does not move.
void drawStretch(const VxFramePainter& p, uint16_t direction)
{
    const int64_t h = p.edge(static_cast<uint32_t>(p.H));
    p.full(p.m_before);
    p.into(p.m_after, p.X, p.Y + shrinkOffset(direction, p.H, h), p.W, h);
}

void drawVenetian(const VxFramePainter& p)
{
    p.full(p.m_before);
    // The open part of each 64-row slat: 16 rows after a quarter of the time, and all 64 at the
    // end, when neighbouring slats meet.
    const int64_t h = p.scaled(64, p.t);
    for (int64_t y = 0; y <= p.H; y += 64)
        p.piece(p.m_after, 0, y, p.W, h);
}

// Neither picture moves; only the border between them does. The two pieces share the edge d
// without overlapping: to the right with W = 400 and d = 100, the new picture has columns 0 to 100
// and the old one 100 to 400.
void drawWipe(const VxFramePainter& p, uint16_t direction)
{
    const int64_t d = p.edge(static_cast<uint32_t>(isVertical(direction) ? p.H : p.W));
    switch (direction) {
    case Down: p.piece(p.m_before, 0, d, p.W, p.H - d), p.piece(p.m_after, 0, 0, p.W, d); break;
    case Right: p.piece(p.m_before, d, 0, p.W - d, p.H), p.piece(p.m_after, 0, 0, d, p.H); break;
    case Up: p.piece(p.m_before, 0, 0, p.W, p.H - d), p.piece(p.m_after, 0, p.H - d, p.W, d); break;
    default: p.piece(p.m_before, 0, 0, p.W - d, p.H), p.piece(p.m_after, p.W - d, 0, d, p.H); break;
    }
}

void drawZoom(const VxFramePainter& p, uint16_t direction)
{
    // Scales the whole picture to a by b about the middle of the area: a width of 100 in 400
    // starts at X + 150.
    const auto centred = [&](VxGImageRef image, int64_t a, int64_t b) {
        p.into(image, p.X + ((p.W - a) >> 1), p.Y + ((p.H - b) >> 1), a, b);
    };
    // Opening grows the new picture over the old one; any other direction shrinks the old picture
    // away over the new one.
    if (direction == Open || direction == Out) {
        p.full(p.m_before);
        centred(p.m_after, static_cast<int64_t>(p.f * static_cast<float>(p.W)),
                static_cast<int64_t>(p.f * static_cast<float>(p.H)));
    } else {
        const double rest = 1.0 - static_cast<double>(p.f);
        p.full(p.m_after);
        centred(p.m_before, static_cast<int64_t>(p.W * rest), static_cast<int64_t>(p.H * rest));
    }
}

} // namespace

// Without a before picture nothing is drawn, and this still counts as success.
bool VxVisualEffectDrawInitialFrame(const VxPlatformSurface& surface, const VxVisualEffectFrame& frame)
{
    if (frame.before != nullptr)
        VxFramePainter(surface, frame).full(frame.before);
    return true;
}

bool VxVisualEffectDrawFrame(const VxPlatformSurface& surface, const VxVisualEffectFrame& frame)
{
    if (frame.effect == nullptr || frame.before == nullptr || frame.after == nullptr)
        return false;
    if (frame.effect->type == Named) {
        const VxNamedEffectPlan* plan = VxNamedEffectCurrent();
        if (plan == nullptr)
            return false;
        // A local that planned points to; it lives until the nested call below has returned.
        VxVisualEffect builtIn;
        builtIn.type = plan->type;
        builtIn.direction = plan->direction;
        VxVisualEffectFrame planned = frame;
        planned.effect = &builtIn;
        // An exchanged plan runs the built-in effect backwards with the pictures swapped. At 250
        // of 1000 it draws the frame for 750, and at the end the frame for 0, whose before picture
        // is the real after picture. The minimum keeps a late frame from wrapping below zero.
        if (plan->exchanged) {
            std::swap(planned.before, planned.after);
            planned.elapsed = frame.duration - std::min(frame.elapsed, frame.duration);
        }
        // The plan's type must not be Named itself, as the nested call would find the same plan
        // again and not end.
        return VxVisualEffectDrawFrame(surface, planned);
    }
    if (frame.effect->type == Filtered)
        return VxTransitionFilterDrawFrame(surface, frame);
    const VxFramePainter p(surface, frame);
    const uint16_t direction = frame.effect->direction;
    switch (frame.effect->type) {
    case BarnDoor: drawBarnDoor(p, direction); return true;
    case Checkerboard: drawCheckerboard(p); return true;
    case Dissolve:
        p.full(p.m_before, 1, VxGBlendMode::SourceOver);
        // Laid over the old picture with the elapsed share as opacity: for opaque pixels at 0.25,
        // a quarter of the new and three quarters of the old. The old picture must therefore go
        // down first.
        p.full(p.m_after, p.f, VxGBlendMode::SourceOver);
        return true;
    case Iris: drawIris(p, direction); return true;
    case Push: drawPush(p, direction); return true;
    case Reveal: drawReveal(p, direction); return true;
    case Scroll: drawScroll(p, direction); return true;
    case Shrink: drawShrink(p, direction); return true;
    case Stretch: drawStretch(p, direction); return true;
    case Venetian: drawVenetian(p); return true;
    case Wipe: drawWipe(p, direction); return true;
    case Zoom: drawZoom(p, direction); return true;
    default: return false; // "door", "blinds", "curl", "flip", "plain" and names no back end took.
    }
}
