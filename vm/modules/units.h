// What bytes, code units and chars have in common. The first two are the units in which their values are stored; a
// char is a grapheme, and may take several.

#pragma once

#include "vm/modules/chunk_indices.h"
#include "vm/modules/support.h"

// Counts, fetches, replaces, finds and steps through the units of a string or data value. Callers
// speak in units, while storage is addressed by offset and length; the two differ only for
// graphemes, where stored and countUpTo convert between them. Script positions are resolved
// against the unit count first and then mapped to storage. Text or data operations are chosen at
// compile time from the type of the reference.
template<typename Ref, bool areGraphemes = false>
struct VxModuleUnits {
    static uint32_t count(Ref whole) { return countUpTo(whole, whole->length); }

    static void fetch(int32_t first, int32_t last, Ref whole, Ref& part)
    {
        // A range that does not resolve leaves the part unset.
        if (VxRange range; VxModuleResolveRange(count(whole), first, last, range))
            VxModuleFinish(copy(whole, stored(whole, range), part));
    }

    static void store(Ref part, int32_t first, int32_t last, Ref& whole)
    {
        VxRange range;
        if (!VxModuleResolveRange(count(whole), first, last, range))
            return;
        // Mapped before the edit, because the mapping reads the old contents and VxModuleEdit
        // gives up the old reference.
        range = stored(whole, range);
        VxModuleEdit(whole, [&](Ref editable) {
            if constexpr (kIsText)
                return VxStringReplace(editable, range, part);
            else
                return VxDataReplace(editable, range, part);
        });
    }

    // The number of the unit in which the needle begins, or 0.
    static uint32_t find(bool backwards, Ref needle, Ref whole, VxRange range)
    {
        // Clamping by stored length is enough before mapping, since a value never has more units
        // than stored elements.
        range = stored(whole, range.clampedTo(whole->length));
        uint32_t offset;
        if constexpr (kIsText) {
            const auto search = backwards ? VxStringLastIndexOfStringInRange : VxStringFirstIndexOfStringInRange;
            // The offset found counts from the start of the whole. Adding 1 includes the unit that
            // begins there: if "x" follows a two-unit char, its offset is 2 and countUpTo(whole,
            // 3) gives char 2.
            return search(whole, needle, range, VxStringOptions::Exact, offset) ? countUpTo(whole, offset + 1) : 0;
        } else {
            const auto search = backwards ? VxDataLastIndexOf : VxDataFirstIndexOf;
            // Here the offset is relative to the range: a match at 1 in a range that starts at 4
            // is byte 4 + 1 + 1 = 6. An empty needle is never found.
            return !VxDataIsEmpty(needle) && search(whole, needle, range, offset) ? range.offset + offset + 1 : 0;
        }
    }

    static bool next(void*& iterator, Ref& unit, Ref whole)
    {
        // The iterator holds the stored offset of the next unit, not its number, so a step needs
        // no count from the start. A null iterator means 0.
        const uint32_t start = VxModuleGetPosition(iterator);
        if (start >= whole->length)
            return false;
        uint32_t end = start + 1;
        // A grapheme runs up to the next break, held to the end of the string so that the last one
        // cannot reach past it.
        if constexpr (areGraphemes)
            end = std::min(VxStringNextGraphemeBreak(whole, start), whole->length);
        VxModuleSetPosition(iterator, end);
        return copy(whole, {start, end - start}, unit);
    }

private:
    static constexpr bool kIsText = std::same_as<Ref, VxStringRef>;

    // Of the units that begin before the stored offset.
    static uint32_t countUpTo([[maybe_unused]] Ref whole, uint32_t offset)
    {
        if constexpr (areGraphemes)
            return VxStringUnmapGraphemeIndices(whole, {0, offset}).length;
        return offset;
    }

    // Turns a range of units into the range that they take up in storage. Apart from graphemes,
    // the two are the same.
    static VxRange stored([[maybe_unused]] Ref whole, VxRange units)
    {
        if constexpr (areGraphemes)
            return VxStringMapGraphemeIndices(whole, units);
        return units;
    }

    static bool copy(Ref whole, VxRange range, Ref& part)
    {
        if constexpr (kIsText)
            return VxStringCopySubstring(whole, range, part);
        else
            return VxDataCopyRange(whole, range, part);
    }
};
