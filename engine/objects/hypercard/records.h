// The records that a HyperCard stack's blocks and resources are read into, before they become objects.

#pragma once

#include "engine/core/util/geometry.h"
#include "engine/media/sound_file.h"
#include "engine/objects/hypercard/hc_bytes.h"

#include <memory>
#include <string>
#include <vector>

class VxButton;
class VxCard;
class VxControl;
class VxField;
class VxGroup;
class VxHcImporter;
class VxObject;
class VxParagraphList;
class VxStack;

// Text of scripts and of contents, with HyperCard's line ends and, in scripts, its operator characters made ours.
std::string VxHcConvertScript(std::string_view text);
std::string VxHcConvertContents(std::string_view text);
uint16_t VxHcConvertTextStyle(uint16_t style);

struct VxHcStyleRun {
    uint16_t position;
    uint16_t styleId;
};

// The text of one part on one card, or on its background.
class VxHcPartContents {
public:
    // Reads one entry and tells how long it is. False when it does not fit.
    bool parse(VxHcBytes entry, uint8_t version, uint32_t ownerCardId, size_t& length);
    std::unique_ptr<VxParagraphList> makeParagraphs(const VxHcImporter& importer) const;

    uint32_t cardId = 0;
    bool cardPart = false; // Of a part of the card itself, rather than of its background.
    uint16_t partId = 0;
    std::string text;
    std::vector<VxHcStyleRun> runs;
};

// A button or field, with the contents that belong to it.
class VxHcPart {
public:
    virtual ~VxHcPart() = default;
    // False when the record is too short for its fixed fields.
    bool parse(VxHcBytes record);
    virtual std::unique_ptr<VxControl> makeControl(VxHcImporter& importer, VxObject& owner) = 0;
    virtual bool isField() const = 0;

    int16_t id = 0;
    uint8_t flagsA = 0;
    uint8_t flagsB = 0;
    uint8_t style = 0;
    VxRectangle rect{};
    int16_t titleWidth = 0;
    uint16_t iconId = 0;
    int16_t alignment = 0;
    int16_t fontId = 0;
    int16_t textSize = 0;
    uint16_t textStyle = 0;
    int16_t lineHeight = 0;
    std::string name;
    std::string script;
    std::vector<VxHcPartContents> contents;

protected:
    void applyFont(VxControl& control, const VxHcImporter& importer) const;
    void applyCommon(VxControl& control, VxHcImporter& importer, VxObject& owner) const;
};

class VxHcFieldPart final : public VxHcPart {
public:
    std::unique_ptr<VxControl> makeControl(VxHcImporter& importer, VxObject& owner) override;
    std::unique_ptr<VxField> makeField(VxHcImporter& importer, VxObject& owner);
    bool isField() const override { return true; }
};

class VxHcButtonPart final : public VxHcPart {
public:
    std::unique_ptr<VxControl> makeControl(VxHcImporter& importer, VxObject& owner) override;
    std::unique_ptr<VxButton> makeButton(VxHcImporter& importer, VxObject& owner);
    bool isField() const override { return false; }
};

// What cards and backgrounds have in common.
class VxHcLayer {
public:
    VxHcPart* findPart(bool field, uint16_t id) const;
    // Its own contents to its parts; those of no part are dropped.
    void attachContents(std::vector<VxHcPartContents> entries);

    uint32_t id = 0;
    uint32_t bitmapId = 0;
    uint8_t flags = 0;
    std::vector<std::unique_ptr<VxHcPart>> parts;
    std::vector<VxHcPartContents> contents;
    std::string name;
    std::string script;

protected:
    struct Layout {
        size_t bitmap, flags, partCount, contentsCount, firstPart;
    };
    bool parseLayer(VxHcBytes block, const Layout& layout, uint8_t version, bool isCard, VxHcImporter& importer);
};

class VxHcCard final : public VxHcLayer {
public:
    bool parse(VxHcBytes block, uint8_t version, VxHcImporter& importer);
    VxCard& makeCard(VxHcImporter& importer, VxStack& stack);

    uint32_t backgroundId = 0;
};

class VxHcBackground final : public VxHcLayer {
public:
    bool parse(VxHcBytes block, uint8_t version, VxHcImporter& importer);
    VxGroup& makeGroup(VxHcImporter& importer, VxStack& stack);
};

struct VxHcSound {
    // False when the resource is damaged or its samples are not plain 8-bit ones.
    bool parse(uint32_t resourceId, std::string resourceName, VxBytes data, VxHcImporter& importer);

    uint32_t id = 0;
    std::string name;
    VxSoundSamples samples; // Signed.
};
