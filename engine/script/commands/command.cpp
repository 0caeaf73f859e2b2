/*
 * Keeps one table of creator functions, indexed by statement id, and makes statements from it.
 * Command tables write their rows there as they are constructed, so lookups must come after that.
 * An id without a row yields a statement whose parse fails, so callers get an object and not null.
 * The other functions read a chunk, required or optional, and resolve it to an object.
 */
#include "engine/script/commands/command.h"

#include "engine/exec/context.h"
#include "engine/objects/object.h"
#include "engine/script/chunk.h"

#include <algorithm>
#include <array>
#include <cassert>

namespace {

// constinit sets the nulls before any dynamic initializer runs, so a table constructed early in
// another file cannot have its rows wiped afterwards.
constinit std::array<VxStatementPtr (*)(), kVxStatementIdLimit> creators{};

// Stands for a word that cannot begin a statement, such as "on" within a handler. The caller reports the error.
class VxRefusedStatement final : public VxStatement {
public:
    VxParseStatus parse(VxScriptReader&) override { return VxParseStatus::Error; }
    void exec(VxExecutionContext&) override {}
};

const VxCommandTable kCommands{command<VxRefusedStatement>(VxStatementId::NestedHandler)};

} // namespace

VxCommandTable::VxCommandTable(std::initializer_list<VxCommandRow> rows)
{
    for (const VxCommandRow& row : rows) {
        // Each id belongs to one command. Where asserts are compiled out, a second row for an id
        // would replace the first.
        assert(!VxCommandIsRegistered(row.id));
        creators[static_cast<size_t>(row.id)] = row.create;
    }
}

bool VxCommandIsRegistered(VxStatementId id)
{
    return static_cast<size_t>(id) < creators.size() && creators[static_cast<size_t>(id)] != nullptr;
}

VxStatementPtr VxSyntaxCreateStatement(VxStatementId id)
{
    return VxCommandIsRegistered(id) ? creators[static_cast<size_t>(id)]() : std::make_unique<VxRefusedStatement>();
}

bool VxRequireChunk(VxScriptReader& reader, std::unique_ptr<VxChunk>& chunk, VxParseError code, bool isDestination)
{
    chunk = std::make_unique<VxChunk>(isDestination);
    if (chunk->parse(reader, false) == VxParseStatus::Normal)
        return true;
    reader.fail(code);
    return false;
}

std::unique_ptr<VxChunk> VxAcceptChunk(VxScriptReader& reader, bool isDestination)
{
    auto chunk = std::make_unique<VxChunk>(isDestination);
    if (!reader.tentative([&] { return chunk->parse(reader, false) == VxParseStatus::Normal; }))
        chunk.reset();
    return chunk;
}

bool VxResolveAs(VxExecutionContext& context, VxChunk& chunk, std::initializer_list<VxObjectType> types,
                 VxExecError code, VxObjectPart& object)
{
    // The type is read only after getObject succeeds. A chunk that names no object and one of an
    // unlisted type give the same error.
    if (chunk.getObject(context, object) &&
        (types.size() == 0 || std::ranges::find(types, object.object->getType()) != types.end()))
        return true;
    context.throwError(code);
    return false;
}
