// The first words of statements: the spellings of the commands and the words that continue or close a control
// structure.

#include "engine/script/keyword_order.h"

namespace {

constexpr VxSpelledKeyword kCommands[] = {
#define VX_COMMAND(name, id, ...) {VxStatementId::name, {__VA_ARGS__}},
#include "engine/core/vocabulary/commands.def"
#undef VX_COMMAND
    {VxControlWord::Case, {"case"}}, {VxControlWord::Catch, {"catch"}}, {VxControlWord::Default, {"default"}},
    {VxControlWord::Else, {"else"}}, {VxControlWord::End, {"end"}},     {VxControlWord::Finally, {"finally"}},
    {VxControlWord::Then, {"then"}},
};

constexpr auto kCommandWords = VxSortedKeywords<kCommands>();

static_assert(VxKeywordsSorted(kCommandWords));

} // namespace

constinit const std::span<const VxKeywordEntry> VxCommandWords = kCommandWords;
