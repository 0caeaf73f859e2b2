// Records name their font by its number in a table that each stack, and each pickled object, carries once.
//
// There is one table, for the stack that is being read or written. A writer adds its fonts as it goes.

#pragma once

#include "engine/system/streams/stream_io.h"

#include <functional>

struct VxFontTableEntry {
    VxOwnedName name;
    uint16_t style = 0;
    uint16_t size = 0;
    bool isUnicode = false; // The font was chosen for Unicode text.
};

// The number of the font, which is added when it is new.
uint16_t VxFontTableLookup(VxNameRef name, uint16_t style, uint16_t size, bool isUnicode);
// A number beyond the table gives the default font.
VxFontTableEntry VxFontTableGetEntry(uint16_t index);

void VxFontTableClear();
[[nodiscard]] VxIOStatus VxFontTableLoad(VxFileHandle& file, uint32_t version);
// Writes the table and then the records that use it. Fails when they need more fonts than a table can number.
[[nodiscard]] VxIOStatus VxFontTableSave(VxFileHandle& file, uint32_t version,
                                         const std::function<VxIOStatus(VxFileHandle&)>& writeRecords);

// Gives a load or a save an empty table, and leaves none behind.
class VxFontTableScope {
public:
    VxFontTableScope() { VxFontTableClear(); }
    ~VxFontTableScope() { VxFontTableClear(); }
    VxFontTableScope(const VxFontTableScope&) = delete;
    VxFontTableScope& operator=(const VxFontTableScope&) = delete;
};
