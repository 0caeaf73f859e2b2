// The syntax node for a reference to an object or to a piece of text: `button 3 of card 2`, `item -1 of tList`,
// `char 2 of line 1 of field "Notes"`, `url tAddress`, `the owner of me`.
//
// A chunk is a head, which says where the reference starts, object descriptors that lead from there to an object, and
// text descriptors that narrow the text of whatever was reached.

#pragma once

#include "engine/core/error_codes.h"
#include "engine/core/function_id.h"
#include "engine/core/keyword_ids.h"
#include "engine/core/object_type.h"
#include "engine/exec/chunks/chunk_walker.h"
#include "engine/exec/chunks/containers.h"
#include "engine/objects/control_numbers.h"
#include "engine/script/expression.h"
#include "foundation/unicode/native_charset.h"

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class VxCard;
struct VxFieldLine;
struct VxNumberProgram;

// One step of a chunk, such as `card id 1002` or `word 2 to 4`.
struct VxChunkDescriptor {
    VxChunkType kind = VxChunkType::None; // An ordinal, ById, ByExpression or Range.
    VxChunkType type = VxChunkType::None;
    VxChunkType filter = VxChunkType::None; // Background or Card, as in `card button 1`.
    VxExpressionPtr start;
    VxExpressionPtr end;
    // Whether evaluating `start` runs no script and stores nothing, reading no variable but whole ones.
    bool isQuiet = false;
    // The name that `start` reads as, when it is quoted text or a word, which reads the same whatever the context.
    VxOwnedName writtenName;
    // For a piece of text: the place that `start` gives when it is written as a whole number from 1 on, else 0; and
    // the slot of the plain local that `start` reads, else none. Either gives the place without evaluating anything.
    int32_t writtenPlace = 0;
    uint32_t placeSlot = VxExpression::kNoLocalSlot;
    // The program that works out `start` from numbers and plain locals alone, as `tAt mod tLength + 1` is, else null.
    // It reads nothing but locals and changes nothing, so a place that it cannot give is left to evaluating `start`.
    const VxNumberProgram* placeProgram = nullptr;
};

enum class VxChunkHead : uint8_t {
    None,
    Variable,   // A destination's variable.
    Expression, // Its value is the text, or names an object.
    Me,
    ThisMe,
    Owner,
    NamedObject, // An object that has a word of its own: the target, the topStack, the templateButton...
    Function,    // The control, or the piece of a field, that was clicked, found, selected...
};

constexpr VxPutMode VxPutModeOf(VxPreposition preposition)
{
    if (preposition == VxPreposition::Into)
        return VxPutMode::Into;
    return preposition == VxPreposition::After ? VxPutMode::After : VxPutMode::Before;
}

class VxChunk final : public VxExpression {
public:
    // In a destination, a plain word is the variable to write to.
    explicit VxChunk(bool isDestination = false);
    ~VxChunk() override;

    // The reader stands before the chunk's first word.
    VxParseStatus parse(VxScriptReader& reader, bool afterThe) override;
    void eval(VxExecutionContext& context, VxExecValue& result) override;
    double evalNumber(VxExecutionContext& context, VxExecValue& other) override;
    VxVariableReference* getRootVarRef() override;
    // For a put into `target`: evaluates as eval does, but one chunk of native text goes over the native text that the
    // variable alone holds, and is otherwise given as a text of its own that a later put may write over in turn. True
    // when it has been written; false with the value in `result`, or with the failure in the context.
    bool evalOverOwnText(VxExecutionContext& context, VxVariable& target, VxExecValue& result);

    // What is named

