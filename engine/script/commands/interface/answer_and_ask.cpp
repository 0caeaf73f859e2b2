// answer color [with COLOR] [titled TITLE] [as sheet]
// answer { file | files } PROMPT [with PATH] [with filter FILTER | with type T {or type T} | of type FILTER] ...
// answer { folder | directory } PROMPT [with PATH] ...
// answer { printer | page setup | effect | record } ...
// answer [KIND] PROMPT [with BUTTON {or BUTTON}] [titled TITLE] [as sheet]
// ask password [clear] PROMPT [with [hint] DEFAULT] ...
// ask file PROMPT [with PATH] [with filter FILTER | with type T {or type T}] ...
// ask [KIND] PROMPT [with [hint] DEFAULT] [titled TITLE] [as sheet]

#include "engine/core/exec_errors.h"
#include "engine/exec/interface/dialogs.h"
#include "engine/exec/multimedia.h"
#include "engine/exec/printing.h"
#include "engine/script/commands/interface/clauses.h"
#include "engine/system/files.h"
#include "foundation/string.h"

namespace VxParseErrors {
// Shows the dialogs that the answer and ask statements name and passes them their prompt, default,
// choices and title. Parse first settles the kind of dialog, which then decides the clauses that
// may follow, and leaves the operands in members of a shared base class. Exec evaluates the title
// first and then the operands of that kind, and a failure at any point means that no dialog is
// opened. Compile chooses among the same routines from the same members, so the two must be
// changed together.
constexpr VxParseError AnswerPageSetup{11};
constexpr VxParseError AnswerClause{12};
constexpr VxParseError DialogTitle{13};
constexpr VxParseError AskPrompt{19};
constexpr VxParseError AskClause{20};
} // namespace VxParseErrors

namespace VxExecErrors {
// Shared by the file and folder operands and by the initial colour of "answer color"; the title
// has a code of its own.
constexpr VxExecError DialogFileOperand{20};
constexpr VxExecError AnswerNotifyOperand{21};
constexpr VxExecError DialogTitle{22};
constexpr VxExecError AskOperand{29};
} // namespace VxExecErrors

namespace {

using Kind = VxDialogKind;

// The clauses that every dialog may end with, and the file clauses that "answer" and "ask" share.
class VxDialogStatement : public VxStatement {
protected:
    // The order is fixed: the title comes before "as sheet". After "as sheet" a "titled" is no
    // longer looked for and stays unread.
    bool parseEnding(VxScriptReader& reader)
    {
        if (reader.accept(VxDialogKind::Titled) && !reader.requireExpression(m_title, VxParseErrors::DialogTitle))
            return false;
        if (reader.accept(VxPreposition::As)) {
            if (!reader.require(VxDialogKind::Sheet, VxParseErrors::AnswerClause))
                return false;
            m_asSheet = true;
        }
        return true;
    }

    // Fills m_prompt and, if written, m_default and one of m_filter and m_types, but not both of
    // the last two. For "P with D with type A or type B" it stores P, then D, and then A and B in
    // m_types.
    bool parseFileClauses(VxScriptReader& reader, VxParseError promptError, VxParseError clauseError, bool allowsOfType)
    {
        if (!reader.requireExpression(m_prompt, promptError))
            return false;
        bool sawWith = false;
        if (reader.accept(VxRepeatWord::With)) {
            sawWith = true;
            // A "with" can introduce the path or the filter clause. Looking ahead without
            // consuming keeps "with filter F" from being read as a path expression that begins
            // with "filter".
            if (!reader.comesNext(VxStatementId::Filter) && !reader.comesNext(VxStatementId::Type)) {
                if (!reader.requireExpression(m_default, clauseError))
                    return false;
                // The flag now stands for a second "with". If there is none, as in "P with D", the
                // filter block is skipped; if there is one, a filter or a type must follow.
                sawWith = reader.accept(VxRepeatWord::With);
            }
        }
        if (sawWith) {
            if (reader.accept(VxStatementId::Filter))
                return reader.requireExpression(m_filter, clauseError);
            if (!reader.require(VxStatementId::Type, clauseError))
                return false;
            do {
                VxExpressionPtr type;
                // Limited to a factor, because the "or" behind a type has to be left for
                // continuesTypes.
                if (!reader.requireExpression(type, clauseError, VxExpressionForm::Factor))
                    return false;
                // When the loop repeats, continuesTypes has already consumed both "or" and "type",
                // so the next expression can be read directly.
                m_types.push_back(std::move(type));
            } while (continuesTypes(reader));
            return true;
        }
        // The older-looking wording "of type F" stores into m_filter, not m_types, so exec and
        // compile treat it exactly like "with filter F". Only VxAnswer allows it.
        if (allowsOfType && reader.accept(VxTokenType::Of))
            return reader.require(VxStatementId::Type, clauseError) && reader.requireExpression(m_filter, clauseError);
        return true;
    }

