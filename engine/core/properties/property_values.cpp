/*
 * Writes C++ values into a VxExecValue and reads them back out, with lists, sets and point lists
 * travelling as delimited text. Formatters return nothing and report no error, so a value with no
 * text of its own becomes empty text. Parsers let the context convert the script value first, then
 * split or range-check what came out, and answer false as soon as a step fails. Sets and number
 * lists are both parsed on top of the string list parser, while the list and point formatters
 * share one joining helper. A caller must test the returned bool before using the result, which a
 * failed parse may already have partly written.
 */
#include "engine/core/properties/property_values.h"

#include "engine/core/properties/property_errors.h"
#include "engine/core/util/color.h"
#include "engine/core/util/number_text.h"
#include "engine/core/util/point_list.h"
#include "engine/core/util/text_splitting.h"
#include "engine/core/values/value_context.h"
#include "foundation/string.h"

#include <algorithm>
#include <utility>

namespace VxExecErrors {
// Raised when splitting fails, for sets and number lists as well as string lists, since they all
// go through the same string list parser.
constexpr VxExecError PropertyListTooLarge{849};
constexpr VxExecError PropertyNotTwoIntegers{853};
constexpr VxExecError PropertyNotFourIntegers{854};
} // namespace VxExecErrors

namespace {

// Hands the condition back so that a check can sit inside a larger && or return expression. The
// condition is an argument, so any output it writes is already written when the error is thrown.
bool require(VxValueContext& context, bool holds, VxExecError code)
{
    if (!holds)
        context.throwError(code);
    return holds;
}

// Wide is the type the conversion works in and Narrow the one the accessor takes. Going through
// the wider type keeps an oversized number intact long enough to be refused.
template<typename Wide, typename Narrow>
bool parseNarrow(VxValueContext& context, const VxExecValue& value, Narrow& result)
{
    Wide number = 0;
    // A computed number, as most values given to these properties are, is rounded as the conversion would round it.
    if (value.kind() != VxExecValueKind::Double) {
        if (!context.convertExecValue(value, number))
            return false;
    } else if constexpr (std::is_signed_v<Wide>) {
        number = VxValueContext::integerOf(value.asDouble());
    } else {
        number = VxValueContext::unsignedIntegerOf(value.asDouble());
    }
    // Written before the check, so a refused number still leaves its truncated form behind: 300
    // for a uint8_t stores 44 and answers false.
    result = static_cast<Narrow>(number);
    // The test must look at the wide number, because the narrowed one is in range by definition.
    return require(context, std::in_range<Narrow>(number), VxExecErrors::PropertyOutOfRange);
}

// `append` writes one element. The result is empty when memory runs out.
template<typename Element, typename Append>
void join(const std::vector<Element>& list, char delimiter, VxExecValue& result, Append append)
{
    VxOwnedString text;
    bool joined = VxStringCreateMutable(0, text.out());
    // Stops at the first append that fails; the partial text is then dropped, not returned.
    for (size_t index = 0; joined && index < list.size(); ++index)
        joined = (index == 0 || VxStringAppendNativeChar(text, delimiter)) && append(text, list[index]);
    result.setString(joined && VxStringMakeImmutable(text) ? text : VxRetained(kVxEmptyString));
}

// An empty piece is zero, but a delimiter at the end adds none.
template<typename Number, typename Convert>
bool parseNumbers(VxValueContext& context, const VxExecListTypeInfo& type, VxExecValue& value,
                  std::vector<Number>& list, Convert convert)
{
    std::vector<VxOwnedString> pieces;
    // The pieces are strings, which selects the string overload and not the number overloads that
    // call this helper.
    if (!VxExecParseList(context, type, value, pieces))
        return false;
    // Only one trailing piece is dropped: "1,2," gives 1 and 2, while "1,," gives 1 and 0.
    if (!pieces.empty() && VxStringIsEmpty(pieces.back()))
        pieces.pop_back();
    for (const VxOwnedString& piece : pieces) {
        // The new element starts at zero, which is what an empty piece keeps because convert is
        // not called for it. Elements are appended to whatever the list already holds, and a piece
        // that fails leaves its element at the end.
        Number& number = list.emplace_back();
        if (!require(context, VxStringIsEmpty(piece) || convert(piece, number), VxExecErrors::PropertyOutOfRange))
            return false;
    }
    return true;
}

} // namespace

