// Sort keys and the stable sorts behind the sort command. Equal keys keep their order in both directions.

#pragma once

#include "engine/core/object_type.h"
#include "foundation/value.h"

#include <limits>
#include <span>
#include <vector>

class VxExecutionContext;
class VxExpression;

// The numbers are those of the command's words.
enum class VxSortKind : uint8_t { Text = 7, Binary = 8, Numeric = 9, International = 10, DateTime = 11 };
enum class VxSortDirection : uint8_t { Ascending = 12, Descending = 13 };

// The key of whatever has no number or no date.
constexpr double kVxMissingSortNumber = std::numeric_limits<double>::lowest();

struct VxSortPair {
    VxOwnedValue key; // A string, data or a number, as the kind asks.
    uint32_t element; // The caller's own index.
};

// The key of the element, or of the expression evaluated with the element as `each`. Never fails: what gives no key
// sorts first.
VxOwnedValue VxStringsMakeSortKey(VxExecutionContext& context, VxSortKind kind, VxValueRef element,
                                  VxExpression* keyExpression);
void VxStringsSortKeys(std::vector<VxSortPair>& pairs, VxSortDirection direction, VxSortKind kind,
                       VxStringOptions options);

// A key expression that only takes a line or item of `each`, as `item 2 of each` does. Such a key is read from the
// element where it lies, with nothing evaluated, and gives the key that the expression would.
struct VxSortKeyPlace {
    VxChunkType type = VxChunkType::None; // Line or Item; None when the key is no such chunk.
    uint32_t place = 0;                   // From 1.
};

// Puts the pieces of the text, its lines or items, in sorted order. A piece for which the expression fails is its own
// key. False when memory runs out.
[[nodiscard]] bool VxStringsSortPieces(VxExecutionContext& context, VxSortDirection direction, VxSortKind kind,
                                       VxStringRef text, std::vector<VxRange>& pieces, VxExpression* keyExpression,
                                       VxSortKeyPlace keyPlace = {});

// The indices of the texts in exact order: of their bytes when all are native, otherwise of their code units.
std::vector<uint32_t> VxStringsOrderTexts(std::span<const VxOwnedString> texts, VxSortDirection direction);