    // Each "or" must go on with "type" or "types"; anything else is put back and ends the list.
    static bool continuesTypes(VxScriptReader& reader)
    {
        return reader.tentative([&] {
            return reader.acceptWord("or") &&
                   (reader.accept(VxStatementId::Type) || reader.accept(VxDialogKind::Types));
        });
    }

    // The fallback is used when no title was written: VxAnswer passes an empty string and VxAsk a
    // null one.
    bool evalTitle(VxExecutionContext& context, VxStringRef fallback, VxOwnedString& title) const
    {
        return context.evalOptionalExprAsString(m_title.get(), fallback, VxExecErrors::DialogTitle, title);
    }

    // A path with a slash starts in that resolved place; a bare name is offered as the file's name.
    static bool resolveDefault(VxExecutionContext& context, VxOwnedString& path)
    {
        uint32_t slash = 0;
        // A missing path is not an error and stays null. For a written one only the presence of a
        // slash counts: "photo.png" is left alone, "pictures/photo.png" is resolved.
        if (!path || !VxStringFirstIndexOfChar(path, '/', 0, VxStringOptions::Exact, slash))
            return true;
        VxOwnedString resolved;
        if (!VxSystemResolvePath(path, resolved)) {
            context.throwError(VxExecErrors::OutOfMemory); // The code that a failed resolution has always given.
            return false;
        }
        path = std::move(resolved);
        return true;
    }

    // The path and the filter have a null fallback when their clauses are absent, while the
    // fallback for the prompt is chosen by the caller. The types keep the order in which they were
    // written.
    struct FileOperands {
        VxOwnedString prompt, path, filter;
        std::vector<VxOwnedString> types;
    };

    // On false the operands can be partly filled and must not be used. The default path is
    // resolved only once all three single operands have been evaluated, and the types come last.
    bool evalFileOperands(VxExecutionContext& context, VxStringRef promptFallback, FileOperands& operands) const
    {
        constexpr VxExecError code = VxExecErrors::DialogFileOperand;
        if (!context.evalOptionalExprAsString(m_prompt.get(), promptFallback, code, operands.prompt) ||
            !context.evalOptionalExprAsString(m_default.get(), nullptr, code, operands.path) ||
            !context.evalOptionalExprAsString(m_filter.get(), nullptr, code, operands.filter) ||
            !resolveDefault(context, operands.path))
            return false;
        for (const VxExpressionPtr& type : m_types) {
            VxOwnedString text;
            if (!context.evalExprAsString(*type, code, text))
                return false;
            operands.types.push_back(std::move(text));
        }
        return true;
    }

