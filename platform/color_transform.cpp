/*
 * Builds lcms transforms to sRGB from an embedded ICC profile or from measured primaries and
 * gamma, and applies them to bitmaps in place. A standard colour space gets an object with a null
 * transform, which leaves RGB pixels alone. The matrix function also serves as the validity check
 * for calibrated spaces.
 */
#include "platform/color_transform.h"

#include <lcms2.h>

#include "engine/images/bitmap/bitmap.h"

namespace {

using Profile = std::unique_ptr<void, decltype(&cmsCloseProfile)>;

VxXyz toXyz(VxChromaticity chromaticity)
{
    const auto x = static_cast<float>(chromaticity.x), y = static_cast<float>(chromaticity.y);
    return {x, y, 1 - x - y};
}

// The three vectors are the columns of the matrix.
float determinant(const VxXyz& a, const VxXyz& b, const VxXyz& c)
{
    return a[0] * (b[1] * c[2] - c[1] * b[2]) - b[0] * (a[1] * c[2] - c[1] * a[2]) + c[0] * (a[1] * b[2] - b[1] * a[2]);
}

cmsHPROFILE createCalibratedProfile(const VxCalibratedColorSpace& space)
{
    VxXyz white;
    std::array<VxXyz, 3> matrix;
    // Written as a negation so that a NaN gamma is refused along with zero and negative ones. The
    // matrix itself is not used; the call only rejects unusable primaries or a white point with y
    // of 0.
    if (!(space.gamma > 0) || !VxColorMathRgbToXyzMatrix(space, white, matrix))
        return nullptr;

    // The recorded gamma is the encoding exponent and the profile needs the decoding one, so 0.45
    // becomes about 2.22.
    const std::unique_ptr<cmsToneCurve, decltype(&cmsFreeToneCurve)> curve(cmsBuildGamma(nullptr, 1 / space.gamma),
                                                                           cmsFreeToneCurve);
    cmsToneCurve* const curves[] = {curve.get(), curve.get(), curve.get()};
    const auto point = [](VxChromaticity chromaticity) { return cmsCIExyY{chromaticity.x, chromaticity.y, 1}; };
    const cmsCIExyY whitePoint = point(space.white);
    const cmsCIExyYTRIPLE primaries{point(space.red), point(space.green), point(space.blue)};
    return curve ? cmsCreateRGBProfile(&whitePoint, &primaries, curves) : nullptr;
}

} // namespace

bool VxColorMathRgbToXyzMatrix(const VxCalibratedColorSpace& space, VxXyz& white, std::array<VxXyz, 3>& matrix)
{
    const VxXyz red = toXyz(space.red), green = toXyz(space.green), blue = toXyz(space.blue),
                point = toXyz(space.white);
    const float divisor = determinant(red, green, blue);
    if (divisor == 0 || point[1] == 0)
        return false;

    // Scaled to a luminance of 1: a white of x 0.25 and y 0.5 has z 0.25 and becomes 0.5, 1, 0.5.
    white = {point[0] / point[1], 1, point[2] / point[1]};
    // Cramer's rule finds how much of each primary adds up to white. Each row of the matrix then
    // sums to the matching component of white, so RGB 1, 1, 1 maps to the white point.
    const VxXyz scale{determinant(white, green, blue) / divisor, determinant(red, white, blue) / divisor,
                      determinant(red, green, white) / divisor};
    for (size_t row = 0; row < matrix.size(); ++row)
        matrix[row] = {scale[0] * red[row], scale[1] * green[row], scale[2] * blue[row]};
    return true;
}

std::unique_ptr<VxColorTransform> VxColorTransform::create(const VxColorSpaceInfo& space, VxPixelModel model)
{
    if (std::holds_alternative<VxStandardColorSpace>(space))
        return model == VxPixelModel::Rgb ? std::make_unique<VxColorTransform>(nullptr, model) : nullptr;

    const auto* icc = std::get_if<VxIccColorSpace>(&space);
    const Profile source(
        icc ? cmsOpenProfileFromMem(icc->profile.data(), static_cast<cmsUInt32Number>(icc->profile.size()))
            : createCalibratedProfile(std::get<VxCalibratedColorSpace>(space)),
        cmsCloseProfile);
    const Profile destination(cmsCreate_sRGBProfile(), cmsCloseProfile);
    if (!source || !destination)
        return nullptr;

    // Transforming in place leaves the fourth byte as it is.
    void* transform = cmsCreateTransform(source.get(), model == VxPixelModel::Cmyk ? TYPE_CMYK_8 : TYPE_BGRA_8,
                                         destination.get(), TYPE_BGRA_8, INTENT_PERCEPTUAL, 0);
    // The transform does not need the profiles any more, so both may close on return.
    return transform ? std::make_unique<VxColorTransform>(transform, model) : nullptr;
}

VxColorTransform::~VxColorTransform()
{
    if (m_transform != nullptr)
        cmsDeleteTransform(m_transform);
}

void VxColorTransform::apply(VxImageBitmap& bitmap) const
{
    // The whole buffer is converted as one run of pixels, so rows must follow each other without
    // padding.
    if (m_transform != nullptr)
        cmsDoTransform(m_transform, bitmap.buffer.get(), bitmap.buffer.get(), bitmap.width * bitmap.height);
    // The fourth byte still holds the black ink, which the transform had to read, so it can become
    // alpha only now.
    if (m_model == VxPixelModel::Cmyk)
        VxImageBitmapSetAlpha(bitmap, UINT8_MAX);
}
