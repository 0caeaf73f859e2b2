// Printing to a named destination. The only one is "pdf": the loadable printer of the module of that name, which
// writes the job into the output file.

#include "engine/drawing/printing/custom_printing_device.h"
#include "engine/drawing/printing/printer.h"
#include "foundation/data.h"
#include "foundation/string.h"

namespace {

// Stands for one fixed destination, so it has no dialogs and no settings of its own to store. The
// devices of its jobs refer back to this object and to m_loadable, so a job must be over before
// the printer goes.
class VxCustomPrinter final : public VxPrinter {
public:
    VxCustomPrinter(VxStringRef name, VxOwnedLoadablePrinter loadable, VxPrinterOptions options)
        : m_name(VxStringConvertToUTF8(name)), m_loadable(std::move(loadable)), m_options(std::move(options))
    {}
    // Finalizing here, while m_loadable and the overrides below still exist, matters: from the
    // base destructor, virtual calls would no longer reach this class.
    ~VxCustomPrinter() override { finalize(); }

protected:
    void platformInitialize() override {}
    void platformFinalize() override {}
    bool platformSelectPrinter(VxStringRef name) override
    {
        return VxStringIsEqualToCString(name, m_name, VxStringOptions::Caseless);
    }
    // Empty data is the one form accepted, which matches the empty settings that
    // platformGetSettings returns.
    bool platformApplySettings(VxDataRef data) override { return VxDataIsEmpty(data); }
    std::string platformGetPrinterName() override { return m_name; }
    std::vector<uint8_t> platformGetSettings() override { return {}; }
    void platformSyncSettings() override {}
    VxDialogAnswer platformPrinterDialog(bool) override { return VxDialogAnswer::Unavailable; }
    VxDialogAnswer platformPageSetupDialog(bool) override { return VxDialogAnswer::Unavailable; }

    VxDeviceResult platformBeginJob(const std::string& documentName, std::unique_ptr<VxPrinterDevice>& device) override
    {
        // Without options the job fails here, before the loadable printer has seen a document.
        if (!m_options)
            return VxDeviceResult::Error;
        return VxCustomPrinterBeginJob(*this, *m_loadable, documentName, getOutputLocation(), *m_options, device);
    }

    VxDeviceResult platformEndJob(std::unique_ptr<VxPrinterDevice> device) override
    {
        return VxCustomPrinterEndJob(std::move(device));
    }

private:
    std::string m_name;
    VxOwnedLoadablePrinter m_loadable;
    VxPrinterOptions m_options;
};

} // namespace

std::unique_ptr<VxPrinter> VxPrinterCreateCustom(VxStringRef deviceName, std::string outputLocation,
                                                 VxPrinterOptions options)
{
    // Any case of the name will do, so "PDF" passes as well, and the printer keeps the spelling it
    // was given.
    if (!VxStringIsEqualToCString(deviceName, "pdf", VxStringOptions::Caseless))
        return nullptr;
    VxOwnedLoadablePrinter loadable = VxLoadablePrinterCreate();
    if (!loadable)
        return nullptr;
    auto printer = std::make_unique<VxCustomPrinter>(deviceName, std::move(loadable), std::move(options));
    printer->initialize();
    printer->setDeviceName(deviceName);
    printer->setDeviceOutput(VxPrinterOutputType::File, std::move(outputLocation));
    // The new printer takes over the page and layout of the current one, when there is one, so
    // cards are laid out alike on both. Without a current printer it stays with what initialize
    // gave it.
    if (const VxPrinter* current = Vxprinter) {
        printer->setPageSize(current->getPageWidth(), current->getPageHeight());
        printer->setPageOrientation(current->getPageOrientation());
        const auto [left, top, right, bottom] = current->getLayoutMargins();
        printer->setLayoutMargins(left, top, right, bottom);
        printer->setPageScale(current->getPageScale());
        printer->setLayoutShowBorders(current->getLayoutShowBorders());
        printer->setLayoutSpacing(current->getRowSpacing(), current->getColumnSpacing());
        printer->setLayoutRowsFirst(current->getLayoutRowsFirst());
        printer->setLayoutScale(current->getLayoutScale());
    }
    // Comes last, so that whatever computePageRect reads has already been copied from the current
    // printer.
    printer->setPageRect(printer->computePageRect());
    return printer;
}
