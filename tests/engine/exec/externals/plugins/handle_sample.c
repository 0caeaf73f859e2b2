/* A second-generation plug-in for the tests: each handler reports what the interface answered. */

#include <norvane/external_v1.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Set in VxExternalInitialize and kept after VxExternalFinalize. Each handler works through it on
   variable and object handles, gathers codes and values in its result as a list such as
   "count=0,left=2", and returns true for success or false for an error. Handles that a handler
   creates or is given to keep are released before it returns. */
static const VxExternalInterface* engine;
/* Both counters run on through later starts and stops, so the tests compare differences and not
   totals. */
static int initializations;
static int finalizations;

/* The engine expects the address of the value, and for text the value is the pointer itself, hence
   the address of text. */
static void answer(VxExternalVariableRef result, const char* text)
{
    engine->VariableStore(result, VX_EXTERNAL_VALUE_UTF8_STRING, &text);
}

/* Asks first whether the result is empty, so that a comma goes before every entry but the first:
   "count=0" and then ",left=2". It also serves for flags and counts, which are printed as unsigned
   numbers like the codes. */
static void appendCode(VxExternalVariableRef result, const char* name, VxExternalError code)
{
    char line[128];
    uint32_t isEmpty = 0;
    bool empty = false;
    engine->VariableQuery(result, VX_EXTERNAL_QUERY_IS_EMPTY, &empty);
    (void)isEmpty;
    snprintf(line, sizeof line, "%s%s=%u", empty ? "" : ",", name, (unsigned)code);
    const char* text = line;
    engine->VariableAppend(result, VX_EXTERNAL_VALUE_C_STRING, &text);
}

/* The sum of two numbers. */
static bool add(VxExternalVariableRef* arguments, uint32_t count, VxExternalVariableRef result)
{
    double first = 0, second = 0;
    if (count != 2 || engine->VariableFetch(arguments[0], VX_EXTERNAL_VALUE_REAL, &first) != 0 ||
        engine->VariableFetch(arguments[1], VX_EXTERNAL_VALUE_REAL, &second) != 0) {
        answer(result, "two numbers please");
        return false;
    }
    double sum = first + second;
    engine->VariableStore(result, VX_EXTERNAL_VALUE_REAL, &sum);
    return true;
}

/* Each argument fetched as a signed integer: its value, or "!" and the error code. */
static bool integers(VxExternalVariableRef* arguments, uint32_t count, VxExternalVariableRef result)
{
    for (uint32_t i = 0; i < count; ++i) {
        int32_t value = 0;
        VxExternalError code = engine->VariableFetch(arguments[i], VX_EXTERNAL_VALUE_INTEGER, &value);
        char text[32];
        if (code == 0)
            snprintf(text, sizeof text, "%s%d", i ? "," : "", (int)value);
        else
            snprintf(text, sizeof text, "%s!%u", i ? "," : "", (unsigned)code);
        const char* line = text;
        engine->VariableAppend(result, VX_EXTERNAL_VALUE_C_STRING, &line);
    }
    return true;
}

static bool fail(VxExternalVariableRef* arguments, uint32_t count, VxExternalVariableRef result)
{
    (void)arguments;
    (void)count;
    answer(result, "went wrong");
    return false;
}

/* Changes the variable it was given, and "it". */
static bool change(VxExternalVariableRef* arguments, uint32_t count, VxExternalVariableRef result)
{
    (void)result;
    if (count > 0) {
        const char* text = "changed";
        engine->VariableStore(arguments[0], VX_EXTERNAL_VALUE_C_STRING, &text);
    }
    VxExternalVariableRef it = NULL;
    engine->ContextQuery(VX_EXTERNAL_CONTEXT_IT, 0, &it);
    int32_t number = 42;
    engine->VariableStore(it, VX_EXTERNAL_VALUE_INTEGER, &number);
    return true;
}

