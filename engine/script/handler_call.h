// Calls of script handlers: a line that begins with a word that is no command, and a name followed by parentheses.

#pragma once

#include "engine/exec/call_site.h"
#include "engine/script/expression.h"
#include "engine/script/statement.h"

class VxHandlerCall final : public VxStatement {
public:
    explicit VxHandlerCall(VxNameRef name) : m_site(VxHandlerKind::Command, name) {}

    VxParseStatus parse(VxScriptReader& reader) override;
    void exec(VxExecutionContext& context) override;

private:
    VxCallSite m_site;
};

class VxFunctionCall final : public VxExpression {
public:
    explicit VxFunctionCall(VxNameRef name) : m_site(VxHandlerKind::Function, name) {}

    VxParseStatus parse(VxScriptReader& reader, bool afterThe) override;
    void eval(VxExecutionContext& context, VxExecValue& result) override;
    double evalNumber(VxExecutionContext& context, VxExecValue& other) override;

private:
    bool call(VxExecutionContext& context);

    VxCallSite m_site;
};
