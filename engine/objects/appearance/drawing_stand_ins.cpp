// TODO(#6): these give way to the drawing layer's own as soon as it has them; then remove this file.

#include "engine/drawing/fonts/font.h"
#include "engine/drawing/pattern.h"
#include "engine/drawing/pixel_scale.h"

[[gnu::weak]] std::shared_ptr<VxFont> VxFontCreate(VxNameRef, VxFontStyle, uint32_t)
{
    return nullptr;
}
[[gnu::weak]] VxFontStyle VxFontStyleFromTextStyle(uint16_t)
{
    return 0;
}
[[gnu::weak]] std::shared_ptr<VxPattern> VxPatternListAcquire(uint32_t, VxObject&)
{
    return nullptr;
}
[[gnu::weak]] float VxPixelScaleGet()
{
    return 1;
}
[[gnu::weak]] bool VxPixelScaleGetUsePixelScaling()
{
    return true;
}
[[gnu::weak]] void VxPixelScaleSetUsePixelScaling(bool) {}
[[gnu::weak]] std::vector<double> VxPixelScaleListScreenScales(bool)
{
    return {};
}
