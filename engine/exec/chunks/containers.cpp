#include "engine/exec/chunks/containers.h"

#include "engine/controls/field/field.h"
#include "engine/core/exec_errors.h"
#include "engine/core/property_id.h"
#include "engine/exec/chunks/chunk_errors.h"
#include "engine/exec/chunks/chunk_walker.h"
#include "engine/exec/chunks/field_chunks.h"
#include "engine/exec/context.h"
#include "engine/exec/network/url_io.h"
#include "engine/exec/variables/variable.h"
#include "engine/objects/object.h"
#include "engine/system/files.h"
#include "foundation/data.h"
#include "foundation/name.h"

#include <algorithm>

namespace {

// Fails the context unless the step succeeded.
bool check(VxExecutionContext& context, bool succeeded)
{
    if (!succeeded)
        context.setError();
    return succeeded;
}

// The same for a step that changes a variable's value, which fails for want of memory where nothing else said why.
bool checkStored(VxExecutionContext& context, bool succeeded)
{
    if (!succeeded)
        VxExecFailStore(context);
    return succeeded;
}

// The value that the container designates as it stands, a variable or one of its elements; null when it has none, or
// when a watcher may change the variable, so that what is known of its text is not carried over an edit.
VxValueRef heldValueOf(const VxExecutionContext& context, const VxContainer& container)
{
    if (Vxhaswatchedvariables)
        return kVxNull;
    if (!container.path().empty()) {
        const VxValueRef element = container.variable()->findElement(container.path(), context.caseSensitive());
        return element ? element : kVxNull;
    }
    const VxExecValue& held = container.variable()->value();
    return held.isValueRef() ? held.asValue() : kVxNull;
}

bool isSamePlace(const VxContainer& first, const VxContainer& second, bool caseSensitive)
{
    const auto isSameKey = [&](VxArrayKey left, VxArrayKey right) {
        if (left.isIndex() || right.isIndex())
            return left.isIndex() && right.isIndex() && left.index() == right.index();
        return caseSensitive ? left.name() == right.name() : VxNameIsEqualToCaseless(left.name(), right.name());
    };
    return first.variable() == second.variable() && std::ranges::equal(first.path(), second.path(), isSameKey);
}

// Writing after that would replace what could not be read. A file or a fork that does not exist yet counts as empty.
bool fetchHasFailed(VxStringRef url)
{
    if (Vxresult->value().isEmpty())
        return false;
    const std::optional<VxLocalUrl> local = VxUtilParseLocalUrl(url);
    return !local || VxSystemPathExists(local->path, true);
}

// Puts the value before or after what the URL holds: as text when both are strings, otherwise as bytes.
bool joinWithUrl(VxExecutionContext& context, const VxExecValue& value, VxPutMode mode, VxStringRef url,
                 VxOwnedValue& joined)
{
    VxOwnedValue contents;
    context.setTheResultToEmpty();
    VxUtilGetUrl(context, url, contents);
    if (context.hasError() || fetchHasFailed(url))
        return false;

    const VxExecValue old(std::move(contents));
    const VxExecValue& first = mode == VxPutMode::Before ? value : old;
    const VxExecValue& second = mode == VxPutMode::Before ? old : value;
    if (old.kind() != VxExecValueKind::DataRef && value.kind() != VxExecValueKind::DataRef) {
        VxOwnedString head, tail, text;
        if (context.convertExecValue(first, head) && context.convertExecValue(second, tail) &&
            VxStringCreateWithStrings(text.out(), head, tail))
            joined = std::move(text);
    } else {
        VxOwnedData head, tail, bytes;
        if (context.convertExecValue(first, head) && context.convertExecValue(second, tail) &&
            VxDataCreateWithData(bytes.out(), head, tail))
            joined = std::move(bytes);
    }
    return checkStored(context, joined != nullptr);
}

// The chunk's mark; for the whole object, a mark over all its text.
bool markOf(VxExecutionContext& context, const VxObjectChunk& chunk, VxMarkedText& mark)
{
    if (chunk.type != VxChunkType::None) {
        mark = chunk.mark;
        return true;
    }
    VxOwnedString text;
    if (!VxInterfaceEvalTextOfContainer(context, chunk, text))
        return false;
    mark = VxMarkedText(std::move(text));
    return true;
}

bool replacesAll(const VxObjectChunk& chunk, VxPutMode mode)
{
    return chunk.type == VxChunkType::None && mode == VxPutMode::Into;
}

void setText(VxExecutionContext& context, const VxObjectChunk& chunk, VxPropertyId property, VxExecValue&& value)
{
    const VxObjectPin pin(*chunk.object);
    check(context, chunk.object->setProperty(context, chunk.part, property, nullptr, false, std::move(value)));
}

// A field's text is its own: what its row in the table of properties would do, without looking for the row.
VxField* asField(VxObject& object)
{
    return object.getType() == VxObjectType::Field ? static_cast<VxField*>(&object) : nullptr;
}

void replaceFieldText(VxField& field, uint32_t part, VxStringRef text)
{
    const VxObjectPin pin(field);
    field.replaceAllText(part, text);
}

} // namespace

