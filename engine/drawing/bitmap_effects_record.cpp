// Effects in a stack file: a length, the bits of those that are present, and a section for each.

#include "engine/drawing/bitmap_effects.h"
#include "engine/system/streams/object_stream.h"

namespace {

using enum VxBitmapEffectType;

// The header is two 16-bit words: the length of the whole record, these four bytes included, and
// the bits of the effects present.
constexpr uint32_t kHeaderSize = 4;

// The size is the bytes that saveSection writes: 4 for the colour, 4 for the parameters and 2 for
// the last word make the 10 of a shadow. A change to what is written must change the size too,
// since both the stored length and the check on loading rest on it.
struct Section {
    VxBitmapEffectType type;
    uint32_t size;

    // The enumerator's number is the bit's position, so renumbering the types would change the
    // meaning of stored records.
    uint16_t bit() const { return static_cast<uint16_t>(1 << static_cast<int>(type)); }
    bool isShadow() const { return type == DropShadow || type == InnerShadow; }
};

// Not in the order of their bits.
constexpr Section kSections[] = {
    {DropShadow, 10}, {OuterGlow, 8}, {InnerShadow, 10}, {InnerGlow, 8}, {ColorOverlay, 5}};

// Bits are counted from the lowest. The two methods undo each other for values that fit the width.
struct BitField {
    int shift, width;

    // Nothing is masked here: a value wider than its field would spill into the field above.
    uint32_t pack(auto value) const { return static_cast<uint32_t>(value) << shift; }

    template<typename Value>
    void unpack(uint32_t word, Value& value) const
    {
        // The shift binds tighter than the mask. For kSize, the word moves down 17 bits and the
        // mask 255 keeps the low eight.
        value = static_cast<Value>(word >> shift & ((1u << width) - 1));
    }
};

// The parameter word of shadows and glows.
constexpr BitField kBlendMode{28, 4}, kFilter{25, 3}, kSize{17, 8}, kSpread{9, 8};
// The angle covers the same low nine bits as kRange and kSource below. A shadow stores the first,
// a glow the other two, so the section's type must be known before these bits are read.
constexpr BitField kAngle{0, 9};
constexpr BitField kRange{1, 8}, kSource{0, 1};
// The last word of a shadow, and the last byte of an overlay.
constexpr BitField kDistance{1, 15}, kKnockout{0, 1};
constexpr BitField kOverlayBlendMode{4, 4};

VxIOStatus saveSection(const Section& section, const VxBitmapEffect& effect, VxObjectOutputStream& stream)
{
    VX_IO_TRY(stream.writeUInt32(effect.color));
    if (section.type == ColorOverlay)
        return stream.writeUInt8(static_cast<uint8_t>(kOverlayBlendMode.pack(effect.blendMode)));

    // These four fields fill bits 9 to 31 and leave the low nine to the branch that follows.
    const uint32_t blur = kBlendMode.pack(effect.blendMode) | kFilter.pack(effect.filter) | kSize.pack(effect.size) |
                          kSpread.pack(effect.spread);
    if (!section.isShadow())
        return stream.writeUInt32(blur | kRange.pack(effect.range) | kSource.pack(effect.source));
    VX_IO_TRY(stream.writeUInt32(blur | kAngle.pack(effect.angle)));
    return stream.writeUInt16(static_cast<uint16_t>(kDistance.pack(effect.distance) | kKnockout.pack(effect.knockout)));
}

// Reads in the order in which saveSection writes. A failed read returns at once, with the effect
// perhaps partly filled.
VxIOStatus loadSection(const Section& section, VxBitmapEffect& effect, VxObjectInputStream& stream)
{
    VX_IO_TRY(stream.readUInt32(effect.color));
    if (section.type == ColorOverlay) {
        uint8_t byte = 0;
        VX_IO_TRY(stream.readUInt8(byte));
        kOverlayBlendMode.unpack(byte, effect.blendMode);
        return VxIOStatus::Normal;
    }

    uint32_t parameters = 0;
    VX_IO_TRY(stream.readUInt32(parameters));
    kBlendMode.unpack(parameters, effect.blendMode);
    kFilter.unpack(parameters, effect.filter);
    kSize.unpack(parameters, effect.size);
    kSpread.unpack(parameters, effect.spread);
    if (section.isShadow()) {
        uint16_t last = 0;
        VX_IO_TRY(stream.readUInt16(last));
        kAngle.unpack(parameters, effect.angle);
        kDistance.unpack(last, effect.distance);
        kKnockout.unpack(last, effect.knockout);
    } else {
        kRange.unpack(parameters, effect.range);
        kSource.unpack(parameters, effect.source);
    }
    return VxIOStatus::Normal;
}

} // namespace

// Loading uses this as well, to learn how many bytes the sections it recognised took up.
uint32_t VxBitmapEffectsMeasureSave(const VxBitmapEffects& effects)
{
    uint32_t size = kHeaderSize;
    for (const Section& section : kSections)
        size += effects[section.type] ? section.size : 0;
    return size;
}

VxIOStatus VxBitmapEffectsSave(const VxBitmapEffects& effects, VxObjectOutputStream& stream)
{
    uint16_t present = 0;
    for (const Section& section : kSections)
        present |= effects[section.type] ? section.bit() : 0;
    VX_IO_TRY(stream.writeUInt16(static_cast<uint16_t>(VxBitmapEffectsMeasureSave(effects))));
    VX_IO_TRY(stream.writeUInt16(present));
    for (const Section& section : kSections) {
        if (const auto& effect = effects[section.type])
            VX_IO_TRY(saveSection(section, *effect, stream));
    }
    return VxIOStatus::Normal;
}

VxIOStatus VxBitmapEffectsLoad(VxSharedBitmapEffects& effects, VxObjectInputStream& stream)
{
    uint16_t length = 0, present = 0;
    VX_IO_TRY(stream.readUInt16(length));
    VX_IO_TRY(stream.readUInt16(present));
    // Sections go into a local set, so a failure on the way leaves the caller's effects untouched.
    VxBitmapEffects loaded;
    // Sections follow each other in the order of kSections, not of their bits, so reordering that
    // table would break stored records.
    for (const Section& section : kSections) {
        if (present & section.bit())
            VX_IO_TRY(loadSection(section, loaded[section.type].emplace(), stream));
    }

    // The length may exceed what the known sections need, but not fall short of it; the test also
    // keeps the unsigned subtraction below from wrapping. With a drop shadow and an overlay, known
    // is 4 + 10 + 5 = 19, so a length of 25 leaves 6 bytes over.
    const uint32_t known = VxBitmapEffectsMeasureSave(loaded);
    if (length < known)
        return VxIOStatus::Error;
    VX_IO_TRY(stream.read(nullptr, length - known));
    // An empty set becomes a null pointer rather than an empty object.
    effects = loaded.isEmpty() ? nullptr : std::make_shared<const VxBitmapEffects>(loaded);
    return VxIOStatus::Normal;
}
