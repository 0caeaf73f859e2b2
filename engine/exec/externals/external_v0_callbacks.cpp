// The callbacks that first-generation libraries call back into the engine with, in the order of their table.
//
// Every callback takes three arguments and a result code and answers a string or null. Those that need the running
// handler fail with VX_X_FAILED outside one, and those whose strings the engine frees fail outside a handler call.

#include "engine/exec/externals/external_v0.h"

#include "engine/controls/field/field.h"
#include "engine/controls/image/image.h"
#include "engine/core/defined_above/screen_device.h"
#include "engine/core/error_list.h"
#include "engine/core/machine_stack.h"
#include "engine/core/run_state.h"
#include "engine/core/secure_mode.h"
#include "engine/core/settings/input.h"
#include "engine/core/util/number_text.h"
#include "engine/core/util/scoped_value.h"
#include "engine/exec/context.h"
#include "engine/exec/defined_above/reference_reader.h"
#include "engine/exec/defined_above/running_handler.h"
#include "engine/exec/externals/external_variable.h"
#include "engine/exec/variables/container.h"
#include "engine/objects/card.h"
#include "engine/objects/dispatcher.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/stack/stack.h"
#include "engine/system/code_modules.h"
#include "foundation/array.h"
#include "foundation/name.h"
#include "foundation/string.h"
#include "graphics/geometry.h"
#include "platform/runloop_actions.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// Upper limit that runloopWait gives to a single wait.
constexpr double kLongestWait = 60.0;

// The encoding of the C strings that a slot exchanges. Most callbacks are templates over it, so
// one body serves both the native and the UTF-8 slots.
enum class Text : uint8_t { Native, Utf8 };

// Common exit of the callbacks. A library may pass no result code, so the pointer is tested before
// it is written.
char* result(int* code, int value, char* text = nullptr)
{
    if (code)
        *code = value;
    return text;
}

char* failed(int* code)
{
    return result(code, VX_X_FAILED);
}

char* copyToMalloc(std::string_view text)
{
    // malloc matches std::free, which the library receives when it is prepared. The terminator is
    // written separately because a string view need not have one.
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy) {
        std::memcpy(copy, text.data(), text.size());
        copy[text.size()] = '\0';
    }
    return copy;
}

// Pooled strings die with the handler call; outside one there is nobody to free them.
char* pooled(std::string_view text)
{
    // The null answer makes callers fail outside a handler call instead of handing out a string
    // that would never be freed.
    if (Vxexternalpool == nullptr)
        return nullptr;
    char* copy = copyToMalloc(text);
    if (copy)
        Vxexternalpool->push_back(copy);
    return copy;
}

VxOwnedString decode(const char* text, Text form)
{
    // A null string reads as empty, so setting a variable or a field to null clears it.
    if (text == nullptr)
        return VxRetained(kVxEmptyString);
    return form == Text::Utf8 ? VxStringFromUTF8(text) : VxStringFromNative(text);
}

// Null when the name cannot be created; callers turn that into a failure or into "not found".
VxOwnedName nameOf(const char* text, Text form)
{
    VxOwnedName name;
    if (!VxNameCreate(decode(text, form), name.out()))
        return nullptr;
    return name;
}

std::string encode(VxStringRef text, Text form)
{
    if (form == Text::Utf8)
        return VxStringConvertToUTF8(text);
    std::string native;
    // If the normalizing conversion fails, the plain one is used, so a callback still hands out
    // text. The arguments of a handler call are stricter: there the same failure ends the call.
    return VxStringNormalizeAndConvertToNative(text, native) ? native : VxStringConvertToNative(text);
}

// A missing value, or one that has no text form such as a failed conversion, becomes an empty
// string rather than an error.
std::string encodeValue(VxValueRef value, Text form)
{
    VxOwnedString text;
    if (value == nullptr || !VxExternalCurrentSettings().convertToString(value, text))
        return {};
    return encode(text, form);
}

// The context belongs to the current card of the default stack, or to no object when there is no
// default stack. It lets a global be set while no handler runs.
VxExecutionContext defaultContext()
{
    return VxExecutionContext(Vxdefaultstack ? &Vxdefaultstack->ensureCurrentCard() : nullptr);
}

