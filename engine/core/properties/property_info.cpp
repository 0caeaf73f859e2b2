#include "engine/core/properties/property_info.h"

#include <algorithm>
#include <utility>

constinit VxPropertyTable Vxglobalproperties;
constinit VxPropertyTable Vxobjectproperties;
constinit VxPropertyTable Vxcontrolproperties(&Vxobjectproperties);
constinit VxPropertyTable Vxgroupproperties(&Vxcontrolproperties);
constinit VxPropertyTable Vxcardproperties(&Vxobjectproperties);
constinit VxPropertyTable Vxstackproperties(&Vxobjectproperties);

VxPropertyRegistration::VxPropertyRegistration(VxPropertyTable& table, std::span<const VxPropertyInfo> rows)
    : m_rows(rows), m_next(std::exchange(table.m_registrations, this))
{}

std::vector<const VxPropertyInfo*> VxPropertyTable::ownRows() const
{
    std::vector<const VxPropertyInfo*> rows;
    for (const VxPropertyRegistration* registration = m_registrations; registration;
         registration = registration->m_next) {
        for (const VxPropertyInfo& row : registration->m_rows)
            rows.push_back(&row);
    }
    return rows;
}

void VxPropertyTable::buildIndex() const
{
    for (const VxPropertyTable* table = this; table; table = table->m_parent) {
        const std::vector<const VxPropertyInfo*> rows = table->ownRows();
        m_rows.insert(m_rows.end(), rows.begin(), rows.end());
    }
    // Stable, so that a class's rows stay ahead of those that it inherits.
    std::ranges::stable_sort(m_rows, {}, &VxPropertyInfo::id);

    for (size_t index = 0; index < m_rows.size(); ++index)
        m_firstRowOfId.resize(static_cast<size_t>(m_rows[index]->id) + 1, static_cast<uint16_t>(index));
    m_firstRowOfId.push_back(static_cast<uint16_t>(m_rows.size()));
}

const VxPropertyInfo* VxPropertyTable::find(VxPropertyId id, bool effective, bool keyed, VxPropertyScope scope) const
{
    if (m_firstRowOfId.empty())
        buildIndex();
    const size_t number = static_cast<size_t>(id);
    if (number + 1 >= m_firstRowOfId.size())
        return nullptr;

    const VxPropertyForm otherForm = effective ? VxPropertyForm::Plain : VxPropertyForm::Effective;
    for (size_t index = m_firstRowOfId[number]; index < m_firstRowOfId[number + 1]; ++index) {
        const VxPropertyInfo* row = m_rows[index];
        if (row->form != otherForm && row->keyed == keyed && row->scope == scope)
            return row;
    }
    return nullptr;
}

// Each home of properties.def is a file of rows that checks itself with VX_PROPERTY_HOME_ROWS and so defines its mark;
// a home that no file checks leaves its mark undefined here, and the program does not link. The property expression
// reads the properties of Syntax itself, and those of None have no accessor anywhere.
extern const VxPropertyHome kVxPropertyHomeSyntax;
const VxPropertyHome kVxPropertyHomeSyntax = VxPropertyHome::Syntax;
extern const VxPropertyHome kVxPropertyHomeNone;
const VxPropertyHome kVxPropertyHomeNone = VxPropertyHome::None;

#define VX_PROPERTY_HOME(Name, file) extern const VxPropertyHome kVxPropertyHome##Name;
#include "engine/core/vocabulary/properties.def"

extern const VxPropertyHome* const kVxPropertyHomes[];
const VxPropertyHome* const kVxPropertyHomes[] = {
#define VX_PROPERTY_HOME(Name, file) &kVxPropertyHome##Name,
#include "engine/core/vocabulary/properties.def"
};
