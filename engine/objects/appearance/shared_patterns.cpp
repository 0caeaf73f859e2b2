/*
 * Keeps weak references to patterns made from images, so that only their holders keep them alive.
 * A request resolves the image through the owner, then reuses its listed pattern or makes and
 * lists one.
 */
#include "engine/objects/appearance/shared_patterns.h"

#include "engine/drawing/pattern.h"
#include "engine/objects/control.h"

#include <vector>

namespace {

struct ListEntry {
    VxObjectHandle image;
    std::weak_ptr<VxPattern> pattern;
};

std::vector<ListEntry> patternList;

} // namespace

std::shared_ptr<VxPattern> VxPatternListAcquire(uint32_t imageId, VxObject& owner)
{
    VxControl* image = owner.resolveImageById(imageId);
    if (image == nullptr)
        return nullptr;
    // Swept before the search, so that a match still has a pattern to lock.
    std::erase_if(patternList, [](const ListEntry& entry) { return !entry.image || entry.pattern.expired(); });
    for (const ListEntry& entry : patternList) {
        if (entry.image == image)
            return entry.pattern.lock();
    }

    std::shared_ptr<VxPattern> pattern = image->createPattern();
    if (pattern)
        patternList.push_back({image, pattern});
    return pattern;
}
