// flip [IMAGE] DIRECTION, rotate [IMAGE] [by] ANGLE, crop [IMAGE] [to] RECTANGLE, undo and redo.

#include "engine/controls/image/image.h"
#include "engine/exec/context.h"
#include "engine/exec/graphics/image_operations.h"
#include "engine/exec/method_infos.h"
#include "engine/objects/editing/undo_list.h"
#include "engine/script/chunk.h"
#include "engine/script/commands/command.h"
#include "engine/script/expression.h"

namespace VxParseErrors {
// Turns, crops and restores images for the script statements flip, rotate, crop, undo and redo.
// Parsing leaves an optional image chunk and, except for a flip, an operand in the statement's
// members; exec and compile only read them, so parse must have succeeded first. For flip and
// rotate, a null image chunk chooses the routine that acts on the selection. Exec evaluates the
// operands and calls a VxGraphicsExec function at once, while compile emits a call to the same
// function with the operands still unevaluated. Undo goes to the shared Vxundos list instead.
constexpr VxParseError CropImage{72};
constexpr VxParseError CropRectangle{73};
constexpr VxParseError FlipImage{133};
constexpr VxParseError FlipDirection{134};
constexpr VxParseError RotateImage{352};
constexpr VxParseError RotateAngle{353};
} // namespace VxParseErrors

namespace VxExecErrors {
// CropRectangle is in both error namespaces: 73 is for a rectangle expression that cannot be
// parsed, 137 for one that cannot be evaluated as a rectangle. RotateAngle is split the same way,
// into 353 and 515.
constexpr VxExecError CropRectangle{137};
constexpr VxExecError FlipNoTarget{210};
constexpr VxExecError RotateAngle{515};
} // namespace VxExecErrors

namespace {

class VxFlip final : public VxStatement {
public:
    VxParseStatus parse(VxScriptReader& reader) override
    {
        initPosition(reader);
        // The direction is tried before the image, so "flip horizontal" leaves m_image null. In
        // "flip image 1 horizontal" the first try finds nothing, the chunk is read, and the
        // direction is tried again behind it.
        std::optional<VxFlipWord> direction = reader.acceptAny<VxFlipWord>();
        if (!direction) {
            if (!VxRequireChunk(reader, m_image, VxParseErrors::FlipImage))
                return VxParseStatus::Error;
            direction = reader.acceptAny<VxFlipWord>();
        }
        // An empty optional is unequal to Horizontal, so a missing direction gives false here and
        // the next line reports it.
        m_horizontally = direction == VxFlipWord::Horizontal;
        return direction ? VxParseStatus::Normal : reader.fail(VxParseErrors::FlipDirection);
    }

    void exec(VxExecutionContext& context) override
    {
        VxObjectPart target;
        // A chunk that finds no object gives FlipNoTarget; an object that is found but is not an
        // image gives FlipImage.
        if (!m_image)
            VxGraphicsExecFlipSelection(context, m_horizontally);
        else if (!m_image->getObject(context, target))
            context.throwError(VxExecErrors::FlipNoTarget);
        else if (VxImage* image = VxImage::from(target.object))
            VxGraphicsExecFlipImage(context, *image, m_horizontally);
        else
            context.throwError(VxExecErrors::FlipImage);
    }

    void compile(VxSyntaxFactory& factory) const override
    {
        if (!m_image)
            return compileCall<&VxGraphicsExecFlipSelection>(factory, {VxSyntaxBool(m_horizontally)});
        compileCall<&VxGraphicsExecFlipImage>(factory, {m_image, VxSyntaxBool(m_horizontally)});
    }

private:
    std::unique_ptr<VxChunk> m_image;
    bool m_horizontally = false;
};

// An image, if its word comes next, and one operand.
class ImageStatement : public VxStatement {
protected:
    // The preposition is optional, so "rotate by 90" and "rotate 90" leave the same state. The
    // operand is required, which is why exec dereferences m_operand without a test.
    VxParseStatus parseClauses(VxScriptReader& reader, VxParseError imageError, VxPreposition preposition,
                               VxParseError operandError)
    {
        initPosition(reader);
        if (reader.comesNext(VxChunkType::Image) && !VxRequireChunk(reader, m_image, imageError))
            return VxParseStatus::Error;
        reader.accept(preposition);
        return reader.requireExpression(m_operand, operandError) ? VxParseStatus::Normal : VxParseStatus::Error;
    }

