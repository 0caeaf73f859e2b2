// HyperCard pictures, icons and cursors: 1-bit planes, and the compression of the pictures.

#pragma once

#include "engine/core/util/geometry.h"
#include "engine/objects/hypercard/hc_bytes.h"

#include <memory>
#include <string>
#include <vector>

class VxImage;
class VxHcImporter;

// A rectangle of a plane. Pictures start and end on 32-pixel boundaries.
struct VxHcRect {
    int16_t x = 0;
    int16_t y = 0;
    uint16_t width = 0;
    uint16_t height = 0;
};

// Rows of whole 32-bit words, the leftmost pixel in the top bit. A set bit is black, or opaque in a mask.
struct VxHcPlane {
    VxHcRect rect;
    std::vector<uint8_t> bits; // Empty for no plane.

    static size_t rowBytes(uint16_t width) { return (size_t{width} + 31) / 32 * 4; }
    explicit operator bool() const { return !bits.empty(); }
    bool get(uint32_t x, uint32_t y) const { return (bits[y * rowBytes(rect.width) + x / 8] & (0x80 >> (x % 8))) != 0; }
};

// The picture of a card or background, or an icon or cursor of the resource fork.
class VxHcBitmap {
public:
    // The block's own id, and its planes. False when the block is cut short.
    bool parseBlock(VxHcBytes block, uint8_t version, VxHcImporter& importer);
    bool setIcon(uint32_t id, std::string name, VxBytes data, VxPoint position);
    bool setCursor(uint32_t id, std::string name, VxBytes data, VxPoint position);

    // An image of the planes, which are used up. None without an image plane.
    std::unique_ptr<VxImage> makeImage();

    uint32_t id = 0;
    std::string name;
    VxHcPlane image;
    VxHcPlane mask;
    bool visible = true;
    VxPoint hotSpot{1, 1};
};

// Decodes a plane of the given size. The log tells of opcodes that it does not know and of pictures that run over.
// Input that ends early leaves the rest of the plane white; a size that no image can have gives no plane.
std::vector<uint8_t> VxHcDecodeBitmap(uint16_t width, VxBytes compressed, uint16_t height);
