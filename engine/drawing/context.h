// What objects draw themselves into, whether the target is a window, a snapshot or a printed page.
//
// A context lives for one drawing pass. It keeps a small state, which callers set before they draw: nothing is reset
// between objects. Coordinates are engine units, angles are degrees counter-clockwise from three o'clock, and a stroke
// is centred on its outline unless `inside` puts all of it within the rectangle.

#pragma once

#include "engine/core/util/color.h"
#include "engine/core/util/geometry.h"
#include "engine/drawing/ink.h"
#include "foundation/value.h"
#include "graphics/geometry.h"
#include "graphics/handles.h"
#include "graphics/paint.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

class VxBitmapEffects;
class VxFont;
class VxPath;
class VxPattern;
struct VxGradientFill;
struct VxThemeDrawInfo;

enum class VxDrawingContextType : uint8_t { Screen = 0, Offscreen = 1, Printer = 2 };
enum class VxFillStyle : uint16_t { Solid = 0, Tiled = 1, Stippled = 2, OpaqueStippled = 3 };
enum class VxLineStyle : uint16_t { Solid = 0, Dashed = 1 };
enum class VxCapStyle : uint16_t { Butt = 1, Round = 2, Square = 3 };
enum class VxJoinStyle : uint16_t { Round = 0, Miter = 1, Bevel = 2 };
enum class VxImageDataType : uint8_t { None = 0, Png = 1, Gif = 2, Jpeg = 3 };

constexpr uint8_t kVxOpaque = 255;

struct VxSegment {
    int16_t x1, y1, x2, y2;
};

// A style, cap or join without a name leaves that part of the stroke as it was.
struct VxLineAttributes {
    uint16_t width = 0; // 0 is the thinnest line.
    VxLineStyle style = VxLineStyle::Solid;
    VxCapStyle cap = VxCapStyle::Butt;
    VxJoinStyle join = VxJoinStyle::Bevel;
};

struct VxFill {
    VxFillStyle style = VxFillStyle::Solid;
    std::shared_ptr<VxPattern> pattern; // Counts only for the tiled style.
    VxPoint origin{};                   // Of the pattern.
};

struct VxTextDrawing {
    bool fillsBackground = false; // Paints the text's box in the background colour first.
    bool splitsRuns = true;       // Draws the runs in which text is measured, so that the two agree.
    bool rightToLeft = false;
};

struct VxImageDescriptor {
    VxGImageRef image = nullptr;
    VxGImageFilter filter = VxGImageFilter::None;
    std::optional<VxGAffineTransform> transform; // About the image's origin.
    std::optional<VxGRectangle> center;          // The middle of a nine-part image, whose corners keep their size.
    float xScale = 1, yScale = 1;                // Image pixels to an engine unit. 0 counts as 1.
    // The image as it is stored, for a printer that can embed that instead of the pixels.
    VxImageDataType dataType = VxImageDataType::None;
    std::span<const uint8_t> data;
};

class VxDrawingContext {
public:
    virtual ~VxDrawingContext() = default;

    virtual VxDrawingContextType getType() const = 0;

    // Groups. What is drawn until `end` meets what lies below with the ink and opacity that held at the beginning; the
    // content itself starts as a plain, opaque copy.

    // Unless forced, no real group is made where it could make no difference.
    virtual void begin(bool force) = 0;
    // False when nothing would show. The caller then neither draws nor calls `end`.
    [[nodiscard]] virtual bool beginWithEffects(const VxBitmapEffects& effects, const VxRectangle& shape) = 0;
    virtual void end() = 0;
    // Tells whether what follows covers its area completely, and answers the setting to put back afterwards.
    virtual bool changeOpaque(bool opaque) = 0;
    // Called on a context in which a printer is about to rasterise marks.
    virtual void prepareForReplay() {}

    // Clip and origin

    virtual void save() = 0;
    virtual void restore() = 0;
    virtual void clipToRect(const VxRectangle& rect) = 0;
    virtual void setClip(const VxRectangle& rect) = 0;
    virtual VxRectangle getClip() const = 0;
    virtual void clearClip() {}
    virtual void setOrigin(int32_t /* x */, int32_t /* y */) {}
    virtual void clearOrigin() {}

    // State

