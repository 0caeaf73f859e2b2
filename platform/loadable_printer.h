// What the engine asks of a loadable printer: a module that turns printed pages into a document of its kind. The
// module exports one C function, `VxCustomPrinterCreate`, which answers a new printer or null; the engine calls
// nothing else of it, and the module includes nothing of the engine.
//
// Records are passed by pointer and are valid only during the call. Coordinates are in the units of the page: card
// units, which the page's scale turns into the document's points. Every operation but `destroy`, `cancelDocument`
// and `getError` answers true for success.

#pragma once

#include <cstdint>

struct VxLoadablePrinterDocument {
    const char* title; // Of the job.
    const char* file;  // UTF-8: where the document goes.
    uint32_t optionCount;
    const char* const* optionKeys;
    const char* const* optionValues;
};

struct VxLoadablePrinterPage {
    double width, height; // In points, already turned for landscape.
    double scale;         // Points to a page unit.
};

// A point (x, y) goes to (xx * x + xy * y + tx, yx * x + yy * y + ty).
struct VxLoadablePrinterTransform {
    double xx, xy, yx, yy, tx, ty;
};

struct VxLoadablePrinterRect {
    double left, top, right, bottom;
};

struct VxLoadablePrinterPosition {
    double x, y;
};

enum class VxLoadablePrinterPathCommand : uint32_t { End = 0, Close = 1, Move = 2, Line = 3, Cubic = 4, Quadratic = 5 };

// The commands end with End; the points are x, y pairs, as many as the commands take (1 for a move or a line, 3 for
// a cubic, 2 for a quadratic).
struct VxLoadablePrinterPath {
    const VxLoadablePrinterPathCommand* commands;
    const double* points;
};

enum class VxLoadablePrinterCap : uint32_t { Butt = 0, Round = 1, Square = 2 };
enum class VxLoadablePrinterJoin : uint32_t { Bevel = 0, Round = 1, Miter = 2 };

struct VxLoadablePrinterStroke {
    double width;
    VxLoadablePrinterCap cap;
    VxLoadablePrinterJoin join;
    uint32_t dashCount;
    double dashOffset;
    const double* dashLengths; // Null without dashes.
    double miterLimit;
};

enum class VxLoadablePrinterImageKind : uint32_t {
    Opaque = 1,       // Pixels 0xFFRRGGBB.
    MaskedAlpha = 2,  // Premultiplied 0xAARRGGBB whose alpha is only 0 or 255.
    PartialAlpha = 3, // Premultiplied 0xAARRGGBB.
    Gif = 4,
    Jpeg = 5,
    Png = 6,
};

struct VxLoadablePrinterImage {
    VxLoadablePrinterImageKind kind;
    const void* identity; // The same for the same pixels or bytes.
    uint32_t width, height;
    const void* data;  // Rows of 32-bit pixels, or the compressed bytes.
    uint32_t dataSize; // For pixels, the height times the bytes of a row.
};

enum class VxLoadablePrinterPaintKind : uint32_t { None = 0, Solid = 1, Pattern = 2, Gradient = 3 };

enum class VxLoadablePrinterGradientKind : uint32_t {
    Linear = 1,
    Radial = 2,
    Conical = 3,
    Diamond = 4,
    Spiral = 5,
    XY = 6,
    SqrtXY = 7,
};

struct VxLoadablePrinterGradientStop {
    double red, green, blue, alpha, offset; // 0 to 1.
};

struct VxLoadablePrinterPaint {
    VxLoadablePrinterPaintKind kind;
    // Solid
    double red, green, blue; // 0 to 1.
    // Pattern: one tile, repeated, placed by the transform.
    VxLoadablePrinterImage image;
    VxLoadablePrinterTransform patternTransform;
    // Gradient: the transform takes (0, 0) to its origin, (1, 0) along its first axis and (0, 1) along its second.
    VxLoadablePrinterGradientKind gradientKind;
    uint8_t mirror, wrap;
    uint32_t repeatCount;
    uint32_t stopCount;
    const VxLoadablePrinterGradientStop* stops;
    VxLoadablePrinterTransform gradientTransform;
};

