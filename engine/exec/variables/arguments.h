// The evaluated arguments of one message or call. They belong to that call alone, never to a syntax node, so a call
// may be entered again from one of its own arguments. The one exception is the list of written arguments that a send
// or dispatch statement keeps: nothing evaluates them, the handlers that receive them only read them, and the statement
// outlives every message it sends, since a script cannot be replaced while one of its handlers runs.

#pragma once

#include <cstddef>
#include <new>
#include <span>
#include <utility>
#include <vector>

#include "engine/core/values/exec_value.h"
#include "engine/exec/variables/container.h"

// A value, or the variable or element that the caller named, which a parameter taken by reference may change.
class VxArgument {
public:
    VxArgument() = default;
    explicit VxArgument(VxExecValue value) : m_value(std::move(value)) {}
    explicit VxArgument(VxValueRef value); // Takes a copy.
    explicit VxArgument(double number) : m_value(number) {}

    bool isBound() const { return m_container.variable() != nullptr; }
    const VxContainer& container() const { return m_container; }

    // The value, read through the binding when there is one.
    VxExecValue getBoundExecValue(VxExecutionContext& context) const
    {
        return isBound() ? m_container.evalExecValue(context) : m_value;
    }
    VxOwnedValue getBoundValue() const;

    // For whoever evaluates the argument.
    VxExecValue& valueSlot() { return m_value; }
    VxContainer& containerSlot() { return m_container; }

private:
    VxExecValue m_value;
    VxContainer m_container;
};

using VxArguments = std::span<const VxArgument>;

// Owns arguments; converts to VxArguments. A message rarely has more than a few, so those are kept in the list itself
// and only a longer list takes memory of its own.
class VxArgumentList {
public:
    VxArgumentList() = default;
    VxArgumentList(VxArgumentList&& other) noexcept { takeFrom(other); }
    VxArgumentList& operator=(VxArgumentList&& other) noexcept
    {
        if (this != &other) {
            clearInline();
            m_spilled.clear();
            takeFrom(other);
        }
        return *this;
    }
    VxArgumentList(const VxArgumentList&) = delete;
    VxArgumentList& operator=(const VxArgumentList&) = delete;
    ~VxArgumentList() { clearInline(); }

    template<typename Value>
    void add(Value&& value)
    {
        if (!m_isSpilled && m_inlineCount < kInline) {
            new (inlineAt(m_inlineCount)) VxArgument(std::forward<Value>(value));
            ++m_inlineCount;
            return;
        }
        if (!m_isSpilled)
            spill(2 * kInline);
        m_spilled.emplace_back(std::forward<Value>(value));
    }
    VxArgument& addEmpty()
    {
        if (!m_isSpilled && m_inlineCount < kInline)
            return *new (inlineAt(m_inlineCount++)) VxArgument();
        if (!m_isSpilled)
            spill(2 * kInline);
        return m_spilled.emplace_back();
    }
    void reserve(size_t count)
    {
        if (count > kInline)
            spill(count);
    }

    size_t size() const { return m_isSpilled ? m_spilled.size() : m_inlineCount; }
    bool empty() const { return size() == 0; }
    const VxArgument& operator[](size_t index) const { return data()[index]; }
    operator VxArguments() const { return {data(), size()}; }

private:
    static constexpr size_t kInline = 4;

    VxArgument* inlineAt(size_t index) { return std::launder(reinterpret_cast<VxArgument*>(m_inline)) + index; }
    const VxArgument* data() const
    {
        return m_isSpilled ? m_spilled.data() : std::launder(reinterpret_cast<const VxArgument*>(m_inline));
    }

    // Moves the arguments kept here into memory of their own, with room for `count`.
    void spill(size_t count)
    {
        if (m_isSpilled) {
            m_spilled.reserve(count);
            return;
        }
        m_spilled.reserve(count);
        for (size_t index = 0; index < m_inlineCount; ++index)
            m_spilled.push_back(std::move(*inlineAt(index)));
        clearInline();
        m_isSpilled = true;
    }

    void clearInline()
    {
        for (size_t index = 0; index < m_inlineCount; ++index)
            inlineAt(index)->~VxArgument();
        m_inlineCount = 0;
    }

    void takeFrom(VxArgumentList& other)
    {
        m_isSpilled = std::exchange(other.m_isSpilled, false);
        m_spilled = std::move(other.m_spilled);
        other.m_spilled.clear();
        for (size_t index = 0; index < other.m_inlineCount; ++index)
            new (inlineAt(index)) VxArgument(std::move(*other.inlineAt(index)));
        m_inlineCount = other.m_inlineCount;
        other.clearInline();
    }

    alignas(VxArgument) std::byte m_inline[kInline * sizeof(VxArgument)];
    size_t m_inlineCount = 0;
    bool m_isSpilled = false;
    std::vector<VxArgument> m_spilled;
};
