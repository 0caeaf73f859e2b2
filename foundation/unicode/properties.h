// Questions about single characters: Unicode properties and classes, and the pair tests
// that text layout needs.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/unicode/surrogates.h"

enum class VxUnicodeProperty : uint8_t {
    // Binary.
    Alphabetic = 0,
    ASCIIHexDigit = 1,
    BidiControl = 2,
    BidiMirrored = 3,
    Dash = 4,
    DefaultIgnorableCodepoint = 5,
    Deprecated = 6,
    Diacritic = 7,
    Extender = 8,
    FullCompositionExclusion = 9,
    GraphemeBase = 10,
    GraphemeExtend = 11,
    GraphemeLink = 12,
    HexDigit = 13,
    Hyphen = 14,
    IDContinue = 15,
    IDStart = 16,
    Ideographic = 17,
    IDSBinaryOperator = 18,
    IDSTrinaryOperator = 19,
    JoinControl = 20,
    LogicalOrderException = 21,
    Lowercase = 22,
    Math = 23,
    NoncharacterCodepoint = 24,
    QuotationMark = 25,
    Radical = 26,
    SoftDotted = 27,
    TerminalPunctuation = 28,
    UnifiedIdeograph = 29,
    Uppercase = 30,
    WhiteSpace = 31,
    XIDContinue = 32,
    XIDStart = 33,
    CaseSensitive = 34,
    STerm = 35,
    VariationSelector = 36,
    NFDInert = 37,
    NFKDInert = 38,
    NFCInert = 39,
    NFKCInert = 40,
    SegmentStarter = 41,
    PatternSyntax = 42,
    PatternWhiteSpace = 43,
    POSIXAlnum = 44,
    POSIXBlank = 45,
    POSIXGraph = 46,
    POSIXPrint = 47,
    POSIXHexDigit = 48,
    Cased = 49,
    CaseIgnorable = 50,
    ChangesWhenLowercased = 51,
    ChangesWhenUppercased = 52,
    ChangesWhenTitlecased = 53,
    ChangesWhenCasefolded = 54,
    ChangesWhenCasemapped = 55,
    ChangesWhenNFKCCasefolded = 56,
    // Enumerated.
    BidiClass = 57,
    Block = 58,
    CanonicalCombiningClass = 59,
    DecompositionType = 60,
    EastAsianWidth = 61,
    GeneralCategory = 62,
    JoiningGroup = 63,
    JoiningType = 64,
    LineBreak = 65,
    NumericType = 66,
    Script = 67,
    HangulSyllableType = 68,
    NFDQuickCheck = 69,
    NFKDQuickCheck = 70,
    NFCQuickCheck = 71,
    NFKCQuickCheck = 72,
    LeadCanonicalCombiningClass = 73,
    TrailCanonicalCombiningClass = 74,
    GraphemeClusterBreak = 75,
    SentenceBreak = 76,
    WordBreak = 77,
    BidiPairedBracketType = 78,
    GeneralCategoryMask = 79,
    // Numeric.
    NumericValue = 80,
    // Code point valued.
    BidiMirroringGlyph = 81,
    SimpleCaseFolding = 82,
    SimpleLowercaseMapping = 83,
    SimpleTitlecaseMapping = 84,
    SimpleUppercaseMapping = 85,
    BidiPairedBracket = 86,
    // String valued.
    Age = 87,
    CaseFolding = 88,
    ISOComment = 89,
    LowercaseMapping = 90,
    Name = 91,
    TitlecaseMapping = 92,
    Unicode1Name = 93,
    UppercaseMapping = 94,
};

// The numeric value of a character that has none.
constexpr double kVxUnicodeNoNumericValue = -123456789;
constexpr char32_t kVxUnicodeNoCodepoint = 0xFFFFFFFF;

bool VxUnicodeHasBinaryProperty(char32_t codepoint, VxUnicodeProperty property);
int32_t VxUnicodeGetIntProperty(char32_t codepoint, VxUnicodeProperty property);
// NaN for any property but NumericValue.
double VxUnicodeGetNumericProperty(char32_t codepoint, VxUnicodeProperty property);
// kVxUnicodeNoCodepoint for a property that is not code point valued.
char32_t VxUnicodeGetCodepointProperty(char32_t codepoint, VxUnicodeProperty property);
// Empty for Age, ISOComment, TitlecaseMapping and properties that are not string valued.
std::u16string VxUnicodeGetStringProperty(char32_t codepoint, VxUnicodeProperty property);
// The long name of a property's value, or null.
const char* VxUnicodeGetPropertyValueName(VxUnicodeProperty property, int32_t value);

// Fills one element for each unit; both halves of a surrogate pair get the pair's value. Element is
// bool (binary); uint8_t, uint16_t or uint32_t (enumerated); float or double (numeric); or char32_t.
// Stops with false at a value that does not fit.
template<typename Element>
[[nodiscard]] bool VxUnicodeGetPropertyForChars(const char16_t* units, uint32_t count, VxUnicodeProperty property,
                                                Element* values);

bool VxUnicodeIsAlphabetic(char32_t codepoint);
bool VxUnicodeIsWhitespace(char32_t codepoint);
bool VxUnicodeIsPunctuation(char32_t codepoint);
bool VxUnicodeIsDigit(char32_t codepoint);
bool VxUnicodeIsIdentifierStart(char32_t codepoint);
bool VxUnicodeIsIdentifierPart(char32_t codepoint);

// Judges by the pair alone: CR LF is two characters, a run of regional indicators is one, and so is an emoji sequence
// joined by U+200D.
bool VxUnicodeIsGraphemeClusterBoundary(char32_t before, char32_t after);

// Whether the pair joins only inside an emoji sequence: U+200D before a pictograph. Text then joins them only when the
// joiner follows a pictograph and its extending marks, and breaks between them otherwise.
bool VxUnicodeJoinsOnlyInEmojiSequence(char32_t before, char32_t after);
bool VxUnicodeIsGraphemeExtend(char32_t codepoint);
bool VxUnicodeIsExtendedPictographic(char32_t codepoint);

// Whether the character belongs to a script that is written without spaces between words.
bool VxUnicodeIsSpacelessScriptChar(char32_t codepoint);

constexpr uint8_t kVxUnicodeNoBreakBefore = 1 << 0;
constexpr uint8_t kVxUnicodeNoBreakAfter = 1 << 1;
// On which sides the character clings to its neighbour when lines are broken.
uint8_t VxUnicodeGetLineBreakClass(char32_t codepoint);
