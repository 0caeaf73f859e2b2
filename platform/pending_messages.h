// Messages that wait for their time: those of scripts, which have ids, and the engine's own timers, which have none.
//
// Entries fire in order of time, and those of equal time in the order in which they were added.

#pragma once

#include "engine/exec/variables/arguments.h"
#include "foundation/value.h"

#include <compare>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

class VxObject;

struct VxPendingMessage {
    VxObject* object;
    VxOwnedName message;
    double time;
    VxArgumentList arguments;
    uint32_t id = 0; // 0 for a timer.
    // Sent "in" a time by a script's send or call. Only such a message may run as a statement when nobody handles it.
    bool isFromScript = false;
};

class VxPendingMessageQueue {
public:
    // Gives the message the next id, counting from 1.
    uint32_t addMessage(VxPendingMessage&& message);
    void addTimer(VxPendingMessage&& timer);

    void cancelId(uint32_t id);
    // A null message or value matches every entry.
    void cancelFor(const VxObject& object, VxNameRef message, VxValueRef firstArgument);

    // Removes the first entry that is due. When scripts may not run, only timers count, and "idle" is put off.
    std::optional<VxPendingMessage> takeDue(double now, bool mayRunScripts);
    // Infinity when nothing is pending.
    double nextTime(bool mayRunScripts) const;

    size_t size() const { return m_messages.size() + m_timers.size() + runLength(); }
    bool isEmpty() const { return size() == 0; }
    // The entries that have ids, in firing order.
    std::vector<const VxPendingMessage*> messages() const;

private:
    struct Key {
        double time;
        uint64_t sequence;
        bool isTimer;

        std::partial_ordering operator<=>(const Key&) const = default;
    };
    using Entries = std::map<Key, VxPendingMessage>;

    // Messages that come in the order of their keys, as those sent at once mostly do, wait in a short run of their own
    // beside the map, without the indices: cancelling looks through it. Taking the first of the two keeps the order.
    struct RunEntry {
        Key key;
        VxPendingMessage message;
    };
    static constexpr size_t kLongestRun = 64;

    Entries& entriesFor(const Key& key) { return key.isTimer ? m_timers : m_messages; }
    std::optional<Key> firstKey(bool mayRunScripts) const;
    size_t runLength() const { return m_run.size() - m_runStart; }
    bool runTakes(const Key& key);
    std::vector<RunEntry>::iterator findInRun(const Key& key);
    void insert(VxPendingMessage&& entry);
    void place(const Key& key, VxPendingMessage&& entry); // In the map.
    void insertId(uint32_t id, const Key& key);
    void insertKeyOfObject(const VxObject* object, const Key& key);
    // Takes the entry out of the queue and builds it in `into`.
    void extract(Key key, std::optional<VxPendingMessage>& into);
    void extractAndDrop(const Key& key);
    void extractFromRun(std::vector<RunEntry>::iterator inRun, std::optional<VxPendingMessage>& into);
    void extractFromMap(const Key& key, std::optional<VxPendingMessage>& into);

    using KeysOfObject = std::unordered_map<const VxObject*, std::set<Key>>;
    using KeyOfId = std::unordered_map<uint32_t, Key>;

    Entries m_messages;
    Entries m_timers;
    std::vector<RunEntry> m_run; // From m_runStart on, in the order of their keys.
    size_t m_runStart = 0;
    KeyOfId m_keyOfId;
    KeysOfObject m_keysOfObject;
    // The nodes of the last entry taken out, kept for the next one, so that a message that is added as one fires
    // allocates nothing.
    Entries::node_type m_spareEntry;
    KeyOfId::node_type m_spareId;
    std::set<Key>::node_type m_spareKey;
    KeysOfObject::node_type m_spareObject;
    uint64_t m_lastSequence = 0;
    uint32_t m_lastId = 0;
};
