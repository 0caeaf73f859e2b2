/*
 * Keeps up to three keys inline and a longer path in a heap array, holds one reference for each
 * named key, and reads the variable along that path. Copying rebuilds the path through appendKey,
 * and releaseKeys gives back what appendKey took.
 */
#include "engine/exec/variables/container.h"

#include <algorithm>
#include <bit>
#include <memory>

#include "engine/exec/context.h"
#include "foundation/string.h"

VxContainer& VxContainer::operator=(const VxContainer& other)
{
    if (this != &other) {
        reset(other.m_variable);
        for (const VxArrayKey key : other.path())
            appendKey(key);
    }
    return *this;
}

void VxContainer::appendKey(VxArrayKey key)
{
    if (key.name() != nullptr)
        VxValueRetain(key.name());
    if (m_length < kInlineKeys) {
        std::construct_at(&m_inlineKeys[m_length++], key);
        return;
    }

    // Storage is full exactly at length 3 or a power of two: the fourth key allocates 4 slots, the
    // fifth 8, the ninth 16.
    if (m_length == kInlineKeys || std::has_single_bit(m_length)) {
        auto larger = std::make_unique<VxArrayKey[]>(std::bit_ceil(m_length + 1));
        std::copy_n(path().data(), m_length, larger.get());
        const std::unique_ptr<VxArrayKey[]> outgrown(m_length > kInlineKeys ? m_spilledKeys : nullptr);
        // The pointer shares its union with the inline keys, so they must be copied out before
        // this write.
        m_spilledKeys = larger.release();
    }
    m_spilledKeys[m_length++] = key;
}

void VxContainer::releaseKeys()
{
    const std::unique_ptr<VxArrayKey[]> spilled(m_length > kInlineKeys ? m_spilledKeys : nullptr);
    for (const VxArrayKey key : path())
        VxAdopted(key.name()).reset();
    m_length = 0;
}

VxOwnedValue VxContainer::eval(VxExecutionContext& context) const
{
    return evalExecValue(context).takeValue();
}

VxExecValue VxContainer::evalExecValue(VxExecutionContext& context) const
{
    if (m_length == 0)
        return m_variable->value();
    return VxExecValue(VxRetained(m_variable->getValueRefOnPath(path(), context.caseSensitive())));
}
