// A printed card area on a PDF page: what the card drew is replayed as the page's own outlines, text and images, so
// that the text can be found and copied and lines stay sharp at any size. What PDF cannot express (gradients,
// patterns, bitmap effects, inks without a blend mode, themed elements) goes in as a picture at four times the
// resolution, with everything beneath it.

#pragma once

#include "engine/drawing/printing/meta_context.h"
#include "engine/drawing/printing/printer.h"

class VxPdfDocument;

class VxPdfMetaContext final : public VxMetaContext {
public:
    // The source in card coordinates lands on the destination in page points. Nothing is drawn outside the clip.
    VxPdfMetaContext(VxPdfDocument& document, const VxPrintArea& source, const VxPrintArea& destination,
                     const VxPrintArea& clip);
    ~VxPdfMetaContext() override;

    // Draws the marks on the page. False when the page could not take them.
    [[nodiscard]] bool replay();

protected:
    bool canRenderMark(const VxMark& mark) override;
    void renderMark(const VxMark& mark) override;
    bool beginComposite(const VxRectangle& area, VxGContextRef& graphics) override;
    void endComposite(VxGOwnedRegion mask) override;

private:
    // Sets the page's clip to the rectangle in card coordinates, and the transform from card to page.
    void enter(const VxRectangle& clip);
    void renderShape(const VxMark& mark);
    void renderText(const VxMark& mark);
    void renderImage(const VxMark& mark);
    void renderGroup(const VxMark& mark);
    void renderLink(const VxMark& mark);
    // Draws an image with its top left corner at the origin of the transform, which is in card coordinates.
    void paintImage(VxGImageRef image, double a, double b, double c, double d, double tx, double ty,
                    const VxRectangle& clip);
    void checkStatus();

    VxPdfDocument& m_document;
    double m_scaleX, m_scaleY, m_translateX, m_translateY;
    VxPrintArea m_deviceClip;
    bool m_failed = false;
    VxRectangle m_compositeArea{};
    VxGOwnedContext m_composite;
};

// The recording rectangle of a source area: whole pixels that cover it.
VxRectangle VxPdfMetaContextPageRect(const VxPrintArea& source);
