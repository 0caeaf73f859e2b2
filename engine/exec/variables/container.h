// A place that holds a value: a variable, or an element of one. The keys are owned; the variable is borrowed.

#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "engine/exec/variables/variable.h"

class VxContainer {
public:
    VxContainer() : m_spilledKeys(nullptr) {}
    explicit VxContainer(VxVariable& variable) : m_variable(&variable), m_spilledKeys(nullptr) {}
    VxContainer(const VxContainer& other) : m_spilledKeys(nullptr) { *this = other; }
    VxContainer& operator=(const VxContainer& other);
    // The keys go with their references: an argument list is moved several times on a message's way.
    VxContainer(VxContainer&& other) noexcept : m_variable(other.m_variable), m_spilledKeys(nullptr)
    {
        takeKeys(other);
    }
    VxContainer& operator=(VxContainer&& other) noexcept
    {
        if (this != &other) {
            reset(other.m_variable);
            takeKeys(other);
        }
        return *this;
    }
    ~VxContainer()
    {
        if (m_length != 0)
            releaseKeys();
    }

    VxVariable* variable() const { return m_variable; } // Null until the container designates something.
    VxKeyPath path() const { return {m_length <= kInlineKeys ? m_inlineKeys : m_spilledKeys, m_length}; }

    // Designates the whole variable.
    void reset(VxVariable* variable)
    {
        if (m_length != 0)
            releaseKeys();
        m_variable = variable;
    }
    void appendKey(VxArrayKey key);

    // Keys match as the context says; without one, caselessly.
    VxOwnedValue eval(VxExecutionContext& context) const;
    VxExecValue evalExecValue(VxExecutionContext& context) const;
    VxValueRef getValueRef() const { return m_variable->getValueRefOnPath(path(), false); }

    [[nodiscard]] bool set(VxExecutionContext& context, VxValueRef value, VxPutMode mode = VxPutMode::Into) const
    {
        return m_variable->setOnPath(context, value, path(), mode);
    }
    [[nodiscard]] bool setExecValue(VxExecutionContext& context, VxExecValue&& value,
                                    VxPutMode mode = VxPutMode::Into) const
    {
        return m_variable->setExecValueOnPath(context, std::move(value), path(), mode);
    }
    [[nodiscard]] bool setValueRef(VxValueRef value) const { return m_variable->setValueOnPath(path(), false, value); }
    [[nodiscard]] bool replaceRange(VxExecutionContext& context, VxValueRef value, VxRange range) const
    {
        return m_variable->replaceRange(context, value, range, path());
    }
    [[nodiscard]] bool deleteRange(VxExecutionContext& context, VxRange range) const
    {
        return m_variable->deleteRange(context, range, path());
    }
    [[nodiscard]] bool remove(VxExecutionContext& context) const { return m_variable->remove(context, path()); }

private:
    static constexpr uint32_t kInlineKeys = 3;

    void releaseKeys();
    void takeKeys(VxContainer& other) noexcept
    {
        m_length = std::exchange(other.m_length, 0);
        if (m_length > kInlineKeys) {
            m_spilledKeys = other.m_spilledKeys;
            return;
        }
        for (uint32_t index = 0; index < m_length; ++index)
            std::construct_at(&m_inlineKeys[index], other.m_inlineKeys[index]);
    }

    VxVariable* m_variable = nullptr;
    uint32_t m_length = 0;
    union {
        VxArrayKey m_inlineKeys[kInlineKeys];
        VxArrayKey* m_spilledKeys; // Room for the length rounded up to a power of two.
    };
};
