// import FORMAT from file PATH [with mask PATH] [into OBJECT], import widget from array A [into OBJECT], import
// snapshot [from [rect R] [of] OBJECT [with|without effects]] [at size P], export SOURCE [with metadata A] to file
// PATH|CONTAINER [with mask PATH] [as FORMAT [PALETTE]], and export OBJECT to array CONTAINER.

#include "engine/exec/context.h"
#include "engine/exec/interface/editing/creation.h"
#include "engine/exec/interface/image_transfer.h"
#include "engine/exec/interface/widget_commands.h"
#include "engine/exec/legacy/legacy.h"
#include "engine/exec/multimedia.h"
#include "engine/objects/object.h"
#include "engine/script/chunk.h"
#include "engine/script/commands/command.h"
#include "engine/script/commands/shared_errors.h"
#include "engine/script/expression.h"
#include "foundation/string.h"

namespace VxParseErrors {
// Moves images, snapshots, media and widget data between the script and files, containers or
// arrays. Parse works out which form was written and records it in a kind or in flags, with the
// operands as unevaluated expressions and chunks. Exec tests the same flags, evaluates the
// operands in turn, stops at the first failure and hands the values to one engine routine. Compile
// repeats the choice of routine but passes the operands on unevaluated, so a new form has to be
// added in all three places. Import and export share the snapshot clauses, which parse and
// evaluate themselves.
constexpr VxParseError ImportClause{191};
constexpr VxParseError ImportMask{192};
constexpr VxParseError ImportKind{193};
constexpr VxParseError ImportTarget{194};
constexpr VxParseError ImportFrom{195};
constexpr VxParseError ImportMaskWord{196};
constexpr VxParseError ImportNothing{197};
constexpr VxParseError ExportFile{102};
constexpr VxParseError ExportMaskWord{103};
constexpr VxParseError ExportClause{104};
constexpr VxParseError ExportContainer{105};
constexpr VxParseError ExportMask{106};
constexpr VxParseError ExportTo{107};
constexpr VxParseError ExportNothing{108};
constexpr VxParseError ExportPalette{482};
constexpr VxParseError ImportArray{565};
constexpr VxParseError ExportArray{566};
} // namespace VxParseErrors

namespace VxExecErrors {
// Used for the size of an imported snapshot only; the export statement passes ExportSource for the
// same clause.
constexpr VxExecError ImportSize{812};
constexpr VxExecError ExportPath{188};
constexpr VxExecError ImportArray{872};
} // namespace VxExecErrors

namespace {

using Context = VxExecutionContext;
using enum VxTransferWord;

// These formats share the general route through VxInterfaceExecImportImage. A word added here is
// accepted by the import parser and falls through to that routine in exec and compile, with no
// further case needed.
bool isImageFormat(VxTransferWord word)
{
    return word == Gif || word == Jpeg || word == Paint || word == Png || word == Xbm || word == Xwd || word == Bmp;
}

bool acceptRectWord(VxScriptReader& reader)
{
    return reader.acceptWord("rect") || reader.acceptWord("rectangle");
}

// The source of a snapshot, shared by both statements.
struct SnapshotClauses {
    // Each stays null unless its clause was written. A window and an object are never both set,
    // because parseSource returns as soon as it has read a window.
    VxExpressionPtr rect, window, size;
    std::unique_ptr<VxChunk> object;
    // Stays true when no effects clause is written; "without effects" is what clears it.
    bool withEffects = true;

    // After "from".
    bool parseSource(VxScriptReader& reader, VxParseError code)
    {
        if (acceptRectWord(reader) && !reader.requireExpression(rect, code))
            return false;
        // A rectangle can stand alone: "rect R" ends the source here with window and object null,
        // while "rect R of group 1" goes on to read the object that the rectangle belongs to.
        if (rect && !reader.accept(VxPreposition::Of))
            return true;
        if (reader.acceptWord("window"))
            return reader.requireExpression(window, code);
        if (!VxRequireChunk(reader, object, VxParseErrors::ImportClause))
            return false;
        // Copying the reader saves its position, so that two words can be given back together. In
        // "export snapshot from group 1 with metadata A" the "with" belongs to VxExport::parse,
        // which could not find its clause if it were consumed here.
        const VxScriptReader beforeWith = reader;
        const bool with = reader.accept(VxRepeatWord::With);
        if (with && reader.acceptWord("metadata")) {
            reader = beforeWith;
            return true;
        }
        if (with || reader.accept(VxSyntaxWord::Without)) {
            // At this point "with" is false only if "without" was accepted, so it is already the
            // value of the flag.
            withEffects = with;
            // The fail call yields a status and this method a bool; the comparison turns an Error
            // into false.
            return reader.acceptWord("effects") || reader.fail(VxParseErrors::ImportClause) != VxParseStatus::Error;
        }
        return true;
    }

