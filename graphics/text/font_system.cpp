/*
 * Keeps the reference-counted platform fonts and the one font system that finds, measures and
 * shapes for them. A font holds just a description and looks up its typeface on demand,
 * remembering it together with a generation number. Adding or removing a file destroys the system
 * and raises that number, so each font looks again on its next use. This state is shared without
 * locks.
 */
#include "graphics/text/font_system.h"

#include "graphics/library.h"

struct VxGPlatformFont {
    std::string name;
    float size;
    bool bold, italic;

    // Points into the font system and dangles once that is dropped, so read it through
    // VxGPlatformFontGetTypeface, which checks the generation first.
    const VxGTypeface* face = nullptr;
    uint64_t generation = 0; // Of the font system that the face belongs to.
    uint32_t references = 1;
};

namespace {

// In UTF-16 code units. Longer texts bypass both caches and are worked out on each call.
constexpr size_t kLongestCachedText = 32767;

std::vector<std::string> addedFiles;
std::unique_ptr<VxGFontSystem> currentSystem;
// Starts above the 0 of a new font, so that its first lookup always searches.
uint64_t currentGeneration = 1;

// The two steps belong together: without the new generation, fonts would go on using faces that
// were freed with the system.
void dropFontSystem()
{
    currentSystem.reset();
    ++currentGeneration;
}

} // namespace

VxGFontSystem& VxGFontSystem::current()
{
    if (!currentSystem)
        currentSystem = std::make_unique<VxGFontSystem>(addedFiles);
    return *currentSystem;
}

// The answer is in ems, so one entry serves a face at every size. Text that the shaper can measure
// plainly never reaches the cache; for the rest, one hash serves both the fetch and the store.
double VxGFontSystem::widthOf(const VxGTypeface& face, std::u16string_view text)
{
    if (const std::optional<double> width = m_shaper.measurePlain(face, text))
        return *width;
    if (text.size() > kLongestCachedText)
        return m_shaper.measure(face, text);
    const uint64_t hash = VxGWidthCache::hashOf(face, text);
    if (const double* width = m_widths.fetch(face, text, hash))
        return *width;
    const double width = m_shaper.measure(face, text);
    m_widths.store(face, text, hash, width);
    return width;
}

const VxGShapedLine& VxGFontSystem::lineOf(const VxGTypeface& face, std::u16string_view text)
{
    // The next long text overwrites this member, which ends the life of the earlier reference.
    if (text.size() > kLongestCachedText)
        return m_longLine = m_shaper.shape(face, text);
    if (const VxGShapedLine* line = m_lines.fetch(Key<std::u16string_view>{&face, text}))
        return *line;
    VxGShapedLine line = m_shaper.shape(face, text);
    const size_t size = std::span(text).size_bytes() + std::span(line.glyphs).size_bytes();
    // Fetching gets by with a view, but the stored key needs its own copy, as the caller's
    // characters may go away.
    return m_lines.store({&face, std::u16string(text)}, std::move(line), size);
}

VxGOwnedPlatformFont VxGPlatformFontCreate(std::string_view name, float size, bool bold, bool italic)
{
    // A size that is NaN, infinite, zero or negative becomes 0, which gives the text no width
    // instead of spoiling later sums.
    const float usableSize = std::isfinite(size) && size > 0 ? size : 0;
    return VxGOwnedPlatformFont::adopted(new VxGPlatformFont{std::string(name), usableSize, bold, italic});
}

VxGPlatformFontRef VxGPlatformFontRetain(VxGPlatformFontRef font)
{
    if (font)
        ++font->references;
    return font;
}

void VxGPlatformFontRelease(VxGPlatformFontRef font)
{
    if (font && --font->references == 0)
        delete font;
}

const VxGTypeface* VxGPlatformFontGetTypeface(VxGPlatformFontRef font)
{
    if (!font)
        return nullptr;
    // The exchange marks the font as current while comparing its old generation. A search that
    // found nothing is remembered too, and not repeated until the fonts change.
    if (std::exchange(font->generation, currentGeneration) != currentGeneration)
        font->face = VxGFontSystem::current().catalog().find(font->name, font->bold, font->italic);
    return font->face;
}

float VxGPlatformFontGetSize(VxGPlatformFontRef font)
{
    return font ? font->size : 0;
}

VxGFontMetrics VxGPlatformFontGetMetrics(VxGPlatformFontRef font)
{
    const VxGTypeface* face = VxGPlatformFontGetTypeface(font);
    if (!face)
        return {};
    const VxGFontMetrics ems = VxGFontSystem::current().shaper().metrics(*face);
    return {ems.ascent * font->size, ems.descent * font->size, ems.leading * font->size, ems.xHeight * font->size};
}

VxGFontDescription VxGPlatformFontGetDescription(VxGPlatformFontRef font)
{
    const VxGFontDescription* description = VxGPlatformFontGetTypeface(font);
    return description ? *description : VxGFontDescription();
}

bool VxGPlatformFontGetFile(VxGPlatformFontRef font, std::string& path, int& index)
{
    // On failure the path and the index are left untouched.
    const VxGTypeface* face = VxGPlatformFontGetTypeface(font);
    if (!face || face->file.empty())
        return false;
    path = face->file;
    index = face->indexInFile;
    return true;
}

std::vector<std::string> VxGPlatformFontListNames()
{
    std::vector<std::string> names;
    for (const VxGTypeface& face : VxGFontSystem::current().catalog().faces())
        names.push_back(face.fullName);
    return names;
}

bool VxGPlatformFontAddFile(const std::string& path)
{
    if (!VxGTypefaceCatalog::holdsFonts(path))
        return false;
    if (std::ranges::find(addedFiles, path) == addedFiles.end())
        addedFiles.push_back(path);
    // Runs even for a file that was already listed, so the next use builds the catalog again.
    dropFontSystem();
    return true;
}

bool VxGPlatformFontRemoveFile(const std::string& path)
{
    if (std::erase(addedFiles, path) == 0)
        return false;
    dropFontSystem();
    return true;
}

void VxGFinalize()
{
    // Fonts that are still held stay usable: their next lookup makes a new system, without the
    // added files.
    addedFiles.clear();
    dropFontSystem();
}
