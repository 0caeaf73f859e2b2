// Affine transforms. An operation acts before the transform that it is applied to, in that transform's own space.

#include <cmath>
#include <numbers>

#include "modules/canvas/errors.h"
#include "modules/canvas/function_tables.h"
#include "modules/canvas/lists.h"

namespace {

// A transform as a scale, then a skew, then a rotation, then a translation.
struct Components {
    // The skew is kept as ratios, the way decompose computes it, and not as degrees like the
    // rotation.
    VxGPoint scale, skew;
    float rotation; // In degrees.
    VxGPoint translation;
};

// Any y skew shows up as rotation and scale.
std::optional<Components> decompose(const VxGAffineTransform& transform)
{
    const auto [a, b, c, d, tx, ty] = transform;
    // The angle lies between -180 and 180. With a 0 and b 2, atan2(2, 0) gives 90 degrees.
    const auto rotation = static_cast<float>(180 * double{std::atan2(b, a)} / std::numbers::pi);
    // Undoing the rotation brings b to about 0 and leaves scale and skew to be read off. The
    // translation is left out because it acts last: tx and ty are already its final values, and
    // turning them back would change them.
    const VxGAffineTransform upright = VxGAffineTransformPostRotate({a, b, c, d, 0, 0}, -rotation);
    // Both values are divisors, so neither may be 0. An upright matrix with a 2, b 0, c 1.5 and d
    // 3 gives scale (2, 3) and skew (1.5 / 3, 0 / 2), which is (0.5, 0).
    if (upright.a != 0 && upright.d != 0)
        return Components{{upright.a, upright.d}, {upright.c / upright.d, upright.b / upright.a}, rotation, {tx, ty}};
    // Reached when the transform flattens the plane onto a line or a point, as with a 1, b 0, c 1
    // and d 0. Such a matrix has no single set of components.
    VxCanvasThrow(VxCanvasError::TransformDecompose);
    return std::nullopt;
}

// The inverse of decompose. The steps must stay in the order scale, skew, rotation, translation,
// or changing one component would disturb the others.
VxGAffineTransform compose(const Components& components)
{
    const auto& [scale, skew, rotation, translation] = components;
    const VxGAffineTransform upright =
        VxGAffineTransformPostSkew(VxGAffineTransformMakeScale(scale.x, scale.y), skew.x, skew.y);
    // The translation is added after the rotation, so it is not turned and ends up in the matrix
    // as it was given.
    return VxGAffineTransformPostTranslate(VxGAffineTransformPostRotate(upright, rotation), translation.x,
                                           translation.y);
}

// The member pointer selects scale, skew or translation, so one function serves three getters. If
// decompose throws, the list is not assigned. This holds for the translation too, although it
// needs no division.
void getPair(VxCanvasTransformRef transform, VxGPoint Components::*component, VxProperListRef& list)
{
    if (const auto components = decompose(transform->payload))
        VxCanvasRealsToList({(*components.*component).x, (*components.*component).y}, list);
}

// The counterpart of getPair. The reader is passed in because each kind of pair has its own way of
// being read from a list.
void setPair(VxCanvasTransformRef& transform, VxGPoint Components::*component,
             std::optional<VxGPoint> (*read)(VxProperListRef), VxProperListRef list)
{
    // Decomposing comes before reading the list, so a transform that cannot be split is reported
    // first and the list is not looked at.
    std::optional components = decompose(transform->payload);
    if (!components)
        return;
    // The transform is replaced after both steps have succeeded. An unreadable list leaves it as
    // it was.
    if (const auto pair = read(list)) {
        *components.*component = *pair;
        VxCustomValueReplace(transform, compose(*components));
    }
}

// All operations that add to an existing transform end here. By the rule at the top, a translation
// by (10, 0) with an operand that scales by 2 takes the point (1, 0) to (2, 0) and then to (12,
// 0), not to (22, 0).
void concat(VxCanvasTransformRef& transform, const VxGAffineTransform& operand)
{
    VxCustomValueReplace(transform, VxGAffineTransformConcat(transform->payload, operand));
}

} // namespace

