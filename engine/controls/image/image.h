// The control that shows a picture, and that others show as an icon, a pattern, a cursor or a window's shape.
//
// Its pixels come from a representation (images/reps/). The angle, the flips and a rectangle of another size change
// only how they are shown. While it is painted on, the representation is a paint session (paint/), which is
// encoded again when anybody needs the stored content.

#pragma once

#include "engine/images/reps/image_rep.h"
#include "engine/objects/control.h"

class VxEditableImageRep;

namespace VxImageFlags {
constexpr uint32_t DontDither = 0x00004000;
constexpr uint32_t HasFileName = 0x00010000;
constexpr uint32_t HasRepeatCount = 0x00100000;
constexpr uint32_t PalindromeFrames = 0x00200000;
constexpr uint32_t AlwaysBuffer = 0x01000000;
constexpr uint32_t ConstantMask = 0x02000000;
} // namespace VxImageFlags

enum class VxImageResizeQuality : uint8_t { Normal = 0, Good = 1, Best = 2 };

// Where an icon goes in a rectangle. The numbers are stored with buttons; one without a name centres it.
enum class VxImagePlacement : uint8_t {
    Left = 1,
    Top = 2,
    Right = 3,
    Bottom = 4,
    TopLeft = 5,
    TopRight = 6,
    BottomLeft = 7,
    BottomRight = 8,
    Center = 9,
    Resize = 10, // This and the next two stretch it.
    ResizeAspect = 11,
    ResizeAspectFill = 12,
};

class VxImage final : public VxControl {
public:
    VxImage();
    // Of an image with a paint selection, the copy has only the selected pixels.
    VxImage(const VxImage& source);
    ~VxImage() override;

    // Null for any other object.
    static VxImage* from(VxObject* object);

    std::unique_ptr<VxControl> clone() const override;
    void open() override;
    void close() override;
    void setRect(const VxRectangle& rect) override;
    void select() override;
    void deselect() override;
    void undo(VxUndoRecord& record) override;
    void freeUndo(VxUndoRecord& record) override;
    void timer(VxNameRef message, VxArguments arguments) override;
    bool recomputeFonts(const std::shared_ptr<VxFont>&, bool) override { return false; }

    // Content

    const VxImageRepRef& getRepresentation() const { return m_rep; }
    void setRepresentation(VxImageRepRef rep);
    void setCompressedBitmap(VxImageCompressedBitmap content);
    // Encodes straight pixels by the paintCompression. They are shown as they are: the angle and the flips end.
    [[nodiscard]] bool setBitmap(VxImageBitmap bitmap, bool adoptSize);
    // The name is kept even when it leads to no file.
    bool setFileName(VxStringRef name);
    bool isReferenced() const { return getFlag(VxImageFlags::HasFileName); }
    // A GIF that the program itself holds.
    void installBuiltinImage(VxBytes gif);
    // Takes the file's size, hot spot and name too. The path, if there is one, names an image that is still unnamed.
    [[nodiscard]] bool importFromStream(VxStringRef path, VxBytes file, std::optional<VxBytes> mask);
    // An image file for the clipboard. Null when there is none to give.
    VxOwnedData copyCompressedData();
    std::optional<VxImageSize> getContentGeometry() const;
    // The same, or else the rectangle's size.
    VxImageSize getContentSize() const;
    // After new content: takes its size about the centre, and starts its animation.
    void adoptContentSize();
    // Opening makes the content ready to be used. It is counted apart from the object's own opening.
    void openImage();
    void closeImage();
    // Decodes ahead of drawing.
    void prepare();

    // Objects that show the image are sent imageChanged for as long as they answer true.
    void addDependant(VxObject& user);
    void notifyDependants(bool deleting = false);

    // Frames count from 0.
    void setCurrentFrame(int32_t index);
    void advanceFrame();

    // Drawing and reading pixels

