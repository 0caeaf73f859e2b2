// { define | undefine } NAME [of | on] OBJECT
//
// Old scripts gave objects properties of their own this way; the words are still read, and nothing happens.

#include "engine/script/commands/interface/clauses.h"

namespace VxParseErrors {
constexpr VxParseError DefineObject{75};
constexpr VxParseError DefineName{76};
} // namespace VxParseErrors

namespace {

class VxDefineOrUndefine final : public VxStatement {
public:
    VxParseStatus parse(VxScriptReader& reader) override
    {
        initPosition(reader);
        // The name is a word of its own, not one that the language already has.
        if (!reader.nextToken() || reader.tokenKind() != VxTokenKind::Word ||
            reader.lookup(VxKeywordTable::Factor) != nullptr)
            return reader.fail(VxParseErrors::DefineName);
        if (!reader.accept(VxTokenType::Of))
            reader.accept(VxPreposition::On);
        return VxParsedIf(VxRequireChunk(reader, m_object, VxParseErrors::DefineObject));
    }

    void exec(VxExecutionContext&) override {}

private:
    VxChunkPtr m_object;
};

const VxCommandTable kCommands{
    command<VxDefineOrUndefine>(VxStatementId::Define),
    command<VxDefineOrUndefine>(VxStatementId::Undefine),
};

} // namespace
