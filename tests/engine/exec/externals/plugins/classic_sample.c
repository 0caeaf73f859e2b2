/* A first-generation plug-in for the tests: every handler answers what its callbacks gave back. */

#include <norvane/external_v0.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* The engine's callbacks, indexed by the VX_XCB slot numbers. getXtable stores the table when the
   engine asks for the handlers, and every handler reaches the engine through call(), so nothing
   here may run before that. The handlers write down what came back as one line of text, which
   becomes their result for the test script to compare. */
static VxXCallback* engine;
static void (*engineFree)(void*);
/* Counts over the life of the loaded library and is not set back on a new start. */
static int shutdowns;

/* Every log of answers is this long; what does not fit is cut off. */
enum { LOG_SIZE = 4096 };

/* Results must be heap memory, because the engine uses them after the handler has returned.
   getXtable names no release function of its own, so each result comes from malloc or calloc. */
static char* copy(const char* text)
{
    const size_t size = strlen(text) + 1;
    char* made = malloc(size);
    memcpy(made, text, size);
    return made;
}

/* The callbacks are declared with text arguments, but many slots take structures or addresses to
   write to. Taking const void pointers here spares each caller the casts, and also hides mistakes:
   the slot alone decides what each argument must point to. */
static char* call(int slot, const void* first, const void* second, const void* third, int* code)
{
    return engine[slot]((const char*)first, (const char*)second, (const char*)third, code);
}

/* Joins the arguments with "|". */
static void echo(char* arguments[], int count, char** result, bool* pass, bool* error)
{
    size_t length = 1;
    for (int i = 0; i < count; ++i)
        length += strlen(arguments[i]) + 1;
    char* joined = calloc(length, 1);
    char* end = joined;
    for (int i = 0; i < count; ++i) {
        const size_t size = strlen(arguments[i]);
        if (i > 0)
            *end++ = '|';
        memcpy(end, arguments[i], size);
        end += size;
    }
    *result = joined;
    (void)pass;
    (void)error;
}

/* Shares the name xEcho with echo in the table, so its fixed answer gives away which of the two
   was called. */
static void nativeEcho(char* arguments[], int count, char** result, bool* pass, bool* error)
{
    (void)arguments;
    (void)count;
    (void)pass;
    (void)error;
    *result = copy("the native twin");
}

/* Sets the error flag together with a text when there is an argument, and without any text when
   there is none, so both forms of failure can be tested. */
static void fail(char* arguments[], int count, char** result, bool* pass, bool* error)
{
    if (count > 0)
        *result = copy(arguments[0]);
    *error = true;
    (void)pass;
}

/* Declines the message, so that it goes on along the message path. */
static void passOn(char* arguments[], int count, char** result, bool* pass, bool* error)
{
    (void)arguments;
    (void)count;
    (void)result;
    (void)error;
    *pass = true;
}

/* Touches none of its outputs, which shows what the caller sees when a handler answers nothing. */
static void nothing(char* arguments[], int count, char** result, bool* pass, bool* error)
{
    (void)arguments;
    (void)count;
    (void)result;
    (void)pass;
    (void)error;
}

/* Appends "name=text" or "name!code" for each answer of a callback. */
static void note(char* log, const char* name, char* answer, int code)
{
    const size_t used = strlen(log);
    if (code == VX_X_OK)
        snprintf(log + used, LOG_SIZE - used, "%s%s=%s", used ? ";" : "", name, answer ? answer : "(null)");
    else
        snprintf(log + used, LOG_SIZE - used, "%s%s!%d", used ? ";" : "", name, code);
}

