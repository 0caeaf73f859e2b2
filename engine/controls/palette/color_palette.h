// The control that shows the engine's 256 fixed colours as a grid, and outlines the one that was last clicked.
//
// No statement makes one: it comes only from stack files.

#pragma once

#include "engine/objects/control.h"

class VxColorPalette final : public VxControl {
public:
    VxColorPalette() : VxControl(VxObjectType::ColorPalette) {}
    VxColorPalette(const VxColorPalette& source) : VxControl(source) {}

    std::unique_ptr<VxControl> clone() const override;
    void draw(VxDrawingContext& context, const VxRectangle& dirty, bool isolated, bool sprite) override;

    // The browse tool picks the colour under the mouse.
    bool mouseMove(int16_t x, int16_t y) override;
    bool mouseDown(uint16_t button) override;
    bool mouseUp(uint16_t button, bool releasedOutside) override;
    uint32_t getSelectedPixel() const { return m_selectedPixel; }

    VxIOStatus save(VxFileHandle& file, uint32_t part, bool forceExtended, uint32_t version) override;
    VxIOStatus load(VxFileHandle& file, uint32_t version) override;
    VxIOStatus saveExtendedData(VxObjectOutputStream& stream, uint32_t part, uint32_t version) override;
    VxIOStatus loadExtendedData(VxObjectInputStream& stream, uint32_t version, uint32_t length) override;

private:
    uint32_t m_selectedPixel = 0; // Neither copied nor saved.
};
