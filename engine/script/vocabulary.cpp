// The script layer's answers to what the operations ask of the language's words and tokens (exec/defined_above/).

#include "engine/exec/defined_above/vocabulary.h"

#include "engine/core/error_list.h"
#include "engine/script/constants.h"
#include "engine/script/keywords.h"
#include "engine/script/script_reader.h"
#include "foundation/string.h"

namespace {

// Gives the entries of one type in the table's own order, or an empty list when none match. The
// pointers are the entries' own tokens, not copies.
std::vector<const char*> keywordsOf(VxKeywordTable table, VxTokenType type)
{
    std::vector<const char*> words;
    for (const VxKeywordEntry& entry : VxKeywordsOf(table)) {
        if (entry.type == type)
            words.push_back(entry.token);
    }
    return words;
}

// Reads only the part of the text that the range covers, so offsets from this reader count from
// the start of that part. If the copy fails, the reader gets the empty string instead.
VxScriptReader readerOver(VxStringRef text, VxRange range)
{
    VxOwnedString part;
    return VxScriptReader::createForText(VxStringCopySubstring(text, range, part.out()) ? part.get() : kVxEmptyString);
}

class VxTokenChunkIterator final : public VxTextChunkIterator {
public:
    VxTokenChunkIterator(VxStringRef text, VxRange range)
        : VxTextChunkIterator(text, VxTextChunkType::Token, range),
          m_reader(readerOver(text, range)),
          m_origin(m_chunk.offset)
    {}

    bool next() override
    {
        const VxErrorLock lock;
        // Any status but Normal ends the walk, an error as much as the end of the text, and leaves
        // m_chunk on the last token found.
        if (m_reader.nextTokenAcrossLines() != VxParseStatus::Normal)
            return false;
        m_chunk = m_reader.tokenRange();
        // With m_origin 10, a token at offset 3 of the part is given as 13.
        m_chunk.offset += m_origin;
        return true;
    }

private:
    VxScriptReader m_reader;
    // Kept apart because next() overwrites m_chunk, whose first offset this is.
    uint32_t m_origin;
};

} // namespace

std::vector<const char*> VxLanguageWords(VxLanguageWordKind kind)
{
    switch (kind) {
    case VxLanguageWordKind::Command: return keywordsOf(VxKeywordTable::Command, VxTokenType::Command);
    case VxLanguageWordKind::Function: return keywordsOf(VxKeywordTable::Factor, VxTokenType::Function);
    case VxLanguageWordKind::Property: return keywordsOf(VxKeywordTable::Factor, VxTokenType::Property);
    // Constants have a table of their own, read below.
    case VxLanguageWordKind::Constant: break;
    }
    std::vector<const char*> names;
    for (const VxBuiltinConstant& constant : VxBuiltinConstants())
        names.push_back(constant.name);
    return names;
}

VxPropertyId VxPropertyNamedByText(VxStringRef text, bool whole)
{
    VxScriptReader reader = VxScriptReader::createForText(text);
    if (!reader.nextToken())
        return VxPropertyId::None;
    const VxKeywordEntry* entry = reader.lookup(VxKeywordTable::Factor);
    // The lookup must come before this second nextToken(), which moves the reader on. Without
    // `whole`, anything after the first token is ignored.
    if (!entry || entry->type != VxTokenType::Property || (whole && reader.nextToken()))
        return VxPropertyId::None;
    return entry->as<VxPropertyId>();
}

std::unique_ptr<VxTextChunkIterator> VxCreateTokenIterator(VxStringRef text, VxRange range)
{
    return std::make_unique<VxTokenChunkIterator>(text, range);
}
