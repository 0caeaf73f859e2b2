// The shadows, glows and colour overlay of a control, each as a whole array or by one key.

#include "engine/core/properties/property_table.h"
#include "engine/drawing/bitmap_effects.h"
#include "engine/exec/context.h"
#include "engine/objects/control.h"

namespace {

// The type of effect is a template argument, so the five effects share these functions and differ
// only in what they pass on to the bitmap effects code.
template<VxBitmapEffectType type>
struct Effect {
    static void get(VxExecutionContext& context, const VxControl& control, VxNameRef key, VxExecValue& value)
    {
        VxBitmapEffectsGetProperty(context, control.getBitmapEffects().get(), type, key, value);
    }

    static void set(VxExecutionContext& context, VxControl& control, VxNameRef key, const VxExecValue& value)
    {
        // The bounds must be taken before the effects change, because layerEffectsChanged needs
        // the area that the control covered with the old ones.
        const VxRectangle oldBounds = control.getDrawBounds();
        VxSharedBitmapEffects effects = control.getBitmapEffects();
        // The change is made through a local handle. When it reports false, the control's effects,
        // its layer flag and the screen are all left alone.
        if (!VxBitmapEffectsSetProperty(context, effects, type, key, value))
            return;
        control.setBitmapEffects(std::move(effects));
        // The layer is marked before layerEffectsChanged is called, so that call already sees the
        // mark.
        control.layer().needsRecomputing = true;
        control.layerEffectsChanged(oldBounds);
    }

    static constexpr VxPropertyInfo row(VxPropertyId id) { return property<&get, &set>(id); }
};

using enum VxPropertyId;
using Type = VxBitmapEffectType;

// Each effect is listed twice with the same functions: once for a single key of it and once for
// the array as a whole.
constexpr VxPropertyInfo kRows[] = {
    Effect<Type::DropShadow>::row(DropShadow),     Effect<Type::DropShadow>::row(DropShadow).unkeyed(),
    Effect<Type::InnerShadow>::row(InnerShadow),   Effect<Type::InnerShadow>::row(InnerShadow).unkeyed(),
    Effect<Type::OuterGlow>::row(OuterGlow),       Effect<Type::OuterGlow>::row(OuterGlow).unkeyed(),
    Effect<Type::InnerGlow>::row(InnerGlow),       Effect<Type::InnerGlow>::row(InnerGlow).unkeyed(),
    Effect<Type::ColorOverlay>::row(ColorOverlay), Effect<Type::ColorOverlay>::row(ColorOverlay).unkeyed(),
};

const VxPropertyRegistration kRegistration(Vxcontrolproperties, kRows);

} // namespace

VX_PROPERTY_HOME_ROWS(Effects, kRows);
