// An ordered list that owns its objects: the cards of a stack, the children of a group.
//
// Any message can change a list, so a walk that sends messages goes over snapshot() instead of the list itself.
// Every change tells the kept counts of controls (control_counts.h), since a list may hold a group's children.

#pragma once

#include "engine/core/defined_above/object_handle.h"
#include "engine/objects/control_counts.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

template<typename Object>
class VxObjectList {
    using Storage = std::vector<std::unique_ptr<Object>>;

public:
    class Iterator {
    public:
        explicit Iterator(typename Storage::const_iterator position) : m_position(position) {}
        Object& operator*() const { return **m_position; }
        void operator++() { ++m_position; }
        bool operator==(const Iterator&) const = default;

    private:
        typename Storage::const_iterator m_position;
    };

    Iterator begin() const { return Iterator(m_objects.begin()); }
    Iterator end() const { return Iterator(m_objects.end()); }
    bool empty() const { return m_objects.empty(); }
    size_t size() const { return m_objects.size(); }
    Object& operator[](size_t index) const { return *m_objects[index]; }
    Object* first() const { return empty() ? nullptr : m_objects.front().get(); }
    Object* last() const { return empty() ? nullptr : m_objects.back().get(); }

    // Searches from the back, where the objects that scripts have just made are.
    std::optional<size_t> indexOf(const VxObject* object) const
    {
        for (size_t index = size(); index-- > 0;) {
            if (m_objects[index].get() == object)
                return index;
        }
        return std::nullopt;
    }
    bool contains(const VxObject* object) const { return indexOf(object).has_value(); }

    Object& append(std::unique_ptr<Object> object) { return insert(size(), std::move(object)); }
    Object& insert(size_t index, std::unique_ptr<Object> object)
    {
        VxControlCounts::noteChange();
        return **m_objects.insert(m_objects.begin() + static_cast<ptrdiff_t>(index), std::move(object));
    }

    // Null when the object is not in the list.
    [[nodiscard]] std::unique_ptr<Object> take(const VxObject& object)
    {
        const std::optional<size_t> index = indexOf(&object);
        if (!index)
            return nullptr;
        VxControlCounts::noteChange();
        std::unique_ptr<Object> taken = std::move(m_objects[*index]);
        m_objects.erase(m_objects.begin() + static_cast<ptrdiff_t>(*index));
        return taken;
    }

    [[nodiscard]] Storage takeAll()
    {
        VxControlCounts::noteChange();
        return std::exchange(m_objects, {});
    }

    // Destroys the objects, last first. Each has left the list by the time its destructor runs.
    void clear()
    {
        while (!empty())
            take(*m_objects.back()).reset();
    }

    std::vector<VxHandleOf<Object>> snapshot() const
    {
        std::vector<VxHandleOf<Object>> handles;
        handles.reserve(size());
        for (Object& object : *this)
            handles.emplace_back(&object);
        return handles;
    }

private:
    Storage m_objects;
};
