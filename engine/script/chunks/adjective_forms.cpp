/*
 * Collects the adjective forms of all tables in one list, searched by function id.
 */
#include "engine/script/chunks/adjective_forms.h"

#include <algorithm>
#include <vector>

namespace {

// Constant-initialized, so tables built during static initialization of other files can append at
// once.
constinit std::vector<VxAdjectiveForm> registeredForms;

} // namespace

VxAdjectiveFormTable::VxAdjectiveFormTable(std::initializer_list<VxAdjectiveForm> forms)
{
    registeredForms.insert(registeredForms.end(), forms);
}

const VxAdjectiveForm* VxAdjectiveFormTable::find(VxFunctionId function)
{
    const auto found = std::ranges::find(registeredForms, function, &VxAdjectiveForm::function);
    return found == registeredForms.end() ? nullptr : &*found;
}