    Kind m_kind = Kind::Plain;
    VxExpressionPtr m_title;
    VxExpressionPtr m_prompt;
    VxExpressionPtr m_default; // The colour, the path or the default answer.
    VxExpressionPtr m_filter;
    // Holds file types for the file dialogs, but the button labels for a notify; m_kind tells
    // which.
    std::vector<VxExpressionPtr> m_types;
    bool m_asSheet = false;
};

class VxAnswer final : public VxDialogStatement {
public:
    VxParseStatus parse(VxScriptReader& reader) override
    {
        initPosition(reader);
        // Must come before the general test, which could otherwise take "page" as a kind by itself
        // and leave "setup" unread.
        if (reader.accept(VxDialogKind::Page)) {
            if (!reader.require(VxDialogKind::Setup, VxParseErrors::AnswerPageSetup))
                return VxParseStatus::Error;
            m_kind = Kind::PageSetup;
        } else if (const std::optional<VxDialogKind> word = reader.acceptAny<VxDialogKind>()) {
            m_kind = *word;
            // Words that are options rather than kinds give a plain notify.
            if (m_kind == Kind::Sheet || m_kind == Kind::Types || m_kind == Kind::Setup || m_kind == Kind::Hint)
                m_kind = Kind::Plain;
        }
        if (!parseKind(reader))
            return VxParseStatus::Error;
        // The title and sheet clauses are read for every kind, including those such as Effect
        // whose routine takes neither.
        return VxParsedIf(parseEnding(reader));
    }

    void exec(VxExecutionContext& context) override
    {
        VxOwnedString title;
        // The title is evaluated for every kind, so an error in it stops even a dialog that does
        // not show one.
        if (!evalTitle(context, kVxEmptyString, title))
            return;
        // There is no default case: a kind added to the enumeration needs a case here, in compile
        // and in parseKind, or exec would open nothing for it.
        switch (m_kind) {
        case Kind::Color: return answerColor(context, title);
        case Kind::File:
        case Kind::Files: return answerFile(context, title);
        case Kind::Folder: return answerFolder(context, title);
        case Kind::Printer: return VxPrintingExecAnswerPrinter(context, m_asSheet);
        case Kind::PageSetup: return VxPrintingExecAnswerPageSetup(context, m_asSheet);
        case Kind::Effect: return VxMultimediaExecAnswerEffect(context);
        case Kind::Record: return VxMultimediaExecAnswerRecord(context);
        case Kind::Plain:
        case Kind::Clear:
        case Kind::Error:
        case Kind::Information:
        case Kind::Password:
        case Kind::Program:
        case Kind::Question:
        case Kind::Titled:
        case Kind::Warning:
        case Kind::Sheet:
        case Kind::Types:
        case Kind::Page:
        case Kind::Setup:
        case Kind::Hint: return answerNotify(context, title);
        }
    }