    void draw(VxDrawingContext& context, const VxRectangle& dirty, bool isolated, bool sprite) override;
    // As an icon, at the size of its rectangle and with its own ink and blend level.
    void drawCentered(VxDrawingContext& context, int32_t x, int32_t y);
    using VxControl::drawInRect;
    void drawInRect(VxDrawingContext& context, const VxRectangle& rect, VxImagePlacement placement);
    std::shared_ptr<VxPattern> createPattern() override;
    bool intersectsRect(const VxRectangle& rect) override;
    void getShape(VxObjectShape& shape) override;
    void releaseShape(VxObjectShape&) override { m_shapeMask.reset(); }

    // The current frame as it is shown, at the rectangle's size or the given one. Null when there are no pixels.
    VxSharedBitmap lockBitmap(bool premultiplied, std::optional<VxImageSize> size = {});
    VxImageBitmap copyBitmap(bool premultiplied);
    // From 1 at the top left.
    VxPoint getHotSpot() const { return m_hotSpot; }
    // Mirrors how the image is shown.
    void flip(bool horizontally);

    // Painting

    // Null without one. Holding it keeps it alive across a message.
    std::shared_ptr<VxEditableImageRep> getPaintSession() const;
    // The session that is open, or a new one. Null for a referenced file.
    std::shared_ptr<VxEditableImageRep> startPaintSession();
    void commitPaintSession();
    // Puts down the selection, and leaves the session open.
    void finishPaintSession();
    void endShapeInProgress();

    void selectAllForEdit();
    void flipSelectionForEdit(bool horizontally);
    void rotateSelectionForEdit(uint16_t degrees);
    // False when the clipboard would not take it, and then nothing is deleted.
    [[nodiscard]] bool cutSelection();
    bool copySelection();
    void deleteSelection();
    void pasteImage(VxImage& source);
    // Keeps the pixels that lie under a rectangle of the card.
    void crop(const VxRectangle& wanted);

    void setRectAndRedraw(const VxRectangle& rect);
    // In the magnifier too.
    void redrawRect(const VxRectangle& rect);

    // The mouse

    bool mouseMove(int16_t x, int16_t y) override;
    bool mouseDown(uint16_t button) override;
    bool mouseUp(uint16_t button, bool releasedOutside) override;
    bool doubleDown(uint16_t button) override;
    bool doubleUp(uint16_t button) override;

    // The magnifier. Points are relative to the image, or for the mouse to the magnifier.

    bool isMagnified() const;
    void openMagnifier(VxPoint center);
    void closeMagnifier(bool closePalette);
    void drawMagnified(VxDrawingContext& context, const VxRectangle& dirty);
    void magnifierMouseMove(VxPoint point);
    bool magnifierMouseDown(uint16_t button);
    bool magnifierMouseUp();

    // Properties

    const VxPropertyTable& getPropertyTable() const override;
    void SetVisible(bool visible) override;
    void SetInk(uint8_t ink) override;
    void SetBlendLevel(uint16_t level) override;

    int16_t GetXHot() const { return m_hotSpot.x; }
    int16_t GetYHot() const { return m_hotSpot.y; }
    void SetXHot(int16_t x);
    void SetYHot(int16_t y);
    void SetHotSpot(VxPoint point);
    VxStringRef GetFileName() const { return m_fileName; }
    void SetFileName(VxStringRef name);
    void SetMagnify(bool magnify);
    uint32_t GetSize() const;
    uint32_t GetCurrentFrame() const { return m_currentFrame + 1; }
    void SetCurrentFrame(uint16_t number) { setCurrentFrame(number - 1); }
    // 0 for a still picture.
    uint32_t GetFrameCount() const;
    int16_t GetRepeatCount() const { return m_repeatCount; }
    void SetRepeatCount(int16_t count);
    VxOwnedData GetText(VxValueContext& context);
    void SetText(VxDataRef data);
    VxImageResizeQuality GetResizeQuality() const { return m_resizeQuality; }
    void SetResizeQuality(VxImageResizeQuality quality) { m_resizeQuality = quality; }
    uint16_t GetAngle() const { return m_angle; }
    void SetAngle(int16_t degrees);
    std::optional<VxRectangle> GetCenterRect() const { return m_centerRect; }
    void SetCenterRect(std::optional<VxRectangle> rect);

