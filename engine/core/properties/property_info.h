// A row of a property table, and the tables that hold the rows.
//
// The engine-wide properties have one table, and each object class has one that inherits from its base class's. A table
// has no rows of its own making: source files register theirs beside the accessors, before main runs.

#pragma once

#include "engine/core/property_id.h"
#include "foundation/value.h"

#include <cstdint>
#include <span>
#include <vector>

class VxValueContext;
class VxExecValue;
class VxObject;

// Which requests a row serves: with and without the word "effective", or only one of the two.
enum class VxPropertyForm : uint8_t { Shared, Plain, Effective };

// What a row describes: an object (or the engine), a run of its characters, or whole paragraphs of its text.
enum class VxPropertyScope : uint8_t { Whole, Characters, Paragraphs };

// The code units [start, finish) of an object's text.
struct VxChunkRange {
    uint32_t start = 0;
    uint32_t finish = 0;
};

// What a property is asked of. An engine-wide property has at most a key.
struct VxPropertyTarget {
    VxObject* object = nullptr;
    uint32_t part = 0; // The id of the card on which the object is seen; 0 is the current card.
    VxNameRef key = nullptr;
    VxChunkRange range;
};

struct VxPropertyInfo {
    // Converts between the script's value and the accessor's, and calls the accessor. A setter may consume the value.
    using Accessor = void (*)(VxValueContext&, const void* typeInfo, const VxPropertyTarget&, VxExecValue&);

    VxPropertyId id;
    VxPropertyForm form = VxPropertyForm::Shared;
    VxPropertyScope scope = VxPropertyScope::Whole;
    bool keyed = false; // Serves `the property[key]` instead of the whole property.
    const void* typeInfo = nullptr;
    Accessor getter = nullptr;
    Accessor setter = nullptr;

    // Copies the row with one field changed. It stands before its callers, or clang cannot evaluate them in tables.
    template<typename Field>
    constexpr VxPropertyInfo with(Field VxPropertyInfo::*field, Field value) const
    {
        VxPropertyInfo changed = *this;
        changed.*field = value;
        return changed;
    }

    // A property whose effective value differs has two rows, one plain and one effective.
    constexpr VxPropertyInfo plain() const { return with(&VxPropertyInfo::form, VxPropertyForm::Plain); }
    constexpr VxPropertyInfo effective() const { return with(&VxPropertyInfo::form, VxPropertyForm::Effective); }
    // For accessors that take a range, which describe characters unless the row says this.
    constexpr VxPropertyInfo ofParagraphs() const { return with(&VxPropertyInfo::scope, VxPropertyScope::Paragraphs); }
    // For accessors that take a key but serve the whole property too; they are then given the empty name.
    constexpr VxPropertyInfo unkeyed() const { return with(&VxPropertyInfo::keyed, false); }
};

class VxPropertyRegistration;

class VxPropertyTable {
public:
    // Tables are constant-initialised (constinit), so rows may register in any order.
    explicit constexpr VxPropertyTable(const VxPropertyTable* parent = nullptr) : m_parent(parent) {}

    // The row that serves the request, or null. A class's row hides its base class's, even when it has no accessors.
    const VxPropertyInfo* find(VxPropertyId id, bool effective, bool keyed,
                               VxPropertyScope scope = VxPropertyScope::Whole) const;

    // The table's own rows, without the inherited ones.
    std::vector<const VxPropertyInfo*> ownRows() const;

private:
    friend class VxPropertyRegistration;

    void buildIndex() const;

    const VxPropertyTable* m_parent;
    const VxPropertyRegistration* m_registrations = nullptr;
    // Made by the first look-up: own and inherited rows in order of id, and where each id's rows begin.
    mutable std::vector<const VxPropertyInfo*> m_rows;
    mutable std::vector<uint16_t> m_firstRowOfId;
};

// Adds rows to a table. Define one at namespace scope, beside the rows.
class VxPropertyRegistration {
public:
    VxPropertyRegistration(VxPropertyTable& table, std::span<const VxPropertyInfo> rows);
    VxPropertyRegistration(const VxPropertyRegistration&) = delete;

private:
    friend class VxPropertyTable;

    std::span<const VxPropertyInfo> m_rows;
    const VxPropertyRegistration* m_next;
};

extern VxPropertyTable Vxglobalproperties;
extern VxPropertyTable Vxobjectproperties;
extern VxPropertyTable Vxcontrolproperties;
extern VxPropertyTable Vxgroupproperties;
extern VxPropertyTable Vxcardproperties;
extern VxPropertyTable Vxstackproperties;
