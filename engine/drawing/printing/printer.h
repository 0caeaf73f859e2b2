// The engine's printer: page and job settings, the nesting of print jobs, and laying cards out on pages.
//
// A printer hands each job to a printing device, which gives a drawing context for every card area and places the
// anchors, links and bookmarks. Subclasses say what the printer is: the system's printer or a named destination.

#pragma once

#include "engine/core/util/geometry.h"
#include "foundation/value.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class VxCard;
class VxDrawingContext;
class VxStack;

enum class VxPrinterStatus : uint8_t { Ok = 0, Cancelled = 1, Error = 2 };

// What devices and platform operations answer.
enum class VxDeviceResult : uint8_t { Ok = 0, Cancelled = 2, Error = 3 };

enum class VxPrinterOutputType : int32_t { Preview = 0, Device = 1, File = 2, System = 3 };

enum class VxDialogAnswer : uint8_t { Done = 0, Cancelled = 1, Unavailable = 2 };

// Left, top, right, bottom.
struct VxPrintArea {
    double left = 0, top = 0, right = 0, bottom = 0;

    double width() const { return right - left; }
    double height() const { return bottom - top; }
};

struct VxPageRange {
    int32_t from = 0, to = 0;
};

// The range list counts: 0 all pages, -1 the current page, -2 the selection.
constexpr int32_t kVxAllPages = 0;
constexpr int32_t kVxCurrentPage = -1;
constexpr int32_t kVxSelectedPages = -2;

class VxPrinterDevice {
public:
    virtual ~VxPrinterDevice() = default;

    virtual bool getError() = 0;
    virtual VxDeviceResult cancel() = 0;
    virtual VxDeviceResult showPage() = 0;
    // The source in card coordinates, the destination in page points.
    virtual VxDeviceResult begin(const VxPrintArea& source, const VxPrintArea& destination,
                                 VxDrawingContext*& context) = 0;
    // Puts what was drawn on the page, and destroys the context.
    virtual VxDeviceResult end(VxDrawingContext* context) = 0;
    virtual VxDeviceResult anchor(const std::string& name, double x, double y) = 0;
    // Link type 0 unspecified, 1 an anchor, 2 a URL.
    virtual VxDeviceResult link(const std::string& target, const VxPrintArea& area, int32_t type) = 0;
    virtual VxDeviceResult bookmark(const std::string& title, double x, double y, uint32_t depth, bool closed) = 0;
};

class VxPrinter {
public:
    VxPrinter() = default;
    virtual ~VxPrinter() = default;
    VxPrinter(const VxPrinter&) = delete;
    VxPrinter& operator=(const VxPrinter&) = delete;

    void initialize();
    void finalize();

    // Settings

    void setDeviceName(VxStringRef name);
    std::string getDeviceName() { return platformGetPrinterName(); }
    void setDeviceSettings(VxDataRef data);
    std::vector<uint8_t> getDeviceSettings() { return platformGetSettings(); }
    void setDeviceOutput(VxPrinterOutputType type, std::string location);
    VxPrinterOutputType getOutputType() const { return m_outputType; }
    const std::string& getOutputLocation() const { return m_outputLocation; }
    void setDeviceCommand(std::string command) { m_command = std::move(command); }
    const std::string& getDeviceCommand() const { return m_command; }
    void setDeviceFontTable(std::string table) { m_fontTable = std::move(table); }
    const std::string& getDeviceFontTable() const { return m_fontTable; }

    VxRectangle getPageRect();
    void setPageRect(const VxRectangle& rect) { m_pageRect = rect; }
    uint32_t getDeviceFeatures();
    void setDeviceFeatures(uint32_t features) { m_features = features; }

    void setPageSize(int32_t width, int32_t height);
    int32_t getPageWidth() const { return m_paperWidth; }
    int32_t getPageHeight() const { return m_paperHeight; }
    void setPageOrientation(int32_t orientation);
    int32_t getPageOrientation() const { return m_orientation; }
    bool isLandscape() const { return m_orientation == 2 || m_orientation == 3; }
    void setPageScale(double scale);
    double getPageScale() const { return m_pageScale; }
    void setJobCopies(int32_t copies);
    int32_t getJobCopies() const { return m_copies; }
    void setJobCollate(bool collate);
    bool getJobCollate() const { return m_collate; }
    void setJobDuplex(int32_t duplex);
    int32_t getJobDuplex() const { return m_duplex; }
    void setJobName(std::string name) { m_jobName = std::move(name); }
    const std::string& getJobName() const { return m_jobName; }
    void setJobColor(bool color) { m_color = color; }
    bool getJobColor() const { return m_color; }
    void setJobRanges(int32_t count, const std::vector<VxPageRange>& ranges);
    int32_t getJobRangeCount() const { return m_rangeCount; }
    const std::vector<VxPageRange>& getJobRanges() const { return m_ranges; }

    void setLayoutMargins(int32_t left, int32_t top, int32_t right, int32_t bottom);
    std::array<int32_t, 4> getLayoutMargins() const
    {
        return {m_marginLeft, m_marginTop, m_marginRight, m_marginBottom};
    }
    // Row (vertical) spacing first.
    void setLayoutSpacing(int32_t rowSpacing, int32_t columnSpacing);
    int32_t getRowSpacing() const { return m_rowSpacing; }
    int32_t getColumnSpacing() const { return m_columnSpacing; }
    void setLayoutShowBorders(bool show) { m_showBorders = show; }
    bool getLayoutShowBorders() const { return m_showBorders; }
    void setLayoutRowsFirst(bool rowsFirst) { m_rowsFirst = rowsFirst; }
    bool getLayoutRowsFirst() const { return m_rowsFirst; }
    void setLayoutScale(double scale);
    double getLayoutScale() const { return m_layoutScale; }