// The blend modes of groups.
enum class VxLoadablePrinterBlendMode : uint32_t {
    Source = 0, // The group replaces what is beneath.
    Destination = 1,
    SourceOver = 2,
    DestinationOver = 3,
    SourceIn = 4,
    DestinationIn = 5,
    SourceOut = 6,
    DestinationOut = 7,
    SourceAtop = 8,
    DestinationAtop = 9,
    Xor = 10,
    Plus = 11,
    Multiply = 12,
    Screen = 13,
    Overlay = 14,
    Darken = 15,
    Lighten = 16,
    ColorDodge = 17,
    ColorBurn = 18,
    HardLight = 19,
    SoftLight = 20,
    Difference = 21,
    Exclusion = 22,
};

struct VxLoadablePrinterGroup {
    VxLoadablePrinterBlendMode blendMode;
    double opacity; // 0 to 1.
    VxLoadablePrinterRect region;
};

struct VxLoadablePrinterGlyph {
    uint32_t glyph;
    double x, y; // From the origin of the text.
};

// This platform names a font by its file and the index of the face within it.
struct VxLoadablePrinterFont {
    double size; // In page units.
    const char* file;
    int32_t faceIndex;
};

class VxLoadablePrinter {
public:
    virtual void destroy() = 0;

    // Only the kinds are filled in: the paint's, with its gradient's or image's, the image's, the group's blend mode
    // and opacity. What is refused is drawn into a picture that is handed over as an image.
    virtual bool canRenderPaint(const VxLoadablePrinterPaint& paint) = 0;
    virtual bool canRenderImage(const VxLoadablePrinterImage& image) = 0;
    virtual bool canRenderGroup(const VxLoadablePrinterGroup& group) = 0;
    // True once the printer has failed; nothing more of the document will be written.
    virtual bool getError() = 0;

    virtual bool beginDocument(const VxLoadablePrinterDocument& document) = 0;
    // Drops what was written of the document.
    virtual void cancelDocument() = 0;
    virtual bool endDocument() = 0;
    virtual bool beginPage(const VxLoadablePrinterPage& page) = 0;
    virtual bool endPage() = 0;

    // What is drawn up to endGroup is blended onto the page as one, within the region.
    virtual bool beginGroup(const VxLoadablePrinterGroup& group) = 0;
    virtual bool endGroup() = 0;
    virtual bool fillPath(const VxLoadablePrinterPath& path, bool evenOdd, const VxLoadablePrinterPaint& paint,
                          const VxLoadablePrinterTransform& transform, const VxLoadablePrinterRect& clip) = 0;
    virtual bool strokePath(const VxLoadablePrinterPath& path, const VxLoadablePrinterStroke& stroke,
                            const VxLoadablePrinterPaint& paint, const VxLoadablePrinterTransform& transform,
                            const VxLoadablePrinterRect& clip) = 0;
    // The image's top left corner lies at the transform's origin, a pixel to a unit.
    virtual bool drawImage(const VxLoadablePrinterImage& image, const VxLoadablePrinterTransform& transform,
                           const VxLoadablePrinterRect& clip) = 0;
    // The clusters give, for each byte of the text, the first of the glyphs that show its character.
    virtual bool drawText(const VxLoadablePrinterGlyph* glyphs, uint32_t glyphCount, const char* text,
                          uint32_t textLength, const uint32_t* clusters, const VxLoadablePrinterFont& font,
                          const VxLoadablePrinterPaint& paint, const VxLoadablePrinterTransform& transform,
                          const VxLoadablePrinterRect& clip) = 0;

    virtual bool makeAnchor(const VxLoadablePrinterPosition& position, const char* name) = 0;
    // Link type 0 unspecified, 1 an anchor, 2 a URL.
    virtual bool makeLink(const VxLoadablePrinterRect& area, const char* target, int32_t type) = 0;
    virtual bool makeBookmark(const VxLoadablePrinterPosition& position, const char* title, uint32_t depth,
                              bool closed) = 0;

protected:
    // Only `destroy` ends a printer, inside the module that made it.
    ~VxLoadablePrinter() = default;
};

using VxLoadablePrinterFactory = VxLoadablePrinter*();
