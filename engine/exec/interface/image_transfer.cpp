/*
 * Brings pictures in as new image or EPS controls, and writes images and snapshots out to files or
 * into data. An import fills a loose copy of a template and attaches it only once it has its
 * content, so a failed one adds no control. Exports meet in one routine that encodes the bitmap
 * and then delivers the bytes, with an optional mask file. The helpers report failure through the
 * context and hand back something empty or false, which callers test before going on.
 */
#include "engine/exec/interface/image_transfer.h"

#include "engine/controls/eps/eps.h"
#include "engine/controls/image/image.h"
#include "engine/core/defined_above/screen_device.h"
#include "engine/core/defined_above/secure_mode_checks.h"
#include "engine/core/util/number_text.h"
#include "engine/exec/context.h"
#include "engine/images/codecs/image_writers.h"
#include "engine/objects/card.h"
#include "engine/objects/cursor.h"
#include "engine/objects/editing/selection_list.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/stack/stack.h"
#include "engine/system/durable_files.h"
#include "engine/system/file_io.h"
#include "engine/system/files.h"
#include "foundation/array.h"
#include "foundation/data.h"
#include "foundation/name.h"

namespace VxExecErrors {
constexpr VxExecError ExportCannotOpen{189};
constexpr VxExecError ExportCannotWrite{190};
constexpr VxExecError ExportObjectSnapshot{635};
constexpr VxExecError ImportObjectSnapshot{636};
} // namespace VxExecErrors

