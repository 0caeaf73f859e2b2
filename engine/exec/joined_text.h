// Builds the delimited text that an operation answers with. A failure on the way is reported once, at the end.

#pragma once

#include "engine/exec/context.h"
#include "foundation/list.h"
#include "foundation/string.h"

class VxJoinedText {
public:
    explicit VxJoinedText(char delimiter) : m_isSound(VxListCreateMutable(delimiter, m_list.out())) {}

    void add(VxStringRef element) { m_isSound = m_isSound && VxListAppend(m_list, element); }

    void finish(VxExecutionContext& context, VxOwnedString& text)
    {
        if (!m_isSound || !VxListCopyAsString(m_list, text.out()))
            context.setError();
    }

private:
    VxOwnedList m_list;
    bool m_isSound;
};
