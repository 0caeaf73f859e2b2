/*
 * Holds entries in three ordered places: a map of timers, a map of messages, and a short run for
 * messages that arrive in key order. insert gives each entry a key and chooses the place; firstKey
 * compares the heads of the places, and takeDue removes the smallest key once its time has come.
 * The indices by id and by object cover only the maps, so both ways of cancelling search the run
 * as well. Every removal goes through extract, which keeps indices and spare nodes in step with
 * the maps.
 */
#include "platform/pending_messages.h"

#include "engine/core/global_names.h"
#include "engine/core/settings/input.h"
#include "foundation/name.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kNever = std::numeric_limits<double>::infinity();

bool matches(const VxPendingMessage& entry, VxNameRef message, VxValueRef firstArgument)
{
    if (message && !VxNameIsEqualToCaseless(entry.message, message))
        return false;
    // An entry without arguments matches only when no first argument is asked for.
    if (!firstArgument)
        return true;
    const VxArguments arguments = entry.arguments;
    return !arguments.empty() && arguments.front().getBoundValue() == firstArgument;
}

} // namespace

uint32_t VxPendingMessageQueue::addMessage(VxPendingMessage&& message)
{
    // Skips 0 when the counter wraps after 4294967295, because insert takes an entry with id 0 for
    // a timer.
    if (++m_lastId == 0)
        ++m_lastId;
    message.id = m_lastId;
    insert(std::move(message));
    return m_lastId;
}

void VxPendingMessageQueue::addTimer(VxPendingMessage&& timer)
{
    timer.id = 0;
    insert(std::move(timer));
}

void VxPendingMessageQueue::cancelId(uint32_t id)
{
    if (const auto found = m_keyOfId.find(id); found != m_keyOfId.end())
        return extractAndDrop(found->second);
    // Entries before m_runStart have been moved from, so the search begins after them. Timers are
    // in neither place, so an id of 0 cancels nothing.
    const auto inRun = std::find_if(m_run.begin() + static_cast<ptrdiff_t>(m_runStart), m_run.end(),
                                    [id](const RunEntry& each) { return each.message.id == id; });
    if (inRun != m_run.end())
        extractAndDrop(inRun->key);
}

void VxPendingMessageQueue::cancelFor(const VxObject& object, VxNameRef message, VxValueRef firstArgument)
{
    // Keys are collected first, because extracting an entry changes the very set and run that are
    // walked here. The index by object includes timers, so these are cancelled too.
    std::vector<Key> cancelled;
    if (const auto found = m_keysOfObject.find(&object); found != m_keysOfObject.end()) {
        for (const Key& key : found->second) {
            if (matches(entriesFor(key).at(key), message, firstArgument))
                cancelled.push_back(key);
        }
    }
    for (size_t index = m_runStart; index < m_run.size(); ++index) {
        const VxPendingMessage& each = m_run[index].message;
        if (each.object == &object && matches(each, message, firstArgument))
            cancelled.push_back(m_run[index].key);
    }
    for (const Key& key : cancelled)
        extractAndDrop(key);
}

// One entry is given back, built where it was kept, so that its arguments move only once on their way out.
std::optional<VxPendingMessage> VxPendingMessageQueue::takeDue(double now, bool mayRunScripts)
{
    std::optional<VxPendingMessage> due;
    for (auto key = firstKey(mayRunScripts); key && key->time <= now; key = firstKey(mayRunScripts)) {
        extract(*key, due);
        if (mayRunScripts || !VxNameIsEqualToCaseless(due->message, VxNames::Idle))
            break;
        // The new time is later than now even when Vxidlerate is 0, or the loop would take the
        // same timer again and again. At 10 with a rate of 200 it becomes 10.2; with 0 it becomes
        // 10.001.
        due->time = now + std::max(Vxidlerate, 1u) / 1000.0;
        insert(std::move(*due));
        // Without this, a loop that then finds nothing due would return the entry that was just
        // moved from.
        due.reset();
    }
    return due;
}

double VxPendingMessageQueue::nextTime(bool mayRunScripts) const
{
    const std::optional<Key> key = firstKey(mayRunScripts);
    return key ? key->time : kNever;
}

std::vector<const VxPendingMessage*> VxPendingMessageQueue::messages() const
{
    std::vector<const VxPendingMessage*> list;
    list.reserve(m_messages.size() + runLength());
    // Merges two sorted sequences: map keys 1 and 4 with run keys 2 and 3 give 1, 2, 3, 4. The
    // pointers lead into the queue itself and hold only until it next changes.
    auto inMap = m_messages.begin();
    for (size_t index = m_runStart; index < m_run.size(); ++index) {
        for (; inMap != m_messages.end() && inMap->first < m_run[index].key; ++inMap)
            list.push_back(&inMap->second);
        list.push_back(&m_run[index].message);
    }
    for (; inMap != m_messages.end(); ++inMap)
        list.push_back(&inMap->second);
    return list;
}

std::optional<VxPendingMessageQueue::Key> VxPendingMessageQueue::firstKey(bool mayRunScripts) const
{
    std::optional<Key> first;
    if (!m_timers.empty())
        first = m_timers.begin()->first;
    if (!mayRunScripts)
        return first;
    // Sequence numbers are shared by all three places, so between equal times the entry added
    // earlier wins wherever it is kept.
    if (!m_messages.empty() && (!first || m_messages.begin()->first < *first))
        first = m_messages.begin()->first;
    if (runLength() > 0 && (!first || m_run[m_runStart].key < *first))
        first = m_run[m_runStart].key;
    return first;
}

