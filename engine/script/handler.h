// One handler of a script: its head, the names that it declares and its statements.
//
// Text that is parsed while the handler runs ("do", "value") may declare further locals and constants. Those go into
// the frame of that run, so nodes made from such text must not outlive it.

#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/error_codes.h"
#include "engine/core/handler_kind.h"
#include "engine/core/values/exec_status.h"
#include "engine/script/call_frame.h"
#include "engine/script/statement.h"

class VxExpression;
struct VxEarlyReturn;
struct VxNumberProgram;
struct VxCallSite;
class VxObject;
class VxParentScriptUse;
class VxScriptHandlerList;
class VxScriptReader;
class VxSyntaxFactory;
class VxVariableReference;

// What the node that calls a handler by name does with the call's outcome: a command's nothing; a function's value it
// takes as its own value, or as a number, or it leaves it in the result for a return that ends the handler with it.
enum class VxCallAnswer : uint8_t { Command, Value, Number, Return };

class VxScriptHandler {
public:
    VxScriptHandler(VxScriptHandlerList& list, VxHandlerKind kind, bool isPrivate);
    ~VxScriptHandler();

    // Reads from the name to the end of the closing line.
    VxParseStatus parse(VxScriptReader& reader);

    // Runs the handler in a context made for this one run. The caller has found the recursion limit out of reach
    // (VxEnsureRecursionAllowed), as runFor does.
    VxExecStatus exec(VxExecutionContext& context, VxArguments arguments);
    // Makes that context and runs the handler for the object, which is "me" to it, or through a parent script for the
    // object's use of it. Deep recursion fails, and so does the handler with a line that names its script's object.
    VxExecStatus runFor(VxObject& object, VxArguments arguments, VxParentScriptUse* use);
    // Whether a call may bind its arguments as callDirectly does: none is taken by reference, none is a property key,
    // and there are no more than the parameters.
    bool takesArgumentsDirectly(size_t count) const
    {
        return m_requiredArguments == 0 && !m_skipsKeyArgument && count <= m_parameters.size();
    }
    // A call from a handler of the same script, found by the call site, whose arguments it may evaluate straight
    // into the frame (takesArgumentsDirectly). It turns to the general way when the message path is wanted after all.
    void callDirectly(VxExecutionContext& caller, VxCallSite& site, VxExecError code);
    // The same call, from a site whose arguments may decide the handler's early return before there is a frame
    // (VxCallSite::EarlyReturn, OnSums with `onlySums`, OnWritten with `withWritten` and else OnArguments): a test that
    // holds answers the call, one that fails begins the run past it, and one that cannot be decided leaves the call
    // to callDirectly. With `inTurn`, the handler begins with further early returns, which are decided in turn when
    // the first fails.
    template<bool onlySums, bool inTurn, bool withWritten>
    void callAnsweringEarly(VxExecutionContext& caller, VxCallSite& site, VxExecError code);
    // Whether the handler is a function whose run, once any early returns have failed, only returns arithmetic or a
    // comparison over its locals, which then runs as one program on the frame, without a context or a statement.
    bool answersByProgram() const { return m_answer != nullptr; }
    // The call of a site of such a handler (VxCallSite::ByProgram), as callDirectly makes it otherwise.
    void callByProgram(VxExecutionContext& caller, VxCallSite& site, VxExecError code);
    // The whole call of a site whose handler begins with one early return that its arguments may decide (OnSums with
    // `onlySums`, and else OnArguments), from the checks that every call makes to what the node does with the outcome
    // (`answer`, VxExecAnswerCall), in one function, so that a level of recursion costs one frame of the machine stack.
    template<VxCallAnswer answer, bool onlySums>
    static double answerEarly(VxExecutionContext& context, VxCallSite& site, VxExecValue* out);
    // The same for a site whose handler it does not decide early (EarlyReturn None or OnFrame), which it enters as
    // callDirectly does once it knows the handler.
    template<VxCallAnswer answer>
    static double answerDirectly(VxExecutionContext& context, VxCallSite& site, VxExecValue* out);
    // The first statement's early return, which a direct call may decide before the handler runs; null when the
    // first statement is none. Declarations before it are passed over, since running them does nothing.
    const VxEarlyReturn* earlyReturn() const { return m_earlyReturn; }
    // The early returns of the statements right after it, which are decided in turn when it fails; declarations
    // between them are passed over too.
    std::span<const VxEarlyReturn* const> laterEarlyReturns() const { return m_laterEarlyReturns; }
    // How a slot of a frame begins.
    const VxSlotStart& slotStart(uint32_t slot) const { return m_slotStarts[slot]; }
    // Describes each statement in turn.
    void compile(VxSyntaxFactory& factory) const;

