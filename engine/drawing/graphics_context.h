// The drawing context that paints at once, through the graphics library.

#pragma once

#include "engine/drawing/context.h"
#include "engine/drawing/path.h"

#include <vector>

class VxGraphicsContext : public VxDrawingContext {
public:
    explicit VxGraphicsContext(VxGContextRef graphics);

    VxGContextRef getGraphicsLibraryContext() const { return m_graphics; }
    VxDrawingContextType getType() const override { return VxDrawingContextType::Screen; }

    void begin(bool force) override;
    bool beginWithEffects(const VxBitmapEffects& effects, const VxRectangle& shape) override;
    void end() override;
    bool changeOpaque(bool) override { return true; }

    // These two cover the whole state of the library, but not what the getters below report.
    void save() override;
    void restore() override;
    void clipToRect(const VxRectangle& rect) override;
    // Widened to whole device pixels.
    void setClip(const VxRectangle& rect) override;
    VxRectangle getClip() const override;
    void setOrigin(int32_t x, int32_t y) override;
    void clearOrigin() override;

    void setQuality(bool antialias) override;
    void setInk(VxInkMode ink) override;
    VxInkMode getInk() const override { return m_ink; }
    void setOpacity(uint8_t opacity) override;
    uint8_t getOpacity() const override { return m_opacity; }
    void setForeground(const VxColor& color) override;
    void setBackground(const VxColor& color) override { m_background = color; }
    void setFillStyle(VxFill fill) override;
    const VxFill& getFillStyle() const override { return m_fill; }
    void setGradient(const VxGradientFill* gradient) override;
    void setDashes(uint16_t offset, std::span<const uint8_t> lengths) override;
    void setLineAttributes(VxLineAttributes attributes) override;
    VxLineAttributes getLineAttributes() const override { return m_line; }
    void setMiterLimit(double limit) override;
    double getMiterLimit() const override { return m_miterLimit; }

    void drawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2) override;
    void drawLines(std::span<const VxPoint> points, bool closed = false) override;
    void drawSegments(std::span<const VxSegment> segments) override;
    void drawRect(const VxRectangle& rect, bool inside = false) override;
    void fillRect(const VxRectangle& rect, bool inside = false) override;
    void fillRects(std::span<const VxRectangle> rects) override;
    void fillPolygon(std::span<const VxPoint> points) override;
    void drawRoundRect(const VxRectangle& rect, uint16_t cornerSize, bool inside = false) override;
    void fillRoundRect(const VxRectangle& rect, uint16_t cornerSize, bool inside = false) override;
    void drawArc(const VxRectangle& rect, uint16_t start, uint16_t angle, bool inside = false) override;
    void drawSector(const VxRectangle& rect, uint16_t start, uint16_t angle, bool inside = false) override;
    void fillArc(const VxRectangle& rect, uint16_t start, uint16_t angle, bool inside = false) override;
    void drawPath(const VxPath& path) override;
    void fillPath(const VxPath& path, bool evenOdd) override;

    void drawTextSubstring(float x, int16_t y, VxStringRef text, VxRange range, const VxFont* font,
                           VxTextDrawing options = {}) override;
    void drawImage(const VxImageDescriptor& image, const VxRectangle& source, VxPoint destination) override;
    bool drawTheme(int32_t type, const VxThemeDrawInfo& element) override;
    bool lockGraphicsContext(VxGContextRef& graphics) override;
    void unlockGraphicsContext(VxGContextRef graphics) override;

private:
    VxGRectangle widenToDevicePixels(const VxGRectangle& rect) const;
    void drawNineParts(const VxImageDescriptor& image, VxGPoint origin, VxGSize stretch);

    // The rectangles of outlines and of fills, moved in for the current line width.
    VxHalfRectangle strokeBounds(const VxRectangle& rect, bool inside) const;
    VxHalfRectangle fillBounds(const VxRectangle& rect, bool inside) const;

    std::span<const VxGPoint> convertPoints(std::span<const VxPoint> points, float offset);
    // Each adds to the library's pending path. Those with a result answer whether there was anything to add.
    void addRoundRectPath(const VxHalfRectangle& bounds, uint16_t cornerSize);
    bool addSectorPath(const VxHalfRectangle& bounds, uint16_t start, uint16_t angle);
    bool convertPath(const VxPath& path);

    VxGOwnedContext m_graphics;
    VxColor m_background = kVxBlack;
    VxInkMode m_ink = VxInkMode::SrcCopy;
    uint8_t m_opacity = kVxOpaque;
    VxFill m_fill;
    VxLineAttributes m_line;
    double m_miterLimit = 0;
    float m_dashPhase = 0;
    std::vector<float> m_dashes;
    bool m_hasFractionalTransform; // Edges then fall between pixels, so antialiasing stays on.

    // Kept so that drawing a shape allocates nothing.
    VxPath m_outline;
    std::vector<VxGPoint> m_points;
};

// For snapshots. It draws like the screen, but lets objects know the difference.
class VxOffscreenGraphicsContext final : public VxGraphicsContext {
public:
    using VxGraphicsContext::VxGraphicsContext;

    VxDrawingContextType getType() const override { return VxDrawingContextType::Offscreen; }
};