void VxPropertyFormat(VxValueContext&, bool value, VxExecValue& result)
{
    result.setBool(value);
}

void VxPropertyFormat(VxValueContext&, int32_t value, VxExecValue& result)
{
    result.setInt(value);
}

void VxPropertyFormat(VxValueContext&, uint32_t value, VxExecValue& result)
{
    result.setUInt(value);
}

void VxPropertyFormat(VxValueContext&, double value, VxExecValue& result)
{
    result.setDouble(value);
}

// The "mixed" of a VxMixed value also arrives through this overload.
void VxPropertyFormat(VxValueContext&, const char* value, VxExecValue& result)
{
    result.setString(VxStringFromNative(value ? value : ""));
}

void VxPropertyFormat(VxValueContext&, VxValueRef value, VxExecValue& result)
{
    result.setValueRef(value ? value : kVxEmptyString);
}

void VxPropertyFormat(VxValueContext&, const VxPoint& value, VxExecValue& result)
{
    result.setPoint(value);
}

void VxPropertyFormat(VxValueContext&, const VxRectangle& value, VxExecValue& result)
{
    result.setRectangle(value);
}

void VxPropertyFormat(VxValueContext&, const VxColor& value, VxExecValue& result)
{
    result.setColor(value);
}

void VxPropertyFormat(VxValueContext&, const VxExecValue& value, VxExecValue& result)
{
    result = value;
}

void VxPropertyFormat(VxValueContext&, const std::array<int16_t, 2>& value, VxExecValue& result)
{
    result.setString(VxStringFormatted("%d,%d", value[0], value[1]));
}

void VxPropertyFormat(VxValueContext&, const std::array<int16_t, 4>& value, VxExecValue& result)
{
    result.setString(VxStringFormatted("%d,%d,%d,%d", value[0], value[1], value[2], value[3]));
}

void VxPropertyFormat(VxValueContext&, const std::vector<VxPoint>& value, VxExecValue& result)
{
    join(value, '\n', result, [](VxStringRef text, VxPoint point) {
        // A break writes nothing itself, but the delimiters around it remain, so it shows as an
        // empty line: 1,2 then a break then 3,4 gives "1,2", "", "3,4" on three lines.
        const bool isBreak = point.x == kVxPointBreak.x || point.y == kVxPointBreak.y;
        return isBreak || VxStringAppendFormat(text, "%d,%d", point.x, point.y);
    });
}

bool VxPropertyParse(VxValueContext& context, VxExecValue& value, uint8_t& result)
{
    return parseNarrow<uint32_t>(context, value, result);
}

bool VxPropertyParse(VxValueContext& context, VxExecValue& value, int16_t& result)
{
    return parseNarrow<int32_t>(context, value, result);
}

bool VxPropertyParse(VxValueContext& context, VxExecValue& value, uint16_t& result)
{
    return parseNarrow<uint32_t>(context, value, result);
}

bool VxPropertyParse(VxValueContext&, VxExecValue& value, VxExecValue& result)
{
    // Moves the value out, so the caller must not rely on its contents afterwards.
    result = std::move(value);
    return true;
}

bool VxPropertyParse(VxValueContext& context, VxExecValue& value, std::array<int16_t, 2>& result)
{
    VxOwnedString text;
    VxPoint point{};
    // The text is read into a local point first, so the result stays untouched on failure.
    if (!context.convertExecValue(value, text) ||
        !require(context, VxUtilStringToPoint(text, point), VxExecErrors::PropertyNotTwoIntegers))
        return false;
    result = {point.x, point.y};
    return true;
}

bool VxPropertyParse(VxValueContext& context, VxExecValue& value, std::array<int16_t, 4>& result)
{
    VxOwnedString text;
    // Unlike the pair above, this reads straight into the elements of the result.
    return context.convertExecValue(value, text) &&
           require(context, VxUtilStringToRect(text, result[0], result[1], result[2], result[3]),
                   VxExecErrors::PropertyNotFourIntegers);
}