/* The keys and values of an array, in the order of iteration, and a few questions about it. */
static bool keys(VxExternalVariableRef* arguments, uint32_t count, VxExternalVariableRef result)
{
    uint32_t iterator = 0, total = 0;
    char* key = NULL;
    VxExternalVariableRef element = NULL;
    if (count == 0)
        return false;
    appendCode(result, "count", engine->VariableCountKeys(arguments[0], &total));
    /* The iterator starts at 0 and is moved on by the engine. The end of the keys is no error: the
       code is 0 and element stays null. */
    for (;;) {
        /* Cleared in each round, so that the handle released in the round before cannot be taken
           for a new element. */
        element = NULL;
        VxExternalError code =
            engine->VariableIterateKeys(arguments[0], &iterator, VX_EXTERNAL_VALUE_C_STRING, &key, &element);
        if (code != 0 || element == NULL) {
            if (code != 0)
                appendCode(result, "iterate", code);
            break;
        }
        const char* text = NULL;
        /* This text stays with the element, so it is put into the line before the element is
           released. The key is different: it belongs to the caller and is freed in each round. */
        engine->VariableFetch(element, VX_EXTERNAL_VALUE_C_STRING, &text);
        char line[128];
        snprintf(line, sizeof line, ",%s:%s", key, text);
        const char* out = line;
        engine->VariableAppend(result, VX_EXTERNAL_VALUE_C_STRING, &out);
        free(key);
        engine->VariableRelease(element);
    }
    bool sequence = false;
    engine->VariableQuery(arguments[0], VX_EXTERNAL_QUERY_IS_A_SEQUENCE, &sequence);
    appendCode(result, "sequence", sequence);

    /* A missing key, looked up without creating it, gives no handle. */
    const char* missing = "nowhere";
    /* A value that is not null but no handle either, so that found=0 proves the engine wrote null
       itself. It must not be used as a handle. */
    element = (VxExternalVariableRef)1;
    appendCode(result, "lookup",
               engine->VariableLookupKey(arguments[0], VX_EXTERNAL_VALUE_C_STRING, &missing, false, &element));
    appendCode(result, "found", element != NULL);
    /* Removing a key changes the variable that the handle is bound to, and no other holder of its array. */
    const char* first = "1";
    appendCode(result, "remove", engine->VariableRemoveKey(arguments[0], VX_EXTERNAL_VALUE_C_STRING, &first));
    /* Counts again through the same handle, which shows that the removal reached the variable it
       is bound to. */
    engine->VariableCountKeys(arguments[0], &total);
    appendCode(result, "left", total);
    return true;
}

/* The running handler's settings, and the objects around it. */
static bool context(VxExternalVariableRef* arguments, uint32_t count, VxExternalVariableRef result)
{
    (void)arguments;
    (void)count;
    char delimiter = 0;
    engine->ContextQueryDelimiter(VX_EXTERNAL_CONTEXT_ITEM_DELIMITER, &delimiter);
    appendCode(result, "item", (VxExternalError)delimiter);
    bool flag = false;
    /* The query runs while the arguments are evaluated, before appendCode starts, so flag is
       already up to date for the next line. */
    appendCode(result, "unicode", engine->ContextQuery(VX_EXTERNAL_CONTEXT_UNICODE, 0, &flag));
    appendCode(result, "flag", flag);
    appendCode(result, "seven", engine->ContextQuery(7, 0, &flag));

    VxExternalObjectRef me = NULL;
    engine->ContextQuery(VX_EXTERNAL_CONTEXT_ME, 0, &me);
    VxExternalVariableRef name = NULL;
    engine->VariableCreate(&name);
    appendCode(result, "name", engine->ObjectGet(me, 0, "short name", NULL, name));
    /* Overwrites the short name in the same variable, so the text logged after "me:" is what
       "name" gave. */
    appendCode(result, "nameOnly", engine->ObjectGet(me, 0, "name", NULL, name));
    const char* text = NULL;
    engine->VariableFetch(name, VX_EXTERNAL_VALUE_C_STRING, &text);
    char line[128];
    snprintf(line, sizeof line, ",me:%s", text);
    const char* out = line;
    engine->VariableAppend(result, VX_EXTERNAL_VALUE_C_STRING, &out);

    const char* value = "kept";
    /* The variable is used once more, now as the source of the value for the custom property. */
    engine->VariableStore(name, VX_EXTERNAL_VALUE_C_STRING, &value);
    appendCode(result, "custom", engine->ObjectSet(me, 0, "uSettings", "colour", name));
    engine->VariableRelease(name);
    /* The reference to the object itself is counted too and has to be given back like the
       variable. */
    engine->ObjectRelease(me);
    return true;
}

