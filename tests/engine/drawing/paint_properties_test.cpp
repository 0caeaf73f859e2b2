// Gradients and bitmap effects, as scripts and stack files see them.

#include "engine/core/error_list.h"
#include "engine/drawing/bitmap_effects.h"
#include "engine/drawing/gradient_fill.h"
#include "engine/exec/context.h"
#include "engine/system/memory_file.h"
#include "engine/system/streams/object_stream.h"
#include "foundation/array.h"
#include "tests/support/test_objects.h"

#include <gtest/gtest.h>

namespace {

using enum VxBitmapEffectType;
using Bytes = std::vector<uint8_t>;

VxExecValue text(const std::string& value)
{
    return VxExecValue(VxStringFromUTF8(value));
}

VxExecValue arrayOf(std::initializer_list<std::pair<const char*, const char*>> elements)
{
    VxOwnedArray array;
    EXPECT_TRUE(VxArrayCreateMutable(array.out()));
    for (const auto& [key, value] : elements)
        EXPECT_TRUE(VxArrayStoreValue(array, false, makeName(key), VxStringFromUTF8(value)));
    return VxExecValue(std::move(array));
}

// The value as text, or the first error's code after a "!".
template<typename Access>
std::string outcomeOf(Access access)
{
    VxExecutionContext context;
    // Starting from an empty string lets an access that only sets something report success as "".
    VxExecValue value = text("");
    access(context, value);
    const std::string errors = VxStringConvertToUTF8(Vxexecerrors.copyAsString());
    // The error list is shared by the whole program, so an error left in it would show up in the
    // next outcome.
    Vxexecerrors.clear();
    VxOwnedString result;
    // An error can show in the context, in the list or in a value that has no text form. The code
    // is what stands before the first comma of the list.
    if (context.hasError() || !errors.empty() || !context.convertExecValue(value, result))
        return "!" + errors.substr(0, errors.find(','));
    return VxStringConvertToUTF8(result);
}

template<typename Save>
Bytes saved(Save save)
{
    VxMemoryFileHandle file;
    VxObjectOutputStream stream(file);
    EXPECT_EQ(save(stream), VxIOStatus::Normal);
    return {file.bytes().begin(), file.bytes().end()};
}

// Succeeds only when every byte has been used.
template<typename Record, typename Load>
bool loads(const Bytes& bytes, Record& record, Load load)
{
    VxMemoryFileHandle file(bytes.data(), bytes.size());
    // The stream is limited to the size of the bytes, which makes what remains the count of unread
    // ones.
    VxObjectInputStream stream(file, static_cast<uint32_t>(bytes.size()));
    return load(record, stream) == VxIOStatus::Normal && stream.getRemaining() == 0;
}

// Starts without a gradient. The setter gets the owner itself, since it may create or remove the
// gradient, while the getter takes a pointer that may be null.
struct Gradient : testing::Test {
    std::string set(const char* key, const VxExecValue& value)
    {
        return outcomeOf([&](auto& context, auto&) {
            // The rectangle stands for the object being painted and places the points of a new
            // gradient.
            VxGradientFillSetProperty(context, gradient, makeName(key), {10, 20, 100, 50}, value);
        });
    }
    std::string get(const char* key)
    {
        return outcomeOf([&](auto& context, auto& value) {
            VxGradientFillGetProperty(context, gradient.get(), makeName(key), value);
        });
    }