// Running statements and expressions

char* runStatements(const char* statements, Text form, int* code)
{
    if (Vxdefaultstack == nullptr || statements == nullptr)
        return failed(code);
    // The library's statements may recurse as deeply as the machine stack allows.
    const VxScopedValue unchecked(Vxrecursionfloor, Vxmachinestackfloor);
    VxExecStatus status;
    // The answer of the call is ignored because the status says more: normal completion gives
    // VX_X_OK, an error VX_X_FAILED, and any other way of ending VX_X_ABORTED.
    std::ignore = Vxdefaultstack->ensureCurrentCard().runScriptFragment(decode(statements, form), &status);
    return result(code, status == VxExecStatus::Normal  ? VX_X_OK
                        : status == VxExecStatus::Error ? VX_X_FAILED
                                                        : VX_X_ABORTED);
}

char* sendCardMessage(const char* statements, const char*, const char*, int* code)
{
    return runStatements(statements, Text::Native, code);
}

char* sendCardMessageUtf8(const char* statements, const char*, const char*, int* code)
{
    return runStatements(statements, Text::Utf8, code);
}

// Evaluates in the context of the running handler, so the expression sees that handler's settings.
// The returned string comes from malloc and is not pooled, so the engine does not free it after
// the call.
template<Text form>
char* evaluate(const char* expression, const char*, const char*, int* code)
{
    if (Vxcurrentcontext == nullptr || expression == nullptr)
        return failed(code);
    VxExecutionContext& context = *Vxcurrentcontext;
    VxOwnedValue value;
    const bool succeeded = context.evalExprText(decode(expression, form), value);
    // The state must be read before ignoreError clears it. Clearing is needed because this is the
    // live context of the running handler, which would otherwise carry on with the library's
    // error.
    const bool isError = !succeeded || VxExecStatusIsError(context.status());
    context.ignoreError();
    if (isError)
        return failed(code);
    return result(code, VX_X_OK, copyToMalloc(encodeValue(value, form)));
}

// Globals

template<Text form>
char* getGlobal(const char* name, const char*, const char*, int* code)
{
    // Reading does not create a global: an unknown name fails, while setGlobal creates it.
    const VxOwnedName key = nameOf(name, form);
    VxVariable* global = key ? VxVariable::findGlobal(key) : nullptr;
    if (global == nullptr)
        return failed(code);
    return result(code, VX_X_OK, copyToMalloc(encodeValue(global->getValueRef(), form)));
}

template<Text form>
char* setGlobal(const char* name, const char* value, const char*, int* code)
{
    const VxOwnedName key = nameOf(name, form);
    // findOrCreateGlobal needs a name, so one that could not be made ends the call here.
    if (!key)
        return failed(code);
    VxExecutionContext context = defaultContext();
    const bool stored = VxVariable::findOrCreateGlobal(key).setValue(context, decode(value, form));
    return result(code, stored ? VX_X_OK : VX_X_FAILED);
}

// Fields and images on the current card of the default stack

enum class Lookup : uint8_t { ByNameOrNumber, ById };

// Shared search for the field and image slots. Null covers a missing stack or reference, a bad id
// and an object that is not there.
VxControl* findControl(const char* reference, const char* cardFlag, VxObjectType type, Lookup lookup, Text form)
{
    if (Vxdefaultstack == nullptr || reference == nullptr)
        return nullptr;
    VxCard& card = Vxdefaultstack->ensureCurrentCard();
    // The flag is compared as exact text: "true" limits the search to the card, "false" to the
    // background, and null or anything else searches without a limit.
    const VxControlFilter filter = cardFlag && std::strcmp(cardFlag, "true") == 0    ? VxControlFilter::Card
                                   : cardFlag && std::strcmp(cardFlag, "false") == 0 ? VxControlFilter::Background
                                                                                     : VxControlFilter::None;
    if (lookup == Lookup::ById) {
        int32_t id;
        // The id must be a whole number above zero: "12" is looked up, while "0", "-3" and "abc"
        // find nothing. The sign test also makes the conversion to unsigned valid.
        return VxUtilStringScanInteger(decode(reference, form), id) && id > 0
                   ? card.getObjectById(uint32_t(id), type, filter)
                   : nullptr;
    }
    const VxOwnedName name = nameOf(reference, form);
    return name ? card.getObjectByName(name, type, filter) : nullptr;
}

