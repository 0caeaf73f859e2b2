// The editors that let the user drag a graphic's vertices, or the three points of one of its gradients, on the card.
//
// The graphic owns its editor, offers it the mouse first, and deletes it with the gradient that it edits.

#pragma once

#include "engine/controls/graphic/graphic.h"

class VxGraphicEditTool {
public:
    virtual ~VxGraphicEditTool() = default;

    virtual VxGraphicEditMode getEditMode() const = 0;
    // The index of the handle under the point.
    virtual std::optional<size_t> findHandle(VxPoint point) const = 0;
    virtual void drawHandles(VxDrawingContext& context) const = 0;
    VxRectangle getHandlesRect() const;

    // True when a drag begins.
    bool mouseDown(VxPoint point);
    // True while dragging, and over a handle. Scripts may run, and delete the editor.
    bool mouseMove(VxPoint point);
    void endDrag() { m_isDragging = false; }
    // True when a drag has ended.
    bool mouseUp() { return std::exchange(m_isDragging, false); }

protected:
    explicit VxGraphicEditTool(VxGraphic& graphic) : m_graphic(graphic) {}

    // Each handle is centred on its point. A break has none.
    virtual VxGraphic::Points getPoints() const = 0;
    virtual void beginDrag(size_t handle) = 0;
    virtual void dragTo(VxPoint position, VxPoint mouse) = 0;

    static bool isOnHandle(VxPoint handle, VxPoint point);
    void prepareToDraw(VxDrawingContext& context) const;
    void fillHandles(VxDrawingContext& context) const;

    VxGraphic& m_graphic;

private:
    bool m_isDragging = false;
    VxPoint m_grip{}; // From the dragged point to the mouse.
};

class VxPolygonEditTool final : public VxGraphicEditTool {
public:
    explicit VxPolygonEditTool(VxGraphic& graphic) : VxGraphicEditTool(graphic) {}

    VxGraphicEditMode getEditMode() const override { return VxGraphicEditMode::Polygon; }
    std::optional<size_t> findHandle(VxPoint point) const override;
    void drawHandles(VxDrawingContext& context) const override;

private:
    VxGraphic::Points getPoints() const override { return m_graphic.getPointList(); }
    void beginDrag(size_t handle) override;
    void dragTo(VxPoint position, VxPoint mouse) override;

    size_t m_index = 0;
    size_t m_twin = 0; // The other end of a closed run, or else the same index.
};

class VxGradientEditTool final : public VxGraphicEditTool {
public:
    VxGradientEditTool(VxGraphic& graphic, VxGradientFill& gradient, VxGraphicEditMode mode)
        : VxGraphicEditTool(graphic), m_gradient(gradient), m_mode(mode)
    {}

    VxGraphicEditMode getEditMode() const override { return m_mode; }
    std::optional<size_t> findHandle(VxPoint point) const override;
    void drawHandles(VxDrawingContext& context) const override;

private:
    enum Handle : size_t { Origin, Primary, Secondary };

    VxGraphic::Points getPoints() const override;
    void beginDrag(size_t handle) override;
    void dragTo(VxPoint position, VxPoint mouse) override;
    void moveOrigin(VxPoint position, bool alone);
    void movePrimary(VxPoint position, bool alone);

    VxGradientFill& m_gradient;
    const VxGraphicEditMode m_mode;
    size_t m_handle = Origin;
    // Where the two axes ended when they were last not turned together.
    VxPoint m_basePrimary{}, m_baseSecondary{};
};