    // A piece of text, whether by descriptors or as "the selectedChunk" does.
    bool isTextChunk() const { return !m_text.empty() || hasTextFunctionHead(); }
    // Whether the chunk is a whole control of the current card, which findRememberedControl may find again. Such a
    // chunk has no head, and so no function of text at its head.
    bool namesWholeControlOfThisCard() const { return m_isControlOfThisCard && m_text.empty(); }
    bool isPlainVariable() const { return m_destination && m_text.empty() && m_elements.empty(); }
    bool isVariableChunk() const { return m_destination && !m_text.empty(); }
    bool isUrl() const { return m_url && !hasObjectDescriptors(); }
    bool namesStack() const { return !m_stacks.empty(); }
    VxVariableReference* destination() const { return m_destination.get(); }
    // The slot of the plain local that the chunk names as a whole, with nothing to narrow it, as the `tText` of "the
    // number of chars of tText" is; else VxExpression::kNoLocalSlot.
    uint32_t wholeLocalSlot() const;
    // Whether the chunk is a lone line or item of the whole variable with its place written as a whole number, as
    // `item 2 of each` is; if so, its unit and place.
    bool namesWrittenPlaceOf(const VxVariable& variable, VxChunkType& type, uint32_t& place) const;
    // Outermost first.
    const std::vector<VxChunkDescriptor>& elements() const { return m_elements; }
    // Whether the chunk names an object, and nothing in its text, as `field 1` does and `line 2 of field 1` does not.
    bool namesWholeObject() const
    {
        return hasObjectDescriptors() && !m_destination && m_text.empty() && !hasTextFunctionHead() &&
               m_elements.empty();
    }
    // For `the number of lines of` such a chunk: evaluates it as eval does, but a field's lines, while they end at line
    // feeds, are counted from its paragraphs instead, without gathering its text, and given in `lines` alone.
    void evalCountingFieldLines(VxExecutionContext& context, VxExecValue& value, std::optional<uint32_t>& lines);

    // One piece of a plain local found where it lies, as an operand that only reads it

    // How findPieceOfLocal went.
    enum class PieceRead : uint8_t { Unavailable, Found, Failed };
    // Whether the chunk names one line, item, word or character of a plain local, as `char i of tText` does, with
    // numbers that read nothing of the local.
    bool namesPieceOfLocal() const { return m_localSource != kNoLocalSource || m_placeSource != kNoLocalSource; }
    // For such a chunk: the text that the local holds, borrowed, and the range of the piece in it, as evaluating the
    // chunk finds it. A number that is evaluated may let the local change (through the debugger that is offered its
    // failure), so the text is then held in `held` too. Unavailable, having evaluated nothing, when the local holds no
    // text; Failed, with the error thrown, when a number fails.
    PieceRead findPieceOfLocal(VxExecutionContext& context, VxStringRef& text, VxRange& range,
                               VxOwnedString& held) const;
    // The quickest of these: for one character of a plain local by a place known without evaluating anything, as
    // `char i of tText` is while i holds a whole number, or worked out by a number program, as `char i mod 7 + 1 of
    // tKey` is, in native text that reaches that place, the character.
    // False, having evaluated nothing, for any other chunk, text or place.
    bool peekNativeCharacter(const VxExecutionContext& context, VxNativeChar& character) const;
    CharacterRead evalNativeCharacter(VxExecutionContext& context, VxNativeChar& character) override
    {
        return peekNativeCharacter(context, character) ? CharacterRead::Found : CharacterRead::Unavailable;
    }
    bool tellsNativeCharacter() const override { return m_characterPlace != CharacterPlace::Other; }
    // For one character of a plain local by a place, as `char i of tText` is: the local and the place, as the code of
    // that character has them (VxExpression::characterCodeSource); the slot is none for any other chunk.
    CharacterCodeSource characterOfLocal() const
    {
        if (!m_isCharacterOfLocal)
            return {};
        const VxChunkDescriptor& place = m_text.front();
        return {m_placeSource, place.writtenPlace, place.writtenPlace != 0 ? nullptr : place.start.get()};
    }

    // Objects. With `evaluateHeads`, a variable or expression may hold the text of a reference.

    // The object is null when a step fails, which leaves an error, or when the chunk names no object, which does not.
    VxObjectPart resolveObject(VxExecutionContext& context, bool evaluateHeads = true);
    // Naming no object is a failure too, though one without a line in the error list.
    [[nodiscard]] bool getObject(VxExecutionContext& context, VxObjectPart& object, bool evaluateHeads = true);

    // Text, for writing it