    VxOwnedGradientFill gradient;
};

TEST_F(Gradient, BeginsWithDefaultsAndReadsBackWhatIsSet)
{
    EXPECT_EQ(get("type"), "");
    EXPECT_EQ(set("TYPE", text("Radial")), "");
    // The gradient starts at the middle of the rectangle: 10 + 100 / 2 = 60 and 20 + 50 / 2 = 45.
    EXPECT_EQ(get("from") + " " + get("to") + " " + get("via"), "60,45 97,45 60,63");
    EXPECT_EQ(get("ramp"), "0.00000,255,255,255\n1.00000,0,0,0");

    // Key, value given, value read back. Numbers out of range are brought to the nearest limit,
    // and stops are sorted by offset, with equal offsets left in the order given. A stop's alpha
    // is shown only when it is not 255. Offsets have sixteen bits, so 0.25 does not come back
    // exactly.
    const std::array<const char*, 3> cases[] = {
        {"repeat", "0", "1"},
        {"repeat", "300", "255"},
        {"type", "0", "none"},
        {"quality", "good", "good"},
        {"wrap", "true", "true"},
        {"via", "-3,4", "-3,4"},
        {"ramp", "2,0,0,300,128\n-1,255,-4,0", "0.00000,255,0,0\n1.00000,0,0,255,128"},
        {"ramp", "0.25,1,2,3\n.5,4,5,6\n  0.5,0,0,0\n", "0.25001,1,2,3\n0.50000,4,5,6\n0.50000,0,0,0"},
        {"ramp", "", ""},
    };
    for (const auto& [key, given, shown] : cases) {
        EXPECT_EQ(set(key, text(given)), "") << given;
        EXPECT_EQ(get(key), shown);
    }

    std::string endless;
    for (int line = 0; line < 300; ++line)
        endless += "0,1,2,3\n";
    set("ramp", text(endless));
    // The ramp is cut off without an error at 255 stops, as many as the one-byte count of the
    // stored form can tell.
    EXPECT_EQ(gradient->stops.size(), 255);
}

TEST_F(Gradient, KeepsWhatItHadAfterABadValue)
{
    EXPECT_EQ(set("ramp", text("0,red")), "!661");
    EXPECT_EQ(set("colour", text("red")), "!664");
    // Neither a bad ramp nor an unknown key brings a gradient into being, but setting the type
    // does, even with a bad name.
    EXPECT_FALSE(gradient);
    EXPECT_EQ(set("type", text("square")), "!855");
    ASSERT_TRUE(gradient);

    gradient->reference.emplace();
    EXPECT_EQ(set("ramp", text("0,1,2,3\n1,x")), "!661");
    EXPECT_EQ(set("from", text("here"))[0], '!');
    // The first line of the bad ramp was good, yet none of it is kept: the stops are still those
    // of a new gradient.
    EXPECT_EQ(gradient->stops, VxGradientFillCreate({})->stops);
    EXPECT_TRUE(gradient->reference);
    set("from", text("1,2"));
    // Only a point that was accepted drops the stored reference.
    EXPECT_FALSE(gradient->reference);
}

TEST_F(Gradient, TravelsAsAWholeArray)
{
    // Within an array, a bad ramp and an unknown key are passed over without an error, and the
    // other elements still count.
    EXPECT_EQ(set("", arrayOf({{"Type", "xy"}, {"ramp", "bad"}, {"repeat", "3"}, {"other", "1"}})), "");
    VxExecutionContext context;
    VxExecValue whole;
    // A null name asks for the whole gradient, as an empty name does when setting.
    VxGradientFillGetProperty(context, gradient.get(), nullptr, whole);
    EXPECT_EQ(VxArrayGetCount(whole.asArray()), 9);

    set("", text(""));
    EXPECT_FALSE(gradient);
    set("", whole);
    EXPECT_EQ(get("type") + get("repeat"), "xy3");
    // These are the two default stops, since the bad ramp was ignored.
    EXPECT_EQ(gradient->stops.size(), 2);
}

TEST_F(Gradient, IsStoredByteForByte)
{
    // A kind and a quality without names.
    Bytes bytes = {0xCA, 2, 1, 0xFF, 0xFE, 0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0x40, 0, 0x80, 1, 2, 3};
    ASSERT_TRUE(loads(bytes, gradient, VxGradientFillLoad));
    // What has no name reads as empty text. The first coordinate, 0xFFFE, is signed and gives -2,
    // and the stop keeps its alpha, 0x80, ahead of its colour.
    EXPECT_EQ(get("type") + get("quality") + get("mirror") + get("wrap") + get("from") + " " + get("ramp"),
              "truefalse-2,1 0.25001,1,2,3,128");
    // The measured size must match what is really written.
    EXPECT_EQ(VxGradientFillMeasureSave(*gradient), bytes.size());
    EXPECT_EQ(saved([&](auto& stream) { return VxGradientFillSave(*gradient, stream); }), bytes);

    // This byte counts the stops. It now promises a second one that the data does not hold, and
    // the failed load must leave the old gradient alone.
    bytes[2] = 2;
    EXPECT_FALSE(loads(bytes, gradient, VxGradientFillLoad));
    EXPECT_EQ(gradient->stops.size(), 1);
}

// Here a successful set reads "true" or "false", for whether it changed the effects.
struct Effects : testing::Test {
    std::string set(VxBitmapEffectType type, const char* key, const VxExecValue& value)
    {
        return outcomeOf([&](auto& context, auto& changed) {
            changed.setBool(VxBitmapEffectsSetProperty(context, effects, type, makeName(key), value));
        });
    }
    std::string get(VxBitmapEffectType type, const char* key)
    {
        return outcomeOf([&](auto& context, auto& value) {
            VxBitmapEffectsGetProperty(context, effects.get(), type, makeName(key), value);
        });
    }

