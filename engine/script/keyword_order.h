// How the keyword tables are ordered, and the tables themselves, for the files that define them and for the look-up.
// A table is sorted by the lower-case bytes of its spellings, which each defining file checks as it is compiled.

#pragma once

#include "engine/script/keywords.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>

constexpr bool VxKeywordPrecedes(std::string_view left, std::string_view right)
{
    const auto lower = [](char byte) {
        return static_cast<uint8_t>(byte >= 'A' && byte <= 'Z' ? byte - 'A' + 'a' : byte);
    };
    return std::ranges::lexicographical_compare(left, right, {}, lower, lower);
}

constexpr bool VxKeywordsSorted(std::span<const VxKeywordEntry> table)
{
    for (size_t index = 1; index < table.size(); ++index)
        if (!VxKeywordPrecedes(table[index - 1].token, table[index].token))
            return false;
    return true;
}

// A keyword with all its spellings, as a vocabulary table declares it.
struct VxSpelledKeyword {
    VxKeyword keyword;
    std::array<const char*, 8> spellings{}; // Null after the last.
};

// Turns a row's parenthesised list of spellings into the spellings of a VxSpelledKeyword.
// clang-format off
#define VX_SPELLINGS(...) {__VA_ARGS__}
// clang-format on

constexpr size_t VxSpellingCount(std::span<const VxSpelledKeyword> words)
{
    size_t count = 0;
    for (const VxSpelledKeyword& word : words)
        count += static_cast<size_t>(std::ranges::count_if(word.spellings, [](const char* token) { return token; }));
    return count;
}

// A list of single spellings, as a hand-written table holds them.
constexpr size_t VxSpellingCount(std::span<const VxKeywordEntry> words)
{
    return words.size();
}

// A merge sort by plain loops: the compiler evaluates it within its limits for the thousand words of expressions,
// where std::ranges::sort runs out of steps.
template<size_t count>
constexpr void VxSortKeywords(std::array<VxKeywordEntry, count>& table)
{
    const auto precedes = [](const char* left, const char* right) {
        for (;; ++left, ++right) {
            const auto lower = [](char byte) {
                return static_cast<uint8_t>(byte >= 'A' && byte <= 'Z' ? byte - 'A' + 'a' : byte);
            };
            if (lower(*left) != lower(*right) || *left == 0)
                return lower(*left) < lower(*right);
        }
    };
    std::array<VxKeywordEntry, count> merged;
    for (size_t width = 1; width < count; width *= 2) {
        for (size_t start = 0; start < count; start += 2 * width) {
            const size_t middle = std::min(start + width, count), end = std::min(start + 2 * width, count);
            size_t left = start, right = middle, next = start;
            while (left < middle && right < end)
                merged[next++] = precedes(table[right].token, table[left].token) ? table[right++] : table[left++];
            while (left < middle)
                merged[next++] = table[left++];
            while (right < end)
                merged[next++] = table[right++];
        }
        table = merged;
    }
}

// One entry for each spelling of each word of the lists, in the order of the look-up. A spelling that two words share
// leaves the table unsorted, which VxKeywordsSorted refuses.
template<const auto&... lists>
constexpr auto VxSortedKeywords()
{
    std::array<VxKeywordEntry, (VxSpellingCount(lists) + ...)> table;
    size_t next = 0;
    const auto add = [&](const auto& words) {
        for (const auto& word : words) {
            if constexpr (std::is_same_v<std::remove_cvref_t<decltype(word)>, VxKeywordEntry>) {
                table[next++] = word;
            } else {
                for (const char* token : word.spellings)
                    if (token)
                        table[next++] = {token, word.keyword};
            }
        }
    };
    (add(lists), ...);
    VxSortKeywords(table);
    return table;
}

// command_words.cpp, factor_words.cpp and statement_words.cpp.
extern const std::span<const VxKeywordEntry> VxSocketWords;
extern const std::span<const VxKeywordEntry> VxAppleEventWords;
extern const std::span<const VxKeywordEntry> VxDialogKinds;
extern const std::span<const VxKeywordEntry> VxCommandWords;
extern const std::span<const VxKeywordEntry> VxDateFormatWords;
extern const std::span<const VxKeywordEntry> VxEncryptionWords;
extern const std::span<const VxKeywordEntry> VxExitWords;
extern const std::span<const VxKeywordEntry> VxTransferWords;
extern const std::span<const VxKeywordEntry> VxFactorWords;
extern const std::span<const VxKeywordEntry> VxFindWords;
extern const std::span<const VxKeywordEntry> VxFlipWords;
extern const std::span<const VxKeywordEntry> VxGoWords;
extern const std::span<const VxKeywordEntry> VxScriptWords;
extern const std::span<const VxKeywordEntry> VxInsertWords;
extern const std::span<const VxKeywordEntry> VxLockWords;
extern const std::span<const VxKeywordEntry> VxMarkWords;
extern const std::span<const VxKeywordEntry> VxOpenModeWords;
extern const std::span<const VxKeywordEntry> VxWaitWords;
extern const std::span<const VxKeywordEntry> VxFileWords;
extern const std::span<const VxKeywordEntry> VxPlayWords;
extern const std::span<const VxKeywordEntry> VxRecordWords;
extern const std::span<const VxKeywordEntry> VxRepeatWords;
extern const std::span<const VxKeywordEntry> VxResetWords;
extern const std::span<const VxKeywordEntry> VxShowWords;
extern const std::span<const VxKeywordEntry> VxSortWords;
extern const std::span<const VxKeywordEntry> VxSecureWords;
extern const std::span<const VxKeywordEntry> VxStartWords;
extern const std::span<const VxKeywordEntry> VxOptionWords;
extern const std::span<const VxKeywordEntry> VxThereWords;
extern const std::span<const VxKeywordEntry> VxToolWords;
extern const std::span<const VxKeywordEntry> VxUnitWords;
extern const std::span<const VxKeywordEntry> VxTypeWords;
extern const std::span<const VxKeywordEntry> VxVisualWords;
extern const std::span<const VxKeywordEntry> VxServerWords;
