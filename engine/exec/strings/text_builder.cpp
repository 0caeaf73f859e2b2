/*
 * What a builder does once its stack buffer no longer serves, and how the text leaves it. The
 * first failed step clears m_isSound for good, so finish, which runs last, reports it.
 */
#include "engine/exec/strings/text_builder.h"

bool VxTextBuilder::makeString()
{
    if (m_text != nullptr)
        return true;
    return VxStringCreateMutable(2 * kShortRoom, m_text.out()) &&
           VxStringAppendText(m_text, VxTextView(m_short.data(), m_shortLength));
}

void VxTextBuilder::appendToString(VxTextView text)
{
    m_isSound = m_isSound && makeString() && VxStringAppendText(m_text, text);
}

bool VxTextBuilder::finish(VxOwnedString& text)
{
    if (!m_isSound)
        return false;
    if (m_text == nullptr)
        return VxStringCreateWithNativeChars(m_short.data(), m_shortLength, text.out());
    // On failure the caller's text is left as it was, since it is assigned only after this.
    if (!VxStringMakeImmutable(m_text))
        return false;
    text = std::move(m_text);
    return true;
}

bool VxTextBuilder::appendTo(VxStringRef target) const
{
    return m_isSound && VxStringAppendText(target, m_text != nullptr ? VxStringGetView(m_text)
                                                                     : VxTextView(m_short.data(), m_shortLength));
}