// The template arguments choose the kind of reference and the encoding, so one body fills every
// slot that reads a field. The caller receives a malloc copy, not the field's own text.
template<Lookup lookup, Text form>
char* getFieldText(const char* reference, const char* cardFlag, const char*, int* code)
{
    VxField* field = VxField::from(findControl(reference, cardFlag, VxObjectType::Field, lookup, form));
    if (field == nullptr)
        return failed(code);
    return result(code, VX_X_OK, copyToMalloc(encode(field->GetText(0), form)));
}

// The reference comes in the form of the slot; the text is always UTF-8.
template<Lookup lookup, Text form>
char* setFieldText(const char* reference, const char* cardFlag, const char* text, int* code)
{
    VxField* field = VxField::from(findControl(reference, cardFlag, VxObjectType::Field, lookup, form));
    if (field == nullptr)
        return failed(code);
    // The fixed UTF-8 here is independent of the slot: a native slot takes a native reference
    // together with UTF-8 text.
    field->replaceAllText(0, decode(text, Text::Utf8));
    return result(code, VX_X_OK);
}

// Shows an image by redrawing its whole layer; the image's properties are not touched.
template<Text form>
char* showImageByName(const char* reference, const char* cardFlag, const char*, int* code)
{
    VxControl* image = findControl(reference, cardFlag, VxObjectType::Image, Lookup::ByNameOrNumber, form);
    if (image == nullptr)
        return failed(code);
    image->layerRedrawAll();
    return result(code, VX_X_OK);
}

// An id, or any object reference that designates an image.
template<Text form>
char* showImageById(const char* reference, const char* cardFlag, const char*, int* code)
{
    if (reference == nullptr)
        return failed(code);
    VxControl* image = nullptr;
    // The first character decides. "1004" is taken as an id on the current card, whereas a text
    // that begins with a letter is resolved as an object reference, for which the card flag plays
    // no part.
    if (reference[0] >= '0' && reference[0] <= '9') {
        image = findControl(reference, cardFlag, VxObjectType::Image, Lookup::ById, form);
    } else {
        VxObjectPart found;
        // The type is checked before the cast, since the reference may name an object of another
        // kind.
        if (VxExecResolveObjectFromText(decode(reference, form), true, found) && found.object &&
            found.object->getType() == VxObjectType::Image)
            image = static_cast<VxControl*>(found.object);
    }
    if (image == nullptr)
        return failed(code);
    image->layerRedrawAll();
    return result(code, VX_X_OK);
}

// Variables of the running handler

VxVariable* findVariable(const char* name, Text form)
{
    // The variable callbacks depend on this test: once a variable is found, they use
    // Vxcurrentcontext without testing it again.
    if (Vxcurrentcontext == nullptr || name == nullptr)
        return nullptr;
    VxExecutionContext& context = *Vxcurrentcontext;
    const VxOwnedName key = nameOf(name, form);
    if (!key)
        return nullptr;
    // A parameter passed by reference stands for its caller's variable, which only the native slots reach.
    VxContainer passed;
    // A direct hit wins. Otherwise a native slot may have had the container filled in, and the
    // variable behind it is the answer; for a UTF-8 slot the container stays empty.
    if (VxVariable* variable = VxRunningFindVariable(context, key, form == Text::Native ? &passed : nullptr))
        return variable;
    return passed.variable();
}

// Hands out a copy of the value as text, which the library may keep after the variable changes.
template<Text form>
char* getVariable(const char* name, const char*, const char*, int* code)
{
    VxVariable* variable = findVariable(name, form);
    if (variable == nullptr)
        return failed(code);
    return result(code, VX_X_OK, copyToMalloc(encodeValue(variable->getValueRef(), form)));
}

// Writes to a variable that the running handler already has; an unknown name fails and creates
// nothing.
template<Text form>
char* setVariable(const char* name, const char* value, const char*, int* code)
{
    VxVariable* variable = findVariable(name, form);
    if (variable == nullptr)
        return failed(code);
    return result(code, variable->setValue(*Vxcurrentcontext, decode(value, form)) ? VX_X_OK : VX_X_FAILED);
}

