// The printing device of a job on a loadable printer: the printer's job steps become the document, page, anchor,
// link and bookmark calls of the loadable printer, and each card area is replayed onto its page.
//
// Every job ends with the loadable printer's document ended or cancelled, so a job that failed leaves no file.

#pragma once

#include "engine/drawing/printing/printer.h"
#include "platform/loadable_printer.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

struct VxLoadablePrinterRelease {
    void operator()(VxLoadablePrinter* printer) const { printer->destroy(); }
};
using VxOwnedLoadablePrinter = std::unique_ptr<VxLoadablePrinter, VxLoadablePrinterRelease>;

// A new printer of the module behind the "pdf" destination, which is looked for once, beside the program. Null when
// there is none.
VxOwnedLoadablePrinter VxLoadablePrinterCreate();

class VxCustomPrintingDevice final : public VxPrinterDevice {
public:
    // Both outlive the device. Without colour, plain colours are printed as their greys.
    VxCustomPrintingDevice(VxPrinter& printer, VxLoadablePrinter& loadable, bool color = true);
    ~VxCustomPrintingDevice() override;

    // Begins the document; Error when the loadable printer refuses it.
    VxDeviceResult beginDocument(const std::string& title, const std::string& file,
                                 const std::vector<std::pair<std::string, std::string>>& options);
    // Ends the document: Cancelled for a cancelled job, Error for one that failed or could not be written.
    VxDeviceResult endDocument();

    bool getError() override;
    VxDeviceResult cancel() override;
    VxDeviceResult showPage() override;
    VxDeviceResult begin(const VxPrintArea& source, const VxPrintArea& destination,
                         VxDrawingContext*& context) override;
    VxDeviceResult end(VxDrawingContext* context) override;
    VxDeviceResult anchor(const std::string& name, double x, double y) override;
    VxDeviceResult link(const std::string& target, const VxPrintArea& area, int32_t type) override;
    VxDeviceResult bookmark(const std::string& title, double x, double y, uint32_t depth, bool closed) override;

private:
    // Cancelled or Error when the job cannot go on.
    VxDeviceResult state();
    // Also opens a page when none is.
    VxDeviceResult ensurePage();

    VxPrinter& m_printer;
    VxLoadablePrinter& m_loadable;
    bool m_documentOpen = false;
    bool m_cancelled = false;
    bool m_pageOpen = false;
    bool m_anyPage = false;
    bool m_color;
};

// A job of the printer on a loadable printer, whose document goes to the file. Error when it cannot begin.
VxDeviceResult VxCustomPrinterBeginJob(VxPrinter& printer, VxLoadablePrinter& loadable, const std::string& title,
                                       const std::string& file,
                                       const std::vector<std::pair<std::string, std::string>>& options,
                                       std::unique_ptr<VxPrinterDevice>& device, bool color = true);
// Ends the job and destroys its device.
VxDeviceResult VxCustomPrinterEndJob(std::unique_ptr<VxPrinterDevice> device);
