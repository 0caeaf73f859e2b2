// The pencil, and the tools that paint through a mask: the brush, the eraser, the spray and the bucket.

#include "engine/controls/image/image.h"
#include "engine/controls/image/image_cursors.h"
#include "engine/controls/image/paint/editable_rep.h"
#include "engine/controls/image/paint/paint_tools.h"
#include "engine/core/services.h"
#include "engine/core/settings/paint.h"
#include "engine/objects/cursor.h"
#include "engine/objects/dispatcher.h"
#include "graphics/context.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Paints freehand into the session's bitmap. The pencil writes opaque pixels straight along each
// step of the mouse, while the other tools first gather coverage in a byte mask of the bitmap's
// size and then pour the fill through it, or take pixels away through it. Brush tools add coverage
// by stamping a picture along the line, and the bucket by flooding from the clicked point. The
// pictures sit in one table that startup fills from images and shutdown empties.
struct Brush {
    VxTool tool;
    // A pointer, so that the id is read when startup looks the image up, not when this table is
    // set up.
    const uint32_t* imageId;
    uint32_t cursorSlot;
    // Null until an image has supplied it; stampBrush then moves the anchor but paints nothing.
    VxSharedBitmap picture{};
    VxPoint hotSpot{};
};

Brush brushes[] = {{VxTool::Brush, &Vxbrush, 2}, {VxTool::Spray, &Vxspray, 3}, {VxTool::Eraser, &Vxeraser, 4}};

Brush& VxPaintGetBrush(VxTool tool)
{
    // The tool must be one of the three in the table, since the result of the search is
    // dereferenced directly.
    return *std::ranges::find(brushes, tool, &Brush::tool);
}

bool VxPaintBrushesInitialize()
{
    for (const Brush& brush : brushes) {
        // A missing image leaves its brush without a picture and does not stop the startup.
        if (VxImage* image = VxImage::from(Vxdispatcher->findObjectById(VxObjectType::Image, *brush.imageId)))
            VxPaintSetBrushImage(*image, brush.tool);
    }
    return true;
}

void VxPaintBrushesFinalize()
{
    for (Brush& brush : brushes)
        brush.picture.reset();
}

const VxStartupStep kFindBrushes{VxStartupStage::MainStack, VxPaintBrushesInitialize};
const VxShutdownStep kDropBrushes{VxShutdownStage::Objects, VxPaintBrushesFinalize};

// Both ends included, and the same pixels in either direction.
void forEachPixelOfLine(VxPoint from, VxPoint to, auto visit)
{
    // From left to right x can only grow, so y alone needs a sign, and ties round alike whichever
    // end the mouse came from.
    if (to.x < from.x)
        std::swap(from, to);
    const int32_t across = to.x - from.x, down = std::abs(to.y - from.y), yStep = to.y < from.y ? -1 : 1;
    const int32_t major = std::max(across, down), minor = std::min(across, down);
    // Bresenham's error term. From (0,0) to (4,2) it starts at 0 and alternates with 4, visiting
    // (0,0), (1,0), (2,1), (3,1) and (4,2). Equal ends visit one pixel.
    int32_t x = from.x, y = from.y, error = 2 * minor - major;
    for (int32_t step = 0; step <= major; ++step) {
        visit(x, y);
        const bool isDiagonal = error > 0;
        x += across >= down || isDiagonal;
        y += across < down || isDiagonal ? yStep : 0;
        error += 2 * minor - (isDiagonal ? 2 * major : 0);
    }
}

// Lays the picture's alpha over the coverage already there, clipped to the mask. Each stamp covers
// a share of what is still uncovered: alpha 128 on coverage 128 adds 64 and gives 192, so the byte
// cannot pass 255.
void stamp(const VxImageBitmap& picture, int32_t left, int32_t top, const VxGRaster& mask)
{
    const int32_t right = std::min<int32_t>(left + picture.width, mask.width);
    const int32_t bottom = std::min<int32_t>(top + picture.height, mask.height);
    for (int32_t y = std::max(top, 0); y < bottom; ++y) {
        const uint32_t* source = picture.row(y - top).data();
        uint8_t* coverage = mask.row<uint8_t>(y);
        for (int32_t x = std::max(left, 0); x < right; ++x)
            coverage[x] += (VxPixelAlpha(source[x - left]) * (UINT8_MAX - coverage[x]) + UINT8_MAX / 2) / UINT8_MAX;
    }
}

// Marks the pixels that are like the seed and joined to it by their edges.
void VxPaintFloodFill(const VxImageBitmap& bitmap, VxPoint seed, const VxGRaster& mask)
{
    const uint32_t color = VxImageBitmapGetPixel(bitmap, seed.x, seed.y);
    // The mask also records what has been visited, so covered pixels act as walls. Coordinates are
    // unsigned: one step left of column 0 or above row 0 wraps to a huge number and fails the size
    // test.
    const auto isOpen = [&](uint32_t x, uint32_t y) {
        return x < bitmap.width && y < bitmap.height && bitmap.row(y)[x] == color && mask.row<uint8_t>(y)[x] == 0;
    };

    std::vector<std::pair<uint32_t, uint32_t>> pending{{seed.x, seed.y}};
    while (!pending.empty()) {
        auto [left, y] = pending.back();
        pending.pop_back();
        // A run can be queued from several neighbours, and may have been filled since.
        if (!isOpen(left, y))
            continue;
        uint32_t right = left + 1;
        while (isOpen(left - 1, y))
            --left;
        while (isOpen(right, y))
            ++right;
        std::fill(mask.row<uint8_t>(y) + left, mask.row<uint8_t>(y) + right, UINT8_MAX);

        for (const uint32_t row : {y - 1, y + 1}) {
            for (uint32_t x = left; x < right; ++x) {
                // Queues one pixel for each open run that touches this span, as the run is widened
                // when it is popped. Above a span of 0 to 5 with 1, 2 and 4 open, that queues 1
                // and 4.
                if (isOpen(x, row) && (x == left || !isOpen(x - 1, row)))
                    pending.emplace_back(x, row);
            }
        }
    }
}

} // namespace

