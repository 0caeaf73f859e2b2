/*
 * Lists the shapeable fonts that Fontconfig knows and answers a name with one of them. The
 * constructor puts the added files into one shared configuration, turns each usable pattern into a
 * VxGTypeface and sorts the result. A lookup then goes from the remembered answers to an exact
 * name, to the nearest match of Fontconfig and last to a sibling with the wanted traits. Answers
 * point into m_faces, so that vector must not change after construction. Catalogs borrow the
 * configuration and never free it.
 */
#include "graphics/kit/typefaces.h"

#include <algorithm>
#include <filesystem>
#include <fontconfig/fontconfig.h>
#include <memory>
#include <tuple>

namespace {

// A face counts as bold from 600 on, so a semibold does too, but the search for a bold sibling
// aims at 700.
constexpr int kLeastBoldWeight = 600, kBoldWeight = 700;

using OwnedPattern = std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)>;
using OwnedConfig = std::unique_ptr<FcConfig, decltype(&FcConfigDestroy)>;

const FcChar8* asBytes(const std::string& text)
{
    return reinterpret_cast<const FcChar8*>(text.c_str());
}

bool isSameName(const std::string& first, const std::string& second)
{
    return FcStrCmpIgnoreCase(asBytes(first), asBytes(second)) == 0;
}

std::string textOf(const FcPattern* pattern, const char* property, int index = 0)
{
    // The string stays the pattern's own, so it is returned as a copy that can outlive the
    // pattern.
    FcChar8* text = nullptr;
    return FcPatternGetString(pattern, property, index, &text) == FcResultMatch ? reinterpret_cast<char*>(text) : "";
}

// Of a name that the font has in several languages.
std::string englishTextOf(const FcPattern* pattern, const char* property, const char* languages)
{
    // The two lists run in parallel: the language at an index belongs to the name at the same
    // index.
    for (int index = 0; !textOf(pattern, languages, index).empty(); ++index) {
        if (textOf(pattern, languages, index) == "en")
            return textOf(pattern, property, index);
    }
    return textOf(pattern, property);
}

int numberOf(const FcPattern* pattern, const char* property, int fallback)
{
    int number = 0;
    // Any result but a match gives the fallback, be it a missing property or one of another type.
    return FcPatternGetInteger(pattern, property, 0, &number) == FcResultMatch ? number : fallback;
}

VxGTypeface describe(const FcPattern* pattern)
{
    VxGTypeface face;
    face.family = englishTextOf(pattern, FC_FAMILY, FC_FAMILYLANG);
    face.fullName = englishTextOf(pattern, FC_FULLNAME, FC_FULLNAMELANG);
    if (face.fullName.empty())
        face.fullName = face.family + ' ' + englishTextOf(pattern, FC_STYLE, FC_STYLELANG);
    face.postScriptName = textOf(pattern, FC_POSTSCRIPT_NAME);
    // Fontconfig has its own scale, with regular at 80 and bold at 200, which become 400 and 700
    // here. The test for bold below relies on the converted number.
    face.weight = FcWeightToOpenType(numberOf(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR));
    face.width = numberOf(pattern, FC_WIDTH, FC_WIDTH_NORMAL);
    face.isBold = face.weight >= kLeastBoldWeight;
    // An oblique face counts as italic too, so either kind can answer a request for italic.
    face.isItalic = numberOf(pattern, FC_SLANT, FC_SLANT_ROMAN) != FC_SLANT_ROMAN;
    face.isOblique = numberOf(pattern, FC_SLANT, FC_SLANT_ROMAN) == FC_SLANT_OBLIQUE;
    // The constants grow from proportional through dual to mono and character cell, so dual-width
    // fonts count as fixed pitch.
    face.isFixedPitch = numberOf(pattern, FC_SPACING, FC_PROPORTIONAL) >= FC_DUAL;
    face.file = textOf(pattern, FC_FILE);
    face.indexInFile = numberOf(pattern, FC_INDEX, 0);
    return face;
}

// The shaper reads only these formats.
bool canBeShaped(const FcPattern* pattern)
{
    const std::string format = textOf(pattern, FC_FONTFORMAT);
    return format == "TrueType" || format == "CFF";
}

// The patterns still belong to the configuration, so the pointers must be used before its fonts
// are cleared or it is freed.
std::vector<const FcPattern*> usableFonts(FcConfig* config, FcSetName set)
{
    std::vector<const FcPattern*> usable;
    if (const FcFontSet* fonts = FcConfigGetFonts(config, set))
        std::copy_if(fonts->fonts, fonts->fonts + fonts->nfont, std::back_inserter(usable), canBeShaped);
    return usable;
}

// The system's settings and fonts, read once: only the added files change from one catalog to the next.
FcConfig* catalogConfiguration()
{
    // A failed load leaves null here for the rest of the process, and catalogs are then empty.
    static const OwnedConfig configuration(FcInitLoadConfigAndFonts(), FcConfigDestroy);
    return configuration.get();
}

} // namespace

