// The widths of texts in faces, forgetting what has not been used for long, like VxGCache, but without an allocation
// for each text: the texts of a generation lie end to end in one buffer, and the table holds their hashes beside
// them, so that a text that is not there costs one probe of each generation.

#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct VxGTypeface;

class VxGWidthCache {
public:
    explicit VxGWidthCache(size_t byteBudget) : m_generationBudget(byteBudget / 2) {}

    // Null when it is not there. What it gives stays where it is until the next call.
    const double* fetch(const VxGTypeface& face, std::u16string_view text, uint64_t hash);
    // For a text that is not there.
    void store(const VxGTypeface& face, std::u16string_view text, uint64_t hash, double width);

    static uint64_t hashOf(const VxGTypeface& face, std::u16string_view text);

private:
    struct Slot {
        uint64_t hash = 0;
        const VxGTypeface* face = nullptr; // Null while the slot is free.
        uint32_t textStart = 0, textLength = 0;
        double width = 0;
    };

    struct Generation {
        std::vector<Slot> slots; // A power of two in size, never more than half taken.
        std::u16string texts;
        size_t taken = 0;

        const Slot* find(const VxGTypeface& face, std::u16string_view text, uint64_t hash) const;
        void add(const VxGTypeface& face, std::u16string_view text, uint64_t hash, double width);
        void clear();
    };

    const size_t m_generationBudget;
    size_t m_recentSize = 0;
    Generation m_recent, m_older;
};
