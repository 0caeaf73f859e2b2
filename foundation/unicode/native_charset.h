// The native character set, Mac OS Roman: the 8-bit form in which most text is held, and in which
// older files and plug-ins exchange it. Bytes below 0x80 are ASCII. Every native character is one
// UTF-16 unit, one grapheme, and already in normal form C.
#pragma once

#include <array>
#include <cstdint>

using VxNativeChar = uint8_t;

constexpr char32_t kVxFirstNonAscii = 0x80;

// What a character without a native equivalent turns into.
constexpr VxNativeChar kVxNativeLossChar = '?';

extern const std::array<char16_t, 256> kVxNativeToUnicodeTable;
extern const std::array<VxNativeChar, 256> kVxNativeLowercaseTable;
extern const std::array<VxNativeChar, 256> kVxNativeUppercaseTable;
// The Unicode simple case folding of each native character, which need not itself be native.
extern const std::array<char16_t, 256> kVxNativeFoldingTable;

inline VxNativeChar VxNativeCharLowercase(VxNativeChar character)
{
    return kVxNativeLowercaseTable[character];
}

inline VxNativeChar VxNativeCharUppercase(VxNativeChar character)
{
    return kVxNativeUppercaseTable[character];
}

inline char16_t VxUnicodeCharMapFromNative(VxNativeChar character)
{
    return kVxNativeToUnicodeTable[character];
}

void VxUnicodeCharsMapFromNative(const VxNativeChar* chars, uint32_t count, char16_t* units);

// Finds the 128 characters above ASCII only.
[[nodiscard]] bool VxUnicodeMapToNative(char32_t codepoint, VxNativeChar& character);

[[nodiscard]] inline bool VxUnicodeCharMapToNative(char16_t unit, VxNativeChar& character)
{
    if (unit >= kVxFirstNonAscii)
        return VxUnicodeMapToNative(unit, character);
    character = VxNativeChar(unit);
    return true;
}

inline VxNativeChar VxUnicodeCharMapToNativeLossy(char16_t unit)
{
    VxNativeChar character = 0;
    return VxUnicodeCharMapToNative(unit, character) ? character : kVxNativeLossChar;
}

// Writes one character for each unit; true when none had to be replaced.
bool VxUnicodeCharsMapToNative(const char16_t* units, uint32_t count, VxNativeChar* chars,
                               VxNativeChar replacement = kVxNativeLossChar);

[[nodiscard]] bool VxUnicodeCharsCanBeNative(const char16_t* units, uint32_t count);

// The native character that a base character and a combining mark compose to.
[[nodiscard]] bool VxUnicodeMapPairToNative(char32_t base, char32_t mark, VxNativeChar& character);

// The marks that conversion to native text keeps with their base character.
[[nodiscard]] bool VxUnicodeIsCombiningMark(char32_t codepoint);

// Windows-1252, in which the five unassigned bytes stand for the code points of the same value.
char16_t VxUnicodeMapFromWindows1252(uint8_t byte);
[[nodiscard]] bool VxUnicodeMapToWindows1252(char32_t codepoint, uint8_t& byte);
