// The syntax node for a property: a built-in one of the engine, of an object or of a piece of its text; a custom
// property; one whose name a variable holds; `the number of` things; and the forms like `the long date`, in which an
// adjective stands before a function.

#pragma once

#include "engine/core/function_id.h"
#include "engine/core/object_type.h"
#include "engine/core/property_id.h"
#include "engine/exec/properties/property_access.h"
#include "engine/script/expression.h"
#include "foundation/value.h"

#include <cstdint>
#include <memory>
#include <optional>

class VxChunk;

class VxProperty final : public VxExpression {
public:
    VxProperty();
    ~VxProperty() override;

    // The reader stands before the property's first word. A word that is no property fails without adding an error.
    VxParseStatus parse(VxScriptReader& reader, bool afterThe) override;
    void eval(VxExecutionContext& context, VxExecValue& result) override;
    void set(VxExecutionContext& context, VxExecValue&& value);

    // A property word without "the" or "of" is a variable after all.
    bool evalContainer(VxExecutionContext& context, VxContainer& container) override;

private:
    friend class VxPropertyParser;

    // The property once its name and key have been evaluated.
    struct Request;

    bool isVariable() const { return m_variable && m_id != VxPropertyId::Computed; }
    bool evalRequest(VxExecutionContext& context, Request& request) const;
    void access(VxExecutionContext& context, bool storing, VxExecValue& value);
    void accessGlobal(VxExecutionContext& context, const Request& request, bool storing, VxExecValue& value) const;
    // The engine-wide property whose row was found when the script was read. False, having done nothing, where that
    // row lacks the accessor, so that the failure is reported as the general way reports it.
    bool accessGlobalRow(VxExecutionContext& context, bool storing, VxExecValue& value) const;
    bool accessBuiltIn(VxExecutionContext& context, const Request& request, bool storing, VxExecValue& value);
    bool accessBuiltInById(VxExecutionContext& context, VxPropertyId id, VxNameRef key, bool storing,
                           VxExecValue& value);
    // The usual case in a loop, as `the left of button i` is: the node's own property of a whole control that the
    // card's last lookup finds again, of the type whose row served the node last time. False, having done nothing,
    // where anything else has to be looked at; true once the accessor has run, with its failure reported.
    bool accessRememberedRow(VxExecutionContext& context, bool storing, VxExecValue& value);
    // A whole control found again by its number. Empty, having done nothing, where the object has to be resolved;
    // otherwise whether the access succeeded.
    std::optional<bool> accessRememberedControl(VxExecutionContext& context, VxPropertyId id, VxNameRef key,
                                                bool storing, VxExecValue& value);
    bool accessResolved(VxExecutionContext& context, VxPropertyId id, VxNameRef key, bool storing, VxExecValue& value);
    // A key names the property in the set that the custom name names; without one, the name is the property's.
    bool accessCustom(VxExecutionContext& context, VxNameRef customName, VxNameRef key, bool storing,
                      VxExecValue& value);
    // The usual case of a custom property in a loop, as `the uCount of button i` is: one named in the script, of a
    // whole control that the card's last lookup finds again. False, having done nothing, where anything else has to
    // be looked at; true once the property has been read or set, with its failure reported.
    bool accessRememberedCustom(VxExecutionContext& context, bool storing, VxExecValue& value);
    [[gnu::cold]] void reportFailure(VxExecutionContext& context, bool storing) const;
    bool countText(VxExecutionContext& context, uint32_t& count);
    bool countObjects(VxExecutionContext& context, uint32_t& count);

    VxPropertyId m_id = VxPropertyId::None;
    bool m_effective = false;
    VxExpressionPtr m_key;
    VxOwnedName m_writtenKey;          // The name that the key reads as, when it is written as text.
    std::unique_ptr<VxChunk> m_target; // Null for an engine-wide property.
    VxOwnedName m_customName;
    std::unique_ptr<VxVariableReference> m_variable;
    VxPropertyRowMemo m_rowMemo; // The row of an object's built-in property that the node last went by.
    // The row of an engine-wide property named by its word without a key, such as `the itemDelimiter`: found once,
    // when the script is read, since the rows of the engine's table are all registered before any script is.
    const VxPropertyInfo* m_globalRow = nullptr;
    // The row of the node's own built-in property, for controls of one type, once a lookup has found it; only for a
    // node with neither key nor function, which names a property of an object by its word.
    struct ControlRow {
        const VxPropertyInfo* row = nullptr;
        VxObjectType type{};
    } m_controlRow;

    VxChunkType m_counted = VxChunkType::None;
    VxChunkType m_countFilter = VxChunkType::None;
    uint32_t m_countedLocal = kNoLocalSlot; // The plain local whose characters are counted, if that is all.

    VxFunctionId m_function = VxFunctionId::None;
    uint32_t m_adjectives = 0; // See adjective_forms.h.
};
