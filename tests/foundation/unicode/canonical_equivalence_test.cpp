// Every line of Unicode's own normalisation test file, through the normal forms and through the string queries.

#include <gtest/gtest.h>

#include <sstream>

#include "tests/support/files.h"
#include "tests/support/sample_strings.h"

namespace {

// Follows the order of the fields in the data file. The tests also rely on the compatibility forms
// coming last, as they compare with NFKC.
enum Column { Source, NFC, NFD, NFKC, NFKD, ColumnCount };

// Keeps the original line next to its parsed fields so that a failure can print it.
struct Sample {
    std::string line;
    std::array<std::u16string, ColumnCount> columns;
};

std::vector<Sample> readSamples()
{
    // Needs the bzip2 tool and the installed Unicode data at this path.
    std::istringstream file(runTool("bzip2 -dc /usr/share/unicode/NormalizationTest.txt.bz2"));
    std::vector<Sample> samples;
    for (std::string line; std::getline(file, line);) {
        // Skips comments and the headings of the parts, which start with @.
        if (line.empty() || line[0] == '#' || line[0] == '@')
            continue;
        Sample& sample = samples.emplace_back(Sample{line});
        char* cursor = line.data();
        for (std::u16string& column : sample.columns) {
            // A field is a run of hexadecimal code points separated by spaces and closed by a
            // semicolon. strtoul skips the space and moves the cursor past the digits, so after
            // the last number it rests on the semicolon. Every field needs that semicolon, or the
            // loop would not stop.
            while (*cursor != ';') {
                char16_t units[2];
                // Code points above FFFF take two units: 1D15E becomes D834 DD5E.
                const bool isPair = VxUnicodeCodepointToSurrogates(std::strtoul(cursor, &cursor, 16), units);
                column.append(units, isPair ? 2 : 1);
            }
            ++cursor;
        }
    }
    return samples;
}

const std::vector<Sample>& samples()
{
    // Parsed once, on first use, and shared by the tests.
    static const std::vector<Sample> all = readSamples();
    return all;
}

// A failed call gives a text of its own, so that it shows up as a mismatch and cannot pass for an
// empty result.
std::u16string normalized(decltype(VxStringNormalizedCopyNFC) normalize, std::u16string_view text)
{
    VxOwnedString copy;
    return normalize(stringOf(text), copy.out()) ? unitsOf(copy) : u"failed";
}

TEST(CanonicalEquivalence, NormalFormsConform)
{
    // An empty or cut-off sample list would let the loop below pass without checking much.
    ASSERT_GT(samples().size(), 18000u);
    for (const auto& [line, columns] : samples()) {
        for (int column = Source; column < ColumnCount; ++column) {
            // The first three columns are canonically equal, so they share one NFC. The last two
            // have already lost their compatibility differences, so even NFC turns them into the
            // NFKC column; the same goes for NFD and NFKD.
            ASSERT_EQ(normalized(VxStringNormalizedCopyNFC, columns[column]), columns[column < NFKC ? NFC : NFKC])
                << line;
            ASSERT_EQ(normalized(VxStringNormalizedCopyNFD, columns[column]), columns[column < NFKC ? NFD : NFKD])
                << line;
            ASSERT_EQ(normalized(VxStringNormalizedCopyNFKC, columns[column]), columns[NFKC]) << line;
            ASSERT_EQ(normalized(VxStringNormalizedCopyNFKD, columns[column]), columns[NFKD]) << line;
        }
    }
}

TEST(CanonicalEquivalence, UnlistedCharactersAreNormal)
{
    std::vector<bool> listed(kVxLastCodepoint + 1);
    for (const Sample& sample : samples()) {
        const VxTextView source(sample.columns[Source]);
        // Counts just the lines whose source is a single code point, one or two units long;
        // sequences say nothing about their members.
        if (source.length() == VxUnicodeCodepointWidth(source.codepointAt(0)))
            listed[source.codepointAt(0)] = true;
    }
    std::u16string others;
    for (char32_t codepoint = 0; codepoint <= kVxLastCodepoint; ++codepoint) {
        char16_t units[2];
        // The units are filled in while the arguments are evaluated, before append reads them. The
        // newline keeps neighbours from composing or being reordered, and keeps lone surrogates
        // from joining into pairs.
        if (!listed[codepoint])
            others.append(units, VxUnicodeCodepointToSurrogates(codepoint, units) ? 2 : 1) += u'\n';
    }
    // Compared as a plain truth value, since a failed EXPECT_EQ would try to print the whole text
    // of many thousand characters.
    for (const auto normalize :
         {VxStringNormalizedCopyNFC, VxStringNormalizedCopyNFD, VxStringNormalizedCopyNFKC, VxStringNormalizedCopyNFKD})
        EXPECT_TRUE(normalized(normalize, others) == others);
}

void expectAlike(const std::u16string& left, const std::u16string& right, VxStringOptions options)
{
    const VxOwnedString first = stringOf(left), second = stringOf(right);
    EXPECT_TRUE(VxStringIsEqualTo(first, second, options));
    EXPECT_EQ(VxStringHash(first, options), VxStringHash(second, options));

    // Puts left at offset 2, with a newline on either side so that the match has clear limits.
    const VxOwnedString text = stringOf(u"\u0416\n" + left + u"\n");
    VxRange found;
    uint32_t last = 0;
    EXPECT_TRUE(VxStringFirstIndexOf(text, second, 2, options, found.offset));
    EXPECT_TRUE(VxStringSharedPrefix(text, {2, UINT32_MAX}, second, options, found.length));
    // The search is for right but the length is that of left, because it counts units of the
    // searched text: a one-unit accented letter found by its two-unit form gives {2, 1}.
    EXPECT_EQ(found, (VxRange{2, uint32_t(left.size())}));
    // Searches back from the end; as there is one match, it has to be the one found from the
    // front.
    EXPECT_TRUE(VxStringLastIndexOf(text, second, UINT32_MAX, options, last));
    EXPECT_EQ(last, 2u);
}

TEST(CanonicalEquivalence, EqualTextsCompareHashAndSearchAlike)
{
    for (const auto& [line, columns] : samples()) {
        for (const VxStringOptions options : {VxStringOptions::Normalized, VxStringOptions::CaselessNormalized}) {
            expectAlike(columns[Source], columns[NFD], options);
            expectAlike(columns[NFD], columns[NFC], options);
            // Compatibility forms are compared just with each other, as they need not be
            // canonically equal to the source.
            expectAlike(columns[NFKC], columns[NFKD], options);
        }
        // The checks inside expectAlike don't stop the test, so this ends it at the first bad line
        // and prints that line.
        ASSERT_FALSE(HasFailure()) << line;
    }
}

} // namespace