    VxNameRef name() const { return m_name; }
    VxHandlerKind kind() const { return m_kind; }
    bool isPrivate() const { return m_isPrivate; }
    uint32_t firstLine() const { return m_firstLine; }
    uint32_t endLine() const { return m_endLine; }
    VxScriptHandlerList& list() const { return m_list; }
    VxVariableReference* getIt() const { return m_it.get(); }

    // A place in each run's memory (VxCallFrame::loopHeadText) for the head of a loop in the handler's own text, which
    // may give the text it made at the loop's last start in the same run again.
    uint32_t newLoopHeadPlace() { return m_loopHeadCount++; }
    uint32_t loopHeadCount() const { return m_loopHeadCount; }

    // Whether a message can travel on after the handler has had it.
    bool canPass() const { return m_canPass; }
    void notePassStatement() { m_canPass = true; }

    // Names are caseless. What the handler does not declare is looked for in its script; null when that fails too.
    std::unique_ptr<VxVariableReference> findVariable(VxNameRef name);
    std::unique_ptr<VxExpression> findConstant(VxNameRef name) const;
    // Without an initial value the local reads as its own name until something is stored.
    std::unique_ptr<VxVariableReference> newVariable(VxNameRef name, VxValueRef initialValue);
    void newConstant(VxNameRef name, VxValueRef value);
    void newGlobal(VxNameRef name);

    // A line each of parameters, locals, script locals and, if wanted, globals; commas between the names.
    [[nodiscard]] bool getVariableNames(bool withGlobals, VxOwnedString& names) const;
    [[nodiscard]] bool getGlobalNames(VxOwnedString& names) const;

    // The run whose locals the names stand for: the innermost, unless text is parsed on behalf of an outer one.
    VxCallFrame*& currentFrame() { return m_currentFrame; }

    // The text as an expression in the context, a run of this handler: what `parse` gives (null for a failure), or what
    // it gave for the same text and "me" earlier in the run. That is taken only when its parse left no error, declared
    // nothing and bound no name to one variable by its address, and no name has changed its meaning since; then it
    // would give the same again.
    using ExpressionParse = std::unique_ptr<VxExpression> (*)(VxExecutionContext& context, VxStringRef text);
    std::shared_ptr<VxExpression> parseExpressionText(VxExecutionContext& context, VxStringRef text,
                                                      ExpressionParse parse);

private:
    friend class VxCallFrame;

    struct Parameter {
        VxOwnedName name;
        bool byReference;
    };