/* Finds an object, sends it a message and deletes it; then asks about it again. */
static bool objects(VxExternalVariableRef* arguments, uint32_t count, VxExternalVariableRef result)
{
    if (count == 0)
        return false;
    const char* reference = NULL;
    engine->VariableFetch(arguments[0], VX_EXTERNAL_VALUE_UTF8_STRING, &reference);
    VxExternalObjectRef object = NULL;
    appendCode(result, "resolve", engine->ObjectResolve(reference, &object));
    /* Text fetched as UTF-8 belongs to the caller and is no longer needed once the reference is
       resolved. */
    free((void*)reference);

    VxExternalVariableRef parameter = NULL;
    engine->VariableCreate(&parameter);
    const char* text = "from C";
    engine->VariableStore(parameter, VX_EXTERNAL_VALUE_C_STRING, &text);
    /* A starting value that stands out in the log if a dispatch leaves the status unwritten. */
    uint32_t status = 99;
    appendCode(result, "dispatch", engine->ObjectDispatch(object, 0, "pluginCalls", &parameter, 1, &status));
    appendCode(result, "status", status);
    /* A message without a handler, to tell the status of an unhandled message from that of a
       handled one. */
    appendCode(result, "unknown", engine->ObjectDispatch(object, 0, "nobodyListens", NULL, 0, &status));
    appendCode(result, "status", status);
    appendCode(result, "update", engine->ObjectUpdate(object, 0, NULL));

    engine->ContextExecute("delete button \"Target\"", 0, NULL, 0);
    bool exists = true;
    appendCode(result, "exists", engine->ObjectExists(object, &exists));
    appendCode(result, "alive", exists);
    /* With the object gone, this is logged to show how a read through the old handle is answered. */
    appendCode(result, "gone", engine->ObjectGet(object, 0, "name", NULL, parameter));
    engine->ObjectRelease(object);
    engine->VariableRelease(parameter);

    /* The old handle has been given back by now, so object serves just as a place for output. The
       first text has words left over after a valid reference, the second names a button that is
       not there. */
    appendCode(result, "extra", engine->ObjectResolve("this card and more", &object));
    appendCode(result, "nothing", engine->ObjectResolve("button \"Nowhere\"", &object));
    return true;
}

/* Evaluates and runs script text in the caller's handler. */
static bool script(VxExternalVariableRef* arguments, uint32_t count, VxExternalVariableRef result)
{
    (void)arguments;
    (void)count;
    VxExternalVariableRef value = NULL;
    engine->VariableCreate(&value);
    appendCode(result, "eval", engine->ContextEvaluate("tLocal * 2", 0, NULL, 0, value));
    double number = 0;
    engine->VariableFetch(value, VX_EXTERNAL_VALUE_REAL, &number);
    /* The cast drops any fraction, so the test should use whole results. The value is read before
       the broken expression is evaluated into the same variable. */
    appendCode(result, "value", (VxExternalError)number);
    appendCode(result, "bad", engine->ContextEvaluate("1 +", 0, NULL, 0, value));
    appendCode(result, "run", engine->ContextExecute("put 5 into tLocal", 0, NULL, 0));
    engine->VariableRelease(value);
    return true;
}

/* Leaves in its argument what running "exit to top" answered; nothing after it runs in the caller. */
static bool leave(VxExternalVariableRef* arguments, uint32_t count, VxExternalVariableRef result)
{
    (void)result;
    if (count == 0)
        return false;
    uint32_t code = engine->ContextExecute("exit to top", 0, NULL, 0);
    engine->VariableStore(arguments[0], VX_EXTERNAL_VALUE_CARDINAL, &code);
    return true;
}

