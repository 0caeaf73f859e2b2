/*
 * Answers a script's question about one Unicode property of one character, with the property given
 * by name. The character must be a single codepoint, and the name is looked up in a table that
 * gives the property's number. Where that number falls among the ranges of VxUnicodeProperty
 * decides which library query is made and whether the answer is a boolean, a value's name, a
 * number, a character or a string. A bad character or an unknown name throws its own error, while
 * an answer that could not be made comes out of its branch as null and is reported once, at the
 * end.
 */
#include "engine/core/util/c_strings.h"
#include "engine/exec/context.h"
#include "engine/exec/function_rows.h"
#include "engine/exec/strings/conversions.h"
#include "foundation/number.h"
#include "foundation/string.h"
#include "foundation/unicode/properties.h"

#include <algorithm>
#include <cmath>

namespace {

using enum VxUnicodeProperty;

// A property's name as scripts may write it, and the number by which the Unicode library is asked
// for it.
struct PropertyName {
    VxTextSpan name;
    VxUnicodeProperty property;
};

// Names are spelled with spaces, because findProperty turns underscores into spaces before it
// compares; a row spelled with an underscore would never match. Capitals make no difference. The
// order of the rows does not affect the kind of answer, which depends on the property's number
// alone.
constexpr PropertyName kPropertyNames[] = {
    {"Alphabetic", Alphabetic},
    {"ASCII Hex Digit", ASCIIHexDigit},
    {"Bidi Control", BidiControl},
    {"Bidi Mirrored", BidiMirrored},
    {"Dash", Dash},
    {"Default Ignorable Codepoint", DefaultIgnorableCodepoint},
    {"Deprecated", Deprecated},
    {"Diacritic", Diacritic},
    {"Extender", Extender},
    {"Full Composition Exclusion", FullCompositionExclusion},
    {"Grapheme Base", GraphemeBase},
    {"Grapheme Extend", GraphemeExtend},
    {"Grapheme Link", GraphemeLink},
    {"Hex Digit", HexDigit},
    {"Hyphen", Hyphen},
    {"ID Continue", IDContinue},
    {"ID Start", IDStart},
    {"IDS Binary Operator", IDSBinaryOperator},
    {"IDS Trinary Operator", IDSTrinaryOperator},
    {"Join Control", JoinControl},
    {"Logical Order Exception", LogicalOrderException},
    {"Lowercase", Lowercase},
    {"Math", Math},
    {"Noncharacter Codepoint", NoncharacterCodepoint},
    {"Quotation Mark", QuotationMark},
    {"Radical", Radical},
    {"Soft Dotted", SoftDotted},
    {"Terminal Punctuation", TerminalPunctuation},
    {"Unified Ideograph", UnifiedIdeograph},
    {"Uppercase", Uppercase},
    {"White Space", WhiteSpace},
    {"XID Continue", XIDContinue},
    {"XID Start", XIDStart},
    {"CASE SENSITIVE", CaseSensitive},
    {"STerm", STerm},
    {"Variation Selector", VariationSelector},
    {"NFD INERT", NFDInert},
    {"NFKD INERT", NFKDInert},
    {"NFC INERT", NFCInert},
    {"NFKC INERT", NFKCInert},
    {"SEGMENT STARTER", SegmentStarter},
    {"Pattern Syntax", PatternSyntax},
    {"Pattern White Space", PatternWhiteSpace},
    {"POSIX ALNUM", POSIXAlnum},
    {"POSIX BLANK", POSIXBlank},
    {"POSIX GRAPH", POSIXGraph},
    {"POSIX PRINT", POSIXPrint},
    {"POSIX HEX DIGIT", POSIXHexDigit},
    {"Cased", Cased},
    {"Case Ignorable", CaseIgnorable},
    {"Changes When Lowercased", ChangesWhenLowercased},
    {"Changes When Uppercased", ChangesWhenUppercased},
    {"Changes When Titlecased", ChangesWhenTitlecased},
    {"Changes When Casefolded", ChangesWhenCasefolded},
    {"Changes When Casemapped", ChangesWhenCasemapped},
    {"Changes When NFKC Casefolded", ChangesWhenNFKCCasefolded},
    {"Bidi Class", BidiClass},
    {"Block", Block},
    {"Canonical Combining Class", CanonicalCombiningClass},
    {"Decomposition Type", DecompositionType},
    {"East Asian Width", EastAsianWidth},
    {"General Category", GeneralCategory},
    {"Joining Group", JoiningGroup},
    {"Joining Type", JoiningType},
    {"Line Break", LineBreak},
    {"Numeric Type", NumericType},
    {"Script", Script},
    {"Hangul Syllable Type", HangulSyllableType},
    {"NFD Quick Check", NFDQuickCheck},
    {"NFKD Quick Check", NFKDQuickCheck},
    {"NFC Quick Check", NFCQuickCheck},
    {"NFKC Quick Check", NFKCQuickCheck},
    {"LEAD CANONICAL COMBINING CLASS", LeadCanonicalCombiningClass},
    {"TRAIL CANONICAL COMBINING CLASS", TrailCanonicalCombiningClass},
    {"Grapheme Cluster Break", GraphemeClusterBreak},
    {"Sentence Break", SentenceBreak},
    {"Word Break", WordBreak},
    {"Bidi Paired Bracket Type", BidiPairedBracketType},
    {"GENERAL CATEGORY MASK", GeneralCategoryMask},
    {"Numeric Value", NumericValue},
    {"Bidi Mirroring Glyph", BidiMirroringGlyph},
    {"Simple Case Folding", SimpleCaseFolding},
    {"Simple Lowercase Mapping", SimpleLowercaseMapping},
    {"Simple Titlecase Mapping", SimpleTitlecaseMapping},
    {"Simple Uppercase Mapping", SimpleUppercaseMapping},
    {"Bidi Paired Bracket", BidiPairedBracket},
    {"Age", Age},
    {"Case Folding", CaseFolding},
    {"ISO Comment", ISOComment},
    {"Lowercase Mapping", LowercaseMapping},
    {"Name", Name},
    {"Titlecase Mapping", TitlecaseMapping},
    {"Unicode 1 Name", Unicode1Name},
    {"Uppercase Mapping", UppercaseMapping},
};

// Finds the row for a name whatever its case, with "_" and space taken as equal: "White_Space" and
// "white space" both find "White Space". Other punctuation must match as written. The pointer is
// into the constant table, so it stays valid and nobody frees it; null means that no row matched.
const PropertyName* findProperty(VxStringRef name)
{
    std::string spaced = VxStringConvertToNative(name);
    std::replace(spaced.begin(), spaced.end(), '_', ' ');
    for (const PropertyName& row : kPropertyNames) {
        if (VxCStringIsEqualCaseless(spaced, row.name))
            return &row;
    }
    return nullptr;
}

// Gives the name of the property's value where the library has one, and otherwise the bare integer
// as a number, so a caller may get either a string or a number. Null means that the string or the
// number could not be made.
VxOwnedValue enumeratedValue(char32_t codepoint, VxUnicodeProperty property)
{
    const int32_t value = VxUnicodeGetIntProperty(codepoint, property);
    if (const char* name = VxUnicodeGetPropertyValueName(property, value))
        return VxStringFromNative(name);
    VxOwnedNumber number;
    return VxNumberCreateWithInteger(value, number.out()) ? number : nullptr;
}

// The library marks a codepoint without a numeric value by a special number. That is turned into
// NaN here, so that scripts don't take it for a real value: "½" gives 0.5, "A" gives NaN.
VxOwnedValue numericValue(char32_t codepoint)
{
    const double value = VxUnicodeGetNumericProperty(codepoint, NumericValue);
    VxOwnedNumber number;
    return VxNumberCreateWithReal(value == kVxUnicodeNoNumericValue ? NAN : value, number.out()) ? number : nullptr;
}

} // namespace

