// Whether one thing lies within another: a text in a text, a chunk among chunks, a key in an array, a point in a
// rectangle. Texts compare under the context's sensitivity, and a match must consist of whole characters.

#pragma once

#include <array>
#include <memory>
#include <optional>

#include "engine/core/object_type.h"
#include "engine/core/property_id.h"
#include "engine/core/util/geometry.h"
#include "engine/exec/method_info.h"
#include "foundation/string.h"
#include "foundation/value.h"

class VxExecutionContext;

// No text contains the empty one.
void VxStringsEvalContains(VxExecutionContext& context, VxStringRef text, VxStringRef needle, bool& result);
bool VxStringsContains(VxStringRef text, VxStringRef needle, VxStringOptions options);

// Which native characters a short native text contains, as VxStringsContains answers for a needle of one native
// character: "is in" and "is among the chars of" written text test one bit for each character that a loop hands them.
// The table of each comparison option is made by that search itself when the option is first asked for.
class VxStringsCharacterTable {
public:
    // Null for text that is not native, or longer than a table is worth.
    static std::unique_ptr<VxStringsCharacterTable> makeFor(VxStringRef text);

    bool contains(VxStringOptions options, VxNativeChar character)
    {
        const auto& bits = tableFor(options);
        return (bits[character / 64] >> (character % 64) & 1) != 0;
    }

    // contains' answer where the table for these options was made before, else nullopt: a lookup that calls nothing.
    std::optional<bool> containsIfMade(VxStringOptions options, VxNativeChar character) const
    {
        const auto index = static_cast<size_t>(options) % kOptions;
        if ((m_made >> index & 1) == 0) [[unlikely]]
            return std::nullopt;
        return (m_tables[index][character / 64] >> (character % 64) & 1) != 0;
    }

private:
    using Bits = std::array<uint64_t, 4>;
    static constexpr uint32_t kLongest = 256;
    static constexpr size_t kOptions = 4;

    explicit VxStringsCharacterTable(VxStringRef text) : m_text(VxRetained(text)) {}
    const Bits& tableFor(VxStringOptions options)
    {
        const auto index = static_cast<size_t>(options) % kOptions;
        if ((m_made >> index & 1) == 0) [[unlikely]]
            make(options, index);
        return m_tables[index];
    }
    void make(VxStringOptions options, size_t index);

    VxOwnedString m_text;
    std::array<Bits, kOptions> m_tables{};
    uint8_t m_made = 0;
};
void VxStringsEvalBeginsWith(VxExecutionContext& context, VxStringRef text, VxStringRef prefix, bool& result);
void VxStringsEvalEndsWith(VxExecutionContext& context, VxStringRef text, VxStringRef suffix, bool& result);

// For any unit of text but bytes.
void VxStringsEvalIsAmongTheChunksOf(VxExecutionContext& context, VxChunkType unit, VxStringRef needle,
                                     VxStringRef text, bool& result);
void VxStringsEvalIsAmongTheBytesOf(VxExecutionContext& context, VxDataRef needle, VxDataRef data, bool& result);

void VxArraysEvalIsAmongTheKeysOf(VxExecutionContext& context, VxNameRef key, VxArrayRef array, bool& result);

// `pasteboard` is the clipboardData or the dragData, in its plain, raw or full form.
void VxPasteboardEvalIsAmongTheKeysOf(VxExecutionContext& context, VxPropertyId pasteboard, VxNameRef key,
                                      bool& result);
// One on each line.
void VxPasteboardEvalKeys(VxExecutionContext& context, VxPropertyId pasteboard, VxOwnedString& keys);

// The right and bottom edges lie outside.
void VxGraphicsEvalIsWithin(VxExecutionContext& context, VxPoint point, VxRectangle rectangle, bool& result);

// The records of the operations above that syntax names.
VX_EXEC_METHOD(VxArraysEvalIsAmongTheKeysOf, "Arrays.IsAmongTheKeysOf");
VX_EXEC_METHOD(VxGraphicsEvalIsWithin, "Graphics.IsWithin");
VX_EXEC_METHOD(VxPasteboardEvalIsAmongTheKeysOf, "Pasteboard.IsAmongTheKeysOf");
VX_EXEC_METHOD(VxPasteboardEvalKeys, "Pasteboard.Keys");
VX_EXEC_METHOD(VxStringsEvalBeginsWith, "Strings.BeginsWith");
VX_EXEC_METHOD(VxStringsEvalContains, "Strings.Contains");
VX_EXEC_METHOD(VxStringsEvalEndsWith, "Strings.EndsWith");
VX_EXEC_METHOD(VxStringsEvalIsAmongTheBytesOf, "Strings.IsAmongTheBytesOf");
VX_EXEC_METHOD(VxStringsEvalIsAmongTheChunksOf, "Strings.IsAmongTheChunksOf");
