// For commands whose clauses are read by functions that answer true or false.

#pragma once

#include "engine/script/commands/command.h"

constexpr VxParseStatus VxParseStatusOf(bool succeeded)
{
    return succeeded ? VxParseStatus::Normal : VxParseStatus::Error;
}

// Adds the error, for `return VxRefuse(reader, code);`.
inline bool VxRefuse(const VxScriptReader& reader, VxParseError code)
{
    reader.fail(code);
    return false;
}

// Reads any word of an enumeration, or adds the error for there being no word or the one for its being another.
template<typename Word>
[[nodiscard]] bool VxRequireAny(VxScriptReader& reader, Word& word, VxParseError missing, VxParseError other)
{
    if (!reader.nextToken())
        return VxRefuse(reader, missing);
    const std::optional<Word> found = reader.lookup<Word>();
    word = found.value_or(word);
    return found || VxRefuse(reader, other);
}
