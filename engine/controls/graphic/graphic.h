// The vector shape of a card. Rectangles, ovals and regular polygons are drawn from the control's rectangle; polygons,
// curves and lines from a list of points, which the rectangle follows unless dontResize is set.
//
// A filled polygon's runs of points are closed, no list is longer than a stack file can hold, and a gradient editor
// exists only while its gradient does.

#pragma once

#include "engine/drawing/gradient_fill.h"
#include "engine/objects/control.h"

#include <optional>
#include <span>

class VxGraphicEditTool;
enum class VxCapStyle : uint16_t;
enum class VxJoinStyle : uint16_t;

// Text and Arc are not stored: they stand for a rectangle and an oval with certain settings.
enum class VxGraphicStyle : uint8_t {
    Rectangle = 0,
    RoundRect = 1,
    Polygon = 2,
    Curve = 3,
    Oval = 4,
    Regular = 5,
    Line = 6,
    Text = 7,
    Arc = 8,
};

enum class VxGraphicFillRule : uint8_t { None = 0, NonZero = 1, EvenOdd = 2 };
enum class VxGraphicEditMode : uint8_t { None = 0, FillGradient = 1, StrokeGradient = 2, Polygon = 3 };

// The two parts of a shape that can have a gradient.
enum class VxGraphicPaint : uint8_t { Fill, Stroke };

namespace VxGraphicFlags {
constexpr uint32_t StyleMask = 0x00000007;
constexpr uint32_t Filled = VxObjectFlags::Opaque;
constexpr uint32_t RoundCap = 0x00004000; // Wins over the square cap.
constexpr uint32_t RoundJoin = 0x00008000;
constexpr uint32_t MiterJoin = 0x00010000;
constexpr uint32_t MarkerDrawn = 0x00020000;
constexpr uint32_t MarkerFilled = 0x00040000;
constexpr uint32_t DontResize = 0x00080000;
constexpr uint32_t DashesStored = 0x00100000; // Only in a saved record.
constexpr uint32_t StartArrow = 0x00200000;
constexpr uint32_t EndArrow = 0x00400000;
constexpr uint32_t ShowName = 0x00800000;
constexpr uint32_t Antialiased = 0x01000000;
constexpr uint32_t LabelStored = 0x02000000; // Only in a saved record.
constexpr uint32_t SquareCap = 0x04000000;
constexpr uint32_t NoFillRule = 0x10000000;
constexpr uint32_t NonZeroRule = 0x20000000;

constexpr uint32_t BevelJoin = RoundJoin | MiterJoin;
constexpr uint32_t EvenOddRule = NoFillRule | NonZeroRule;
constexpr uint32_t Arrows = StartArrow | EndArrow;
} // namespace VxGraphicFlags

// The numbers that a shape is drawn from. Angles are in degrees.
struct VxGraphicParameters {
    static constexpr uint16_t kFullTurn = 360;
    static constexpr uint16_t kMinPolySides = 3;
    static constexpr uint16_t kDefaultArrowSize = 3;
    static constexpr float kDefaultMiterLimit = 10;

    uint16_t lineSize = 1;
    uint16_t angle = 0; // Of a regular polygon's first vertex, clockwise.
    uint16_t startAngle = 0;
    uint16_t arcAngle = kFullTurn;
    uint16_t roundRadius = 15;
    uint16_t arrowSize = kDefaultArrowSize;
    uint16_t polySides = 4;
    uint16_t markerLineSize = 1;
    float miterLimit = kDefaultMiterLimit;
    std::vector<uint8_t> dashes;

    // Brings every value into its range.
    void normalize();
    // From the end of the line to the tip.
    int32_t getArrowLength() const;
};

class VxGraphic final : public VxControl {
public:
    using Points = std::vector<VxPoint>;

    // Of points, marker points and dashes.
    static constexpr size_t kMaxListLength = UINT16_MAX;

    VxGraphic();
    VxGraphic(const VxGraphic& source);
    ~VxGraphic() override;

    std::unique_ptr<VxControl> clone() const override;
    void close() override;
    const VxPropertyTable& getPropertyTable() const override;

    // Settings. Whoever changes one that affects the outline does so within changeShape.

    VxGraphicParameters& parameters() { return m_parameters; }
    const VxGraphicParameters& parameters() const { return m_parameters; }
    VxGraphicStyle getStoredStyle() const { return static_cast<VxGraphicStyle>(m_flags & VxGraphicFlags::StyleMask); }
    bool isDrawnFromPoints() const;
    VxGraphicStyle GetStyle() const;
    void SetStyle(VxGraphicStyle style);
    VxCapStyle decodeCapStyle() const;
    void encodeCapStyle(VxCapStyle cap);
    VxJoinStyle decodeJoinStyle() const;
    void encodeJoinStyle(VxJoinStyle join);
    VxGraphicFillRule decodeFillRule() const;
    void encodeFillRule(VxGraphicFillRule rule);
    VxStringRef GetLabel() const { return m_label; }
    void SetLabel(VxStringRef label);
    VxStringRef getLabelOrName() const;

