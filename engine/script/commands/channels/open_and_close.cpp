// open and close, for files, drivers, processes, sockets, the print job and stacks; and secure socket.

#include "engine/exec/context.h"
#include "engine/exec/files/processes.h"
#include "engine/exec/files/streams.h"
#include "engine/exec/interface/navigation/navigation.h"
#include "engine/exec/network/sockets.h"
#include "engine/exec/printing.h"
#include "engine/exec/strings/conversions.h"
#include "engine/objects/stack/stack.h"
#include "engine/script/chunk.h"
#include "engine/script/commands/channels/parsing.h"
#include "engine/script/commands/shared_errors.h"
#include "foundation/name.h"
#include "foundation/string.h"

namespace VxParseErrors {
constexpr VxParseError CloseObject{50};
constexpr VxParseError CloseName{51};
constexpr VxParseError CloseNothing{52};
constexpr VxParseError OpenBadMode{260};
constexpr VxParseError OpenName{261};
constexpr VxParseError OpenStack{262};
constexpr VxParseError OpenNoMode{263};
constexpr VxParseError OpenNothing{264};
constexpr VxParseError OpenPrintingNoDestination{483};
constexpr VxParseError OpenPrintingPath{484};
constexpr VxParseError OpenPrintingOptions{485};
constexpr VxParseError SecureWithoutSocket{539};
constexpr VxParseError SecureName{540};
constexpr VxParseError SecureWithoutVerification{541};
constexpr VxParseError OpenEncoding{546};
constexpr VxParseError OpenBinaryWithEncoding{547};
constexpr VxParseError SecureHost{548};
constexpr VxParseError SecureWithoutHost{549};
constexpr VxParseError OpenHost{550};
constexpr VxParseError OpenWithoutHost{551};
} // namespace VxParseErrors

namespace VxExecErrors {
constexpr VxExecError CloseName{107};
constexpr VxExecError CloseNotAStack{108};
constexpr VxExecError OpenPrintingOptions{707};
constexpr VxExecError SecureName{805};
constexpr VxExecError SecureHost{808};
constexpr VxExecError OpenHost{809};
constexpr VxExecError OpenUnknownEncoding{842};
constexpr VxExecError OpenUnsupportedEncoding{843};
} // namespace VxExecErrors

namespace {

// [with verification [for host HOST]] [without verification]
struct Verification {
    bool parse(VxScriptReader& reader, VxParseError noVerification, VxParseError noHost, VxParseError badHost)
    {
        if (reader.accept(VxRepeatWord::With)) {
            if (!reader.require(VxSecureWord::Verification, noVerification))
                return false;
            if (reader.accept(VxRepeatWord::For) &&
                (!reader.require(VxOptionWord::Host, noHost) || !reader.requireExpression(host, badHost)))
                return false;
        }
        isOn = !reader.accept(VxSyntaxWord::Without);
        return isOn || reader.require(VxSecureWord::Verification, noVerification);
    }

    bool isOn = true;
    VxExpressionPtr host;
};

std::optional<VxFileEncoding> fileEncodingOf(VxStringEncoding encoding)
{
    switch (encoding) {
    case VxStringEncoding::Native: return VxFileEncoding::Native;
    case VxStringEncoding::Utf8: return VxFileEncoding::Utf8;
    case VxStringEncoding::Utf16: return VxFileEncoding::Utf16;
    case VxStringEncoding::Utf16LittleEndian: return VxFileEncoding::Utf16LittleEndian;
    case VxStringEncoding::Utf16BigEndian: return VxFileEncoding::Utf16BigEndian;
    case VxStringEncoding::Utf32: return VxFileEncoding::Utf32;
    case VxStringEncoding::Utf32LittleEndian: return VxFileEncoding::Utf32LittleEndian;
    case VxStringEncoding::Utf32BigEndian: return VxFileEncoding::Utf32BigEndian;
    default: return std::nullopt;
    }
}

class VxOpen final : public VxStatement {
public:
    VxParseStatus parse(VxScriptReader& reader) override
    {
        initPosition(reader);
        m_isSecure = reader.accept(VxSocketWord::Secure);
        m_isDatagram = !m_isSecure && reader.accept(VxSocketWord::Datagram);
        m_isElevated = !m_isSecure && !m_isDatagram && reader.accept(VxOptionWord::Elevated);
        if (reader.atEndOfLine())
            return reader.fail(VxParseErrors::OpenNothing);

        m_kind = reader.acceptAny<VxFileWord>();
        if (!m_kind)
            return parseStack(reader) ? VxParseStatus::Normal : reader.fail(VxParseErrors::OpenStack);
        const bool hasTo = reader.accept(VxPreposition::To);
        return VxParseStatusOf(m_kind == VxFileWord::Printing ? parsePrinting(reader, hasTo) : parseChannel(reader));
    }