// The name and key in one form, the value in another.
template<Text names, Text values>
char* getVariableElement(const char* name, const char* key, const char* out, int* code)
{
    VxVariable* variable = findVariable(name, names);
    // The third slot is declared as a constant string, but here it points to a record that the
    // callback fills in.
    auto* span = reinterpret_cast<VxXString*>(const_cast<char*>(out));
    if (variable == nullptr || span == nullptr)
        return failed(code);
    VxValueRef value = variable->getValueRef();
    // A null or empty key means the variable as a whole. With a key, a missing element and a
    // variable that is not an array both read as empty text, not as a failure.
    if (key != nullptr && key[0] != '\0') {
        const VxOwnedName element = nameOf(key, names);
        const VxArrayKey path[] = {VxArrayKey(element)};
        value =
            element && variable->isArray() ? variable->findElement(path, Vxcurrentcontext->caseSensitive()) : nullptr;
        if (value == nullptr)
            value = kVxEmptyString;
    }
    const std::string text = encodeValue(value, values);
    span->buffer = copyToMalloc(text);
    // The length counts bytes without the terminator: for "abc" it is 3, in a buffer of 4. If the
    // allocation fails, the length is 0 and the call fails.
    span->length = span->buffer ? int(text.size()) : 0;
    return result(code, span->buffer ? VX_X_OK : VX_X_FAILED);
}

// Counterpart of getVariableElement: the third slot points to a record that the library has filled
// in.
template<Text names, Text values>
char* setVariableElement(const char* name, const char* key, const char* in, int* code)
{
    VxVariable* variable = findVariable(name, names);
    const auto* span = reinterpret_cast<const VxXString*>(in);
    if (variable == nullptr || span == nullptr)
        return failed(code);
    VxOwnedString text;
    // The text is taken by length, not up to a terminator, so it may contain zero bytes. A
    // negative length counts as 0.
    const bool made =
        values == Text::Utf8
            ? VxStringCreateWithBytes(span->buffer, size_t(std::max(span->length, 0)), VxStringEncoding::Utf8,
                                      text.out())
            : VxStringCreateWithNativeChars(span->buffer, uint32_t(std::max(span->length, 0)), text.out());
    if (!made)
        return failed(code);
    VxExecutionContext& context = *Vxcurrentcontext;
    // Without a key the text replaces the whole variable; with one it goes into that element.
    if (key == nullptr || key[0] == '\0')
        return result(code, variable->setValue(context, text) ? VX_X_OK : VX_X_FAILED);
    const VxOwnedName element = nameOf(key, names);
    const VxArrayKey path[] = {VxArrayKey(element)};
    return result(code, element && variable->setOnPath(context, text, path, VxPutMode::Into) ? VX_X_OK : VX_X_FAILED);
}

// Works in two calls. The first, with a count of zero or less, reports the number of elements; the
// library then provides arrays of that size and calls again to have them filled.
template<Text names, Text values>
char* getArray(const char* name, const char*, const char* out, int* code)
{
    VxVariable* variable = findVariable(name, names);
    auto* record = reinterpret_cast<VxXArray*>(const_cast<char*>(out));
    if (variable == nullptr || record == nullptr)
        return failed(code);
    if (!variable->isArray())
        return result(code, VX_X_OK);
    const auto array = static_cast<VxArrayRef>(variable->getValueRef());
    const uint32_t count = VxArrayGetCount(array);
    // This first step hands out no strings, so it also works while there is no pool.
    if (record->count <= 0) {
        record->count = int(count);
        return result(code, VX_X_OK);
    }
    // The keys and values are pooled, so they can only be handed out during a call.
    if (Vxexternalpool == nullptr || record->keys == nullptr)
        return failed(code);
    // The count is cut to the smaller of the library's room and the array's size: room for 10 and
    // 3 elements give 3, room for 2 gives 2. The library reads back how many entries to expect.
    record->count = int(std::min<uint32_t>(uint32_t(record->count), count));
    uint32_t cursor = 0;
    VxNameRef key;
    VxValueRef value;
    for (int index = 0; index < record->count && VxArrayIterate(array, cursor, key, value); ++index) {
        record->keys[index] = pooled(encode(VxNameGetString(key), names));
        // The values are optional; a library that passes no array for them gets the keys alone.
        if (record->values != nullptr) {
            const std::string text = encodeValue(value, values);
            record->values[index] = {pooled(text), int(text.size())};
        }
    }
    return result(code, VX_X_OK);
}