    // The size is optional, but once "at" has been read, both "size" and its expression must
    // follow.
    bool parseSize(VxScriptReader& reader)
    {
        if (!reader.accept(VxPreposition::At))
            return true;
        return (reader.acceptWord("size") || reader.fail(VxParseErrors::ImportClause) != VxParseStatus::Error) &&
               reader.requireExpression(size, VxParseErrors::ImportClause);
    }

    // Evaluates in the order rectangle, window, size, object and stops at the first failure, which
    // can leave source partly filled; callers use it only on true. The size has its own error code
    // parameter because import and export report it differently.
    bool evaluate(Context& context, VxExecError sizeCode, VxSnapshotSource& source, VxObjectPart& target) const
    {
        if (rect) {
            VxRectangle area;
            if (!context.evalExprAsRectangle(*rect, VxExecErrors::ImportSource, area))
                return false;
            source.rect = area;
        }
        if (window && !context.evalExprAsString(*window, VxExecErrors::ImportSource, source.windowId))
            return false;
        if (size) {
            VxPoint point;
            if (!context.evalExprAsPoint(*size, sizeCode, point))
                return false;
            source.size = point;
        }
        // The empty list names no required type, in contrast to the group and card list used for
        // import destinations.
        if (object && !VxResolveAs(context, *object, {}, VxExecErrors::ImportSource, target))
            return false;
        // Without an object clause, target is still as the caller made it, and its default object
        // is what is passed on.
        source.object = target.object;
        source.withEffects = withEffects;
        return true;
    }
};

class VxImport final : public VxStatement {
public:
    VxParseStatus parse(VxScriptReader& reader) override
    {
        initPosition(reader);
        const std::optional<VxTransferWord> kind = reader.acceptAny<VxTransferWord>();
        // "widget" is tried only when no transfer word came first, so m_isWidget and a parsed kind
        // exclude each other.
        m_isWidget = !kind && reader.acceptWord("widget");
        // A bare "import" gets ImportNothing, while an unknown word after it gets ImportKind.
        if (!kind && !m_isWidget)
            return reader.fail(reader.atEndOfLine() ? VxParseErrors::ImportNothing : VxParseErrors::ImportKind);
        if (kind)
            m_kind = *kind;
        // The word is read once for every form but judged later: a snapshot can do without it, and
        // the other forms fail with ImportFrom.
        const bool from = reader.accept(VxPreposition::From);
        if (m_isWidget) {
            if (!from)
                return reader.fail(VxParseErrors::ImportFrom);
            if (!reader.acceptWord("array"))
                return reader.fail(VxParseErrors::ImportTarget);
            // For a widget, m_path holds the array expression, not a path; execWidget evaluates it
            // as an array.
            if (!reader.requireExpression(m_path, VxParseErrors::ImportArray))
                return VxParseStatus::Error;
            return parseDestination(reader);
        }
        // A snapshot takes neither path nor destination. "import snapshot at size 100,50" skips
        // the source and fills only the size.
        if (m_kind == Snapshot) {
            if (from && !m_snapshot.parseSource(reader, VxParseErrors::ImportClause))
                return VxParseStatus::Error;
            return m_snapshot.parseSize(reader) ? VxParseStatus::Normal : VxParseStatus::Error;
        }
        // The transfer words also include some that only export can use, such as Raw. They are
        // refused here, before the missing "from" is looked at, so "import raw" gives ImportKind.
        if (!isImageFormat(m_kind) && m_kind != Eps && m_kind != Stack && m_kind != AudioClip && m_kind != VideoClip)
            return reader.fail(VxParseErrors::ImportKind);
        if (!from)
            return reader.fail(VxParseErrors::ImportFrom);
        if (!reader.acceptWord("file"))
            return reader.fail(VxParseErrors::ImportTarget);
        if (!reader.requireExpression(m_path, VxParseErrors::ImportClause))
            return VxParseStatus::Error;
        if (reader.accept(VxRepeatWord::With)) {
            if (!reader.acceptAny<VxTransferWord>())
                return reader.fail(VxParseErrors::ImportMaskWord);
            if (!reader.requireExpression(m_mask, VxParseErrors::ImportMask))
                return VxParseStatus::Error;
        }
        return parseDestination(reader);
    }

