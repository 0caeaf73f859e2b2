// encrypt and decrypt:
//
//     encrypt DATA using CIPHER with (key KEY | [password] PASSWORD [and salt SALT]) [and iv IV] [at COUNT bit]
//     encrypt DATA using rsa with (public | private) key KEY [and passphrase PHRASE]

#include "engine/exec/context.h"
#include "engine/exec/security/ciphers.h"
#include "engine/script/commands/channels/parsing.h"
#include "engine/script/commands/shared_errors.h"
#include "engine/script/expression.h"
#include "foundation/string.h"

namespace VxParseErrors {
constexpr VxParseError EncryptWithoutUsing{460};
constexpr VxParseError EncryptWithoutWith{461};
constexpr VxParseError EncryptWithoutBit{462};
constexpr VxParseError EncryptSource{463};
constexpr VxParseError EncryptCipher{464};
constexpr VxParseError EncryptKey{465};
constexpr VxParseError EncryptSalt{466};
constexpr VxParseError EncryptIv{467};
constexpr VxParseError EncryptBitCount{468};
constexpr VxParseError EncryptBadWord{469};
} // namespace VxParseErrors

namespace {

using namespace VxParseErrors;
using Word = VxEncryptionWord;

constexpr VxExpressionForm kFactor = VxExpressionForm::Factor;
constexpr VxExecError kOperandError = VxExecErrors::OpenOperand;

class VxEncryptOrDecrypt final : public VxStatement {
public:
    explicit VxEncryptOrDecrypt(VxCipherDirection direction) : m_direction(direction) {}

    VxParseStatus parse(VxScriptReader& reader) override
    {
        initPosition(reader);
        return VxParseStatusOf(reader.requireExpression(m_source, EncryptSource) &&
                               reader.require(Word::Using, EncryptWithoutUsing) &&
                               (reader.accept(Word::Rsa) || reader.requireExpression(m_cipher, EncryptCipher)) &&
                               reader.require(VxRepeatWord::With, EncryptWithoutWith) &&
                               (m_cipher ? parseCipherClauses(reader) : parseRsaClauses(reader)));
    }

    void exec(VxExecutionContext& context) override
    {
        context.setTheResultToEmpty();
        if (m_cipher)
            runCipher(context);
        else
            runRsa(context);
    }

    // The block cipher's options are the cipher, the secret, whether it is a password, the bit count, salt and iv.
    void compile(VxSyntaxFactory& factory) const override
    {
        const VxSyntaxOperand direction = VxSyntaxUint(m_direction);
        if (!m_cipher)
            return compileCall<&VxSecurityExecRsa>(
                factory, {direction, m_source, VxSyntaxBool(m_isPublicKey), m_secret, m_passphrase});
        compileCall<&VxSecurityExecBlockCipher>(
            factory, {direction, m_source,
                      VxSyntaxListOf({VxSyntaxOperand(m_cipher), VxSyntaxOperand(m_secret), VxSyntaxBool(m_isPassword),
                                      m_bitCount ? VxSyntaxOperand(m_bitCount) : VxSyntaxUint(0),
                                      VxSyntaxOperand(m_salt), VxSyntaxOperand(m_iv)})});
    }

private:
    bool parseRsaClauses(VxScriptReader& reader)
    {
        m_isPublicKey = reader.accept(Word::Public);
        return (m_isPublicKey || reader.require(Word::Private, EncryptBadWord)) &&
               reader.require(Word::Key, EncryptBadWord) && reader.requireExpression(m_secret, EncryptKey, kFactor) &&
               (!reader.accept(VxOperatorId::And) || (reader.require(Word::Passphrase, EncryptBadWord) &&
                                                      reader.requireExpression(m_passphrase, EncryptKey, kFactor)));
    }

    bool parseCipherClauses(VxScriptReader& reader)
    {
        m_isPassword = !reader.accept(Word::Key);
        if (m_isPassword)
            reader.accept(Word::Password);
        if (!reader.requireExpression(m_secret, EncryptKey, kFactor))
            return false;

        bool hasMore = reader.accept(VxOperatorId::And);
        if (hasMore && m_isPassword && reader.accept(Word::Salt)) {
            if (!reader.requireExpression(m_salt, EncryptSalt, kFactor))
                return false;
            hasMore = reader.accept(VxOperatorId::And);
        }
        if (hasMore &&
            (!reader.require(Word::Iv, EncryptBadWord) || !reader.requireExpression(m_iv, EncryptIv, kFactor)))
            return false;
        return !reader.accept(VxPreposition::At) ||
               (reader.requireExpression(m_bitCount, EncryptBitCount) && reader.require(Word::Bit, EncryptWithoutBit));
    }

    void runRsa(VxExecutionContext& context) const
    {
        VxOwnedString key, passphrase, data;
        if (context.evalExprAsString(*m_secret, kOperandError, key) &&
            context.evalOptionalExprAsString(m_passphrase.get(), kVxEmptyString, kOperandError, passphrase) &&
            context.evalExprAsString(*m_source, kOperandError, data))
            VxSecurityExecRsa(context, m_direction, data, m_isPublicKey, key, passphrase);
    }

    void runCipher(VxExecutionContext& context) const
    {
        VxBlockCipherOptions options;
        options.isPassword = m_isPassword;
        VxOwnedString data;
        if (context.evalExprAsName(*m_cipher, kOperandError, options.cipher) &&
            context.evalExprAsString(*m_secret, kOperandError, options.secret) &&
            context.evalOptionalExprAsUInt(m_bitCount.get(), 0, kOperandError, options.bitCount) &&
            context.evalOptionalExprAsString(m_salt.get(), nullptr, kOperandError, options.salt) &&
            context.evalOptionalExprAsString(m_iv.get(), nullptr, kOperandError, options.iv) &&
            context.evalExprAsString(*m_source, VxExecErrors::ReadPosition, data))
            VxSecurityExecBlockCipher(context, m_direction, data, options);
    }

    const VxCipherDirection m_direction;
    VxExpressionPtr m_source;
    VxExpressionPtr m_cipher; // Null for RSA.
    VxExpressionPtr m_secret;
    VxExpressionPtr m_salt;
    VxExpressionPtr m_iv;
    VxExpressionPtr m_bitCount;
    VxExpressionPtr m_passphrase;
    bool m_isPassword = false;
    bool m_isPublicKey = false;
};

const VxCommandTable kCommands{
    command<VxEncryptOrDecrypt, VxCipherDirection::Encrypt>(VxStatementId::Encrypt),
    command<VxEncryptOrDecrypt, VxCipherDirection::Decrypt>(VxStatementId::Decrypt),
};

} // namespace
