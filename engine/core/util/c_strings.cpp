/*
 * The span views either the string's own characters or m_converted, so the copy is filled first.
 */
#include "engine/core/util/c_strings.h"

#include "foundation/string.h"

VxNativeText::VxNativeText(VxStringRef string)
{
    if (VxStringIsNative(string)) {
        m_span = VxStringGetView(string).nativeView();
    } else {
        m_converted = VxStringConvertToNative(string);
        m_span = m_converted;
    }
}
