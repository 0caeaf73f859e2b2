// The builder's dependencies, values and types.

#include <algorithm>

#include "foundation/foundation.h"
#include "vm/building/builder.h"

namespace {

using Builder = VxScriptModuleBuilder;

// The bytes serve as a key for finding equal entries. On failure they are empty, but the builder
// is then invalid, so a wrong match cannot reach a finished module.
std::vector<uint8_t> pickleOf(Builder& builder, const auto& entry)
{
    VxOwnedStream stream;
    if (!builder.require(VxMemoryOutputStreamCreate(stream.out()) && VxPickleWriter(stream).write(entry)))
        return {};
    return VxMemoryOutputStreamFinish(stream);
}

// The type without what does not distinguish it.
VxScriptTypeRecord essenceOf(VxScriptTypeRecord type)
{
    std::visit(
        [](auto& record) {
            // Handler types that differ only in the names of their parameters share one entry.
            if constexpr (requires { record.parameterNames; })
                record.parameterNames.clear();
            if constexpr (requires { record.fields; }) {
                // Field names do distinguish record types, but not by their case, so they are
                // reduced to their caseless key instead of being cleared.
                for (auto& field : record.fields)
                    field.name = VxRetained(VxNameGetCaselessSearchKey(field.name));
            }
        },
        type);
    return type;
}

// Looks the type up by its essence but stores it as given, so of several types that count as equal
// the first one's names and spelling are kept. A new type's index is the table's size before the
// push: the first gets 0.
uint32_t addType(Builder& builder, VxScriptTypeRecord type)
{
    const auto [known, isNew] =
        builder.knownTypes.emplace(pickleOf(builder, essenceOf(type)), builder.module.types.size());
    if (isNew)
        builder.module.types.push_back(std::move(type));
    return known->second;
}

// Only one type can be open at a time, whether of a handler or of a record. A type it refers to
// has to be in the table before, or be added by a call that does not open one.
void beginType(Builder& builder, VxScriptTypeRecord type)
{
    if (builder.require(!builder.type))
        builder.type = std::move(type);
}

// Callers have checked the open type's kind.
uint32_t endType(Builder& builder)
{
    std::optional<VxScriptTypeRecord> type = std::exchange(builder.type, std::nullopt);
    return type ? addType(builder, std::move(*type)) : 0;
}

// Serves handler types and foreign handler types alike. The const being cast away comes only from
// VxScriptSignatureOf; the open type itself may be changed.
VxScriptSignatureRecord* openSignature(Builder& builder)
{
    const VxScriptSignatureRecord* signature = builder.type ? VxScriptSignatureOf(*builder.type) : nullptr;
    return builder.require(signature != nullptr) ? const_cast<VxScriptSignatureRecord*>(signature) : nullptr;
}

VxScriptRecordTypeRecord* openRecordType(Builder& builder)
{
    auto* record = builder.type ? std::get_if<VxScriptRecordTypeRecord>(&*builder.type) : nullptr;
    return builder.require(record != nullptr) ? record : nullptr;
}

// Null for an index out of range. This does not make the builder invalid, so callers have to check
// the result.
VxValueRef valueAt(const Builder& builder, uint32_t index)
{
    return index < builder.module.values.size() ? builder.module.values[index].get() : nullptr;
}

} // namespace

Builder VxScriptBuilderCreate(VxScriptModuleKind kind, VxNameRef name)
{
    return {.module = {.kind = kind, .name = VxRetained(name)}};
}

// All checks come before the first write, so an invalid builder, an open handler or an unfilled
// slot leaves the stream untouched. A write that fails later may leave part of the module in it.
bool VxScriptBuilderFinish(Builder builder, VxStreamRef stream)
{
    return builder.require(!builder.handler && std::ranges::count(builder.isSlotFilled, false) == 0) &&
           VxStreamWrite(stream, kVxScriptModuleMagic.data(), kVxScriptModuleMagic.size()) &&
           VxPickleWrite(stream, builder.module);
}

uint32_t VxScriptBuilderAddDependency(Builder& builder, VxNameRef module)
{
    auto& dependencies = builder.module.dependencies;
    // The index is the dependency's place in the module's list. Names that differ only in case
    // share it.
    const auto [known, isNew] =
        builder.knownDependencies.emplace(VxNameGetCaselessSearchKey(module), dependencies.size());
    if (isNew)
        dependencies.push_back({VxRetained(module)});
    return known->second;
}

// Values

// Equality is not enough to share a value: it cannot tell 2 from 2.0.
uint32_t VxScriptBuilderAddValue(Builder& builder, VxValueRef value)
{
    VxOwnedValue copy;
    // The 0 returned on failure is also the index of the first value, so only the builder's
    // validity tells the two apart.
    if (!builder.require(VxValueCopy(value, copy.out())))
        return 0;
    const auto [known, isNew] = builder.knownValues.emplace(pickleOf(builder, copy), builder.module.values.size());
    if (isNew)
        builder.module.values.push_back(std::move(copy));
    return known->second;
}

