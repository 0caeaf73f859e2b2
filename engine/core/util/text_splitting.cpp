/*
 * Cuts a text in one pass from left to right, the single-character form going through the string
 * form, and hands the parts over only once all are made.
 */
#include "engine/core/util/text_splitting.h"

#include "foundation/string.h"

bool VxStringsSplitAtString(VxStringRef text, VxStringRef separator, std::vector<VxOwnedString>& parts)
{
    std::vector<VxOwnedString> found;
    uint32_t position = 0;
    for (bool more = true; more;) {
        VxRange match;
        more = VxStringFind(text, {position, UINT32_MAX}, separator, VxStringOptions::Exact, match);
        // Without a further match the part runs to the end of the text: "a,b," gives "a", "b" and
        // an empty part.
        const VxRange part{position, more ? match.offset - position : UINT32_MAX};
        if (!VxStringCopySubstring(text, part, found.emplace_back().out()))
            return false;
        position = match.end();
    }
    parts = std::move(found);
    return true;
}

bool VxStringsSplitAtChar(VxStringRef text, char16_t separator, std::vector<VxOwnedString>& parts)
{
    return VxStringsSplitAtString(text, VxStringFromUTF16({&separator, 1}), parts);
}