    // Stack files

    VxIOStatus save(VxFileHandle& file, uint32_t part, bool forceExtended, uint32_t version) override;
    VxIOStatus load(VxFileHandle& file, uint32_t version) override;
    VxIOStatus saveExtendedData(VxObjectOutputStream& stream, uint32_t part, uint32_t version) override;
    VxIOStatus loadExtendedData(VxObjectInputStream& stream, uint32_t version, uint32_t length) override;
    std::vector<VxColor>* getRecordPalette() override { return &m_recordPalette; }

private:
    struct DrawSource {
        VxImageRepRef rep;
        VxGAffineTransform transform;
    };

    // The content resampled once for the "best" quality.
    struct Resampled {
        VxImageRepRef rep;
        VxImageSize size;
        VxImageFlips flips;
    };

    VxImageSize getRectSize() const { return {m_rect.width, m_rect.height}; }
    float getStackScale() const;
    void resizeAboutCenter(VxImageSize size);
    void setContent(VxImageRepRef rep);

    bool isAnimated() const { return GetFrameCount() != 0; }
    void restartAnimation();
    void scheduleNextFrame();
    void stepAnimation();

    void updateTransform();
    void computeRotationTransform();
    DrawSource getDrawSource();
    void drawContent(VxDrawingContext& context, const VxRectangle& source, const VxRectangle& destination);
    bool drawFrame(VxDrawingContext& context, const VxRectangle& source, const VxRectangle& destination);
    void drawAsIcon(VxDrawingContext& context, const VxRectangle& destination);
    bool isOpaqueAt(VxPoint point);

    // Where the pixels lie on the card while a handle crops the image.
    VxRectangle getResizeGestureGeometry() const;
    bool replaceWithPixelsUnder(const VxRectangle& rect, const VxImageBitmap& pixels, VxPoint origin);
    void finishCroppingResize();
    void pressForEditing();
    void pressForPainting(uint16_t button, VxTool tool);
    void sendRelease(uint16_t button, bool releasedOutside, bool mustHit);

    void fitMagnifiedRect(const VxRectangle& wanted);
    void drawMagnifierFrame(VxDrawingContext& context);
    void redrawInMagnifier(const VxRectangle& rect);
    void stepMagnifierFrame();
    bool beginMagnifierDrag();
    // Moves the magnified rectangle with the mouse, from where it was last held.
    void dragMagnifier(VxPoint& held);

    VxIOStatus saveContent(VxFileHandle& file, const VxImageCompressedBitmap& content);
    VxIOStatus loadContent(VxFileHandle& file, std::vector<VxColor> palette, uint32_t version);

    VxImageRepRef m_rep;
    VxOwnedString m_fileName;
    uint32_t m_imageOpenCount = 0;
    std::vector<VxObjectHandle> m_users; // The latest is last.
    VxPoint m_hotSpot{1, 1};

    uint16_t m_angle = 0;
    VxImageFlips m_flips;
    VxImageResizeQuality m_resizeQuality = VxImageResizeQuality::Normal;
    std::optional<VxRectangle> m_centerRect;
    VxGAffineTransform m_transform; // From the content to the rectangle.
    Resampled m_resampled;
    VxSharedBitmap m_shapeMask;

    uint32_t m_currentFrame = 0;
    int16_t m_repeatCount = 0; // Negative: for ever.
    int16_t m_repeatsLeft = 0;
    bool m_runsBackwards = false;
    bool m_startsAtNextDraw = false;

    std::optional<VxImageSize> m_gestureSize;    // The size before a resize that crops instead of scaling.
    std::optional<VxPoint> m_magnifierDragPoint; // Where the magnified rectangle was last held.
    std::vector<VxColor> m_recordPalette;
};

extern std::unique_ptr<VxImage> Vxtemplateimage;