void VxPaintSetBrushImage(VxImage& image, VxTool tool)
{
    Brush& brush = VxPaintGetBrush(tool);
    brush.picture = image.getRepresentation() ? image.getRepresentation()->lockBitmapFrame(0, 1) : nullptr;
    brush.hotSpot = image.getHotSpot();
    // Without a picture or a new cursor, the slot keeps the cursor it has.
    if (VxPlatformCursor* cursor = brush.picture ? VxImageCreateCursor(image) : nullptr)
        VxCursorReplace(Vxcursors[brush.cursorSlot], cursor);
}

VxRectangle VxEditableImageRep::drawPencil()
{
    // The anchor moves on even when nothing is drawn, so each step starts where the last one
    // ended.
    const VxPoint from = std::exchange(m_anchor, m_point);
    if (m_isErasing)
        return {};
    forEachPixelOfLine(from, m_point, [&](int32_t x, int32_t y) {
        VxImageBitmapSetPixel(m_bitmap, x, y, Vxpencolor.color.pixel | kVxPixelAlphaMask);
    });
    return VxUtilRectFromPoints(from.x, from.y, m_point.x, m_point.y);
}

VxGRaster VxEditableImageRep::getMask()
{
    const auto stride = static_cast<uint32_t>(VxImageRowSize(uint64_t{m_bitmap.width} * 8, sizeof(uint32_t)));
    // Resizing to the same size keeps the bytes, so coverage adds up between steps. The raster
    // points into the vector and is good until that is next resized.
    m_mask.resize(size_t{stride} * m_bitmap.height);
    return {VxGRasterFormat::Alpha, m_bitmap.width, m_bitmap.height, stride, m_mask.data()};
}

void VxEditableImageRep::paintThroughMask(const VxRectangle& area)
{
    const VxGOwnedContext graphics = createContext();
    // Either the eraser or a stroke of the right button erases. DestinationOut lowers what is
    // there by the source's alpha, so the colour has no effect beyond being opaque.
    if (m_isErasing || m_stroke == VxTool::Eraser) {
        VxGContextSetFillColor(graphics, kVxPixelWhite);
        VxGContextSetBlendMode(graphics, VxGBlendMode::DestinationOut);
    } else {
        setFill(graphics);
    }
    VxGContextClipToRect(graphics, {float(area.x), float(area.y), float(area.width), float(area.height)});
    VxGContextDrawPixels(graphics, getMask(), {0, 0, float(m_bitmap.width), float(m_bitmap.height)},
                         VxGImageFilter::None);
}

VxRectangle VxEditableImageRep::stampBrush()
{
    const Brush& brush = VxPaintGetBrush(m_stroke.value()); // Only while a stroke goes on.
    // The spray stamps once at the mouse; the others stamp at every pixel since the last step, so
    // fast movement leaves no gaps.
    const VxPoint from = m_stroke == VxTool::Spray ? m_point : m_anchor;
    m_anchor = m_point;
    if (!brush.picture)
        return {};

    const VxGRaster mask = getMask();
    // Hot spots count from 1. With a hot spot of 8 and the mouse at 20, the picture starts at 13
    // and its eighth column falls on 20.
    const int32_t dx = 1 - brush.hotSpot.x, dy = 1 - brush.hotSpot.y;
    forEachPixelOfLine(from, m_point, [&](int32_t x, int32_t y) { stamp(*brush.picture, x + dx, y + dy, mask); });

    // Soft edges deepen along the whole stroke at every step; hard ones change only where the step went.
    const VxRectangle line = VxUtilRectFromPoints(from.x, from.y, m_point.x, m_point.y);
    const VxRectangle step =
        VxUtilRectIntersect(VxUtilMakeRect(line.x + dx, line.y + dy, line.width + brush.picture->width,
                                           line.height + brush.picture->height),
                            bounds());
    m_maskBounds = brush.picture->hasAlpha ? VxUtilRectUnion(m_maskBounds, step) : step;
    paintThroughMask(m_maskBounds);
    return m_maskBounds;
}

VxRectangle VxEditableImageRep::bucketFill()
{
    // The flood reads the seed's pixel without a test of its own.
    if (!VxUtilRectContainsPoint(bounds(), m_point.x, m_point.y))
        return {};
    VxCursorSetBusy(m_image.getStack(), true);
    VxPaintFloodFill(m_bitmap, m_point, getMask());
    paintThroughMask(bounds());
    VxCursorClearBusy(m_image.getStack(), true);
    return bounds();
}
