#include "engine/script/handler_list.h"

#include "engine/core/engine_state.h"
#include "engine/core/global_names.h"
#include "engine/core/settings/script.h"
#include "engine/exec/context.h"
#include "engine/exec/debugger/debugger.h"
#include "engine/objects/object.h"
#include "engine/objects/parent_script.h"
#include "engine/script/declared_names.h"
#include "engine/script/handler.h"
#include "engine/script/script_reader.h"
#include "engine/script/variable_reference.h"

namespace VxParseErrors {
constexpr VxParseError ScriptToken{163};
constexpr VxParseError ScriptLine{164};
constexpr VxParseError ScriptHandler{165};
constexpr VxParseError ScriptDeclaration{172};
} // namespace VxParseErrors

namespace {

constexpr int32_t kNotPreserved = -1;

uint64_t lastGeneration = 0;

uintptr_t keyOf(VxNameRef name)
{
    return reinterpret_cast<uintptr_t>(VxNameGetCaselessSearchKey(name));
}

// A declaration does all its work while it is parsed. Its word has the id of its statement.
VxParseStatus parseDeclaration(VxScriptReader& reader, const VxKeywordEntry& word)
{
    if (VxSyntaxCreateStatement(word.as<VxStatementId>())->parse(reader) != VxParseStatus::Normal)
        return reader.fail(VxParseErrors::ScriptDeclaration);
    return VxParseStatus::Normal;
}

} // namespace

VxScriptHandlerList::VxScriptHandlerList() : m_generation(++lastGeneration) {}

// Once the program has quit, as when its stacks are destroyed at its close, the script's locals leave what they hold to
// the system, which takes the memory back whole, where nothing that is freed runs code.
VxScriptHandlerList::~VxScriptHandlerList()
{
    if (!Vxquit || !VxValuesMayBeAbandoned())
        return;
    for (const Local& local : m_locals)
        local.variable->abandonValue();
}

void VxScriptHandlerList::clear()
{
    m_handlers.clear();
    m_found = {};
    m_locals.clear();
    m_globals.clear();
    m_constants.clear();
    m_generation = ++lastGeneration;
}

bool VxScriptHandlerList::parse(VxObject* object, VxStringRef script)
{
    Vxparseerrors.clear();
    if (Vxpreservevariables)
        m_preservedLocals = std::move(m_locals);
    m_preservedIndices.assign(m_preservedLocals.size(), kNotPreserved);
    clear();
    m_object = object;

    VxScriptReader reader(object, this, script);
    const bool parsed = parseLines(reader) == VxParseStatus::Normal;

    // The users of a behaviour have copies of its script locals. A list made to run a fragment is not the behaviour's.
    if (object != nullptr && object->isParentScript() && object->getHandlerList() == this) {
        if (parsed && !m_preservedIndices.empty())
            VxParentScript::syncVariables(*object, m_preservedIndices);
        else
            VxParentScript::clearVariables(*object);
    }
    m_preservedLocals.clear();
    m_preservedIndices.clear();
    return parsed;
}

VxParseStatus VxScriptHandlerList::parseLines(VxScriptReader& reader)
{
    for (;;) {
        const VxParseStatus status = reader.next();
        if (status == VxParseStatus::EndOfText)
            return VxParseStatus::Normal;
        if (status == VxParseStatus::EndOfLine) {
            if (reader.skipToEndOfLine() != VxParseStatus::Normal)
                return reader.fail(VxParseErrors::ScriptLine);
            continue;
        }
        if (status != VxParseStatus::Normal)
            return reader.fail(VxParseErrors::ScriptToken);

        const VxKeywordEntry* word = reader.lookup(VxKeywordTable::Script);
        if (word == nullptr) {
            reader.skipToEndOfLine(); // Loose text between handlers is ignored.
            continue;
        }
        const bool isDeclaration = word->type == VxTokenType::Declaration;
        if ((isDeclaration ? parseDeclaration(reader, *word) : parseHandler(reader, *word)) != VxParseStatus::Normal)
            return VxParseStatus::Error;
    }
}

VxParseStatus VxScriptHandlerList::parseHandler(VxScriptReader& reader, const VxKeywordEntry& firstWord)
{
    const VxKeywordEntry* kindWord = &firstWord;
    const bool isPrivate = firstWord.is(VxScriptWord::Private);
    if (isPrivate) {
        kindWord = reader.nextToken() ? reader.lookup(VxKeywordTable::Script) : nullptr;
        if (kindWord == nullptr || !(kindWord->is(VxScriptWord::Command) || kindWord->is(VxScriptWord::Function)))
            return reader.fail(VxParseErrors::ScriptHandler);
    }

    auto handler = std::make_unique<VxScriptHandler>(*this, kindWord->as<VxHandlerKind>(), isPrivate);
    const VxParseStatus status = handler->parse(reader);
    reader.setHandler(nullptr);
    if (status != VxParseStatus::Normal)
        return reader.fail(VxParseErrors::ScriptHandler);

    // Of two handlers with one name and kind, the first counts.
    if (const VxNameRef name = handler->name(); findHandler(handler->kind(), name) == nullptr) {
        m_handlers.emplace(keyOf(name), std::move(handler));
        m_found = {}; // It was found missing.
    }
    return VxParseStatus::Normal;
}

