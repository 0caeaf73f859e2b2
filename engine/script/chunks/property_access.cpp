// Reads and writes the property that a property expression names.

#include "engine/exec/properties/property_access.h"
#include "engine/core/error_list.h"
#include "engine/exec/chunks/chunk_errors.h"
#include "engine/exec/context.h"
#include "engine/exec/interface/object_resolution.h"
#include "engine/objects/object.h"
#include "engine/script/chunk.h"
#include "engine/script/chunks/adjective_forms.h"
#include "engine/script/chunks/remembered_control.h"
#include "engine/script/keywords.h"
#include "engine/script/property_expression.h"
#include "engine/script/variable_reference.h"
#include "foundation/array.h"
#include "foundation/data.h"
#include "widget/widget.h"

namespace VxExecErrors {
constexpr VxExecError PropertyBadName{422};
constexpr VxExecError PropertyCannotSetGlobal{448};
constexpr VxExecError PropertyCannotSet{449};
constexpr VxExecError PropertyCannotGet{456};
} // namespace VxExecErrors

struct VxProperty::Request {
    VxPropertyId id = VxPropertyId::None;
    VxOwnedName customName;
    VxOwnedName key;
};

namespace {

bool fail(VxExecutionContext& context, VxExecError code)
{
    context.throwError(code);
    return false;
}

bool createName(VxStringRef text, VxRange range, VxOwnedName& name)
{
    VxOwnedString part;
    return VxStringCopySubstring(text, range, part.out()) && VxNameCreate(part, name.out());
}

// Splits `set["key"]` into its name and its key. Any other text is all name.
bool splitComputedName(VxStringRef text, VxOwnedName& name, VxOwnedName& key)
{
    const VxTextView view = VxStringGetView(text);
    uint32_t bracket = 0;
    if (view.empty() || view[view.length() - 1] != ']' ||
        !VxStringFirstIndexOfChar(text, '[', 0, VxStringOptions::Exact, bracket))
        return VxNameCreate(text, name.out());

    VxRange inside{bracket + 1, view.length() - bracket - 2};
    if (inside.length >= 2 && view[inside.offset] == '"' && view[inside.end() - 1] == '"')
        inside = {inside.offset + 1, inside.length - 2};
    return createName(text, {0, bracket}, name) && createName(text, inside, key);
}

// The built-in property whose word is all that the name holds, blanks aside.
VxPropertyId propertyNamed(VxNameRef name)
{
    const std::string text = VxStringConvertToNative(VxNameGetString(name));
    const size_t start = text.find_first_not_of(" \t");
    if (start == std::string::npos)
        return VxPropertyId::Custom;
    const std::string_view word = std::string_view(text).substr(start, text.find_last_not_of(" \t") + 1 - start);
    const VxKeywordEntry* keyword = VxKeywordFind(VxKeywordTable::Factor, word);
    return keyword && keyword->type == VxTokenType::Property ? keyword->as<VxPropertyId>() : VxPropertyId::Custom;
}

} // namespace

void VxProperty::eval(VxExecutionContext& context, VxExecValue& result)
{
    if (m_controlRow.row != nullptr) {
        context.setPosition(line(), column());
        if (!accessRememberedRow(context, false, result))
            access(context, false, result);
        return;
    }
    if (isVariable())
        return m_variable->eval(context, result);

    context.setPosition(line(), column());
    if (m_function != VxFunctionId::None) {
        if (const VxAdjectiveForm* form = VxAdjectiveFormTable::find(m_function))
            form->evaluate(context, {m_adjectives, m_effective}, result);
        else
            context.throwError(VxExecErrors::PropertyCannotGet);
    } else if (m_counted != VxChunkType::None) {
        // The characters of text in a plain local whose characters are its units are those units.
        if (m_countedLocal != kNoLocalSlot) {
            if (const VxExecValue& value = context.frameSlots()[m_countedLocal].value();
                value.kind() == VxExecValueKind::StringRef && VxStringIsTrivial(value.asString()))
                return result.setUInt(VxStringGetLength(value.asString()));
        }
        uint32_t count = 0;
        if (VxChunkTypeIsValuePart(m_counted) ? countText(context, count) : countObjects(context, count))
            result.setUInt(count);
    } else if (m_id != VxPropertyId::Custom || !accessRememberedCustom(context, false, result)) {
        access(context, false, result);
    }
}

