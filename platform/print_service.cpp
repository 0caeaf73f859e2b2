// The system printer: jobs are written as PDF, then go to a file, to a printer of the print service, or to the
// desktop's viewer. Printers are looked for only when a job or a script needs them, so that printing to a file works
// without any print service.

#include "platform/print_service.h"

#include "engine/core/defined_above/screen_device.h"
#include "engine/core/util/blob_list.h"
#include "engine/drawing/defined_above/print_service.h"
#include "engine/drawing/printing/custom_printing_device.h"
#include "foundation/data.h"
#include "foundation/string.h"

#include <cups/cups.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <optional>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// The print service's library pulls in a resolver, TLS and more, so it is loaded only when a printer is needed;
// runs that print to files, or not at all, never load it.
struct CupsLibrary {
    decltype(&::cupsAddOption) cupsAddOption = nullptr;
    decltype(&::cupsCheckDestSupported) cupsCheckDestSupported = nullptr;
    decltype(&::cupsConnectDest) cupsConnectDest = nullptr;
    decltype(&::cupsCopyDestInfo) cupsCopyDestInfo = nullptr;
    decltype(&::cupsCreateDestJob) cupsCreateDestJob = nullptr;
    decltype(&::cupsFinishDestDocument) cupsFinishDestDocument = nullptr;
    decltype(&::cupsFreeDestInfo) cupsFreeDestInfo = nullptr;
    decltype(&::cupsFreeDests) cupsFreeDests = nullptr;
    decltype(&::cupsFreeOptions) cupsFreeOptions = nullptr;
    decltype(&::cupsGetDestMediaByIndex) cupsGetDestMediaByIndex = nullptr;
    decltype(&::cupsGetDestMediaCount) cupsGetDestMediaCount = nullptr;
    decltype(&::cupsGetDestWithURI) cupsGetDestWithURI = nullptr;
    decltype(&::cupsGetDests2) cupsGetDests2 = nullptr;
    decltype(&::cupsGetNamedDest) cupsGetNamedDest = nullptr;
    decltype(&::cupsStartDestDocument) cupsStartDestDocument = nullptr;
    decltype(&::cupsWriteRequestData) cupsWriteRequestData = nullptr;
    decltype(&::httpClose) httpClose = nullptr;
};

template<typename Function>
void resolve(Function& function, const char* name, void* handle)
{
    function = handle == nullptr ? nullptr : reinterpret_cast<Function>(dlsym(handle, name));
}

// Null when the library or one of its functions is missing.
const CupsLibrary* loadCups()
{
    static const CupsLibrary* const loaded = [] {
        static CupsLibrary library;
        void* handle = dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
        const auto resolve = [handle](auto& function, const char* name) { ::resolve(function, name, handle); };
        resolve(library.cupsAddOption, "cupsAddOption");
        resolve(library.cupsCheckDestSupported, "cupsCheckDestSupported");
        resolve(library.cupsConnectDest, "cupsConnectDest");
        resolve(library.cupsCopyDestInfo, "cupsCopyDestInfo");
        resolve(library.cupsCreateDestJob, "cupsCreateDestJob");
        resolve(library.cupsFinishDestDocument, "cupsFinishDestDocument");
        resolve(library.cupsFreeDestInfo, "cupsFreeDestInfo");
        resolve(library.cupsFreeDests, "cupsFreeDests");
        resolve(library.cupsFreeOptions, "cupsFreeOptions");
        resolve(library.cupsGetDestMediaByIndex, "cupsGetDestMediaByIndex");
        resolve(library.cupsGetDestMediaCount, "cupsGetDestMediaCount");
        resolve(library.cupsGetDestWithURI, "cupsGetDestWithURI");
        resolve(library.cupsGetDests2, "cupsGetDests2");
        resolve(library.cupsGetNamedDest, "cupsGetNamedDest");
        resolve(library.cupsStartDestDocument, "cupsStartDestDocument");
        resolve(library.cupsWriteRequestData, "cupsWriteRequestData");
        resolve(library.httpClose, "httpClose");
        const bool complete = library.cupsAddOption != nullptr && library.cupsCheckDestSupported != nullptr &&
                              library.cupsConnectDest != nullptr && library.httpClose != nullptr &&
                              library.cupsCopyDestInfo != nullptr && library.cupsCreateDestJob != nullptr &&
                              library.cupsFinishDestDocument != nullptr && library.cupsFreeDestInfo != nullptr &&
                              library.cupsFreeDests != nullptr && library.cupsFreeOptions != nullptr &&
                              library.cupsGetDestMediaByIndex != nullptr && library.cupsGetDestMediaCount != nullptr &&
                              library.cupsGetDestWithURI != nullptr && library.cupsGetDests2 != nullptr &&
                              library.cupsGetNamedDest != nullptr && library.cupsStartDestDocument != nullptr &&
                              library.cupsWriteRequestData != nullptr;
        return complete ? &library : nullptr;
    }();
    return loaded;
}

