#include "platform/pending_messages.h"

#include "engine/kernel/global_names.h"
#include "engine/kernel/settings/input.h"
#include "foundation/name.h"

#include <cmath>
#include <limits>

namespace {

constexpr double kNever = std::numeric_limits<double>::infinity();

bool matches(const VxPendingMessage& entry, VxNameRef message, VxValueRef firstArgument)
{
    if (message && !VxNameIsEqualToCaseless(entry.message, message))
        return false;
    if (!firstArgument)
        return true;
    const VxArguments arguments = entry.arguments;
    return !arguments.empty() && arguments.front().getBoundValue() == firstArgument;
}

} // namespace

uint32_t VxPendingMessageQueue::addMessage(VxPendingMessage message)
{
    if (++m_lastId == 0)
        ++m_lastId;
    message.id = m_lastId;
    insert(std::move(message));
    return m_lastId;
}

void VxPendingMessageQueue::addTimer(VxPendingMessage timer)
{
    timer.id = 0;
    insert(std::move(timer));
}

void VxPendingMessageQueue::cancelId(uint32_t id)
{
    if (const auto found = m_keyOfId.find(id); found != m_keyOfId.end())
        extract(found->second);
}

void VxPendingMessageQueue::cancelFor(const VxObject& object, VxNameRef message, VxValueRef firstArgument)
{
    const auto found = m_keysOfObject.find(&object);
    if (found == m_keysOfObject.end())
        return;

    std::vector<Key> cancelled;
    for (const Key& key : found->second) {
        if (matches(entriesFor(key).at(key), message, firstArgument))
            cancelled.push_back(key);
    }
    for (const Key& key : cancelled)
        extract(key);
}

std::optional<VxPendingMessage> VxPendingMessageQueue::takeDue(double now, bool mayRunScripts)
{
    for (auto key = firstKey(mayRunScripts); key && key->time <= now; key = firstKey(mayRunScripts)) {
        VxPendingMessage entry = extract(*key);
        if (mayRunScripts || !VxNameIsEqualToCaseless(entry.message, VxNames::Idle))
            return entry;
        entry.time = now + std::max(Vxidlerate, 1u) / 1000.0;
        insert(std::move(entry));
    }
    return std::nullopt;
}

double VxPendingMessageQueue::nextTime(bool mayRunScripts) const
{
    const std::optional<Key> key = firstKey(mayRunScripts);
    return key ? key->time : kNever;
}

std::vector<const VxPendingMessage*> VxPendingMessageQueue::messages() const
{
    std::vector<const VxPendingMessage*> list;
    list.reserve(m_messages.size());
    for (const auto& [key, message] : m_messages)
        list.push_back(&message);
    return list;
}

std::optional<VxPendingMessageQueue::Key> VxPendingMessageQueue::firstKey(bool mayRunScripts) const
{
    std::optional<Key> first;
    if (!m_timers.empty())
        first = m_timers.begin()->first;
    if (mayRunScripts && !m_messages.empty() && (!first || m_messages.begin()->first < *first))
        first = m_messages.begin()->first;
    return first;
}

void VxPendingMessageQueue::insert(VxPendingMessage entry)
{
    // A time that is not a number would break the order of the keys. Such a message is never due.
    const Key key{std::isnan(entry.time) ? kNever : entry.time, ++m_lastSequence, entry.id == 0};
    if (!key.isTimer)
        m_keyOfId.insert_or_assign(entry.id, key);
    m_keysOfObject[entry.object].insert(key);
    entriesFor(key).emplace(key, std::move(entry));
}

VxPendingMessage VxPendingMessageQueue::extract(Key key)
{
    VxPendingMessage entry = std::move(entriesFor(key).extract(key).mapped());
    m_keyOfId.erase(entry.id);
    const auto keys = m_keysOfObject.find(entry.object);
    keys->second.erase(key);
    if (keys->second.empty())
        m_keysOfObject.erase(keys);
    return entry;
}