/* Works on the caller's variables and the globals through the callbacks. */
static void variables(char* arguments[], int count, char** result, bool* pass, bool* error)
{
    char* log = calloc(LOG_SIZE, 1);
    int code = -1;
    char* answer;
    (void)arguments;
    (void)count;
    (void)pass;
    (void)error;

    answer = call(VX_XCB_GET_VARIABLE_UTF8, "tLocal", NULL, NULL, &code);
    note(log, "local", answer, code);
    /* Text that a callback answers belongs to the library, which frees it once it is in the log. */
    free(answer);
    call(VX_XCB_SET_VARIABLE_UTF8, "tLocal", "set by the library \xC3\xA9", NULL, &code);
    note(log, "setLocal", NULL, code);
    answer = call(VX_XCB_GET_VARIABLE, "tMissing", NULL, NULL, &code);
    note(log, "missing", answer, code);

    answer = call(VX_XCB_GET_GLOBAL, "gIn", NULL, NULL, &code);
    note(log, "global", answer, code);
    free(answer);
    call(VX_XCB_SET_GLOBAL, "gOut", "from the library", NULL, &code);
    note(log, "setGlobal", NULL, code);

    answer = call(VX_XCB_EVALUATE_UTF8, "tLocal && 6 * 7", NULL, NULL, &code);
    note(log, "eval", answer, code);
    free(answer);
    /* An expression that breaks off, to see the code for text that cannot be parsed. */
    answer = call(VX_XCB_EVALUATE, "1 +", NULL, NULL, &code);
    note(log, "badEval", answer, code);

    /* The engine fills in the buffer and its length. Starting from null keeps the free below
       harmless when the call fails. */
    VxXString element = {NULL, 0};
    call(VX_XCB_GET_VARIABLE_EX, "tArray", "b", &element, &code);
    note(log, "element", element.buffer, code);
    free(element.buffer);
    /* The length is given separately and does not count the NUL. */
    VxXString value = {"22", 2};
    call(VX_XCB_SET_VARIABLE_EX, "tArray", "c", &value, &code);
    note(log, "setElement", NULL, code);

    /* Without buffers the call reports only how many elements there are, which lets a library size
       its arrays before it reads. */
    VxXArray counting = {0, NULL, NULL};
    call(VX_XCB_GET_ARRAY, "tArray", NULL, &counting, &code);
    char number[16];
    snprintf(number, sizeof number, "%d", counting.count);
    note(log, "count", number, code);

    char* keys[8];
    VxXString values[8];
    /* The count goes in as the room available, here 8 keys and 8 values, and comes out as the
       number of elements. */
    VxXArray reading = {8, values, keys};
    call(VX_XCB_GET_ARRAY, "tArray", NULL, &reading, &code);
    snprintf(number, sizeof number, "%d", reading.count);
    note(log, "read", number, code);

    VxXString items[2] = {{"first", 5}, {"second", 6}};
    /* The keys are null, so just the two values and their order are handed over. */
    VxXArray writing = {2, items, NULL};
    call(VX_XCB_SET_ARRAY, "tList", NULL, &writing, &code);
    note(log, "setArray", NULL, code);

    answer = call(VX_XCB_CONVERT_TO_UTF8, "\x8E", NULL, NULL, &code); /* e acute in the native set */
    note(log, "utf8", answer, code);
    int display = 0;
    /* Only the code is noted, because the handle itself differs between machines. */
    call(VX_XCB_GET_DISPLAY_HANDLE, NULL, NULL, &display, &code);
    note(log, "display", NULL, code);

    /* A carriage return separates the two statements. The messages after it try a text that passes
       the message on and one that does not parse. */
    call(VX_XCB_SEND_CARD_MESSAGE, "global gRan\rput \"ran\" into gRan", NULL, NULL, &code);
    note(log, "statements", NULL, code);
    call(VX_XCB_SEND_CARD_MESSAGE, "pass message", NULL, NULL, &code);
    note(log, "passed", NULL, code);
    call(VX_XCB_SEND_CARD_MESSAGE, "put 1 + into gRan", NULL, NULL, &code);
    note(log, "broken", NULL, code);

    *result = log;
}