    [[nodiscard]] bool markVariable(VxExecutionContext& context, VxMarkPurpose purpose, VxVariableChunk& chunk);
    [[nodiscard]] bool markUrl(VxExecutionContext& context, VxMarkPurpose purpose, VxUrlChunk& chunk);
    [[nodiscard]] bool markObject(VxExecutionContext& context, VxMarkPurpose purpose, VxObjectChunk& chunk);
    // The same for a write or a deletion, which takes a line of a field, and what lies in it, from the line's own
    // paragraph where it can: the mark then holds only its range, at the chunk's markOffset, and no text.
    [[nodiscard]] bool markObjectToChange(VxExecutionContext& context, VxMarkPurpose purpose, VxObjectChunk& chunk);

    // For a put of a piece of a plain local into a place of the same local, as `put word 2 of item 4 of line i of tText
    // into word 1 of item 4 of line i of tText` is: how many units this destination shares with the source from the
    // outermost on, each at a place known without evaluating anything, such as the `item 4 of line i` of both; else 0.
    size_t sharedPlacesWith(const VxChunk& source) const;
    // For such a put: finds the units that the two share once, the piece of the source within them and the place of
    // the destination there, and writes a copy of the piece at that place of the local's own native text. False,
    // having done nothing, where the general way must serve: a place is no whole number from 1 on or is not there
    // yet, or the piece is long.
    bool putPieceAtSharedPlace(VxExecutionContext& context, VxPutMode mode, const VxChunk& source, size_t shared);

    // Chunks of one statement that find the same outermost unit of one plain local, as the three of `put item 2 of
    // line i of tData + item 3 of line i of tData into item 3 of line i of tData` find `line i`, find it once for all
    // of them. That holds where nothing of the statement runs script or stores anything before its last write, so that
    // the text, the places and the delimiters stay as they were; the statement says so of its chunks once it is
    // parsed, and forgets what was found each time before it runs.

    bool gatherPiecesOfLocals(std::vector<VxChunk*>& pieces) override;
    // Marks the chunks of the value and of this destination that begin with the same unit of the same local as another
    // of them, where the value runs no script and stores nothing; with `takesPlace`, this destination takes the place
    // of a piece of the value that names the same place. Whether any was marked.
    bool shareOuterPlaces(VxExpression& value, bool takesPlace);
    static void forgetSharedPlace();

    // With `unicode` the value is UTF-16 data, which only a field takes.
    [[nodiscard]] bool put(VxExecutionContext& context, VxPutMode mode, VxExecValue&& value, bool unicode = false);
    [[nodiscard]] bool putString(VxExecutionContext& context, VxPutMode mode, VxStringRef value);
    // The same for text that no string holds, as put gives a string of it; the units must not be the destination's.
    [[nodiscard]] bool putText(VxExecutionContext& context, VxPutMode mode, VxTextView units);

    // For delete: removes a line, item, word or character of the whole variable, or several of them one inside the
    // other, where it lies in the variable's own native text, with the delimiter that a line or item takes with it and
    // the white space that a word takes; or a lone range of characters, as `char 1 to tEnd of tLine` is, from text
    // whose characters are one unit each. False, having done nothing, where the general way must serve: a place is
    // evaluated or missing, the last unit is another, a word is quoted, or a delimiter is not one character that can
    // match only itself, or the variable holds no such text of its
    // own.
    bool deleteAtOwnPlace(VxExecutionContext& context);

    // For add and its kin: replaces the number in a place of a whole variable, which must be known without evaluating
    // anything, by `operation` of it and `amount`, written where it lies. False, having done nothing, where the general
    // way must serve: a place is evaluated or missing, the piece is no number, or the variable holds no text of its
    // own.
    bool changeNumberAtOwnPlace(VxExecutionContext& context, VxVariable::NumberOperation operation, double amount,
                                VxExecError storeError);