namespace {

using Context = VxExecutionContext;
using namespace VxExecErrors;

// Passed to the screen when the source names no rectangle.
constexpr VxRectangle kNoRectangle{INT16_MIN, INT16_MIN, 0, 0};

// A refused check only sets the status, without throwing an error code here. The result is handed
// back so that the caller can leave at once.
bool passes(Context& context, bool securityCheck)
{
    if (!securityCheck)
        context.setStatus(VxExecStatus::Error);
    return securityCheck;
}

// Snapshots. Their alpha is straight, and they are empty when there is none to be had.

VxImageBitmap snapshotOfObject(Context& context, const VxSnapshotSource& source, VxExecError failure)
{
    VxImageBitmap bitmap = source.object->snapshot(source.rect, source.size, 1, source.withEffects);
    // After an error the empty bitmap still runs through to the return.
    if (!bitmap)
        context.throwError(failure);
    VxImageBitmapCheckTransparency(bitmap);
    VxImageBitmapUnpremultiply(bitmap);
    return bitmap;
}

VxImageBitmap snapshotOfScreen(Context& context, const VxSnapshotSource& source, VxExecError badWindow)
{
    // Stays 0 when the source names no window.
    int32_t windowId = 0;
    if (!passes(context, VxSecureModeCheckPrivacy()))
        return {};
    if (source.windowId && !VxUtilStringToInt32(source.windowId, windowId)) {
        context.throwError(badWindow);
        return {};
    }

    VxImageBitmap bitmap, sized;
    // No error is thrown when the screen gives nothing. The export adds one itself if it finds the
    // bitmap empty and the context without an error.
    if (!Vxscreen->snapshot(source.rect.value_or(kNoRectangle), uint32_t(windowId), bitmap))
        return {};
    VxImageBitmapCheckTransparency(bitmap);
    VxImageBitmapUnpremultiply(bitmap);
    // An object is drawn at the wanted size by its own snapshot, but a picture of the screen has
    // to be resampled here.
    if (!source.size)
        return bitmap;
    if (!VxImageBitmapResample(bitmap, source.size->x, source.size->y, VxImageResampleQuality::Spline, sized))
        return {};
    return sized;
}

// Importing

std::unique_ptr<VxImage> newImageIn(VxObject* container)
{
    auto image = std::make_unique<VxImage>(*Vxtemplateimage);
    // Without a container the image belongs to the default stack.
    image->setOwner(container ? container : Vxdefaultstack);
    return image;
}

// True only if the file was opened and read to its end.
bool readFile(VxStringRef path, VxOwnedData& contents)
{
    const VxOwnedFile file = VxSystemOpenFile(path, VxFileMode::Read);
    return file && VxSystemReadFileToEnd(*file, contents) == VxIOStatus::Normal;
}

void importImage(Context& context, VxStringRef file, VxStringRef maskFile, VxObject* container)
{
    VxOwnedData contents, mask;
    if (!VxSecureModeCheckDisk())
        return context.throwError(ImportCannotOpen);
    // Without a container it is the default stack that must not be locked.
    if ((container ? container->getStack() : Vxdefaultstack)->getCantModify()) {
        // Two errors are thrown here, first the reason and then the general failure.
        context.throwError(ImportIntoLockedStack);
        return context.throwError(ImportCannotOpen);
    }
    // Both files are read before any image is made. A null mask name means no mask.
    if (!readFile(file, contents) || (maskFile && !readFile(maskFile, mask)))
        return context.throwError(ImportCannotOpen);

    std::unique_ptr<VxImage> image = newImageIn(container);
    image->setFlag(VxImageFlags::AlwaysBuffer, true);
    // On failure the image is still owned here and goes away with the return. On success attachNew
    // takes it over.
    if (!image->importFromStream(file, VxDataGetBytes(contents),
                                 mask ? std::optional(VxDataGetBytes(mask)) : std::nullopt))
        return context.throwError(ImportCannotRead);
    VxControl::attachNew(std::move(image), VxPlacement::Center, false);
}

void importEps(Context& context, VxStringRef path)
{
    const VxOwnedFile file = VxSystemOpenFile(path, VxFileMode::Read);
    if (!file)
        return context.throwError(ImportCannotOpen);
    auto eps = std::make_unique<VxEPS>(*Vxtemplateeps);
    // EPS pictures have no container to go to, so the default stack is the owner.
    eps->setOwner(Vxdefaultstack);
    if (!eps->readFile(path, *file))
        return context.throwError(ImportCannotRead);
    VxControl::attachNew(std::move(eps), VxPlacement::Center, false);
}

// Exporting

bool writeFile(Context& context, VxStringRef path, VxBytes contents)
{
    const VxReplacement outcome = VxSystemReplaceFile(path, contents);
    // A file that could not be created is reported apart from one that could not be written.
    if (outcome != VxReplacement::Done)
        context.throwError(outcome == VxReplacement::CannotCreate ? ExportCannotOpen : ExportCannotWrite);
    return outcome == VxReplacement::Done;
}

// An empty bitmap gives no bytes.
void exportBitmap(Context& context, const VxImageBitmap& bitmap, const VxImage& ditherSource,
                  const VxImageExportSettings& settings, VxExportTarget& target)
{
    // Only a file target needs access to the disk. Data can be exported without it.
    if (target.file && !passes(context, VxSecureModeCheckDisk()))
        return;
    std::vector<uint8_t> bytes, mask;
    // An empty bitmap skips the encoder, so the file or data comes out empty instead of failing.
    // Dithering is on unless the source image's flag turns it off.
    if (bitmap && !VxImageExport(bitmap, settings, !ditherSource.getFlag(VxImageFlags::DontDither), bytes))
        return context.throwError(ExportCannotWrite);
    // For a data target any mask file is ignored.
    if (!target.file) {
        if (!VxDataCreateWithBytes(bytes.data(), bytes.size(), target.data.out()))
            context.throwError(ExportCannotWrite);
        return;
    }

    // The mask goes first, so that the picture's own file is not touched unless all else has gone well.
    const bool maskIsNew = target.maskFile && !VxSystemPathExists(target.maskFile, true);
    // Whether the mask file is new has to be settled before this point, since it exists once
    // written. Without a bitmap it is written empty.
    if (target.maskFile && bitmap)
        VxImageWritePbmMask(bitmap, mask);
    if (target.maskFile && !writeFile(context, target.maskFile, mask))
        return;
    // If the picture fails, a mask file that was not there before is removed again. One that was
    // there keeps its new contents.
    if (!writeFile(context, target.file, bytes) && maskIsNew)
        std::ignore = VxSystemDeleteFile(target.maskFile);
}

// Takes the first selected object if it is an image, else the last image on the default stack's
// current card. A selected image that is not open gives null and does not fall back to the card.
VxObject* findDefaultImage()
{
    VxObject* object = Vxselected.getFirst();
    if (object && object->getType() != VxObjectType::Image)
        object = nullptr;
    if (!object)
        object = Vxdefaultstack->ensureCurrentCard().getObjectByOrdinal(VxChunkType::Last, VxObjectType::Image);
    return object && object->isOpen() ? object : nullptr;
}

} // namespace

void VxInterfaceExecImportSnapshot(Context& context, const VxSnapshotSource& source)
{
    // The lock is checked first, so no snapshot is taken for a stack that cannot receive it.
    if (Vxdefaultstack->getCantModify())
        return context.throwError(ImportIntoLockedStack);
    VxImageBitmap bitmap = source.object ? snapshotOfObject(context, source, ImportObjectSnapshot)
                                         : snapshotOfScreen(context, source, ImportSource);
    if (std::unique_ptr<VxImage> image = newImageIn(nullptr); image->setBitmap(std::move(bitmap), true))
        VxControl::attachNew(std::move(image), VxPlacement::Center, false);
}