    // Makes the change, lets the owning group follow the rectangle, and redraws.
    template<typename Change>
    void changeShape(Change change)
    {
        const VxRectangle oldRect = m_rect, oldBounds = getDrawBounds();
        change();
        if (m_rect == oldRect || !resizeParentGroup())
            layerChangeEffectiveRect(oldBounds);
    }

    // Points. The setters close the runs that are to be filled, and refuse a list that is then too long.

    const Points& getPointList() const { return m_points; }
    const Points& getMarkerPoints() const { return m_markerPoints; }
    [[nodiscard]] bool setPointList(Points points);
    [[nodiscard]] bool setMarkerPoints(Points points);
    [[nodiscard]] bool setFilled(bool filled);
    [[nodiscard]] bool setMarkerFilled(bool filled);
    // The twin, which may be the same index, moves along.
    void setPoint(size_t index, size_t twin, VxPoint point);
    // The points, or the outline of a shape that is not drawn from any.
    Points getEffectivePoints() const;

    // Geometry

    // What is left of a control rectangle when the room for the stroke, arrows and markers is taken off.
    VxRectangle getShapeRect(const VxRectangle& rect) const;
    VxRectangle getRectForShape(const VxRectangle& shape) const;
    void recomputeRectFromPoints();
    void setRect(const VxRectangle& rect) override;
    void flipHorizontally() override;
    void flipVertically() override;

    // Paints. A colour or a pattern, and a gradient, replace each other.

    VxGradientFill* getGradient(VxGraphicPaint paint) const;
    void SetGradientElement(VxValueContext& context, VxGraphicPaint paint, VxNameRef key, const VxExecValue& value);
    void SetColor(VxColorSlot slot, const std::optional<VxNamedColor>& color) override;
    void SetPattern(VxColorSlot slot, std::optional<uint32_t> number);

    VxGraphicEditMode GetEditMode() const;
    void SetEditMode(VxGraphicEditMode mode);

    // Events. A polygon, curve or line that a creation tool makes is drawn point by point with the mouse.

    bool mouseMove(int16_t x, int16_t y) override;
    bool mouseDown(uint16_t button) override;
    bool mouseUp(uint16_t button, bool releasedOutside) override;
    bool doubleUp(uint16_t button) override;
    // Ends the drawing of a polygon as a press on its first point would.
    void finishDrawing();

    // Drawing and hit testing

    void draw(VxDrawingContext& context, const VxRectangle& dirty, bool isolated, bool sprite) override;
    VxRectangle getDrawBounds() const override;
    bool intersectsRect(const VxRectangle& rect) override;
    // Inside the border.
    VxRectangle getContentRect() const;
    // Where a regular polygon is drawn. The first vertex comes again at the end.
    Points getRegularVertices() const;

    // Stack files

    VxIOStatus save(VxFileHandle& file, uint32_t part, bool forceExtended, uint32_t version) override;
    VxIOStatus load(VxFileHandle& file, uint32_t version) override;
    VxIOStatus saveExtendedData(VxObjectOutputStream& stream, uint32_t part, uint32_t version) override;
    VxIOStatus loadExtendedData(VxObjectInputStream& stream, uint32_t version, uint32_t length) override;

private:
    // The points relative to the shape rectangle as it once was, so that resizing many times loses nothing to rounding.
    struct Reference {
        Points points;
        VxRectangle rect;
    };

    [[nodiscard]] bool closePolygons(Points& points) const;
    void replacePoints(Points points);
    int32_t getStrokeAllowance() const;
    bool showsMarkers() const;
    Points getRegularPolygonPoints(const VxRectangle& rect) const;
    void scalePoints(const VxRectangle& from, const VxRectangle& to);
    void flip(int16_t VxPoint::*coordinate, uint16_t VxRectangle::*extent);

    VxOwnedGradientFill& gradientOf(VxGraphicPaint paint);
    void dropGradientOf(VxColorSlot slot);
    void dropOrphanedEditTool();

    void beginDrawing();
    void drawTo(VxPoint point);
    void stopDrawing();
    // Lets go of the mouse, leaving the points as they are.
    void releaseDrawing();

    uint32_t getExtendedTag() const;
    VxIOStatus saveShape(VxFileHandle& file) const;
    VxIOStatus loadShape(VxFileHandle& file, uint32_t version);

    VxGraphicParameters m_parameters;
    Points m_points;       // In card coordinates.
    Points m_markerPoints; // Relative to a vertex.
    std::optional<Reference> m_reference;
    VxOwnedString m_label;
    VxOwnedGradientFill m_fillGradient, m_strokeGradient;
    std::unique_ptr<VxGraphicEditTool> m_editTool;
    bool m_isDrawing = false; // Collecting the points of a new shape.
    VxPoint m_anchor{};       // Where the last fixed point lies.
};

extern VxPropertyTable Vxgraphicproperties;
extern std::unique_ptr<VxGraphic> Vxtemplategraphic;