    void exec(VxExecutionContext& context) override
    {
        if (m_go)
            return m_go->exec(context);
        context.setTheResultToEmpty();
        if (m_kind == VxFileWord::Printing)
            return openPrinting(context);

        VxOwnedName name;
        VxFileEncoding encoding;
        if (!context.evalExprAsName(*m_name, VxExecErrors::OpenOperand, name) || !evalEncoding(context, encoding))
            return;
        switch (m_kind.value()) { // Absent only for a stack, gone to above.
        case VxFileWord::File: return VxFilesExecOpenFile(context, name, m_mode, encoding);
        case VxFileWord::Driver: return VxFilesExecOpenDriver(context, name, m_mode, encoding);
        case VxFileWord::Process: return VxFilesExecOpenProcess(context, name, m_mode, encoding, m_isElevated);
        case VxFileWord::Socket: return openSocket(context, name);
        case VxFileWord::Folder:
        case VxFileWord::Printing:
        case VxFileWord::StandardError:
        case VxFileWord::StandardInput:
        case VxFileWord::StandardOutput: return;
        }
    }

    // An encoding that is not written is nil; the binary form is in the mode.
    void compile(VxSyntaxFactory& factory) const override
    {
        if (m_go)
            return m_go->compile(factory);
        if (m_kind == VxFileWord::Printing)
            return compilePrinting(factory);
        const VxSyntaxOperand mode = VxSyntaxInt(static_cast<int64_t>(m_mode));
        const VxSyntaxOperand callback(m_callback);
        switch (m_kind.value()) {
        case VxFileWord::File: return compileCall<&VxFilesExecOpenFile>(factory, {m_name, mode, m_encoding});
        case VxFileWord::Driver: return compileCall<&VxFilesExecOpenDriver>(factory, {m_name, mode, m_encoding});
        case VxFileWord::Process:
            return compileCall<&VxFilesExecOpenProcess>(factory,
                                                        {m_name, mode, m_encoding, VxSyntaxBool(m_isElevated)});
        case VxFileWord::Socket:
            if (m_isDatagram)
                return compileCall<&VxNetworkExecOpenDatagramSocket>(factory, {m_name, callback});
            if (m_isSecure)
                return compileCall<&VxNetworkExecOpenSecureSocket>(
                    factory, {m_name, callback, m_verification.host, VxSyntaxBool(m_verification.isOn)});
            return compileCall<&VxNetworkExecOpenSocket>(factory, {m_name, callback});
        case VxFileWord::Folder:
        case VxFileWord::Printing:
        case VxFileWord::StandardError:
        case VxFileWord::StandardInput:
        case VxFileWord::StandardOutput: return VxStatement::compile(factory);
        }
    }

private:
    bool parseStack(VxScriptReader& reader)
    {
        const VxErrorLock lock;
        m_go = VxSyntaxCreateStatement(VxStatementId::Go);
        return m_go->parse(reader) == VxParseStatus::Normal;
    }

    bool parsePrinting(VxScriptReader& reader, bool hasDestination)
    {
        using namespace VxParseErrors;
        if (!hasDestination) {
            m_withDialog = reader.accept(VxRepeatWord::With) && reader.accept(VxLockWord::ErrorDialogs);
            m_asSheet = m_withDialog && reader.accept(VxPreposition::As) && reader.accept(VxDialogKind::Sheet);
            return true;
        }
        if (!reader.nextToken())
            return VxRefuse(reader, OpenPrintingNoDestination);
        m_destination = VxRetained(reader.getToken());
        return reader.requireExpression(m_name, OpenPrintingPath) &&
               (!reader.accept(VxRepeatWord::With) || !reader.accept(VxOptionWord::Options) ||
                reader.requireExpression(m_options, OpenPrintingOptions));
    }

    bool parseChannel(VxScriptReader& reader)
    {
        using namespace VxParseErrors;
        if (!reader.requireExpression(m_name, OpenName) || (reader.accept(VxRepeatWord::For) && !parseMode(reader)))
            return false;
        const bool hasCallback = reader.tentative(
            [&] { return reader.accept(VxRepeatWord::With) && !reader.comesNext(VxSecureWord::Verification); });
        if (hasCallback) {
            reader.accept(VxOptionWord::Filler);
            if (!reader.requireExpression(m_callback, SocketClause))
                return false;
        }
        return m_verification.parse(reader, SocketClause, OpenWithoutHost, OpenHost);
    }

