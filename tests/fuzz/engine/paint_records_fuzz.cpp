// Reads any bytes as a stored gradient, as stored effects and as a ramp. What has been read must be written back alike.

#include "engine/drawing/bitmap_effects.h"
#include "engine/drawing/gradient_fill.h"
#include "engine/system/memory_file.h"
#include "engine/system/streams/object_stream.h"
#include "foundation/string.h"
#include "tests/support/engine_fixture.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Runs one reader over the bytes and returns the record. The status is dropped on purpose: callers
// that read raw input test whether the record holds anything. Record is deduced from the reader
// passed in.
template<typename Record>
Record load(std::span<const uint8_t> bytes, VxIOStatus (*read)(Record&, VxObjectInputStream&))
{
    VxMemoryFileHandle file(bytes.data(), bytes.size());
    VxObjectInputStream stream(file, static_cast<uint32_t>(bytes.size()));
    Record record;
    read(record, stream);
    return record;
}

void require(bool holds)
{
    if (!holds)
        std::abort();
}

} // namespace

// The same input is tried as three unrelated kinds of data, and failing as one does not stop the
// next.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    startEngine();
    if (const VxOwnedGradientFill gradient = load({data, size}, VxGradientFillLoad)) {
        VxMemoryFileHandle file;
        VxObjectOutputStream stream(file);
        require(VxGradientFillSave(*gradient, stream) == VxIOStatus::Normal);
        // The input may go on after the gradient, so only its first bytes, as many as the gradient
        // measures, are compared. The comparison includes the length, so the measured size must
        // also be the size written.
        require(std::ranges::equal(file.bytes(), std::span(data, VxGradientFillMeasureSave(*gradient))));
    }
    if (const VxSharedBitmapEffects effects = load({data, size}, VxBitmapEffectsLoad)) {
        VxMemoryFileHandle file;
        VxObjectOutputStream stream(file);
        require(VxBitmapEffectsSave(*effects, stream) == VxIOStatus::Normal);
        // Effects are compared by value after a second load, not byte by byte as the gradient is.
        require(*load(file.bytes(), VxBitmapEffectsLoad) == *effects);
        // The bounds are computed for an extreme rectangle and then ignored; the call must only
        // get through the arithmetic.
        VxBitmapEffectsComputeBounds(effects.get(), {INT16_MAX, INT16_MIN, UINT16_MAX, UINT16_MAX});
    }
    if (const auto stops = VxGradientFillParseRamp(VxStringFromNative({reinterpret_cast<const char*>(data), size}))) {
        const auto again = VxGradientFillParseRamp(VxGradientFillFormatRamp(*stops));
        // The ramp must parse again into as many stops; the stops themselves are not compared.
        require(again && again->size() == stops->size());
    }
    return 0;
}
