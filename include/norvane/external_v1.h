/* Plug-in libraries of the second generation, which exchange values through counted variable handles.
 *
 * A library exports "VxExternalDescribe", which returns its descriptor, and may export "VxExternalInitialize", which
 * receives the engine's interface table and must return true, and "VxExternalFinalize". Every entry of the table
 * returns an error code, VX_EXTERNAL_ERROR_NONE when it succeeded. Only entry 0 may be called from another thread. */

#ifndef NORVANE_EXTERNAL_V1_H
#define NORVANE_EXTERNAL_V1_H

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef uint32_t VxExternalError;
typedef struct __VxExternalVariable* VxExternalVariableRef;
typedef struct __VxExternalObject* VxExternalObjectRef;

enum {
    VX_EXTERNAL_ERROR_NONE = 0,
    VX_EXTERNAL_ERROR_OUT_OF_MEMORY = 1,
    VX_EXTERNAL_ERROR_NOT_IMPLEMENTED = 2,
    VX_EXTERNAL_ERROR_NO_VARIABLE = 3,
    VX_EXTERNAL_ERROR_NO_VALUE = 4,
    VX_EXTERNAL_ERROR_NO_ITERATOR = 5,
    VX_EXTERNAL_ERROR_INVALID_VALUE_TYPE = 8,
    VX_EXTERNAL_ERROR_NOT_A_BOOLEAN = 9,
    VX_EXTERNAL_ERROR_NOT_A_NUMBER = 10,
    VX_EXTERNAL_ERROR_NOT_AN_INTEGER = 11,
    VX_EXTERNAL_ERROR_NOT_A_STRING = 12,
    VX_EXTERNAL_ERROR_NOT_A_C_STRING = 13,
    VX_EXTERNAL_ERROR_NOT_AN_ARRAY = 14,
    VX_EXTERNAL_ERROR_NUMERIC_OVERFLOW = 16,
    VX_EXTERNAL_ERROR_NO_SUCH_OBJECT = 18,
    VX_EXTERNAL_ERROR_INVALID_VARIABLE_QUERY = 19,
    VX_EXTERNAL_ERROR_INVALID_CONTEXT_QUERY = 20,
    VX_EXTERNAL_ERROR_NO_OBJECT = 23,
    VX_EXTERNAL_ERROR_NO_OBJECT_REFERENCE = 24,
    VX_EXTERNAL_ERROR_NO_MESSAGE = 25,
    VX_EXTERNAL_ERROR_NO_ARGUMENTS = 26,
    VX_EXTERNAL_ERROR_MALFORMED_OBJECT_REFERENCE = 27,
    VX_EXTERNAL_ERROR_OBJECT_DELETED = 29,
    VX_EXTERNAL_ERROR_NO_DEFAULT_STACK = 30,
    VX_EXTERNAL_ERROR_FAILED = 32,
    VX_EXTERNAL_ERROR_EXITED = 33,
    VX_EXTERNAL_ERROR_NO_PROPERTY_NAME = 34,
    VX_EXTERNAL_ERROR_NO_PROPERTY_VALUE = 35,
    VX_EXTERNAL_ERROR_INVALID_INTERFACE_QUERY = 36,
    VX_EXTERNAL_ERROR_NOT_A_SEQUENCE = 40,
    VX_EXTERNAL_ERROR_NOT_A_STRING_KEY = 41
};

/* The low byte of an options word is the C form that the value argument points to; the higher bits choose how text
 * and numbers convert. One enumeration holds both, so that they can be combined with "|". */
enum {
    VX_EXTERNAL_VALUE_VARIABLE = 0,      /* VxExternalVariableRef */
    VX_EXTERNAL_VALUE_BOOLEAN = 1,       /* bool */
    VX_EXTERNAL_VALUE_INTEGER = 2,       /* int32_t */
    VX_EXTERNAL_VALUE_CARDINAL = 3,      /* uint32_t */
    VX_EXTERNAL_VALUE_REAL = 4,          /* double */
    VX_EXTERNAL_VALUE_C_DATA = 5,        /* VxExternalString of native characters */
    VX_EXTERNAL_VALUE_C_STRING = 6,      /* char *, native */
    VX_EXTERNAL_VALUE_UTF8_DATA = 7,     /* VxExternalString of UTF-8 bytes */
    VX_EXTERNAL_VALUE_UTF8_STRING = 8,   /* char *, UTF-8 */
    VX_EXTERNAL_VALUE_UTF16_DATA = 9,    /* VxExternalUTF16String, host byte order */
    VX_EXTERNAL_VALUE_UTF16_STRING = 10, /* uint16_t *, terminated */
    VX_EXTERNAL_VALUE_CHAR = 22,         /* char, native */
    /* 17 to 21 and 23 to 27 name objects of a platform that this engine has no counterpart for: always 8. */

