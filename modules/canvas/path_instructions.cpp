/*
 * Converts path text into calls on a graphics path, and a path back into text. For reading, a
 * parser takes one command with its numbers at a time and hands it to a pen, which draws it at
 * once and remembers the points that later commands depend on. Writing is a single pass over the
 * path's commands that leaves out letters and spaces where it can.
 */
#include "modules/canvas/path_instructions.h"

#include <cerrno>
#include <cstring>

#include "foundation/foundation.h"
#include "graphics/path.h"
#include "modules/canvas/errors.h"

namespace {

// A command is an upper-case letter. In the text, its lower-case form makes it relative.
constexpr std::string_view kCommands = "MZLHVCSQTA";
// Matched by position with kCommands, so the two must change together. C stands at index 5 and
// takes 6 numbers. The largest count sets the size of Arguments.
constexpr size_t kArgumentCounts[] = {2, 0, 2, 1, 1, 6, 4, 4, 2, 7};
using Arguments = std::array<float, 7>;

// Keeps what the path text leaves implied: the subpath's start, the current point, and the last
// control point with the command that set it.
class Pen {
public:
    explicit Pen(VxGPathRef path) : m_path(path) {}

    void execute(char command, bool isRelative, const Arguments& arguments)
    {
        const VxGPoint origin = isRelative ? m_current : VxGPoint{-0.0f, -0.0f}; // Adding -0 changes no number.
        const auto pointAt = [&](size_t index) {
            return VxGPoint{origin.x + arguments[index], origin.y + arguments[index + 1]};
        };
        switch (command) {
        case 'M': VxGPathMoveTo(m_path, m_start = m_current = pointAt(0)); break;
        // Closing returns the current point to the subpath's start, so a command after Z continues
        // from there.
        case 'Z':
            VxGPathCloseSubpath(m_path);
            m_current = m_start;
            break;
        case 'L': lineTo(pointAt(0)); break;
        // One number moves along one axis. The other coordinate comes from the current point, not
        // from the origin.
        case 'H': lineTo({origin.x + arguments[0], m_current.y}); break;
        case 'V': lineTo({m_current.x, origin.y + arguments[0]}); break;
        case 'C': cubicTo(pointAt(0), pointAt(2), pointAt(4)); break;
        case 'S': cubicTo(smoothControlAfter("CS"), pointAt(0), pointAt(2)); break;
        case 'Q': quadraticTo(pointAt(0), pointAt(2)); break;
        case 'T': quadraticTo(smoothControlAfter("QT"), pointAt(0)); break;
        case 'A':
            VxGPathEllipticArcToWithFlags(m_path, {arguments[0], arguments[1]}, arguments[2], arguments[3] != 0,
                                          arguments[4] != 0, m_current = pointAt(5));
            break;
        }
        // Set after the switch, because the smooth curves need to see the command before their
        // own.
        m_previous = command;
    }

private:
    void lineTo(VxGPoint end) { VxGPathLineTo(m_path, m_current = end); }
    void quadraticTo(VxGPoint control, VxGPoint end)
    {
        VxGPathQuadraticTo(m_path, m_control = control, m_current = end);
    }
    void cubicTo(VxGPoint first, VxGPoint second, VxGPoint end)
    {
        VxGPathCubicTo(m_path, first, m_control = second, m_current = end);
    }

    // Mirrors the last control point about the current point: current 10, 0 and control 8, 3 give
    // 12, -3. After a command that is not one of the given curves, the stored control point is
    // stale and the current point is used instead.
    VxGPoint smoothControlAfter(std::string_view curves) const
    {
        if (curves.find(m_previous) == std::string_view::npos)
            return m_current;
        return {2 * m_current.x - m_control.x, 2 * m_current.y - m_control.y};
    }

    VxGPathRef m_path;
    VxGPoint m_start, m_current, m_control;
    char m_previous = 0;
};

class Parser {
public:
    explicit Parser(const char* text) : m_text(text), m_next(text) {}

