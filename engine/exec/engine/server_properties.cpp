// The properties of a web server. A standalone runtime accepts what is set, and goes on answering as before.

#include "engine/core/properties/property_table.h"
#include "foundation/string.h"

namespace {

enum class ErrorMode { None, Quiet, Inline, StandardError, Debugger };
enum class LineEndings { LineFeed, Return, Both };
enum class TextEncoding { Windows = 1, Macintosh, Latin1, Utf8 };

constexpr VxExecEnumElement kErrorModes[] = {
    {"", ErrorMode::None, true},
    {"quiet", ErrorMode::Quiet},
    {"stderr", ErrorMode::StandardError},
    {"inline", ErrorMode::Inline},
    {"debugger", ErrorMode::Debugger, true},
};
constexpr VxExecEnumElement kLineEndings[] = {
    {"lf", LineEndings::LineFeed}, {"cr", LineEndings::Return}, {"crlf", LineEndings::Both}};
// Several spellings share one value, so the value does not tell which was written: "windows" and
// "windows-1252" both give Windows.
constexpr VxExecEnumElement kTextEncodings[] = {
    {"windows-1252", TextEncoding::Windows}, {"windows", TextEncoding::Windows}, {"macintosh", TextEncoding::Macintosh},
    {"macroman", TextEncoding::Macintosh},   {"mac", TextEncoding::Macintosh},   {"iso-8859-1", TextEncoding::Latin1},
    {"linux", TextEncoding::Latin1},         {"utf-8", TextEncoding::Utf8},      {"utf8", TextEncoding::Utf8},
    {"native", TextEncoding::Macintosh},
};
constexpr VxExecEnumTypeInfo kErrorModeType{kErrorModes};
constexpr VxExecEnumTypeInfo kLineEndingsType{kLineEndings};
constexpr VxExecEnumTypeInfo kTextEncodingType{kTextEncodings};

// The constant is a template argument, so each value gets a function of its own whose address can
// serve as a getter that needs no state.
template<auto Value>
decltype(Value) always()
{
    return Value;
}

// The getter for the string rows, which reads its constant when called instead of taking it as a
// template argument.
VxStringRef alwaysEmpty()
{
    return kVxEmptyString;
}

// The setter of every row: it takes the value and drops it, so the next read gives the same
// constant as before.
template<typename Value>
void discard(Value)
{}

// The setter's type follows from the constant, so uint32_t{0} makes a row that takes a uint32_t.
// An enumeration row also passes its type info, which ties the value to its spellings; a number
// passes none.
template<auto Value, typename... Info>
constexpr VxPropertyInfo fixed(VxPropertyId id, const Info&... type)
{
    return property<&always<Value>, &discard<decltype(Value)>>(id, type...);
}

// Each row pairs a constant getter with a setter that stores nothing. After a script sets
// OutputLineEndings to "lf", the getter still returns Return, which the table above spells "cr".
constexpr VxPropertyInfo kRows[] = {
    fixed<ErrorMode::None>(VxPropertyId::ErrorMode, kErrorModeType),
    fixed<LineEndings::Return>(VxPropertyId::OutputLineEndings, kLineEndingsType),
    fixed<TextEncoding::Macintosh>(VxPropertyId::OutputTextEncoding, kTextEncodingType),
    fixed<uint32_t{0}>(VxPropertyId::SessionLifetime),
    property<&alwaysEmpty, &discard<VxStringRef>>(VxPropertyId::SessionSavePath),
    property<&alwaysEmpty, &discard<VxStringRef>>(VxPropertyId::SessionCookieName),
    property<&alwaysEmpty, &discard<VxStringRef>>(VxPropertyId::SessionId),
};

// Constructed during static initialization. The rows are constexpr, so they are ready by then.
const VxPropertyRegistration kRegistration(Vxglobalproperties, kRows);

} // namespace

VX_PROPERTY_HOME_ROWS(Server, kRows);