    // A handle, because the operand can call a handler that deletes the image.
    VxHandleOf<VxImage> resolveImage(VxExecutionContext& context, VxExecError code)
    {
        // VxImage::from is reached only after a successful resolve, when target has been filled. A
        // null result tells exec to stop.
        VxObjectPart target;
        return VxResolveAs(context, *m_image, {VxObjectType::Image}, code, target) ? VxImage::from(target.object)
                                                                                   : nullptr;
    }

    std::unique_ptr<VxChunk> m_image;
    VxExpressionPtr m_operand;
};

class VxRotate final : public ImageStatement {
public:
    VxParseStatus parse(VxScriptReader& reader) override
    {
        return parseClauses(reader, VxParseErrors::RotateImage, VxPreposition::By, VxParseErrors::RotateAngle);
    }

    void exec(VxExecutionContext& context) override
    {
        const VxHandleOf<VxImage> image = m_image ? resolveImage(context, VxExecErrors::RotateImage) : nullptr;
        int32_t degrees;
        // With m_image set, a null handle means that the resolve failed, and the angle is then not
        // evaluated at all.
        if ((m_image && !image) || !context.evalExprAsInt(*m_operand, VxExecErrors::RotateAngle, degrees))
            return;
        if (!m_image)
            VxGraphicsExecRotateSelection(context, degrees);
        else if (image)
            VxGraphicsExecRotateImage(context, *image.get(), degrees);
        else
            context.throwError(VxExecErrors::RotateImage);
    }

    void compile(VxSyntaxFactory& factory) const override
    {
        if (!m_image)
            return compileCall<&VxGraphicsExecRotateSelection>(factory, {m_operand});
        compileCall<&VxGraphicsExecRotateImage>(factory, {m_image, m_operand});
    }
};

class VxCrop final : public ImageStatement {
public:
    VxParseStatus parse(VxScriptReader& reader) override
    {
        return parseClauses(reader, VxParseErrors::CropImage, VxPreposition::To, VxParseErrors::CropRectangle);
    }

    void exec(VxExecutionContext& context) override
    {
        const VxHandleOf<VxImage> image = m_image ? resolveImage(context, VxExecErrors::CropImage) : nullptr;
        VxRectangle rect;
        if (!image || !context.evalExprAsRectangle(*m_operand, VxExecErrors::CropRectangle, rect))
            return;
        // The handle is tested again because the rectangle was evaluated in between: an image
        // deleted meanwhile gives CropImage, not a dangling reference.
        if (image)
            VxGraphicsExecCropImage(context, *image.get(), rect);
        else
            context.throwError(VxExecErrors::CropImage);
    }

    void compile(VxSyntaxFactory& factory) const override
    {
        compileCall<&VxGraphicsExecCropImage>(factory, {m_image, m_operand});
    }
};

// Undoes every recorded step; the list turns round, so that a second undo redoes them.
class VxUndo final : public VxStatement {
public:
    // The result is discarded and the context is unused, so the script is not told whether
    // anything was undone.
    void exec(VxExecutionContext&) override { std::ignore = Vxundos.undo(); }
    void compile(VxSyntaxFactory& factory) const override { compileCall(factory, VxExecMethods::InterfaceUndo, {}); }
};

// Accepted, and does nothing.
class VxRedo final : public VxStatement {
public:
    void exec(VxExecutionContext&) override {}
};

const VxCommandTable kCommands{
    command<VxFlip>(VxStatementId::Flip), command<VxRotate>(VxStatementId::Rotate),
    command<VxCrop>(VxStatementId::Crop), command<VxUndo>(VxStatementId::Undo),
    command<VxRedo>(VxStatementId::Redo),
};

} // namespace
