/*
 * Writes a print job into one PDF document, page by page. A call that puts something on a page
 * first goes through ensurePage, which stops a cancelled or failed job and otherwise opens a page
 * when none is open. What is drawn between begin and end is only recorded; end replays it on the
 * page. finish writes the job and lets the document go, and a document still held at destruction
 * is discarded.
 */
#include "engine/drawing/printing/pdf_device.h"

#include "engine/drawing/printing/pdf_meta_context.h"

// A scale that is not above zero counts as 1, so that toPage does not flatten or mirror an area.
VxPdfPrintingDevice::VxPdfPrintingDevice(std::unique_ptr<VxPdfDocument> document, double pageWidth, double pageHeight,
                                         double scale)
    : m_document(std::move(document)), m_pageWidth(pageWidth), m_pageHeight(pageHeight), m_scale(scale > 0 ? scale : 1)
{}

VxPdfPrintingDevice::~VxPdfPrintingDevice()
{
    // finish lets go of the document once it has tried to write it, so this discards jobs that
    // were cancelled, failed earlier or were not finished.
    if (m_document)
        m_document->discard();
}

bool VxPdfPrintingDevice::getError()
{
    return m_failed || !m_document || m_document->failed();
}

VxDeviceResult VxPdfPrintingDevice::ensurePage()
{
    if (m_cancelled)
        return VxDeviceResult::Cancelled;
    // getError also covers a missing document, so the lines below can use m_document without a
    // test.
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
    // Only the flag is set; the document stays until the destructor discards it.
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
    // Cleared before any return, so the caller gets null when there is nothing to draw into. end
    // accepts that null.
    context = nullptr;
    if (const VxDeviceResult result = ensurePage(); result != VxDeviceResult::Ok)
        return result;
    // An area with nothing in it prints nothing.
    if (source.width() <= 0 || source.height() <= 0 || destination.width() <= 0 || destination.height() <= 0)
        return VxDeviceResult::Ok;
    // The destination is scaled to points, but the clip is the page as it stands: at a scale of
    // 0.5, 100 to 300 becomes 50 to 150. The caller holds the context until end takes it back.
    context = new VxPdfMetaContext(*m_document, source, toPage(destination), {0, 0, m_pageWidth, m_pageHeight});
    return VxDeviceResult::Ok;
}

VxDeviceResult VxPdfPrintingDevice::end(VxDrawingContext* context)
{
    // Owned from here, so the context is freed on every way out. The cast needs a context that
    // begin made.
    std::unique_ptr<VxPdfMetaContext> area(static_cast<VxPdfMetaContext*>(context));
    if (!area)
        return VxDeviceResult::Ok;
    if (const VxDeviceResult result = ensurePage(); result != VxDeviceResult::Ok)
        return result;
    // A page without all of its card is no print: the job fails and leaves no file.
    m_failed = !area->replay();
    return m_failed ? VxDeviceResult::Error : VxDeviceResult::Ok;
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
    // Calls that need a page answer Error from here on.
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
    // A page of 595 by 842 becomes 842 by 595.
    if (printer.isLandscape())
        std::swap(width, height);
    // Set only on success; on Error the caller's pointer keeps what it held.
    device = std::make_unique<VxPdfPrintingDevice>(std::move(document), width, height, printer.getPageScale());
    return VxDeviceResult::Ok;
}
