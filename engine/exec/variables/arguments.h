// The evaluated arguments of one message or call. They belong to that call alone, never to a syntax node, so a call
// may be entered again from one of its own arguments.

#pragma once

#include <cstddef>
#include <span>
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

// Owns arguments; converts to VxArguments. A few can as well be kept in an array on the stack.
class VxArgumentList {
public:
    template<typename Value>
    void add(Value&& value)
    {
        m_arguments.emplace_back(std::forward<Value>(value));
    }
    VxArgument& addEmpty() { return m_arguments.emplace_back(); }
    void reserve(size_t count) { m_arguments.reserve(count); }

    size_t size() const { return m_arguments.size(); }
    bool empty() const { return m_arguments.empty(); }
    const VxArgument& operator[](size_t index) const { return m_arguments[index]; }
    operator VxArguments() const { return m_arguments; }

private:
    std::vector<VxArgument> m_arguments;
};