    void exec(Context& context) override
    {
        // The widget flag must be tested before m_kind, which still holds its default Paint when a
        // widget is imported.
        if (m_isWidget)
            return execWidget(context);
        if (m_kind == Snapshot) {
            VxSnapshotSource source;
            VxObjectPart target;
            if (m_snapshot.evaluate(context, VxExecErrors::ImportSize, source, target))
                VxInterfaceExecImportSnapshot(context, source);
            return;
        }
        VxOwnedString path, mask;
        VxObjectPart destination;
        // These four kinds have routines of their own, which take the path alone.
        if (m_kind == Eps || m_kind == Stack || m_kind == AudioClip || m_kind == VideoClip) {
            if (!context.evalExprAsString(*m_path, VxExecErrors::ImportSource, path))
                return;
            if (m_kind == Eps)
                VxLegacyExecImportEps(context, path);
            else if (m_kind == Stack)
                VxLegacyExecImportHypercardStack(context, path);
            else if (m_kind == AudioClip)
                VxInterfaceExecImportAudioClip(context, path);
            else
                VxInterfaceExecImportVideoClip(context, path);
            return;
        }
        // The order is path, destination, mask, and a failure skips the rest. Evaluating a path
        // can run script code, so changing the order could change what a script sees.
        if (!context.evalExprAsString(*m_path, VxExecErrors::ImportSource, path) ||
            (m_destination && !VxResolveAs(context, *m_destination, {VxObjectType::Group, VxObjectType::Card},
                                           VxExecErrors::CreateBadContainer, destination)) ||
            (m_mask && !context.evalExprAsString(*m_mask, VxExecErrors::ImportSource, mask)))
            return;
        // Without a mask clause the routine gets a null mask, and without a destination clause it
        // gets the default object of the untouched VxObjectPart.
        VxInterfaceExecImportImage(context, path, mask ? mask.get() : nullptr, destination.object);
    }

    void compile(VxSyntaxFactory& factory) const override
    {
        // The tests follow the same order as in exec, so that the compiled call reaches the
        // routine that exec would have chosen.
        if (m_isWidget)
            return compileCall<&VxInterfaceExecImportWidget>(factory, {m_path, m_destination});
        // The snapshot is passed as one list: rectangle, window, object, size, effects.
        // VxExport::compile builds its list in the same order, so a change to one needs the same
        // change in the other.
        if (m_kind == Snapshot)
            return compileCall<&VxInterfaceExecImportSnapshot>(
                factory, {VxSyntaxListOf({VxSyntaxOperand(m_snapshot.rect), VxSyntaxOperand(m_snapshot.window),
                                          VxSyntaxOperand(m_snapshot.object), VxSyntaxOperand(m_snapshot.size),
                                          VxSyntaxBool(m_snapshot.withEffects)})});
        if (m_kind == Eps)
            return compileCall<&VxLegacyExecImportEps>(factory, {m_path});
        if (m_kind == Stack)
            return compileCall<&VxLegacyExecImportHypercardStack>(factory, {m_path});
        if (m_kind == AudioClip)
            return compileCall<&VxInterfaceExecImportAudioClip>(factory, {m_path});
        if (m_kind == VideoClip)
            return compileCall<&VxInterfaceExecImportVideoClip>(factory, {m_path});
        compileCall<&VxInterfaceExecImportImage>(factory, {m_path, m_mask, m_destination});
    }

private:
    // "in", "into" and "on" are equal here. With none of them, m_destination stays null and
    // parsing still succeeds; with one of them, a chunk must follow.
    VxParseStatus parseDestination(VxScriptReader& reader)
    {
        if ((reader.accept(VxPreposition::In) || reader.accept(VxPreposition::Into) ||
             reader.accept(VxPreposition::On)) &&
            !VxRequireChunk(reader, m_destination, VxParseErrors::ObjectContainer))
            return VxParseStatus::Error;
        return VxParseStatus::Normal;
    }

    void execWidget(Context& context)
    {
        VxOwnedArray array;
        VxObjectPart destination;
        // The destination is resolved only if the array could be evaluated, and must be a group or
        // a card.
        if (!context.evalExprAsArray(*m_path, VxExecErrors::ImportArray, array) ||
            (m_destination && !VxResolveAs(context, *m_destination, {VxObjectType::Group, VxObjectType::Card},
                                           VxExecErrors::CreateBadContainer, destination)))
            return;
        VxInterfaceExecImportWidget(context, array, destination.object);
    }