    void compile(VxSyntaxFactory& factory) const override
    {
        const VxSyntaxOperand sheet = VxSyntaxBool(m_asSheet);
        // File and Files share their routines and differ only in this flag.
        const VxSyntaxOperand several = VxSyntaxBool(m_kind == Kind::Files);
        switch (m_kind) {
        case Kind::Color: return compileCall<&VxDialogExecAnswerColor>(factory, {m_default, m_title, sheet});
        case Kind::File:
        case Kind::Files:
            // The presence of types picks the routine. A filter operand that was not written is
            // passed on as it is; exec replaces it with an empty string.
            if (!m_types.empty())
                return compileCall<&VxDialogExecAnswerFileWithTypes>(
                    factory, {several, m_prompt, m_default, m_types, m_title, sheet});
            return compileCall<&VxDialogExecAnswerFileWithFilter>(
                factory, {several, m_prompt, m_default, m_filter, m_title, sheet});
        case Kind::Folder:
            return compileCall<&VxDialogExecAnswerFolder>(factory,
                                                          {VxSyntaxBool(false), m_prompt, m_default, m_title, sheet});
        case Kind::Printer: return compileCall<&VxPrintingExecAnswerPrinter>(factory, {sheet});
        case Kind::PageSetup: return compileCall<&VxPrintingExecAnswerPageSetup>(factory, {sheet});
        case Kind::Effect: return compileCall<&VxMultimediaExecAnswerEffect>(factory, {});
        case Kind::Record: return compileCall<&VxMultimediaExecAnswerRecord>(factory, {});
        case Kind::Plain:
        case Kind::Clear:
        case Kind::Error:
        case Kind::Information:
        case Kind::Password:
        case Kind::Program:
        case Kind::Question:
        case Kind::Titled:
        case Kind::Warning:
        case Kind::Sheet:
        case Kind::Types:
        case Kind::Page:
        case Kind::Setup:
        case Kind::Hint:
            // The kind travels as its number, so the enumeration's values become part of the
            // compiled call. The buttons are passed from m_types.
            return compileCall<&VxDialogExecAnswerNotify>(
                factory, {VxSyntaxInt(static_cast<int64_t>(m_kind)), m_prompt, m_types, m_title, sheet});
        }
    }

private:
    // Reads what stands between the kind and the closing clauses. The kinds that break out of the
    // switch share the notify form: a prompt and an optional list of buttons.
    bool parseKind(VxScriptReader& reader)
    {
        constexpr VxParseError error = VxParseErrors::AnswerClause;
        switch (m_kind) {
        // Both parts are optional: "answer color" is complete, but a "with" must be followed by
        // the colour.
        case Kind::Color: return !reader.accept(VxRepeatWord::With) || reader.requireExpression(m_default, error);
        case Kind::File:
        case Kind::Files: return parseFileClauses(reader, error, error, true);
        case Kind::Folder:
            // A folder has a prompt and a path but no filter or types, so it does not use
            // parseFileClauses. A second "with" is not read here.
            return reader.requireExpression(m_prompt, error) &&
                   (!reader.accept(VxRepeatWord::With) || reader.requireExpression(m_default, error));
        // No operands: "answer printer as sheet" goes straight on to parseEnding.
        case Kind::Printer:
        case Kind::PageSetup:
        case Kind::Effect:
        case Kind::Record: return true;
        case Kind::Plain:
        case Kind::Clear:
        case Kind::Error:
        case Kind::Information:
        case Kind::Password:
        case Kind::Program:
        case Kind::Question:
        case Kind::Titled:
        case Kind::Warning:
        case Kind::Sheet:
        case Kind::Types:
        case Kind::Page:
        case Kind::Setup:
        case Kind::Hint: break;
        }
        if (!reader.requireExpression(m_prompt, error))
            return false;
        if (!reader.accept(VxRepeatWord::With))
            return true;
        do {
            VxExpressionPtr button;
            // A factor leaves the joining word to the loop. "with A or B and C" gives three
            // buttons, in that order, since both words join alike.
            if (!reader.requireExpression(button, error, VxExpressionForm::Factor))
                return false;
            m_types.push_back(std::move(button));
        } while (reader.acceptWord("or") || reader.acceptWord("and"));
        return true;
    }

    void answerColor(VxExecutionContext& context, VxStringRef title) const
    {
        // Stays empty when no colour was given, so the dialog routine can tell that apart from
        // black, which a default VxColor could not.
        std::optional<VxColor> initial;
        if (m_default) {
            VxColor color{};
            if (!context.evalExprAsColor(*m_default, VxExecErrors::DialogFileOperand, color))
                return;
            initial = color;
        }
        VxDialogExecAnswerColor(context, initial, title, m_asSheet);
    }

    void answerFile(VxExecutionContext& context, VxStringRef title) const
    {
        FileOperands operands;
        if (!evalFileOperands(context, kVxEmptyString, operands))
            return;
        // Types and filter cannot both be present after parsing, so testing the types first loses
        // nothing.
        const bool several = m_kind == Kind::Files;
        if (!operands.types.empty())
            return VxDialogExecAnswerFileWithTypes(context, several, operands.prompt, operands.path, operands.types,
                                                   title, m_asSheet);
        // The routine is given an empty string in place of a null filter, so it also serves a
        // plain "answer file P".
        const VxStringRef filter = operands.filter ? VxStringRef(operands.filter) : kVxEmptyString;
        VxDialogExecAnswerFileWithFilter(context, several, operands.prompt, operands.path, filter, title, m_asSheet);
    }

