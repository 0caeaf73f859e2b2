// The first token of a statement decides what it is, in a handler, in a control structure and in text given to "do".

#pragma once

#include "engine/script/script_reader.h"
#include "engine/script/statement.h"

namespace VxParseErrors {
constexpr VxParseError VariableName{219};
constexpr VxParseError ListSeparator{399};
} // namespace VxParseErrors

// The empty statement that the current token begins: a command, a call of a handler, or the text of a server script.
// Null for a word that continues or closes a structure, and for a token that is no word.
VxStatementPtr VxSyntaxCreateStatementAtToken(const VxScriptReader& reader);

// The current token as "then", "end", "case" or one of their kin.
std::optional<VxControlWord> VxSyntaxLookupControlWord(const VxScriptReader& reader);

// Whether the current token is a word that is neither a keyword of expressions nor a constant.
bool VxSyntaxTokenCanNameVariable(const VxScriptReader& reader);

struct VxStatementErrors {
    VxParseError misplacedKeyword; // The line begins with a word of some other structure.
    VxParseError noWord;           // It begins with no word at all.
    VxParseError badStatement;     // Follows the statement's own errors.
};

// Reads the statement that the current token begins, and appends it.
[[nodiscard]] bool VxSyntaxParseStatement(VxScriptReader& reader, VxStatementList& statements,
                                          const VxStatementErrors& errors);

// Reads lines up to "end" and the structure's word, calling `parseLine` at the first token of each. A text that ends
// first is left for the enclosing handler to complain about.
template<typename ParseLine>
VxParseStatus VxSyntaxParseBlock(VxScriptReader& reader, VxStatementId structure, VxParseError badToken,
                                 VxParseError unclosed, ParseLine parseLine)
{
    for (;;) {
        switch (reader.next()) {
        case VxParseStatus::EndOfText: return VxParseStatus::Normal;
        case VxParseStatus::EndOfLine:
            if (reader.skipToEndOfLine() != VxParseStatus::Normal)
                return reader.fail(unclosed);
            break;
        case VxParseStatus::Normal:
            if (VxSyntaxLookupControlWord(reader) == VxControlWord::End)
                return reader.accept(structure) ? VxParseStatus::Normal : reader.fail(unclosed);
            if (!parseLine())
                return VxParseStatus::Error;
            break;
        default: return reader.fail(badToken);
        }
    }
}
