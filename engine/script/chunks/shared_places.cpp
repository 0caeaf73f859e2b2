// Chunks of one statement that begin with the same line or item of one plain local: what the first of them to run
// found, kept for the others and for the statement's write.

#include "engine/exec/chunks/text_marks.h"
#include "engine/exec/context.h"
#include "engine/script/chunk.h"
#include "engine/script/variable_reference.h"

#include <algorithm>
#include <vector>

namespace {

// The outermost unit that the chunks of the running statement share (VxChunk::shareOuterPlace), as the first of them
// that ran found it: scripts run one statement at a time, and nothing runs inside such a statement.
struct SharedOuterPlace {
    VxStringRef text = nullptr; // Borrowed from the local, which holds it while the statement runs.
    VxChunkType type = VxChunkType::None;
    uint32_t place = 0;
    VxRange range;
    bool isThere = false; // Whether a write finds the unit there, without delimiters to add.
    // The place of a piece that a destination takes, with the chunk that found it.
    const VxChunk* pieceOwner = nullptr;
    VxRange piece;
};
SharedOuterPlace sharedOuterPlace;

} // namespace

void VxChunk::forgetSharedPlace()
{
    sharedOuterPlace.text = nullptr;
    sharedOuterPlace.pieceOwner = nullptr;
}

bool VxChunk::namesSamePlaceAs(const VxChunk& other) const
{
    if (!sharesOuterPlaceWith(other) || m_text.size() != other.m_text.size())
        return false;
    return std::ranges::equal(m_text, other.m_text, [](const VxChunkDescriptor& mine, const VxChunkDescriptor& theirs) {
        return mine.type == theirs.type && mine.kind == VxChunkType::ByExpression && !mine.end &&
               theirs.kind == VxChunkType::ByExpression && !theirs.end &&
               (mine.writtenPlace != 0 || mine.placeSlot != kNoLocalSlot) && mine.writtenPlace == theirs.writtenPlace &&
               mine.placeSlot == theirs.placeSlot;
    });
}

void VxChunk::takePlaceOf(VxChunk& source)
{
    m_pieceSource = &source;
    source.m_keepsPlace = true;
}

bool VxChunk::shareOuterPlaces(VxExpression& value, bool takesPlace)
{
    std::vector<VxChunk*> pieces;
    if (!value.gatherPiecesOfLocals(pieces))
        return false;
    // The destination writes where a piece of the same place was read, if one was.
    if (const auto same =
            std::ranges::find_if(pieces, [this](const VxChunk* piece) { return namesSamePlaceAs(*piece); });
        takesPlace && same != pieces.end())
        takePlaceOf(**same);
    pieces.push_back(this);
    bool isShared = false;
    for (VxChunk* piece : pieces) {
        if (std::ranges::any_of(pieces, [piece](const VxChunk* other) {
                return other != piece && piece->sharesOuterPlaceWith(*other);
            })) {
            piece->shareOuterPlace();
            isShared = true;
        }
    }
    return isShared;
}

bool VxChunk::keepSharedPiece(const VxExecutionContext& context, VxStringRef text, VxRange& range) const
{
    SharedOuterPlace& shared = sharedOuterPlace;
    VxRange piece = range;
    if (shared.text != text || !shared.isThere || !findQuietPlaces(context, text, 1, m_text.size(), piece))
        return false;
    shared.pieceOwner = this;
    shared.piece = piece;
    range = piece;
    return true;
}

uint32_t VxChunk::placeLocalSlot() const
{
    if (!m_elements.empty() || hasObjectDescriptors())
        return kNoLocalSource;
    if (m_destination)
        return m_isVariablePlace && m_destination->isPlainLocal() ? m_destination->slot() : kNoLocalSource;
    return m_placeSource;
}

bool VxChunk::gatherPiecesOfLocals(std::vector<VxChunk*>& pieces)
{
    // A piece of a plain local whose numbers read nothing of it, run no script and store nothing.
    if (m_destination || m_placeSource == kNoLocalSource || !m_elements.empty() || hasObjectDescriptors())
        return false;
    pieces.push_back(this);
    return true;
}

bool VxChunk::sharesOuterPlaceWith(const VxChunk& other) const
{
    const uint32_t slot = placeLocalSlot();
    if (slot == kNoLocalSource || slot != other.placeLocalSlot() || m_text.empty() || other.m_text.empty())
        return false;
    const VxChunkDescriptor& mine = m_text.front();
    const VxChunkDescriptor& theirs = other.m_text.front();
    const auto isAtHand = [](const VxChunkDescriptor& descriptor) {
        return descriptor.kind == VxChunkType::ByExpression && !descriptor.end &&
               (descriptor.writtenPlace != 0 || descriptor.placeSlot != kNoLocalSlot);
    };
    return (mine.type == VxChunkType::Line || mine.type == VxChunkType::Item) && mine.type == theirs.type &&
           isAtHand(mine) && isAtHand(theirs) && mine.writtenPlace == theirs.writtenPlace &&
           mine.placeSlot == theirs.placeSlot;
}

VxRange VxChunk::findSharedOuterPlace(const VxExecutionContext& context, uint32_t place, VxStringRef text) const
{
    const VxChunkType type = m_text.front().type;
    SharedOuterPlace& shared = sharedOuterPlace;
    if (shared.text == text && shared.type == type && shared.place == place)
        return shared.range;
    // Found as a write finds it, which, for a unit that is there, is where a read finds it too.
    VxRange range{0, VxStringGetLength(text)};
    const bool isThere = VxStringsFindChunkToWrite(context, type, place, text, range, range);
    if (!isThere)
        range = VxStringsFindChunkAtPlace(context, type, place, text);
    shared = {text, type, place, range, isThere};
    return range;
}

bool VxChunk::findSharedOuterPlaceToWrite(uint32_t place, VxStringRef text, VxRange& range) const
{
    const SharedOuterPlace& shared = sharedOuterPlace;
    if (shared.text != text || shared.type != m_text.front().type || shared.place != place || !shared.isThere)
        return false;
    range = shared.range;
    return true;
}

bool VxChunk::findPieceRead(VxStringRef text, VxRange& range) const
{
    const SharedOuterPlace& shared = sharedOuterPlace;
    if (shared.pieceOwner != m_pieceSource || shared.text != text)
        return false;
    range = shared.piece;
    return true;
}
