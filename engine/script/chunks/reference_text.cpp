/*
 * Turns text into a parsed chunk, and answers whether a chunk resolves to an object. Parsing first
 * checks a table with one slot per hash value, then reads the text either without a context, when
 * it is purely literal, or with the caller's. Only chunks of literal texts that were parsed to
 * their end enter the table, which all callers share.
 */
#include "engine/script/chunks/reference_text.h"

#include "engine/core/services.h"
#include "engine/exec/chunks/chunk_errors.h"
#include "engine/exec/context.h"
#include "engine/exec/defined_above/reference_reader.h"
#include "engine/exec/interface/object_resolution.h"
#include "engine/script/chunk.h"
#include "engine/script/script_reader.h"

#include <array>

namespace {

// Scripts pass the same few long ids around, so the chunks of recent texts are kept: never the objects, and only where
// the text means the same to every handler.
struct RecentText {
    VxOwnedString text;
    std::shared_ptr<VxChunk> chunk;
};

// A text has just one possible slot, its hash modulo 256, so a new text replaces whatever was
// there and nothing needs searching or evicting.
std::array<RecentText, 256> recentTexts;

const VxShutdownStep kDropRecentTexts{VxShutdownStage::Objects, [] { recentTexts = {}; }};

// Whether the text holds nothing but literals, chunk words, "id" and "of".
bool isLiteralReference(VxScriptReader reader)
{
    // This advances a copy of the reader, so the caller's own can still parse from the start.
    // Empty text counts as literal.
    while (reader.nextToken()) {
        if (reader.tokenKind() == VxTokenKind::Number || reader.tokenKind() == VxTokenKind::Quoted)
            continue;
        const VxKeywordEntry* keyword = reader.lookup(VxKeywordTable::Factor);
        if (!keyword ||
            !(keyword->type == VxTokenType::Chunk || keyword->is(VxPreposition::Of) || keyword->is(VxPropertyId::Id)))
            return false;
    }
    return true;
}

} // namespace

std::shared_ptr<VxChunk> VxChunkFromText(const VxExecutionContext& context, VxStringRef text, bool whole)
{
    RecentText& recent = recentTexts[VxStringHash(text, VxStringOptions::Exact) % recentTexts.size()];
    // Different texts can share a slot, hence the full comparison. A hit suits either value of
    // `whole`, since text with something after the chunk returns before the store below.
    if (recent.text && VxStringIsEqualTo(recent.text, text, VxStringOptions::Exact))
        return recent.chunk;

    const VxErrorLock lock;
    VxScriptReader reader = VxScriptReader::createForText(text);
    const bool isLiteral = isLiteralReference(reader);
    if (!isLiteral)
        reader = VxScriptReader::createForContext(context, text);

    auto chunk = std::make_shared<VxChunk>();
    if (chunk->parse(reader, false) != VxParseStatus::Normal)
        return nullptr;
    if (reader.next() != VxParseStatus::EndOfText)
        return whole ? nullptr : chunk;
    // If the copy fails, the slot keeps its old entry and the chunk is still returned.
    if (VxOwnedString copy; isLiteral && VxStringCopy(text, copy.out()))
        recent = {std::move(copy), chunk};
    return chunk;
}

void VxEngineEvalValueAsObject(VxExecutionContext& context, VxStringRef text, VxObjectPart& object)
{
    if (!VxExecResolveObjectFromText(text, false, object))
        context.throwError(VxExecErrors::ChunkBadObject);
}

void VxInterfaceEvalThereIsAnObject(VxExecutionContext& context, VxChunk& chunk, bool& exists)
{
    const VxErrorLock lock;
    // The answer is taken from the object alone, so a resolution that fails without giving one
    // reads as false.
    exists = chunk.resolveObject(context).object != nullptr;
    context.ignoreError();
}

void VxInterfaceEvalThereIsNotAnObject(VxExecutionContext& context, VxChunk& chunk, bool& isMissing)
{
    // `isMissing` briefly holds the opposite answer, so a failed resolution ends as true here.
    VxInterfaceEvalThereIsAnObject(context, chunk, isMissing);
    isMissing = !isMissing;
}
