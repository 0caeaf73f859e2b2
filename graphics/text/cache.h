// A map that forgets what has not been used for long. It fills one generation; when that has taken half of the budget,
// the generation before it is dropped, save for the entries that were fetched meanwhile.

#pragma once

#include <functional>
#include <unordered_map>

// `Hash` must be transparent where fetching uses a key of another type.
template<typename Key, typename Value, typename Hash>
class VxGCache {
public:
    explicit VxGCache(size_t byteBudget) : m_generationBudget(byteBudget / 2) {}

    // What either function gives stays where it is until the next call of one of them.
    const Value* fetch(const auto& key)
    {
        if (const auto found = m_recent.find(key); found != m_recent.end())
            return &found->second.value;
        const auto found = m_older.find(key);
        if (found == m_older.end())
            return nullptr;
        auto node = m_older.extract(found);
        makeRoom(node.mapped().size);
        return &m_recent.insert(std::move(node)).position->second.value;
    }

    // For a key that is not there. `heldBytes` is what the key and the value hold outside themselves.
    const Value& store(Key key, Value value, size_t heldBytes)
    {
        const size_t size = sizeof(Key) + sizeof(Entry) + heldBytes;
        makeRoom(size);
        return m_recent.emplace(std::move(key), Entry{std::move(value), size}).first->second.value;
    }

private:
    struct Entry {
        Value value;
        size_t size;
    };

    void makeRoom(size_t size)
    {
        if (m_recentSize + size > m_generationBudget) {
            m_older.swap(m_recent);
            m_recent.clear();
            m_recentSize = 0;
        }
        m_recentSize += size;
    }

    const size_t m_generationBudget;
    size_t m_recentSize = 0;
    std::unordered_map<Key, Entry, Hash, std::equal_to<>> m_recent, m_older;
};
