// com.norvane.extensions.libbrowser: the browser library for typed code. It binds the library's C functions, names
// its constants, turns its lists and dictionaries into lists and arrays, reaches properties by name, and joins the
// library to the engine's run loop.

#include "browser/browser_library.h"
#include "foundation/foundation.h"
#include "vm/building/module_writer.h"
#include "vm/modules/support.h"

// Ties each C++ enum to the script type of the same name, which defineTypes makes an alias of
// UInt32.
VX_SCRIPT_TYPE_NAME(VxBrowserProperty, "VxBrowserProperty");
VX_SCRIPT_TYPE_NAME(VxBrowserValueType, "VxBrowserValueType");

namespace {

// The position of a name is the value of its VxBrowserProperty: "url" is at index 4, which is
// kVxBrowserPropertyUrl. writeLookup relies on this, so the order must follow the enum.
constexpr const char* kPropertyNames[] = {"verticalScrollbarEnabled",
                                          "horizontalScrollbarEnabled",
                                          "allowNewWindows",
                                          "enableContextMenu",
                                          "url",
                                          "htmlText",
                                          "userAgent",
                                          "javaScriptHandlers"};
// These and the states below are also in the order of their enums, so that a script can turn the
// number given to its callback into a name.
constexpr const char* kRequestTypeNames[] = {"navigate", "documentLoad"};
constexpr const char* kRequestStateNames[] = {"begin", "complete", "failed", "unhandled"};
// defineConstants numbers these from 0 in the order given, so they must stay in step with
// VxBrowserValueType.
constexpr const char* kValueTypeNames[] = {"None", "Boolean", "Integer", "Double", "UTF8String", "List", "Dictionary"};
// The same properties in the same order as kPropertyNames, spelled as the ends of constant names:
// "Url" becomes kVxBrowserPropertyUrl.
constexpr const char* kPropertyConstants[] = {"VerticalScrollbarEnabled",
                                              "HorizontalScrollbarEnabled",
                                              "AllowNewWindows",
                                              "EnableContextMenu",
                                              "Url",
                                              "HtmlText",
                                              "UserAgent",
                                              "JavaScriptHandlers"};
constexpr const char* kRequestTypeConstants[] = {"Navigate", "DocumentLoad"};
constexpr const char* kRequestStateConstants[] = {"Begin", "Complete", "Failed", "Unhandled"};

// Each row binds a C function under its own name, with a text that names the parameters, gives
// script types where needed and marks what may be null as optional. The types named here come from
// defineTypes. Lists and dictionaries are only read through this table; the functions that fill
// them reach implementations through VxBrowserServices.
constexpr VxBuiltinFunction kFunctions[] = {
    VX_FOREIGN(VxBrowserLibraryInitialize, ""),
    VX_FOREIGN(VxBrowserLibraryFinalize, ""),
    VX_FOREIGN(VxBrowserLibrarySetWaitFunction, "optional Function as VxBrowserWaitFunction"),
    VX_FOREIGN(VxBrowserLibrarySetBreakWaitFunction, "optional Function as VxBrowserBreakWaitFunction"),
    VX_FOREIGN(VxBrowserLibraryGetRunloopCallback, "Callback as Pointer, optional Context"),
    VX_FOREIGN(VxBrowserFactoryGet, "optional Id as ZStringUTF8, Factory as VxBrowserFactoryRef"),
    VX_FOREIGN(VxBrowserFactoryCreateBrowser,
               "Factory as VxBrowserFactoryRef, optional Display, optional View, Browser as VxBrowserRef"),
    VX_FOREIGN(VxBrowserRetain, "Browser as VxBrowserRef, returns as VxBrowserRef"),
    VX_FOREIGN(VxBrowserRelease, "Browser as VxBrowserRef"),
    VX_FOREIGN(VxBrowserGetNativeLayer, "Browser as VxBrowserRef, returns optional"),
    VX_FOREIGN(VxBrowserGetBoolProperty, "Browser as VxBrowserRef, Property, Value"),
    VX_FOREIGN(VxBrowserSetBoolProperty, "Browser as VxBrowserRef, Property, Value"),
    VX_FOREIGN(VxBrowserGetStringProperty, "Browser as VxBrowserRef, Property, optional Value as ZStringUTF8"),
    VX_FOREIGN(VxBrowserSetStringProperty, "Browser as VxBrowserRef, Property, Value as ZStringUTF8"),
    VX_FOREIGN(VxBrowserGoBack, "Browser as VxBrowserRef"),
    VX_FOREIGN(VxBrowserGoForward, "Browser as VxBrowserRef"),
    VX_FOREIGN(VxBrowserGoToURL, "Browser as VxBrowserRef, Url as ZStringUTF8"),
    VX_FOREIGN(VxBrowserEvaluateJavaScript,
               "Browser as VxBrowserRef, Script as ZStringUTF8, optional Result as ZStringUTF8"),
    VX_FOREIGN(VxBrowserListGetSize, "List as VxBrowserListRef, Count"),
    VX_FOREIGN(VxBrowserListGetType, "List as VxBrowserListRef, Index, Type"),
    VX_FOREIGN(VxBrowserListGetBoolean, "List as VxBrowserListRef, Index, Value"),
    VX_FOREIGN(VxBrowserListGetInteger, "List as VxBrowserListRef, Index, Value"),
    VX_FOREIGN(VxBrowserListGetDouble, "List as VxBrowserListRef, Index, Value"),
    VX_FOREIGN(VxBrowserListGetUTF8String, "List as VxBrowserListRef, Index, optional Value as ZStringUTF8"),
    VX_FOREIGN(VxBrowserListGetList, "List as VxBrowserListRef, Index, optional Value as VxBrowserListRef"),
    VX_FOREIGN(VxBrowserListGetDictionary, "List as VxBrowserListRef, Index, optional Value as VxBrowserDictionaryRef"),
    VX_FOREIGN(VxBrowserDictionaryGetKeys, "Dictionary as VxBrowserDictionaryRef, optional Keys as Pointer, Count"),
    VX_FOREIGN(VxBrowserDictionaryGetKeyCount, "Dictionary as VxBrowserDictionaryRef, Count"),
    VX_FOREIGN(VxBrowserDictionaryGetKey, "Dictionary as VxBrowserDictionaryRef, Index, Key as ZStringUTF8"),
    VX_FOREIGN(VxBrowserDictionaryGetType, "Dictionary as VxBrowserDictionaryRef, Key as ZStringUTF8, Type"),
    VX_FOREIGN(VxBrowserDictionaryGetBoolean, "Dictionary as VxBrowserDictionaryRef, Key as ZStringUTF8, Value"),
    VX_FOREIGN(VxBrowserDictionaryGetInteger, "Dictionary as VxBrowserDictionaryRef, Key as ZStringUTF8, Value"),
    VX_FOREIGN(VxBrowserDictionaryGetDouble, "Dictionary as VxBrowserDictionaryRef, Key as ZStringUTF8, Value"),
    VX_FOREIGN(VxBrowserDictionaryGetUTF8String,
               "Dictionary as VxBrowserDictionaryRef, Key as ZStringUTF8, optional Value as ZStringUTF8"),
    VX_FOREIGN(VxBrowserDictionaryGetList,
               "Dictionary as VxBrowserDictionaryRef, Key as ZStringUTF8, optional Value as VxBrowserListRef"),
    VX_FOREIGN(VxBrowserDictionaryGetDictionary,
               "Dictionary as VxBrowserDictionaryRef, Key as ZStringUTF8, optional Value as VxBrowserDictionaryRef"),
    VX_FOREIGN(VxBrowserSetRequestHandler,
               "Browser as VxBrowserRef, optional Callback as VxBrowserRequestCallback, optional Context"),
    VX_FOREIGN(VxBrowserSetJavaScriptHandler,
               "Browser as VxBrowserRef, optional Callback as VxBrowserJavaScriptCallback, optional Context"),
};

using Code = VxScriptCodeWriter;
using Module = VxScriptModuleWriter;
using Register = Code::Register;
using enum VxScriptParameterMode;

// The bare pointers are borrowed from the owned values, which must outlive the call. The result is
// empty when the list cannot be made.
VxOwned<VxProperListRef> listOf(std::span<const VxOwnedValue> owned)
{
    std::vector<VxValueRef> elements;
    for (const VxOwnedValue& value : owned)
        elements.push_back(value.get());
    VxOwned<VxProperListRef> list;
    if (!VxProperListCreate(elements.data(), static_cast<uint32_t>(elements.size()), list.out()))
        list.reset();
    return list;
}

// The created strings are held in a local vector until listOf has built the list from them.
VxOwned<VxProperListRef> listOfTexts(std::span<const char* const> texts)
{
    std::vector<VxOwnedValue> owned;
    for (const char* text : texts)
        owned.emplace_back(VxStringFromUTF8(text));
    return listOf(owned);
}

// Gives an empty owner when the number cannot be made, which callers see as a null value.
VxOwnedNumber numberOf(int32_t value)
{
    VxOwnedNumber number;
    if (!VxNumberCreateWithInteger(value, number.out()))
        number.reset();
    return number;
}

VxOwned<VxProperListRef> listOfNumbers(std::initializer_list<int32_t> numbers)
{
    std::vector<VxOwnedValue> owned;
    for (const int32_t number : numbers)
        owned.emplace_back(numberOf(number));
    return listOf(owned);
}

// The four object references are all aliases of Pointer, so these types do not tell a browser from
// a list. The enums become UInt32 to match the width of their C++ declarations.
void defineTypes(Module& module)
{
    const auto alias = [&](const char* name, const char* type) { module.defineType(name, module.type(type)); };
    alias("VxBrowserFactoryRef", "Pointer");
    alias("VxBrowserRef", "Pointer");
    alias("VxBrowserListRef", "Pointer");
    alias("VxBrowserDictionaryRef", "Pointer");
    alias("VxBrowserProperty", "UInt32");
    alias("VxBrowserValueType", "UInt32");
    alias("VxBrowserRequestType", "UInt32");
    alias("VxBrowserRequestState", "UInt32");
    // The callback types must agree with the C function types in browser_library.h in parameter
    // order, width and result, because native code calls through them.
    module.defineType("VxBrowserWaitFunction", module.signature({}, "CBool", true));
    module.defineType("VxBrowserBreakWaitFunction", module.signature({}, "nothing", true));
    // The error is optional because RequestAdapter passes null for every event that is not a
    // failure.
    module.defineType("VxBrowserRequestCallback", module.signature({{"pContext", "optional Pointer"},
                                                                    {"pBrowser", "Pointer"},
                                                                    {"pType", "UInt32"},
                                                                    {"pState", "UInt32"},
                                                                    {"pFrame", "CBool"},
                                                                    {"pUrl", "ZStringUTF8"},
                                                                    {"pError", "optional ZStringUTF8"}},
                                                                   "nothing", true));
    // The parameters are optional because they are null when the page's arguments could not be
    // converted.
    module.defineType("VxBrowserJavaScriptCallback", module.signature({{"pContext", "optional Pointer"},
                                                                       {"pBrowser", "Pointer"},
                                                                       {"pHandler", "ZStringUTF8"},
                                                                       {"pParameters", "optional Pointer"}},
                                                                      "nothing", true));
}

void defineConstants(Module& module)
{
    // Joins prefix and name, with the index as the value: "kVxBrowserRequestState" and "Failed"
    // make a constant of 2.
    const auto numbered = [&](const char* prefix, std::span<const char* const> names) {
        for (size_t index = 0; index < names.size(); ++index)
            module.constant(std::string(prefix).append(names[index]), numberOf(static_cast<int32_t>(index)).get());
    };
    numbered("kVxBrowserValueType", kValueTypeNames);
    numbered("kVxBrowserProperty", kPropertyConstants);
    numbered("kVxBrowserRequestType", kRequestTypeConstants);
    numbered("kVxBrowserRequestState", kRequestStateConstants);
    // Scripts count list elements from 1, so the name of a property is at its number plus 1:
    // property 4, "url", is the fifth element.
    module.constant("kVxBrowserPropertyMap", listOfTexts(kPropertyNames).get());
    module.constant("kVxBrowserRequestTypeMap", listOfTexts(kRequestTypeNames).get());
    module.constant("kVxBrowserRequestStateMap", listOfTexts(kRequestStateNames).get());
    // Property numbers by the type of their value: 4 to 7 hold strings and 0 to 3 booleans. byKind
    // chooses the C function from these two lists, so a property in neither can be neither read
    // nor set.
    module.constant("_kStringProperties", listOfNumbers({4, 5, 6, 7}).get());
    module.constant("_kBooleanProperties", listOfNumbers({0, 1, 2, 3}).get());
}

// Logs the message with the value, and fails the handler.
void failWith(Code& code, const char* message, Register value)
{
    // The %@ in the message is filled from the list, which holds exactly one value.
    code.call("VxEngineExecLogWithValues", {code.text(message), code.list({value})});
    code.returnValue(code.constant(kVxFalse));
}

// Writes the test and the failure branch into the handler; nothing is decided while the module is
// being built.
void failUnless(Code& code, Register done, const char* message, Register value)
{
    code.unless(done, [&] { failWith(code, message, value); });
}

// The loop of both conversions: for each index below the count, `body` with the index, then the result.
void eachIndex(Code& code, Register count, const std::function<void(Register)>& body)
{
    // The C++ callbacks run once, while the module is being written, and emit the code of one
    // turn. The index is therefore a register whose content changes as the script runs, not a C++
    // number.
    const Register index = code.temporary();
    code.assign(index, code.number(0));
    // The test comes before the body, so a count of 0 runs no turn, and a count of 3 runs it with
    // 0, 1 and 2.
    code.repeatWhile(
        [&] {
            return code.evaluate("VxArithmeticEvalNumberIsLessThanNumber", {index, count});
        },
        [&] {
            body(index);
            // The operand comes first and the target second, so this adds 1 to the index in place.
            code.call("VxArithmeticExecAddNumberToNumber", {code.number(1), index});
        });
}

// Gets the value of the cell of `type` and hands it to `keep`; a container is converted first.
void convertCell(Code& code, const char* kind, Register container, Register where, Register position, Register type,
                 const std::function<void(Register)>& keep)
{
    // Getter names are put together from the kind: "List" and "GetBoolean" give
    // "VxBrowserListGetBoolean". The register `where` is what the getter takes, an index for a
    // list or a key for a dictionary, while `position` is the index that messages show.
    const std::string prefix = std::string("VxBrowser").append(kind);
    // The branches below are separate tests and not an else chain, so this flag records, when the
    // script runs, whether one of them took the cell.
    const Register handled = code.temporary();
    code.assign(handled, code.constant(kVxFalse));
    // Emits one branch for a type whose value can be used as the getter returns it. Each call adds
    // its branch to the handler, and at most one of them runs for a cell, since the type register
    // does not change.
    const auto plain = [&](VxBrowserValueType which, const char* getter, const char* message) {
        code.when(code.evaluate("VxArithmeticEvalEqualToNumber", {type, code.number(which)}), [&] {
            code.assign(handled, code.constant(kVxTrue));
            const Register value = code.temporary();
            failUnless(code, code.call(prefix + getter, {container, where, value}), message, position);
            // The caller's callback emits the code that stores the value, which is how lists and
            // dictionaries share everything before that step.
            keep(value);
        });
    };
    plain(kVxBrowserValueTypeBoolean, "GetBoolean", "couldn't get boolean %@");
    plain(kVxBrowserValueTypeInteger, "GetInteger", "couldn't get integer %@");
    plain(kVxBrowserValueTypeDouble, "GetDouble", "couldn't get double %@");
    plain(kVxBrowserValueTypeUTF8String, "GetUTF8String", "couldn't get string %@");
    // Emits a branch for a container in the cell: it gets the inner container, then calls the
    // handler that converts it. That handler is built with this same function, so nesting is
    // followed by recursion to whatever depth the data has.
    const auto nested = [&](VxBrowserValueType which, const char* getter, const char* converter, const char* noGet,
                            const char* noConvert) {
        code.when(code.evaluate("VxArithmeticEvalEqualToNumber", {type, code.number(which)}), [&] {
            code.assign(handled, code.constant(kVxTrue));
            const Register inner = code.temporary();
            failUnless(code, code.call(prefix + getter, {container, where, inner}), noGet, position);
            const Register converted = code.temporary();
            // A failure inside makes the converter return false, which fails this level too, so
            // each level adds a line to the log.
            failUnless(code, code.call(converter, {inner, converted}), noConvert, position);
            keep(converted);
        });
    };
    nested(kVxBrowserValueTypeList, "GetList", "browserListToNVBList", "couldn't get list %@",
           "couldn't convert list %@");
    nested(kVxBrowserValueTypeDictionary, "GetDictionary", "browserDictionaryToNVBArray", "couldn't get dictionary %@",
           "couldn't convert dictionary %@");
    // A type that no branch took ends the conversion, and the log shows the type's number instead
    // of the cell's position.
    code.unless(handled, [&] { failWith(code, "unrecognised type %@", type); });
}

void writeListToList(Code& code)
{
    const Register list = code["pList"];
    const Register result = code.list({});
    code.assign(code["rList"], result); // Out parameters are given even on failure.
    const Register count = code.temporary();
    // On failure the handler returns false at once, with the empty list already given to the
    // caller.
    code.unless(code.call("VxBrowserListGetSize", {list, count}), [&] {
        code.call("VxEngineExecLog", {code.text("couldn't get size")});
        code.returnValue(code.constant(kVxFalse));
    });
    eachIndex(code, count, [&](Register index) {
        const Register type = code.temporary();
        failUnless(code, code.call("VxBrowserListGetType", {list, index, type}), "couldn't get type of %@", index);
        // For a list the index serves both to reach the cell and to name it in messages.
        convertCell(code, "List", list, index, index, type, [&](Register value) {
            code.call("VxListExecPushSingleElementOnto", {value, code.constant(kVxFalse), result});
        });
    });
    // The assignment at the top serves the early returns; this one gives the list with all its
    // elements.
    code.assign(code["rList"], result);
    code.returnValue(code.constant(kVxTrue));
}

void writeDictionaryToArray(Code& code)
{
    const Register dictionary = code["pDictionary"];
    const Register result = code.array({});
    code.assign(code["rArray"], result);
    const Register count = code.temporary();
    code.unless(code.call("VxBrowserDictionaryGetKeyCount", {dictionary, count}), [&] {
        code.call("VxEngineExecLog", {code.text("couldn't get size")});
        code.returnValue(code.constant(kVxFalse));
    });
    // Cells are reached by index only to get the key; the type and the value are then asked for by
    // that key.
    eachIndex(code, count, [&](Register index) {
        const Register key = code.temporary();
        failUnless(code, code.call("VxBrowserDictionaryGetKey", {dictionary, index, key}), "couldn't get key of %@",
                   index);
        const Register type = code.temporary();
        failUnless(code, code.call("VxBrowserDictionaryGetType", {dictionary, key, type}), "couldn't get type of %@",
                   index);
        // The getters take the key, but failures are logged with the index.
        convertCell(code, "Dictionary", dictionary, key, index, type, [&](Register value) {
            // The value goes into the array under the dictionary's own key, so a nested dictionary
            // becomes an array within an array.
            code.call("VxArrayStoreElementOfCaseless", {value, result, key});
        });
    });
    // Replaces the empty array given at the start with the filled one.
    code.assign(code["rArray"], result);
    code.returnValue(code.constant(kVxTrue));
}

void writeLookup(Code& code)
{
    // The search answers a position counted from 1, or 0 when the name is not in the list.
    const Register position = code.evaluate(
        "VxListEvalIndexOfElement", {code.constant(kVxFalse), code["pName"], code.fetch("kVxBrowserPropertyMap")});
    // Throwing here keeps a missing name from reaching the subtraction below, which would turn 0
    // into -1.
    code.when(code.evaluate("VxArithmeticEvalEqualToNumber", {position, code.number(0)}), [&] {
        code.call("Throw",
                  {code.evaluate("VxStringEvalConcatenate", {code.text("Unknown property: "), code["pName"]})});
    });
    // Turns the list position into the enum value: "url" is found at 5, and 5 - 1 = 4 is
    // kVxBrowserPropertyUrl.
    code.returnValue(code.evaluate("VxArithmeticEvalNumberMinusNumber", {position, code.number(1)}));
}

// By the kind of the property, the string or the boolean function; anything else fails.
void byKind(Code& code, const std::function<void(const char* kind)>& body)
{
    // Both branches are written into the handler, and the property's number chooses between them
    // when it runs. The body has to end with a return, or control would go on to the false at the
    // end.
    for (const auto& [list, kind] : {std::pair{"_kStringProperties", "String"}, {"_kBooleanProperties", "Bool"}}) {
        const Register among = code.evaluate("VxListEvalIsAmongTheElementsOf", {code["pProperty"], code.fetch(list)});
        code.when(among, [&] { body(kind); });
    }
    // Reached only when the number is in neither list.
    code.returnValue(code.constant(kVxFalse));
}

void writeGetEnumProperty(Code& code)
{
    // Set first so that the out parameter has a value even when the property belongs to neither
    // kind.
    code.assign(code["rValue"], code.constant(kVxNull));
    byKind(code, [&](const char* kind) {
        const Register value = code.temporary();
        // Gives "VxBrowserGetStringProperty" or "VxBrowserGetBoolProperty", both of which are
        // bound in kFunctions.
        const std::string getter = std::string("VxBrowserGet").append(kind).append("Property");
        const Register done = code.call(getter, {code["pBrowser"], code["pProperty"], value});
        // The value is handed over before the return, whether or not the getter succeeded; the
        // caller tells by the result.
        code.assign(code["rValue"], value);
        code.returnValue(done);
    });
}

void writeSetEnumProperty(Code& code)
{
    byKind(code, [&](const char* kind) {
        const std::string setter = std::string("VxBrowserSet").append(kind).append("Property");
        // The value goes to the setter as the script gave it, and the setter's answer becomes the
        // handler's.
        code.returnValue(code.call(setter, {code["pBrowser"], code["pProperty"], code["pValue"]}));
    });
}

// Where failUnless logs and returns false, this raises a script error. It reads pName, so it can
// only be used in handlers that have that parameter.
void throwUnless(Code& code, Register done, const char* message)
{
    code.unless(done, [&] {
        code.call("Throw", {code.evaluate("VxStringEvalConcatenate", {code.text(message), code["pName"]})});
    });
}

void writeGetProperty(Code& code)
{
    // An unknown name already throws inside the lookup, so the error below concerns a known
    // property that the browser could not give.
    const Register property = code.call("_browserLookupProperty", {code["pName"]});
    const Register value = code.temporary();
    throwUnless(code, code.call("browserGetEnumProperty", {code["pBrowser"], property, value}),
                "Error retrieving browser property: ");
    code.returnValue(value);
}

void writeSetProperty(Code& code)
{
    // The same two steps as for reading: the lookup rejects unknown names, and a refusal by the
    // setter throws with the property's name.
    const Register property = code.call("_browserLookupProperty", {code["pName"]});
    throwUnless(code, code.call("browserSetEnumProperty", {code["pBrowser"], property, code["pValue"]}),
                "Error setting browser property: ");
}

void writeInit(Code& code)
{
    // The variable is undefined until one run has reached the end, so later calls return here and
    // the run-loop action is not added twice.
    code.when(code.evaluate("VxTypeEvalIsDefined", {code.fetch("mInitialized")}), [&] { code.returnNothing(); });
    // Returns without setting mInitialized, so the next call tries again.
    code.unless(code.call("VxBrowserLibraryInitialize"), [&] { code.returnNothing(); });
    // The handlers go to the library as its wait functions, which leads a browser's VxBrowserWait
    // through _browserWait back to the engine's run loop.
    code.call("VxBrowserLibrarySetWaitFunction", {code.fetch("_browserWait")});
    code.call("VxBrowserLibrarySetBreakWaitFunction", {code.fetch("_browserBreakWait")});
    const Register callback = code.temporary();
    const Register context = code.temporary();
    // The callback received is the one that runs every registered action. Adding it once to the
    // engine's loop is enough, since browsers add their own actions to the library's list.
    code.when(code.call("VxBrowserLibraryGetRunloopCallback", {callback, context}), [&] {
        const Register action = code.temporary();
        code.call("VxEngineAddRunloopAction", {callback, context, action});
        // Keeps the engine's handle to the added action in the module.
        code.store("mRunloopAction", action);
    });
    // Stored last, after the wait functions and the run-loop action are in place.
    code.store("mInitialized", code.constant(kVxTrue));
}

void defineHandlers(Module& module)
{
    defineConstants(module);
    // Both are optional and so begin undefined, which is what writeInit tests.
    module.variable("mInitialized", "optional Boolean");
    module.variable("mRunloopAction", "optional Pointer");

    // The two converters call each other for nested containers, so both names are declared before
    // either body is written. The other handlers are written after those they call.
    module.declare("browserListToNVBList");
    module.declare("browserDictionaryToNVBArray");
    module.handler("browserListToNVBList", {{"pList", "VxBrowserListRef"}, {"rList", "List", Out}}, "Boolean",
                   writeListToList);
    module.handler("browserDictionaryToNVBArray", {{"pDictionary", "VxBrowserDictionaryRef"}, {"rArray", "Array", Out}},
                   "Boolean", writeDictionaryToArray);
    // Used by both browserGetProperty and browserSetProperty to turn a name into a number. The two
    // Enum handlers take the number directly.
    module.handler("_browserLookupProperty", {{"pName", "String"}}, "Number", writeLookup);
    module.handler("browserGetEnumProperty",
                   {{"pBrowser", "VxBrowserRef"}, {"pProperty", "Number"}, {"rValue", "optional any", Out}}, "Boolean",
                   writeGetEnumProperty);
    module.handler("browserGetProperty", {{"pBrowser", "VxBrowserRef"}, {"pName", "String"}}, "optional any",
                   writeGetProperty);
    module.handler("browserSetEnumProperty",
                   {{"pBrowser", "VxBrowserRef"}, {"pProperty", "Number"}, {"pValue", "optional any"}}, "Boolean",
                   writeSetEnumProperty);
    module.handler("browserSetProperty",
                   {{"pBrowser", "VxBrowserRef"}, {"pName", "String"}, {"pValue", "optional any"}}, "optional any",
                   writeSetProperty);
    // Returns CBool to match VxBrowserWaitFunction, since the library calls this handler through a
    // C function pointer.
    module.handler("_browserWait", {}, "CBool", [](Code& code) { code.returnValue(code.call("VxEngineRunloopWait")); });
    module.handler("_browserBreakWait", {}, "nothing", [](Code& code) { code.call("VxEngineRunloopBreakWait"); });
    module.handler("libbrowserInit", {}, "nothing", writeInit);
}

// libbrowserInit calls the same library function again, which does no harm because it only answers
// true.
bool initialize()
{
    return VxBrowserLibraryInitialize();
}

using Id = VxBuiltinModuleId;

// Registers the module with its callbacks. The dependencies include the modules whose handlers the
// written code calls by name, such as List, Arithmetic, String, Type, Array and Engine, so a new
// call into another module needs its id here. Finalizing deletes the factories that were made.
const VxBuiltinModuleRegistration kModule({
    .id = Id::Browser,
    .dependencies = {Id::Foreign, Id::Builtin, Id::Engine, Id::List, Id::Logic, Id::Arithmetic, Id::Binary, Id::String,
                     Id::Type, Id::Array, Id::Byte, Id::Char, Id::Codeunit},
    .defineTypes = defineTypes,
    .functions = kFunctions,
    .defineHandlers = defineHandlers,
    .initialize = initialize,
    .finalize = VxBrowserLibraryFinalize,
});

} // namespace