    // [ENCODING] [text | binary] MODE
    bool parseMode(VxScriptReader& reader)
    {
        using namespace VxParseErrors;
        if (reader.atEndOfLine())
            return VxRefuse(reader, OpenNoMode);
        std::optional<VxOpenModeWord> word = reader.acceptAny<VxOpenModeWord>();
        if (!word) {
            if (!reader.requireExpression(m_encoding, OpenEncoding, VxExpressionForm::Factor))
                return false;
            word = reader.acceptAny<VxOpenModeWord>();
        }
        m_isBinary = word == VxOpenModeWord::Binary;
        if (m_isBinary && m_encoding)
            return VxRefuse(reader, OpenBinaryWithEncoding);
        if (m_isBinary || word == VxOpenModeWord::Text) {
            if (reader.atEndOfLine())
                return VxRefuse(reader, OpenNoMode);
            word = reader.acceptAny<VxOpenModeWord>();
        }
        if (!word)
            return VxRefuse(reader, OpenBadMode);
        m_mode = *word >= VxOpenModeWord::Text ? VxOpenMode::Neither : static_cast<VxOpenMode>(*word);
        return true;
    }

    bool evalEncoding(VxExecutionContext& context, VxFileEncoding& encoding) const
    {
        encoding = m_isBinary ? VxFileEncoding::Binary : VxFileEncoding::Unspecified;
        VxOwnedString name;
        if (!m_encoding || !context.evalExprAsString(*m_encoding, VxExecErrors::OpenUnknownEncoding, name))
            return !m_encoding;

        if (VxStringIsEqualToCString(name, "binary", VxStringOptions::Caseless))
            encoding = VxFileEncoding::Binary;
        else if (VxStringEncoding known; !VxStringsLookupEncoding(name, known))
            context.throwError(VxExecErrors::OpenUnknownEncoding);
        else if (const std::optional<VxFileEncoding> supported = fileEncodingOf(known))
            encoding = *supported;
        else
            context.throwError(VxExecErrors::OpenUnsupportedEncoding);
        return !context.hasError();
    }

    void openSocket(VxExecutionContext& context, VxNameRef name) const
    {
        VxOwnedName callback, host;
        if (!context.evalOptionalExprAsName(m_callback.get(), nullptr, VxExecErrors::OpenCallback, callback) ||
            !context.evalOptionalExprAsName(m_verification.host.get(), kVxEmptyName, VxExecErrors::OpenHost, host))
            return;
        if (m_isDatagram)
            VxNetworkExecOpenDatagramSocket(context, name, callback);
        else if (m_isSecure)
            VxNetworkExecOpenSecureSocket(context, name, callback, host, m_verification.isOn);
        else
            VxNetworkExecOpenSocket(context, name, callback);
    }

    void openPrinting(VxExecutionContext& context) const
    {
        VxOwnedString path;
        VxOwnedArray options;
        if (m_withDialog)
            VxPrintingExecOpenPrintingWithDialog(context, m_asSheet);
        else if (!m_destination)
            VxPrintingExecOpenPrinting(context);
        else if (context.evalExprAsString(*m_name, VxExecErrors::OpenOperand, path) &&
                 context.evalOptionalExprAsArray(m_options.get(), nullptr, VxExecErrors::OpenPrintingOptions, options))
            VxPrintingExecOpenPrintingToDestination(context, m_destination, path, options);
    }

    void compilePrinting(VxSyntaxFactory& factory) const
    {
        if (m_withDialog)
            compileCall<&VxPrintingExecOpenPrintingWithDialog>(factory, {VxSyntaxBool(m_asSheet)});
        else if (!m_destination)
            compileCall<&VxPrintingExecOpenPrinting>(factory, {});
        else
            compileCall<&VxPrintingExecOpenPrintingToDestination>(factory,
                                                                  {VxSyntaxValue(m_destination), m_name, m_options});
    }

