// What the print and page-setup dialogs show and change.

#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct VxPrintDialogSettings {
    std::string printer;                         // Empty for the print service's default.
    int32_t paperWidth = 612, paperHeight = 792; // In points, upright.
    int32_t orientation = 0;                     // 0 portrait, 1 reverse portrait, 2 landscape, 3 reverse landscape.
    double scale = 1;
    int32_t copies = 1;
    bool collate = true;
    int32_t duplex = 0;                              // 0 one-sided, 1 along the short edge, 2 along the long edge.
    std::vector<std::pair<int32_t, int32_t>> ranges; // Pages from and to; none for all.
    std::string outputFile;                          // Where the dialog was told to print to a file, or empty.
};
