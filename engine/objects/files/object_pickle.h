// Objects as a data value, for the clipboard and for drags.
//
// A pickle is a run of sections, one for each object: a stack-file header, a length, and the object's record with its
// font table. A section for old readers holds the object once more in each later format, and the newest that can be
// read wins.

#pragma once

#include "engine/system/memory_file.h"
#include "foundation/value.h"

#include <memory>
#include <vector>

class VxObject;
class VxStack;

class VxPickleContext {
public:
    explicit VxPickleContext(bool withLegacyFormats = false) : m_withLegacyFormats(withLegacyFormats) {}

    // Controls take along the content that they have on the card with this id, and lose their own ids.
    void addObject(VxObject& object, uint32_t cardId);
    // False when any object could not be written.
    [[nodiscard]] bool finish(VxOwnedData& data);

private:
    VxMemoryFileHandle m_file;
    bool m_withLegacyFormats;
    bool m_failed = false;
};

[[nodiscard]] bool VxPickleObject(VxObject& object, uint32_t cardId, VxOwnedData& data);

// New objects that have no owner yet, or none at all when the pickle is damaged. The content of controls is made that
// of the target's current card.
std::vector<std::unique_ptr<VxObject>> VxUnpickleObjects(VxDataRef data, VxStack& target);