bool VxPropertyParse(VxValueContext& context, VxExecValue& value, std::vector<VxPoint>& result)
{
    VxOwnedString text;
    if (!context.convertExecValue(value, text))
        return false;
    // Nothing is checked after this call, so only the conversion to text can make this parse fail.
    VxUtilPointsFromString(text, result);
    return true;
}

void VxExecFormatEnum(const VxExecEnumTypeInfo& type, int32_t value, VxExecValue& result)
{
    // The first element with the value wins if several share it.
    const auto element = std::ranges::find(type.elements, value, &VxExecEnumElement::value);
    result.setString(VxStringFromNative(element == type.elements.end() ? "" : element->name));
}

void VxExecFormatSet(const VxExecSetTypeInfo& type, uint32_t bits, VxExecValue& result)
{
    std::string names;
    // Names come out in the order of the type's elements, not of their bit numbers, and a bit that
    // no element has is left out. With a at bit 2 and b at bit 0, bits of 5 give "a,b".
    for (const VxExecSetElement& element : type.elements) {
        if (bits & (1u << element.bit))
            names.append(names.empty() ? "" : ",").append(element.name);
    }
    result.setString(VxStringFromNative(names));
}

bool VxExecParseSet(VxValueContext& context, const VxExecSetTypeInfo& type, VxExecValue& value, uint32_t& bits)
{
    std::vector<VxOwnedString> names;
    if (!VxExecParseList(context, kVxItems, value, names))
        return false;
    // Cleared only once the list has parsed, so a failure leaves the caller's bits as they were,
    // and an empty value gives the empty set.
    bits = 0;
    for (const VxOwnedString& name : names) {
        const auto element = std::ranges::find_if(type.elements, [&](const VxExecSetElement& candidate) {
            return VxStringIsEqualToCString(name, candidate.name, VxStringOptions::Exact);
        });
        // A name that no element has is skipped without an error, and a repeated name changes
        // nothing.
        if (element != type.elements.end())
            bits |= 1u << element->bit;
    }
    return true;
}

void VxExecFormatList(const VxExecListTypeInfo& type, const std::vector<VxOwnedString>& list, VxExecValue& result)
{
    join(list, type.delimiter, result, VxStringAppend);
}

void VxExecFormatList(const VxExecListTypeInfo& type, const std::vector<uint32_t>& list, VxExecValue& result)
{
    join(list, type.delimiter, result,
         [](VxStringRef text, uint32_t number) { return VxStringAppendFormat(text, "%u", number); });
}

void VxExecFormatList(const VxExecListTypeInfo& type, const std::vector<double>& list, VxExecValue& result)
{
    // With %f a number gets six decimals, so 0.5 is written as 0.500000 and smaller digits are
    // lost.
    join(list, type.delimiter, result,
         [](VxStringRef text, double number) { return VxStringAppendFormat(text, "%f", number); });
}

bool VxExecParseList(VxValueContext& context, const VxExecListTypeInfo& type, VxExecValue& value,
                     std::vector<VxOwnedString>& list)
{
    VxOwnedString text;
    if (!context.convertExecValue(value, text))
        return false;
    // Empty text succeeds without a split, leaving the list as the caller passed it, so it has to
    // start out empty to mean no elements.
    return VxStringIsEmpty(text) ||
           require(context, VxStringsSplitAtChar(text, type.delimiter, list), VxExecErrors::PropertyListTooLarge);
}

bool VxExecParseList(VxValueContext& context, const VxExecListTypeInfo& type, VxExecValue& value,
                     std::vector<uint32_t>& list)
{
    return parseNumbers(context, type, value, list, [](VxStringRef piece, uint32_t& number) {
        int32_t integer = 0;
        const bool converted = VxUtilStringToInt32(piece, integer);
        // The piece is read as signed and then reinterpreted, so -1 is stored as 4294967295.
        number = static_cast<uint32_t>(integer);
        return converted;
    });
}

bool VxExecParseList(VxValueContext& context, const VxExecListTypeInfo& type, VxExecValue& value,
                     std::vector<double>& list)
{
    return parseNumbers(context, type, value, list,
                        [](VxStringRef piece, double& number) { return VxTypeConvertStringToReal(piece, number); });
}
