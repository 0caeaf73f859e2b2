// A text filter reads text as code points, forwards or backwards, as the comparison options want it seen: case-folded,
// in normal form C, or both. It borrows the text, lives on the stack, and is copied to look ahead.
//
// Normalisation works on segments, which end at the normaliser's own boundaries. A unit that is a segment by itself and
// already normal, as nearly all are, costs one table look-up and no call to ICU.

#pragma once

#include <vector>

#include "foundation/unicode/text_view.h"

class VxTextFilter {
public:
    enum class Direction : bool { Forward, Backward };

    VxTextFilter(VxTextView text, VxStringOptions options, Direction direction = Direction::Forward);

    bool hasData() const { return m_current.source.length != 0; }
    char32_t getNextCodepoint() const { return m_current.codepoint; }

    // The units of the text that the current code point stands for. Where normalisation expands a character, the parts
    // share its units.
    VxRange sourceRange() const { return m_current.source; }

    // How many units, from where reading began, the code points before the current one stand for.
    uint32_t consumedLength() const { return m_consumed; }

    void advanceCursor();

    // Advances until the current code point is this one; false when the text runs out first.
    bool seek(char32_t codepoint);

private:
    struct Entry {
        char32_t codepoint = 0;
        VxRange source;
    };

    bool isForward() const { return m_direction == Direction::Forward; }
    VxRange take(uint32_t width);
    void passPlainUnits(char32_t wanted);
    void readNext();
    void readCodepoint();
    bool readLoneUnit();
    void readSegment();
    VxRange takeSegment();

    VxTextView m_text;
    uint32_t m_unread;
    uint32_t m_consumed = 0;
    Direction m_direction;
    bool m_folds;
    bool m_normalizes;
    Entry m_current;
    std::vector<Entry> m_pending; // The rest of the segment, to be served from the back.
};
