// The drawing context of a printed card: it records what objects draw as marks, and replays them to a device when the
// card area is finished.
//
// Marks hang in a tree of groups (layers, inks other than a plain copy, bitmap effects). A device draws the marks it
// can express itself; anything else is drawn, together with everything beneath it, into a raster that the device
// places instead. Stroke and fill settings are shared by the marks that were made while they held: a setting changed
// after a mark took it is made in a copy, so the mark keeps what it was drawn with.

#pragma once

#include "engine/drawing/context.h"
#include "engine/drawing/fonts/font.h"
#include "engine/drawing/path.h"
#include "platform/theme/elements.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

enum class VxMarkKind : uint8_t {
    Line = 1,
    Polygon = 2,
    Text = 3,
    Rectangle = 4,
    RoundedRectangle = 5,
    Arc = 6,
    Image = 7,
    Picture = 8,
    Theme = 10,
    Group = 11,
    Link = 12,
    Path = 13,
};

struct VxMarkStroke {
    VxLineAttributes line;
    std::vector<uint8_t> dashes;
    uint16_t dashOffset = 0;
    double miterLimit = 10;
};

// Also the background of text.
struct VxMarkFill {
    VxFillStyle style = VxFillStyle::Solid;
    VxColor color = kVxBlack;
    std::shared_ptr<VxPattern> pattern;
    VxPoint origin{};
    const VxGradientFill* gradient = nullptr; // The drawn object's own.
};

struct VxMark {
    VxMarkKind kind;
    VxMark* next = nullptr; // Among the marks of its group.
    VxMark* previous = nullptr;
    VxRectangle clip{};
    const VxMarkStroke* stroke = nullptr; // Only stroked shapes have one. Their colour is that of the fill.
    const VxMarkFill* fill = nullptr;

    // Shapes. A line keeps its ends in `points`, a polygon its corners.
    VxRectangle rect{}; // Also the shape of a group, the area of a link and the frame of a picture.
    std::vector<VxPoint> points;
    bool closed = false; // A polygon, an arc closed through the centre, or a path filled even-odd.
    uint16_t inset = 0;  // The stroke width, for a shape drawn inside its rectangle.
    uint16_t cornerSize = 0;
    uint16_t start = 0, angle = 0;
    VxPath path;

    // Text, from the start of its baseline.
    int16_t x = 0, y = 0;
    VxOwnedString text;
    std::shared_ptr<VxFont> font;
    const VxMarkFill* background = nullptr;
    bool rightToLeft = false;

    // Images and pictures
    VxImageDescriptor image;
    VxGOwnedImage heldImage;
    VxRectangle source{};
    VxPoint destination{};
    std::vector<uint8_t> data; // Or the caller's bytes, in `image.data`.

    // Themes
    int32_t themeType = 0;
    VxThemeDrawInfo themeElement;

    // Groups
    VxMark* first = nullptr;
    VxMark* last = nullptr;
    uint8_t opacity = kVxOpaque;
    VxInkMode ink = VxInkMode::SrcCopy;
    const VxBitmapEffects* effects = nullptr; // A copy that the context keeps: the object may go before replay.

    // Links
    std::string target;
};

class VxMetaContext : public VxDrawingContext {
public:
    explicit VxMetaContext(const VxRectangle& page);
    ~VxMetaContext() override;

    VxDrawingContextType getType() const override { return VxDrawingContextType::Printer; }

    void begin(bool force) override;
    bool beginWithEffects(const VxBitmapEffects& effects, const VxRectangle& shape) override;
    void end() override;
    bool changeOpaque(bool) override { return false; }

    void save() override;
    void restore() override;
    void clipToRect(const VxRectangle& rect) override;
    void setClip(const VxRectangle& rect) override { m_clip = rect; }
    VxRectangle getClip() const override { return m_clip; }
    void clearClip() override;