void VxExecFailStore(VxExecutionContext& context)
{
    if (context.hasError())
        return;
    context.throwError(VxExecErrors::OutOfMemory);
}

VxRange VxMarkedTextRangeFor(const VxMarkedText& mark, VxPutMode mode)
{
    if (mode == VxPutMode::Into)
        return mark.range();
    return {mode == VxPutMode::After ? mark.finish : mark.start, 0};
}

bool VxMarkedTextPadValue(VxExecutionContext& context, const VxMarkedText& mark, const VxExecValue& value,
                          VxOwnedString& padded)
{
    if (!mark.padding)
        return context.convertExecValue(value, padded);
    VxOwnedString text;
    return context.convertExecValue(value, text) &&
           checkStored(context, VxStringCreateWithStrings(padded.out(), mark.padding, text));
}

bool VxMarkedTextSplice(VxExecutionContext& context, const VxMarkedText& mark, const VxExecValue& value, VxPutMode mode,
                        VxOwnedString& spliced)
{
    VxOwnedString text;
    return VxMarkedTextPadValue(context, mark, value, text) &&
           checkStored(context, VxStringMutableCopy(mark.string(), spliced.out()) &&
                                    VxStringReplace(spliced, VxMarkedTextRangeFor(mark, mode), text) &&
                                    VxStringMakeImmutable(spliced));
}

void VxEngineExecPutIntoVariable(VxExecutionContext& context, VxExecValue&& value, VxPutMode mode,
                                 VxVariableChunk& chunk)
{
    if (chunk.type == VxChunkType::None) {
        checkStored(context, chunk.container.setExecValue(context, std::move(value), mode));
        return;
    }
    if (value.kind() != VxExecValueKind::DataRef || !chunk.mark.isData()) {
        VxOwnedString text;
        if (!VxMarkedTextPadValue(context, chunk.mark, value, text))
            return;
        value.setString(std::move(text));
    }

    // What is known of the text can be carried over only if nothing else has changed the variable or the element, or
    // will.
    const VxValueRef held = heldValueOf(context, chunk.container);
    const VxRange range = VxMarkedTextRangeFor(chunk.mark, mode);
    const VxChunkIndexEdit edit(held == chunk.mark.text ? held : kVxNull, range, value.asValue());
    chunk.mark = {};
    if (checkStored(context, chunk.container.replaceRange(context, value.asValue(), range)))
        edit.finish(heldValueOf(context, chunk.container));
}

void VxEngineExecDeleteVariableChunks(VxExecutionContext& context, std::span<VxVariableChunk> chunks)
{
    // Deleting from the end leaves the earlier ranges where they were. One alone is left as it is: the sort would take
    // a buffer for it.
    if (chunks.size() > 1)
        std::ranges::stable_sort(chunks, std::greater{},
                                 [](const VxVariableChunk& chunk) { return chunk.mark.finish; });
    // What is known of the text is carried over a lone deletion, as over a put, where nothing else changes the
    // variable.
    const auto heldText = [&](const VxVariableChunk& chunk) { return heldValueOf(context, chunk.container); };
    const bool isOwnText = chunks.size() == 1 && heldText(chunks[0]) == chunks[0].mark.text;
    for (VxVariableChunk& chunk : chunks)
        chunk.mark.text.reset();

    for (size_t index = 0; index < chunks.size(); ++index) {
        const VxVariableChunk& deleted = chunks[index];
        const VxChunkIndexEdit edit(isOwnText ? heldText(deleted) : kVxNull, deleted.mark.range(), kVxEmptyString);
        if (!checkStored(context, deleted.container.deleteRange(context, deleted.mark.range())))
            return;
        edit.finish(isOwnText ? heldText(deleted) : kVxNull);
        for (VxVariableChunk& later : chunks.subspan(index + 1)) {
            if (isSamePlace(later.container, deleted.container, context.caseSensitive())) {
                later.mark.start = std::min(later.mark.start, deleted.mark.start);
                later.mark.finish = std::min(later.mark.finish, deleted.mark.start);
            }
        }
    }
}

