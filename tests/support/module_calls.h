// Calling the handlers of modules with values written as C++ literals, and getting text back.

#pragma once

#include <gtest/gtest.h>

#include "foundation/foundation.h"
#include "vm/building/module_writer.h"
#include "vm/instance.h"

using Code = VxScriptCodeWriter;
using enum VxScriptParameterMode;

struct Value {
    Value(std::nullptr_t) : ref(VxRetained(kVxNull)) {}
    Value(bool truth) : ref(VxRetained(VxBooleanFromBool(truth))) {}
    Value(int integer);
    Value(double real);
    Value(const char* utf8) : ref(VxStringFromUTF8(utf8)) {}
    explicit Value(VxOwnedValue value) : ref(std::move(value)) {}

    VxOwnedValue ref;
};

Value bytes(std::string_view contents);
Value list(const std::vector<Value>& elements);
Value array(const std::vector<std::pair<const char*, Value>>& entries);

// Like a literal: 1, 1.0, 'text', <data>, [1 2], {key:1}, true, nothing.
std::string show(VxValueRef value);
// "error: " and the message of the pending error, which is cleared.
std::string takeError();

// The arguments are those of the in and in-out parameters. Gives the in-out and out values and then the result, unless
// that is nothing. A failure leaves its error pending.
std::optional<std::vector<Value>> outputsOf(VxScriptInstance& instance, const char* handler,
                                            const std::vector<Value>& arguments);
// The same as text, or else the error.
std::string call(VxScriptInstance& instance, const char* handler, const std::vector<Value>& arguments = {});

struct Library : VxScriptModuleWriter {
    // Depends on the modules that most tests need.
    explicit Library(const char* name = "com.example.test", std::vector<std::string_view> dependencies = {});

    // These use the writer up.
    VxScriptModuleRef loaded();
    VxScriptInstanceRef instance();
    std::string linkError();
};

VxScriptInstanceRef instanceOf(VxScriptModule& module);
VxScriptInstanceRef builtinInstance(std::string_view shortName);