    VX_EXTERNAL_OPTION_SIGNED = 2, /* bits 0-3 of an integer conversion */
    VX_EXTERNAL_OPTION_NUMBER_FORMAT_DEFAULT = 0 << 26,
    VX_EXTERNAL_OPTION_NUMBER_FORMAT_DECIMAL = 1 << 26,    /* "%f" */
    VX_EXTERNAL_OPTION_NUMBER_FORMAT_SCIENTIFIC = 2 << 26, /* "%e" */
    VX_EXTERNAL_OPTION_NUMBER_FORMAT_GENERAL = 3 << 26,    /* "%0.16g" */
    VX_EXTERNAL_OPTION_DEFAULT_OCTAL = 0 << 28,
    VX_EXTERNAL_OPTION_CONVERT_OCTAL = 1 << 28,
    VX_EXTERNAL_OPTION_NO_OCTAL = 2 << 28,
    VX_EXTERNAL_OPTION_DEFAULT_CASE = 0u << 30,
    VX_EXTERNAL_OPTION_CASE_SENSITIVE = 1u << 30,
    VX_EXTERNAL_OPTION_CASELESS = 2u << 30
};

typedef struct {
    const char* buffer;
    uint32_t length;
} VxExternalString;

typedef struct {
    const uint16_t* buffer;
    uint32_t length; /* in code units */
} VxExternalUTF16String;

/* Queries of entry 5. */
enum {
    VX_EXTERNAL_QUERY_IS_TEMPORARY = 1,
    VX_EXTERNAL_QUERY_IS_TRANSIENT = 2,
    VX_EXTERNAL_QUERY_FORMAT = 3, /* uint32_t: 1 text, 2 number, 4 array, 0 other */
    VX_EXTERNAL_QUERY_REFERENCE_COUNT = 4,
    VX_EXTERNAL_QUERY_IS_AN_ARRAY = 5,
    VX_EXTERNAL_QUERY_IS_A_SEQUENCE = 6,
    VX_EXTERNAL_QUERY_IS_EMPTY = 7
};

/* Queries of entries 1 and 30. */
enum {
    VX_EXTERNAL_CONTEXT_ME = 1,
    VX_EXTERNAL_CONTEXT_TARGET = 2,
    VX_EXTERNAL_CONTEXT_RESULT = 3,
    VX_EXTERNAL_CONTEXT_IT = 4,
    VX_EXTERNAL_CONTEXT_CASE_SENSITIVE = 5,
    VX_EXTERNAL_CONTEXT_CONVERT_OCTALS = 6,
    VX_EXTERNAL_CONTEXT_ITEM_DELIMITER = 8,
    VX_EXTERNAL_CONTEXT_LINE_DELIMITER = 9,
    VX_EXTERNAL_CONTEXT_COLUMN_DELIMITER = 10,
    VX_EXTERNAL_CONTEXT_ROW_DELIMITER = 11,
    VX_EXTERNAL_CONTEXT_DEFAULT_STACK = 12,
    VX_EXTERNAL_CONTEXT_DEFAULT_CARD = 13,
    VX_EXTERNAL_CONTEXT_WHOLE_MATCHES = 14,
    VX_EXTERNAL_CONTEXT_UNICODE = 19
};

/* Options of entry 0; the callback is told VX_EXTERNAL_RUN_AT_SHUTDOWN when it runs because the engine stops. */
enum {
    VX_EXTERNAL_RUN_DONT_WAIT = 1 << 0,
    VX_EXTERNAL_RUN_REQUIRED = 1 << 1,
    VX_EXTERNAL_RUN_IN_ANY_WAIT = 1 << 2,
    VX_EXTERNAL_RUN_NOW = 1 << 4,
    VX_EXTERNAL_RUN_AT_SHUTDOWN = 1
};
typedef void (*VxExternalThreadCallback)(void* context, uint32_t flags);

/* What entry 21 tells of the message. */
enum {
    VX_EXTERNAL_DISPATCH_HANDLED = 0,
    VX_EXTERNAL_DISPATCH_NOT_HANDLED = 1,
    VX_EXTERNAL_DISPATCH_PASSED = 2,
    VX_EXTERNAL_DISPATCH_ERROR = 3,
    VX_EXTERNAL_DISPATCH_EXIT = 4
};

enum { VX_EXTERNAL_INTERFACE_QUERY_SCRIPT_SCALE = 2 }; /* entry 26: double */
enum { VX_EXTERNAL_UPDATE_RECTANGLE = 1 };             /* entry 27: the rectangle is given */
enum { VX_EXTERNAL_WAIT_DISPATCHING = 1 };             /* entry 22 */

