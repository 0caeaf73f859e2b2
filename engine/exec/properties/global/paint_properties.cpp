#include "engine/exec/properties/global/paint_properties.h"

#include "engine/controls/image/image.h"
#include "engine/controls/image/paint/paint_tools.h"
#include "engine/core/defined_above/screen_device.h"
#include "engine/core/services.h"
#include "engine/core/settings/paint.h"
#include "engine/drawing/pattern.h"
#include "engine/exec/context.h"
#include "engine/exec/properties/global/setting_rows.h"
#include "engine/objects/appearance/shared_patterns.h"
#include "engine/objects/cursor.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/properties/value_types.h"
#include "engine/objects/stack/stack.h"

namespace VxExecErrors {
constexpr VxExecError BrushImageNotFound{445};
constexpr VxExecError BrushPatternNotFound{447};
constexpr VxExecError PenPatternNotFound{459};
} // namespace VxExecErrors

namespace {

using Context = VxExecutionContext;

// Scripts know the built-in shapes by numbers that lie this far below the ids of their images.
constexpr uint32_t kShapeImageOffset = 100;
constexpr uint32_t kLastBuiltInShape = 135;
constexpr uint16_t kFullCircle = 360;
constexpr uint16_t kBestJpegQuality = 100;

const VxShutdownStep releasePatterns{VxShutdownStage::Objects,
                                     [] { Vxloadedpenpattern = Vxloadedbrushpattern = nullptr; }};

VxObject& runningObject(const Context& context)
{
    return context.object() ? *context.object() : *Vxdefaultstack;
}

// The brush, the eraser and the spray

template<auto imageId>
uint32_t getShape()
{
    const uint32_t id = VxPlaceOf<imageId>();
    return id > kLastBuiltInShape ? id : id - kShapeImageOffset;
}

template<auto imageId, VxTool tool>
void setShape(Context& context, uint32_t number)
{
    const uint32_t id = number > kLastBuiltInShape ? number : number + kShapeImageOffset;
    VxImage* image = VxImage::from(runningObject(context).resolveImageById(id));
    if (image == nullptr)
        return context.throwError(VxExecErrors::BrushImageNotFound);
    VxPlaceOf<imageId>() = id;
    VxPaintSetBrushImage(*image, tool);
    VxCursorRefresh(runningObject(context).getStack(), true);
}

// What the pen and the brush paint with

template<auto color, auto pattern>
void setColor(VxNamedColor value)
{
    Vxpaintimage.reset();
    VxPlaceOf<pattern>().reset();
    VxPlaceOf<color>() = std::move(value);
}

template<auto imageId>
uint32_t getPattern()
{
    return VxPatternNumberOfImage(VxPlaceOf<imageId>());
}

template<auto imageId, auto pattern, VxExecError notFound>
void setPattern(Context& context, uint16_t number)
{
    const uint32_t id = number <= kVxLastPatternImage ? number + kVxPatternImageOffset : number;
    std::shared_ptr<VxPattern> acquired = VxPatternListAcquire(id, runningObject(context));
    if (!acquired)
        return context.throwError(notFound);
    Vxpaintimage.reset();
    VxPlaceOf<imageId>() = id;
    VxPlaceOf<pattern>() = std::move(acquired);
}

// Lines and shapes

template<auto angle, uint16_t modulus>
void setAngle(uint16_t degrees)
{
    VxPlaceOf<angle>() = degrees % modulus;
}

std::vector<uint32_t> VxInterfaceGetDashes()
{
    return {Vxdashes.begin(), Vxdashes.end()};
}

void VxInterfaceSetDashes(Context& context, const std::vector<uint32_t>& lengths)
{
    if (std::vector<uint8_t> dashes; VxInterfaceConvertDashes(context, lengths, dashes))
        Vxdashes = std::move(dashes);
}

constexpr VxExecEnumElement kCompressions[] = {
    {"png", VxPaintCompression::Png},
    {"jpeg", VxPaintCompression::Jpeg},
    {"gif", VxPaintCompression::Gif},
    {"rle", VxPaintCompression::Rle},
};
constexpr VxExecEnumTypeInfo kCompressionType{kCompressions};

using enum VxPropertyId;
using namespace VxExecErrors;

constexpr VxPropertyInfo kRows[] = {
    property<&getShape<&VxPaintSettings::brush>, &setShape<&VxPaintSettings::brush, VxTool::Brush>>(Brush),
    property<&getShape<&VxPaintSettings::eraser>, &setShape<&VxPaintSettings::eraser, VxTool::Eraser>>(Eraser),
    property<&getShape<&VxPaintSettings::spray>, &setShape<&VxPaintSettings::spray, VxTool::Spray>>(Spray),

    guardedSetting<&VxPaintSettings::penColor, &setColor<&VxPaintSettings::penColor, &VxImageState::loadedPenPattern>>(
        PenColor, kVxNamedColorType),
    guardedSetting<&VxPaintSettings::brushColor,
                   &setColor<&VxPaintSettings::brushColor, &VxImageState::loadedBrushPattern>>(BrushColor,
                                                                                               kVxNamedColorType),
    property<&getPattern<&VxPaintSettings::penPattern>,
             &setPattern<&VxPaintSettings::penPattern, &VxImageState::loadedPenPattern, PenPatternNotFound>>(
        PenPattern),
    property<&getPattern<&VxPaintSettings::brushPattern>,
             &setPattern<&VxPaintSettings::brushPattern, &VxImageState::loadedBrushPattern, BrushPatternNotFound>>(
        BrushPattern),

    setting<&VxPaintSettings::filled>(Filled),
    setting<&VxPaintSettings::centered>(Centered),
    setting<&VxPaintSettings::lineSize>(LineSize),
    setting<&VxPaintSettings::lineSize>(PenWidth),
    setting<&VxPaintSettings::lineSize>(PenHeight),
    setting<&VxPaintSettings::roundEnds>(RoundEnds),
    setting<&VxPaintSettings::roundRadius>(RoundRadius),
    property<&VxInterfaceGetDashes, &VxInterfaceSetDashes>(Dashes, kVxItems),
    guardedSetting<&VxPaintSettings::startAngle, &setAngle<&VxPaintSettings::startAngle, kFullCircle>>(StartAngle),
    guardedSetting<&VxPaintSettings::arcAngle, &setAngle<&VxPaintSettings::arcAngle, kFullCircle + 1>>(ArcAngle),
    clampedSetting<&VxPaintSettings::polySides, 3, VxScreenDevice::getMaxPoints()>(PolySides),
    clampedSetting<&VxPaintSettings::slices, 2>(Slices),
    setting<&VxPaintSettings::grid>(Grid),
    clampedSetting<&VxPaintSettings::gridSize, 1>(GridSize),

    clampedSetting<&VxPaintSettings::jpegQuality, 0, kBestJpegQuality>(JpegQuality),
    setting<&VxPaintSettings::paintCompression>(PaintCompression, kCompressionType),
};

const VxPropertyRegistration kRegistration(Vxglobalproperties, kRows);

} // namespace

VX_PROPERTY_HOME_ROWS(PaintTools, kRows);

void VxGraphicsExecResetPaint()
{
    Vxbrush = 8 + kShapeImageOffset;
    Vxspray = 31 + kShapeImageOffset;
    Vxeraser = 2 + kShapeImageOffset;
    Vxcentered = Vxfilled = Vxgrid = Vxmultiple = Vxroundends = false;
    Vxgridsize = 8;
    Vxlinesize = 1;
    Vxmultispace = 1;
    Vxpolysides = 4;
    Vxslices = 16;
    Vxmagnification = 8;
    setColor<&VxPaintSettings::penColor, &VxImageState::loadedPenPattern>({kVxBlack});
    setColor<&VxPaintSettings::brushColor, &VxImageState::loadedBrushPattern>({kVxWhite});
}