    // The paper in card units, {0, 0, width, height}, turned for landscape.
    VxRectangle computePageRect() const;
    // What the printer can reach of that paper, given the margins that it cannot print on, in points on the upright
    // paper. Whole card units that cover it.
    VxRectangle computePrintableRect(const VxPrintArea& margins) const;

    // Dialogs: empty when done, "cancel" when cancelled, else why not.
    std::string doPageSetupDialog(bool asSheet);
    std::string doPrinterSetupDialog(bool asSheet);

    // Jobs. Each step reports the status into the result.

    void open();
    void close();
    void cancel();
    void reset();
    bool isJobOpen() const { return m_nesting > 0; }
    int32_t getPageNumber() const { return m_pageNumber; }

    void printBreak();
    void printAllCards(VxStack& stack, bool markedOnly, std::optional<VxRectangle> area);
    void printSomeCards(VxStack& stack, uint32_t count, std::optional<VxRectangle> area);
    void printCard(VxCard& card, std::optional<VxRectangle> area);
    void printCardIntoRect(VxCard& card, const VxRectangle& source, const VxRectangle& destination);
    void printAnchor(VxStringRef name, int32_t x, int32_t y);
    void printLink(VxStringRef target, const VxRectangle& area, int32_t type);
    void printBookmark(VxStringRef title, int32_t x, int32_t y, uint32_t depth, bool closed);

    // Whether the page lies in the ranges; every page does without ranges.
    bool isPageInRanges(int32_t page) const;

    // Where the next card of the area goes, and whether it needs a new page first.
    struct Placement {
        VxRectangle rect;
        bool newPage = false;
    };
    Placement layoutCard(const VxRectangle& area);

protected:
    // For a platform whose printer changed: the page and features are brought up to date when next asked for.
    void markSettingsChanged() { m_settingsChanged = true; }

    virtual void platformInitialize() = 0;
    virtual void platformFinalize() = 0;
    virtual bool platformSelectPrinter(VxStringRef name) = 0;
    virtual bool platformApplySettings(VxDataRef data) = 0;
    virtual std::string platformGetPrinterName() = 0;
    virtual std::vector<uint8_t> platformGetSettings() = 0;
    virtual void platformSyncSettings() = 0;
    virtual VxDialogAnswer platformPrinterDialog(bool asSheet) = 0;
    virtual VxDialogAnswer platformPageSetupDialog(bool asSheet) = 0;
    virtual VxDeviceResult platformBeginJob(const std::string& documentName,
                                            std::unique_ptr<VxPrinterDevice>& device) = 0;
    // Finishes and destroys the device.
    virtual VxDeviceResult platformEndJob(std::unique_ptr<VxPrinterDevice> device) = 0;

private:
    bool isUsable() const { return m_nesting > 0 && m_status == VxPrinterStatus::Ok; }
    bool isPageToBePrinted() const { return isPageInRanges(m_pageNumber); }
    void takeResult(VxDeviceResult result);
    void reportStatus() const;
    void newPage();
    void resetLayout();
    void printCards(uint32_t count, VxCard& first, const VxRectangle& area, bool markedOnly);
    void printCardArea(VxCard& card, const VxRectangle& area, const VxRectangle& page);
    void setDefaults();

    bool m_settingsChanged = true;
    VxPrinterOutputType m_outputType = VxPrinterOutputType::Device;
    std::string m_outputLocation;
    std::string m_command;
    std::string m_fontTable;
    VxRectangle m_pageRect{0, 0, 612, 792};
    uint32_t m_features = 0;
    int32_t m_paperWidth = 612, m_paperHeight = 792;
    int32_t m_orientation = 0;
    int32_t m_marginLeft = 72, m_marginTop = 72, m_marginRight = 72, m_marginBottom = 72;
    double m_pageScale = 1;
    int32_t m_copies = 1;
    bool m_collate = false;
    std::string m_jobName;
    int32_t m_duplex = 0;
    bool m_color = true;
    int32_t m_rangeCount = 0;
    std::vector<VxPageRange> m_ranges;
    bool m_showBorders = false;
    int32_t m_rowSpacing = 36, m_columnSpacing = 36;
    double m_layoutScale = 1;
    bool m_rowsFirst = true;

    int32_t m_nesting = 0;
    int32_t m_layoutX = 72, m_layoutY = 72, m_lineExtent = 0;
    std::string m_errorMessage;
    VxPrinterStatus m_status = VxPrinterStatus::Ok;
    int32_t m_pageNumber = 0;
    std::unique_ptr<VxPrinterDevice> m_device;
};

// The printer that print commands use, and the system's own. They differ while a job goes to a named destination.
extern VxPrinter* Vxprinter;
extern VxPrinter* Vxsystemprinter;

// Keys and values of the options of a job to a named destination. Null when a value was neither a name nor a
// string, which makes the job fail.
using VxPrinterOptions = std::optional<std::vector<std::pair<std::string, std::string>>>;

// A printer for a named destination, set up like the current printer; only "pdf" is known. Null when there is no
// such destination.
std::unique_ptr<VxPrinter> VxPrinterCreateCustom(VxStringRef deviceName, std::string outputLocation,
                                                 VxPrinterOptions options);
