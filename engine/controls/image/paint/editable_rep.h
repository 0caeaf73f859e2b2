// A paint session: the pixels of an image while they are being changed, and the state of the tool that changes them.
//
// The bitmap has the size of the image's rectangle. It is premultiplied from the moment it comes in to the moment it is
// copied out, and its transparency flags mean nothing in between. Points and rectangles are the bitmap's, unless the
// image hands them in.

#pragma once

#include "engine/core/tool_id.h"
#include "engine/images/image_state.h"
#include "engine/images/reps/image_rep.h"

#include <vector>

class VxDrawingContext;
class VxImage;

// Of the creeping of the dashes around a selection and of the stripes around the magnified area (Vxmarqueephase).
constexpr uint8_t kVxMarqueePeriod = 8;

class VxEditableImageRep final : public VxImageRep {
public:
    VxEditableImageRep(VxImage& image, VxImageBitmap premultiplied);

    VxImageRepType getType() const override { return VxImageRepType::Editable; }
    std::optional<VxImageSize> getGeometry() override { return VxImageSize{m_bitmap.width, m_bitmap.height}; }
    uint32_t getFrameCount() override { return 1; }
    std::optional<uint32_t> getFrameDuration(uint32_t index) override;
    VxSharedBitmap lockBitmapFrame(uint32_t index, float density) override;
    // The frame shares the pixels, so it must be let go before the session next changes.
    std::optional<VxImageFrame> lockImageFrame(uint32_t index, float density) override;

    // The image has taken other content.
    void abandon();

    // The mouse, in card coordinates. Each answers whether it has used the event.
    bool mouseMove(int16_t x, int16_t y);
    bool mouseDown(uint16_t button);
    bool mouseUp();
    bool doubleDown(uint16_t button) const;
    bool doubleUp(uint16_t button);
    void finishPendingStroke();

    void undo();
    void discardUndo() { m_undo = {}; }

    // The selection (paint_selection.cpp). Without one, most of these take the whole bitmap.

    bool hasSelection() const { return m_selection.has_value(); }
    void selectAll();
    void pasteBitmap(VxImageBitmap premultiplied);
    void commitSelection();
    void clearSelection();
    // With straight alpha.
    VxImageBitmap copySelectionBitmap() const;
    void flipSelection(bool horizontally);
    void rotateSelection(uint16_t degrees);
    void drawSelection(VxDrawingContext& context) const;
    void stepMarquee();

    // Calls the messages of the undo list. False when one of them has ended the session.
    bool recordUndo();

private:
    static VxImageBitmap straightCopy(const VxImageBitmap& bitmap, const VxRectangle& rect);

    VxRectangle bounds() const { return VxUtilMakeRect(0, 0, int32_t(m_bitmap.width), int32_t(m_bitmap.height)); }
    VxRectangle toCard(const VxRectangle& rect) const;
    void snapToGrid(VxPoint& point) const;
    void redraw(const VxRectangle& rect);
    // The anchor, or when shapes are centred the point opposite the mouse.
    VxPoint getFarCorner() const;
    void constrainToSquare();

    // The three steps of a stroke. The first two answer what has to be redrawn.
    VxRectangle beginStroke();
    VxRectangle continueStroke();
    void finishStroke();

    // Painting operations
    VxGOwnedContext createContext();
    void setFill(VxGContextRef graphics) const;
    static void moveOntoOutline(VxGContextRef graphics);
    void strokePath(VxGPathRef path);
    // An outlined fill lies under the outline that strokePath draws along the same path.
    void fillPath(VxGPathRef path, bool isOutlined);

    // Shapes (paint_shapes.cpp)
    void startShape();
    VxRectangle updateShapeBounds(const VxRectangle& shape);
    void fillAndStrokeShape(VxGPathRef path);
    VxRectangle drawShape();
    VxRectangle drawLine();
    VxRectangle drawRegularPolygon();
    VxRectangle extendCurve();
    void addPolygonVertex(uint16_t button);
    void finishVertices();

    // Freehand tools (paint_brushes.cpp)
    VxRectangle drawPencil();
    VxRectangle stampBrush();
    VxRectangle bucketFill();
    VxGRaster getMask();
    void paintThroughMask(const VxRectangle& area);

    // The selection (paint_selection.cpp)
    void takeSelection(const VxRectangle& rect, uint16_t marqueeDelay);
    VxRectangle pressSelection();
    VxRectangle dragSelection();
    void releaseSelection();
    void liftSelection(bool leaveCopy);
    void compositeFloating();

    VxImage& m_image;
    VxImageBitmap m_bitmap;
    VxImageBitmap m_undo;

    std::optional<VxTool> m_stroke; // The tool whose stroke is under way.
    bool m_isErasing = false;       // The stroke was begun with the right button.
    VxPoint m_point{};
    VxPoint m_mouse{}; // Where the mouse last was, before a tool constrained it to a direction.
    VxPoint m_anchor{};
    VxImageBitmap m_snapshot; // Without the shape that is being dragged out.
    VxRectangle m_shapeRect{};
    std::vector<VxPoint> m_vertices;
    std::vector<uint8_t> m_mask; // What a brush has covered in this stroke.
    VxRectangle m_maskBounds{};

    std::optional<VxRectangle> m_selection;
    VxImageBitmap m_floating; // The selected pixels, once they have been lifted.
    bool m_isMovingSelection = false;
    std::optional<VxTool> m_savedTool; // To go back to after "select all" or a paste.
};
