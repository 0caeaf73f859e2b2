/*
 * Writes a PDF file page by page through a Cairo PDF surface. After create, a page runs from
 * beginPage to endPage, and anchors, links and bookmarks are taken only while it is open. Adding a
 * tag or asking for the Cairo context sets a flag, and endPage reads both flags to decide whether
 * the page needs a mark of its own. finish closes Cairo first and then corrects the file on disk,
 * because the cross-reference table is there only once Cairo has written it. A Cairo error stays
 * in the surface or context, so failed can be asked at any point.
 */
#include "platform/linux/pdf/pdf_document.h"

#include "platform/linux/pdf/pdf_attributes.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string_view>
#include <strings.h>

// Owns the Cairo objects of one file. Faces are kept by font file and face index; a null face
// records that the file gave none.
struct VxPdfDocument::Surface {
    cairo_surface_t* surface = nullptr;
    cairo_t* cairo = nullptr;
    std::map<std::pair<std::string, int>, cairo_font_face_t*> faces;

    ~Surface()
    {
        // finish destroys the context and the surface itself and sets both to null, so this must
        // cope with null. The faces are left for this destructor in either case.
        if (cairo)
            cairo_destroy(cairo);
        if (surface)
            cairo_surface_destroy(surface);
        for (const auto& [file, face] : faces)
            cairo_font_face_destroy(face);
    }
};

