// The keyword tables. A word means something only within a table; there it has a type (its role) and an id.
//
// Parsers name a keyword by an enumerator, which knows its table and type: `reader.accept(VxRepeatWord::With)`.

#pragma once

#include "engine/core/function_id.h"
#include "engine/core/keyword_ids.h"
#include "engine/core/object_type.h"
#include "engine/core/property_id.h"
#include "engine/core/statement_id.h"
#include "engine/core/tool_id.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// Command holds the first words of statements and Factor the words of expressions. Each of the others holds the
// enumeration of its name in keyword_ids.h.
enum class VxKeywordTable : uint8_t {
    // The number of an enumerator is its place in kTables in keywords.cpp, which VxKeywordsOf
    // indexes without a range check. A new table goes into both lists at the same place. The
    // static_assert there compares only the count, taking Server to be the last, so two entries in
    // a different order would still compile and look words up in the wrong table.
    Socket,
    AppleEvent,
    Dialog,
    Command,
    DateFormat,
    Encryption,
    Exit,
    Transfer,
    Factor,
    Find,
    Flip,
    Go,
    Script,
    Insert,
    Lock,
    Mark,
    OpenMode,
    Wait,
    File,
    Play,
    Record,
    Repeat,
    Reset,
    Show,
    Sort,
    Secure,
    Start,
    Option,
    There,
    Tool,
    Unit,
    Type,
    Visual,
    Server,
};

// The role of a word within its table. An id is unique only together with its type, so a look-up
// compares both. VxControlWord borrows seven of these numbers, and VxKeyword casts them back.
enum class VxTokenType : uint8_t {
    Plain = 0,
    HandlerKind = 3,
    Command = 4,
    Case = 5,
    Catch = 6,
    Default = 7,
    Then = 8,
    Else = 9,
    End = 10,
    The = 12,
    Chunk = 13,
    Finally = 14,
    Function = 15,
    Tool = 16,
    UnaryOperator = 17,
    BinaryOperator = 18,
    PlusOrMinus = 19,
    LeftParenthesis = 20,
    RightParenthesis = 21,
    Property = 22,
    Preposition = 23,
    Of = 24,
    In = 25,
    To = 26,
    From = 27,
    PluralChunk = 28,
    Declaration = 29,
    VisualEffect = 30,
    CookieOption = 31,
};

// The words of the command table that continue or close a control structure.
enum class VxControlWord : uint8_t {
    // Each value is the number of the token type itself, so that VxKeyword can turn a control word
    // into its type by a cast alone. An enumerator with a number of its own would become some
    // unrelated type.
    Case = static_cast<uint8_t>(VxTokenType::Case),
    Catch = static_cast<uint8_t>(VxTokenType::Catch),
    Default = static_cast<uint8_t>(VxTokenType::Default),
    Then = static_cast<uint8_t>(VxTokenType::Then),
    Else = static_cast<uint8_t>(VxTokenType::Else),
    End = static_cast<uint8_t>(VxTokenType::End),
    Finally = static_cast<uint8_t>(VxTokenType::Finally),
};

// The table and type that all the words of an enumeration share.
struct VxKeywordFamily {
    // The constrained constructor of VxKeyword looks for this member by name to tell whether an
    // enumeration has a family.
    VxKeywordTable table;
    // The default lets a family whose words need no role of their own name just its table.
    VxTokenType type = VxTokenType::Plain;
};

// The fallback for an enumeration without a family. Having no member `table`, it fails the
// constraint on VxKeyword's constructor, so that passing such a word does not compile instead of
// yielding a keyword of the wrong table.
template<typename Word>
inline constexpr std::nullptr_t kVxKeywordFamily{};

