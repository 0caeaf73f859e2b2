/*
 * Turns the steps of a print job into calls on a loadable printer and tracks whether its document
 * and page are open. Pages open lazily: the steps that put something on a page go through
 * ensurePage, which first asks state whether the job can go on. A card area is recorded between
 * begin and end and reaches the printer only when end replays it. VxCustomPrinterBeginJob opens
 * the document and VxCustomPrinterEndJob closes it, while the destructor cancels a document still
 * marked as open.
 */
#include "engine/drawing/printing/custom_printing_device.h"

#include "engine/drawing/printing/custom_meta_context.h"
#include "platform/loadable_module.h"

VxOwnedLoadablePrinter VxLoadablePrinterCreate()
{
    // Looked for once: a module that is not there now will not be there later in the run.
    static VxLoadablePrinterFactory* const create = [] {
        // The reason for a failed load goes no further; callers just see a null printer.
        std::string reason;
        return VxLoadableModuleOpen<VxLoadablePrinterFactory>("ambpdfprinter", "VxCustomPrinterCreate", reason);
    }();
    return VxOwnedLoadablePrinter(create ? create() : nullptr);
}

VxCustomPrintingDevice::VxCustomPrintingDevice(VxPrinter& printer, VxLoadablePrinter& loadable, bool color)
    : m_printer(printer), m_loadable(loadable), m_color(color)
{}

VxCustomPrintingDevice::~VxCustomPrintingDevice()
{
    // A job that ended without its document, as one in error does, drops what was written of it.
    if (m_documentOpen)
        m_loadable.cancelDocument();
}

VxDeviceResult VxCustomPrintingDevice::beginDocument(const std::string& title, const std::string& file,
                                                     const std::vector<std::pair<std::string, std::string>>& options)
{
    std::vector<const char*> keys, values;
    for (const auto& [key, value] : options) {
        keys.push_back(key.c_str());
        values.push_back(value.c_str());
    }
    // The document borrows its strings from the title, file and options, so they must stay
    // unchanged during the call. The entries of keys and values pair up by index.
    const VxLoadablePrinterDocument document{title.c_str(), file.c_str(), static_cast<uint32_t>(options.size()),
                                             keys.data(), values.data()};
    // A refused document leaves the flag false, so the destructor does not cancel what never
    // began.
    m_documentOpen = m_loadable.beginDocument(document);
    return m_documentOpen ? VxDeviceResult::Ok : VxDeviceResult::Error;
}

VxDeviceResult VxCustomPrintingDevice::endDocument()
{
    if (const VxDeviceResult result = state(); result != VxDeviceResult::Ok)
        return result;
    // A job that printed nothing still has its one page.
    if (!m_anyPage && ensurePage() != VxDeviceResult::Ok)
        return VxDeviceResult::Error;
    // On failure the document still counts as open, and the destructor then cancels it.
    if (m_pageOpen && !m_loadable.endPage())
        return VxDeviceResult::Error;
    m_pageOpen = false;
    // Cleared before the call, so the destructor does not cancel a document whose end was already
    // asked for, even if that fails.
    m_documentOpen = false;
    return m_loadable.endDocument() ? VxDeviceResult::Ok : VxDeviceResult::Error;
}

VxDeviceResult VxCustomPrintingDevice::state()
{
    // Tested first because cancel also clears m_documentOpen, which would otherwise turn a
    // cancelled job into a failed one.
    if (m_cancelled)
        return VxDeviceResult::Cancelled;
    if (!m_documentOpen || m_loadable.getError())
        return VxDeviceResult::Error;
    return VxDeviceResult::Ok;
}

VxDeviceResult VxCustomPrintingDevice::ensurePage()
{
    if (const VxDeviceResult result = state(); result != VxDeviceResult::Ok)
        return result;
    if (m_pageOpen)
        return VxDeviceResult::Ok;
    double width = m_printer.getPageWidth(), height = m_printer.getPageHeight();
    // A page of 612 by 792 is begun as 792 by 612 in landscape.
    if (m_printer.isLandscape())
        std::swap(width, height);
    if (!m_loadable.beginPage({width, height, m_printer.getPageScale()}))
        return VxDeviceResult::Error;
    // m_anyPage stays set after the page closes, so endDocument adds no blank page after the last
    // showPage.
    m_pageOpen = m_anyPage = true;
    return VxDeviceResult::Ok;
}

