#include "engine/objects/deletion_pool.h"

#include "engine/kernel/deferred_actions.h"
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
// whose number is not greater than the object's.
std::deque<Pool> pools;
uint64_t lastPoolNumber = 0;

std::unordered_map<const VxObject*, std::unique_ptr<VxObject>> setAside;

} // namespace

bool VxObjectPin::delaysDestructionOf(const VxObject& object)
{
    VxObjectPin* lastToEnd = nullptr;
    for (VxObjectPin* pin = s_innermost; pin; pin = pin->m_outer) {
        for (const VxObject* held = &pin->m_object; held; held = held->getOwner()) {
            if (held == &object)
                lastToEnd = pin;
        }
    }
    if (lastToEnd)
        lastToEnd->m_delaysDestruction = true;
    return lastToEnd != nullptr;
}

void VxObjectPin::resumeDestruction()
{
    VxUtilRequestDeferredActions(kVxDeferredDeletion);
}

void VxDeletionPoolInitialize()
{
    pools.emplace_back();
}

void VxDeletionPoolFinalize()
{
    while (!setAside.empty())
        setAside.begin()->second->scheduleDeletion();
    while (pools.size() > 1)
        VxDeletionPoolPop();
    VxDeletionPoolDrain();
    pools.clear();
}

uint64_t VxDeletionPoolGetCurrent()
{
    return pools.empty() ? 0 : pools.back().number;
}

void VxDeletionPoolPush(bool really)
{
    if (!really)
        return;
    VxDeletionPoolDrain();
    pools.push_back({.number = ++lastPoolNumber});
}

void VxDeletionPoolPop(bool really)
{
    if (!really || pools.size() < 2)
        return;
    Pool ended = std::move(pools.back());
    pools.pop_back();
    auto& waiting = pools.back().waiting;
    waiting.insert(waiting.begin(), std::make_move_iterator(ended.waiting.begin()),
                   std::make_move_iterator(ended.waiting.end()));
    VxDeletionPoolDrain();
}

void VxDeletionPoolDrain()
{
    if (pools.empty())
        return;
    // Destroying one object can queue others.
    auto& waiting = pools.back().waiting;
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
    if (!object || pools.empty())
        return;
    const auto pool = std::find_if(pools.rbegin(), pools.rend(),
                                   [&](const Pool& open) { return open.number <= object->getDeletionPool(); });
    pool->waiting.push_back(std::move(object));
    if (pool == pools.rbegin())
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
    for (const Pool& pool : pools) {
        for (const auto& object : pool.waiting)
            orphan(*object);
    }
}