void VxInterfaceExecImportImage(Context& context, VxStringRef file, VxStringRef maskFile, VxObject* container)
{
    // The stack is held by handle and looked up again afterwards, in case it is deleted during the
    // import. All the early returns lie in importImage, so the busy cursor is cleared after a
    // failure too.
    const VxHandleOf<VxStack> stack = context.object() ? context.object()->getStack() : nullptr;
    VxCursorSetBusy(stack.get(), true);
    importImage(context, file, maskFile, container);
    VxCursorClearBusy(stack.get(), true);
}

void VxLegacyExecImportEps(Context& context, VxStringRef file)
{
    if (!context.ensureDiskAccessIsAllowed())
        return;
    // Having no default stack is reported in the same way as a locked one.
    if (!Vxdefaultstack || Vxdefaultstack->getCantModify())
        return context.throwError(ImportIntoLockedStack);
    const VxHandleOf<VxStack> stack = context.object() ? context.object()->getStack() : nullptr;
    VxCursorSetBusy(stack.get(), true);
    importEps(context, file);
    VxCursorClearBusy(stack.get(), true);
}

void VxInterfaceExecExportSnapshot(Context& context, const VxSnapshotSource& source,
                                   const VxImageExportSettings& settings, VxExportTarget& target)
{
    const VxImageBitmap bitmap = source.object ? snapshotOfObject(context, source, ExportObjectSnapshot)
                                               : snapshotOfScreen(context, source, ExportSource);
    // An error the snapshot has already thrown is kept. The general one is added only if there is
    // none.
    if (bitmap)
        exportBitmap(context, bitmap, *Vxtemplateimage, settings, target);
    else if (!context.hasError())
        context.throwError(ExportSource);
}

void VxInterfaceExecExportImage(Context& context, VxObject* object, const VxImageExportSettings& settings,
                                VxExportTarget& target)
{
    // Having no image to fall back on and being given an object that is not an image are separate
    // errors.
    if (!object)
        object = findDefaultImage();
    if (!object)
        return context.throwError(ExportSource);
    VxImage* image = VxImage::from(object);
    if (!image)
        return context.throwError(ExportNotAnImage);
    // An image without any area exports as nothing, which is not an error.
    if (image->getRect().isEmpty())
        return exportBitmap(context, {}, *image, settings, target);

    // One without content is as clear as it looks.
    VxImageBitmap clear;
    if (const VxSharedBitmap shown = image->lockBitmap(false))
        return exportBitmap(context, *shown, *image, settings, target);
    // An image that has a representation or is referenced should have had a bitmap to show, so
    // lacking one is an error. Otherwise a clear bitmap of the image's size is exported.
    if (image->getRepresentation() || image->isReferenced() ||
        !VxImageBitmapCreate(image->getRect().width, image->getRect().height, clear))
        return context.throwError(ExportCannotWrite);
    clear.hasTransparency = true;
    exportBitmap(context, clear, *image, settings, target);
}

VxImagePaletteSettings VxInterfaceEvalOptimalImagePaletteSettings(Context& context, std::optional<int32_t> count)
{
    // A negative count becomes a huge unsigned one, -1 turning into 4294967295, so the upper bound
    // catches it. No count means the largest palette.
    const auto colorCount = static_cast<uint32_t>(count.value_or(kVxImageMaxPaletteSize));
    if (colorCount < 1 || colorCount > kVxImageMaxPaletteSize)
        context.throwError(ExportPaletteSize);
    // Settings are returned even after an error, so the caller has to look at the context before
    // using them.
    return {VxImagePaletteKind::Optimal, colorCount, {}};
}

VxImagePaletteSettings VxInterfaceEvalCustomImagePaletteSettings(Context& context, VxStringRef colorLines)
{
    VxImagePalette colors;
    // Lines that cannot be parsed and too many colors give the same error, and the settings are
    // still returned.
    if (!VxImageParsePaletteColors(colorLines, colors) || colors.size() > kVxImageMaxPaletteSize)
        context.throwError(ExportPaletteColors);
    return {VxImagePaletteKind::Custom, 0, std::move(colors)};
}

VxImageMetadata VxImageParseMetadata(Context& context, VxArrayRef array)
{
    VxValueRef value;
    double density;
    // A density that is missing or cannot be converted to a number leaves the metadata at its
    // defaults.
    if (VxArrayFetchValue(array, false, VxNAME("density"), value) && context.convertToReal(value, density))
        return {density};
    return {};
}