VxScriptHandler* VxScriptHandlerList::findHandler(VxHandlerKind kind, VxNameRef name) const
{
    const uintptr_t key = keyOf(name);
    // Keys are names, which lie at least 16 bytes apart. A message to an object with a behaviour asks for its before
    // and after handlers as well, under the same key.
    Found& found = m_found[((key >> 4) + static_cast<uintptr_t>(kind)) % kFoundPlaces];
    if (found.key == key && found.kind == kind) [[likely]]
        return found.handler;
    return findInTable(kind, key, found);
}

// A handler found missing stays missing, since the key of any name that a handler of the list has lives as long as the
// list: a name whose key is one that was found missing is not the name of a handler here either.
VxScriptHandler* VxScriptHandlerList::findInTable(VxHandlerKind kind, uintptr_t key, Found& found) const
{
    found = {key, kind, nullptr};
    for (auto [entry, end] = m_handlers.equal_range(key); entry != end; ++entry) {
        if (entry->second->kind() == kind) {
            found.handler = entry->second.get();
            break;
        }
    }
    return found.handler;
}

std::unique_ptr<VxVariableReference> VxScriptHandlerList::referenceToLocal(uint32_t index) const
{
    return std::make_unique<VxVariableReference>(VxVariableReference::Scope::ScriptLocal, index,
                                                 m_locals[index].variable.get());
}

std::unique_ptr<VxVariableReference> VxScriptHandlerList::findVariable(VxNameRef name, bool hideImplicit)
{
    for (uint32_t index = 0; index < m_locals.size(); ++index) {
        const VxVariable& local = *m_locals[index].variable;
        if (VxNameIsEqualToCaseless(local.name(), name) && !(hideImplicit && local.isNeverAssigned()))
            return referenceToLocal(index);
    }
    if (VxVariable* global = VxFindNamedVariable(m_globals, name))
        return VxVariableReference::createForVariable(*global);
    if (VxNameIsEqualToCaseless(name, VxNames::Msg) || VxNameIsEqualToCaseless(name, VxNames::Each) ||
        VxVariable::isEnvironmentName(name))
        return VxVariableReference::createForVariable(VxVariable::findOrCreateGlobal(name));

    // Text that the debugger runs sees the variables of the handler that it has chosen.
    if (const VxExecutionStackEntry* entry = VxDebuggerSelectedEntry(); entry && entry->context.handlerList() != this) {
        if (VxScriptHandler* handler = entry->context.handler()) {
            if (std::unique_ptr<VxVariableReference> found = handler->findVariable(name))
                return found;
        }
        if (VxScriptHandlerList* list = entry->context.handlerList())
            return list->findVariable(name, false);
    }
    return nullptr;
}

std::unique_ptr<VxVariable> VxScriptHandlerList::takePreservedLocal(VxNameRef name)
{
    for (size_t index = 0; index < m_preservedLocals.size(); ++index) {
        std::unique_ptr<VxVariable>& variable = m_preservedLocals[index].variable;
        if (variable && VxNameIsEqualToCaseless(variable->name(), name)) {
            m_preservedIndices[index] = static_cast<int32_t>(m_locals.size());
            return std::move(variable);
        }
    }
    return nullptr;
}

std::unique_ptr<VxVariableReference> VxScriptHandlerList::newVariable(VxNameRef name, VxValueRef initialValue,
                                                                      bool hasValue)
{
    ++Vxnamebindings;
    std::unique_ptr<VxVariable> variable =
        hasValue ? std::make_unique<VxVariable>(name, initialValue) : takePreservedLocal(name);
    if (!variable)
        variable = std::make_unique<VxVariable>(name);
    m_locals.push_back({std::move(variable), VxRetained(initialValue)});
    return referenceToLocal(getLocalCount() - 1);
}

VxExpressionPtr VxScriptHandlerList::findConstant(VxNameRef name) const
{
    return VxFindNamedConstant(m_constants, name);
}

void VxScriptHandlerList::newConstant(VxNameRef name, VxValueRef value)
{
    ++Vxnamebindings;
    m_constants.push_back({VxRetained(name), VxRetained(value)});
}

void VxScriptHandlerList::newGlobal(VxNameRef name)
{
    ++Vxnamebindings;
    VxDeclareGlobal(m_globals, name);
}

bool VxScriptHandlerList::getLocalNames(VxOwnedString& names) const
{
    std::vector<VxNameRef> locals;
    locals.reserve(m_locals.size());
    for (const Local& local : m_locals)
        locals.push_back(local.variable->name());
    return VxJoinNames(locals, names);
}

bool VxScriptHandlerList::getGlobalNames(VxOwnedString& names) const
{
    std::vector<VxNameRef> globals;
    globals.reserve(m_globals.size());
    for (const VxVariable* global : m_globals)
        globals.push_back(global->name());
    return VxJoinNames(globals, names);
}
