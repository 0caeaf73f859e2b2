// Everything that depends on which fonts there are. It is made on first use, and dropped whole, caches included, when a
// font file comes or goes.

#pragma once

#include "graphics/text/glyph_renderer.h"
#include "graphics/text/width_cache.h"

class VxGFontSystem {
public:
    explicit VxGFontSystem(std::span<const std::string> addedFiles) : m_catalog(addedFiles), m_shaper(m_catalog) {}

    static VxGFontSystem& current();

    const VxGTypefaceCatalog& catalog() const { return m_catalog; }
    VxGShaper& shaper() { return m_shaper; }
    VxGGlyphRenderer& renderer() { return m_renderer; }

    // These two remember their answers, except for very long texts. A line lasts until the next is asked for.
    double widthOf(const VxGTypeface& face, std::u16string_view text);
    const VxGShapedLine& lineOf(const VxGTypeface& face, std::u16string_view text);

private:
    static constexpr size_t kWidthBudget = 16 << 20, kLineBudget = 8 << 20;

    template<typename Text>
    struct Key {
        const VxGTypeface* face;
        Text text;

        template<typename Other>
        bool operator==(const Key<Other>& other) const
        {
            return face == other.face && text == other.text;
        }
    };

    struct KeyHash {
        using is_transparent = void;
        size_t operator()(const auto& key) const
        {
            return std::hash<std::u16string_view>()(key.text) ^ std::hash<const void*>()(key.face);
        }
    };

    VxGTypefaceCatalog m_catalog;
    VxGShaper m_shaper;
    VxGGlyphRenderer m_renderer;
    VxGWidthCache m_widths{kWidthBudget};
    VxGCache<Key<std::u16string>, VxGShapedLine, KeyHash> m_lines{kLineBudget};
    VxGShapedLine m_longLine;
};

// Its face in the current font system. Null for a null font, and on a system without fonts.
const VxGTypeface* VxGPlatformFontGetTypeface(VxGPlatformFontRef font);