VX_EXPORT void VxCanvasTransformMakeIdentity(VxCanvasTransformRef& transform)
{
    VxCustomValueMake(transform, VxGAffineTransformMakeIdentity());
}

VX_EXPORT void VxCanvasTransformMakeRotation(float degrees, VxCanvasTransformRef& transform)
{
    VxCustomValueMake(transform, VxGAffineTransformMakeRotation(degrees));
}

VX_EXPORT void VxCanvasTransformMakeScale(float x, float y, VxCanvasTransformRef& transform)
{
    VxCustomValueMake(transform, VxGAffineTransformMakeScale(x, y));
}

// If the list yields no scale, no transform is made. The other functions that make a transform
// from a list work the same way.
VX_EXPORT void VxCanvasTransformMakeScaleWithList(VxProperListRef list, VxCanvasTransformRef& transform)
{
    if (const auto scale = VxCanvasScaleFromList(list))
        VxCanvasTransformMakeScale(scale->x, scale->y, transform);
}

VX_EXPORT void VxCanvasTransformMakeTranslation(float x, float y, VxCanvasTransformRef& transform)
{
    VxCustomValueMake(transform, VxGAffineTransformMakeTranslation(x, y));
}

VX_EXPORT void VxCanvasTransformMakeTranslationWithList(VxProperListRef list, VxCanvasTransformRef& transform)
{
    if (const auto translation = VxCanvasTranslationFromList(list))
        VxCanvasTransformMakeTranslation(translation->x, translation->y, transform);
}

VX_EXPORT void VxCanvasTransformMakeSkew(float x, float y, VxCanvasTransformRef& transform)
{
    VxCustomValueMake(transform, VxGAffineTransformMakeSkew(x, y));
}

VX_EXPORT void VxCanvasTransformMakeSkewWithList(VxProperListRef list, VxCanvasTransformRef& transform)
{
    if (const auto skew = VxCanvasSkewFromList(list))
        VxCanvasTransformMakeSkew(skew->x, skew->y, transform);
}

// Takes the six numbers in the order of the matrix's fields. VxCanvasTransformGetMatrixAsList
// writes the same order.
VX_EXPORT void VxCanvasTransformMakeWithMatrixValues(float a, float b, float c, float d, float tx, float ty,
                                                     VxCanvasTransformRef& transform)
{
    VxCustomValueMake(transform, {a, b, c, d, tx, ty});
}

VX_EXPORT void VxCanvasTransformMakeWithMatrixAsList(VxProperListRef list, VxCanvasTransformRef& transform)
{
    if (const auto given = VxCanvasMatrixFromList(list))
        VxCustomValueMake(transform, *given);
}

VX_EXPORT void VxCanvasTransformGetMatrixAsList(VxCanvasTransformRef transform, VxProperListRef& list)
{
    const auto [a, b, c, d, tx, ty] = transform->payload;
    VxCanvasRealsToList({a, b, c, d, tx, ty}, list);
}

// Replaces the whole matrix without decomposing it, so this also works on a transform that the
// component setters reject.
VX_EXPORT void VxCanvasTransformSetMatrixAsList(VxProperListRef list, VxCanvasTransformRef& transform)
{
    if (const auto matrix = VxCanvasMatrixFromList(list))
        VxCustomValueReplace(transform, *matrix);
}

// The inverse is a new value, and the given transform is not changed.
VX_EXPORT void VxCanvasTransformGetInverse(VxCanvasTransformRef transform, VxCanvasTransformRef& inverse)
{
    VxCustomValueMake(inverse, VxGAffineTransformInvert(transform->payload));
}