void VxScriptBuilderBeginList(Builder& builder)
{
    builder.require(builder.list != nullptr || VxProperListCreateMutable(builder.list.out()));
}

// Elements are given by their index among the module's values, so they have to be added first. An
// index out of range makes the builder invalid.
void VxScriptBuilderContinueList(Builder& builder, uint32_t value)
{
    builder.require(builder.list != nullptr && valueAt(builder, value) != nullptr &&
                    VxProperListPushElementOntoBack(builder.list, valueAt(builder, value)));
}

uint32_t VxScriptBuilderEndList(Builder& builder)
{
    const VxOwnedProperList list = std::move(builder.list);
    // The finished list is a value like others, so one that pickles to the same bytes as an
    // earlier value gets that value's index.
    return builder.require(list != nullptr) ? VxScriptBuilderAddValue(builder, list) : 0;
}

void VxScriptBuilderBeginArray(Builder& builder)
{
    builder.require(builder.array != nullptr || VxArrayCreateMutable(builder.array.out()));
}

void VxScriptBuilderContinueArray(Builder& builder, uint32_t key, uint32_t value)
{
    VxValueRef text = valueAt(builder, key);
    if (!builder.require(builder.array != nullptr && text != nullptr && valueAt(builder, value) != nullptr))
        return;
    // A key may be a name or a string. Both are brought to a string here, so that the code below
    // has one case to handle.
    if (VxValueGetTypeCode(text) == VxValueTypeCode::Name)
        text = VxNameGetString(static_cast<VxNameRef>(text));
    VxOwnedName name;
    // The order matters: the type is checked before the cast to a string, and the name exists
    // before it is used as the key. A key of another type, such as a number, makes the builder
    // invalid.
    builder.require(VxValueGetTypeCode(text) == VxValueTypeCode::String &&
                    VxNameCreate(static_cast<VxStringRef>(text), name.out()) &&
                    VxArrayStoreValue(builder.array, false, name, valueAt(builder, value)));
}

uint32_t VxScriptBuilderEndArray(Builder& builder)
{
    const VxOwnedArray array = std::move(builder.array);
    return builder.require(array != nullptr) ? VxScriptBuilderAddValue(builder, array) : 0;
}

// Types

uint32_t VxScriptBuilderAddDefinedType(Builder& builder, uint32_t definition)
{
    // Only the index is recorded, so the definition may still be waiting to be filled.
    return addType(builder, VxScriptDefinedTypeRecord{definition});
}

uint32_t VxScriptBuilderAddForeignType(Builder& builder, VxStringRef binding)
{
    return addType(builder, VxScriptForeignTypeRecord{VxRetained(binding)});
}

uint32_t VxScriptBuilderAddOptionalType(Builder& builder, uint32_t type)
{
    // An optional type is not wrapped again: if type 5 is optional already, the answer is 5. The
    // range check has to come first, since the lookup beside it relies on it. A type out of range
    // is returned as it came, with the builder invalid.
    if (!builder.require(type < builder.module.types.size()) ||
        std::holds_alternative<VxScriptOptionalTypeRecord>(builder.module.types[type]))
        return type;
    return addType(builder, VxScriptOptionalTypeRecord{type});
}

void VxScriptBuilderBeginHandlerType(Builder& builder, uint32_t returnType)
{
    beginType(builder, VxScriptHandlerTypeRecord{{.returnType = returnType}});
}

void VxScriptBuilderBeginForeignHandlerType(Builder& builder, uint32_t returnType)
{
    beginType(builder, VxScriptForeignHandlerTypeRecord{{.returnType = returnType}});
}

// The names are kept in a list beside the modes and types, at the same indexes, which lets
// essenceOf drop them without touching the rest. Both lists must grow together.
void VxScriptBuilderAddHandlerTypeParameter(Builder& builder, VxScriptParameterMode mode, VxNameRef name, uint32_t type)
{
    if (VxScriptSignatureRecord* signature = openSignature(builder)) {
        signature->parameters.push_back({mode, type});
        signature->parameterNames.push_back(VxRetained(name));
    }
}

uint32_t VxScriptBuilderEndHandlerType(Builder& builder)
{
    // The kind is checked before the type is closed. If a record type is open instead, it stays
    // open, the builder becomes invalid and the result is 0.
    return openSignature(builder) != nullptr ? endType(builder) : 0;
}

void VxScriptBuilderBeginRecordType(Builder& builder, uint32_t baseType)
{
    beginType(builder, VxScriptRecordTypeRecord{baseType});
}

void VxScriptBuilderAddRecordTypeField(Builder& builder, VxNameRef name, uint32_t type)
{
    if (VxScriptRecordTypeRecord* record = openRecordType(builder))
        record->fields.push_back({VxRetained(name), type});
}

uint32_t VxScriptBuilderEndRecordType(Builder& builder)
{
    return openRecordType(builder) != nullptr ? endType(builder) : 0;
}