    // For properties: the object, and whether the chunk goes on to a piece of its text.
    struct Resolution {
        VxObjectPart object;
        // The reference that the head held as text, whose text descriptors replace this chunk's of the same units.
        std::shared_ptr<VxChunk> named;
        // Whether evalWholeText gave the chunk's own piece, found in a field's line as it was resolved, rather than
        // the whole text.
        bool isNarrowed = false;
    };
    Resolution resolve(VxExecutionContext& context, bool evaluateHeads = true);
    // What resolve answers first for `button i` and the like: the control by the card's last lookup by number, while
    // that still holds. Null otherwise, when resolve has to walk.
    // Inline (chunks/remembered_control.h), since every property of such a control that a loop reads or sets asks it.
    [[gnu::always_inline]] inline VxObjectPart findRememberedControl(const VxExecutionContext& context);
    // Its way for a control named by its id or by a written name that is no number, apart from the usual lookup by a
    // number in a local.
    VxObjectPart findRememberedControlOtherwise(const VxExecutionContext& context, VxCard* card);
    bool namesText(const Resolution& resolution) const;
    bool namesWholeLines(const VxObjectChunk& chunk) const;
    [[nodiscard]] bool markResolved(VxExecutionContext& context, const Resolution& resolution, VxMarkPurpose purpose,
                                    VxObjectChunk& chunk);
    // markObjectToChange's way from the object on; for a property of a piece of text too, which a field reads and sets
    // by the range alone.
    [[nodiscard]] bool markResolvedRange(VxExecutionContext& context, const Resolution& resolution,
                                         VxMarkPurpose purpose, VxObjectChunk& chunk);

private:
    friend class VxChunkParser;
    friend class VxChunkResolver;