// The result is between -180 and 180, so a rotation set to 270 reads back as about -90. On an
// error the output is not written.
VX_EXPORT void VxCanvasTransformGetRotation(VxCanvasTransformRef transform, float& degrees)
{
    if (const auto components = decompose(transform->payload))
        degrees = components->rotation;
}

// Sets the angle rather than adding to it, while scale, skew and translation are kept.
// VxCanvasTransformRotate is the one that adds.
VX_EXPORT void VxCanvasTransformSetRotation(float degrees, VxCanvasTransformRef& transform)
{
    if (auto components = decompose(transform->payload)) {
        components->rotation = degrees;
        VxCustomValueReplace(transform, compose(*components));
    }
}

VX_EXPORT void VxCanvasTransformGetScaleAsList(VxCanvasTransformRef transform, VxProperListRef& list)
{
    getPair(transform, &Components::scale, list);
}

// A negative x scale does not read back as it was set. Scale (-1, 1) without rotation gives a -1
// and b 0, which decompose reads as a rotation by 180 and scale (1, -1). The matrix is the same.
VX_EXPORT void VxCanvasTransformSetScaleAsList(VxProperListRef list, VxCanvasTransformRef& transform)
{
    setPair(transform, &Components::scale, VxCanvasScaleFromList, list);
}

VX_EXPORT void VxCanvasTransformGetTranslationAsList(VxCanvasTransformRef transform, VxProperListRef& list)
{
    getPair(transform, &Components::translation, list);
}

// Sets the position outright. The value does not pass through the existing scale or rotation,
// unlike an offset given to VxCanvasTransformTranslate.
VX_EXPORT void VxCanvasTransformSetTranslationAsList(VxProperListRef list, VxCanvasTransformRef& transform)
{
    setPair(transform, &Components::translation, VxCanvasTranslationFromList, list);
}

// The second number is about 0, since decompose turns the matrix until b vanishes.
VX_EXPORT void VxCanvasTransformGetSkewAsList(VxCanvasTransformRef transform, VxProperListRef& list)
{
    getPair(transform, &Components::skew, list);
}

// A y skew may be set, but later reads show its effect in the rotation and scale.
VX_EXPORT void VxCanvasTransformSetSkewAsList(VxProperListRef list, VxCanvasTransformRef& transform)
{
    setPair(transform, &Components::skew, VxCanvasSkewFromList, list);
}

VX_EXPORT void VxCanvasTransformConcat(VxCanvasTransformRef& transform, VxCanvasTransformRef operand)
{
    concat(transform, operand->payload);
}

VX_EXPORT void VxCanvasTransformScale(VxCanvasTransformRef& transform, float xScale, float yScale)
{
    concat(transform, VxGAffineTransformMakeScale(xScale, yScale));
}

VX_EXPORT void VxCanvasTransformScaleWithList(VxCanvasTransformRef& transform, VxProperListRef list)
{
    if (const auto scale = VxCanvasScaleFromList(list))
        VxCanvasTransformScale(transform, scale->x, scale->y);
}

VX_EXPORT void VxCanvasTransformRotate(VxCanvasTransformRef& transform, float degrees)
{
    concat(transform, VxGAffineTransformMakeRotation(degrees));
}

// The offset is measured in the transform's own space: after a scale by 2, translating by (5, 0)
// moves the result by (10, 0).
VX_EXPORT void VxCanvasTransformTranslate(VxCanvasTransformRef& transform, float x, float y)
{
    concat(transform, VxGAffineTransformMakeTranslation(x, y));
}

VX_EXPORT void VxCanvasTransformTranslateWithList(VxCanvasTransformRef& transform, VxProperListRef list)
{
    if (const auto offset = VxCanvasTranslationFromList(list))
        VxCanvasTransformTranslate(transform, offset->x, offset->y);
}

VX_EXPORT void VxCanvasTransformSkew(VxCanvasTransformRef& transform, float xSkew, float ySkew)
{
    concat(transform, VxGAffineTransformMakeSkew(xSkew, ySkew));
}

