// Reads the "style" of a paragraph in a styled-text array.

#include "engine/core/util/color_text.h"
#include "engine/core/values/value_context.h"
#include "engine/objects/properties/value_types.h"
#include "engine/text/paragraph_attributes.h"
#include "engine/text/tab_lists.h"
#include "foundation/array.h"
#include "foundation/string.h"

#include <limits>

namespace {

// Turns the entries of a style array into paragraph attributes. StyleArray fetches a key, converts
// its value and returns an optional; setFromArray then passes what was given to assign or to a
// setter. A key that gives nothing is passed over, so an array with few keys changes an existing
// set of attributes rather than replacing it. The list settings depend on one another, so their
// calls have to stay in sequence.
constexpr VxExecEnumElement kListStyles[] = {
    {"", VxListStyle::None},
    {"disc", VxListStyle::Disc},
    {"circle", VxListStyle::Circle},
    {"square", VxListStyle::Square},
    {"decimal", VxListStyle::Decimal},
    {"lower latin", VxListStyle::LowerLatin},
    {"upper latin", VxListStyle::UpperLatin},
    {"lower roman", VxListStyle::LowerRoman},
    {"upper roman", VxListStyle::UpperRoman},
    {"skip", VxListStyle::Skip},
};

// Each reading gives nothing for a key that is missing or does not convert, and records no error.
class StyleArray {
public:
    explicit StyleArray(VxArrayRef array) : m_array(array) {}

    VxOwnedString text(VxNameRef key) const
    {
        VxValueRef value;
        VxOwnedString string;
        return VxArrayFetchValue(m_array, false, key, value) && m_context.convertToString(value, string) ? string
                                                                                                         : nullptr;
    }

    // Values beyond the range of Integer are brought to its nearest limit instead of wrapping: for
    // uint8_t, 300 becomes 255 and -5 becomes 0.
    template<typename Integer>
    std::optional<Integer> number(VxNameRef key) const
    {
        VxValueRef value;
        int32_t integer;
        if (!VxArrayFetchValue(m_array, false, key, value) || !m_context.convertToInteger(value, integer))
            return std::nullopt;
        using Limits = std::numeric_limits<Integer>;
        // The comparison is made in 64 bits because the upper limit of uint32_t does not fit in
        // the int32_t that was read.
        return Integer(std::clamp<int64_t>(integer, Limits::min(), Limits::max()));
    }

    std::optional<bool> truth(VxNameRef key) const
    {
        const VxOwnedString string = text(key);
        // Text other than the true string counts as false and is still a given value, so it
        // overwrites the attribute. Nothing is returned just when there is no text at all.
        return string ? std::optional(VxStringIsEqualTo(string, kVxTrueString, VxStringOptions::Caseless))
                      : std::nullopt;
    }

    std::optional<uint32_t> color(VxNameRef key) const
    {
        const VxOwnedString string = text(key);
        VxColor parsed;
        // Empty text, like text that is not a color, counts as not given, so the old color stays.
        if (VxStringIsEmpty(string) || !VxColorParse(string, parsed))
            return std::nullopt;
        // Just the red, green and blue parts go into the pixel value that is stored.
        return VxColorFromComponents(parsed.red, parsed.green, parsed.blue).pixel;
    }

    // The name is looked up in the type's table without regard to case, and the first match wins.
    // The value is cast unchecked, so Enum has to be the enumeration that the table describes. An
    // unknown name gives nothing.
    template<typename Enum>
    std::optional<Enum> element(VxNameRef key, const VxExecEnumTypeInfo& type) const
    {
        const VxOwnedString string = text(key);
        for (const VxExecEnumElement& candidate : type.elements) {
            // The string is null when the key is missing, so it is tested before the comparison.
            if (string && VxStringIsEqualToCString(string, candidate.name, VxStringOptions::Caseless))
                return Enum(candidate.value);
        }
        return std::nullopt;
    }

private:
    VxArrayRef m_array;
    VxValueContext m_context;
};

template<typename Value>
void assign(std::optional<Value>& attribute, std::optional<Value> given)
{
    // An array can set or change an attribute this way but cannot unset one.
    if (given)
        attribute = given;
}

} // namespace

const VxExecEnumTypeInfo kVxListStyleType{kListStyles};

// The order matters: a first indent wins over a list indent, and a list style is kept by a depth.
void VxParagraphAttributes::setFromArray(VxArrayRef array)
{
    const StyleArray style(array);
    assign(textAlign, style.element<VxTextAlign>(VxNAME("textAlign"), kVxTextAlignType));
    if (const auto given = style.element<VxListStyle>(VxNAME("listStyle"), kVxListStyleType))
        setListStyle(*given);
    // A negative depth arrives here as 0 because of the unsigned type. The result is dropped, so
    // the caller does not hear whether the depth was accepted.
    if (const auto given = style.number<uint32_t>(VxNAME("listDepth")))
        (void)setListDepth(*given);
    // Indents are held to 16 bits: 40000 is taken as 32767.
    if (const auto given = style.number<int16_t>(VxNAME("listIndent")))
        setListIndent(given);
    if (const auto given = style.number<int16_t>(VxNAME("firstIndent")))
        setFirstIndent(given);
    assign(leftIndent, style.number<int16_t>(VxNAME("leftIndent")));
    assign(rightIndent, style.number<int16_t>(VxNAME("rightIndent")));
    if (const auto given = style.number<int32_t>(VxNAME("spaceAbove")))
        setSpaceAbove(given);
    if (const auto given = style.number<int32_t>(VxNAME("spaceBelow")))
        setSpaceBelow(given);
    // The parser is handed tabStops itself to fill, and its result is ignored, so a list that does
    // not parse raises no error and the keys after it are still read.
    if (const VxOwnedString given = style.text(VxNAME("tabStops")))
        (void)VxTextParseTabList(given, VxTabListForm::Stops, tabStops);
    assign(backgroundColor, style.color(VxNAME("backgroundColor")));
    assign(borderWidth, style.number<uint8_t>(VxNAME("borderWidth")));
    assign(borderColor, style.color(VxNAME("borderColor")));
    assign(hGrid, style.truth(VxNAME("hGrid")));
    assign(vGrid, style.truth(VxNAME("vGrid")));
    assign(dontWrap, style.truth(VxNAME("dontWrap")));
    assign(padding, style.number<uint8_t>(VxNAME("padding")));
    if (const auto given = style.number<int32_t>(VxNAME("listIndex")))
        setListIndex(given);
}