/* Writes the flags plus 100, so that a value of 100 or more shows both that the callback ran and
   which flags reached it. */
static void later(void* context, uint32_t flags)
{
    *(uint32_t*)context = flags + 100;
}

/* Calls that the interface must refuse without harm. */
static bool wrong(VxExternalVariableRef* arguments, uint32_t count, VxExternalVariableRef result)
{
    (void)arguments;
    (void)count;
    uint32_t context = 0;
    appendCode(result, "noVariable", engine->VariableStore(NULL, VX_EXTERNAL_VALUE_INTEGER, &context));
    appendCode(result, "noValue", engine->VariableStore(result, VX_EXTERNAL_VALUE_INTEGER, NULL));
    appendCode(result, "badType", engine->VariableFetch(result, 17, &context));
    appendCode(result, "noCreate", engine->VariableCreate(NULL));
    appendCode(result, "prepend", engine->VariablePrepend(result, VX_EXTERNAL_VALUE_C_STRING, &context));
    appendCode(result, "noObject", engine->ObjectRetain(NULL));
    appendCode(result, "noMessage", engine->ObjectDispatch((VxExternalObjectRef)result, 0, NULL, NULL, 0, NULL));
    appendCode(result, "noReference", engine->ObjectResolve(NULL, NULL));
    appendCode(result, "badQuery", engine->InterfaceQuery(1, &context));
    appendCode(result, "waiting", engine->RunOnMainThread(later, &context, 0));
    appendCode(result, "now", engine->RunOnMainThread(later, &context, VX_EXTERNAL_RUN_NOW));
    /* Still 0 if the callback has not run by now, and at least 100 if it has, because later adds
       the flags to 100. */
    appendCode(result, "ran", context);
    appendCode(result, "nowAndMore", engine->RunOnMainThread(later, &context, VX_EXTERNAL_RUN_NOW | 1));
    return true;
}

/* Each entry holds the kind, the name that scripts use and the function. The END entry closes the
   table, so new handlers go above it. */
static const VxExternalHandler handlers[] = {
    {VX_EXTERNAL_HANDLER_FUNCTION, "vAdd", add},
    {VX_EXTERNAL_HANDLER_FUNCTION, "vIntegers", integers},
    {VX_EXTERNAL_HANDLER_COMMAND, "vFail", fail},
    {VX_EXTERNAL_HANDLER_COMMAND, "vChange", change},
    {VX_EXTERNAL_HANDLER_FUNCTION, "vKeys", keys},
    {VX_EXTERNAL_HANDLER_FUNCTION, "vContext", context},
    {VX_EXTERNAL_HANDLER_FUNCTION, "vObjects", objects},
    {VX_EXTERNAL_HANDLER_FUNCTION, "vScript", script},
    {VX_EXTERNAL_HANDLER_FUNCTION, "vWrong", wrong},
    {VX_EXTERNAL_HANDLER_COMMAND, "vLeave", leave},
    {VX_EXTERNAL_HANDLER_END, NULL, NULL},
};

/* Static, as are the handlers it points to, so the engine may keep the pointer that
   VxExternalDescribe returns. */
static const VxExternalDescriptor descriptor = {1, 0, "Handle Sample", handlers};

const VxExternalDescriptor* VxExternalDescribe(void)
{
    return &descriptor;
}

/* Returning false refuses to start. The version is compared before anything is stored, so a
   refusal leaves engine and the counter as they were. */
bool VxExternalInitialize(const VxExternalInterface* interface)
{
    if (interface->version != VX_EXTERNAL_INTERFACE_VERSION)
        return false;
    engine = interface;
    ++initializations;
    return true;
}

/* Leaves the interface pointer in place; a later start stores it again. */
void VxExternalFinalize(void)
{
    ++finalizations;
}

/* For the tests, which count how often the engine started and stopped the library. */
int handleSampleInitializations(void)
{
    return initializations;
}

int handleSampleFinalizations(void)
{
    return finalizations;
}

/* Null until the first successful start, which is why the test checks the pointer before it uses
   it. */
const VxExternalInterface* handleSampleInterface(void)
{
    return engine;
}
