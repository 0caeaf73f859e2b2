// The faces that the system and the added font files offer, and the choice of one by name.

#pragma once

#include <span>
#include <string>
#include <vector>

#include "graphics/platform_font.h"

struct VxGTypeface : VxGFontDescription {
    std::string postScriptName;
    int weight = 0;         // As in OpenType: 400 is regular and 700 bold.
    int width = 0;          // In percent of the normal.
    bool isOblique = false; // Italic only by being slanted.
    std::string file;
    int indexInFile = 0;
};

class VxGTypefaceCatalog {
public:
    // Makes these the only added font files of the process.
    explicit VxGTypefaceCatalog(std::span<const std::string> addedFiles);

    static bool holdsFonts(const std::string& path);

    // Sorted by full name.
    std::span<const VxGTypeface> faces() const { return m_faces; }
    // As VxGPlatformFontCreate describes it. Null only on a system without fonts.
    const VxGTypeface* find(const std::string& name, bool bold, bool italic) const;

private:
    const VxGTypeface* findNamed(const std::string& name) const;
    const VxGTypeface* findNearest(const std::string& family) const;
    const VxGTypeface* findSibling(const VxGTypeface& base, bool bold, bool italic) const;

    std::vector<VxGTypeface> m_faces;
};
