/*
 * Turns script lists of numbers into the canvas's float structures, and a row of reals back into a
 * list. The fixed-size readers share one template, which checks length and element type and throws
 * the error its caller names. Two readers then adjust the result: the rectangle turns edges into a
 * size, and the scale spreads a lone number over both axes. An empty optional from these readers
 * means that the error has already been thrown, so callers just stop.
 */
#include "modules/canvas/lists.h"

#include "foundation/foundation.h"
#include "modules/canvas/errors.h"
#include "vm/modules/support.h"

namespace {

// The span must have room for the whole list, as nothing here compares the two lengths. One caller
// checks the length first and the other sizes its vector from the list.
bool readNumbers(VxProperListRef list, std::span<float> numbers)
{
    // Tested before any element is touched, since the cast below is unchecked.
    if (!VxProperListIsListOfType(list, VxValueTypeCode::Number))
        return false;
    std::ranges::transform(VxProperListGetElements(list), numbers.begin(), [](VxValueRef element) {
        return static_cast<float>(VxNumberFetchAsReal(static_cast<VxNumberRef>(element)));
    });
    return true;
}

// Fills a structure of floats from the front. Those that the list may leave out keep their defaults.
template<typename Floats>
std::optional<Floats> read(VxProperListRef list, VxCanvasError error, uint32_t optionalCount = 0)
{
    // The structure is handled as a plain array of floats, so it must consist of floats alone, in
    // the order in which the list gives them.
    auto numbers = std::bit_cast<std::array<float, sizeof(Floats) / sizeof(float)>>(Floats());
    const uint32_t length = VxProperListGetLength(list);
    // With two floats and one optional, lengths 1 and 2 pass while 0 and 3 fail. The length tests
    // come first, so readNumbers can't write past the array.
    if (length <= numbers.size() && length + optionalCount >= numbers.size() && readNumbers(list, numbers))
        return std::bit_cast<Floats>(numbers);
    VxCanvasThrow(error);
    return std::nullopt;
}

} // namespace

std::optional<VxGRectangle> VxCanvasRectangleFromList(VxProperListRef list)
{
    std::optional rectangle = read<VxGRectangle>(list, VxCanvasError::RectangleListFormat);
    // The third and fourth numbers arrive as right and bottom edges. The list 10, 20, 110, 70
    // becomes x 10, y 20, width 100, height 50.
    if (rectangle) {
        rectangle->width -= rectangle->x;
        rectangle->height -= rectangle->y;
    }
    return rectangle;
}

std::optional<VxCanvasColor> VxCanvasColorFromList(VxProperListRef list)
{
    return read<VxCanvasColor>(list, VxCanvasError::ColorListFormat, 1);
}

std::optional<VxGPoint> VxCanvasScaleFromList(VxProperListRef list)
{
    std::optional scale = read<VxGPoint>(list, VxCanvasError::ScaleListFormat, 1);
    // The list's length is asked again because a y left at its default looks the same as one that
    // was given. The list 2 becomes 2, 2.
    if (scale && VxProperListGetLength(list) == 1)
        scale->y = scale->x;
    return scale;
}

std::optional<VxGPoint> VxCanvasPointFromList(VxProperListRef list)
{
    return read<VxGPoint>(list, VxCanvasError::PointListFormat);
}

std::optional<VxGPoint> VxCanvasSkewFromList(VxProperListRef list)
{
    return read<VxGPoint>(list, VxCanvasError::SkewListFormat);
}

std::optional<VxGPoint> VxCanvasTranslationFromList(VxProperListRef list)
{
    return read<VxGPoint>(list, VxCanvasError::TranslationListFormat);
}

std::optional<VxGSize> VxCanvasRadiiFromList(VxProperListRef list)
{
    return read<VxGSize>(list, VxCanvasError::RadiiListFormat);
}

std::optional<VxGAffineTransform> VxCanvasMatrixFromList(VxProperListRef list)
{
    return read<VxGAffineTransform>(list, VxCanvasError::TransformMatrixListFormat);
}

std::optional<std::vector<float>> VxCanvasListToFloatArray(VxProperListRef list)
{
    std::vector<float> numbers(VxProperListGetLength(list));
    return readNumbers(list, numbers) ? std::optional(std::move(numbers)) : std::nullopt;
}

void VxCanvasRealsToList(std::initializer_list<double> reals, VxProperListRef& list)
{
    VxOwnedProperList numbers;
    const auto append = [&](double real) {
        VxOwnedNumber number;
        return VxNumberCreateWithReal(real, number.out()) && VxProperListPushElementOntoBack(numbers, number.get());
    };
    // The steps stop at the first failure, and the caller's list is written only by the last one.
    VxModuleFinish(VxProperListCreateMutable(numbers.out()) && std::ranges::all_of(reals, append) &&
                   VxProperListCopy(numbers, list));
}