// Builds a complete array first and stores it in the variable at the end, so a failure at any
// element leaves the old value in place.
template<Text names, Text values>
char* setArray(const char* name, const char*, const char* in, int* code)
{
    VxVariable* variable = findVariable(name, names);
    const auto* record = reinterpret_cast<const VxXArray*>(in);
    // A count above zero needs values, while a count of zero or less is accepted without them and
    // stores an empty array.
    if (variable == nullptr || record == nullptr || (record->count > 0 && record->values == nullptr))
        return failed(code);
    VxOwnedArray array;
    if (!VxArrayCreateMutable(array.out()))
        return failed(code);
    const bool caseSensitive = Vxcurrentcontext->caseSensitive();
    for (int index = 0; index < record->count; ++index) {
        const VxXString& span = record->values[index];
        VxOwnedString text;
        const size_t length = size_t(std::max(span.length, 0));
        const bool made = values == Text::Utf8
                              ? VxStringCreateWithBytes(span.buffer, length, VxStringEncoding::Utf8, text.out())
                              : VxStringCreateWithNativeChars(span.buffer, uint32_t(length), text.out());
        const char* given = record->keys ? record->keys[index] : nullptr;
        // Elements without a key are numbered from 1, so three values without keys are stored
        // under "1", "2" and "3". An array of keys may also have gaps, which are filled by
        // position in the same way.
        const VxOwnedName key = given ? nameOf(given, names) : nameOf(std::to_string(index + 1).c_str(), Text::Native);
        if (!made || !key || !VxArrayStoreValue(array, caseSensitive, key, text))
            return failed(code);
    }
    return result(code, variable->setValue(*Vxcurrentcontext, array) ? VX_X_OK : VX_X_FAILED);
}

// Idling and waiting

char* setIdleCallback(const char* function, const char*, const char*, int*)
{
    // The first slot carries a function pointer, not text. The small wrapper adapts it to the
    // stack's callback, which passes the pointer back as its argument; without a default stack the
    // request is dropped.
    if (Vxdefaultstack)
        Vxdefaultstack->setIdleCallback([](void* callback) { reinterpret_cast<void (*)()>(callback)(); },
                                        const_cast<char*>(function));
    return nullptr;
}

char* setIdleRate(const char* milliseconds, const char*, const char*, int*)
{
    // The number travels in the pointer itself and not as digits, so the slot must not be read as
    // a string.
    Vxidlerate = uint32_t(reinterpret_cast<uintptr_t>(milliseconds));
    return nullptr;
}

char* addRunloopAction(const char* function, const char* context, const char* out, int* code)
{
    // The place for the handle is required, because the library needs the handle to remove the
    // action. The context may be null and is passed on as it is.
    if (function == nullptr || out == nullptr)
        return failed(code);
    const auto callback = reinterpret_cast<VxRunloopActions::Callback>(const_cast<char*>(function));
    const VxRunloopActions::Handle handle = Vxscreen->runloopActions().add(callback, const_cast<char*>(context));
    *reinterpret_cast<void**>(const_cast<char*>(out)) = reinterpret_cast<void*>(handle);
    return result(code, VX_X_OK);
}

char* removeRunloopAction(const char* action, const char*, const char*, int* code)
{
    // Takes the value that addRunloopAction stored, carried in the pointer itself.
    Vxscreen->runloopActions().remove(reinterpret_cast<VxRunloopActions::Handle>(action));
    return result(code, VX_X_OK);
}

char* runloopWait(const char*, const char*, const char*, int* code)
{
    // How the wait ended is not reported; the library gets VX_X_OK in either case.
    std::ignore = Vxscreen->wait(kLongestWait, true, true);
    return result(code, VX_X_OK);
}

// Rectangles between a stack and its window

