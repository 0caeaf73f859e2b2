// The base of the built-in functions, and the factory that the expression parser asks for them.

#pragma once

#include "engine/script/expression.h"
#include "engine/script/function_id.h"

class VxChunk;

class VxFunction : public VxExpression {
protected:
    // "the f" or "f()". Adds all the errors that are due.
    VxParseStatus parseNoArgument(VxScriptReader& reader, bool afterThe);

    // "of object" or "(object)". Unless it is required, "the f" and "f()" leave the object null.
    [[nodiscard]] bool getObjectParam(VxScriptReader& reader, bool afterThe, bool required,
                                      std::unique_ptr<VxChunk>& object);
};

// An empty node for the function, or null when none is registered.
VxExpressionPtr VxSyntaxCreateFunction(VxFunctionId id);