bool VxPendingMessageQueue::runTakes(const Key& key)
{
    // A message that is never due would only sit at the back of the run until the next one with a
    // finite time pushed it out.
    if (key.isTimer || key.time == kNever)
        return false;
    // Messages for later, sent before this one, go to the map: the run stays for what comes in order.
    while (runLength() > 0 && !(m_run.back().key < key)) {
        // With times 1, 5 and 8 in the run and a new 4, the 8 and then the 5 move to the map,
        // leaving 1 for the 4 to follow.
        RunEntry later = std::move(m_run.back());
        m_run.pop_back();
        place(later.key, std::move(later.message));
    }
    if (runLength() == 0) {
        m_run.clear();
        m_runStart = 0;
    }
    // A full run sends the message to the map even though it is in order; firstKey and messages
    // merge the two anyway.
    return runLength() < kLongestRun;
}

std::vector<VxPendingMessageQueue::RunEntry>::iterator VxPendingMessageQueue::findInRun(const Key& key)
{
    if (key.isTimer || runLength() == 0)
        return m_run.end();
    const auto start = m_run.begin() + static_cast<ptrdiff_t>(m_runStart);
    // Firing takes the front of the run, so the usual case needs no search.
    if (start->key == key)
        return start;
    return std::find_if(start + 1, m_run.end(), [&key](const RunEntry& each) { return each.key == key; });
}

void VxPendingMessageQueue::insert(VxPendingMessage&& entry)
{
    // A time that is not a number would break the order of the keys. Such a message is never due.
    const Key key{std::isnan(entry.time) ? kNever : entry.time, ++m_lastSequence, entry.id == 0};
    if (runTakes(key)) {
        // What has fired is dropped from the front once it is as long as the run may be.
        if (m_runStart >= kLongestRun) {
            // Dropping fired entries in bulk spares moving the live ones forward at each firing,
            // and still keeps m_run to 127 entries at most.
            m_run.erase(m_run.begin(), m_run.begin() + static_cast<ptrdiff_t>(m_runStart));
            m_runStart = 0;
        }
        m_run.emplace_back(key, std::move(entry));
        return;
    }
    place(key, std::move(entry));
}

void VxPendingMessageQueue::place(const Key& key, VxPendingMessage&& entry)
{
    // Both indices are filled while the entry is whole, since it is moved into the map below.
    if (!key.isTimer)
        insertId(entry.id, key);
    insertKeyOfObject(entry.object, key);
    if (!m_spareEntry)
        return static_cast<void>(entriesFor(key).emplace(key, std::move(entry)));
    m_spareEntry.key() = key;
    m_spareEntry.mapped() = std::move(entry);
    entriesFor(key).insert(std::move(m_spareEntry));
}

void VxPendingMessageQueue::insertId(uint32_t id, const Key& key)
{
    if (!m_spareId)
        return static_cast<void>(m_keyOfId.insert_or_assign(id, key));
    m_spareId.key() = id;
    m_spareId.mapped() = key;
    auto inserted = m_keyOfId.insert(std::move(m_spareId));
    // The id can already be present once the counter has wrapped. It then leads to the newer key,
    // and the unused node is kept as the spare.
    if (!inserted.inserted) {
        inserted.position->second = key;
        m_spareId = std::move(inserted.node);
    }
}

void VxPendingMessageQueue::insertKeyOfObject(const VxObject* object, const Key& key)
{
    auto keys = m_keysOfObject.find(object);
    if (keys == m_keysOfObject.end() && m_spareObject) {
        // The spare node holds an empty set, as extractFromMap takes a node out only once its last
        // key is gone, so just the object needs replacing.
        m_spareObject.key() = object;
        keys = m_keysOfObject.insert(std::move(m_spareObject)).position;
    } else if (keys == m_keysOfObject.end()) {
        keys = m_keysOfObject.try_emplace(object).first;
    }
    if (!m_spareKey)
        return static_cast<void>(keys->second.insert(key));
    m_spareKey.value() = key;
    keys->second.insert(std::move(m_spareKey));
}

// The key is taken by value because the caller's may lie inside the run entry or index node that
// is about to be removed.
void VxPendingMessageQueue::extract(Key key, std::optional<VxPendingMessage>& into)
{
    if (const auto inRun = findInRun(key); inRun != m_run.end())
        return extractFromRun(inRun, into);
    extractFromMap(key, into);
}

void VxPendingMessageQueue::extractAndDrop(const Key& key)
{
    std::optional<VxPendingMessage> dropped;
    extract(key, dropped);
}

void VxPendingMessageQueue::extractFromRun(std::vector<RunEntry>::iterator inRun, std::optional<VxPendingMessage>& into)
{
    into.emplace(std::move(inRun->message));
    // Taking the front only moves the start on. An entry cancelled further back is erased, which
    // shifts those behind it and keeps their order.
    if (inRun - m_run.begin() == static_cast<ptrdiff_t>(m_runStart))
        ++m_runStart;
    else
        m_run.erase(inRun);
    if (m_runStart == m_run.size()) {
        m_run.clear();
        m_runStart = 0;
    }
}

void VxPendingMessageQueue::extractFromMap(const Key& key, std::optional<VxPendingMessage>& into)
{
    // The key must be in the map, as the node is used without a check.
    Entries::node_type node = entriesFor(key).extract(key);
    // The reference is to the entry in its new place, so its id and object can still be read after
    // the node has become the spare.
    const VxPendingMessage& entry = into.emplace(std::move(node.mapped()));
    m_spareEntry = std::move(node);
    if (KeyOfId::node_type id = m_keyOfId.extract(entry.id))
        m_spareId = std::move(id);
    const auto keys = m_keysOfObject.find(entry.object);
    m_spareKey = keys->second.extract(key);
    if (keys->second.empty())
        m_spareObject = m_keysOfObject.extract(keys);
}