    bool m_isWidget = false;
    VxTransferWord m_kind = Paint;
    VxExpressionPtr m_path, m_mask;
    std::unique_ptr<VxChunk> m_destination;
    SnapshotClauses m_snapshot;
};

class VxExport final : public VxStatement {
public:
    VxParseStatus parse(VxScriptReader& reader) override
    {
        initPosition(reader);
        // The first word decides the source. "export png to file P" sets the format and leaves
        // m_source null, as a snapshot does; "export image 1 to file P" starts with no transfer
        // word, so a chunk is required.
        if (const std::optional<VxTransferWord> kind = reader.acceptAny<VxTransferWord>()) {
            m_isSnapshot = *kind == Snapshot;
            if (!m_isSnapshot && !setFormat(*kind))
                return reader.fail(VxParseErrors::ExportClause);
        } else if (!VxRequireChunk(reader, m_source, VxParseErrors::ExportNothing)) {
            return VxParseStatus::Error;
        }
        // Both snapshot clauses are optional: with no "from", parsing goes straight to the size.
        if (m_isSnapshot &&
            ((reader.accept(VxPreposition::From) && !m_snapshot.parseSource(reader, VxParseErrors::ExportClause)) ||
             !m_snapshot.parseSize(reader)))
            return VxParseStatus::Error;

        // Saved so that a "with" or "and" not followed by "metadata" can be put back. The required
        // "to" below then fails on that word with ExportTo.
        const VxScriptReader beforeWith = reader;
        if (reader.accept(VxRepeatWord::With) || reader.acceptWord("and")) {
            if (!reader.acceptWord("metadata"))
                reader = beforeWith;
            else if (!reader.requireExpression(m_metadata, VxParseErrors::ImportClause))
                return VxParseStatus::Error;
        }
        if (!reader.require(VxTokenType::To, VxParseErrors::ExportTo))
            return VxParseStatus::Error;
        // The array form ends the statement: no mask and no format are read after it. It is tried
        // only without metadata; with metadata, "array" is left for the container chunk below.
        if (!m_metadata && reader.acceptWord("array")) {
            m_toArray = true;
            return VxRequireChunk(reader, m_destination, VxParseErrors::ExportArray, true) ? VxParseStatus::Normal
                                                                                           : VxParseStatus::Error;
        }
        // From here on exactly one of m_file and m_destination is set. Exec relies on this to
        // decide whether the data goes into a container.
        if (reader.acceptWord("file")) {
            if (!reader.requireExpression(m_file, VxParseErrors::ExportFile))
                return VxParseStatus::Error;
        } else if (!VxRequireChunk(reader, m_destination, VxParseErrors::ExportContainer, true)) {
            return VxParseStatus::Error;
        }
        if (reader.accept(VxRepeatWord::With)) {
            if (!reader.acceptAny<VxTransferWord>())
                return reader.fail(VxParseErrors::ExportMaskWord);
            if (!reader.requireExpression(m_mask, VxParseErrors::ExportMask))
                return VxParseStatus::Error;
        }
        return reader.accept(VxPreposition::As) ? parseFormat(reader) : VxParseStatus::Normal;
    }

    void exec(Context& context) override
    {
        if (m_toArray)
            return execToArray(context);
        VxOwnedString file, mask, colors;
        VxExportTarget target;
        // Both expressions can be null, and the empty string then stands in. Whether the clause
        // was written is decided further down from the members, not from these strings.
        if (!context.evalOptionalExprAsString(m_file.get(), kVxEmptyString, VxExecErrors::ExportPath, file) ||
            !context.evalOptionalExprAsString(m_mask.get(), kVxEmptyString, VxExecErrors::ExportPath, mask))
            return;
        VxImageExportSettings settings{.format = m_format};
        if (m_metadata) {
            VxOwnedArray metadata;
            if (!context.evalExprAsArray(*m_metadata, VxExecErrors::ExportSource, metadata))
                return;
            settings.metadata = VxImageParseMetadata(context, metadata);
        }
        // The error state is tested as well as the result, because the metadata parser and the
        // palette helpers return settings, not success. Without this test an error raised in them
        // would not stop the export.
        if (!evaluatePalette(context, settings.palette) || context.hasError())
            return;
        // Null marks a clause that was not written, which an empty string could not tell apart
        // from an empty path. The strings file and mask stay in scope until the export call has
        // returned.
        target.file = m_file ? file.get() : nullptr;
        target.maskFile = m_mask ? mask.get() : nullptr;

        VxObjectPart source;
        if (m_isSnapshot) {
            VxSnapshotSource snapshot;
            if (!m_snapshot.evaluate(context, VxExecErrors::ExportSource, snapshot, source))
                return;
            VxInterfaceExecExportSnapshot(context, snapshot, settings, target);
        } else {
            // In a form such as "export png to file P" there is no source chunk, and the default
            // object is handed to the export routine.
            if (m_source && !VxResolveAs(context, *m_source, {}, VxExecErrors::ExportSource, source))
                return;
            VxInterfaceExecExportImage(context, source.object, settings, target);
        }
        // The container is written only after an export without errors, so a failed one leaves its
        // old value alone. For a file export m_destination is null and nothing is put.
        if (!context.hasError() && m_destination &&
            !m_destination->put(context, VxPutMode::Into, VxExecValue(std::move(target.data))))
            context.setError();
    }

