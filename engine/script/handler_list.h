// The parsed form of one script: its handlers, and the variables and constants declared outside them.
// Script locals live as long as the list. Names are caseless.

#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/handler_kind.h"
#include "engine/script/call_frame.h"
#include "engine/script/parse_status.h"

class VxExpression;
class VxObject;
class VxScriptHandler;
class VxScriptReader;
class VxVariableReference;
struct VxKeywordEntry;

class VxScriptHandlerList {
public:
    VxScriptHandlerList();
    ~VxScriptHandlerList();

    // Replaces the contents; none of the handlers may be running. After a failure the list must be discarded.
    [[nodiscard]] bool parse(VxObject* object, VxStringRef script);

    VxObject* object() const { return m_object; }

    // Differs for every list and every parse, so that a call site can tell whether what it remembers still holds.
    uint64_t generation() const { return m_generation; }

    bool hasHandlers() const { return !m_handlers.empty(); }
    // Private handlers are found too. Null when there is none.
    VxScriptHandler* findHandler(VxHandlerKind kind, VxNameRef name) const;

    // With hideImplicit, script locals that were neither declared nor assigned do not count.
    std::unique_ptr<VxVariableReference> findVariable(VxNameRef name, bool hideImplicit);
    std::unique_ptr<VxExpression> findConstant(VxNameRef name) const;
    // Without hasValue, a local that is being preserved across a parse keeps what it held.
    std::unique_ptr<VxVariableReference> newVariable(VxNameRef name, VxValueRef initialValue, bool hasValue);
    void newConstant(VxNameRef name, VxValueRef value);
    void newGlobal(VxNameRef name);

    // Script locals, in the order of their declaration. An initial value may be null.
    bool hasScriptLocals() const { return !m_locals.empty(); }
    uint32_t getLocalCount() const { return static_cast<uint32_t>(m_locals.size()); }
    VxNameRef getLocalName(uint32_t index) const { return m_locals[index].variable->name(); }
    VxValueRef getInitialValue(uint32_t index) const { return m_locals[index].initialValue; }
    const std::vector<VxVariable*>& globals() const { return m_globals; }

    // With commas between the names.
    [[nodiscard]] bool getLocalNames(VxOwnedString& names) const;
    [[nodiscard]] bool getGlobalNames(VxOwnedString& names) const;

private:
    struct Local {
        std::unique_ptr<VxVariable> variable;
        VxOwnedValue initialValue;
    };
    // A handler found by its name's key, in the place that the key picks.
    struct Found {
        uintptr_t key = 0;
        VxHandlerKind kind = VxHandlerKind::Command;
        VxScriptHandler* handler = nullptr;
    };
    static constexpr size_t kFoundPlaces = 8;

    void clear();
    [[gnu::noinline]] VxScriptHandler* findInTable(VxHandlerKind kind, uintptr_t key, Found& found) const;
    VxParseStatus parseLines(VxScriptReader& reader);
    VxParseStatus parseHandler(VxScriptReader& reader, const VxKeywordEntry& firstWord);
    std::unique_ptr<VxVariableReference> referenceToLocal(uint32_t index) const;
    std::unique_ptr<VxVariable> takePreservedLocal(VxNameRef name);

    std::unordered_multimap<uintptr_t, std::unique_ptr<VxScriptHandler>> m_handlers; // By the name's caseless key.
    // The handlers found last, or found missing. A message is looked up in the same few lists over and over; what was
    // found stays true until the list changes.
    mutable std::array<Found, kFoundPlaces> m_found{};
    std::vector<Local> m_locals;
    std::vector<VxVariable*> m_globals;
    std::vector<VxNamedValue> m_constants;
    VxObject* m_object = nullptr;
    uint64_t m_generation = 0;

    // During a parse that preserves variables: the script locals from before, and the number that each has now.
    std::vector<Local> m_preservedLocals;
    std::vector<int32_t> m_preservedIndices;
};