    bool hasObjectDescriptors() const
    {
        return !m_stacks.empty() || m_background || m_card || !m_groups.empty() || !m_controls.empty();
    }
    bool hasTextFunctionHead() const;
    bool namesControlOfThisCard() const;
    // For a chunk that is a whole control of this card and nothing more, as `field i` is: the control that the last
    // lookup finds again, which is all that the general way's resolution would hold; else none.
    VxObjectPart findWholeRememberedControl(const VxExecutionContext& context);
    // The number that such a control's whole text reads as, or else that text in `other`, as evalNumber answers.
    static double numberOfControlText(VxExecutionContext& context, VxObjectPart control, VxExecValue& other);
    bool evalWholeText(VxExecutionContext& context, VxExecValue& value, Resolution& resolution);
    // Its way from the object on: the object's whole text, or the function's.
    bool evalTextOfResolved(VxExecutionContext& context, const Resolution& resolution, VxExecValue& value) const;
    // The number of a lone line or item written as a whole number, or 0.
    uint32_t writtenPlace() const;
    static void nameWrittenStart(VxChunkDescriptor& descriptor);
    // Whether the chunk is a line, item, word or character by its number, or several of them one inside the other
    // (`item 2 of line i`), or a lone range of characters.
    bool namesOnePlace() const;
    // Where that chunk lies in a text held as a string, each unit found within the one around it. False, with the
    // error thrown, when a number fails.
    // With `hold`, the text is borrowed, and held there before a number is evaluated.
    [[nodiscard]] bool findOnePlace(VxExecutionContext& context, VxStringRef text, VxRange& range,
                                    VxOwnedString* hold = nullptr) const;
    // The same for the units inside the outermost, within its range.
    [[nodiscard]] bool findPlacesInside(VxExecutionContext& context, VxStringRef text, VxRange& range,
                                        VxOwnedString* hold) const;
    // findOnePlace over the text that evalWholeText gave: all of it, where that is the piece already.
    [[nodiscard]] bool findPlaceInWholeText(VxExecutionContext& context, const Resolution& resolution, VxStringRef text,
                                            VxRange& range) const;
    // How findFieldLine went.
    enum class FieldLineSearch : uint8_t { Unavailable, Found, Failed };
    // For a chunk of m_isQuietLinePlace whose object is a field, while lines end at line feeds: the line, from its
    // paragraph, once every number is evaluated. Unavailable where the field has no such paragraph, having evaluated
    // nothing that the general way cannot evaluate again; Failed, with the error thrown, when a number fails.
    FieldLineSearch findFieldLine(VxExecutionContext& context, const Resolution& resolution, VxFieldLine& line) const;
    // evalWholeText's way to the piece of a field's line that findFieldLine finds: the piece, and true. False, having
    // done nothing, where the general way must serve.
    bool evalFieldLinePiece(VxExecutionContext& context, Resolution& resolution, VxExecValue& value) const;
    // markResolved's way to a place within a field's line that findFieldLine finds, for a write or a deletion: the
    // place is marked in the line's text alone, with the offset of the line. False, having done nothing, where the
    // general way must serve; true once the chunk is marked, or with the failure thrown.
    bool markFieldLine(VxExecutionContext& context, const Resolution& resolution, VxMarkPurpose purpose,
                       VxObjectChunk& chunk) const;
    // Finds the units from `level` on within the range of the text, one inside the other, where the text is native and
    // every place is known without evaluating anything, by reading the characters where they lie; for a write, only
    // those that are there. Answers the level of the first unit left to the general way, with the range of the one
    // around it.
    size_t findNativePlacesFrom(const VxExecutionContext& context, size_t level, VxStringRef text, bool toWrite,
                                VxRange& range) const;
    // The same for the units from `level` to the one before `end`, by their places alone.
    size_t findNativePlacesBefore(const VxExecutionContext& context, size_t level, size_t end, VxStringRef text,
                                  bool toWrite, VxRange& range) const;
    // The units from `level` on, within the range that the one before takes.
    [[gnu::noinline]] bool findInnerPlaces(VxExecutionContext& context, VxStringRef text, VxRange& range,
                                           VxOwnedString* hold, size_t level) const;
    [[nodiscard]] bool findCharacterRange(VxExecutionContext& context, VxStringRef text, VxRange& range) const;
    // peekNativeCharacter's search: the local's text and the character's offset in it.
    bool findNativeCharacterAtHand(const VxExecutionContext& context, VxStringRef& text, uint32_t& offset) const;
    // Its way for a place that a number program works out, which answers in registers: the text, and the offset, which
    // is none where the character is not found so.
    struct NativeCharacterPlace {
        VxStringRef text = nullptr;
        uint32_t offset = 0;
        bool isFound = false;
    };
    NativeCharacterPlace findNativeCharacterComputed(const VxExecutionContext& context) const;
    // Writes a line, item, word or character of the whole variable, or several of them one inside the other, where it
    // lies in the variable's own text: each unit found within the one around it, as marking finds it, and the value
    // spliced in. False, having done nothing, when the variable holds no text of its own to write into, or when a
    // place of a variable other than a plain local would have to be evaluated.
    // With `units`, those are put, and `value` is empty until marking needs a string of them.
    bool putAtOwnPlace(VxExecutionContext& context, VxPutMode mode, VxExecValue& value,
                       const VxTextView* units = nullptr);
    // The whole variable whose own text a place of it may be written in, else null.
    VxVariable* ownTextVariable(VxExecutionContext& context, const VxExecValue& value) const;
    // For a lone range of characters of a whole variable, with both ends known without evaluating anything: the
    // variable whose own text a value may be written in or removed from (ownTextVariable), and the range of the
    // characters there, as reading them counts them where each is one unit. Null where the general way must serve.
    VxVariable* findOwnCharacters(VxExecutionContext& context, const VxExecValue& value, VxRange& range) const;
    // deleteAtOwnPlace's way for a range of characters.
    bool deleteCharactersAtOwnPlace(VxExecutionContext& context);
    // Its way for a word of native text within the range of the units around it, found as marking finds it.
    bool deleteWordAtOwnPlace(VxExecutionContext& context, VxVariable& variable, VxStringRef text, VxRange around);
    // Removes the range of the variable's own text and keeps what is known of the text's chunks; a failure is thrown.
    static void removeOwnText(VxExecutionContext& context, VxVariable& variable, VxRange range);
    // putPieceAtSharedPlace's way where the source and the destination each have one unit more than the units that they
    // share: finds the shared units inside the outermost, whose range is given, and the piece and the place in them,
    // together. False, having changed nothing, where each is found the general way.
    bool findLastPlacePair(const VxExecutionContext& context, const VxChunk& source, size_t shared, VxStringRef text,
                           VxRange outermost, VxRange& piece, VxRange& place) const;
    // Where the place lies when every number is known without evaluating anything and every unit is there; else false.
    bool findQuietPlace(const VxExecutionContext& context, VxStringRef text, VxRange& range) const;
    // The same for the units from level `from` to level `to`, within the range that the units around them take.
    bool findQuietPlaces(const VxExecutionContext& context, VxStringRef text, size_t from, size_t to,
                         VxRange& range) const;
    // Puts the value's text in place of the range of the local's own text, as a put into the marked range does, and
    // keeps what is known of the text's chunks. False, with the failure thrown, when there is no memory.
    // With `units`, those are put in place of the value's text.
    static bool spliceOwnText(VxExecutionContext& context, VxVariable& variable, VxRange range, VxPutMode mode,
                              const VxExecValue& value, const VxTextView* units = nullptr);
    // Marks the rest of the way as markVariable does, from the unit at `level` (none past the last), whose place is
    // known, within the range of the local's text that the units around it take.
    [[nodiscard]] bool markFromLevel(VxExecutionContext& context, size_t level, int32_t place, VxStringRef text,
                                     VxRange range, VxVariableChunk& chunk);
    // putAtOwnPlace's way where marking must serve: marks the rest of the way as markFromLevel does and puts the value
    // into the mark. `held` is the text that putAtOwnPlace holds while numbers are evaluated, let go once marked.
    // Out of line, since a loop over a text's chunks seldom takes it.
    [[gnu::noinline]] void putFromLevel(VxExecutionContext& context, size_t level, int32_t place, VxStringRef text,
                                        VxRange range, VxPutMode mode, VxExecValue& value, VxOwnedString& held,
                                        const VxTextView* units);
    // Narrows the whole text that evalWholeText gave to the chunk.
    void narrowWholeText(VxExecutionContext& context, const Resolution& resolution, VxExecValue& value) const;
    // The text that a string or name holds, else null.
    static VxStringRef textOf(const VxExecValue& value);
    // For a line or item by a written number of a plain local (m_localSource), the text that the local holds, borrowed
    // from its slot: finding the chunk runs nothing that could change it. Null for any other chunk or value.
    VxStringRef textOfLocalSource(const VxExecutionContext& context) const;
    // The same for any place of a plain local (m_placeSource).
    VxStringRef textOfPlaceSource(const VxExecutionContext& context) const;
    // Puts the piece of native text into the target's own text where it can, else into `result`, as
    // evalOverOwnText answers.
    static bool putPieceOver(VxExecutionContext& context, VxVariable& target, VxStringRef text, VxRange range,
                             VxExecValue& result);
    // The number that a piece of the text reads as, or else the piece in `other`; an empty piece reads as zero.
    static double numberOfPiece(VxExecutionContext& context, VxStringRef text, VxRange range, VxExecValue& other);
    static std::span<const VxChunkDescriptor> namedText(const Resolution& resolution);
    // The outermost unit of a statement's chunks that share it: as it was found by the first of them that ran, or else
    // found as a read finds it and kept for the others.
    VxRange findSharedOuterPlace(const VxExecutionContext& context, uint32_t place, VxStringRef text) const;
    // The same for a write: true, with the range, where one of the chunks found the unit there; else false.
    bool findSharedOuterPlaceToWrite(uint32_t place, VxStringRef text, VxRange& range) const;
    // The slot of the plain local whose place the chunk is, for a read or a write; else none.
    uint32_t placeLocalSlot() const;
    // Whether this chunk and the other, each a place in a plain local, begin with the same unit of the same local at
    // the same place known without evaluating anything.
    bool sharesOuterPlaceWith(const VxChunk& other) const;
    void shareOuterPlace() { m_sharesOuterPlace = true; }
    // Whether this chunk and the other name the same place of the same local: each unit the same, at the same place
    // known without evaluating anything. A destination that names the place of a piece read before it in the statement
    // writes where the read found the piece.
    bool namesSamePlaceAs(const VxChunk& other) const;
    void takePlaceOf(VxChunk& source);
    // For a piece whose place a destination takes: finds the units inside the outermost, whose range is given, as a
    // write finds them, and keeps the place for the destination. False, having kept nothing, where one is not there or
    // not known without evaluating anything.
    bool keepSharedPiece(const VxExecutionContext& context, VxStringRef text, VxRange& range) const;
    // For a destination that takes the place of a piece: the range where that piece was read of this same text in the
    // running statement; false where it was not.
    bool findPieceRead(VxStringRef text, VxRange& range) const;

