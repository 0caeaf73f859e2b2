// The comparisons behind every string query. Two native texts are compared as bytes, through the native lower-case
// table when case is ignored; any other two go to the Unicode layer.

#pragma once

#include "foundation/unicode/text_view.h"

namespace VxTextMatching {

bool isEqual(VxTextView left, VxTextView right, VxStringOptions options);
int32_t compare(VxTextView left, VxTextView right, VxStringOptions options);

// `matched` is how much of `text` agrees with `other`; true when that is all of `other`.
bool sharedPrefix(VxTextView text, VxTextView other, VxStringOptions options, uint32_t& matched);
bool sharedSuffix(VxTextView text, VxTextView other, VxStringOptions options, uint32_t& matched);

// These look inside the range, and count from the start of the text.
bool find(VxTextView text, VxRange range, VxTextView needle, VxStringOptions options, VxRange& found);
bool findLast(VxTextView text, VxRange range, VxTextView needle, VxStringOptions options, VxRange& found);

// Digits, white space and the punctuation below the letters, which is to say the usual delimiters, are matched exactly
// when they stand alone.
inline VxStringOptions optionsForDelimiter(VxTextView delimiter, VxStringOptions options)
{
    return delimiter.length() == 1 && delimiter[0] < 'A' ? VxStringOptions::Exact : options;
}

// One code point as a needle, in the storage form of the text to be searched. It is empty, and so never found, when
// that form cannot hold it.
class CodepointNeedle {
public:
    CodepointNeedle(char32_t codepoint, VxTextView text);

    operator VxTextView() const { return m_isNative ? VxTextView(&m_native, m_length) : VxTextView(m_units, m_length); }

private:
    char16_t m_units[2] = {};
    VxNativeChar m_native = 0;
    uint32_t m_length;
    bool m_isNative;
};

// Walks the occurrences of a needle from left to right. They do not overlap.
class Occurrences {
public:
    Occurrences(VxTextView text, VxRange range, VxTextView needle, VxStringOptions options)
        : m_text(text),
          m_needle(needle),
          m_rest(range.clampedTo(text.length())),
          m_last{m_rest.offset, 0},
          m_options(options)
    {}

    bool next()
    {
        if (!find(m_text, m_rest, m_needle, m_options, m_last))
            return false;
        m_rest = {m_last.end(), m_rest.end() - m_last.end()};
        return true;
    }

    // Passes over at most `limit` occurrences, and answers how many there were.
    uint32_t skip(uint32_t limit = UINT32_MAX)
    {
        uint32_t count = 0;
        while (count < limit && next())
            ++count;
        return count;
    }

    // The latest occurrence; before the first, an empty range at the start.
    VxRange last() const { return m_last; }

    // What follows the latest occurrence.
    VxRange rest() const { return m_rest; }

private:
    VxTextView m_text;
    VxTextView m_needle;
    VxRange m_rest;
    VxRange m_last;
    VxStringOptions m_options;
};

} // namespace VxTextMatching
