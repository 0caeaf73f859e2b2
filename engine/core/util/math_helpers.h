// The engine's random generator, and small numeric conversions that several areas share.
//
// The generator gives the sequence of POSIX drand48, so a script that sets the randomSeed gets the
// same numbers on every run and on every machine.
#pragma once

#include "engine/core/settings/script.h"

#include <cmath>
#include <cstdint>
#include <span>

// Seeds the generator unpredictably, as every run begins.
void VxUtilInitialize();
void VxUtilRandomReseed();

// From 0 up to, but never reaching, 1 or `limit`.
double VxUtilRandomReal();
int32_t VxUtilRandom(int32_t limit);

// Wraps positive values into 1 to |limit|, and negative ones into -1 to -|limit|.
inline double VxUtilWrap(double value, double limit)
{
    const double modulus = std::fabs(limit);
    return value >= 0 ? std::fmod(value - 1, modulus) + 1 : -(std::fmod(-1 - value, modulus) + 1);
}

// A big-endian 80-bit extended float, as sound files store their sample rate.
double VxUtilExtendedToDouble(std::span<const uint8_t, 10> bytes);

// Between 16-bit fractions and the range 0 to 1.
constexpr double VxUtilUnitFromUInt16(int32_t fraction)
{
    return fraction / 65535.0;
}
int32_t VxUtilUInt16FromUnit(double unit);

// The lowest run of set bits in a colour mask. An empty mask has shift 32 and width 0.
void VxUtilMaskShiftAndWidth(uint32_t mask, uint16_t& shift, uint16_t& width);
