#include "engine/exec/properties/global/paint_properties.h"

#include "engine/controls/image/image.h"
#include "engine/core/screen_device.h"
#include "engine/core/services.h"
#include "engine/core/settings/paint.h"
#include "engine/drawing/pattern.h"
#include "engine/exec/properties/global/setting_rows.h"
#include "engine/exec/properties/value_types.h"
#include "engine/images/paint/paint_tools.h"
#include "engine/objects/appearance/shared_patterns.h"
#include "engine/objects/cursor.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/stack/stack.h"

namespace VxExecErrors {
constexpr VxExecError BrushImageNotFound{445};
constexpr VxExecError BrushPatternNotFound{447};
constexpr VxExecError PenPatternNotFound{459};
} // namespace VxExecErrors

std::shared_ptr<VxPattern> Vxloadedpenpattern;
std::shared_ptr<VxPattern> Vxloadedbrushpattern;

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

template<uint32_t* imageId>
uint32_t getShape()
{
    return *imageId > kLastBuiltInShape ? *imageId : *imageId - kShapeImageOffset;
}

template<uint32_t* imageId, VxTool tool>
void setShape(Context& context, uint32_t number)
{
    const uint32_t id = number > kLastBuiltInShape ? number : number + kShapeImageOffset;
    VxImage* image = VxImage::from(runningObject(context).resolveImageById(id));
    if (image == nullptr)
        return context.throwError(VxExecErrors::BrushImageNotFound);
    *imageId = id;
    VxPaintSetBrushImage(*image, tool);
    VxCursorRefresh(runningObject(context).getStack(), true);
}

// What the pen and the brush paint with

template<VxNamedColor* color, std::shared_ptr<VxPattern>* pattern>
void setColor(VxNamedColor value)
{
    Vxpaintimage.reset();
    pattern->reset();
    *color = std::move(value);
}

template<uint32_t* imageId>
uint32_t getPattern()
{
    return VxPatternNumberOfImage(*imageId);
}

template<uint32_t* imageId, std::shared_ptr<VxPattern>* pattern, VxExecError notFound>
void setPattern(Context& context, uint16_t number)
{
    const uint32_t id = number <= kVxLastPatternImage ? number + kVxPatternImageOffset : number;
    std::shared_ptr<VxPattern> acquired = VxPatternListAcquire(id, runningObject(context));
    if (!acquired)
        return context.throwError(notFound);
    Vxpaintimage.reset();
    *imageId = id;
    *pattern = std::move(acquired);
}

// Lines and shapes

template<uint16_t* angle, uint16_t modulus>
void setAngle(uint16_t degrees)
{
    *angle = degrees % modulus;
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
    property<&getShape<&Vxbrush>, &setShape<&Vxbrush, VxTool::Brush>>(Brush),
    property<&getShape<&Vxeraser>, &setShape<&Vxeraser, VxTool::Eraser>>(Eraser),
    property<&getShape<&Vxspray>, &setShape<&Vxspray, VxTool::Spray>>(Spray),

    guardedSetting<&Vxpencolor, &setColor<&Vxpencolor, &Vxloadedpenpattern>>(PenColor, kVxNamedColorType),
    guardedSetting<&Vxbrushcolor, &setColor<&Vxbrushcolor, &Vxloadedbrushpattern>>(BrushColor, kVxNamedColorType),
    property<&getPattern<&Vxpenpattern>, &setPattern<&Vxpenpattern, &Vxloadedpenpattern, PenPatternNotFound>>(
        PenPattern),
    property<&getPattern<&Vxbrushpattern>, &setPattern<&Vxbrushpattern, &Vxloadedbrushpattern, BrushPatternNotFound>>(
        BrushPattern),

    setting<&Vxfilled>(Filled),
    setting<&Vxcentered>(Centered),
    setting<&Vxlinesize>(LineSize),
    setting<&Vxlinesize>(PenWidth),
    setting<&Vxlinesize>(PenHeight),
    setting<&Vxroundends>(RoundEnds),
    setting<&Vxroundradius>(RoundRadius),
    property<&VxInterfaceGetDashes, &VxInterfaceSetDashes>(Dashes, kVxItems),
    guardedSetting<&Vxstartangle, &setAngle<&Vxstartangle, kFullCircle>>(StartAngle),
    guardedSetting<&Vxarcangle, &setAngle<&Vxarcangle, kFullCircle + 1>>(ArcAngle),
    clampedSetting<&Vxpolysides, 3, VxScreenDevice::getMaxPoints()>(PolySides),
    clampedSetting<&Vxslices, 2>(Slices),
    setting<&Vxgrid>(Grid),
    clampedSetting<&Vxgridsize, 1>(GridSize),

    clampedSetting<&Vxjpegquality, 0, kBestJpegQuality>(JpegQuality),
    setting<&Vxpaintcompression>(PaintCompression, kCompressionType),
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
    setColor<&Vxpencolor, &Vxloadedpenpattern>({kVxBlack});
    setColor<&Vxbrushcolor, &Vxloadedbrushpattern>({kVxWhite});
}