    bool parse(Pen& pen)
    {
        while (*m_next != 0) {
            skipSpace();
            // Z reads no arguments, so space after it is still there when the loop comes round.
            // Without this exit, text ending in "Z " would fail for want of a command.
            if (*m_next == 0 && m_command == 'Z')
                break;
            Arguments arguments{};
            if (!readCommand() || !readArguments(arguments))
                return false;
            // Commands are drawn as they are read, so those before an error are already in the
            // path.
            pen.execute(m_command, m_isRelative, arguments);
        }
        return true;
    }

private:
    void skipSpace() { m_next += std::strspn(m_next, "\t\n\r "); }

    // Takes a letter if there is one, and otherwise lets the last command repeat. In "M0 0 5 5 9
    // 9" the second and third pairs become L commands.
    bool readCommand()
    {
        const char previous = m_command;
        const bool isLowerCase = *m_next >= 'a' && *m_next <= 'z';
        const char letter = static_cast<char>(isLowerCase ? *m_next - 'a' + 'A' : *m_next);
        if (kCommands.find(letter) != std::string_view::npos) {
            ++m_next;
            m_command = letter;
            m_isRelative = isLowerCase;
        } else if (previous == 'Z') {
            return fail(VxSTR("Path command character expected"));
        } else if (previous == 'M') {
            m_command = 'L';
        }
        // With no earlier command, only M is accepted.
        return previous != 0 || m_command == 'M' || fail(VxSTR("Path must begin with moveto command"));
    }

    bool readArguments(Arguments& arguments)
    {
        for (float& argument : std::span(arguments).first(kArgumentCounts[kCommands.find(m_command)])) {
            char* end;
            errno = 0;
            argument = static_cast<float>(std::strtod(m_next, &end));
            // The first test catches text that is not a number, the second a number outside the
            // range of a double, such as 1e999.
            if (end == m_next || errno == ERANGE)
                return fail(VxSTR("Expected number value"));
            m_next = end;
            skipSpace();
            // At most one comma is skipped. In "1,,2" the second one is met where a number should
            // be, and fails.
            m_next += *m_next == ',';
            skipSpace();
        }
        return true;
    }

    // Positions count from 1. In "M 1 x" the x is reported at 5.
    bool fail(VxStringRef reason) const
    {
        VxOwnedNumber position;
        return VxNumberCreateWithInteger64(m_next - m_text + 1, position.out()) &&
               VxCanvasThrow(VxCanvasError::SVGPathParse, {{"reason", reason}, {"position", position.get()}});
    }

    const char* m_text;
    const char* m_next;
    char m_command = 0;
    bool m_isRelative = false;
};

} // namespace

bool VxCanvasPathParseInstructions(const std::string& text, VxGPathRef path)
{
    Pen pen(path);
    // The parser keeps pointers into the text, which outlives this call. A null character inside
    // the string ends the parsing there.
    return Parser(text.c_str()).parse(pen);
}

std::string VxCanvasPathFormatInstructions(VxGPathRef path)
{
    // Indexed by the command's number, so the letters must stay in the enumeration's order.
    constexpr char kLetters[] = " MLCQZ"; // By VxGPathCommand.
    std::string text;
    VxGPathCommand previous = VxGPathCommand::End;
    VxGPathIterate(path, [&](VxGPathCommand command, std::span<const VxGPoint> points) {
        // A command equal to the one before it gets no letter, so two lines in a row share one L.
        bool followsLetter = command != VxGPathCommand::End && command != std::exchange(previous, command);
        if (followsLetter)
            text += kLetters[static_cast<size_t>(command)];
        for (const VxGPoint point : points) {
            for (const float coordinate : {point.x, point.y}) {
                // A letter or a minus sign is separator enough. Moving to 1, -2 gives
                // "M1.000000-2.000000", while 3, 4 would need a space before the 4.
                if (!std::exchange(followsLetter, false) && !(coordinate < 0))
                    text += ' ';
                text += std::to_string(coordinate);
            }
        }
        return true;
    });
    return text;
}