void VxProperty::set(VxExecutionContext& context, VxExecValue&& value)
{
    if (m_controlRow.row != nullptr) {
        if (!accessRememberedRow(context, true, value))
            access(context, true, value);
        return;
    }
    if (isVariable()) {
        if (!m_variable->setExecValue(context, std::move(value)))
            context.setError();
    } else if (m_counted != VxChunkType::None) {
        context.throwError(VxExecErrors::PropertyCannotSet);
    } else if (m_id != VxPropertyId::Custom || !accessRememberedCustom(context, true, value)) {
        access(context, true, value);
    }
}

bool VxProperty::evalContainer(VxExecutionContext& context, VxContainer& container)
{
    return isVariable() && m_variable->evalContainer(context, container);
}

bool VxProperty::evalRequest(VxExecutionContext& context, Request& request) const
{
    if (m_id != VxPropertyId::Computed) {
        request.id = m_id;
        request.customName = m_customName;
        return !m_key || context.evalExprAsName(*m_key, VxExecErrors::PropertyBadName, request.key);
    }

    VxOwnedString text;
    if (!context.evalExprAsString(*m_variable, VxExecErrors::PropertyBadName, text))
        return false;
    if (!splitComputedName(text, request.customName, request.key))
        return fail(context, VxExecErrors::PropertyBadName);
    request.id = propertyNamed(request.customName);
    return true;
}

// Each class of control has one table, whose rows stay where they are, so the row that served the node for a control
// of one type serves it for every control of that type, without a look at the table.
[[gnu::always_inline]] inline bool VxProperty::accessRememberedRow(VxExecutionContext& context, bool storing,
                                                                   VxExecValue& value)
{
    const VxPropertyInfo& row = *m_controlRow.row;
    const auto accessor = storing ? row.setter : row.getter;
    const auto [object, part] = m_target->findRememberedControl(context);
    if (object == nullptr || object->getType() != m_controlRow.type || accessor == nullptr)
        return false;
    // A setter may send messages whose handlers delete the object.
    const VxObjectPin pin(*object);
    // Filled in field by field: from a braced list the compiler also clears the padding, with a slow block store.
    VxPropertyTarget target;
    target.object = object;
    target.part = part;
    target.key = kVxEmptyName;
    accessor(context, row.typeInfo, target, value);
    if (context.hasError()) [[unlikely]]
        reportFailure(context, storing);
    return true;
}

// A whole control found again by its number needs no resolution; and when the row that served this node last time
// serves its table, the accessor is called straight away.
[[gnu::always_inline]] inline std::optional<bool> VxProperty::accessRememberedControl(VxExecutionContext& context,
                                                                                      VxPropertyId id, VxNameRef key,
                                                                                      bool storing, VxExecValue& value)
{
    if (!m_target->namesWholeControlOfThisCard())
        return std::nullopt;
    const auto [object, part] = m_target->findRememberedControl(context);
    if (object == nullptr || object->getType() == VxObjectType::Widget)
        return std::nullopt;
    const VxObjectPin pin(*object);
    // The node's own property of a control of the type that it last served: each class of control has one table,
    // whose rows stay where they are, so the row holds without a look at the table.
    const VxPropertyInfo* row = m_controlRow.row;
    if (key == nullptr && id == m_id && row != nullptr && m_controlRow.type == object->getType() &&
        (storing ? row->setter : row->getter) != nullptr) {
        // Filled in field by field: from a braced list the compiler also clears the padding, with a slow block store.
        VxPropertyTarget target;
        target.object = object;
        target.part = part;
        target.key = kVxEmptyName;
        if (storing)
            VxExecStoreProperty(context, *row, target, std::move(value));
        else
            VxExecFetchProperty(context, *row, target, value);
        return !context.hasError();
    }
    const bool done =
        VxExecAccessObjectProperty(context, {id, m_effective, storing}, {object, part, key}, value, &m_rowMemo);
    // A computed name never meets the node's own id, which is that of a computed property.
    if (id == m_id && key == nullptr && !m_key && m_function == VxFunctionId::None && m_counted == VxChunkType::None &&
        m_rowMemo.row != nullptr && m_rowMemo.id == id && !m_rowMemo.keyed && m_rowMemo.effective == m_effective &&
        m_rowMemo.table == &object->getPropertyTable())
        m_controlRow = {m_rowMemo.row, object->getType()};
    return done;
}

