// The breakpoints and the watched variables, and the text by which scripts read and replace them.

#include "engine/core/util/number_text.h"
#include "engine/exec/context.h"
#include "engine/exec/debugger/debugger.h"
#include "engine/exec/defined_above/reference_reader.h"
#include "engine/exec/interface/object_resolution.h"
#include "engine/exec/variables/variable.h"
#include "engine/objects/object.h"
#include "engine/objects/object_part.h"
#include "foundation/name.h"
#include "foundation/string.h"

#include <string>
#include <string_view>

namespace {

// Converts both lists between vectors of entries and text. Setting a list clears it, splits the
// text into lines and fields, resolves object references through the context and drops entries
// whose object can't be found; getting one joins the entries whose object still exists. The
// setters and clearers finish by refreshing two engine flags that tell whether the lists hold
// anything, so code that changes a list must do the same.
std::vector<std::string_view> splitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    for (size_t start = 0; start <= text.size();) {
        // Without a further newline the end is the text's size, and the next start lies beyond it,
        // which stops the loop.
        const size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Up to the first comma, and what follows it; absent without a comma.
std::optional<std::pair<std::string_view, std::string_view>> splitAtComma(std::string_view text, size_t from = 0)
{
    const size_t comma = text.find(',', from);
    if (comma == std::string_view::npos)
        return std::nullopt;
    return std::pair(text.substr(0, comma), text.substr(comma + 1));
}

// The first comma that is not between double quotes.
std::optional<std::pair<std::string_view, std::string_view>> splitAtUnquotedComma(std::string_view text)
{
    // Lets a quoted name contain commas: in 'button "a,b",12' the split comes before 12. With an
    // unclosed quote, later commas don't count and the result may be absent.
    bool quoted = false;
    for (size_t index = 0; index < text.size(); ++index) {
        if (text[index] == '"')
            quoted = !quoted;
        else if (text[index] == ',' && !quoted)
            return std::pair(text.substr(0, index), text.substr(index + 1));
    }
    return std::nullopt;
}

// Null when the reference doesn't resolve.
VxObject* resolve(VxExecutionContext& context, std::string_view reference)
{
    VxObjectPart object;
    if (!VxInterfaceTryToResolveObjectFromString(context, VxStringFromUTF8(reference), object))
        return nullptr;
    return object.object;
}

// Null when the name can't be created.
VxOwnedName nameOf(std::string_view text)
{
    VxOwnedName name;
    if (!VxNameCreate(VxStringFromUTF8(text), name.out()))
        return nullptr;
    return name;
}

// Null becomes an empty string, here and in the overload for names, so absent fields can be
// written without a check.
std::string utf8(VxStringRef text)
{
    return text ? VxStringConvertToUTF8(text) : std::string();
}

std::string utf8(VxNameRef name)
{
    return name ? VxStringConvertToUTF8(VxNameGetString(name)) : std::string();
}

// Must run after each change to either list. VxDebuggerIsActive reads the first flag to decide
// whether statements are reported.
void noteLists()
{
    Vxhasbreakpoints = !Vxbreakpoints.empty();
    Vxhaswatchedvariables = !Vxwatchedvariables.empty();
}

// False when the engine's string could not be created.
bool finish(const std::string& lines, VxOwnedString& text)
{
    text = VxStringFromUTF8(lines);
    return text != nullptr;
}

} // namespace

bool VxDebuggerGetBreakpoints(VxOwnedString& text)
{
    std::string lines;
    for (const VxBreakpoint& breakpoint : Vxbreakpoints) {
        // Skipped before the separator is added, so a vanished object leaves no blank line.
        if (!breakpoint.object)
            continue;
        if (!lines.empty())
            lines += '\n';
        lines += utf8(breakpoint.object->getLongId()) + ',' + std::to_string(breakpoint.line);
        if (!VxStringIsEmpty(breakpoint.info))
            lines += ',' + utf8(breakpoint.info);
    }
    return finish(lines, text);
}

// Replaces the whole list. Lines that are malformed or name no object are passed over silently,
// and the result is still true.
bool VxDebuggerSetBreakpoints(VxExecutionContext& context, VxStringRef text)
{
    VxDebuggerClearBreakpoints(nullptr);
    // The pieces split off below are views into this string, so it must outlive the loop.
    const std::string all = utf8(text);
    for (const std::string_view line : splitLines(all)) {
        const auto parts = splitAtUnquotedComma(line);
        if (!parts)
            continue;
        // The info is optional and keeps its own commas: "12,a,b" gives the number 12 and the info
        // "a,b".
        const auto [number, info] = splitAtComma(parts->second).value_or(std::pair(parts->second, std::string_view()));
        int32_t lineNumber = 0;
        // Zero and negatives are refused before the number is converted to unsigned.
        if (!VxUtilStringScanInteger(VxStringFromUTF8(number), lineNumber) || lineNumber <= 0)
            continue;
        if (VxObject* object = resolve(context, parts->first))
            Vxbreakpoints.push_back({VxObjectHandle(object), uint32_t(lineNumber), VxStringFromUTF8(info)});
    }
    noteLists();
    return true;
}

void VxDebuggerClearBreakpoints(const VxObject* object)
{
    // Null also removes entries whose object has gone, which a comparison with a live object can't
    // match.
    if (object == nullptr)
        Vxbreakpoints.clear();
    else
        std::erase_if(Vxbreakpoints, [&](const VxBreakpoint& breakpoint) { return breakpoint.object.get() == object; });
    noteLists();
}

bool VxDebuggerGetWatchedVariables(VxOwnedString& text)
{
    std::string lines;
    for (const VxWatchedVariable& watch : Vxwatchedvariables) {
        if (!watch.object)
            continue;
        if (!lines.empty())
            lines += '\n';
        lines += utf8(watch.object->getLongId()) + ',' + utf8(watch.handler.get()) + ',' + utf8(watch.variable.get()) +
                 ',' + utf8(watch.condition.get());
    }
    return finish(lines, text);
}

// Reads object, handler, variable and condition from each line. Quotes have no meaning to the
// splitting here, unlike for breakpoints.
bool VxDebuggerSetWatchedVariables(VxExecutionContext& context, VxStringRef text)
{
    VxDebuggerClearWatchedVariables();
    const std::string all = utf8(text);
    for (const std::string_view line : splitLines(all)) {
        // Three splits at most, so the condition keeps any further commas. A field missing at the
        // end of the line is empty: "a,b" has the object a and the handler b, with no variable or
        // condition.
        const auto first = splitAtComma(line);
        const auto second = first ? splitAtComma(first->second) : std::nullopt;
        const auto third = second ? splitAtComma(second->second) : std::nullopt;
        const auto [objectPart, handlerPart] = first ? std::pair(first->first, second ? second->first : first->second)
                                                     : std::pair(line, std::string_view());
        const std::string_view variablePart = second ? (third ? third->first : second->second) : std::string_view();
        const std::string_view condition = third ? third->second : std::string_view();

        VxObject* object = objectPart.empty() ? nullptr : resolve(context, objectPart);
        // ",,x" has neither object nor handler and so watches the global x.
        const bool isGlobal = objectPart.empty() && handlerPart.empty();
        // Drops a reference that doesn't resolve, and also a handler given without an object.
        if (object == nullptr && !isGlobal)
            continue;
        // A missing handler is stored as null rather than as an empty name.
        Vxwatchedvariables.push_back({VxObjectHandle(object), isGlobal,
                                      handlerPart.empty() ? nullptr : nameOf(handlerPart), nameOf(variablePart),
                                      VxStringFromUTF8(condition)});
    }
    noteLists();
    return true;
}

void VxDebuggerClearWatchedVariables()
{
    Vxwatchedvariables.clear();
    noteLists();
}