    std::optional<VxFileWord> m_kind; // Absent for a stack, which is gone to.
    VxStatementPtr m_go;
    VxExpressionPtr m_name;
    VxExpressionPtr m_encoding;
    VxExpressionPtr m_callback;
    VxExpressionPtr m_options;
    VxOwnedString m_destination;
    Verification m_verification;
    VxOpenMode m_mode = VxOpenMode::Update;
    bool m_isBinary = false;
    bool m_isSecure = false;
    bool m_isDatagram = false;
    bool m_isElevated = false;
    bool m_withDialog = false;
    bool m_asSheet = false;
};

class VxClose final : public VxStatement {
public:
    VxParseStatus parse(VxScriptReader& reader) override
    {
        initPosition(reader);
        if (reader.atEndOfLine())
            return reader.fail(VxParseErrors::CloseNothing);
        m_kind = reader.acceptAny<VxFileWord>();
        if (m_kind)
            return VxParseStatusOf(m_kind == VxFileWord::Printing ||
                                   reader.requireExpression(m_name, VxParseErrors::CloseName));
        if (!reader.acceptAny<VxVisualWord>())
            return VxParseStatusOf(VxRequireChunk(reader, m_stack, VxParseErrors::CloseObject));
        reader.accept(VxShowWord::Window); // As in "close card window".
        return VxParseStatus::Normal;
    }

    void exec(VxExecutionContext& context) override
    {
        if (!m_kind)
            return closeStack(context);
        VxOwnedName name;
        if (!context.evalOptionalExprAsName(m_name.get(), nullptr, VxExecErrors::CloseName, name))
            return;
        switch (*m_kind) {
        case VxFileWord::File:
        case VxFileWord::Driver: return VxFilesExecCloseFile(context, name);
        case VxFileWord::Process: return VxFilesExecCloseProcess(context, name);
        case VxFileWord::Socket: return VxNetworkExecCloseSocket(context, name);
        case VxFileWord::Printing: return VxPrintingExecClosePrinting(context);
        case VxFileWord::Folder:
        case VxFileWord::StandardError:
        case VxFileWord::StandardInput:
        case VxFileWord::StandardOutput: return;
        }
    }

    void compile(VxSyntaxFactory& factory) const override
    {
        if (!m_kind && !m_stack)
            return compileCall<&VxInterfaceExecCloseDefaultStack>(factory, {});
        if (!m_kind)
            return compileCall<&VxInterfaceExecCloseStack>(factory, {m_stack});
        switch (*m_kind) {
        case VxFileWord::File:
        case VxFileWord::Driver: return compileCall<&VxFilesExecCloseFile>(factory, {m_name});
        case VxFileWord::Process: return compileCall<&VxFilesExecCloseProcess>(factory, {m_name});
        case VxFileWord::Socket: return compileCall<&VxNetworkExecCloseSocket>(factory, {m_name});
        case VxFileWord::Printing: return compileCall<&VxPrintingExecClosePrinting>(factory, {});
        case VxFileWord::Folder:
        case VxFileWord::StandardError:
        case VxFileWord::StandardInput:
        case VxFileWord::StandardOutput: return VxStatement::compile(factory);
        }
    }

private:
    void closeStack(VxExecutionContext& context) const
    {
        if (!m_stack)
            VxInterfaceExecCloseDefaultStack(context);
        else if (VxObjectPart stack;
                 VxResolveAs(context, *m_stack, {VxObjectType::Stack}, VxExecErrors::CloseNotAStack, stack))
            VxInterfaceExecCloseStack(context, static_cast<VxStack&>(*stack.object));
    }

    std::optional<VxFileWord> m_kind;
    VxExpressionPtr m_name;
    std::unique_ptr<VxChunk> m_stack;
};

class VxSecure final : public VxStatement {
public:
    VxParseStatus parse(VxScriptReader& reader) override
    {
        using namespace VxParseErrors;
        initPosition(reader);
        return VxParseStatusOf(reader.require(VxFileWord::Socket, SecureWithoutSocket) &&
                               reader.requireExpression(m_name, SecureName) &&
                               m_verification.parse(reader, SecureWithoutVerification, SecureWithoutHost, SecureHost));
    }

    void exec(VxExecutionContext& context) override
    {
        VxOwnedName name, host;
        if (context.evalExprAsName(*m_name, VxExecErrors::SecureName, name) &&
            context.evalOptionalExprAsName(m_verification.host.get(), kVxEmptyName, VxExecErrors::SecureHost, host))
            VxSecurityExecSecureSocket(context, name, m_verification.isOn, host);
    }

    void compile(VxSyntaxFactory& factory) const override
    {
        compileCall<&VxSecurityExecSecureSocket>(factory,
                                                 {m_name, VxSyntaxBool(m_verification.isOn), m_verification.host});
    }

private:
    VxExpressionPtr m_name;
    Verification m_verification;
};

const VxCommandTable kCommands{
    command<VxOpen>(VxStatementId::Open),
    command<VxClose>(VxStatementId::Close),
    command<VxSecure>(VxStatementId::Secure),
};

} // namespace