VxRectangle clampTo16Bits(const VxXRectangle& rect)
{
    // Clamps where a plain cast would wrap: x 40000 becomes 32767, a width of -5 becomes 0, and a
    // width of 70000 becomes 65535.
    const auto coordinate = [](int64_t value) { return int16_t(std::clamp<int64_t>(value, INT16_MIN, INT16_MAX)); };
    const auto extent = [](int64_t value) { return uint16_t(std::clamp<int64_t>(value, 0, UINT16_MAX)); };
    return {coordinate(rect.x), coordinate(rect.y), extent(rect.width), extent(rect.height)};
}

void transformInto(VxXRectangle& rect, const VxGAffineTransform& transform)
{
    const VxGRectangle mapped = VxGRectangleApplyAffineTransform(
        {float(rect.x), float(rect.y), float(rect.width), float(rect.height)}, transform);
    // The mapped rectangle can have fractional edges, so its integer bounds are taken. Rounding
    // may therefore make a round trip inexact.
    const VxGIntegerRectangle bounds = VxGRectangleGetIntegerBounds(mapped);
    // The extents are unsigned and the record's fields are signed, so the limit keeps a very large
    // width from turning negative.
    constexpr uint32_t kLargest = std::numeric_limits<int32_t>::max();
    rect = {bounds.x, bounds.y, int(std::min(bounds.width, kLargest)), int(std::min(bounds.height, kLargest))};
}

// Converts the rectangle in place, from the stack to its window or back. The direction is fixed
// for each table slot, and the window must belong to a stack.
template<bool toWindow>
char* convertRectangle(const char* window, const char* rectangle, const char*, int* code)
{
    auto* rect = reinterpret_cast<VxXRectangle*>(const_cast<char*>(rectangle));
    VxStack* stack =
        Vxdispatcher && window
            ? Vxdispatcher->findStackForWindow(reinterpret_cast<VxPlatformWindow*>(const_cast<char*>(window)))
            : nullptr;
    if (stack == nullptr || rect == nullptr)
        return failed(code);
    const VxGAffineTransform view = stack->getDeviceTransform();
    // The 16-bit limits apply to window coordinates in both directions: here to the outcome of the
    // transform, in the other branch to its input, before the inverse is applied.
    if (toWindow) {
        transformInto(*rect, view);
        const VxRectangle clamped = clampTo16Bits(*rect);
        *rect = {clamped.x, clamped.y, clamped.width, clamped.height};
    } else {
        const VxRectangle clamped = clampTo16Bits(*rect);
        *rect = {clamped.x, clamped.y, clamped.width, clamped.height};
        transformInto(*rect, VxGAffineTransformInvert(view));
    }
    return result(code, VX_X_OK);
}

// Code modules

char* loadModule(const char* path, const char* out, const char*, int* code)
{
    const VxCodeModule module = path ? VxUtilModuleLoad(path) : nullptr;
    // The output is written on failure too, so the library finds null there and not an old value.
    if (out)
        *reinterpret_cast<void**>(const_cast<char*>(out)) = module;
    return result(code, module ? VX_X_OK : VX_X_FAILED);
}

char* unloadModule(const char*, const char*, const char*, int* code)
{
    return result(code, VX_X_OK); // Modules stay loaded for the rest of the run.
}

char* resolveSymbol(const char* module, const char* symbol, const char* out, int* code)
{
    // The handle is the one that loadModule stored. A missing handle or name gives a null address,
    // which is also written out.
    void* address = module && symbol ? VxUtilModuleResolveSymbol(const_cast<char*>(module), symbol) : nullptr;
    if (out)
        *reinterpret_cast<void**>(const_cast<char*>(out)) = address;
    return result(code, address ? VX_X_OK : VX_X_FAILED);
}

char* getDisplayHandle(const char*, const char*, const char*, int* code)
{
    // There is no display handle to give, but the slot stays filled because libraries call by
    // position in the table.
    return failed(code);
}

// Conversions

