// Builds the text that an operation answers with, piece by piece. A failure on the way is reported once, at the end.
//
// Most answers are short native text: that is gathered on the stack and becomes its string in one allocation at the
// end. A mutable string takes over once the text outgrows the room, or a piece needs UTF-16.

#pragma once

#include <array>
#include <cstring>
#include <string>

#include "engine/exec/context.h"
#include "foundation/memory.h"
#include "foundation/string.h"
#include "foundation/unicode/native_charset.h"

class VxTextBuilder {
public:
    [[gnu::always_inline]] void append(VxTextView text)
    {
        if (m_text == nullptr && text.isNative() && text.length() <= m_short.size() - m_shortLength) [[likely]] {
            VxMemoryCopy(m_short.data() + m_shortLength, text.native(), text.length());
            m_shortLength += text.length();
            return;
        }
        appendToString(text);
    }
    void append(VxStringRef text) { append(VxStringGetView(text)); }
    // Reading only the range leaves a long text that is being edited the room it keeps inside for the edits.
    void append(VxStringRef text, VxRange range) { append(VxStringGetViewOfRange(text, range).slice(range)); }
    void appendNative(VxNativeChar character)
    {
        if (m_text == nullptr && m_shortLength < m_short.size()) [[likely]] {
            m_short[m_shortLength++] = character;
            return;
        }
        appendToString(VxTextView(&character, 1));
    }
    // The piece after the separator, unless that is 0, as the pieces of a join go in.
    [[gnu::always_inline]] void appendAfter(char16_t separator, VxTextView piece)
    {
        if (separator != 0 && separator < kVxFirstNonAscii)
            appendNative(static_cast<VxNativeChar>(separator));
        else if (separator != 0)
            append(VxTextView(&separator, 1));
        append(piece);
    }
    void appendNativeRepeated(VxNativeChar character, size_t count)
    {
        if (m_text == nullptr && count <= m_short.size() - m_shortLength) [[likely]] {
            std::memset(m_short.data() + m_shortLength, character, count);
            m_shortLength += static_cast<uint32_t>(count);
            return;
        }
        appendToString(VxTextView(std::string(count, static_cast<char>(character))));
    }
    void appendRepeated(VxStringRef text, uint32_t count)
    {
        m_isSound = m_isSound && makeString() && VxStringPad(m_text, VxStringGetLength(m_text), count, text);
    }
    void appendFormat(const char* format, auto... arguments)
    {
        m_isSound = m_isSound && makeString() && VxStringAppendFormat(m_text, format, arguments...);
    }

    // Call before every element of a list: the first has no delimiter.
    void startElement(VxStringRef delimiter)
    {
        if (std::exchange(m_hasElements, true))
            append(delimiter);
    }

    // Adds the text built so far to the end of a mutable string.
    [[nodiscard]] bool appendTo(VxStringRef target) const;

    // The text built so far, where the builder holds it until the next piece. False when something failed on the way.
    [[nodiscard]] bool peek(VxTextView& text) const
    {
        if (!m_isSound)
            return false;
        text = m_text != nullptr ? VxStringGetView(m_text) : VxTextView(m_short.data(), m_shortLength);
        return true;
    }

    [[nodiscard]] bool finish(VxOwnedString& text);
    void finish(VxExecutionContext& context, VxOwnedString& text)
    {
        if (!finish(text))
            context.setError();
    }

private:
    // Moves the text gathered so far into a mutable string, which takes every piece from then on.
    [[nodiscard]] bool makeString();
    void appendToString(VxTextView text);

    static constexpr size_t kShortRoom = 112;

    std::array<VxNativeChar, kShortRoom> m_short;
    uint32_t m_shortLength = 0;
    VxOwnedString m_text; // Null while the text is short.
    bool m_isSound = true;
    bool m_hasElements = false;
};