void VxStringsEvalCodepointProperty(VxExecutionContext& context, VxStringRef character, VxStringRef name,
                                    VxOwnedValue& result)
{
    // A character of several codepoints, such as a letter with a separate combining accent, is
    // refused, as properties belong to single codepoints. This check comes first, so a bad
    // character is the error reported even when the name is unknown too.
    const std::optional<char32_t> codepoint = VxStringsGetSingleCodepoint(character);
    if (!codepoint)
        return context.throwError(VxExecErrors::CodepointPropertyBadCharacter);
    const PropertyName* row = findProperty(name);
    if (row == nullptr)
        return context.throwError(VxExecErrors::CodepointPropertyUnknown);

    // The properties are numbered by the type of their values.
    const VxUnicodeProperty property = row->property;
    // The tests run upwards through the ranges, each relying on the ones before it to have taken
    // the lower numbers. BidiClass, NumericValue and Age are the borders, so a property added to
    // the enumeration must be numbered within the range of its value's type, or the wrong library
    // query is made for it.
    if (property < BidiClass) {
        // The two booleans are shared constants, so a reference is retained for `result` to own.
        result = VxRetained(VxUnicodeHasBinaryProperty(*codepoint, property) ? kVxTrue : kVxFalse);
    } else if (property < NumericValue) {
        result = enumeratedValue(*codepoint, property);
    } else if (property == NumericValue) {
        result = numericValue(*codepoint);
    } else if (property < Age) {
        VxOwnedString mapped;
        // The library gives the related character as a codepoint, which becomes a string of that
        // one character: 65 gives "A".
        VxStringsEvalNumToUnicodeChar(context, VxUnicodeGetCodepointProperty(*codepoint, property), mapped);
        result = mapped;
    } else {
        result = VxStringFromUTF16(VxUnicodeGetStringProperty(*codepoint, property));
    }
    // The one check for all branches: each leaves `result` null when its string or number could
    // not be made.
    if (!result)
        context.setError();
}

namespace VxParseErrors {
constexpr VxParseError CodepointPropertyArguments{545};
} // namespace VxParseErrors

namespace {

// Lists both errors that the function throws itself, beside the one for wrong arguments.
constexpr VxFunctionRow kFunctionRows[] = {
    function<VxStringsEvalCodepointProperty>(VxFunctionId::CodepointProperty, VxParseErrors::CodepointPropertyArguments,
                                             VxExecErrors::CodepointPropertyBadCharacter,
                                             VxExecErrors::CodepointPropertyUnknown),
};

} // namespace

VX_FUNCTION_HOME_ROWS(CodepointProperty, kFunctionRows);
