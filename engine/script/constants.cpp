/*
 * Keeps the built-in constants in one table sorted by name and finds them in it by binary search.
 * The lookup hands out pointers into the table, which lives as long as the program, so callers own
 * nothing. A text that holds a zero byte, as that of "null" does, must be given with its length,
 * or it would end up empty.
 */
#include "engine/script/constants.h"

#include <algorithm>

namespace {

// clang-format off
constexpr VxBuiltinConstant kConstants[] = {
    {"arrow", "29", 29},
    {"backslash", "\\"},
    {"busy", "6", 6},
    {"clock", "14", 14},
    {"colon", ":"},
    {"comma", ","},
    {"cr", "\n"},
    {"crlf", "\r\n"},
    {"cross", "7", 7},
    {"done", "done"},
    {"down", "down"},
    {"eight", "8", 8},
    {"empty", ""},
    {"end", "\x04"},
    {"endoffile", "\x04"},
    {"eof", "\x04"},
    {"false", "false"},
    {"five", "5", 5},
    {"formfeed", "\f"},
    {"four", "4", 4},
    {"hand", "28", 28},
    {"help", "15", 15},
    {"ibeam", "9", 9},
    {"left", "left"},
    {"lf", "\n"},
    {"linefeed", "\n"},
    {"nine", "9", 9},
    {"none", "0", 0},
    {"null", {"\0", 1}},
    {"one", "1", 1},
    {"pi", "3.14159265358979323846", 3.141592653589793},
    {"plus", "13", 13},
    {"quote", "\""},
    {"return", "\n"},
    {"right", "right"},
    {"scrollbarfactor", "65535", 65535},
    {"seven", "7", 7},
    {"six", "6", 6},
    {"slash", "/"},
    {"space", " "},
    {"tab", "\t"},
    {"ten", "10", 10},
    {"three", "3", 3},
    {"true", "true"},
    {"two", "2", 2},
    {"up", "up"},
    {"watch", "14", 14},
    {"zero", "0", 0},
};
// clang-format on

constexpr std::string_view nameOf(const VxBuiltinConstant& constant)
{
    // Turns the name into a string_view, so that sorting and searching compare characters and not
    // pointers.
    return constant.name;
}

// The binary search relies on this order, so a constant added in the wrong place stops the build.
static_assert(std::ranges::is_sorted(kConstants, {}, nameOf));

} // namespace

std::span<const VxBuiltinConstant> VxBuiltinConstants()
{
    return kConstants;
}

const VxBuiltinConstant* VxBuiltinConstantFind(std::string_view name)
{
    const auto found = std::ranges::lower_bound(kConstants, name, {}, nameOf);
    // The search gives the first name that is not less than the one wanted, so it has to be
    // compared once more: "tan" lands on "ten" and gives null. A word after "zero" lands on the
    // end, which must be ruled out before it is dereferenced.
    return found != std::end(kConstants) && found->name == name ? found : nullptr;
}