    // Every list has its outermost descriptor first.
    std::vector<VxChunkDescriptor> m_text;
    std::vector<VxChunkDescriptor> m_elements;
    std::vector<VxChunkDescriptor> m_controls;
    std::vector<VxChunkDescriptor> m_groups;
    std::unique_ptr<VxChunkDescriptor> m_card;
    std::unique_ptr<VxChunkDescriptor> m_background;
    std::vector<VxChunkDescriptor> m_stacks;
    std::unique_ptr<VxChunkDescriptor> m_url;

    VxExpressionPtr m_source;
    std::unique_ptr<VxVariableReference> m_destination;
    std::unique_ptr<VxChunk> m_owned; // What an Owner head is the owner of.
    // The program of a character's place that is a single arithmetic operation, which has no program of its own.
    std::unique_ptr<const VxNumberProgram> m_ownPlaceProgram;
    VxObject* m_scriptOwner = nullptr; // The object in whose script "me" stands.
    VxChunkHead m_head = VxChunkHead::None;
    uint32_t m_writtenPlace = 0;
    static constexpr uint32_t kNoLocalSource = UINT32_MAX;
    uint32_t m_localSource = kNoLocalSource; // The slot of the plain local whose line or item m_writtenPlace names.
    // The slot of the plain local of which the chunk names one place, with numbers that read nothing of the local, so
    // that its text may be borrowed while the place is found.
    uint32_t m_placeSource = kNoLocalSource;
    std::array<int32_t, 2> m_writtenRange{}; // The ends of a character range written as whole numbers, else 0.
    // The places of the units inside the outermost of one place, when each of them is written as a whole number.
    std::array<VxChunkPlace, 3> m_writtenInnerPlaces{};
    uint8_t m_writtenInnerCount = 0;
    bool m_isOnePlace = false;
    // Whether the chunk is such a place within a line of an object, as `item 2 of line i + 1 of field 1` is, with
    // numbers that run no script, or the last line of one; so that a field's line can be found as its paragraph.
    bool m_isQuietLinePlace = false;
    // Whether the chunk is one character of the plain local of m_placeSource by a place, with no range; and whether
    // that place is written or read from a local, and so at hand, or worked out by a number program.
    bool m_isCharacterOfLocal = false;
    enum class CharacterPlace : uint8_t { Other, AtHand, Computed };
    CharacterPlace m_characterPlace = CharacterPlace::Other;
    // Whether the chunk is such a place of a destination that is a whole variable (a plain local, a global, a local of
    // the script), with numbers that read nothing of the variable.
    bool m_isVariablePlace = false;
    // Whether the chunk is a lone range of characters of a destination that is a whole variable.
    bool m_isVariableCharacters = false;
    // Whether the chunk names one control of the default stack's current card by an expression, as `button i` does;
    // such a chunk remembers its last lookup by number, which answers while the card stays as it was.
    bool m_isControlOfThisCard = false;
    uint32_t m_writtenControlNumber = 0; // The number that the control's written name reads as, else 0.
    // For such a control named by a number in a plain local, the local's slot; else none.
    uint32_t m_controlPlaceSlot = VxExpression::kNoLocalSlot;
    VxControlFilter m_controlFilter{}; // Whether the control is a background's or a card's, if the chunk says.
    VxNumberLookupMemo m_lookupMemo;
    VxNameLookupMemo m_nameMemo; // For a control of this card named by a written name that is no number.
    VxFunctionId m_function = VxFunctionId::None; // The word of a NamedObject or Function head.
    // Whether the statement's chunks share the outermost unit of this one (sharesOuterPlaceWith).
    bool m_sharesOuterPlace = false;
    // The piece whose place this destination takes (takePlaceOf), and whether a destination takes this one's.
    const VxChunk* m_pieceSource = nullptr;
    bool m_keepsPlace = false;
    bool m_isDestination;
    bool m_marked = false;
};