template<>
inline constexpr VxKeywordFamily kVxKeywordFamily<VxStatementId>{VxKeywordTable::Command, VxTokenType::Command};
// Chunks, functions and properties all live in the Factor table, and their ids may coincide. The
// type keeps them apart: a chunk and a function that both have id 5 are different keywords.
template<>
inline constexpr VxKeywordFamily kVxKeywordFamily<VxChunkType>{VxKeywordTable::Factor, VxTokenType::Chunk};
template<>
inline constexpr VxKeywordFamily kVxKeywordFamily<VxFunctionId>{VxKeywordTable::Factor, VxTokenType::Function};
template<>
inline constexpr VxKeywordFamily kVxKeywordFamily<VxPropertyId>{VxKeywordTable::Factor, VxTokenType::Property};
// The table also holds a word of type End, VxSyntaxWord::Tool, so a caller looks at the type
// before it reads an id as a VxTool.
template<>
inline constexpr VxKeywordFamily kVxKeywordFamily<VxTool>{VxKeywordTable::Tool, VxTokenType::Tool};
template<>
inline constexpr VxKeywordFamily kVxKeywordFamily<VxSocketWord>{VxKeywordTable::Socket};
template<>
inline constexpr VxKeywordFamily kVxKeywordFamily<VxAppleEventWord>{VxKeywordTable::AppleEvent};
template<>
inline constexpr VxKeywordFamily kVxKeywordFamily<VxDialogKind>{VxKeywordTable::Dialog};
// The words have type Chunk, but their ids are those of VxDateFormatWord and not of VxChunkType.
// As `is` leaves the table out, a VxChunkType with the same number would match an entry here too.
// The same holds for the Find and Go families below.
template<>
inline constexpr VxKeywordFamily kVxKeywordFamily<VxDateFormatWord>{VxKeywordTable::DateFormat, VxTokenType::Chunk};
template<>
inline constexpr VxKeywordFamily kVxKeywordFamily<VxEncryptionWord>{VxKeywordTable::Encryption};
template<>
inline constexpr VxKeywordFamily kVxKeywordFamily<VxExitWord>{VxKeywordTable::Exit};
template<>
inline constexpr VxKeywordFamily kVxKeywordFamily<VxTransferWord>{VxKeywordTable::Transfer};
template<>
inline constexpr VxKeywordFamily kVxKeywordFamily<VxFindWord>{VxKeywordTable::Find, VxTokenType::Chunk};
template<>
inline constexpr VxKeywordFamily kVxKeywordFamily<VxFlipWord>{VxKeywordTable::Flip};
template<>
inline constexpr VxKeywordFamily kVxKeywordFamily<VxGoWord>{VxKeywordTable::Go, VxTokenType::Chunk};
template<>
inline constexpr VxKeywordFamily kVxKeywordFamily<VxInsertWord>{VxKeywordTable::Insert};
template<>
inline constexpr VxKeywordFamily kVxKeywordFamily<VxLockWord>{VxKeywordTable::Lock};
template<>
inline constexpr VxKeywordFamily kVxKeywordFamily<VxMarkWord>{VxKeywordTable::Mark};
template<>
inline constexpr VxKeywordFamily kVxKeywordFamily<VxOpenModeWord>{VxKeywordTable::OpenMode};
template<>
inline constexpr VxKeywordFamily kVxKeywordFamily<VxWaitWord>{VxKeywordTable::Wait};
template<>
inline constexpr VxKeywordFamily kVxKeywordFamily<VxFileWord>{VxKeywordTable::File};
template<>
inline constexpr VxKeywordFamily kVxKeywordFamily<VxPlayWord>{VxKeywordTable::Play};
template<>
inline constexpr VxKeywordFamily kVxKeywordFamily<VxRecordWord>{VxKeywordTable::Record};
template<>
inline constexpr VxKeywordFamily kVxKeywordFamily<VxRepeatWord>{VxKeywordTable::Repeat};
template<>
inline constexpr VxKeywordFamily kVxKeywordFamily<VxResetWord>{VxKeywordTable::Reset};
template<>
inline constexpr VxKeywordFamily kVxKeywordFamily<VxShowWord>{VxKeywordTable::Show};
template<>
inline constexpr VxKeywordFamily kVxKeywordFamily<VxSortWord>{VxKeywordTable::Sort};
template<>
inline constexpr VxKeywordFamily kVxKeywordFamily<VxSecureWord>{VxKeywordTable::Secure};
template<>
inline constexpr VxKeywordFamily kVxKeywordFamily<VxStartWord>{VxKeywordTable::Start};
template<>
inline constexpr VxKeywordFamily kVxKeywordFamily<VxThereWord>{VxKeywordTable::There};
template<>
inline constexpr VxKeywordFamily kVxKeywordFamily<VxUnitWord>{VxKeywordTable::Unit};
template<>
inline constexpr VxKeywordFamily kVxKeywordFamily<VxTypeWord>{VxKeywordTable::Type};
template<>
inline constexpr VxKeywordFamily kVxKeywordFamily<VxVisualWord>{VxKeywordTable::Visual, VxTokenType::VisualEffect};

