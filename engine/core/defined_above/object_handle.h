// Two ways to hold on to an object while scripts run.
//
// A handle is a weak reference: it reads null from the moment its object is deleted. A pin is for code that is using
// an object right now: the object can still be deleted, but neither it nor its owners are destroyed until the pin goes.
// Every layer may hold them; what reaches into the object (the cell that it shares with its handles, its owners) is
// defined with VxObject, in objects/object_handle.cpp.

#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

class VxObject;

class VxObjectHandle {
public:
    constexpr VxObjectHandle() = default;
    constexpr VxObjectHandle(std::nullptr_t) {}
    VxObjectHandle(VxObject* object);
    VxObjectHandle(const VxObjectHandle& other) : m_cell(other.m_cell)
    {
        if (m_cell)
            ++m_cell->references;
    }
    VxObjectHandle(VxObjectHandle&& other) noexcept : m_cell(std::exchange(other.m_cell, nullptr)) {}
    ~VxObjectHandle()
    {
        if (m_cell && --m_cell->references == 0)
            destroy(m_cell);
    }

    VxObjectHandle& operator=(VxObjectHandle other) noexcept
    {
        std::swap(m_cell, other.m_cell);
        return *this;
    }

    VxObject* get() const { return m_cell ? m_cell->object : nullptr; }
    VxObject* operator->() const { return get(); }
    bool isValid() const { return get() != nullptr; }
    explicit operator bool() const { return isValid(); }
    bool operator==(const VxObject* object) const { return get() == object; }
    void reset() { *this = nullptr; }
    // The same for all the handles of one object, also after its deletion.
    const void* identity() const { return m_cell; }

private:
    friend class VxObject;

    // Shared by an object and all its handles.
    struct Cell {
        uint32_t references;
        VxObject* object;
    };

    static void destroy(Cell* cell);

    Cell* m_cell = nullptr;
};

// A handle that remembers the class of its object.
template<typename Object>
class VxHandleOf : public VxObjectHandle {
public:
    constexpr VxHandleOf() = default;
    constexpr VxHandleOf(std::nullptr_t) {}
    VxHandleOf(Object* object) : VxObjectHandle(object) {}
    // The same handle, made without a call from the one that the object keeps once it has been given one
    // (VxObject::weakHandle), for code that sees the object's class whole.
    static VxHandleOf of(Object* object) { return object != nullptr ? VxHandleOf(object->weakHandle()) : nullptr; }

    Object* get() const { return static_cast<Object*>(VxObjectHandle::get()); }
    Object* operator->() const { return get(); }

private:
    explicit VxHandleOf(VxObjectHandle handle) : VxObjectHandle(std::move(handle)) {}
};

// Pins live on the machine stack and end in the reverse order of their making.
class VxObjectPin {
public:
    explicit VxObjectPin(const VxObject& object) : m_object(object), m_outer(s_innermost) { link(this); }
    ~VxObjectPin()
    {
        s_innermost = m_outer;
        if (m_delaysDestruction) [[unlikely]]
            resumeDestruction();
    }
    VxObjectPin(const VxObjectPin&) = delete;
    VxObjectPin& operator=(const VxObjectPin&) = delete;

    // Whether the object, or one that it owns, is pinned. If so, the pools are drained again when that ends.
    static bool delaysDestructionOf(const VxObject& object);

private:
    static void link(VxObjectPin* pin)
    {
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpragmas"
#pragma GCC diagnostic ignored "-Wdangling-pointer" // The destructor takes the address back.
#endif
        s_innermost = pin;
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    }
    static void resumeDestruction();

    static inline VxObjectPin* s_innermost = nullptr;

    const VxObject& m_object;
    VxObjectPin* m_outer;
    bool m_delaysDestruction = false;
};