    // The settings are the format, the metadata and the palette; the target is the file, the mask file and the
    // container that takes the data.
    void compile(VxSyntaxFactory& factory) const override
    {
        if (m_toArray)
            return compileCall<&VxInterfaceExecExportWidget>(factory, {m_source, m_destination});
        // At most one of m_colors and m_count is set, because parseFormat reads either a colour
        // list or a number of colours. The palette kind goes with them, so that the two can be
        // told apart.
        const VxSyntaxOperand settings =
            VxSyntaxListOf({VxSyntaxUint(m_format), VxSyntaxOperand(m_metadata), VxSyntaxUint(m_palette),
                            VxSyntaxOperand(m_colors), VxSyntaxOperand(m_count)});
        const VxSyntaxOperand target =
            VxSyntaxListOf({VxSyntaxOperand(m_file), VxSyntaxOperand(m_mask), VxSyntaxOperand(m_destination)});
        if (m_isSnapshot)
            return compileCall<&VxInterfaceExecExportSnapshot>(
                factory, {VxSyntaxListOf({VxSyntaxOperand(m_snapshot.rect), VxSyntaxOperand(m_snapshot.window),
                                          VxSyntaxOperand(m_snapshot.object), VxSyntaxOperand(m_snapshot.size),
                                          VxSyntaxBool(m_snapshot.withEffects)}),
                          settings, target});
        compileCall<&VxInterfaceExecExportImage>(factory, {m_source, settings, target});
    }

private:
    void execToArray(Context& context)
    {
        VxObjectPart source;
        VxOwnedArray array;
        // The snapshot form and the bare format form have no source chunk, so "export snapshot to
        // array A" ends here with ExportNotAnImage.
        if (!m_source)
            return context.throwError(VxExecErrors::ExportNotAnImage);
        // The object is dereferenced only after the resolve succeeded, and the array is put only
        // after the widget export succeeded.
        if (!VxResolveAs(context, *m_source, {}, VxExecErrors::ExportSource, source) ||
            !VxInterfaceExecExportWidget(context, *source.object, array))
            return;
        if (!m_destination->put(context, VxPutMode::Into, VxExecValue(std::move(array))))
            context.setError();
    }

    // Also serves as the test for what export can write: words such as Xbm, Eps or Snapshot return
    // false and leave m_format as it was.
    bool setFormat(VxTransferWord word)
    {
        switch (word) {
        case Gif: m_format = VxImageExportFormat::Gif; return true;
        case Jpeg: m_format = VxImageExportFormat::Jpeg; return true;
        case Paint: m_format = VxImageExportFormat::Ppm; return true;
        case Png: m_format = VxImageExportFormat::Png; return true;
        case Bmp: m_format = VxImageExportFormat::Bmp; return true;
        // Raw without an order means Argb, until parseFormat finds an order word or a custom
        // palette that replaces it.
        case Raw:
        case Argb: m_format = VxImageExportFormat::Argb; return true;
        case Abgr: m_format = VxImageExportFormat::Abgr; return true;
        case Rgba: m_format = VxImageExportFormat::Rgba; return true;
        case Bgra: m_format = VxImageExportFormat::Bgra; return true;
        default: return false;
        }
    }