/* The fields of the current card, by name and by id. */
static void fields(char* arguments[], int count, char** result, bool* pass, bool* error)
{
    char* log = calloc(LOG_SIZE, 1);
    int code = -1;
    char* answer;
    (void)pass;
    (void)error;
    answer = call(VX_XCB_GET_FIELD_BY_NAME_UTF8, "Notes", "", NULL, &code);
    note(log, "text", answer, code);
    free(answer);
    call(VX_XCB_SET_FIELD_BY_NAME, "Notes", "true", "caf\xC3\xA9", &code);
    note(log, "set", NULL, code);
    if (count > 0) {
        answer = call(VX_XCB_GET_FIELD_BY_ID_UTF8, arguments[0], "", NULL, &code);
        note(log, "byId", answer, code);
        free(answer);
    }
    answer = call(VX_XCB_GET_FIELD_BY_NAME, "Notes", "false", NULL, &code);
    note(log, "background", answer, code);
    call(VX_XCB_SHOW_IMAGE_BY_NAME, "Nothing", "", NULL, &code);
    note(log, "image", NULL, code);
    *result = log;
}

/* Calls that the engine must refuse without harm, inside a handler call. */
static void wrong(char* arguments[], int count, char** result, bool* pass, bool* error)
{
    char* log = calloc(LOG_SIZE, 1);
    int code = -1;
    (void)arguments;
    (void)count;
    (void)pass;
    (void)error;
    char* answer = call(VX_XCB_GET_GLOBAL, NULL, NULL, NULL, &code);
    note(log, "noName", answer, code);
    call(VX_XCB_GET_VARIABLE_EX, "tLocal", NULL, NULL, &code);
    note(log, "noSpan", NULL, code);
    call(VX_XCB_SET_ARRAY, "tLocal", NULL, NULL, &code);
    note(log, "noArray", NULL, code);
    /* Claims two values but gives no buffer for them, so the count must not be believed without
       looking at the pointer. */
    VxXArray noValues = {2, NULL, NULL};
    call(VX_XCB_SET_ARRAY, "tLocal", NULL, &noValues, &code);
    note(log, "noValues", NULL, code);
    answer = call(VX_XCB_GET_FIELD_BY_ID, "0", "", NULL, &code);
    note(log, "noField", answer, code);
    call(VX_XCB_SHOW_IMAGE_BY_ID, "card 1 and more", "", NULL, &code);
    note(log, "badReference", NULL, code);
    call(VX_XCB_SEND_CARD_MESSAGE, NULL, NULL, NULL, &code);
    note(log, "noStatements", NULL, code);
    call(VX_XCB_RESOLVE_SYMBOL, NULL, "cos", NULL, &code);
    note(log, "noModule", NULL, code);
    *result = log;
}

/* The second string gives the kind: "c" or "C" for a command, "f" or "F" for a function. Order and
   case both matter: the tests expect the "f" entry of xEcho to win over the "F" entry above it,
   and XVARIABLES to lose to the earlier xVariables. The entry with an empty name ends the table. */
static const VxXHandlerEntry handlers[] = {
    {"xEcho", "F", NULL, nativeEcho, NULL},
    {"xEcho", "f", NULL, echo, NULL},
    {"xNativeEcho", "F", NULL, echo, NULL},
    {"xFail", "C", NULL, fail, NULL},
    {"xPass", "c", NULL, passOn, NULL},
    {"xNothing", "c", NULL, nothing, NULL},
    {"xVariables", "c", NULL, variables, NULL},
    {"XVARIABLES", "f", NULL, echo, NULL},
    {"xFields", "f", NULL, fields, NULL},
    {"xWrong", "f", NULL, wrong, NULL},
    {"", "", NULL, NULL, NULL},
};

/* The table and the name are static, so the pointers stay valid after the return for as long as
   the library is loaded. */
void getXtable(VxXCallback* callbacks, void (*release)(void*), const char** name, const VxXHandlerEntry** table,
               void (**libraryFree)(void*))
{
    engine = callbacks;
    engineFree = release;
    *name = "Classic Sample";
    *table = handlers;
    *libraryFree = NULL;
}

void shutdownXtable(void)
{
    ++shutdowns;
}

/* For the tests, which call the engine back while no handler runs. */
int classicSampleShutdowns(void)
{
    return shutdowns;
}

/* Opens the private call() to the tests through dlsym. The signature must match CallOutside in the
   test, as nothing checks it. */
char* classicSampleCallOutside(int slot, const void* first, const void* second, const void* third, int* code)
{
    return call(slot, first, second, third, code);
}
