// The printing device that writes a job as a PDF file. Cards are replayed on the page as outlines, text and images;
// anchors, links and outline entries become the file's own.

#pragma once

#include "engine/drawing/printing/pdf_document.h"
#include "engine/drawing/printing/printer.h"

class VxPdfPrintingDevice final : public VxPrinterDevice {
public:
    // The page in points, already turned for landscape.
    VxPdfPrintingDevice(std::unique_ptr<VxPdfDocument> document, double pageWidth, double pageHeight, double scale);
    ~VxPdfPrintingDevice() override;

    bool getError() override;
    VxDeviceResult cancel() override;
    VxDeviceResult showPage() override;
    VxDeviceResult begin(const VxPrintArea& source, const VxPrintArea& destination,
                         VxDrawingContext*& context) override;
    VxDeviceResult end(VxDrawingContext* context) override;
    VxDeviceResult anchor(const std::string& name, double x, double y) override;
    VxDeviceResult link(const std::string& target, const VxPrintArea& area, int32_t type) override;
    VxDeviceResult bookmark(const std::string& title, double x, double y, uint32_t depth, bool closed) override;

    // Writes out the file; Error when that failed. A cancelled or failed job leaves no file.
    VxDeviceResult finish();

private:
    // Answers Cancelled or Error when the job cannot go on, else opens a page when none is.
    VxDeviceResult ensurePage();
    // Card coordinates to page points.
    VxPrintArea toPage(const VxPrintArea& area) const;

    std::unique_ptr<VxPdfDocument> m_document;
    double m_pageWidth, m_pageHeight, m_scale;
    bool m_cancelled = false;
    bool m_failed = false; // A card area could not be put on its page.
};

// A document for the printer's output file, set out as its page settings say; Error when the file cannot be made.
VxDeviceResult VxPdfBeginJob(VxPrinter& printer, const std::string& path, const std::string& title,
                             const VxPdfDocument::Options& options, std::unique_ptr<VxPrinterDevice>& device);