template<Text from, Text to>
char* convert(const char* text, const char*, const char*, int* code)
{
    // The converted text is pooled, so without a handler call in progress there is nothing to own
    // it.
    if (text == nullptr || Vxexternalpool == nullptr)
        return failed(code);
    const VxOwnedString decoded = decode(text, from);
    // Conversion to native text skips the normalizing step that encode would try first.
    const std::string encoded = to == Text::Native ? VxStringConvertToNative(decoded) : encode(decoded, to);
    // The library must not free this string and must copy it to keep it, since the pool frees it
    // when the handler call ends.
    char* copy = pooled(encoded);
    return copy ? result(code, VX_X_OK, copy) : failed(code);
}

// The table

constexpr VxXCallback kCallbacks[VX_XCB_COUNT] = {
    setIdleCallback,
    nullptr,
    setIdleRate,
    sendCardMessage,
    sendCardMessage,
    evaluate<Text::Native>,
    getGlobal<Text::Native>,
    setGlobal<Text::Native>,
    getFieldText<Lookup::ByNameOrNumber, Text::Native>,
    getFieldText<Lookup::ByNameOrNumber, Text::Native>,
    getFieldText<Lookup::ById, Text::Native>,
    setFieldText<Lookup::ByNameOrNumber, Text::Native>,
    setFieldText<Lookup::ByNameOrNumber, Text::Native>,
    setFieldText<Lookup::ById, Text::Native>,
    showImageByName<Text::Native>,
    showImageByName<Text::Native>,
    showImageById<Text::Native>,
    getVariable<Text::Native>,
    setVariable<Text::Native>,
    getVariableElement<Text::Native, Text::Native>,
    setVariableElement<Text::Native, Text::Native>,
    getArray<Text::Native, Text::Native>,
    setArray<Text::Native, Text::Native>,
    addRunloopAction,
    removeRunloopAction,
    runloopWait,
    convertRectangle<true>,
    convertRectangle<false>,
    sendCardMessageUtf8,
    evaluate<Text::Utf8>,
    getGlobal<Text::Utf8>,
    setGlobal<Text::Utf8>,
    getFieldText<Lookup::ByNameOrNumber, Text::Utf8>,
    getFieldText<Lookup::ByNameOrNumber, Text::Utf8>,
    getFieldText<Lookup::ById, Text::Utf8>,
    setFieldText<Lookup::ByNameOrNumber, Text::Utf8>,
    setFieldText<Lookup::ByNameOrNumber, Text::Utf8>,
    setFieldText<Lookup::ById, Text::Utf8>,
    showImageByName<Text::Utf8>,
    showImageByName<Text::Utf8>,
    showImageById<Text::Utf8>,
    getVariable<Text::Utf8>,
    setVariable<Text::Utf8>,
    getVariableElement<Text::Utf8, Text::Utf8>,
    getVariableElement<Text::Utf8, Text::Native>,
    setVariableElement<Text::Utf8, Text::Utf8>,
    setVariableElement<Text::Utf8, Text::Native>,
    getArray<Text::Utf8, Text::Utf8>,
    getArray<Text::Utf8, Text::Native>,
    setArray<Text::Utf8, Text::Utf8>,
    setArray<Text::Utf8, Text::Native>,
    loadModule,
    unloadModule,
    resolveSymbol,
    getDisplayHandle,
    convert<Text::Native, Text::Utf8>,
    convert<Text::Utf8, Text::Native>,
    nullptr,
};

// Security questions

bool canAccessDisk()
{
    return VxSecureModeCanAccessDisk();
}

bool canAccessHost(const char*)
{
    return VxSecureModeCanAccessNetwork(); // This program grants no host on its own.
}

bool unrestricted()
{
    return true;
}

// The same three answers fill both halves of the table.
constexpr VxXSecurityTable kSecurity = {canAccessDisk, canAccessHost, unrestricted,
                                        canAccessDisk, canAccessHost, unrestricted};

} // namespace

VxXCallback* VxExternalV0Callbacks()
{
    // Libraries receive a pointer to a table they might write to; each gets the same copy.
    static VxXCallback table[VX_XCB_COUNT];
    // Filled again at each call, so entries that an earlier library overwrote are restored. The
    // table is static because libraries keep the pointer after this returns.
    std::copy(std::begin(kCallbacks), std::end(kCallbacks), table);
    return table;
}

const VxXSecurityTable& VxExternalV0Security()
{
    return kSecurity;
}