const CupsLibrary& cups()
{
    return *loadCups();
}

// Lines of "key=value"; anything else is settings of another system, which are refused, as is an entry that is missing.
bool readPairs(const std::vector<uint8_t>* bytes, std::vector<std::pair<std::string, std::string>>& pairs)
{
    if (bytes == nullptr)
        return false;
    const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(start, end - start);
        const size_t equals = line.find('=');
        if (!line.empty()) {
            // Our keys are plain words.
            const std::string_view key = line.substr(0, equals == std::string_view::npos ? 0 : equals);
            if (key.empty() || !std::ranges::all_of(key, [](char c) { return c >= 'a' && c <= 'z'; }) ||
                std::ranges::any_of(line, [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
                return false;
            pairs.emplace_back(line.substr(0, equals), line.substr(equals + 1));
        }
        start = end + 1;
    }
    return true;
}

// A destination by name, or by an ipp: or ipps: address; the default one for an empty name. None without the
// print service's library.
cups_dest_t* findDestination(const std::string& name)
{
    if (loadCups() == nullptr)
        return nullptr;
    if (name.starts_with("ipp://") || name.starts_with("ipps://")) {
        cups_dest_t* destination = cups().cupsGetDestWithURI(nullptr, name.c_str());
        // Without it, a connection to the destination goes to the local print service instead of the address.
        if (destination != nullptr)
            destination->num_options = cups().cupsAddOption("printer-uri-supported", name.c_str(),
                                                            destination->num_options, &destination->options);
        return destination;
    }
    return cups().cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.empty() ? nullptr : name.c_str(), nullptr);
}

// A connection to the destination itself: the default connection reaches only the local print service, and not a
// printer given by its address.
http_t* connectTo(cups_dest_t* destination)
{
    return cups().cupsConnectDest(destination, CUPS_DEST_FLAGS_NONE, 30000, nullptr, nullptr, 0, nullptr, nullptr);
}

constexpr uint32_t kCollateAndCopies = 1 << 0 | 1 << 1;
constexpr uint32_t kColor = 1 << 2;
constexpr uint32_t kDuplex = 1 << 3;

// The print service measures paper in hundredths of a millimetre.
constexpr double kPointsPerHundredthMillimetre = 72.0 / 2540;

// A paper that the printer offers, and the margins that it cannot print on, in points.
struct PrinterPaper {
    std::string name;
    double width = 0, height = 0;
    VxPrintArea margins;
};

// What a printer says of itself.
struct PrinterFacts {
    // Every printer collates and makes copies of a PDF job; colour and two-sided printing are the printer's own.
    uint32_t features = kCollateAndCopies;
    std::vector<PrinterPaper> papers;

    // The printer's paper of that size in points, when it has one: within a point, as sizes are given in whole
    // points. Of two entries for one size the one with the wider margins is the usual, bordered one.
    const PrinterPaper* paperOfSize(int32_t width, int32_t height) const
    {
        const PrinterPaper* found = nullptr;
        const auto extent = [](const PrinterPaper& paper) {
            return paper.margins.left + paper.margins.top + paper.margins.right + paper.margins.bottom;
        };
        for (const PrinterPaper& paper : papers)
            if (std::abs(paper.width - width) < 1 && std::abs(paper.height - height) < 1 &&
                (found == nullptr || extent(paper) > extent(*found)))
                found = &paper;
        return found;
    }
};

PrinterPaper paperOf(const cups_size_t& size)
{
    const auto points = [](int hundredths) { return hundredths * kPointsPerHundredthMillimetre; };
    return {size.media,
            points(size.width),
            points(size.length),
            {points(size.left), points(size.top), points(size.right), points(size.bottom)}};
}

PrinterFacts factsOf(const std::string& printer)
{
    PrinterFacts facts;
    cups_dest_t* destination = findDestination(printer);
    if (destination == nullptr)
        return facts;
    if (http_t* connection = connectTo(destination)) {
        if (cups_dinfo_t* info = cups().cupsCopyDestInfo(connection, destination)) {
            if (cups().cupsCheckDestSupported(connection, destination, info, CUPS_PRINT_COLOR_MODE,
                                              CUPS_PRINT_COLOR_MODE_COLOR))
                facts.features |= kColor;
            if (cups().cupsCheckDestSupported(connection, destination, info, CUPS_SIDES, CUPS_SIDES_TWO_SIDED_PORTRAIT))
                facts.features |= kDuplex;
            const int count = cups().cupsGetDestMediaCount(connection, destination, info, CUPS_MEDIA_FLAGS_DEFAULT);
            for (int index = 0; index < count; ++index) {
                cups_size_t size{};
                if (cups().cupsGetDestMediaByIndex(connection, destination, info, index, CUPS_MEDIA_FLAGS_DEFAULT,
                                                   &size))
                    facts.papers.push_back(paperOf(size));
            }
            cups().cupsFreeDestInfo(info);
        }
        cups().httpClose(connection);
    }
    cups().cupsFreeDests(1, destination);
    return facts;
}

class TemporaryFile {
public:
    TemporaryFile()
    {
        const char* folder = std::getenv("TMPDIR");
        std::string pattern = std::string(folder && *folder ? folder : "/tmp") + "/printjob-XXXXXX";
        const int descriptor = mkstemp(pattern.data());
        if (descriptor >= 0) {
            close(descriptor);
            m_path = pattern;
        }
    }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

// Sends a finished PDF file to the destination as one job.
// The paper is named when the printer has one of the page's size, so that the job is printed on it.
bool submit(const std::string& printer, const std::string& path, const std::string& title, int32_t copies, bool collate,
            int32_t duplex, const std::string& paper, bool color)
{
    cups_dest_t* destination = findDestination(printer);
    if (destination == nullptr)
        return false;
    http_t* connection = connectTo(destination);
    cups_dinfo_t* info = connection ? cups().cupsCopyDestInfo(connection, destination) : nullptr;
    bool sent = false;
    if (info != nullptr) {
        cups_option_t* options = nullptr;
        int count = 0;
        const std::string copiesText = std::to_string(std::max(copies, 1));
        count = cups().cupsAddOption(CUPS_COPIES, copiesText.c_str(), count, &options);
        if (collate)
            count = cups().cupsAddOption("multiple-document-handling", "separate-documents-collated-copies", count,
                                         &options);
        if (!paper.empty())
            count = cups().cupsAddOption(CUPS_MEDIA, paper.c_str(), count, &options);
        // So that pictures come out grey as well as the plain colours.
        if (!color)
            count = cups().cupsAddOption(CUPS_PRINT_COLOR_MODE, CUPS_PRINT_COLOR_MODE_MONOCHROME, count, &options);
        if (duplex == 1)
            count = cups().cupsAddOption(CUPS_SIDES, CUPS_SIDES_TWO_SIDED_LANDSCAPE, count, &options);
        else if (duplex == 2)
            count = cups().cupsAddOption(CUPS_SIDES, CUPS_SIDES_TWO_SIDED_PORTRAIT, count, &options);
        int job = 0;
        if (cups().cupsCreateDestJob(connection, destination, info, &job, title.c_str(), count, options) ==
            IPP_STATUS_OK) {
            sent = cups().cupsStartDestDocument(connection, destination, info, job, title.c_str(), CUPS_FORMAT_PDF, 0,
                                                nullptr, 1) == HTTP_STATUS_CONTINUE;
            if (FILE* file = sent ? std::fopen(path.c_str(), "rb") : nullptr) {
                char buffer[65536];
                size_t read;
                while (sent && (read = std::fread(buffer, 1, sizeof buffer, file)) > 0)
                    sent = cups().cupsWriteRequestData(connection, buffer, read) == HTTP_STATUS_CONTINUE;
                std::fclose(file);
            }
            sent = cups().cupsFinishDestDocument(connection, destination, info) == IPP_STATUS_OK && sent;
        }
        cups().cupsFreeOptions(count, options);
        cups().cupsFreeDestInfo(info);
    }
    if (connection)
        cups().httpClose(connection);
    cups().cupsFreeDests(1, destination);
    return sent;
}

// Shows a file in the desktop's viewer, without waiting for it.
bool showInViewer(const std::string& path)
{
    char program[] = "xdg-open";
    std::string argument = path;
    char* arguments[] = {program, argument.data(), nullptr};
    pid_t child;
    if (posix_spawnp(&child, program, nullptr, nullptr, arguments, environ) != 0)
        return false;
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class VxSystemPrinter final : public VxPrinter {
public:
    ~VxSystemPrinter() override { finalize(); }

protected:
    void platformInitialize() override
    {
        m_printer.clear();
        m_factsOf.reset();
    }
    void platformFinalize() override {}

    // A name that the print service does not know is kept all the same: the job fails only when it is sent.
    bool platformSelectPrinter(VxStringRef name) override
    {
        m_printer = VxStringConvertToUTF8(name);
        markSettingsChanged();
        return true;
    }

    // The settings are a keyed list: the printer's name, then our own "key=value" lines for the job and the page.
    bool platformApplySettings(VxDataRef data) override
    {
        VxBlobList list;
        if (!list.unflatten({VxDataGetBytePtr(data), VxDataGetLength(data)}))
            return false;
        std::vector<std::pair<std::string, std::string>> job, page;
        // Settings are whole: the printer, the job and the page.
        const std::vector<uint8_t>* name = list.get(VxBlobKey("NMEA"));
        if (!name || !readPairs(list.get(VxBlobKey("OSXS")), job) || !readPairs(list.get(VxBlobKey("OSXP")), page))
            return false;
        // The name is bounded by its entry, whether or not it ends with a zero byte.
        const auto end = std::ranges::find(*name, uint8_t{0});
        m_printer.assign(name->begin(), end);
        markSettingsChanged();
        for (const auto& [key, value] : job) {
            const int32_t number = std::atoi(value.c_str());
            if (key == "copies")
                setJobCopies(number);
            else if (key == "collate")
                setJobCollate(number != 0);
            else if (key == "duplex")
                setJobDuplex(number);
            else if (key == "color")
                setJobColor(number != 0);
        }
        int32_t width = getPageWidth(), height = getPageHeight();
        for (const auto& [key, value] : page) {
            if (key == "width")
                width = std::atoi(value.c_str());
            else if (key == "height")
                height = std::atoi(value.c_str());
            else if (key == "orientation")
                setPageOrientation(std::atoi(value.c_str()));
            else if (key == "scale")
                setPageScale(std::strtod(value.c_str(), nullptr));
        }
        setPageSize(width, height);
        return true;
    }

    std::string platformGetPrinterName() override
    {
        if (!m_printer.empty())
            return m_printer;
        std::string name;
        if (cups_dest_t* destination = findDestination({})) {
            name = destination->name ? destination->name : "";
            cups().cupsFreeDests(1, destination);
        }
        return name;
    }

    std::vector<uint8_t> platformGetSettings() override
    {
        VxBlobList list;
        const std::string name = platformGetPrinterName();
        list.set(VxBlobKey("NMEA"), {reinterpret_cast<const uint8_t*>(name.data()), name.size()});
        const std::string job =
            "copies=" + std::to_string(getJobCopies()) + "\ncollate=" + std::to_string(getJobCollate()) +
            "\nduplex=" + std::to_string(getJobDuplex()) + "\ncolor=" + std::to_string(getJobColor()) + "\n";
        list.set(VxBlobKey("OSXS"), {reinterpret_cast<const uint8_t*>(job.data()), job.size()});
        char scale[32];
        std::snprintf(scale, sizeof scale, "%.17g", getPageScale());
        const std::string page = "width=" + std::to_string(getPageWidth()) +
                                 "\nheight=" + std::to_string(getPageHeight()) +
                                 "\norientation=" + std::to_string(getPageOrientation()) + "\nscale=" + scale + "\n";
        list.set(VxBlobKey("OSXP"), {reinterpret_cast<const uint8_t*>(page.data()), page.size()});
        return list.flatten();
    }

    // The page rectangle leaves out the margins of the printer's paper of the page's size. A size that the printer
    // does not offer is printed as a paper of its own, to the edges; so is everything without a printer.
    void platformSyncSettings() override
    {
        const PrinterFacts& printer = facts();
        const PrinterPaper* paper = printer.paperOfSize(getPageWidth(), getPageHeight());
        setPageRect(computePrintableRect(paper ? paper->margins : VxPrintArea{}));
        setDeviceFeatures(printer.features);
    }

    VxDialogAnswer platformPrinterDialog(bool asSheet) override { return runDialog(false, asSheet); }
    VxDialogAnswer platformPageSetupDialog(bool asSheet) override { return runDialog(true, asSheet); }

    VxDeviceResult platformBeginJob(const std::string& documentName, std::unique_ptr<VxPrinterDevice>& device) override
    {
        m_documentName = documentName;
        if (getOutputType() == VxPrinterOutputType::File)
            m_spool.clear();
        else
            m_spool = TemporaryFile().path();
        const std::string& path = getOutputType() == VxPrinterOutputType::File ? getOutputLocation() : m_spool;
        // The pages are drawn by the same loadable printer as those of the "pdf" destination.
        if (!m_loadable)
            m_loadable = VxLoadablePrinterCreate();
        if (!m_loadable)
            return VxDeviceResult::Error;
        return VxCustomPrinterBeginJob(*this, *m_loadable, documentName, path, {}, device, getJobColor());
    }

    VxDeviceResult platformEndJob(std::unique_ptr<VxPrinterDevice> device) override
    {
        if (!device)
            return VxDeviceResult::Error;
        VxDeviceResult result = VxCustomPrinterEndJob(std::move(device));
        if (m_spool.empty())
            return result;
        if (result == VxDeviceResult::Ok) {
            const bool done = getOutputType() == VxPrinterOutputType::Preview
                                  ? showInViewer(m_spool)
                                  : submit(m_printer, m_spool, m_documentName, getJobCopies(), getJobCollate(),
                                           getJobDuplex(), paperName(), getJobColor());
            if (!done)
                result = VxDeviceResult::Error;
        }
        // The viewer has the file open by now, or never will.
        if (getOutputType() != VxPrinterOutputType::Preview || result != VxDeviceResult::Ok)
            std::remove(m_spool.c_str());
        m_spool.clear();
        return result;
    }

private:
    // The printer is asked once for each that is selected, and only when a script or a job needs to know.
    const PrinterFacts& facts()
    {
        if (m_factsOf != m_printer) {
            m_facts = factsOf(m_printer);
            m_factsOf = m_printer;
        }
        return m_facts;
    }

    std::string paperName()
    {
        const PrinterPaper* paper = facts().paperOfSize(getPageWidth(), getPageHeight());
        return paper ? paper->name : std::string();
    }

    // The desktop's dialogs. What the user accepts becomes the printer's; page setup changes only the paper.
    VxDialogAnswer runDialog(bool pageSetup, bool asSheet)
    {
        VxPrintDialogSettings settings;
        settings.printer = m_printer;
        settings.paperWidth = getPageWidth();
        settings.paperHeight = getPageHeight();
        settings.orientation = getPageOrientation();
        settings.scale = getPageScale();
        settings.copies = getJobCopies();
        settings.collate = getJobCollate();
        settings.duplex = getJobDuplex();
        if (getJobRangeCount() > 0)
            for (const VxPageRange& range : getJobRanges())
                settings.ranges.emplace_back(range.from, range.to);
        bool accepted = false;
        if (!Vxscreen || !Vxscreen->showPrintDialog(pageSetup, asSheet, settings, accepted))
            return VxDialogAnswer::Unavailable;
        if (!accepted)
            return VxDialogAnswer::Cancelled;
        setPageSize(settings.paperWidth, settings.paperHeight);
        setPageOrientation(settings.orientation);
        setPageScale(settings.scale);
        if (pageSetup)
            return VxDialogAnswer::Done;
        m_printer = settings.printer;
        markSettingsChanged();
        setJobCopies(settings.copies);
        setJobCollate(settings.collate);
        setJobDuplex(settings.duplex);
        std::vector<VxPageRange> ranges;
        ranges.reserve(settings.ranges.size());
        for (const auto& [from, to] : settings.ranges)
            ranges.push_back({from, to});
        setJobRanges(static_cast<int32_t>(ranges.size()), ranges);
        // The dialog prints to a file or to the printer chosen in it, even where a viewer was to show the job.
        if (!settings.outputFile.empty())
            setDeviceOutput(VxPrinterOutputType::File, settings.outputFile);
        else
            setDeviceOutput(VxPrinterOutputType::Device, {});
        return VxDialogAnswer::Done;
    }

    std::string m_printer;
    std::optional<std::string> m_factsOf; // The printer whose facts are known.
    PrinterFacts m_facts;
    std::string m_documentName;
    std::string m_spool;
    VxOwnedLoadablePrinter m_loadable;
};

} // namespace

std::unique_ptr<VxPrinter> VxPrinterCreateSystem()
{
    auto printer = std::make_unique<VxSystemPrinter>();
    printer->initialize();
    return printer;
}

std::vector<std::string> VxPrintServiceListPrinters()
{
    if (loadCups() == nullptr)
        return {};
    cups_dest_t* destinations = nullptr;
    const int count = cups().cupsGetDests2(CUPS_HTTP_DEFAULT, &destinations);
    std::vector<std::string> names;
    names.reserve(std::max(count, 0));
    for (int index = 0; index < count; ++index)
        names.emplace_back(destinations[index].name);
    cups().cupsFreeDests(count, destinations);
    return names;
}
