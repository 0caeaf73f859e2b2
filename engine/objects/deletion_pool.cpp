#include "engine/objects/deletion_pool.h"

#include "engine/core/defined_above/deferred_actions.h"
#include "engine/objects/object.h"

#include <algorithm>
#include <deque>
#include <unordered_map>

namespace {

struct Pool {
    uint64_t number = 0;
    std::deque<std::unique_ptr<VxObject>> waiting;
};

// Outermost first. Ended pools leave no record: the open pools that were around an object's making are exactly those
// whose number is not greater than the object's. The first `openPools` are open; the records after them are kept
// empty for the next pools, since every wait opens one and a new record would cost allocations.
std::deque<Pool> pools;
size_t openPools = 0;
uint64_t lastPoolNumber = 0;
// pools[openPools - 1], which every wait asks for twice: a deque of these records finds an index by a division. A
// deque keeps its records in place as it grows, so the pointer stays good until the count changes.
Pool* innermostPool = nullptr;

void setOpenPools(size_t count)
{
    openPools = count;
    innermostPool = count == 0 ? nullptr : &pools[count - 1];
}

Pool& innermost()
{
    return *innermostPool;
}

std::unordered_map<const VxObject*, std::unique_ptr<VxObject>> setAside;

} // namespace

void VxDeletionPoolInitialize()
{
    pools.emplace_back();
    setOpenPools(1);
}

void VxDeletionPoolFinalize()
{
    while (!setAside.empty())
        setAside.begin()->second->scheduleDeletion();
    while (openPools > 1)
        VxDeletionPoolPop();
    VxDeletionPoolDrain();
    setOpenPools(0);
    pools.clear();
}

uint64_t VxDeletionPoolGetCurrent()
{
    return openPools == 0 ? 0 : innermost().number;
}

void VxDeletionPoolPush(bool really)
{
    if (!really)
        return;
    VxDeletionPoolDrain();
    if (openPools == pools.size())
        pools.emplace_back();
    pools[openPools].number = ++lastPoolNumber;
    setOpenPools(openPools + 1);
}

void VxDeletionPoolPop(bool really)
{
    if (!really || openPools < 2)
        return;
    Pool& ended = innermost();
    setOpenPools(openPools - 1);
    // Most waits delete nothing: their pool ends empty.
    if (!ended.waiting.empty()) {
        auto& waiting = innermost().waiting;
        waiting.insert(waiting.begin(), std::make_move_iterator(ended.waiting.begin()),
                       std::make_move_iterator(ended.waiting.end()));
        ended.waiting.clear();
    }
    VxDeletionPoolDrain();
}

void VxDeletionPoolDrain()
{
    if (openPools == 0)
        return;
    // Destroying one object can queue others.
    auto& waiting = innermost().waiting;
    if (waiting.empty())
        return;
    for (size_t index = 0; index < waiting.size();) {
        if (VxObjectPin::delaysDestructionOf(*waiting[index])) {
            ++index;
            continue;
        }
        const std::unique_ptr<VxObject> destroyed = std::move(waiting[index]);
        waiting.erase(waiting.begin() + static_cast<ptrdiff_t>(index));
    }
}

void VxDeletionPoolQueue(std::unique_ptr<VxObject> object)
{
    if (!object || openPools == 0)
        return;
    size_t index = openPools - 1;
    while (index > 0 && pools[index].number > object->getDeletionPool())
        --index;
    pools[index].waiting.push_back(std::move(object));
    if (index == openPools - 1)
        VxUtilRequestDeferredActions(kVxDeferredDeletion);
}

void VxObjectSetAside(std::unique_ptr<VxObject> object)
{
    const VxObject* key = object.get();
    setAside.emplace(key, std::move(object));
}

std::unique_ptr<VxObject> VxObjectTakeBackAny(VxObject& object)
{
    auto entry = setAside.extract(&object);
    return entry ? std::move(entry.mapped()) : nullptr;
}

void VxDeletionPoolForgetOwner(const VxObject& owner)
{
    const auto orphan = [&](VxObject& object) {
        if (object.getOwner() == &owner)
            object.setOwner(nullptr);
    };
    for (const auto& entry : setAside)
        orphan(*entry.second);
    for (size_t index = 0; index < openPools; ++index) {
        for (const auto& object : pools[index].waiting)
            orphan(*object);
    }
}