[[gnu::always_inline]] inline bool VxProperty::accessRememberedCustom(VxExecutionContext& context, bool storing,
                                                                      VxExecValue& value)
{
    if (!m_target || (m_key && !m_writtenKey) || !m_target->namesWholeControlOfThisCard() ||
        !m_target->elements().empty())
        return false;
    VxObject* object = m_target->findRememberedControl(context).object;
    // A widget's module may keep the elements of a keyed property itself.
    if (object == nullptr || (m_writtenKey && object->getType() == VxObjectType::Widget))
        return false;
    const VxObjectPin pin(*object);
    const VxOwnedName set = VxRetained(m_writtenKey ? m_customName.get() : object->getCustomPropertySetName());
    const VxNameRef name = m_writtenKey ? m_writtenKey.get() : m_customName.get();
    const bool done = storing ? object->setCustomProperty(context, set, name, value)
                              : object->getCustomProperty(context, set, name, value);
    if (!done)
        reportFailure(context, storing);
    return true;
}

void VxProperty::reportFailure(VxExecutionContext& context, bool storing) const
{
    Vxexecerrors.add(storing ? VxExecErrors::PropertyCannotSet : VxExecErrors::PropertyCannotGet, line(), column());
    context.setError();
}

void VxProperty::access(VxExecutionContext& context, bool storing, VxExecValue& value)
{
    if (m_globalRow != nullptr && accessGlobalRow(context, storing, value))
        return;
    // A built-in property of an object, named by its word and without a key, has nothing to evaluate first.
    if (m_target && !m_key && m_id != VxPropertyId::Computed && m_id != VxPropertyId::Custom) {
        const std::optional<bool> done = accessRememberedControl(context, m_id, nullptr, storing, value);
        if (!(done ? *done : accessResolved(context, m_id, nullptr, storing, value)))
            reportFailure(context, storing);
        return;
    }
    // A custom property named in the script, without a key or with one written as text, has nothing to evaluate
    // either; nor has a built-in property with such a key.
    if (m_target && (!m_key || m_writtenKey) && m_id != VxPropertyId::Computed) {
        const bool done = m_id == VxPropertyId::Custom
                              ? accessCustom(context, m_customName, m_writtenKey, storing, value)
                              : accessBuiltInById(context, m_id, m_writtenKey, storing, value);
        if (!done)
            reportFailure(context, storing);
        return;
    }
    Request request;
    const bool isNamed = evalRequest(context, request);
    if (!m_target) {
        if (isNamed)
            accessGlobal(context, request, storing, value);
        return;
    }
    if (isNamed &&
        (request.id == VxPropertyId::Custom ? accessCustom(context, request.customName, request.key, storing, value)
                                            : accessBuiltIn(context, request, storing, value)))
        return;
    reportFailure(context, storing);
}

void VxProperty::accessGlobal(VxExecutionContext& context, const Request& request, bool storing,
                              VxExecValue& value) const
{
    if (!VxExecAccessProperty(context, Vxglobalproperties, {request.id, m_effective, storing}, {.key = request.key},
                              value))
        context.throwError(storing ? VxExecErrors::PropertyCannotSetGlobal : VxExecErrors::PropertyCannotGet);
}

bool VxProperty::accessGlobalRow(VxExecutionContext& context, bool storing, VxExecValue& value) const
{
    if ((storing ? m_globalRow->setter : m_globalRow->getter) == nullptr)
        return false;
    VxPropertyTarget target;
    target.key = kVxEmptyName;
    if (storing)
        VxExecStoreProperty(context, *m_globalRow, target, std::move(value));
    else
        VxExecFetchProperty(context, *m_globalRow, target, value);
    return true;
}

bool VxProperty::accessBuiltIn(VxExecutionContext& context, const Request& request, bool storing, VxExecValue& value)
{
    return accessBuiltInById(context, request.id, request.key, storing, value);
}

bool VxProperty::accessBuiltInById(VxExecutionContext& context, VxPropertyId id, VxNameRef key, bool storing,
                                   VxExecValue& value)
{
    const std::optional<bool> done = accessRememberedControl(context, id, key, storing, value);
    return done ? *done : accessResolved(context, id, key, storing, value);
}