    VxParseStatus parseFormat(VxScriptReader& reader)
    {
        const std::optional<VxTransferWord> word = reader.acceptAny<VxTransferWord>();
        if (!word || !setFormat(*word))
            return reader.fail(VxParseErrors::ExportClause);
        // An order is looked for after "raw" only. "raw bgra" sets Argb first and then Bgra;
        // "bgra" alone gives the same format but, as tested below, takes no palette.
        std::optional<VxTransferWord> order;
        if (*word == Raw)
            order = reader.acceptAny<VxTransferWord>();
        if (order && !setFormat(*order))
            return reader.fail(VxParseErrors::ExportClause);
        const bool plainRaw = *word == Raw && !order;
        // For other formats a following "with" is left unread, since it cannot begin a palette
        // here.
        const bool takesPalette =
            m_format == VxImageExportFormat::Gif || m_format == VxImageExportFormat::Png || *word == Raw || order;
        if (!takesPalette || !reader.accept(VxRepeatWord::With))
            return VxParseStatus::Normal;

        if (reader.acceptWord("palette")) {
            m_palette = VxImagePaletteKind::Custom;
            // A custom palette turns plain raw into palette indices: "raw with palette C" gives
            // PackedIndices, while "raw argb with palette C" keeps Argb because an order was
            // named. The other palette kinds do not change the format.
            if (plainRaw)
                m_format = VxImageExportFormat::PackedIndices;
            return reader.requireExpression(m_colors, VxParseErrors::ExportPalette) ? VxParseStatus::Normal
                                                                                    : VxParseStatus::Error;
        }
        if (reader.acceptWord("standard")) {
            m_palette = VxImagePaletteKind::Web;
        } else if (reader.acceptWord("optimized")) {
            m_palette = VxImagePaletteKind::Optimal;
        } else {
            // A number of colours comes first in this form, and "color" or "colors" must follow
            // it. The operand is limited to a factor.
            if (!reader.requireExpression(m_count, VxParseErrors::ExportPalette, VxExpressionForm::Factor) ||
                !(reader.acceptWord("color") || reader.acceptWord("colors")))
                return reader.fail(VxParseErrors::ExportPalette);
            m_palette = VxImagePaletteKind::Optimal;
            // "with 16 colors" is complete as it stands. "with 16 colors optimized" goes on to the
            // last line, where "palette" is required, as it is after "standard" and after a
            // leading "optimized".
            if (!reader.acceptWord("optimized"))
                return VxParseStatus::Normal;
        }
        return reader.acceptWord("palette") ? VxParseStatus::Normal : reader.fail(VxParseErrors::ExportPalette);
    }

    // False means that an operand failed and the export must stop. True does not rule out an error
    // raised by the settings helpers, so exec tests the context too.
    bool evaluatePalette(Context& context, VxImagePaletteSettings& palette) const
    {
        switch (m_palette) {
        case VxImagePaletteKind::Web: palette.kind = VxImagePaletteKind::Web; return true;
        case VxImagePaletteKind::Optimal: {
            // "optimized palette" has no number, so count stays empty; "16 colors" passes 16. The
            // helper thus sees the difference between no number and a number of zero.
            std::optional<int32_t> count;
            if (int32_t number = 0; m_count) {
                if (!context.evalExprAsInt(*m_count, VxExecErrors::ExportPaletteSize, number))
                    return false;
                count = number;
            }
            palette = VxInterfaceEvalOptimalImagePaletteSettings(context, count);
            return true;
        }
        case VxImagePaletteKind::Custom: {
            VxOwnedString colors;
            if (!context.evalExprAsString(*m_colors, VxExecErrors::ExportPaletteColors, colors))
                return false;
            // An empty colour list evaluates without trouble, so it needs a test of its own; it is
            // refused with the same code as a failed evaluation.
            if (VxStringIsEmpty(colors)) {
                context.throwError(VxExecErrors::ExportPaletteColors);
                return false;
            }
            palette = VxInterfaceEvalCustomImagePaletteSettings(context, colors);
            return true;
        }
        // With no palette clause the kind is None, and the settings keep the values that exec
        // created them with.
        default: return true;
        }
    }

    bool m_isSnapshot = false;
    bool m_toArray = false;
    // Holds when no format is named: "export image 1 to file P" writes Ppm.
    VxImageExportFormat m_format = VxImageExportFormat::Ppm;
    VxImagePaletteKind m_palette = VxImagePaletteKind::None;
    std::unique_ptr<VxChunk> m_source, m_destination;
    VxExpressionPtr m_metadata, m_file, m_mask, m_colors, m_count;
    SnapshotClauses m_snapshot;
};

const VxCommandTable kCommands{
    command<VxImport>(VxStatementId::Import),
    command<VxExport>(VxStatementId::Export),
};

} // namespace
