// Finding a word in the keyword tables, and the spelling of a keyword.

#include "engine/script/keyword_order.h"

#include <algorithm>

namespace {

// In the order of VxKeywordTable.
constexpr const std::span<const VxKeywordEntry>* kTables[] = {
    &VxSocketWords, &VxAppleEventWords, &VxDialogKinds, &VxCommandWords, &VxDateFormatWords, &VxEncryptionWords,
    &VxExitWords,   &VxTransferWords,   &VxFactorWords, &VxFindWords,    &VxFlipWords,       &VxGoWords,
    &VxScriptWords, &VxInsertWords,     &VxLockWords,   &VxMarkWords,    &VxOpenModeWords,   &VxWaitWords,
    &VxFileWords,   &VxPlayWords,       &VxRecordWords, &VxRepeatWords,  &VxResetWords,      &VxShowWords,
    &VxSortWords,   &VxSecureWords,     &VxStartWords,  &VxOptionWords,  &VxThereWords,      &VxToolWords,
    &VxUnitWords,   &VxTypeWords,       &VxVisualWords, &VxServerWords,
};

static_assert(std::size(kTables) == static_cast<size_t>(VxKeywordTable::Server) + 1);

} // namespace

std::span<const VxKeywordEntry> VxKeywordsOf(VxKeywordTable table)
{
    return *kTables[static_cast<size_t>(table)];
}

const VxKeywordEntry* VxKeywordFind(VxKeywordTable table, std::string_view word)
{
    const std::span<const VxKeywordEntry> entries = VxKeywordsOf(table);
    const auto found = std::ranges::lower_bound(entries, word, VxKeywordPrecedes, &VxKeywordEntry::token);
    return found != entries.end() && !VxKeywordPrecedes(word, found->token) ? &*found : nullptr;
}

const char* VxKeywordSpelling(VxKeyword keyword)
{
    for (const VxKeywordEntry& entry : VxKeywordsOf(keyword.table))
        if (entry.is(keyword))
            return entry.token;
    return nullptr;
}
