// Gives a variable a value until the end of the scope.

#pragma once

#include <type_traits>
#include <utility>

template<typename Value>
class VxScopedValue {
public:
    // Only puts the present value back.
    explicit VxScopedValue(Value& variable) : m_variable(variable), m_saved(variable) {}
    VxScopedValue(Value& variable, std::type_identity_t<Value> value)
        : m_variable(variable), m_saved(std::exchange(variable, std::move(value)))
    {}
    ~VxScopedValue() { m_variable = std::move(m_saved); }
    VxScopedValue(const VxScopedValue&) = delete;
    VxScopedValue& operator=(const VxScopedValue&) = delete;

private:
    Value& m_variable;
    Value m_saved;
};
