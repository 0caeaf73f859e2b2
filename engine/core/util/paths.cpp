/*
 * Tests, joins and tidies paths purely by their characters. Joining and normalizing each build a
 * UTF-16 copy and make a new string from it at the end. Joining does not normalize: a ".." in
 * either part stays in the result.
 */
#include "engine/core/util/paths.h"

#include "foundation/string.h"

#include <algorithm>

bool VxUtilPathIsAbsolute(VxStringRef path)
{
    const VxTextView text = VxStringGetView(path);
    return (text.length() >= 1 && text[0] == '/') || (text.length() >= 2 && text[1] == ':');
}

bool VxUtilPathJoin(VxStringRef base, VxStringRef tail, VxOwnedString& path)
{
    if (VxStringIsEmpty(base) || VxStringIsEmpty(tail))
        return VxStringCopy(VxStringIsEmpty(base) ? tail : base, path.out());

    std::u16string joined = VxStringConvertToUnicode(base);
    const bool isDrive = joined.size() == 2 && joined[1] == ':';
    if (!isDrive && !joined.ends_with('/'))
        joined += '/';
    const std::u16string rest = VxStringConvertToUnicode(tail);
    // Slashes that lead the tail are dropped. A tail of nothing but slashes gives npos, which the
    // minimum turns into a valid position that appends nothing.
    joined.append(rest, std::min(rest.find_first_not_of('/'), rest.size()));
    return VxStringCreateWithText(VxTextView(std::u16string_view(joined)), path.out());
}

bool VxUtilNormalizePath(VxStringRef path, VxOwnedString& normalized)
{
    const std::u16string source = VxStringConvertToUnicode(path);
    std::u16string_view rest = source;

    // What has been kept so far is empty or ends in a slash.
    std::u16string kept;
    for (size_t slash; (slash = rest.find('/')) != rest.npos; rest.remove_prefix(slash + 1)) {
        const std::u16string_view component = rest.substr(0, slash);
        const bool atStart = kept.empty();
        if (!atStart && (component.empty() || component == u"."))
            continue;
        // A ".." that has nothing to cancel stays; otherwise it drops the last kept component: in
        // "/a/b/../c", "/a/b/" shrinks to "/a/", giving "/a/c". Directly under the root it
        // vanishes.
        if (component != u".." || atStart || kept == u"../" || kept.ends_with(u"/../"))
            kept += rest.substr(0, slash + 1);
        else if (kept == u"./")
            kept = u"../";
        else if (kept != u"/")
            kept.resize(kept.rfind('/', kept.size() - 2) + 1);
    }
    kept += rest;
    return VxStringCreateWithText(VxTextView(std::u16string_view(kept)), normalized.out());
}
