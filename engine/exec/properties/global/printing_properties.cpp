// The engine-wide properties of printing: the current printer's page, job, layout and device settings.

#include "engine/core/defined_above/screen_device.h"
#include "engine/core/properties/property_table.h"
#include "engine/drawing/printing/printer.h"
#include "engine/exec/context.h"
#include "engine/exec/printing.h"
#include "foundation/data.h"
#include "foundation/string.h"

#include <strings.h>

namespace VxExecErrors {
constexpr VxExecError BadPrintSetting{438};
} // namespace VxExecErrors

namespace {

using Context = VxExecutionContext;

struct PrintOutput {
    VxPrinterOutputType type = VxPrinterOutputType::Device;
    std::string location;
};

struct PrintRanges {
    int32_t count = 0;
    std::vector<VxPageRange> ranges;
};

std::string trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

void parseOutput(VxValueContext& context, VxStringRef text, PrintOutput& output)
{
    const std::string characters = VxStringConvertToUTF8(text);
    const size_t colon = characters.find(':');
    const std::string head = characters.substr(0, colon);
    if (colon == std::string::npos && (VxStringIsEqualToCString(text, "preview", VxStringOptions::Caseless) ||
                                       VxStringIsEqualToCString(text, "device", VxStringOptions::Caseless))) {
        output.type = VxStringIsEqualToCString(text, "preview", VxStringOptions::Caseless)
                          ? VxPrinterOutputType::Preview
                          : VxPrinterOutputType::Device;
        output.location.clear();
    } else if (colon != std::string::npos && strcasecmp(head.c_str(), "file") == 0) {
        output.type = VxPrinterOutputType::File;
        output.location = characters.substr(colon + 1);
    } else {
        context.throwError(VxExecErrors::BadPrintSetting, text);
    }
}

void formatOutput(VxValueContext&, const PrintOutput& output, VxOwnedString& text)
{
    switch (output.type) {
    case VxPrinterOutputType::Preview: text = VxStringFromUTF8("preview"); return;
    case VxPrinterOutputType::Device: text = VxStringFromUTF8("device"); return;
    case VxPrinterOutputType::File: text = VxStringFromUTF8("file:" + output.location); return;
    case VxPrinterOutputType::System: text = VxStringFromUTF8("system"); return;
    }
}

bool parsePageNumber(VxValueContext& context, const std::string& text, int32_t& number)
{
    const VxOwnedString string = VxStringFromUTF8(trimmed(text));
    return !VxStringIsEmpty(string) && context.convertToInteger(string, number);
}

void parseRanges(VxValueContext& context, VxStringRef text, PrintRanges& ranges)
{
    ranges = {};
    const std::string characters = trimmed(VxStringConvertToUTF8(text));
    if (characters.empty() || strcasecmp(characters.c_str(), "all") == 0)
        return;
    if (strcasecmp(characters.c_str(), "current") == 0) {
        ranges.count = kVxCurrentPage;
        return;
    }
    if (strcasecmp(characters.c_str(), "selection") == 0) {
        ranges.count = kVxSelectedPages;
        return;
    }
    for (size_t start = 0; start <= characters.size();) {
        size_t end = characters.find(',', start);
        if (end == std::string::npos)
            end = characters.size();
        const std::string item = characters.substr(start, end - start);
        const size_t dash = item.find('-', item.find_first_not_of(" \t") + 1);
        VxPageRange range;
        const bool parsed = dash == std::string::npos ? parsePageNumber(context, item, range.from)
                                                      : parsePageNumber(context, item.substr(0, dash), range.from) &&
                                                            parsePageNumber(context, item.substr(dash + 1), range.to);
        if (!parsed) {
            ranges = {};
            context.throwError(VxExecErrors::BadPrintSetting, text);
            return;
        }
        if (dash == std::string::npos)
            range.to = range.from;
        ranges.ranges.push_back(range);
        start = end + 1;
    }
    ranges.count = static_cast<int32_t>(ranges.ranges.size());
}

void formatRanges(VxValueContext&, const PrintRanges& ranges, VxOwnedString& text)
{
    std::string characters;
    if (ranges.count == kVxCurrentPage)
        characters = "current";
    else if (ranges.count == kVxSelectedPages)
        characters = "selection";
    else if (ranges.count <= 0)
        characters = "all";
    for (const VxPageRange& range : ranges.ranges) {
        if (!characters.empty())
            characters += ',';
        characters += std::to_string(range.from);
        if (range.to != range.from)
            characters += '-' + std::to_string(range.to);
    }
    text = VxStringFromUTF8(characters);
}

constexpr VxExecCustomTypeInfo<PrintOutput> kOutputType{parseOutput, formatOutput};
constexpr VxExecCustomTypeInfo<PrintRanges> kRangesType{parseRanges, formatRanges};

constexpr VxExecSetElement kFeatures[] = {{"collate", 0}, {"copies", 1}, {"color", 2}, {"duplex", 3}};
constexpr VxExecSetTypeInfo kFeaturesType{kFeatures};

constexpr VxExecEnumElement kOrientations[] = {
    {"portrait", 0}, {"reverse portrait", 1}, {"landscape", 2}, {"reverse landscape", 3}};
constexpr VxExecEnumTypeInfo kOrientationType{kOrientations};

constexpr VxExecEnumElement kDuplexModes[] = {{"none", 0}, {"short edge", 1}, {"long edge", 2}};
constexpr VxExecEnumTypeInfo kDuplexType{kDuplexModes};

VxPrinter& current()
{
    return VxPrintingGetPrinter();
}

int16_t narrow(int32_t value)
{
    return static_cast<int16_t>(std::clamp(value, int32_t{INT16_MIN}, int32_t{INT16_MAX}));
}

uint32_t getFeatures()
{
    return current().getDeviceFeatures();
}

PrintOutput getOutput()
{
    return {current().getOutputType(), current().getOutputLocation()};
}

void setOutput(PrintOutput output)
{
    current().setDeviceOutput(output.type, std::move(output.location));
}

int32_t getOrientation()
{
    return current().getPageOrientation();
}

void setOrientation(int32_t orientation)
{
    current().setPageOrientation(orientation);
}

PrintRanges getRanges()
{
    return {current().getJobRangeCount(), current().getJobRanges()};
}

void setRanges(const PrintRanges& ranges)
{
    current().setJobRanges(ranges.count, ranges.ranges);
}

std::array<int16_t, 2> getPaperSize()
{
    return {narrow(current().getPageWidth()), narrow(current().getPageHeight())};
}

void setPaperSize(std::array<int16_t, 2> size)
{
    current().setPageSize(size[0], size[1]);
}

double getPaperScale()
{
    return current().getPageScale();
}

void setPaperScale(double scale)
{
    current().setPageScale(scale);
}

VxRectangle getPageRect()
{
    return current().getPageRect();
}

VxOwnedString getTitle()
{
    return VxStringFromUTF8(current().getJobName());
}

void setTitle(VxStringRef title)
{
    current().setJobName(VxStringConvertToUTF8(title));
}

int32_t getCopies()
{
    return current().getJobCopies();
}

// The count is a 16-bit number: a larger one is refused rather than kept.
void setCopies(int16_t copies)
{
    current().setJobCopies(copies);
}

bool getCollate()
{
    return current().getJobCollate();
}

void setCollate(bool collate)
{
    current().setJobCollate(collate);
}

bool getColors()
{
    return current().getJobColor();
}

void setColors(bool color)
{
    current().setJobColor(color);
}

int32_t getDuplex()
{
    return current().getJobDuplex();
}

void setDuplex(int32_t duplex)
{
    current().setJobDuplex(duplex);
}

std::optional<uint32_t> getPageNumber()
{
    if (!current().isJobOpen())
        return std::nullopt;
    return static_cast<uint32_t>(std::max(current().getPageNumber(), 0));
}

void getSettings(VxOwnedData& data)
{
    const std::vector<uint8_t> bytes = current().getDeviceSettings();
    if (!VxDataCreateWithBytes(bytes.data(), bytes.size(), data.out()))
        data = VxRetained(kVxEmptyData);
}

void setSettings(VxDataRef data)
{
    current().setDeviceSettings(data);
}

VxOwnedString getName()
{
    return VxStringFromUTF8(current().getDeviceName());
}

void setName(VxStringRef name)
{
    current().setDeviceName(name);
}

bool getBorders()
{
    return current().getLayoutShowBorders();
}

void setBorders(bool show)
{
    current().setLayoutShowBorders(show);
}

// Horizontal space first, then vertical; the printer takes the row (vertical) spacing first.
std::array<int16_t, 2> getGutters()
{
    return {narrow(current().getColumnSpacing()), narrow(current().getRowSpacing())};
}

void setGutters(std::array<int16_t, 2> gutters)
{
    current().setLayoutSpacing(gutters[1], gutters[0]);
}

std::array<int16_t, 4> getMargins()
{
    const auto [left, top, right, bottom] = current().getLayoutMargins();
    return {narrow(left), narrow(top), narrow(right), narrow(bottom)};
}

void setMargins(std::array<int16_t, 4> margins)
{
    current().setLayoutMargins(margins[0], margins[1], margins[2], margins[3]);
}

bool getRowsFirst()
{
    return current().getLayoutRowsFirst();
}

void setRowsFirst(bool rowsFirst)
{
    current().setLayoutRowsFirst(rowsFirst);
}

double getScale()
{
    return current().getLayoutScale();
}

void setScale(double scale)
{
    current().setLayoutScale(scale);
}

bool getRotated()
{
    return current().isLandscape();
}

void setRotated(bool rotated)
{
    current().setPageOrientation(rotated ? 2 : 0);
}

VxOwnedString getCommand()
{
    return VxStringFromUTF8(current().getDeviceCommand());
}

void setCommand(VxStringRef command)
{
    current().setDeviceCommand(VxStringConvertToUTF8(command));
}

VxOwnedString getFontTable()
{
    return VxStringFromUTF8(current().getDeviceFontTable());
}

void setFontTable(VxStringRef table)
{
    current().setDeviceFontTable(VxStringConvertToUTF8(table));
}

VxOwnedString getAvailablePrinters(Context& context)
{
    if (!context.ensurePrintingIsAllowed())
        return VxRetained(kVxEmptyString);
    std::string lines;
    for (const VxOwnedString& name : Vxscreen->listPrinters()) {
        if (!lines.empty())
            lines += '\n';
        lines += VxStringConvertToUTF8(name);
    }
    return VxStringFromUTF8(lines);
}

using enum VxPropertyId;

constexpr VxPropertyInfo kRows[] = {
    property<&getFeatures>(PrinterFeatures, kFeaturesType),
    property<&getOutput, &setOutput>(PrinterOutput, kOutputType),
    property<&getOrientation, &setOrientation>(PrintPaperOrientation, kOrientationType),
    property<&getRanges, &setRanges>(PrintRanges, kRangesType),
    property<&getPaperSize, &setPaperSize>(PrintPaperSize),
    property<&getPaperScale, &setPaperScale>(PrintPaperScale),
    property<&getPageRect>(PrintPaperRectangle),
    property<&getTitle, &setTitle>(PrintTitle),
    property<&getCopies, &setCopies>(PrintCopies),
    property<&getCollate, &setCollate>(PrintCollate),
    property<&getColors, &setColors>(PrintColors),
    property<&getDuplex, &setDuplex>(PrintDuplex, kDuplexType),
    property<&getPageNumber>(PrintPageNumber),
    property<&getPageRect>(PrintRectangle),
    property<&getSettings, &setSettings>(PrinterSettings),
    property<&getName, &setName>(PrinterName),
    property<&getBorders, &setBorders>(PrintCardBorders),
    property<&getGutters, &setGutters>(PrintGutters),
    property<&getMargins, &setMargins>(PrintMargins),
    property<&getRowsFirst, &setRowsFirst>(PrintRowsFirst),
    property<&getScale, &setScale>(PrintScale),
    property<&getRotated, &setRotated>(PrintRotated),
    property<&getCommand, &setCommand>(PrintCommand),
    property<&getFontTable, &setFontTable>(PrintFontTable),
    property<&getAvailablePrinters>(AvailablePrinters),
};

const VxPropertyRegistration kRegistration(Vxglobalproperties, kRows);

} // namespace

VX_PROPERTY_HOME_ROWS(Printing, kRows);
