// What the file of a command needs: the statement base, the reader, and a way to register.
//
// A command reads its clauses with the reader's accept, require and requireExpression, evaluates its operands through
// the context, and calls one operation of the execution layer. Its file ends with a table:
//
//     const VxCommandTable kCommands{
//         command<VxBeep>(VxStatementId::Beep),
//         command<VxInclude, true>(VxStatementId::Require), // The constructor's arguments follow the class.
//     };

#pragma once

#include "engine/objects/object_part.h"
#include "engine/script/script_reader.h"
#include "engine/script/statement.h"

#include <initializer_list>

struct VxCommandRow {
    VxStatementId id;
    VxStatementPtr (*create)();
};

template<typename Statement, auto... arguments>
constexpr VxCommandRow command(VxStatementId id)
{
    return {id, []() -> VxStatementPtr { return std::make_unique<Statement>(arguments...); }};
}

// Makes its rows known to VxSyntaxCreateStatement before the program starts.
struct VxCommandTable {
    VxCommandTable(std::initializer_list<VxCommandRow> rows);
};

bool VxCommandIsRegistered(VxStatementId id);

// Reads the chunk that must come next, or adds the error after the chunk's own.
[[nodiscard]] bool VxRequireChunk(VxScriptReader& reader, std::unique_ptr<VxChunk>& chunk, VxParseError code,
                                  bool isDestination = false);

// Reads a chunk if one comes next. Otherwise answers null, and leaves neither an error nor the reader moved.
std::unique_ptr<VxChunk> VxAcceptChunk(VxScriptReader& reader, bool isDestination = false);

// Finds the object that a chunk names, or throws the error. Unless `types` is empty the object must be of one of them.
[[nodiscard]] bool VxResolveAs(VxExecutionContext& context, VxChunk& chunk, std::initializer_list<VxObjectType> types,
                               VxExecError code, VxObjectPart& object);
