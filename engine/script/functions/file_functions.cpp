// The functions on files, folders, processes, resources and the registry.

#include "engine/exec/files/file_system.h"
#include "engine/exec/files/processes.h"
#include "engine/exec/files/resources.h"
#include "engine/exec/files/streams.h"
#include "engine/exec/multimedia.h"
#include "engine/exec/variables/container.h"
#include "engine/script/chunks/adjective_forms.h"
#include "engine/script/commands/shared_errors.h"
#include "engine/script/functions/function_table.h"
#include "engine/script/script_reader.h"
#include "engine/system/services.h"
#include "foundation/string.h"

namespace VxParseErrors {
// Also given for "the mciSendString", since that function is accepted only without "the".
constexpr VxParseError MciSendStringArguments{240};
constexpr VxParseError QueryRegistryArguments{303};
} // namespace VxParseErrors

namespace VxExecErrors {
constexpr VxExecError MciSendStringOperand{307};
constexpr VxExecError QueryRegistryKey{468};
constexpr VxExecError QueryRegistryTypeContainer{677};
} // namespace VxExecErrors

namespace {

// queryRegistry(KEY [, container for the type])
class VxQueryRegistryFunction final : public VxFunction {
public:
    // The second parameter is optional, and m_type stays null without it. It is read as an
    // ordinary expression here; whether it is a container is found out only in eval.
    VxParseStatus parse(VxScriptReader& reader, bool afterThe) override
    {
        return getOneOrTwoParams(reader, m_key, m_type, afterThe) ? VxParseStatus::Normal
                                                                  : reader.fail(VxParseErrors::QueryRegistryArguments);
    }

    // The order matters: the key is evaluated first, then the container is resolved, and only then
    // is the registry queried. A bad key or container therefore ends the call before any query is
    // made.
    void eval(VxExecutionContext& context, VxExecValue& result) override
    {
        VxOwnedString key, value;
        VxContainer type;
        if (!context.evalExprAsString(*m_key, VxExecErrors::QueryRegistryKey, key))
            return;
        // An expression that parsed but does not name a container is refused here.
        if (m_type && !m_type->evalContainer(context, type))
            return context.throwError(VxExecErrors::QueryRegistryTypeContainer);
        VxFilesEvalQueryRegistry(context, key, value);
        // The container is written only if the query left no error, so a failed query does not
        // change the script's variable. A failure to write is itself raised as an error.
        if (m_type && !context.hasError() && !type.set(context, kVxEmptyString))
            context.setError();
        result.set(std::move(value));
    }

    uint32_t compile(VxSyntaxFactory& factory) const override
    {
        return compileWithMethod<&VxFilesEvalQueryRegistry>(factory, {m_key});
    }

private:
    VxExpressionPtr m_key;
    // Null when the script gave only a key.
    VxExpressionPtr m_type;
};

// This host has no media control strings.
class VxMciSendStringFunction final : public VxFunction {
public:
    VxParseStatus parse(VxScriptReader& reader, bool afterThe) override
    {
        // The test of afterThe comes first, so after "the" the function fails without reading a
        // parameter.
        return !afterThe && getParam(reader, m_command, false) ? VxParseStatus::Normal
                                                               : reader.fail(VxParseErrors::MciSendStringArguments);
    }

    // Evaluates the command to a string and passes it on. The reply becomes the result only when
    // the call left no error; otherwise the result stays as it was.
    void eval(VxExecutionContext& context, VxExecValue& result) override
    {
        VxOwnedString command, reply;
        if (!context.evalExprAsString(*m_command, VxExecErrors::MciSendStringOperand, command))
            return;
        VxMultimediaEvalMCISendString(context, command, reply);
        if (!context.hasError())
            result.set(std::move(reply));
    }

    uint32_t compile(VxSyntaxFactory& factory) const override
    {
        return compileWithMethod<&VxMultimediaEvalMCISendString>(factory, {m_command});
    }

private:
    VxExpressionPtr m_command;
};

// "detailed" is another word for "long".
template<bool FilesNotFolders>
void evalListing(VxExecutionContext& context, VxAdjectives adjectives, VxExecValue& result)
{
    // Compares the whole adjective code with Long, so only that adjective asks for the detailed
    // listing; any other code gives the plain one. FilesNotFolders is passed on to choose between
    // files and folders.
    VxOwnedString lines;
    VxFilesEvalListing(context, FilesNotFolders, adjectives.code == static_cast<uint32_t>(VxDateFormatWord::Long),
                       lines);
    result.set(std::move(lines));
}

using enum VxFunctionId;
using namespace VxParseErrors;
using namespace VxExecErrors;

// One evaluator serves both words: the template argument is true for files and false for folders.
const VxAdjectiveFormTable kForms{{Files, evalListing<true>}, {Folders, evalListing<false>}};

// Files and Folders have no row here, since they are evaluated through kForms, where the
// adjectives are known.
constexpr VxFunctionRow kFunctionRows[] = {
    functionClass<VxQueryRegistryFunction>(QueryRegistry),
    functionClass<VxMciSendStringFunction>(MciSendString),
};

} // namespace

VX_FUNCTION_HOME_ROWS(File, kFunctionRows);
