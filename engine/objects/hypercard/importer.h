// Stacks of HyperCard, in a plain data fork, in MacBinary or in BinHex 4.0, read into records and made into a stack.

#pragma once

#include "engine/objects/hypercard/bitmap.h"
#include "engine/objects/hypercard/records.h"
#include "engine/system/file_handle.h"
#include "foundation/value.h"

#include <cstdarg>
#include <memory>
#include <string>
#include <vector>

class VxFileHandle;
class VxStack;

// What the last import had to say, one line after another: the global property hcImportStat.
extern std::string Vxhcimportstat; // Defined in the file of this stem, which alone registers its destructor.

// Adds a line to the import's text.
void VxHcImportLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The whole file, or what the handle has left. Status 0 with a stack that belongs to nobody yet, or 2 for a file that
// is not such a stack. A stack named "HyperCard Import Status" is shown when the import had something to report.
VxIOStatus VxHcImportStack(VxStringRef path, VxBytes file, std::unique_ptr<VxStack>& stack);
VxIOStatus VxHcImportStack(VxStringRef path, VxFileHandle& file, std::unique_ptr<VxStack>& stack);

struct VxHcFont {
    int16_t id;
    std::string name;
};

// A PAGE block: one run of the stack's card order.
struct VxHcPage {
    uint32_t id;
    std::vector<uint8_t> bytes;
};

struct VxHcTextStyle {
    int16_t id;
    int16_t fontId;
    int16_t textSize;
    uint16_t textStyle; // Ours.
};

class VxHcImporter {
public:
    explicit VxHcImporter(std::string path) : path(std::move(path)) {}

    VxIOStatus read(VxBytes file);
    std::unique_ptr<VxStack> buildStack();

    void noteId(uint32_t id) { largestId = std::max(largestId, id); }
    uint32_t takeId() { return ++largestId; }
    const VxHcFont* findFont(int16_t id) const;
    const VxHcTextStyle* findStyle(uint16_t id) const;
    VxHcBitmap* findBitmap(uint32_t id);
    std::unique_ptr<VxHcBitmap> takeBitmap(uint32_t id);
    VxHcBackground* findBackground(uint32_t id);
    std::vector<const VxHcPage*> orderedPages() const;
    uint16_t mapIcon(uint16_t hyperCardId) const;

    std::string path;
    std::string stackScript;
    uint8_t version = 1;
    uint16_t cardWidth = 512;
    uint16_t cardHeight = 342;
    std::vector<VxHcFont> fonts;
    std::vector<VxHcTextStyle> styles;
    uint16_t pageEntrySize = 0;
    // The pages in file order, and the order in which the LIST block names them.
    std::vector<VxHcPage> pages;
    std::vector<uint32_t> pageOrder;
    std::vector<std::unique_ptr<VxHcBackground>> backgrounds;
    std::vector<std::unique_ptr<VxHcCard>> cards;
    std::vector<std::unique_ptr<VxHcBitmap>> bitmaps;
    std::vector<std::unique_ptr<VxHcBitmap>> icons;
    std::vector<std::unique_ptr<VxHcBitmap>> cursors;
    std::vector<VxHcSound> sounds;
    uint32_t largestId = 0;

private:
    enum class Source : uint8_t { DataFork, MacBinary, BinHex };

    VxIOStatus readBlocks(VxBytes dataFork, Source source);
    VxIOStatus readBlock(VxHcBytes block, uint32_t type, Source source);
    void readPageList(VxHcBytes block);
    void readResources(VxBytes fork);
    void readResource(std::string_view type, uint16_t id, std::string name, VxBytes data);

    VxPoint m_iconPosition{};
    VxPoint m_cursorPosition{};
};

// An icon's id among the engine's own icons, unless it is one of the stack's.
uint16_t VxHcMapIcon(const VxHcImporter& importer, uint16_t hyperCardId);