    virtual void setQuality(bool /* antialias */) {}
    // A printer applies ink and opacity only to groups.
    virtual void setInk(VxInkMode ink) = 0;
    virtual VxInkMode getInk() const = 0;
    virtual void setOpacity(uint8_t opacity) = 0;
    virtual uint8_t getOpacity() const = 0;
    // A colour or a fill style ends a gradient.
    virtual void setForeground(const VxColor& color) = 0;
    virtual void setBackground(const VxColor& color) = 0;
    virtual void setFillStyle(VxFill fill) = 0;
    virtual const VxFill& getFillStyle() const = 0;
    // Null, or a gradient that draws nothing, leaves the fill as it is.
    virtual void setGradient(const VxGradientFill* gradient) = 0;
    // The lengths are on and off by turns, and show while the line style is dashed.
    virtual void setDashes(uint16_t offset, std::span<const uint8_t> lengths) = 0;
    virtual void setLineAttributes(VxLineAttributes attributes) = 0;
    virtual VxLineAttributes getLineAttributes() const = 0;
    virtual void setMiterLimit(double limit) = 0;
    virtual double getMiterLimit() const = 0;

    // Shapes

    virtual void drawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2) = 0;
    // A single point draws a dot.
    virtual void drawLines(std::span<const VxPoint> points, bool closed = false) = 0;
    virtual void drawSegments(std::span<const VxSegment> segments) = 0;
    virtual void drawRect(const VxRectangle& rect, bool inside = false) = 0;
    virtual void fillRect(const VxRectangle& rect, bool inside = false) = 0;
    virtual void fillRects(std::span<const VxRectangle> rects) = 0;
    virtual void fillPolygon(std::span<const VxPoint> points) = 0;
    // The corner size is twice the corner's radius.
    virtual void drawRoundRect(const VxRectangle& rect, uint16_t cornerSize, bool inside = false) = 0;
    virtual void fillRoundRect(const VxRectangle& rect, uint16_t cornerSize, bool inside = false) = 0;
    virtual void drawArc(const VxRectangle& rect, uint16_t start, uint16_t angle, bool inside = false) = 0;
    virtual void drawSector(const VxRectangle& rect, uint16_t start, uint16_t angle, bool inside = false) = 0;
    // Fills the sector.
    virtual void fillArc(const VxRectangle& rect, uint16_t start, uint16_t angle, bool inside = false) = 0;
    virtual void drawPath(const VxPath& path) = 0;
    virtual void fillPath(const VxPath& path, bool evenOdd) = 0;

    // Text, in the foreground colour, from the start of its baseline

    void drawText(float x, int16_t y, VxStringRef text, const VxFont* font, VxTextDrawing options = {});
    virtual void drawTextSubstring(float x, int16_t y, VxStringRef text, VxRange range, const VxFont* font,
                                   VxTextDrawing options = {}) = 0;

    // Pictures and the rest

    // Draws the source rectangle of the image with its top left corner at the destination.
    virtual void drawImage(const VxImageDescriptor& image, const VxRectangle& source, VxPoint destination) = 0;
    // Vector data, which only a printer can use. With `copy`, the printer keeps bytes of its own.
    virtual void drawPicture(std::span<const uint8_t> /* data */, bool /* copy */, const VxRectangle& /* frame */,
                             const VxRectangle& /* clip */)
    {}
    virtual void drawLink(VxStringRef /* target */, const VxRectangle& /* area */) {}
    virtual bool drawTheme(int32_t type, const VxThemeDrawInfo& element) = 0;

    // For drawing with the graphics library, in the current coordinates. Nothing else may come between the two.
    [[nodiscard]] virtual bool lockGraphicsContext(VxGContextRef& graphics) = 0;
    virtual void unlockGraphicsContext(VxGContextRef graphics) = 0;

    // Limits where a printer shows a composite that was made in this context.
    virtual VxGOwnedRegion takeMaskRegion() { return nullptr; }
    virtual void setMaskRegion(VxGRegionRef /* region */) {}

    static constexpr uint16_t getDepth() { return 32; }
    static const VxColor& getBlack() { return kVxBlack; }
    static const VxColor& getWhite() { return kVxWhite; }
    static const VxColor& getGray();
    static const VxColor& getBackground();
};

// Saves a context for a scope.
class VxSavedDrawingState {
public:
    explicit VxSavedDrawingState(VxDrawingContext& context) : m_context(context) { context.save(); }
    ~VxSavedDrawingState() { m_context.restore(); }
    VxSavedDrawingState(const VxSavedDrawingState&) = delete;
    VxSavedDrawingState& operator=(const VxSavedDrawingState&) = delete;

private:
    VxDrawingContext& m_context;
};