    VxSharedBitmapEffects effects;
};

TEST_F(Effects, ReadBackWhatIsSetWithinItsLimits)
{
    // Sizes, opacities and distances stop at their limits, but an angle wraps round: 400 - 360 =
    // 40. Setting the same value again must report no change, even where the value was limited.
    const std::tuple<VxBitmapEffectType, const char*, const char*, const char*> cases[] = {
        {DropShadow, "opacity", "300", "255"},
        {DropShadow, "Angle", "400", "40"},
        {DropShadow, "distance", "40000", "32767"},
        {DropShadow, "color", "1,2,3", "1,2,3"},
        {InnerGlow, "source", "CENTER", "center"},
        {OuterGlow, "size", "300", "255"},
        {ColorOverlay, "blendMode", "colorDodge", "colordodge"},
    };
    for (const auto& [type, key, given, shown] : cases) {
        EXPECT_EQ(set(type, key, text(given)), "true") << key;
        EXPECT_EQ(set(type, key, text(given)), "false") << key;
        EXPECT_EQ(get(type, key), shown);
    }
    // The filter and the glow's opacity were never set and show the defaults that came with their
    // effects.
    EXPECT_EQ(get(DropShadow, "opacity") + get(DropShadow, "filter") + get(InnerGlow, "opacity"), "255box3pass191");
    EXPECT_EQ(get(InnerShadow, "size"), "");
    // A range belongs to glows, so a shadow refuses it with a code of its own, unlike a key that
    // no effect has.
    EXPECT_EQ(get(DropShadow, "range") + get(InnerShadow, "depth"), "!687!686");
}

TEST_F(Effects, ComeAndGoWithoutTouchingACopy)
{
    EXPECT_EQ(set(OuterGlow, "filter", text("sharp")), "!855");
    // Removing an effect that is not there changes nothing.
    EXPECT_EQ(set(OuterGlow, "", text("")), "false");
    EXPECT_FALSE(effects);

    EXPECT_EQ(set(OuterGlow, "", arrayOf({{"size", "9"}, {"angle", "x"}})), "true");
    // The copy shares the effects until a change is made, which must then go to a separate set.
    const VxSharedBitmapEffects copy = effects;
    VxExecutionContext context;
    VxExecValue whole;
    VxBitmapEffectsGetProperty(context, effects.get(), OuterGlow, nullptr, whole);
    EXPECT_EQ(VxArrayGetCount(whole.asArray()), 7);
    EXPECT_EQ(set(OuterGlow, "", text("none")), "true");
    // Without its last effect the whole set goes, leaving a null pointer.
    EXPECT_FALSE(effects);
    EXPECT_EQ((*copy)[OuterGlow]->size, 9);
}

TEST_F(Effects, AreStoredByteForByte)
{
    // The glow comes before the inner shadow, whatever their bits say.
    Bytes bytes = {0, 27, 0,    0x16, 1,    2,    3, 4,    0x12, 0x06, 0x08, 0x0A, 5,   6,
                   7, 8,  0xF0, 0,    0x01, 0x0E, 0, 0x13, 9,    9,    9,    9,    0x60};
    // The first two bytes give the length, 27 with themselves included, and the next two have a
    // bit for each effect present.
    ASSERT_TRUE(loads(bytes, effects, VxBitmapEffectsLoad));
    std::string shown;
    for (const char* key : {"color", "opacity", "blendmode", "filter", "size", "spread", "range"})
        shown += get(OuterGlow, key) + " ";
    EXPECT_EQ(shown, "2,3,4 1 multiply box1pass 3 4 5 ");
    EXPECT_EQ(get(InnerShadow, "blendmode") + get(InnerShadow, "angle") + " " + get(InnerShadow, "distance"), "270 9");
    EXPECT_EQ(get(ColorOverlay, "blendmode"), "colordodge");
    EXPECT_EQ(saved([&](auto& stream) { return VxBitmapEffectsSave(*effects, stream); }), bytes);

    // One byte too few for the effects that the bits announce, so the load fails and the earlier
    // effects stay.
    bytes[1] = 26;
    EXPECT_FALSE(loads(bytes, effects, VxBitmapEffectsLoad));
    EXPECT_TRUE(effects);
    // Effects of the future are passed over.
    EXPECT_TRUE(loads({0, 6, 0, 0x20, 7, 7}, effects, VxBitmapEffectsLoad));
    EXPECT_FALSE(effects);
}

TEST(EffectBounds, ReachAsFarAsTheShadowFalls)
{
    VxBitmapEffects effects;
    effects[DropShadow] = {.size = 5, .angle = 90, .distance = 10};
    const VxRectangle shape{100, 100, 20, 20};
    // The shadow is the shape moved down 10 and grown by 5, which spans y 105 to 135. Joined with
    // the shape, that is 100 to 135.
    EXPECT_EQ(VxBitmapEffectsComputeBounds(&effects, shape), (VxRectangle{95, 100, 30, 35}));
    // A clip in the halo alone needs the edge that casts it.
    EXPECT_EQ(VxBitmapEffectsComputeInputRect(effects, shape, {95, 132, 30, 3}), (VxRectangle{100, 117, 20, 3}));

    effects[DropShadow]->distance = 32767;
    // The lower edge lies at 120 + 32767 + 5 = 32892, more than a signed sixteen-bit number holds.
    EXPECT_EQ(VxBitmapEffectsComputeBounds(&effects, shape), (VxRectangle{95, 100, 30, 32792}));
}

} // namespace