bool VxProperty::accessResolved(VxExecutionContext& context, VxPropertyId id, VxNameRef key, bool storing,
                                VxExecValue& value)
{
    const VxChunk::Resolution resolution = m_target->resolve(context);
    const auto [object, part] = resolution.object;
    if (object == nullptr)
        return fail(context, VxExecErrors::ChunkCannotFindObject);

    // A setter may send messages whose handlers delete the object.
    const VxObjectPin pin(*object);
    if (!m_target->namesText(resolution)) {
        // A widget's properties are its module's to answer.
        if (VxWidget::from(object) == nullptr)
            return VxExecAccessObjectProperty(context, {id, m_effective, storing}, {object, part, key}, value,
                                              &m_rowMemo);
        return storing ? object->setProperty(context, part, id, key, m_effective, std::move(value))
                       : object->getProperty(context, part, id, key, m_effective, value);
    }

    if (object->getType() != VxObjectType::Field && object->getType() != VxObjectType::Button)
        return fail(context, VxExecErrors::ChunkBadContainer);
    VxObjectChunk chunk;
    if (!m_target->markResolvedRange(context, resolution, storing ? VxMarkPurpose::Write : VxMarkPurpose::Read, chunk))
        return false;
    const VxPropertyScope scope =
        m_target->namesWholeLines(chunk) ? VxPropertyScope::Paragraphs : VxPropertyScope::Characters;
    if (VxExecAccessChunkProperty(context, chunk, {id, m_effective, storing, scope}, key, value))
        return !context.hasError();
    Vxexecerrors.add(VxExecErrorForMissingProperty(storing), m_target->line(), m_target->column());
    return false;
}

bool VxProperty::accessCustom(VxExecutionContext& context, VxNameRef customName, VxNameRef key, bool storing,
                              VxExecValue& value)
{
    // A whole control of this card is no piece of text, which has no custom properties.
    VxObject* object = nullptr;
    if (m_target->namesWholeControlOfThisCard())
        object = m_target->findRememberedControl(context).object;
    else if (m_target->isTextChunk())
        return fail(context, VxExecErrors::ChunkHasNoCustomProperties);
    if (object == nullptr)
        object = m_target->resolveObject(context).object;
    if (object == nullptr)
        return fail(context, VxExecErrors::ChunkCannotFindObject);

    // Custom properties have no elements to name, though a failure in naming one is reported first.
    if (!m_target->elements().empty()) {
        for (const VxChunkDescriptor& element : m_target->elements()) {
            VxExecValue key;
            if (element.start && !context.evalExpr(*element.start, VxExecErrors::ChunkBadExpression, key))
                break;
        }
        return false;
    }

    const VxObjectPin pin(*object);
    // A widget's module may keep the elements of a keyed property itself; otherwise the outer name is a set.
    if (VxWidget* widget = key ? VxWidget::from(object) : nullptr) {
        if (const std::optional<bool> done = widget->accessModuleElement(context, customName, key, storing, value))
            return *done;
    }
    const VxOwnedName set = VxRetained(key ? customName : object->getCustomPropertySetName());
    const VxNameRef name = key ? key : customName;
    return storing ? object->setCustomProperty(context, set, name, value)
                   : object->getCustomProperty(context, set, name, value);
}

bool VxProperty::countText(VxExecutionContext& context, uint32_t& count)
{
    VxExecValue value;
    if (m_counted == VxChunkType::Line && m_target->namesWholeObject()) {
        std::optional<uint32_t> lines;
        m_target->evalCountingFieldLines(context, value, lines);
        if (context.hasError())
            return fail(context, VxExecErrors::ChunkBadExpression);
        if (lines) {
            count = *lines;
            return true;
        }
    } else if (!context.evalExpr(*m_target, VxExecErrors::ChunkBadExpression, value)) {
        return false;
    }

    if (m_counted == VxChunkType::Element) {
        count = value.isArray() ? VxArrayGetCount(value.asArray()) : 0;
    } else if (VxOwnedData data; m_counted == VxChunkType::Byte && context.convertExecValue(value, data)) {
        count = VxDataGetLength(data);
    } else if (VxOwnedString text; !context.hasError() && context.convertExecValue(value, text)) {
        count = VxStringsCountChunksInText(context, m_counted, text);
    } else {
        return fail(context, VxExecErrors::ChunkBadExpression);
    }
    return true;
}

bool VxProperty::countObjects(VxExecutionContext& context, uint32_t& count)
{
    VxObjectPart container;
    if (m_target->namesStack()) {
        if (!m_target->getObject(context, container))
            return false;
    } else {
        const VxErrorLock lock;
        container = m_target->resolveObject(context);
        context.ignoreError();
    }
    if (container.object == nullptr)
        container = VxInterfaceEvalDefaultStackAsObject(context);
    if (container.object != nullptr)
        count = VxInterfaceCountObjects(*container.object, m_counted, VxControlFilterOf(m_countFilter));
    return container.object != nullptr;
}
