// What a card shows: references to controls of its stack, bottom layer first.
//
// A reference holds an id and finds its control on first use, so a card can be read before the controls that it
// names, and one group can be on many cards.

#pragma once

#include "engine/core/defined_above/object_handle.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class VxCard;
class VxControl;
class VxGroup;

class VxObjectRef {
public:
    explicit VxObjectRef(uint32_t id) : m_id(id) {}
    explicit VxObjectRef(VxControl& control);

    uint32_t getId() const { return m_id; }
    // Null when the card's stack has no control with the id.
    VxControl* getObject(const VxCard& owner) const;
    void clearObject() { m_object = nullptr; }

private:
    friend class VxObjectRefList;

    uint32_t m_id;
    mutable VxHandleOf<VxControl> m_object;
};

class VxObjectRefList {
public:
    auto begin() const { return m_references.begin(); }
    auto end() const { return m_references.end(); }
    bool empty() const { return m_references.empty(); }
    size_t size() const { return m_references.size(); }
    const VxObjectRef& operator[](size_t index) const { return m_references[index]; }

    bool contains(uint32_t id) const { return m_ids.contains(id); }
    size_t countOf(uint32_t id) const { return m_ids.count(id); }
    // The topmost reference with the id; the second form is given their count, as countOf answers it.
    std::optional<size_t> indexOf(uint32_t id) const { return indexOf(id, countOf(id)); }
    std::optional<size_t> indexOf(uint32_t id, size_t references) const;
    // Moves on with every change of the list, and differs between lists.
    uint64_t getVersion() const { return m_version; }

    void append(VxObjectRef reference) { insert(size(), std::move(reference)); }
    void insert(size_t index, VxObjectRef reference);
    void replace(size_t index, VxObjectRef reference);
    void remove(size_t index);

    // Finds every control afresh, and drops the references to those that have left the stack.
    void purge(const VxCard& owner);
    // The groups that are backgrounds, or those that are not.
    std::vector<VxHandleOf<VxGroup>> findGroups(const VxCard& owner, bool backgrounds) const;
    // Every message through the card asks for these, so they are remembered.
    const std::vector<VxHandleOf<VxGroup>>& getBackgrounds(const VxCard& owner);
    // Whether getBackgrounds would answer none without looking again.
    bool isKnownToHaveNoBackgrounds() const;
    // Some group, on who knows which cards, has become or ceased to be a background.
    static void forgetAllBackgrounds();

private:
    static constexpr size_t kSearchesBeforePlacing = 8;

    static uint64_t nextVersion();
    void placeAll() const;
    void noteChangeOf(const VxObjectRef& reference);

    std::vector<VxObjectRef> m_references;
    std::unordered_multiset<uint32_t> m_ids;
    uint64_t m_version = nextVersion();
    // Where a reference was when it was last looked for by id. Checked before use, so a change that moves
    // references may leave it behind; all of them hold while the version is the one that placed them all.
    mutable std::unordered_map<uint32_t, size_t> m_places;
    mutable uint64_t m_placedVersion = 0;
    // How many references the searches by id have passed since the list last changed.
    mutable uint64_t m_searchedVersion = 0;
    mutable size_t m_searched = 0;
    std::optional<std::vector<VxHandleOf<VxGroup>>> m_backgrounds;
    uint64_t m_backgroundChanges = 0; // How many there had been when the backgrounds were found.
};
