/* Plug-in libraries of the first generation, which exchange every value as a C string.
 *
 * A library exports "getXtable" and, if it wants them, "setExternalInterfaceVersion", "configureSecurity" and
 * "shutdownXtable". It describes its handlers in a table that ends with an entry whose name is empty, and calls back
 * into the engine through the table of callbacks that "getXtable" receives. Callbacks may only be called on the main
 * thread, while a handler, an idle callback or a run-loop action of the library runs.
 *
 * Strings that the engine returns belong to the library, which frees them with the function it was given; strings
 * that the engine marks as pooled are freed by the engine when the current handler call returns. */

#ifndef NORVANE_EXTERNAL_V0_H
#define NORVANE_EXTERNAL_V0_H

#include <stdbool.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Native text is Mac OS Roman. */
typedef struct {
    char* buffer;
    int length;
} VxXString;

/* An array variable, element by element. A count of 0 asks only for the number of elements. */
typedef struct {
    int count;
    VxXString* values;
    char** keys;
} VxXArray;

/* A rectangle in the coordinates of a stack or of its window. */
typedef struct {
    int x, y, width, height;
} VxXRectangle;

enum {
    VX_X_OK = 0,
    VX_X_FAILED = 1, /* not found, no handler running, a conversion or the script failed */
    VX_X_ABORTED = 2 /* the script ended otherwise than normally or with an error */
};

/* Every callback takes three arguments, which are C strings unless the slot says otherwise, and a result code. */
typedef char* (*VxXCallback)(const char* first, const char* second, const char* third, int* result);

/* The slots of the callback table. "native" text is Mac OS Roman, "utf8" UTF-8. A field or image reference names the
 * control on the current card of the default stack; the second argument is "true" for a card control, "false" for a
 * background control, anything else for either. */
