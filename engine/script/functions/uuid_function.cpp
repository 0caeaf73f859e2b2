// uuid(), uuid("random"), and uuid("md5" or "sha1", namespace, name).

#include "engine/exec/engine/uuids.h"
#include "engine/script/functions/function_table.h"
#include "engine/script/script_reader.h"
#include "foundation/string.h"

namespace VxParseErrors {
// Implements uuid() as a class of its own, because which operands are required depends on the
// value of the first. Parsing can check only how many operands there are; evaluation reads the
// kind, checks it against that number and then calls the random, MD5 or SHA-1 generator. The
// operands stay in m_operands from parse to eval.
constexpr VxParseError UuidArguments{524};
}

namespace VxExecErrors {
constexpr VxExecError UuidKind{783};
constexpr VxExecError UuidArgumentCount{784};
constexpr VxExecError UuidUnknownKind{785};
constexpr VxExecError UuidNamespace{786};
constexpr VxExecError UuidName{788};
} // namespace VxExecErrors

namespace {

class VxUuidFunction final : public VxFunction {
public:
    VxParseStatus parse(VxScriptReader& reader, bool) override
    {
        const auto& [kind, nameSpace, name] = m_operands;
        // The range check must come first, since it fills m_operands. A namespace without a name
        // is refused here, which leaves zero, one or three operands for eval.
        if (!getParamsInRange(reader, 0, m_operands) || (nameSpace && !name))
            return reader.fail(VxParseErrors::UuidArguments);
        return VxParseStatus::Normal;
    }

    void eval(VxExecutionContext& context, VxExecValue& result) override
    {
        const auto& [kindOperand, nameSpaceOperand, nameOperand] = m_operands;
        VxOwnedString kind;
        // With no operand the kind is "random", so uuid() and uuid("random") take the same path.
        if (!context.evalOptionalExprAsString(kindOperand.get(), VxSTR("random"), VxExecErrors::UuidKind, kind))
            return;
        const auto kindIs = [&](std::string_view word) {
            return VxStringIsEqualToCString(kind, word, VxStringOptions::Caseless);
        };

        const bool isNameBased = kindIs("md5") || kindIs("sha1");
        if (!isNameBased && !kindIs("random"))
            return context.throwError(VxExecErrors::UuidUnknownKind);
        // Testing the name is enough, since parse lets no namespace through without one. So
        // uuid("md5") fails, and so does "random" with three operands. Past this check a
        // name-based kind has both operands, which the dereferences below rely on.
        if (isNameBased != (nameOperand != nullptr))
            return context.throwError(VxExecErrors::UuidArgumentCount);

        VxOwnedString uuid, nameSpace, name;
        // The namespace is evaluated before the name; if it fails, the name is not evaluated and
        // no generator is called.
        if (!isNameBased)
            VxEngineEvalRandomUuid(context, uuid);
        else if (context.evalExprAsString(*nameSpaceOperand, VxExecErrors::UuidNamespace, nameSpace) &&
                 context.evalExprAsString(*nameOperand, VxExecErrors::UuidName, name))
            (kindIs("md5") ? VxEngineEvalMD5Uuid : VxEngineEvalSHA1Uuid)(context, nameSpace, name, uuid);
        result.set(std::move(uuid));
    }

private:
    std::array<VxExpressionPtr, 3> m_operands;
};

constexpr VxFunctionRow kFunctionRows[] = {functionClass<VxUuidFunction>(VxFunctionId::Uuid)};

} // namespace

VX_FUNCTION_HOME_ROWS(Uuid, kFunctionRows);