namespace {

constexpr std::pair<const char*, cairo_pdf_metadata_t> kInformation[] = {
    {"Title", CAIRO_PDF_METADATA_TITLE},     {"Author", CAIRO_PDF_METADATA_AUTHOR},
    {"Subject", CAIRO_PDF_METADATA_SUBJECT}, {"Keywords", CAIRO_PDF_METADATA_KEYWORDS},
    {"Creator", CAIRO_PDF_METADATA_CREATOR},
};

// Without an exponent, which the attribute syntax does not read.
std::string number(double value)
{
    char text[64];
    // Three decimals: 12.5 becomes "12.500", and 0.00001 becomes "0.000".
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

// The PDF writer reserves an object for the structure of tagged pages but, once links are placed, never writes it:
// its cross-reference entry points into another object and readers call the file damaged. Such entries are made
// free. Entries have a fixed width, so nothing else in the file moves.
bool repairCrossReferences(const std::string& path)
{
    FILE* file = std::fopen(path.c_str(), "r+b");
    if (file == nullptr)
        return false;
    bool repaired = true;
    // The "startxref" keyword stands near the end of a PDF, so the last 1024 bytes are enough. A
    // shorter file is read from its start.
    std::string tail(1024, '\0');
    std::fseek(file, 0, SEEK_END);
    const long size = std::ftell(file);
    const long tailStart = std::max(0L, size - static_cast<long>(tail.size()));
    std::fseek(file, tailStart, SEEK_SET);
    tail.resize(std::fread(tail.data(), 1, tail.size(), file));
    const size_t marker = tail.rfind("startxref");
    // Nine is the length of "startxref"; strtol skips the line break after it and reads the
    // table's offset. Without the keyword the offset is -1, the walk below is skipped and the file
    // counts as good.
    const long table = marker == std::string::npos ? -1 : std::strtol(tail.c_str() + marker + 9, nullptr, 10);
    char header[64] = {};
    uint32_t first = 0, count = 0;
    if (table > 0 && std::fseek(file, table, SEEK_SET) == 0 && std::fgets(header, sizeof header, file) &&
        std::string_view(header).starts_with("xref") && std::fscanf(file, "%u %u", &first, &count) == 2) {
        // To the first entry, past the end of the subsection's line.
        int c;
        while ((c = std::fgetc(file)) != EOF && c != '\n') {
        }
        // Entries follow one another from here at 20 bytes apiece, so entry 3 begins 60 bytes
        // further on.
        const long entries = std::ftell(file);
        for (uint32_t index = 0; index < count; ++index) {
            char entry[21] = {};
            std::fseek(file, entries + 20L * index, SEEK_SET);
            if (std::fread(entry, 1, 20, file) != 20)
                break;
            // An entry is ten digits, a space, five digits, a space and a letter, which puts the
            // letter at index 17. Entries not marked 'n' point at no object and are left alone.
            if (entry[17] != 'n')
                continue;
            const long offset = std::strtol(entry, nullptr, 10);
            // One byte more than is read, so the text stays terminated even for a full read.
            char start[32] = {};
            std::fseek(file, offset, SEEK_SET);
            std::ignore = std::fread(start, 1, sizeof start - 1, file);
            // The object at the offset must carry the entry's own number. With first 0 and index 7
            // the text there has to begin with "7 0 obj"; "17 0 obj" does not match.
            const std::string expected = std::to_string(first + index) + " 0 obj";
            if (std::string_view(start).starts_with(expected))
                continue;
            // The check moved the file position, and C wants a seek between reading and writing
            // the same stream. Writing 18 bytes leaves the entry's two-byte line end in place.
            std::fseek(file, entries + 20L * index, SEEK_SET);
            repaired = std::fwrite("0000000000 00001 f", 1, 18, file) == 18 && repaired;
        }
    }
    // Closing flushes what was written, so an error there also means the repair did not reach the
    // file.
    return std::fclose(file) == 0 && repaired;
}

} // namespace

// Defined here because the header only declares Surface, and the unique_ptr needs the complete
// type to delete it.
VxPdfDocument::~VxPdfDocument() = default;

std::unique_ptr<VxPdfDocument> VxPdfDocument::create(const std::string& path, const std::string& title,
                                                     const Options& options)
{
    if (path.empty())
        return nullptr;
    std::unique_ptr<VxPdfDocument> document(new VxPdfDocument);
    document->m_path = path;
    document->m_surface = std::make_unique<Surface>();
    Surface& surface = *document->m_surface;
    surface.surface = cairo_pdf_surface_create(path.c_str(), 612, 792);
    // Cairo reports errors through the object's status, not through null. On an early return the
    // document's destructor frees what was made so far.
    if (cairo_surface_status(surface.surface) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    surface.cairo = cairo_create(surface.surface);
    if (cairo_status(surface.cairo) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    if (!title.empty())
        cairo_pdf_surface_set_metadata(surface.surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
    // Applied after the title argument, so a "Title" option replaces it, and the later of two
    // equal keys wins. Case does not matter: "author" sets Author.
    for (const auto& [key, value] : options)
        for (const auto& [name, field] : kInformation)
            if (strcasecmp(key.c_str(), name) == 0)
                cairo_pdf_surface_set_metadata(surface.surface, field, value.c_str());
    return document;
}

bool VxPdfDocument::failed() const
{
    // The surface is null after finish, so a finished document counts as failed and takes no more
    // calls.
    return !m_surface || cairo_surface_status(m_surface->surface) != CAIRO_STATUS_SUCCESS ||
           cairo_status(m_surface->cairo) != CAIRO_STATUS_SUCCESS;
}

bool VxPdfDocument::beginPage(double width, double height)
{
    if (failed() || width <= 0 || height <= 0)
        return false;
    // Cairo wants the size set before anything is drawn on the page, so this comes ahead of all
    // content.
    cairo_pdf_surface_set_size(m_surface->surface, width, height);
    m_pageOpen = true;
    return !failed();
}

bool VxPdfDocument::endPage()
{
    if (!m_pageOpen || failed())
        return false;
    // The writer keeps the named places and links of a page only when something is drawn on it. A page that has
    // them and nothing else gets a speck that shows on no white page.
    if (m_pageTagged && !m_pageDrawn) {
        cairo_t* cairo = m_surface->cairo;
        cairo_save(cairo);
        cairo_identity_matrix(cairo);
        cairo_reset_clip(cairo);
        cairo_set_source_rgba(cairo, 1, 1, 1, 1.0 / 255);
        cairo_rectangle(cairo, 0, 0, 1, 1);
        cairo_fill(cairo);
        cairo_restore(cairo);
    }
    m_pageTagged = m_pageDrawn = false;
    cairo_show_page(m_surface->cairo);
    m_pageOpen = false;
    return !failed();
}

cairo_t* VxPdfDocument::getCairo()
{
    m_pageDrawn = true;
    return m_surface ? m_surface->cairo : nullptr;
}

cairo_font_face_t* VxPdfDocument::getFontFace(const std::string& file, int index)
{
    if (!m_surface)
        return nullptr;
    // The null goes into the map before the face is made, so a font that fails is remembered and
    // not tried again.
    auto [place, isNew] = m_surface->faces.try_emplace({file, index}, nullptr);
    if (isNew) {
        FcPattern* pattern = FcPatternCreate();
        if (pattern && FcPatternAddString(pattern, FC_FILE, reinterpret_cast<const FcChar8*>(file.c_str())) &&
            FcPatternAddInteger(pattern, FC_INDEX, index))
            place->second = cairo_ft_font_face_create_for_pattern(pattern);
        if (pattern)
            FcPatternDestroy(pattern);
        // Cairo may return a face that holds an error. It is turned into null, so callers have one
        // case to test.
        if (place->second && cairo_font_face_status(place->second) != CAIRO_STATUS_SUCCESS) {
            cairo_font_face_destroy(place->second);
            place->second = nullptr;
        }
    }
    return place->second;
}

bool VxPdfDocument::addAnchor(const std::string& name, double x, double y)
{
    if (!m_pageOpen || failed())
        return false;
    // The name gets the same encoding that addLink gives an anchor target. The two must stay
    // alike, or links would not find their places.
    const std::string attributes = "name='" + VxPdfQuoteAttribute(VxPdfEncodeTarget(name, VxPdfTargetKind::Name)) +
                                   "' x=" + number(x) + " y=" + number(y);
    m_pageTagged = true;
    // Uses the context directly: getCairo would mark the page as drawn, and endPage would then
    // leave out the speck that keeps this tag.
    cairo_tag_begin(m_surface->cairo, CAIRO_TAG_DEST, attributes.c_str());
    cairo_tag_end(m_surface->cairo, CAIRO_TAG_DEST);
    return !failed();
}

bool VxPdfDocument::addLink(const std::string& target, const VxPdfArea& area, int32_t type)
{
    if (!m_pageOpen || failed())
        return false;
    const bool isUrl = type == 2 || (type == 0 && VxPdfTargetHasScheme(target));
    const std::string encoded = VxPdfEncodeTarget(target, isUrl ? VxPdfTargetKind::Url : VxPdfTargetKind::Name);
    // Cairo wants x, y, width and height. An area with edges 10, 20, 110, 50 gives rect=[10.000
    // 20.000 100.000 30.000].
    const std::string attributes = std::string(isUrl ? "uri='" : "dest='") + VxPdfQuoteAttribute(encoded) + "' rect=[" +
                                   number(area.left) + " " + number(area.top) + " " + number(area.width()) + " " +
                                   number(area.height()) + "]";
    m_pageTagged = true;
    cairo_tag_begin(m_surface->cairo, CAIRO_TAG_LINK, attributes.c_str());
    cairo_tag_end(m_surface->cairo, CAIRO_TAG_LINK);
    return !failed();
}

bool VxPdfDocument::addBookmark(const std::string& title, double x, double y, uint32_t depth, bool closed)
{
    if (!m_pageOpen || failed())
        return false;
    // An entry goes beneath the latest one of the depth above; with none there, it goes as deep as there are.
    const size_t level = std::min<size_t>(depth, m_outline.size());
    const int parent = level == 0 ? CAIRO_PDF_OUTLINE_ROOT : m_outline[level - 1];
    // The entry goes to a place of its own on the page.
    const std::string place = "outline " + std::to_string(m_outlineCount++);
    if (!addAnchor(place, x, y))
        return false;
    const std::string attributes = "dest='" + VxPdfEncodeTarget(place, VxPdfTargetKind::Name) + "'";
    const int id = cairo_pdf_surface_add_outline(m_surface->surface, parent, title.c_str(), attributes.c_str(),
                                                 closed ? cairo_pdf_outline_flags_t{} : CAIRO_PDF_OUTLINE_FLAG_OPEN);
    // Deeper entries belong to an earlier branch and are dropped. After entries at depths 0, 1 and
    // 2, a new one at depth 0 leaves just itself as a possible parent.
    m_outline.resize(level);
    m_outline.push_back(id);
    return !failed();
}

bool VxPdfDocument::finish()
{
    if (!m_surface)
        return false;
    if (m_pageOpen)
        std::ignore = endPage();
    // Read while the context still exists, since failed looks at both objects. It also covers a
    // failure while ending the open page.
    const bool wasFine = !failed();
    cairo_destroy(m_surface->cairo);
    m_surface->cairo = nullptr;
    cairo_surface_finish(m_surface->surface);
    // Finishing writes out the rest of the file, so the status has to be read after it and before
    // the surface is destroyed.
    const bool finished = cairo_surface_status(m_surface->surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(m_surface->surface);
    m_surface->surface = nullptr;
    m_surface.reset();
    return wasFine && finished && repairCrossReferences(m_path);
}

void VxPdfDocument::discard()
{
    // Closes the file before it is removed. After an earlier finish this call returns at once and
    // only the removal is left.
    std::ignore = finish();
    std::remove(m_path.c_str());
}
