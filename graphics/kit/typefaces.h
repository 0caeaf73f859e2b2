// The faces that the system and the added font files offer, and the choice of one by name.
//
// They come from a font configuration of the catalog's own. The process-wide default one belongs to the toolkit and the
// web engine, which read it from threads of their own, so nothing here looks at it or changes it.

#pragma once

#include <array>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "graphics/platform_font.h"

typedef struct _FcConfig FcConfig;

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
    // Makes these the only added font files of the catalogs' configuration, which one catalog at a time may use.
    explicit VxGTypefaceCatalog(std::span<const std::string> addedFiles);

    static bool holdsFonts(const std::string& path);

    // Sorted by full name.
    std::span<const VxGTypeface> faces() const { return m_faces; }
    // As VxGPlatformFontCreate describes it. Null only on a system without fonts.
    const VxGTypeface* find(const std::string& name, bool bold, bool italic) const;
    // Where a shaper finds the same faces.
    FcConfig* configuration() const { return m_configuration; }

private:
    const VxGTypeface* findUnremembered(const std::string& name, bool bold, bool italic) const;
    const VxGTypeface* findNamed(const std::string& name) const;
    const VxGTypeface* findNearest(const std::string& family) const;
    const VxGTypeface* findSibling(const VxGTypeface& base, bool bold, bool italic) const;

    FcConfig* m_configuration;
    std::vector<VxGTypeface> m_faces;
    // What find has answered, by name and then by the traits asked for (bold 1, italic 2). A catalog's faces and its
    // configuration never change, so neither do the answers; a font of every new size asks again. Null is
    // not remembered, which only a system without fonts answers.
    mutable std::unordered_map<std::string, std::array<const VxGTypeface*, 4>> m_found;
};
