// Pictures into and out of stacks: what import and export do with image files and snapshots.

#pragma once

#include "engine/core/error_codes.h"
#include "engine/exec/method_info.h"
#include "engine/images/codecs/image_export.h"

class VxExecutionContext;
class VxObject;

namespace VxExecErrors {
constexpr VxExecError ExportSource{191};
constexpr VxExecError ExportNotAnImage{192};
constexpr VxExecError ImportSource{261};
constexpr VxExecError ImportCannotOpen{262};
constexpr VxExecError ImportCannotRead{263};
constexpr VxExecError ImportIntoLockedStack{264};
constexpr VxExecError ExportPaletteColors{705};
constexpr VxExecError ExportPaletteSize{706};
} // namespace VxExecErrors

// Of the object; without one, of the window; without that, of the screen.
struct VxSnapshotSource {
    VxObject* object = nullptr;
    bool withEffects = true;
    VxOwnedString windowId; // Of a window of the screen, as the windowId gives it.
    std::optional<VxRectangle> rect{};
    std::optional<VxPoint> size{};
};

// A file is replaced only by a complete one. Without a file, the bytes are left in `data`.
struct VxExportTarget {
    VxStringRef file = nullptr;
    VxStringRef maskFile = nullptr;
    VxOwnedData data{};
};

void VxInterfaceExecImportSnapshot(VxExecutionContext& context, const VxSnapshotSource& source);
// The mask file and the container may be null.
void VxInterfaceExecImportImage(VxExecutionContext& context, VxStringRef file, VxStringRef maskFile,
                                VxObject* container);

// A new EPS control on the current card of the default stack, holding the file's PostScript and named after it.
void VxLegacyExecImportEps(VxExecutionContext& context, VxStringRef file);

void VxInterfaceExecExportSnapshot(VxExecutionContext& context, const VxSnapshotSource& source,
                                   const VxImageExportSettings& settings, VxExportTarget& target);
// Without an object: the selected one, or else the last image of the current card.
void VxInterfaceExecExportImage(VxExecutionContext& context, VxObject* object, const VxImageExportSettings& settings,
                                VxExportTarget& target);

// These two fail the context for a palette of no colours or of more than 256.
VxImagePaletteSettings VxInterfaceEvalOptimalImagePaletteSettings(VxExecutionContext& context,
                                                                  std::optional<int32_t> count);
VxImagePaletteSettings VxInterfaceEvalCustomImagePaletteSettings(VxExecutionContext& context, VxStringRef colorLines);

VxImageMetadata VxImageParseMetadata(VxExecutionContext& context, VxArrayRef array);

// The records of the operations above that syntax names.
VX_EXEC_METHOD(VxInterfaceEvalCustomImagePaletteSettings, "Interface.CustomImagePaletteSettings");
VX_EXEC_METHOD(VxInterfaceEvalOptimalImagePaletteSettings, "Interface.OptimalImagePaletteSettings");
VX_EXEC_METHOD(VxInterfaceExecExportImage, "Interface.ExportImage");
VX_EXEC_METHOD(VxInterfaceExecExportSnapshot, "Interface.ExportSnapshot");
VX_EXEC_METHOD(VxInterfaceExecImportImage, "Interface.ImportImage");
VX_EXEC_METHOD(VxInterfaceExecImportSnapshot, "Interface.ImportSnapshot");
VX_EXEC_METHOD(VxLegacyExecImportEps, "Legacy.ImportEps");
