// A named set of custom properties. The set with the empty name is an object's default set.

#pragma once

#include "foundation/value.h"

#include <memory>

class VxValueContext;

class VxObjectPropertySet {
public:
    // Null when memory runs out.
    static std::unique_ptr<VxObjectPropertySet> create(VxNameRef name);
    std::unique_ptr<VxObjectPropertySet> clone() const;

    VxNameRef getName() const { return m_name; }
    void setName(VxNameRef name) { m_name = VxRetained(name); }
    bool hasName(VxNameRef name) const;
    // The set's own mutable array.
    VxArrayRef getProperties() const { return m_properties; }

    [[nodiscard]] bool listKeys(VxOwnedString& lines) const;
    // Keeps the properties named by the lines, adds those that are missing as empty, and drops the others.
    [[nodiscard]] bool setKeys(VxStringRef lines);
    [[nodiscard]] bool clear();
    [[nodiscard]] bool copyProperties(VxOwnedArray& properties) const;
    [[nodiscard]] bool setProperties(VxArrayRef properties);

    // Keys compare as the context compares text. The fetched value is borrowed.
    [[nodiscard]] bool fetchElement(const VxValueContext& context, VxNameRef key, VxValueRef& value) const;
    [[nodiscard]] bool storeElement(const VxValueContext& context, VxNameRef key, VxValueRef value);

private:
    VxOwnedName m_name;
    VxOwnedArray m_properties;
};
