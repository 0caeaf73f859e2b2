// Finding a word in the keyword tables, and the spelling of a keyword.

#include "engine/script/keyword_order.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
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
// The reader asks for every word of every script it reads. The entries lie in one open-addressed array, at least half
// of it empty, so that a table of a thousand words is made without an allocation for each (every program makes the
// tables that its scripts use as it starts).
class WordIndex {
public:
    explicit WordIndex(std::span<const VxKeywordEntry> entries)
        : m_slots(std::bit_ceil(2 * entries.size() + 1)), m_mask(m_slots.size() - 1)
    {
        for (const VxKeywordEntry& entry : entries) {
            const std::string_view spelling = entry.token;
            const uint32_t hash = hashLowered(spelling);
            size_t place = hash & m_mask;
            // A spelling that two entries share finds the first.
            while (m_slots[place].entry != nullptr && !m_slots[place].holds(hash, spelling))
                place = (place + 1) & m_mask;
            if (m_slots[place].entry == nullptr)
                m_slots[place] = {&entry, hash, static_cast<uint32_t>(spelling.size())};
        }
    }
    WordIndex(const WordIndex&) = delete;

    // The word is in lower case.
    const VxKeywordEntry* find(std::string_view word) const
    {
        const uint32_t hash = hashLowered(word);
        for (size_t place = hash & m_mask; m_slots[place].entry != nullptr; place = (place + 1) & m_mask) {
            if (m_slots[place].holds(hash, word))
                return m_slots[place].entry;
        }
        return nullptr;
    }

private:
    // FNV-1a over the bytes with the bit that tells ASCII capitals from small letters set: texts that are equal but
    // for the case of their letters hash alike, and setting a bit needs no test.
    static uint32_t hashLowered(std::string_view text)
    {
        constexpr uint32_t kOffsetBasis = 2166136261U;
        constexpr uint32_t kPrime = 16777619U;
        constexpr uint8_t kSmallLetterBit = 0x20;
        uint32_t hash = kOffsetBasis;
        for (const char byte : text)
            hash = (hash ^ (static_cast<uint8_t>(byte) | kSmallLetterBit)) * kPrime;
        return hash;
    }

    struct Slot {
        const VxKeywordEntry* entry = nullptr;
        uint32_t hash = 0;
        uint32_t length = 0;

        bool holds(uint32_t wordHash, std::string_view word) const
        {
            return hash == wordHash && length == word.size() &&
                   std::ranges::equal(std::string_view(entry->token, length), word, {}, lowerAscii, lowerAscii);
        }
    };

    std::vector<Slot> m_slots;
    size_t m_mask;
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