    void setInk(VxInkMode ink) override { m_ink = ink; }
    VxInkMode getInk() const override { return m_ink; }
    void setOpacity(uint8_t opacity) override { m_opacity = opacity; }
    uint8_t getOpacity() const override { return m_opacity; }
    void setForeground(const VxColor& color) override;
    void setBackground(const VxColor& color) override;
    void setFillStyle(VxFill fill) override;
    const VxFill& getFillStyle() const override;
    void setGradient(const VxGradientFill* gradient) override;
    void setDashes(uint16_t offset, std::span<const uint8_t> lengths) override;
    void setLineAttributes(VxLineAttributes attributes) override;
    VxLineAttributes getLineAttributes() const override;
    void setMiterLimit(double limit) override;
    double getMiterLimit() const override;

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
    void drawPicture(std::span<const uint8_t> data, bool copy, const VxRectangle& frame,
                     const VxRectangle& clip) override;
    void drawLink(VxStringRef target, const VxRectangle& area) override;
    bool drawTheme(int32_t type, const VxThemeDrawInfo& element) override;
    bool lockGraphicsContext(VxGContextRef& graphics) override;
    void unlockGraphicsContext(VxGContextRef graphics) override;

    // Replay

    // Replays the current group, which is the whole area once its groups are balanced.
    void execute();
    // Hands each mark of the group to the device, or draws it into a composite when the device cannot.
    void executeGroup(const VxMark& group);
    // As executeGroup, for a group that the device draws as a layer of its own and then blends onto what lies
    // beneath: a composite within it holds only what the group drew before, for the device blends the rest.
    void executeGroupAsLayer(const VxMark& group);
    // Draws a mark, with all beneath it when it is a group, within the area. Answers whether `stop` was drawn.
    bool drawMarkInto(const VxMark& mark, VxDrawingContext& target, const VxRectangle& area, const VxMark* stop) const;
    bool drawGroupInto(const VxMark& group, VxDrawingContext& target, const VxRectangle& area, const VxRectangle& clip,
                       const VxMark* stop) const;

    const VxMark& root() const { return *m_root; }

protected:
    // What the device does.
    virtual bool canRenderMark(const VxMark& mark) = 0;
    virtual void renderMark(const VxMark& mark) = 0;
    // A context in card coordinates over the area, or false. `endComposite` follows in either case.
    virtual bool beginComposite(const VxRectangle& area, VxGContextRef& graphics) = 0;
    virtual void endComposite(VxGOwnedRegion mask) = 0;

private:
    struct GroupEntry {
        VxMark* group;
        uint32_t nesting = 0; // Begins that made no group of their own.
    };

    VxMark& newMark(VxMarkKind kind, bool stroked, bool filled);
    VxMark& pushGroup();
    VxMarkFill& changeFill(bool& inUse, VxMarkFill*& current);
    VxMarkStroke& changeStroke();
    uint16_t insetFor(bool inside) const;
    void addRectangle(VxMarkKind kind, const VxRectangle& rect, bool stroked, bool inside);
    void addArc(const VxRectangle& rect, uint16_t start, uint16_t angle, bool stroked, bool closed, bool inside);

    std::deque<VxMark> m_marks;
    std::deque<VxMarkStroke> m_strokes;
    std::deque<VxMarkFill> m_fills;
    std::deque<VxBitmapEffects> m_effects;
    VxMark* m_root;
    const VxMark* m_layer; // The group whose marks a composite draws beneath its own: the root, or a device's layer.
    std::vector<GroupEntry> m_groups;
    std::vector<VxRectangle> m_savedClips;

    VxInkMode m_ink = VxInkMode::SrcCopy;
    uint8_t m_opacity = kVxOpaque;
    VxRectangle m_clip;
    VxMarkStroke* m_stroke = nullptr;
    VxMarkFill* m_fill = nullptr;
    VxMarkFill* m_background = nullptr;
    bool m_strokeInUse = false, m_fillInUse = false, m_backgroundInUse = false;
    mutable VxFill m_fillAnswer; // What `getFillStyle` answers.
};
