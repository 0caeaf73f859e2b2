// Converts images from the colour space that they carry to sRGB.

#pragma once

#include <array>
#include <memory>
#include <variant>

#include "foundation/bytes.h"

struct VxImageBitmap;

struct VxChromaticity {
    double x;
    double y;
};

struct VxCalibratedColorSpace {
    VxChromaticity white, red, green, blue;
    double gamma; // As images record it: about 0.45.
};

struct VxStandardColorSpace {};

struct VxIccColorSpace {
    VxBytes profile;
};

using VxColorSpaceInfo = std::variant<VxCalibratedColorSpace, VxStandardColorSpace, VxIccColorSpace>;

// What the four bytes of a pixel hold before the transform. Inks lie in memory in the order C, M, Y, K.
enum class VxPixelModel { Rgb, Cmyk };

class VxColorTransform {
public:
    // Null when the description is unusable, or is not one of this model.
    static std::unique_ptr<VxColorTransform> create(const VxColorSpaceInfo& space,
                                                    VxPixelModel model = VxPixelModel::Rgb);

    VxColorTransform(void* engineTransform, VxPixelModel model) : m_transform(engineTransform), m_model(model) {}
    VxColorTransform(const VxColorTransform&) = delete;
    ~VxColorTransform();

    // RGB pixels keep their alpha; inks become opaque pixels.
    void apply(VxImageBitmap& bitmap) const;

private:
    void* m_transform; // Null when the colours are sRGB already.
    VxPixelModel m_model;
};

using VxXyz = std::array<float, 3>;

// The white point, and the rows of the matrix that takes linear RGB to XYZ. False for primaries that lie on one line.
[[nodiscard]] bool VxColorMathRgbToXyzMatrix(const VxCalibratedColorSpace& space, VxXyz& white,
                                             std::array<VxXyz, 3>& matrix);