    void answerFolder(VxExecutionContext& context, VxStringRef title) const
    {
        FileOperands operands;
        // The file evaluation is reused for its path handling; parseKind stores no filter or types
        // for a folder, so those parts do nothing. The false is the same constant that compile
        // passes.
        if (evalFileOperands(context, nullptr, operands))
            VxDialogExecAnswerFolder(context, false, operands.prompt, operands.path, title, m_asSheet);
    }

    void answerNotify(VxExecutionContext& context, VxStringRef title) const
    {
        constexpr VxExecError code = VxExecErrors::AnswerNotifyOperand;
        VxOwnedString prompt;
        if (!context.evalOptionalExprAsString(m_prompt.get(), nullptr, code, prompt))
            return;
        // All labels are evaluated before the dialog opens, so a failure in the last one still
        // shows nothing.
        std::vector<VxOwnedString> buttons;
        for (const VxExpressionPtr& button : m_types) {
            VxOwnedString text;
            if (!context.evalExprAsString(*button, code, text))
                return;
            buttons.push_back(std::move(text));
        }
        VxDialogExecAnswerNotify(context, m_kind, prompt, buttons, title, m_asSheet);
    }
};

class VxAsk final : public VxDialogStatement {
public:
    VxParseStatus parse(VxScriptReader& reader) override
    {
        initPosition(reader);
        if (const std::optional<VxDialogKind> word = reader.acceptAny<VxDialogKind>()) {
            m_kind = *word;
            // A dialog word that is no kind for "ask" may be the start of the prompt. For "ask
            // color" followed by more text, the word is put back, the kind becomes Question, and
            // the prompt is read from "color" on.
            if (!asksWith(m_kind)) {
                reader.backup();
                m_kind = Kind::Question;
            }
        }
        bool parsed = false;
        if (m_kind == Kind::File) {
            // The last argument is false, so "of type F" is not accepted after "ask file"; a
            // filter has to follow "with".
            parsed = parseFileClauses(reader, VxParseErrors::AskPrompt, VxParseErrors::AskClause, false);
        } else {
            // "clear" counts only straight after "password" and turns the kind into Clear. Without
            // "password" before it, asksWith rejects it and it is read as part of the prompt.
            if (m_kind == Kind::Password && reader.accept(VxDialogKind::Clear))
                m_kind = Kind::Clear;
            parsed = reader.requireExpression(m_prompt, VxParseErrors::AskPrompt) && parseDefault(reader);
        }
        // The ending is read only if the clauses before it succeeded, so the first error is the
        // one that stays.
        return VxParsedIf(parsed && parseEnding(reader));
    }

    void exec(VxExecutionContext& context) override
    {
        VxOwnedString title;
        if (!evalTitle(context, nullptr, title))
            return;
        // The file form leaves before the general operands are evaluated, because askFile
        // evaluates the same members with path handling and another error code.
        if (m_kind == Kind::File)
            return askFile(context, title);
        constexpr VxExecError code = VxExecErrors::AskOperand;
        VxOwnedString prompt, defaultAnswer;
        if (!context.evalOptionalExprAsString(m_prompt.get(), nullptr, code, prompt) ||
            !context.evalOptionalExprAsString(m_default.get(), nullptr, code, defaultAnswer))
            return;
        // Both password kinds use one routine; its flag is true for Clear and false for Password.
        if (m_kind == Kind::Password || m_kind == Kind::Clear)
            return VxDialogExecAskPassword(context, m_kind == Kind::Clear, prompt, defaultAnswer, m_hint, title,
                                           m_asSheet);
        VxDialogExecAskQuestion(context, m_kind, prompt, defaultAnswer, m_hint, title, m_asSheet);
    }