// One meaning in one table, whatever its spelling.
struct VxKeyword {
    VxKeywordTable table;
    VxTokenType type;
    // Meaningful only beside the type. Words that their type alone identifies have 0.
    uint16_t id;

    // Takes an enumerator or a plain integer for the id and keeps its low 16 bits, so ids must not
    // exceed 65535. The other constructors all end here.
    constexpr VxKeyword(VxKeywordTable table, VxTokenType type, auto id)
        : table(table), type(type), id(static_cast<uint16_t>(id))
    {}

    // Deliberately implicit, so that an enumerator can be passed wherever a keyword is expected.
    // VxRepeatWord::With becomes the Repeat table, type Plain and the number of With.
    template<typename Word>
    requires requires { kVxKeywordFamily<Word>.table; }
    constexpr VxKeyword(Word word) : VxKeyword(kVxKeywordFamily<Word>.table, kVxKeywordFamily<Word>.type, word) {}

    // The type says which word it is, so the id is 0. VxControlWord::Then, for example, becomes
    // the Command table, type 8, id 0.
    constexpr VxKeyword(VxControlWord word) : VxKeyword(VxKeywordTable::Command, static_cast<VxTokenType>(word), 0) {}
    // The words of this enumeration and of the four after it differ in type, so they have no
    // family; typeOf chooses the type from the word.
    constexpr VxKeyword(VxOperatorId word) : VxKeyword(VxKeywordTable::Factor, typeOf(word), word) {}
    constexpr VxKeyword(VxPreposition word) : VxKeyword(VxKeywordTable::Factor, typeOf(word), word) {}
    constexpr VxKeyword(VxScriptWord word) : VxKeyword(VxKeywordTable::Script, typeOf(word), word) {}
    constexpr VxKeyword(VxOptionWord word) : VxKeyword(VxKeywordTable::Option, typeOf(word), word) {}
    constexpr VxKeyword(VxServerWord word) : VxKeyword(VxKeywordTable::Server, typeOf(word), word) {}

private:
    // A new operator counts as binary unless it is listed here. The id stays that of the operator,
    // so Not and BitNot share a type and still differ as keywords.
    static constexpr VxTokenType typeOf(VxOperatorId word)
    {
        switch (word) {
        case VxOperatorId::Group: return VxTokenType::LeftParenthesis;
        case VxOperatorId::Not:
        case VxOperatorId::BitNot:
        case VxOperatorId::There: return VxTokenType::UnaryOperator;
        // A type of their own, since a minus may also stand without a left operand.
        case VxOperatorId::Plus:
        case VxOperatorId::Minus: return VxTokenType::PlusOrMinus;
        default: return VxTokenType::BinaryOperator;
        }
    }

    // Words that share a type can be told apart by their ids: On gets type Of but keeps its own
    // number. A word without a case here is an ordinary preposition.
    static constexpr VxTokenType typeOf(VxPreposition word)
    {
        switch (word) {
        case VxPreposition::Of:
        case VxPreposition::On: return VxTokenType::Of;
        case VxPreposition::In: return VxTokenType::In;
        case VxPreposition::To:
        case VxPreposition::Relative: return VxTokenType::To;
        case VxPreposition::From: return VxTokenType::From;
        default: return VxTokenType::Preposition;
        }
    }