enum {
    VX_XCB_SET_IDLE_CALLBACK = 0,            /* (void (*)(void)) */
    VX_XCB_SET_IDLE_RATE = 2,                /* (milliseconds cast to a pointer) */
    VX_XCB_SEND_CARD_MESSAGE = 3,            /* (native statements) */
    VX_XCB_SEND_CARD_MESSAGE_TOO = 4,        /* as 3 */
    VX_XCB_EVALUATE = 5,                     /* (native expression) -> native value */
    VX_XCB_GET_GLOBAL = 6,                   /* (native name) -> native value */
    VX_XCB_SET_GLOBAL = 7,                   /* (native name, native value) */
    VX_XCB_GET_FIELD_BY_NAME = 8,            /* (reference, card flag) -> native text */
    VX_XCB_GET_FIELD_BY_NUMBER = 9,          /* as 8 */
    VX_XCB_GET_FIELD_BY_ID = 10,             /* as 8 */
    VX_XCB_SET_FIELD_BY_NAME = 11,           /* (native reference, card flag, utf8 text) */
    VX_XCB_SET_FIELD_BY_NUMBER = 12,         /* as 11 */
    VX_XCB_SET_FIELD_BY_ID = 13,             /* as 11 */
    VX_XCB_SHOW_IMAGE_BY_NAME = 14,          /* (reference, card flag) */
    VX_XCB_SHOW_IMAGE_BY_NUMBER = 15,        /* as 14 */
    VX_XCB_SHOW_IMAGE_BY_ID = 16,            /* (id or object reference, card flag) */
    VX_XCB_GET_VARIABLE = 17,                /* (native name) -> native value */
    VX_XCB_SET_VARIABLE = 18,                /* (native name, native value) */
    VX_XCB_GET_VARIABLE_EX = 19,             /* (native name, native key or empty, VxXString *out) */
    VX_XCB_SET_VARIABLE_EX = 20,             /* (native name, native key or empty, const VxXString *) */
    VX_XCB_GET_ARRAY = 21,                   /* (native name, unused, VxXArray *) */
    VX_XCB_SET_ARRAY = 22,                   /* (native name, unused, const VxXArray *) */
    VX_XCB_ADD_RUNLOOP_ACTION = 23,          /* (void (*)(void *), context, void **out action) */
    VX_XCB_REMOVE_RUNLOOP_ACTION = 24,       /* (action) */
    VX_XCB_RUNLOOP_WAIT = 25,                /* () */
    VX_XCB_STACK_TO_WINDOW_RECT = 26,        /* (platform window, VxXRectangle *) */
    VX_XCB_WINDOW_TO_STACK_RECT = 27,        /* as 26 */
    VX_XCB_SEND_CARD_MESSAGE_UTF8 = 28,      /* (utf8 statements) */
    VX_XCB_EVALUATE_UTF8 = 29,               /* (utf8 expression) -> utf8 value */
    VX_XCB_GET_GLOBAL_UTF8 = 30,             /* (utf8 name) -> utf8 value */
    VX_XCB_SET_GLOBAL_UTF8 = 31,             /* (utf8 name, utf8 value) */
    VX_XCB_GET_FIELD_BY_NAME_UTF8 = 32,      /* (utf8 reference, card flag) -> utf8 text */
    VX_XCB_GET_FIELD_BY_NUMBER_UTF8 = 33,    /* as 32 */
    VX_XCB_GET_FIELD_BY_ID_UTF8 = 34,        /* as 32 */
    VX_XCB_SET_FIELD_BY_NAME_UTF8 = 35,      /* (utf8 reference, card flag, utf8 text) */
    VX_XCB_SET_FIELD_BY_NUMBER_UTF8 = 36,    /* as 35 */
    VX_XCB_SET_FIELD_BY_ID_UTF8 = 37,        /* as 35 */
    VX_XCB_SHOW_IMAGE_BY_NAME_UTF8 = 38,     /* (utf8 reference, card flag) */
    VX_XCB_SHOW_IMAGE_BY_NUMBER_UTF8 = 39,   /* as 38 */
    VX_XCB_SHOW_IMAGE_BY_ID_UTF8 = 40,       /* as 16, utf8 */
    VX_XCB_GET_VARIABLE_UTF8 = 41,           /* (utf8 name) -> utf8 value */
    VX_XCB_SET_VARIABLE_UTF8 = 42,           /* (utf8 name, utf8 value) */
    VX_XCB_GET_VARIABLE_EX_UTF8 = 43,        /* (utf8 name, utf8 key, VxXString *out utf8 bytes) */
    VX_XCB_GET_VARIABLE_EX_UTF8_NATIVE = 44, /* as 43, the value in native characters */
    VX_XCB_SET_VARIABLE_EX_UTF8 = 45,        /* (utf8 name, utf8 key, const VxXString *utf8 bytes) */
    VX_XCB_SET_VARIABLE_EX_UTF8_NATIVE = 46, /* as 45, the value in native characters */
    VX_XCB_GET_ARRAY_UTF8 = 47,              /* (utf8 name, unused, VxXArray *) with utf8 keys and values */
    VX_XCB_GET_ARRAY_UTF8_NATIVE = 48,       /* as 47, native values */
    VX_XCB_SET_ARRAY_UTF8 = 49,              /* (utf8 name, unused, const VxXArray *) with utf8 keys and values */
    VX_XCB_SET_ARRAY_UTF8_NATIVE = 50,       /* as 49, native values */
    VX_XCB_LOAD_MODULE = 51,                 /* (path, void **out module) */
    VX_XCB_UNLOAD_MODULE = 52,               /* (module) */
    VX_XCB_RESOLVE_SYMBOL = 53,              /* (module, symbol, void **out address) */
    VX_XCB_GET_DISPLAY_HANDLE = 54,          /* (unused, unused, int *out): never supplied here */
    VX_XCB_CONVERT_TO_UTF8 = 55,             /* (native) -> pooled utf8 */
    VX_XCB_CONVERT_FROM_UTF8 = 56,           /* (utf8) -> pooled native */
    VX_XCB_COUNT = 58
};

/* A handler. It sets *result to a string from the library's allocator, or leaves it null. */
typedef void (*VxXHandler)(char* arguments[], int count, char** result, bool* pass, bool* error);

/* Only the first character of the type counts: "C" or "c" a command, "F" or "f" a function. A lower-case letter
 * exchanges UTF-8, an upper-case one native text. */
typedef struct {
    const char* name;
    const char* type;
    void* reserved1;
    VxXHandler handler;
    void* reserved2;
} VxXHandlerEntry;

typedef struct {
    bool (*canAccessDisk)(void);
    bool (*canAccessHost)(const char* nativeHost);
    bool (*unrestricted)(void);
    bool (*canAccessDiskToo)(void);
    bool (*canAccessHostUTF8)(const char* utf8Host);
    bool (*unrestrictedToo)(void);
} VxXSecurityTable;

/* The entry points, by name. */
typedef void (*VxXSetInterfaceVersion)(int version); /* "setExternalInterfaceVersion", given 4 */
typedef void (*VxXGetTable)(VxXCallback* callbacks, void (*engineFree)(void*), const char** name,
                            const VxXHandlerEntry** handlers, void (**libraryFree)(void*)); /* "getXtable" */
typedef void (*VxXConfigureSecurity)(const VxXSecurityTable* security);                     /* "configureSecurity" */
typedef void (*VxXShutdown)(void);                                                          /* "shutdownXtable" */

#ifdef __cplusplus
}
#endif

#endif