void VxNetworkExecPutIntoUrl(VxExecutionContext& context, const VxExecValue& value, VxPutMode mode,
                             const VxUrlChunk& chunk)
{
    VxOwnedValue contents;
    if (chunk.type != VxChunkType::None) {
        VxOwnedString text;
        if (!VxMarkedTextSplice(context, chunk.mark, value, mode, text))
            return;
        contents = std::move(text);
    } else if (mode == VxPutMode::Into ? !context.convertExecValue(value, contents)
                                       : !joinWithUrl(context, value, mode, chunk.url, contents)) {
        return;
    }
    context.setTheResultToEmpty();
    VxUtilPutUrl(context, chunk.url, contents);
}

bool VxObjectTypeHasText(VxObjectType type)
{
    using enum VxChunkType;
    return type == Field || type == Button || type == Image || type == AudioClip || type == VideoClip;
}

bool VxInterfaceEvalTextOfContainer(VxExecutionContext& context, VxObjectPart object, VxOwnedString& text)
{
    // A card, a group or a stack holds no text of its own to read as a container.
    if (!VxObjectTypeHasText(object.object->getType())) {
        text = VxRetained(kVxEmptyString);
        context.throwError(VxExecErrors::ChunkNotContainer);
        return false;
    }
    if (VxField* field = asField(*object.object)) {
        text = field->GetText(object.part);
        if (!text)
            text = VxRetained(kVxEmptyString);
        return true;
    }
    VxExecValue value;
    if (!check(context, object.object->getProperty(context, object.part, VxPropertyId::Text, nullptr, false, value)))
        return false;
    return context.convertExecValue(value, text);
}

void VxInterfaceExecPutIntoObject(VxExecutionContext& context, VxExecValue&& value, VxPutMode mode,
                                  const VxObjectChunk& chunk)
{
    if (replacesAll(chunk, mode))
        return setText(context, chunk, VxPropertyId::Text, std::move(value));

    VxMarkedText mark;
    VxOwnedString text;
    if (!markOf(context, chunk, mark))
        return;
    if (!VxMarkedTextSplice(context, mark, value, mode, text))
        return context.throwError(VxExecErrors::ChunkCannotSetText);
    setText(context, chunk, VxPropertyId::Text, VxExecValue(std::move(text)));
}

void VxInterfaceExecPutIntoField(VxExecutionContext& context, VxExecValue&& value, VxPutMode mode,
                                 const VxObjectChunk& chunk)
{
    VxOwnedString text;
    if (!VxMarkedTextPadValue(context, chunk.mark, value, text))
        return context.throwError(VxExecErrors::ChunkCannotSetText);
    if (replacesAll(chunk, mode)) {
        if (VxField* field = asField(*chunk.object))
            return replaceFieldText(*field, chunk.part, text);
        return setText(context, chunk, VxPropertyId::Text, VxExecValue(std::move(text)));
    }

    // Either end of the whole text can be named without fetching it.
    const VxRange wholeEnd{mode == VxPutMode::After ? kVxStringMaxLength : 0, 0};
    VxRange range = chunk.type == VxChunkType::None ? wholeEnd : VxMarkedTextRangeFor(chunk.mark, mode);
    range.offset += chunk.markOffset;
    if (!VxFieldChunkReplace(chunk, range, text))
        context.throwError(VxExecErrors::ChunkCannotSetText);
}

void VxInterfaceExecPutUnicodeIntoField(VxExecutionContext& context, VxExecValue&& value, VxPutMode mode,
                                        const VxObjectChunk& chunk)
{
    VxOwnedData data;
    if (!context.convertExecValue(value, data))
        return context.throwError(VxExecErrors::ChunkCannotSetText);
    if (replacesAll(chunk, mode))
        return setText(context, chunk, VxPropertyId::UnicodeText, VxExecValue(std::move(data)));
    if (VxOwnedString text; check(context, VxStringDecode(data, VxStringEncoding::Utf16, text.out())))
        VxInterfaceExecPutIntoField(context, VxExecValue(std::move(text)), mode, chunk);
}
