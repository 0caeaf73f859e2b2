#include "engine/drawing/printing/pdf_device.h"

#include "engine/drawing/graphics_context.h"
#include "engine/images/bitmap/bitmap.h"
#include "foundation/numeric.h"
#include "graphics/context.h"

#include <cmath>

namespace {

// Pixels for each point of the page: enough that text and hairlines stay sharp when printed.
constexpr double kResolution = 3;

// The context that a card area is drawn into: it paints pixels, but tells objects that they are being printed.
class PrintedArea final : public VxGraphicsContext {
public:
    PrintedArea(VxGContextRef graphics, VxImageBitmap bitmap, const VxPrintArea& destination)
        : VxGraphicsContext(graphics), m_bitmap(std::move(bitmap)), m_destination(destination)
    {}

    VxDrawingContextType getType() const override { return VxDrawingContextType::Printer; }

    VxImageBitmap& bitmap() { return m_bitmap; }
    const VxPrintArea& destination() const { return m_destination; }

private:
    VxImageBitmap m_bitmap;
    VxPrintArea m_destination;
};

} // namespace

VxPdfPrintingDevice::VxPdfPrintingDevice(std::unique_ptr<VxPdfDocument> document, double pageWidth, double pageHeight,
                                         double scale)
    : m_document(std::move(document)), m_pageWidth(pageWidth), m_pageHeight(pageHeight), m_scale(scale > 0 ? scale : 1)
{}

VxPdfPrintingDevice::~VxPdfPrintingDevice()
{
    if (m_document)
        m_document->discard();
}

bool VxPdfPrintingDevice::getError()
{
    return !m_document || m_document->failed();
}

VxDeviceResult VxPdfPrintingDevice::ensurePage()
{
    if (m_cancelled)
        return VxDeviceResult::Cancelled;
    if (getError())
        return VxDeviceResult::Error;
    if (!m_document->isPageOpen() && !m_document->beginPage(m_pageWidth, m_pageHeight))
        return VxDeviceResult::Error;
    return VxDeviceResult::Ok;
}

VxPrintArea VxPdfPrintingDevice::toPage(const VxPrintArea& area) const
{
    // The page scale makes a card unit smaller or larger than a point.
    return {area.left * m_scale, area.top * m_scale, area.right * m_scale, area.bottom * m_scale};
}

VxDeviceResult VxPdfPrintingDevice::cancel()
{
    m_cancelled = true;
    return VxDeviceResult::Cancelled;
}

VxDeviceResult VxPdfPrintingDevice::showPage()
{
    if (const VxDeviceResult result = ensurePage(); result != VxDeviceResult::Ok)
        return result;
    return m_document->endPage() ? VxDeviceResult::Ok : VxDeviceResult::Error;
}

VxDeviceResult VxPdfPrintingDevice::begin(const VxPrintArea& source, const VxPrintArea& destination,
                                          VxDrawingContext*& context)
{
    context = nullptr;
    if (const VxDeviceResult result = ensurePage(); result != VxDeviceResult::Ok)
        return result;
    const VxPrintArea page = toPage(destination);
    const uint32_t width = VxSaturate<uint32_t>(std::ceil(page.width() * kResolution));
    const uint32_t height = VxSaturate<uint32_t>(std::ceil(page.height() * kResolution));
    VxImageBitmap bitmap;
    VxGOwnedContext graphics;
    if (width == 0 || height == 0 || source.width() <= 0 || source.height() <= 0)
        return VxDeviceResult::Ok;
    if (!VxImageBitmapCreate(width, height, bitmap) ||
        !VxGContextCreateWithPixels(width, height, static_cast<uint32_t>(bitmap.stride()), bitmap.buffer.get(), true,
                                    graphics))
        return VxDeviceResult::Error;
    VxGContextScaleCTM(graphics, static_cast<float>(width / source.width()),
                       static_cast<float>(height / source.height()));
    VxGContextTranslateCTM(graphics, static_cast<float>(-source.left), static_cast<float>(-source.top));
    auto* area = new PrintedArea(graphics, std::move(bitmap), page);
    area->setClip({static_cast<int16_t>(source.left), static_cast<int16_t>(source.top),
                   static_cast<uint16_t>(source.width()), static_cast<uint16_t>(source.height())});
    context = area;
    return VxDeviceResult::Ok;
}

VxDeviceResult VxPdfPrintingDevice::end(VxDrawingContext* context)
{
    std::unique_ptr<PrintedArea> area(static_cast<PrintedArea*>(context));
    if (!area)
        return VxDeviceResult::Ok;
    if (const VxDeviceResult result = ensurePage(); result != VxDeviceResult::Ok)
        return result;
    VxImageBitmapCheckTransparency(area->bitmap());
    return m_document->drawBitmap(area->bitmap(), area->destination()) ? VxDeviceResult::Ok : VxDeviceResult::Error;
}

VxDeviceResult VxPdfPrintingDevice::anchor(const std::string& name, double x, double y)
{
    if (const VxDeviceResult result = ensurePage(); result != VxDeviceResult::Ok)
        return result;
    return m_document->addAnchor(name, x * m_scale, y * m_scale) ? VxDeviceResult::Ok : VxDeviceResult::Error;
}

VxDeviceResult VxPdfPrintingDevice::link(const std::string& target, const VxPrintArea& area, int32_t type)
{
    if (const VxDeviceResult result = ensurePage(); result != VxDeviceResult::Ok)
        return result;
    return m_document->addLink(target, toPage(area), type) ? VxDeviceResult::Ok : VxDeviceResult::Error;
}

VxDeviceResult VxPdfPrintingDevice::bookmark(const std::string& title, double x, double y, uint32_t depth, bool closed)
{
    if (const VxDeviceResult result = ensurePage(); result != VxDeviceResult::Ok)
        return result;
    return m_document->addBookmark(title, x * m_scale, y * m_scale, depth, closed) ? VxDeviceResult::Ok
                                                                                   : VxDeviceResult::Error;
}

VxDeviceResult VxPdfPrintingDevice::finish()
{
    if (m_cancelled)
        return VxDeviceResult::Cancelled;
    if (getError())
        return VxDeviceResult::Error;
    // A job that printed nothing still has its one page.
    if (m_document->getPageCount() == 0 && !m_document->beginPage(m_pageWidth, m_pageHeight))
        return VxDeviceResult::Error;
    const bool written = m_document->finish();
    m_document.reset();
    return written ? VxDeviceResult::Ok : VxDeviceResult::Error;
}

VxDeviceResult VxPdfBeginJob(VxPrinter& printer, const std::string& path, const std::string& title,
                             const VxPdfDocument::Options& options, std::unique_ptr<VxPrinterDevice>& device)
{
    std::unique_ptr<VxPdfDocument> document = VxPdfDocument::create(path, title, options);
    if (!document)
        return VxDeviceResult::Error;
    double width = printer.getPageWidth(), height = printer.getPageHeight();
    if (printer.isLandscape())
        std::swap(width, height);
    device = std::make_unique<VxPdfPrintingDevice>(std::move(document), width, height, printer.getPageScale());
    return VxDeviceResult::Ok;
}
