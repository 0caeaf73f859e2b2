/*
 * Answers which standard properties an object type has, and under which key each of them appears.
 * The table is built at compile time from the property vocabulary, which is included twice with
 * different macros: once for the rows and once for the spellings. The spellings serve only to
 * check the keys while compiling; at run time a binary search picks out the rows of one type.
 */
#include "engine/exec/properties/object/standard_properties.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace {

constexpr VxStandardProperty kListed[] = {
#define VX_LISTED(type, Name, key) {VxObjectType::type, VxPropertyId::Name, key},
#include "engine/core/vocabulary/properties.def"
};

using Spellings = std::array<const char*, 8>;

// The words for each property, by id.
constexpr auto kSpellings = [] {
    // Ids that the vocabulary does not mention, and places after a property's last word, stay
    // null.
    std::array<Spellings, kVxPropertyIdLimit> spellings{};
#define VX_PROPERTY(Name, id, usage, home, ...) spellings[id] = Spellings{__VA_ARGS__};
#include "engine/core/vocabulary/properties.def"
    return spellings;
}();

// Compares without regard to ASCII case and needs both words to end together, so "rect" does not
// match "rectangle". The loop cannot run past a shorter key, because its final zero differs from
// the letter in the word.
constexpr bool isSpellingOf(const char* key, VxPropertyId id)
{
    const auto lower = [](char byte) {
        return byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte - 'A' + 'a') : byte;
    };
    for (const char* word : kSpellings[static_cast<size_t>(id)]) {
        size_t at = 0;
        while (word && word[at] && lower(word[at]) == lower(key[at]))
            ++at;
        if (word && word[at] == 0 && key[at] == 0)
            return true;
    }
    return false;
}

// A script that sets `the properties` names each property again by its key.
static_assert(std::ranges::all_of(kListed,
                                  [](const VxStandardProperty& row) { return isSpellingOf(row.key, row.id); }));
// VxStandardProperties relies on this order: equal_range needs the rows of each type to lie
// together and the types to ascend.
static_assert(std::ranges::is_sorted(kListed, {}, &VxStandardProperty::type));

} // namespace

// The span points into the static table, so it stays valid, and it is empty for a type without
// rows.
std::span<const VxStandardProperty> VxStandardProperties(VxObjectType type)
{
    const auto [first, last] = std::ranges::equal_range(kListed, type, {}, &VxStandardProperty::type);
    return {first, last};
}