VX_EXPORT void VxCanvasTransformSkewWithList(VxCanvasTransformRef& transform, VxProperListRef list)
{
    if (const auto skew = VxCanvasSkewFromList(list))
        VxCanvasTransformSkew(transform, skew->x, skew->y);
}

namespace {

// Pairs each function with its parameter names, in the order of the declaration. The VX_ABSENT
// entry spells out a signature, as no function of that name is defined above.
constexpr VxBuiltinFunction kFunctions[] = {
    VX_FOREIGN(VxCanvasTransformMakeIdentity, "Transform"),
    VX_FOREIGN(VxCanvasTransformMakeRotation, "Degrees, Transform"),
    VX_FOREIGN(VxCanvasTransformMakeScale, "X, Y, Transform"),
    VX_FOREIGN(VxCanvasTransformMakeScaleWithList, "List, Transform"),
    VX_FOREIGN(VxCanvasTransformMakeTranslation, "X, Y, Transform"),
    VX_FOREIGN(VxCanvasTransformMakeTranslationWithList, "List, Transform"),
    VX_FOREIGN(VxCanvasTransformMakeSkew, "X, Y, Transform"),
    VX_FOREIGN(VxCanvasTransformMakeSkewWithList, "List, Transform"),
    VX_FOREIGN(VxCanvasTransformMakeWithMatrixValues, "A, B, C, D, Tx, Ty, Transform"),
    VX_FOREIGN(VxCanvasTransformMakeWithMatrixAsList, "List, Transform"),
    VX_FOREIGN(VxCanvasTransformGetMatrixAsList, "Transform, List"),
    VX_FOREIGN(VxCanvasTransformSetMatrixAsList, "List, inout Transform"),
    VX_FOREIGN(VxCanvasTransformGetInverse, "Transform, Inverse"),
    VX_FOREIGN(VxCanvasTransformGetRotation, "Transform, Degrees"),
    VX_FOREIGN(VxCanvasTransformSetRotation, "Degrees, inout Transform"),
    VX_FOREIGN(VxCanvasTransformGetScaleAsList, "Transform, List"),
    VX_FOREIGN(VxCanvasTransformSetScaleAsList, "List, inout Transform"),
    VX_FOREIGN(VxCanvasTransformGetTranslationAsList, "Transform, List"),
    VX_FOREIGN(VxCanvasTransformSetTranslationAsList, "List, inout Transform"),
    VX_FOREIGN(VxCanvasTransformGetSkewAsList, "Transform, List"),
    VX_FOREIGN(VxCanvasTransformSetSkewAsList, "List, inout Transform"),
    VX_FOREIGN(VxCanvasTransformConcat, "inout Transform, Operand"),
    VX_FOREIGN(VxCanvasTransformScale, "inout Transform, XScale, YScale"),
    VX_FOREIGN(VxCanvasTransformScaleWithList, "inout Transform, List"),
    VX_FOREIGN(VxCanvasTransformRotate, "inout Transform, Degrees"),
    VX_FOREIGN(VxCanvasTransformTranslate, "inout Transform, X, Y"),
    VX_FOREIGN(VxCanvasTransformTranslateWithList, "inout Transform, List"),
    VX_FOREIGN(VxCanvasTransformSkew, "inout Transform, XSkew, YSkew"),
    VX_FOREIGN(VxCanvasTransformSkewWithList, "inout Transform, List"),
    VX_ABSENT(VxCanvasTransformMultiply, void(VxCanvasTransformRef, VxCanvasTransformRef, VxCanvasTransformRef&),
              "Left, Right, Product", "TransformOperationMultiply"),
};

} // namespace

// The array is private to this source file, as is the one of the same name for paths. This span is
// what other code can refer to.
constinit const std::span<const VxBuiltinFunction> kVxCanvasTransformFunctions = kFunctions;