typedef struct {
    int32_t left, top, right, bottom;
} VxExternalRectangle;

typedef struct {
    uint32_t version; /* 7 */
    VxExternalError (*RunOnMainThread)(VxExternalThreadCallback callback, void* context, uint32_t options);
    VxExternalError (*ContextQueryDelimiter)(uint32_t query, void* result);
    VxExternalError (*VariableCreate)(VxExternalVariableRef* result);
    VxExternalError (*VariableRetain)(VxExternalVariableRef variable);
    VxExternalError (*VariableRelease)(VxExternalVariableRef variable);
    VxExternalError (*VariableQuery)(VxExternalVariableRef variable, uint32_t query, void* result);
    VxExternalError (*VariableClear)(VxExternalVariableRef variable);
    VxExternalError (*VariableExchange)(VxExternalVariableRef variable, VxExternalVariableRef other);
    VxExternalError (*VariableStore)(VxExternalVariableRef variable, uint32_t options, void* value);
    VxExternalError (*VariableFetch)(VxExternalVariableRef variable, uint32_t options, void* value);
    VxExternalError (*VariableAppend)(VxExternalVariableRef variable, uint32_t options, void* value);
    VxExternalError (*VariablePrepend)(VxExternalVariableRef variable, uint32_t options, void* value);
    VxExternalError (*VariableEdit)(VxExternalVariableRef variable, uint32_t options, void* value, uint32_t at,
                                    uint32_t length);
    VxExternalError (*VariableCountKeys)(VxExternalVariableRef variable, uint32_t* count);
    VxExternalError (*VariableIterateKeys)(VxExternalVariableRef variable, uint32_t* iterator, uint32_t keyType,
                                           void* key, VxExternalVariableRef* element);
    VxExternalError (*VariableRemoveKey)(VxExternalVariableRef variable, uint32_t options, void* key);
    VxExternalError (*VariableLookupKey)(VxExternalVariableRef variable, uint32_t options, void* key, bool create,
                                         VxExternalVariableRef* element);
    VxExternalError (*ObjectResolve)(const char* reference, VxExternalObjectRef* result);
    VxExternalError (*ObjectExists)(VxExternalObjectRef object, bool* result);
    VxExternalError (*ObjectRetain)(VxExternalObjectRef object);
    VxExternalError (*ObjectRelease)(VxExternalObjectRef object);
    VxExternalError (*ObjectDispatch)(VxExternalObjectRef object, uint32_t isFunction, const char* message,
                                      VxExternalVariableRef* arguments, uint32_t count, uint32_t* status);
    VxExternalError (*WaitRun)(uint32_t options);
    VxExternalError (*WaitBreak)(void);
    VxExternalError (*ObjectGet)(VxExternalObjectRef object, uint32_t options, const char* name, const char* key,
                                 VxExternalVariableRef value);
    VxExternalError (*ObjectSet)(VxExternalObjectRef object, uint32_t options, const char* name, const char* key,
                                 VxExternalVariableRef value);
    VxExternalError (*InterfaceQuery)(uint32_t query, void* result);
    VxExternalError (*ObjectUpdate)(VxExternalObjectRef object, uint32_t options, void* rectangle);
    VxExternalError (*ContextEvaluate)(const char* expression, uint32_t options, VxExternalVariableRef* binds,
                                       uint32_t count, VxExternalVariableRef result);
    VxExternalError (*ContextExecute)(const char* statements, uint32_t options, VxExternalVariableRef* binds,
                                      uint32_t count);
    VxExternalError (*ContextQuery)(uint32_t query, uint32_t valueType, void* result);
    void* reserved;
} VxExternalInterface;

enum { VX_EXTERNAL_INTERFACE_VERSION = 7 };

enum { VX_EXTERNAL_HANDLER_END = 0, VX_EXTERNAL_HANDLER_COMMAND = 1, VX_EXTERNAL_HANDLER_FUNCTION = 2 };

typedef bool (*VxExternalHandlerFunction)(VxExternalVariableRef* arguments, uint32_t count,
                                          VxExternalVariableRef result);

typedef struct {
    uint32_t type;
    const char* name;
    VxExternalHandlerFunction handler;
} VxExternalHandler;

typedef struct {
    uint32_t version;
    uint32_t reserved;
    const char* name; /* native */
    const VxExternalHandler* handlers;
} VxExternalDescriptor;

/* The entry points, by name. */
typedef const VxExternalDescriptor* (*VxExternalDescribeFunction)(void);         /* "VxExternalDescribe" */
typedef bool (*VxExternalInitializeFunction)(const VxExternalInterface* engine); /* "VxExternalInitialize" */
typedef void (*VxExternalFinalizeFunction)(void);                                /* "VxExternalFinalize" */

#ifdef __cplusplus
}
#endif

#endif
