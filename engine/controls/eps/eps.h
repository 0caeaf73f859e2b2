// The control that keeps an Encapsulated PostScript file in a stack. It shows only its background and its border.
//
// A point is a pixel at a scale of 1.

#pragma once

#include "engine/controls/eps/postscript.h"
#include "engine/objects/control.h"

namespace VxEpsFlags {
constexpr uint32_t HasPreview = 0x00004000;
constexpr uint32_t ScaleIndependently = 0x00010000;
} // namespace VxEpsFlags

class VxEPS final : public VxControl {
public:
    VxEPS();
    VxEPS(const VxEPS& source);

    // Takes the file's name and size too. False, with no change, when it cannot be read or has a bad binary header.
    [[nodiscard]] bool readFile(VxStringRef path, VxFileHandle& file);
    const VxPostScript& getPostScript() const { return m_postScript; }

    std::unique_ptr<VxControl> clone() const override;
    void setRect(const VxRectangle& rect) override;
    void draw(VxDrawingContext& context, const VxRectangle& dirty, bool isolated, bool sprite) override;
    bool mouseDown(uint16_t button) override;
    bool mouseUp(uint16_t button, bool releasedOutside) override;

    VxIOStatus save(VxFileHandle& file, uint32_t part, bool forceExtended, uint32_t version) override;
    VxIOStatus load(VxFileHandle& file, uint32_t version) override;
    VxIOStatus saveExtendedData(VxObjectOutputStream& stream, uint32_t part, uint32_t version) override;
    VxIOStatus loadExtendedData(VxObjectInputStream& stream, uint32_t version, uint32_t length) override;

private:
    // Nothing uses these, but a stack that has them keeps them.
    struct Kept {
        std::string prolog;
        int16_t angle = 0;
        uint16_t currentPage = 1;
    };

    int32_t getShownBorderWidth() const;
    void fitToBoundingBox();
    VxIOStatus loadPages(VxFileHandle& file);

    VxPostScript m_postScript;
    double m_xScale = 0.5, m_yScale = 0.5;
    Kept m_kept;
    std::unique_ptr<VxControl> m_preview; // An image, which is never shown.
};

extern std::unique_ptr<VxEPS> Vxtemplateeps;
