// Calls of script handlers: a line that begins with a word that is no command, and a name followed by parentheses.

#pragma once

#include "engine/script/call_site.h"
#include "engine/script/expression.h"
#include "engine/script/statement.h"

class VxHandlerCall final : public VxStatement {
public:
    explicit VxHandlerCall(VxNameRef name) : m_site(VxHandlerKind::Command, name) {}

    VxParseStatus parse(VxScriptReader& reader) override;
    void exec(VxExecutionContext& context) override;

private:
    // Copies for sites that may answer the call early and for the others.
    template<VxCallSite::EarlyReturn answersEarly>
    [[gnu::noinline]] void execAs(VxExecutionContext& context);
    // The copies for sites of handlers that begin with several early returns, and for arguments among which a value is
    // written, apart from the node's own choice.
    [[gnu::noinline]] void execAsOtherSite(VxExecutionContext& context);

    VxCallSite m_site;
};

class VxFunctionCall final : public VxExpression {
public:
    explicit VxFunctionCall(VxNameRef name) : m_site(VxHandlerKind::Function, name) {}

    VxParseStatus parse(VxScriptReader& reader, bool afterThe) override;
    void eval(VxExecutionContext& context, VxExecValue& result) override;
    double evalNumber(VxExecutionContext& context, VxExecValue& other) override;
    // Makes the call and leaves the function's value in the result, for a "return" that only hands it on there, and
    // ends the handler with Return; a failure of the call is thrown as it is, and then as the return's.
    void callForReturn(VxExecutionContext& context);

private:
    // Copies for sites that may answer the call early and for the others.
    template<VxCallSite::EarlyReturn answersEarly>
    [[gnu::noinline]] void evalAs(VxExecutionContext& context, VxExecValue& result);
    template<VxCallSite::EarlyReturn answersEarly>
    [[gnu::noinline]] double evalNumberAs(VxExecutionContext& context, VxExecValue& other);
    template<VxCallSite::EarlyReturn answersEarly>
    [[gnu::noinline]] void returnAs(VxExecutionContext& context);
    // The copies for sites of handlers that begin with several early returns, and for arguments among which a value is
    // written, apart from the node's own choice.
    [[gnu::noinline]] void evalAsOtherSite(VxExecutionContext& context, VxExecValue& result);
    [[gnu::noinline]] double evalNumberAsOtherSite(VxExecutionContext& context, VxExecValue& other);
    [[gnu::noinline]] void returnAsOtherSite(VxExecutionContext& context);

    VxCallSite m_site;
};
