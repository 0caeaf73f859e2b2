// A borrowed run of text in either storage form: native characters or UTF-16 units.
#pragma once

#include <cstdint>
#include <string_view>

#include "foundation/unicode/native_charset.h"
#include "foundation/unicode/surrogates.h"
#include "foundation/value.h"

// The options are bit flags, 1 for normalising and 2 for folding, so CaselessNormalized, which is
// 3, answers true both here and below.
constexpr bool VxStringOptionsNormalize(VxStringOptions options)
{
    return uint8_t(options) & uint8_t(VxStringOptions::Normalized);
}
constexpr bool VxStringOptionsFoldCase(VxStringOptions options)
{
    return uint8_t(options) & uint8_t(VxStringOptions::Caseless);
}

class VxTextView {
public:
    VxTextView(const VxNativeChar* chars, uint32_t length) : VxTextView(chars, length, true) {}
    VxTextView(const char16_t* units, uint32_t length) : VxTextView(units, length, false) {}
    explicit VxTextView(std::string_view native) : VxTextView(native.data(), lengthOf(native), true) {}
    explicit VxTextView(std::u16string_view units) : VxTextView(units.data(), lengthOf(units), false) {}
    // The storage is untyped, so `isNative` must match what it points to: later reads rely on that
    // flag alone to choose between one and two bytes per unit.
    VxTextView(const void* storage, uint32_t length, bool isNative)
        : m_storage(storage), m_length(length), m_isNative(isNative)
    {}

    uint32_t length() const { return m_length; }
    bool empty() const { return m_length == 0; }
    bool isNative() const { return m_isNative; }
    // The shift is 0 for native text and 1 for UTF-16, so 5 units take 10 bytes. Widening first
    // keeps the top bit of a large length.
    size_t byteCount() const { return size_t(m_length) << !m_isNative; }

    const void* storage() const { return m_storage; }
    const VxNativeChar* native() const { return static_cast<const VxNativeChar*>(m_storage); }
    const char16_t* units() const { return static_cast<const char16_t*>(m_storage); }

    // The stored text as a standard view; each suits one storage form only.
    std::string_view nativeView() const { return {static_cast<const char*>(m_storage), m_length}; }
    std::u16string_view unitsView() const { return {units(), m_length}; }

    // Native characters are mapped on every read, so callers see UTF-16 units in both forms. The
    // index is not checked.
    char16_t operator[](uint32_t index) const
    {
        return m_isNative ? VxUnicodeCharMapFromNative(native()[index]) : units()[index];
    }

    char32_t codepointAt(uint32_t index) const
    {
        return m_isNative ? (*this)[index] : VxUnicodeCodepointAt(units(), m_length, index);
    }

    // Here `index` is where the code point ends, so it must be at least 1.
    char32_t codepointBefore(uint32_t index) const
    {
        return m_isNative ? (*this)[index - 1] : VxUnicodeCodepointBefore(units(), index);
    }

    // Clamping comes first, so a range past the end gives an empty view. The offset is scaled to
    // bytes: {3, 10} of 5 UTF-16 units becomes {3, 2}, starting 6 bytes in.
    VxTextView slice(VxRange range) const
    {
        range = range.clampedTo(m_length);
        return {native() + (size_t(range.offset) << !m_isNative), range.length, m_isNative};
    }

    // The length asked for is too long unless `offset` is 0, and slice cuts it to what remains.
    VxTextView from(uint32_t offset) const { return slice({offset, m_length}); }

private:
    // An oversized view stays oversized, so that making a string of it fails.
    static uint32_t lengthOf(auto view) { return view.size() < UINT32_MAX ? uint32_t(view.size()) : UINT32_MAX; }

    const void* m_storage;
    uint32_t m_length;
    bool m_isNative;
};
