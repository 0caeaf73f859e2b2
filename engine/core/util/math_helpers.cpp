/*
 * Holds the 48-bit state of the random generator and a few numeric conversions. A startup step
 * seeds it through VxUtilInitialize, which fills Vxrandomseed and then derives the state from it.
 * After a change to Vxrandomseed, VxUtilRandomReseed must run for the sequence to follow it.
 * VxUtilRandom draws through VxUtilRandomReal, so both advance the same sequence.
 */
#include "engine/core/util/math_helpers.h"

#include "engine/core/services.h"
#include "foundation/data.h"
#include "foundation/error.h"
#include "foundation/numeric.h"
#include "foundation/system/system.h"

#include <bit>
#include <cstring>
#include <ctime>
#include <unistd.h>

namespace {

constexpr uint64_t kMultiplier = 0x5DEECE66D;
constexpr uint64_t kAddend = 0xB;
constexpr uint64_t kModulus = uint64_t{1} << 48;
constexpr uint64_t kSeedLowBits = 0x330E;

uint64_t generatorState = kSeedLowBits;

const VxStartupStep seedGenerator{VxStartupStage::Libraries, [] {
                                      VxUtilInitialize();
                                      return true;
                                  }};

} // namespace

void VxUtilInitialize()
{
    VxOwnedData bytes;
    if (VxSRandomData(sizeof Vxrandomseed, bytes.out())) {
        std::memcpy(&Vxrandomseed, VxDataGetBytePtr(bytes), sizeof Vxrandomseed);
    } else {
        // The failure is handled here by a seed from time and process number, so no error is left
        // pending.
        VxErrorDiscard();
        Vxrandomseed = static_cast<int32_t>(std::time(nullptr) + getpid());
    }
    VxUtilRandomReseed();
}

void VxUtilRandomReseed()
{
    // Going through uint32_t keeps a negative seed from spreading its sign above the 48 bits.
    generatorState = uint64_t{static_cast<uint32_t>(Vxrandomseed)} << 16 | kSeedLowBits;
}

double VxUtilRandomReal()
{
    // The product may wrap at 2^64, which does no harm because the modulus divides 2^64.
    generatorState = (kMultiplier * generatorState + kAddend) % kModulus;
    return static_cast<double>(generatorState) / static_cast<double>(kModulus);
}

int32_t VxUtilRandom(int32_t limit)
{
    return VxTruncate<int32_t>(limit * VxUtilRandomReal());
}

double VxUtilExtendedToDouble(std::span<const uint8_t, 10> bytes)
{
    constexpr int kSignBit = 0x8000;
    constexpr int kInfiniteExponent = 0x7FFF;
    constexpr int kExponentBias = 16383 + 63; // The mantissa is read as an integer.

    const int signAndExponent = bytes[0] << 8 | bytes[1];
    const int exponent = signAndExponent & ~kSignBit;
    uint64_t mantissa = 0;
    for (const uint8_t byte : bytes.subspan<2>())
        mantissa = mantissa << 8 | byte;

    // For 44100 the exponent is 0x400E and the mantissa 0xAC44 shifted up by 48; 16398 - 16446 is
    // -48, which brings it back. The highest exponent gives infinity whatever the mantissa, so NaN
    // does too.
    const double magnitude =
        exponent == kInfiniteExponent ? HUGE_VAL : std::ldexp(static_cast<double>(mantissa), exponent - kExponentBias);
    return signAndExponent & kSignBit ? -magnitude : magnitude;
}

int32_t VxUtilUInt16FromUnit(double unit)
{
    return VxTruncate<int32_t>(unit * UINT16_MAX);
}

void VxUtilMaskShiftAndWidth(uint32_t mask, uint16_t& shift, uint16_t& width)
{
    shift = static_cast<uint16_t>(std::countr_zero(mask));
    // Widened to 64 bits because an empty mask gives a shift of 32, which a 32-bit value does not
    // allow.
    width = static_cast<uint16_t>(std::countr_one(uint64_t{mask} >> shift));
}
