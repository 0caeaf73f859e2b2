// A PDF file being written: pages, what is drawn on them, and the named places, links and outline entries that
// readers follow. Coordinates are points from the top left of the page.

#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

typedef struct _cairo cairo_t;
typedef struct _cairo_font_face cairo_font_face_t;

// Left, top, right, bottom, in points.
struct VxPdfArea {
    double left = 0, top = 0, right = 0, bottom = 0;

    double width() const { return right - left; }
    double height() const { return bottom - top; }
};

class VxPdfDocument {
public:
    using Options = std::vector<std::pair<std::string, std::string>>;

    ~VxPdfDocument();
    VxPdfDocument(const VxPdfDocument&) = delete;
    VxPdfDocument& operator=(const VxPdfDocument&) = delete;

    // Null when the file cannot be made. The options that name document information (Title, Author, Subject,
    // Keywords, Creator) are written into it; the others are ignored.
    static std::unique_ptr<VxPdfDocument> create(const std::string& path, const std::string& title,
                                                 const Options& options);

    bool failed() const;
    bool isPageOpen() const { return m_pageOpen; }
    [[nodiscard]] bool beginPage(double width, double height);
    [[nodiscard]] bool endPage();
    [[nodiscard]] bool addAnchor(const std::string& name, double x, double y);
    // Link type 1 goes to an anchor, 2 to a URL; 0 is a URL when the target has a scheme, else an anchor.
    [[nodiscard]] bool addLink(const std::string& target, const VxPdfArea& area, int32_t type);
    [[nodiscard]] bool addBookmark(const std::string& title, double x, double y, uint32_t depth, bool closed);
    // What card areas are drawn with, while a page is open. Asking for it counts as drawing on the page.
    cairo_t* getCairo();
    // A face of a font file, kept until the file is written. Null when the file holds no such face.
    cairo_font_face_t* getFontFace(const std::string& file, int index);
    // Writes out the file. False when anything failed on the way.
    [[nodiscard]] bool finish();
    // Drops the file.
    void discard();

private:
    struct Surface;
    VxPdfDocument() = default;

    std::unique_ptr<Surface> m_surface;
    std::string m_path;
    bool m_pageOpen = false;
    bool m_pageTagged = false; // Has named places or links.
    bool m_pageDrawn = false;
    // The outline entry last made at each depth, for the entries beneath it.
    std::vector<int> m_outline;
    uint32_t m_outlineCount = 0;
};
