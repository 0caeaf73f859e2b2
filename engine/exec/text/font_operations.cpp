/*
 * Answers what scripts ask about fonts, and loads or unloads font files for them. Names and styles
 * come from the platform layer and measurements from the object, while language and sizes have
 * fixed answers that ignore the font. Failures travel two ways: measuring sets an error on the
 * context, whereas the font file commands put a message in the result and empty it on success. The
 * tables of rows tie some of these operations to property and function identifiers.
 */
#include "engine/exec/text/font_operations.h"

#include "engine/core/parse_errors.h"
#include "engine/core/properties/property_table.h"
#include "engine/drawing/fonts/font_files.h"
#include "engine/drawing/fonts/platform_fonts.h"
#include "engine/exec/context.h"
#include "engine/exec/function_rows.h"
#include "engine/objects/object.h"
#include "engine/system/files.h"
#include "engine/system/text_encodings.h"
#include "foundation/string.h"

#include <algorithm>

namespace {

constexpr const char* kMetaFontNames = "(Default)\n(Styled Text)\n(Menu)\n(Text)\n(Message)\n(Tooltip)\n(System)";

std::vector<VxOwnedString> VxEngineGetFontfilesInUse()
{
    return VxFontListFontFiles();
}

constexpr VxPropertyInfo kRows[] = {property<&VxEngineGetFontfilesInUse>(VxPropertyId::FontFilesInUse, kVxLines)};
const VxPropertyRegistration kRegistration(Vxglobalproperties, kRows);

} // namespace

VX_PROPERTY_HOME_ROWS(Fonts, kRows);

void VxTextEvalFontNames(VxExecutionContext&, VxOwnedString& names)
{
    // The line break goes in only with installed names. Without them the list is just the seven
    // names in brackets, with no empty line at its end.
    const std::string installed = VxStringConvertToUTF8(VxPlatformListFontNames());
    names = VxStringFromUTF8(kMetaFontNames + (installed.empty() ? "" : "\n" + installed));
}

// No font belongs to one script: whatever it lacks is taken from another.
void VxTextEvalFontLanguage(VxExecutionContext&, VxStringRef, VxOwnedName& language)
{
    language = VxRetained(VxUtilCharsetIdToName(VxCharset{}));
}

// Every font comes in every size, so there are none to list.
void VxTextEvalFontSizes(VxExecutionContext&, VxStringRef, VxOwnedString& sizes)
{
    sizes = VxRetained(kVxEmptyString);
}

void VxTextEvalFontStyles(VxExecutionContext&, VxStringRef font, uint32_t size, VxOwnedString& styles)
{
    // Without a comma, find gives npos and substr keeps the whole name; "Serif,Bold" is cut to
    // "Serif". Cutting by bytes cannot split a character, as a comma's byte never occurs inside a
    // longer UTF-8 sequence.
    const std::string name = VxStringConvertToUTF8(font);
    // The size is capped before it is narrowed to 16 bits: 70000 becomes 65535, where a bare cast
    // would wrap it to 4464.
    styles = VxPlatformListFontStyles(VxStringFromUTF8(name.substr(0, name.find(','))),
                                      static_cast<uint16_t>(std::min<uint32_t>(size, UINT16_MAX)));
}

void VxTextEvalMeasureText(VxExecutionContext& context, VxObject& object, VxStringRef text, VxStringRef mode,
                           VxOwnedString& measure)
{
    const auto modeIs = [&](const char* word) {
        return VxStringIsEqualToCString(mode, word, VxStringOptions::Caseless);
    };
    // Measured before the mode is looked at, so an unknown mode costs a measurement too; it then
    // sets the error and leaves the measure untouched. Case in the mode is ignored, and "bounds"
    // gives the right and bottom edges, not the width and height.
    const VxRectangle box = object.measureText(text);
    if (modeIs("width"))
        measure = VxStringFormatted("%d", box.width);
    else if (modeIs("size"))
        measure = VxStringFormatted("%d,%d", box.width, box.height);
    else if (modeIs("bounds"))
        measure = VxStringFormatted("%d,%d,%d,%d", box.x, box.y, box.right(), box.bottom());
    else
        context.setError();
}

void VxTextExecStartUsingFont(VxExecutionContext& context, VxStringRef path, bool globally)
{
    // The file is loaded only if its path resolves, and either failure gives the same message.
    if (VxOwnedString resolved; VxSystemResolvePath(path, resolved) && VxFontStartUsingFile(resolved, globally))
        context.setTheResultToEmpty();
    else
        context.setTheResultToCString("can't load font file");
}

void VxTextExecStopUsingFont(VxExecutionContext& context, VxStringRef path)
{
    // Resolved as in VxTextExecStartUsingFont, so both commands hand the font layer a path in the
    // same form.
    if (VxOwnedString resolved; VxSystemResolvePath(path, resolved) && VxFontStopUsingFile(resolved))
        context.setTheResultToEmpty();
    else
        context.setTheResultToCString("can't unload font file");
}

namespace VxParseErrors {
constexpr VxParseError FontSizesArgument{138};
} // namespace VxParseErrors

namespace VxExecErrors {
constexpr VxExecError FontSizesFont{215};
} // namespace VxExecErrors

namespace {

using namespace VxParseErrors;
using namespace VxExecErrors;

constexpr VxFunctionRow kFunctionRows[] = {
    function<VxTextEvalFontLanguage>(VxFunctionId::FontLanguage, VxParseErrors::FontNamesArgument,
                                     VxExecErrors::FontSizesFont),
    function<VxTextEvalFontSizes>(VxFunctionId::FontSizes, VxParseErrors::FontSizesArgument,
                                  VxExecErrors::FontSizesFont),
};

} // namespace

VX_FUNCTION_HOME_ROWS(FontOperations, kFunctionRows);
