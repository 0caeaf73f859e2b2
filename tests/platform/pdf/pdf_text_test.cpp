/*
 * Checks the text helpers behind PDF output: quoting attributes, encoding link targets, telling
 * URLs from anchors, and matching the bytes of a text with its glyphs. The tests compare returned
 * values with expected ones, mostly from tables, and share no state.
 */
#include "platform/linux/pdf/glyph_clusters.h"
#include "platform/linux/pdf/pdf_attributes.h"

#include <gtest/gtest.h>

namespace {

TEST(PdfAttributes, EscapeQuotesAndBackslashes)
{
    // Without the C++ escapes, a'b\c becomes a\'b\\c.
    EXPECT_EQ(VxPdfQuoteAttribute("a'b\\c"), "a\\'b\\\\c");
    EXPECT_EQ(VxPdfQuoteAttribute("plain"), "plain");
}

TEST(PdfAttributes, EncodeWhatWouldBreakTheFileOrMissItsPlace)
{
    using Kind = VxPdfTargetKind;
    // A name keeps its spaces, while a URL has them encoded. A URL keeps its "%", since "%7E" is
    // encoded already and would otherwise change its meaning. Bytes outside ASCII are encoded one
    // by one, so "é" gives two codes.
    const struct {
        const char* text;
        Kind kind;
        const char* encoded;
    } cases[] = {
        {"chapter 2", Kind::Name, "chapter 2"},
        {"a(b)c\\d", Kind::Name, "a%28b%29c%5Cd"},
        // A name's own "%" is encoded too, so that "%28" and "(" stay two names.
        {"50%28", Kind::Name, "50%2528"},
        {"caf\xC3\xA9\n", Kind::Name, "caf%C3%A9%0A"},
        {"https://example.com/a b(c)\\", Kind::Url, "https://example.com/a%20b%28c%29%5C"},
        {"https://example.com/%7Ehome?q='x'", Kind::Url, "https://example.com/%7Ehome?q='x'"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VxPdfEncodeTarget(c.text, c.kind), c.encoded) << c.text;
}

TEST(PdfAttributes, TellUrlsFromAnchors)
{
    EXPECT_TRUE(VxPdfTargetHasScheme("https://example.com"));
    EXPECT_TRUE(VxPdfTargetHasScheme("mailto:someone@example.com"));
    // Digits, "+", "-" and "." may follow the first letter of a scheme. The refused texts below
    // have no colon, nothing before it, a digit first, or a space.
    EXPECT_TRUE(VxPdfTargetHasScheme("x-my.app+1:thing"));
    EXPECT_FALSE(VxPdfTargetHasScheme("chapter 2"));
    EXPECT_FALSE(VxPdfTargetHasScheme(":start"));
    EXPECT_FALSE(VxPdfTargetHasScheme("1abc:def"));
    EXPECT_FALSE(VxPdfTargetHasScheme("a b:c"));
}

struct ClusterCase {
    const char* name;
    // Bytes with the same entry belong to one cluster.
    std::vector<uint32_t> firstGlyphs; // For each byte.
    uint32_t glyphCount;
    std::vector<std::pair<uint32_t, uint32_t>> clusters; // Bytes and glyphs; none when refused.
    bool backward;
};

TEST(PdfGlyphClusters, GroupBytesWithTheGlyphsThatShowThem)
{
    // A cluster's glyphs reach up to the first glyph of its neighbour, or to the end of the run:
    // {0, 2} with 3 glyphs gives the first byte glyphs 0 and 1, and the second byte glyph 2.
    // Entries must keep rising or keep falling, and stay below the glyph count.
    const ClusterCase cases[] = {
        {"one glyph a byte", {0, 1, 2}, 3, {{1, 1}, {1, 1}, {1, 1}}, false},
        // "é" in two bytes, or "f" and "i" as one ligature, then "x".
        {"bytes that share a glyph", {0, 0, 1}, 2, {{2, 1}, {1, 1}}, false},
        // One character shown by a base glyph and a mark.
        {"two glyphs for a character", {0, 2}, 3, {{1, 2}, {1, 1}}, false},
        {"right to left", {2, 1, 0}, 3, {{1, 1}, {1, 1}, {1, 1}}, true},
        {"out of order", {0, 2, 1}, 3, {}, false},
        {"a glyph past the run", {0, 3}, 3, {}, false},
    };
    for (const ClusterCase& c : cases) {
        bool backward = false;
        std::vector<std::pair<uint32_t, uint32_t>> found;
        for (const VxGlyphCluster& cluster : VxGlyphClustersOf(c.firstGlyphs, c.glyphCount, backward))
            found.emplace_back(cluster.bytes, cluster.glyphs);
        EXPECT_EQ(found, c.clusters) << c.name;
        // A refused run has no clusters, and its direction is left unchecked.
        if (!c.clusters.empty()) {
            EXPECT_EQ(backward, c.backward) << c.name;
        }
    }
}

} // namespace