    VxParseStatus parseParameters(VxScriptReader& reader);
    VxParseStatus parseKeyParameter(VxScriptReader& reader);
    VxParseStatus addParameter(VxScriptReader& reader);
    VxParseStatus parseBody(VxScriptReader& reader);
    VxParseStatus parseEnd(VxScriptReader& reader);
    void prepareAnswer();
    std::unique_ptr<VxVariableReference> findOwnVariable(VxNameRef name);
    std::shared_ptr<VxExpression> findParsedExpression(VxStringRef text, const VxObject* object) const;
    void keepParsedExpression(VxStringRef text, VxObject* object, std::shared_ptr<VxExpression> expression);
    void addSlotStart(const Parameter& parameter);
    void addSlotStart(const VxLocalDeclaration& local);
    // The body of exec, which runFor has in line.
    VxExecStatus run(VxExecutionContext& context, VxArguments arguments);
    VxExecStatus runFrame(VxExecutionContext& context, VxCallFrame& frame);
    VxExecStatus runStatements(VxExecutionContext& context);
    // The body of callAnsweringEarly. It, enterDirectly and runDirectly are in line in the function that runs a direct
    // call; the attribute is given here, since clang takes a member template's attributes from its declaration alone.
    template<bool onlySums, bool inTurn, bool withWritten>
    [[gnu::always_inline]] void decideEarlyAndRun(VxExecutionContext& caller, VxCallSite& site, VxExecError code);
    // callDirectly for a site that decides the early return on the frame, and the part that both share.
    [[gnu::noinline]] void callTestingFrame(VxExecutionContext& caller, VxCallSite& site, VxExecError code);
    template<bool testsFrame, bool byProgram = false>
    [[gnu::always_inline]] void enterDirectly(VxExecutionContext& caller, VxCallSite& site, VxExecError code);
    // The run of a direct call, of the statements from the first or from the one after the early return, once its
    // frame is bound.
    template<bool decided>
    [[gnu::always_inline]] void runDirectly(VxExecutionContext& caller, const VxCallSite& site, VxCallFrame& frame,
                                            std::span<const VxStatementPtr> statements);
    // The ends of a direct call's run that are seldom taken: the debugger watches, or a statement left a status other
    // than Normal or Return.
    [[gnu::cold, gnu::noinline]] VxExecStatus runWithHooks(VxExecutionContext& context);
    // Leaves the value of m_answer's program on the frame as the result, as the return would; false, having changed
    // nothing, where the program stops and the statements must run instead.
    bool answerByProgram(const VxCallFrame& frame) const;
    [[gnu::cold, gnu::noinline]] VxExecStatus finishRun(VxExecutionContext& context, VxExecStatus status,
                                                        const VxStatement* last);
    // What the handler answers for the status that its statements left.
    VxExecStatus statusOfRun(VxExecStatus status, const VxStatement* last) const;
    const VxCallFrame::Additions* currentAdditions() const
    {
        return m_currentFrame ? m_currentFrame->additions() : nullptr;
    }

    VxScriptHandlerList& m_list;
    VxOwnedName m_name;
    VxStatementList m_statements;
    std::vector<Parameter> m_parameters;
    std::vector<VxLocalDeclaration> m_locals;
    std::vector<VxNamedValue> m_constants;
    std::vector<VxVariable*> m_globals;
    std::unique_ptr<VxVariableReference> m_it;
    VxCallFrame* m_currentFrame = nullptr;
    uint32_t m_requiredArguments = 0;      // Up to the last parameter that is taken by reference.
    std::vector<VxSlotStart> m_slotStarts; // The parameters, then the locals, which a frame holds at least.
    uint32_t m_parameterCount = 0;         // The sizes of m_parameters and m_slotStarts, which a call reads.
    uint32_t m_slotCount = 0;
    const VxEarlyReturn* m_earlyReturn = nullptr; // The first statement's, which a direct call may decide itself,
    std::vector<const VxEarlyReturn*> m_laterEarlyReturns; // and those of the statements after it.
    std::span<const VxStatementPtr> m_pastEarlyReturn; // The statements after them, where a run begins when all fail.
    // Of a function whose statements from `m_answeredFrom` on only return arithmetic or a comparison over its locals
    // (past declarations): that value as a program, which a direct call that begins its run there runs on the frame
    // in place of the statements. Where the program stops, the statements run.
    std::unique_ptr<const VxNumberProgram> m_answer;
    const VxStatementPtr* m_answeredFrom = nullptr;
    VxSlotPool m_slotPool; // For the runs that bind values alone; ends before the starts.
    uint32_t m_firstLine = 0;
    uint32_t m_endLine = 0;
    uint32_t m_loopHeadCount = 0;
    VxHandlerKind m_kind;
    bool m_isPrivate;
    bool m_skipsKeyArgument = false; // A property handler that names no key.
    bool m_canPass = false;
};
