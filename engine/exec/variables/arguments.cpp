/*
 * Detaches a passed value on construction, and reads a bound argument through its container.
 */
#include "engine/exec/variables/arguments.h"

VxArgument::VxArgument(VxValueRef value) : m_value(VxRetained(value))
{
    m_value.detach();
}

VxOwnedValue VxArgument::getBoundValue() const
{
    return isBound() ? VxRetained(m_container.getValueRef()) : m_value.box();
}