bool VxCustomPrintingDevice::getError()
{
    return m_loadable.getError();
}

VxDeviceResult VxCustomPrintingDevice::cancel()
{
    if (!m_cancelled && m_documentOpen)
        m_loadable.cancelDocument();
    m_cancelled = true;
    m_documentOpen = m_pageOpen = false;
    return VxDeviceResult::Cancelled;
}

VxDeviceResult VxCustomPrintingDevice::showPage()
{
    // With no page open this opens one first, so two calls in a row give a blank second page.
    if (const VxDeviceResult result = ensurePage(); result != VxDeviceResult::Ok)
        return result;
    m_pageOpen = false;
    return m_loadable.endPage() ? VxDeviceResult::Ok : VxDeviceResult::Error;
}

VxDeviceResult VxCustomPrintingDevice::begin(const VxPrintArea& source, const VxPrintArea& destination,
                                             VxDrawingContext*& context)
{
    // Stays null for an error or an empty area, and end accepts null. The page is opened before
    // the area is tested, so an empty area still brings its page into being.
    context = nullptr;
    if (const VxDeviceResult result = ensurePage(); result != VxDeviceResult::Ok)
        return result;
    // An area with nothing in it prints nothing.
    if (source.width() <= 0 || source.height() <= 0 || destination.width() <= 0 || destination.height() <= 0)
        return VxDeviceResult::Ok;
    const VxRectangle page = m_printer.computePageRect();
    // The caller holds the context until it passes it to end, which takes ownership.
    context = new VxCustomMetaContext(source, destination, {0, 0, double(page.width), double(page.height)}, m_color);
    return VxDeviceResult::Ok;
}

VxDeviceResult VxCustomPrintingDevice::end(VxDrawingContext* context)
{
    // Owned from here on, so the recording is freed on the error paths too. The cast holds only
    // for a context that came from begin.
    std::unique_ptr<VxCustomMetaContext> area(static_cast<VxCustomMetaContext*>(context));
    if (!area)
        return VxDeviceResult::Ok;
    if (const VxDeviceResult result = ensurePage(); result != VxDeviceResult::Ok)
        return result;
    return area->replay(m_loadable) ? VxDeviceResult::Ok : VxDeviceResult::Error;
}

VxDeviceResult VxCustomPrintingDevice::anchor(const std::string& name, double x, double y)
{
    if (const VxDeviceResult result = ensurePage(); result != VxDeviceResult::Ok)
        return result;
    return m_loadable.makeAnchor({x, y}, name.c_str()) ? VxDeviceResult::Ok : VxDeviceResult::Error;
}

VxDeviceResult VxCustomPrintingDevice::link(const std::string& target, const VxPrintArea& area, int32_t type)
{
    if (const VxDeviceResult result = ensurePage(); result != VxDeviceResult::Ok)
        return result;
    return m_loadable.makeLink({area.left, area.top, area.right, area.bottom}, target.c_str(), type)
               ? VxDeviceResult::Ok
               : VxDeviceResult::Error;
}

VxDeviceResult VxCustomPrintingDevice::bookmark(const std::string& title, double x, double y, uint32_t depth,
                                                bool closed)
{
    if (const VxDeviceResult result = ensurePage(); result != VxDeviceResult::Ok)
        return result;
    return m_loadable.makeBookmark({x, y}, title.c_str(), depth, closed) ? VxDeviceResult::Ok : VxDeviceResult::Error;
}

VxDeviceResult VxCustomPrinterBeginJob(VxPrinter& printer, VxLoadablePrinter& loadable, const std::string& title,
                                       const std::string& file,
                                       const std::vector<std::pair<std::string, std::string>>& options,
                                       std::unique_ptr<VxPrinterDevice>& device, bool color)
{
    auto job = std::make_unique<VxCustomPrintingDevice>(printer, loadable, color);
    if (job->beginDocument(title, file, options) != VxDeviceResult::Ok)
        return VxDeviceResult::Error;
    // Handed over only once the document is open; on failure the caller's device is left as it
    // was.
    device = std::move(job);
    return VxDeviceResult::Ok;
}

VxDeviceResult VxCustomPrinterEndJob(std::unique_ptr<VxPrinterDevice> device)
{
    // The device is destroyed after endDocument has answered, and a document still open at that
    // point is cancelled then.
    return device ? static_cast<VxCustomPrintingDevice&>(*device).endDocument() : VxDeviceResult::Error;
}