    void compile(VxSyntaxFactory& factory) const override
    {
        const VxSyntaxOperand sheet = VxSyntaxBool(m_asSheet);
        const VxSyntaxOperand hint = VxSyntaxBool(m_hint);
        // Tested in the same order as in askFile: types, then a filter, then neither. Here the
        // filter counts as present if its expression was parsed, as no value is known yet.
        if (m_kind == Kind::File && !m_types.empty())
            compileCall<&VxDialogExecAskFileWithTypes>(factory, {m_prompt, m_default, m_types, m_title, sheet});
        else if (m_kind == Kind::File && m_filter)
            compileCall<&VxDialogExecAskFileWithFilter>(factory, {m_prompt, m_default, m_filter, m_title, sheet});
        else if (m_kind == Kind::File)
            compileCall<&VxDialogExecAskFile>(factory, {m_prompt, m_default, m_title, sheet});
        else if (m_kind == Kind::Password || m_kind == Kind::Clear)
            compileCall<&VxDialogExecAskPassword>(
                factory, {VxSyntaxBool(m_kind == Kind::Clear), m_prompt, m_default, hint, m_title, sheet});
        else
            compileCall<&VxDialogExecAskQuestion>(
                factory, {VxSyntaxInt(static_cast<int64_t>(m_kind)), m_prompt, m_default, hint, m_title, sheet});
    }

private:
    // The kinds that "ask" knows; any other dialog word starts the prompt.
    static bool asksWith(Kind kind)
    {
        // Without a default case, a new kind drops to the final return and is refused until it is
        // added to the first group.
        switch (kind) {
        case Kind::Plain:
        case Kind::Error:
        case Kind::File:
        case Kind::Information:
        case Kind::Password:
        case Kind::Question:
        case Kind::Warning: return true;
        case Kind::Clear:
        case Kind::Color:
        case Kind::Effect:
        case Kind::Folder:
        case Kind::Printer:
        case Kind::Program:
        case Kind::Record:
        case Kind::Titled:
        case Kind::Sheet:
        case Kind::Files:
        case Kind::Types:
        case Kind::Page:
        case Kind::Setup:
        case Kind::PageSetup:
        case Kind::Hint: break;
        }
        return false;
    }

    bool parseDefault(VxScriptReader& reader)
    {
        // With no "with" the default stays null, and exec passes a null default answer.
        if (!reader.accept(VxRepeatWord::With))
            return true;
        // "with hint D" and "with D" store the same expression, and only this flag separates them.
        // It goes to the question and password routines, not to the file ones.
        m_hint = reader.accept(VxDialogKind::Hint);
        return reader.requireExpression(m_default, VxParseErrors::AskClause);
    }

    void askFile(VxExecutionContext& context, VxStringRef title) const
    {
        FileOperands operands;
        if (!evalFileOperands(context, nullptr, operands))
            return;
        if (!operands.types.empty())
            return VxDialogExecAskFileWithTypes(context, operands.prompt, operands.path, operands.types, title,
                                                m_asSheet);
        // Unlike answerFile, a missing filter leads to a routine without a filter parameter
        // instead of an empty string.
        if (operands.filter)
            return VxDialogExecAskFileWithFilter(context, operands.prompt, operands.path, operands.filter, title,
                                                 m_asSheet);
        VxDialogExecAskFile(context, operands.prompt, operands.path, title, m_asSheet);
    }

    // Set by parseDefault alone, so it stays false for "ask file", which does not call it.
    bool m_hint = false;
};

// The statement classes are in an unnamed namespace, so other files cannot name them; this table
// ties them to their statement ids.
const VxCommandTable kCommands{
    command<VxAnswer>(VxStatementId::Answer),
    command<VxAsk>(VxStatementId::Ask),
};

} // namespace