    // Rests on the order of the enumeration: everything up to and including Private is a kind of
    // handler, everything after it a declaration. A word added on the wrong side of Private gets
    // the wrong type.
    static constexpr VxTokenType typeOf(VxScriptWord word)
    {
        return word <= VxScriptWord::Private ? VxTokenType::HandlerKind : VxTokenType::Declaration;
    }

    // Filler alone is set apart by its type; the other options are plain words.
    static constexpr VxTokenType typeOf(VxOptionWord word)
    {
        return word == VxOptionWord::Filler ? VxTokenType::Chunk : VxTokenType::Plain;
    }

    // Also rests on the order of the enumeration: the words up to HttpOnly are cookie options and
    // the later ones prepositions.
    static constexpr VxTokenType typeOf(VxServerWord word)
    {
        return word <= VxServerWord::HttpOnly ? VxTokenType::CookieOption : VxTokenType::Preposition;
    }
};

// The keywords that belong to no enumeration.
namespace VxSyntaxWord {
constexpr VxKeyword The{VxKeywordTable::Factor, VxTokenType::The, 0};
// Goes through the operator's constructor, so its id is that of Group, while the right parenthesis
// has 0. Both are told from the other words of the table by type.
constexpr VxKeyword LeftParenthesis{VxOperatorId::Group};
constexpr VxKeyword RightParenthesis{VxKeywordTable::Factor, VxTokenType::RightParenthesis, 0};
// Built by hand, because typeOf gives a VxOptionWord the type Chunk or Plain and never
// Preposition.
constexpr VxKeyword Without{VxKeywordTable::Option, VxTokenType::Preposition, 12};
// Has the same type and id as VxControlWord::End, and only the table differs. An entry must
// therefore be compared with the keyword of its own table.
constexpr VxKeyword Tool{VxKeywordTable::Tool, VxTokenType::End, 0};
} // namespace VxSyntaxWord

// "cards", "lines" and so on.
constexpr VxKeyword VxPlural(VxChunkType type)
{
    // The id is that of the singular, so the chunk can be read from either form with
    // `as<VxChunkType>()`; only the type tells "line" from "lines".
    return {VxKeywordTable::Factor, VxTokenType::PluralChunk, type};
}

// One spelling of a keyword.
struct VxKeywordEntry {
    // Not owned. The look-up index keeps pointers to the entries and reads the spelling through
    // them at each comparison, so both must stay in place for as long as words are looked up. Null
    // only in an entry that has not been filled.
    const char* token = nullptr; // In the native encoding.
    VxTokenType type = VxTokenType::Plain;
    uint16_t id = 0;

    // Lets VxSortedKeywords declare its whole array first and fill it afterwards.
    constexpr VxKeywordEntry() = default;
    // The keyword's table is dropped, since the place where the entry is stored already tells it.
    constexpr VxKeywordEntry(const char* token, VxKeyword keyword) : token(token), type(keyword.type), id(keyword.id) {}

    // The keyword must be of the table in which this entry was found.
    constexpr bool is(VxKeyword keyword) const { return type == keyword.type && id == keyword.id; }

    // The id, for a caller that has looked at the type.
    template<typename Word>
    constexpr Word as() const
    {
        // An unchecked cast: on an entry of another type it gives an enumerator that has nothing
        // to do with the word.
        return static_cast<Word>(id);
    }
};

// The entries of a table, in alphabetical order.
std::span<const VxKeywordEntry> VxKeywordsOf(VxKeywordTable table);

// Looks a native word up, caselessly. Null when the table does not hold it.
const VxKeywordEntry* VxKeywordFind(VxKeywordTable table, std::string_view word);

// The alphabetically first spelling of a keyword, or null when it has none.
const char* VxKeywordSpelling(VxKeyword keyword);
