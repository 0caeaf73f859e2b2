// Builds the text that an operation answers with, piece by piece. A failure on the way is reported once, at the end.

#pragma once

#include "engine/exec/context.h"
#include "foundation/string.h"

class VxTextBuilder {
public:
    VxTextBuilder() : m_isSound(VxStringCreateMutable(0, m_text.out())) {}

    void append(VxTextView text) { m_isSound = m_isSound && VxStringAppendText(m_text, text); }
    void append(VxStringRef text) { append(VxStringGetView(text)); }
    void append(VxStringRef text, VxRange range) { append(VxStringGetView(text).slice(range)); }
    void appendNative(VxNativeChar character) { append(VxTextView(&character, 1)); }
    void appendRepeated(VxStringRef text, uint32_t count)
    {
        m_isSound = m_isSound && VxStringPad(m_text, VxStringGetLength(m_text), count, text);
    }
    void appendFormat(const char* format, auto... arguments)
    {
        m_isSound = m_isSound && VxStringAppendFormat(m_text, format, arguments...);
    }

    // Call before every element of a list: the first has no delimiter.
    void startElement(VxStringRef delimiter)
    {
        if (std::exchange(m_hasElements, true))
            append(delimiter);
    }

    [[nodiscard]] bool finish(VxOwnedString& text)
    {
        if (!m_isSound || !VxStringMakeImmutable(m_text))
            return false;
        text = std::move(m_text);
        return true;
    }
    void finish(VxExecutionContext& context, VxOwnedString& text)
    {
        if (!finish(text))
            context.setError();
    }

private:
    VxOwnedString m_text;
    bool m_isSound;
    bool m_hasElements = false;
};