VxGTypefaceCatalog::VxGTypefaceCatalog(std::span<const std::string> addedFiles)
    : m_configuration(catalogConfiguration())
{
    if (!m_configuration)
        return;
    // Files of an earlier catalog stay in the shared configuration until they are cleared.
    FcConfigAppFontClear(m_configuration);
    for (const std::string& path : addedFiles)
        FcConfigAppFontAddFile(m_configuration, asBytes(path));
    // Added fonts go in first and the stable sort keeps them first among equal full names, so a
    // search by full name prefers them to the system's.
    for (FcSetName set : {FcSetApplication, FcSetSystem})
        std::ranges::transform(usableFonts(m_configuration, set), std::back_inserter(m_faces), describe);
    std::ranges::stable_sort(m_faces, {}, &VxGTypeface::fullName);
}

bool VxGTypefaceCatalog::holdsFonts(const std::string& path)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return false;
    // An empty configuration of its own keeps the trial from touching the shared one.
    const OwnedConfig trial(FcConfigCreate(), FcConfigDestroy);
    return trial && FcConfigAppFontAddFile(trial.get(), asBytes(path)) &&
           !usableFonts(trial.get(), FcSetApplication).empty();
}

const VxGTypeface* VxGTypefaceCatalog::find(const std::string& name, bool bold, bool italic) const
{
    const size_t traits = (bold ? 1 : 0) | (italic ? 2 : 0);
    const auto [known, isNew] = m_found.try_emplace(name);
    // A new entry starts with four nulls, so a null means that these traits still have to be
    // looked up.
    if (!isNew && known->second[traits] != nullptr)
        return known->second[traits];
    known->second[traits] = findUnremembered(name, bold, italic);
    return known->second[traits];
}

const VxGTypeface* VxGTypefaceCatalog::findUnremembered(const std::string& name, bool bold, bool italic) const
{
    const VxGTypeface* base = findNamed(name);
    if (!base)
        base = findNearest(name);
    if (!base || (!bold && !italic))
        return base;

    // Traits are only added to those of the base: italic asked of a bold base looks for a bold
    // italic.
    const VxGTypeface* styled = findSibling(*base, bold || base->isBold, italic || base->isItalic);
    // Without a face that has both, bold goes before italic. A base that is already bold is itself
    // the answer here.
    if (!styled && bold && italic)
        styled = findSibling(*base, true, base->isItalic);
    if (!styled && bold && italic)
        styled = findSibling(*base, base->isBold, true);
    return styled ? styled : base;
}

// The system's matcher knows neither full names nor PostScript names.
const VxGTypeface* VxGTypefaceCatalog::findNamed(const std::string& name) const
{
    // All PostScript names are tried before any full name. The cast gives both pointers one type,
    // as fullName is inherited. An empty name is skipped because it would match a face that lacks
    // the property.
    for (auto field : {&VxGTypeface::postScriptName, static_cast<std::string VxGTypeface::*>(&VxGTypeface::fullName)}) {
        for (const VxGTypeface& face : m_faces) {
            if (!name.empty() && isSameName(face.*field, name))
                return &face;
        }
    }
    return nullptr;
}

const VxGTypeface* VxGTypefaceCatalog::findNearest(const std::string& family) const
{
    if (!m_configuration)
        return nullptr;
    const OwnedPattern wanted(FcPatternCreate(), FcPatternDestroy);
    FcPatternAddString(wanted.get(), FC_FAMILY, asBytes(family));
    FcPatternAddInteger(wanted.get(), FC_WEIGHT, FC_WEIGHT_REGULAR);
    // The configuration's rules and then the defaults must be filled in before sorting, which
    // compares complete patterns.
    FcConfigSubstitute(m_configuration, wanted.get(), FcMatchPattern);
    FcDefaultSubstitute(wanted.get());

    FcResult result;
    const std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> nearestFirst(
        FcFontSort(m_configuration, wanted.get(), FcFalse, nullptr, &result), FcFontSetDestroy);
    // The sorted list can also hold fonts that canBeShaped rejected, so it is walked until one is
    // found among m_faces. File and index together identify a face.
    for (int i = 0; nearestFirst && i < nearestFirst->nfont; ++i) {
        const std::string file = textOf(nearestFirst->fonts[i], FC_FILE);
        const int index = numberOf(nearestFirst->fonts[i], FC_INDEX, 0);
        for (const VxGTypeface& face : m_faces) {
            if (face.indexInFile == index && face.file == file)
                return &face;
        }
    }
    return nullptr;
}

// The face of the same family that has these traits and is otherwise most like the base.
const VxGTypeface* VxGTypefaceCatalog::findSibling(const VxGTypeface& base, bool bold, bool italic) const
{
    if (base.isBold == bold && base.isItalic == italic)
        return &base;
    const int weight = bold == base.isBold ? base.weight : kBoldWeight;
    // Width counts before weight. From a regular base of width 100, a 600 of the same width gives
    // (0, 100) and beats a 700 of width 75 with (25, 0).
    const auto distance = [&](const VxGTypeface& face) {
        return std::tuple(std::abs(face.width - base.width), std::abs(face.weight - weight));
    };
    const VxGTypeface* best = nullptr;
    for (const VxGTypeface& face : m_faces) {
        if (face.isBold == bold && face.isItalic == italic && face.family == base.family &&
            (!best || distance(face) < distance(*best)))
            best = &face;
    }
    return best;
}

#ifdef NORVANE_SANITIZE
// Fontconfig refers to what it keeps by offsets, which the leak detector cannot follow.
extern "C" [[gnu::visibility("default")]] const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\n";
}

extern "C" [[gnu::visibility("default")]] const char* __lsan_default_options()
{
    return "print_suppressions=0";
}
#endif
