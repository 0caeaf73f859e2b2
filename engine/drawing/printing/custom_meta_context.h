// A printed card area on the page of a loadable printer: the recorded marks are replayed as its paths, text runs,
// images and groups. Whatever the printer refuses (by the paint, image or group that it would take) is drawn, with
// everything beneath it, into a picture at four times the resolution, which the printer places as an image.

#pragma once

#include "engine/drawing/printing/meta_context.h"
#include "engine/drawing/printing/printer.h"
#include "platform/loadable_printer.h"

class VxCustomMetaContext final : public VxMetaContext {
public:
    // The source in card coordinates lands on the destination in page units. Nothing is drawn outside the clip.
    // Without colour, plain colours become their greys.
    VxCustomMetaContext(const VxPrintArea& source, const VxPrintArea& destination, const VxPrintArea& clip,
                        bool color = true);
    ~VxCustomMetaContext() override;

    // Draws the marks on the printer's open page. False when the printer failed to take one.
    [[nodiscard]] bool replay(VxLoadablePrinter& printer);

protected:
    bool canRenderMark(const VxMark& mark) override;
    void renderMark(const VxMark& mark) override;
    bool beginComposite(const VxRectangle& area, VxGContextRef& graphics) override;
    void endComposite(VxGOwnedRegion mask) override;

private:
    // Card coordinates to page units.
    VxLoadablePrinterTransform mapping() const;
    // A rectangle of the card on the page, within the device clip.
    VxLoadablePrinterRect clipOf(const VxRectangle& rect) const;
    bool canRenderFill(const VxMarkFill* fill);
    void renderShape(const VxMark& mark);
    void renderText(const VxMark& mark);
    void renderImage(const VxMark& mark);
    void renderGroup(const VxMark& mark);
    void renderLink(const VxMark& mark);
    // Places an image whose pixels are its own units under the transform, which is in page units.
    void placeImage(VxGImageRef image, const VxLoadablePrinterTransform& transform, const VxRectangle& clip);
    void check(bool answer)
    {
        if (!answer)
            m_failed = true;
    }

    VxLoadablePrinter* m_printer = nullptr;
    double m_scaleX, m_scaleY, m_translateX, m_translateY;
    VxPrintArea m_deviceClip;
    bool m_failed = false;
    bool m_color;
    VxRectangle m_compositeArea{};
    VxGOwnedContext m_composite;
};

// The recording rectangle of a source area: whole pixels that cover it.
VxRectangle VxCustomMetaContextPageRect(const VxPrintArea& source);

// The loadable printer's code for an ink, when it has one.
std::optional<VxLoadablePrinterBlendMode> VxCustomMetaContextBlendMode(VxInkMode ink);
