// Finding a word in the keyword tables, and the spelling of a keyword.

#include "engine/script/keyword_order.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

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

// Words compare without regard to the case of ASCII letters, as the tables are sorted.
char lowerAscii(char byte)
{
    return byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte - 'A' + 'a') : byte;
}

bool hasUpperAscii(std::string_view word)
{
    return std::ranges::any_of(word, [](char byte) { return byte >= 'A' && byte <= 'Z'; });
}

// A table's entries by their lower-case spellings, so that a look-up costs one hash rather than a dozen comparisons.
// The reader asks for every word of every script it reads.
class WordIndex {
public:
    explicit WordIndex(std::span<const VxKeywordEntry> entries)
    {
        m_entries.reserve(entries.size());
        m_loweredSpellings.reserve(entries.size());
        for (const VxKeywordEntry& entry : entries) {
            std::string_view spelling = entry.token;
            if (hasUpperAscii(spelling)) {
                std::string& lowered = m_loweredSpellings.emplace_back(spelling);
                std::ranges::transform(lowered, lowered.begin(), lowerAscii);
                spelling = lowered;
            }
            m_entries.emplace(spelling, &entry);
        }
    }
    WordIndex(const WordIndex&) = delete;

    const VxKeywordEntry* find(std::string_view word) const
    {
        const auto found = m_entries.find(word);
        return found == m_entries.end() ? nullptr : found->second;
    }

private:
    // Reserved whole before the first is made, since their views are the keys.
    std::vector<std::string> m_loweredSpellings;
    std::unordered_map<std::string_view, const VxKeywordEntry*> m_entries;
};

const WordIndex& indexOf(VxKeywordTable table)
{
    constexpr size_t kCount = std::size(kTables);
    static std::array<std::once_flag, kCount> made;
    static std::array<std::optional<WordIndex>, kCount> indexes;
    const size_t place = static_cast<size_t>(table);
    std::call_once(made[place], [&] { indexes[place].emplace(*kTables[place]); });
    return *indexes[place];
}

} // namespace

std::span<const VxKeywordEntry> VxKeywordsOf(VxKeywordTable table)
{
    return *kTables[static_cast<size_t>(table)];
}

const VxKeywordEntry* VxKeywordFind(VxKeywordTable table, std::string_view word)
{
    if (!hasUpperAscii(word))
        return indexOf(table).find(word);
    std::string lowered(word);
    std::ranges::transform(lowered, lowered.begin(), lowerAscii);
    return indexOf(table).find(lowered);
}

const char* VxKeywordSpelling(VxKeyword keyword)
{
    for (const VxKeywordEntry& entry : VxKeywordsOf(keyword.table))
        if (entry.is(keyword))
            return entry.token;
    return nullptr;
}
