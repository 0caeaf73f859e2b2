// The table of globals, and the engine's own variables.

#include <algorithm>
#include <memory>
#include <unordered_map>

#include "engine/core/global_names.h"
#include "engine/core/services.h"
#include "engine/exec/variables/variable.h"
#include "engine/system/system.h"
#include "foundation/string.h"

// m_variables owns the variables and fixes their order, while m_globals only points into it;
// unique_ptr keeps those addresses stable as the vector grows. A variable that comes straight from
// make is in no map, so find cannot reach it.
class VxGlobalVariables {
public:
    bool open()
    {
        Vxresult = &make(VxNAME("Vxresult"));
        Vxurlresult = &make(VxNAME("Vxurlresult"));
        Vxdialogdata = &make(VxNAME("Vxdialogdata"));
        // These two go through the map, unlike the three above, so a lookup by name reaches the
        // same variable that the engine's pointer designates.
        Vxmessagevariable = &findOrCreate(VxNames::Msg);
        Vxmessagevariable->m_flags |= VxVariable::kMessageBox;
        Vxeach = &findOrCreate(VxNames::Each);
        return true;
    }

    // The program ends here, past its files, processes and objects: where nothing that is freed runs code, what the
    // variables hold is left to the system, which takes the memory back whole, instead of being freed piece by piece.
    void close()
    {
        Vxresult = Vxurlresult = Vxdialogdata = Vxmessagevariable = Vxeach = nullptr;
        if (VxValuesMayBeAbandoned()) {
            // This must come before the clearing below, which destroys the variables.
            for (const std::unique_ptr<VxVariable>& variable : m_variables)
                variable->abandonValue();
        }
        m_globals.clear();
        m_variables.clear();
    }

    VxVariable* find(VxNameRef name) const
    {
        const auto found = m_globals.find(VxNameGetCaselessSearchKey(name));
        return found == m_globals.end() ? nullptr : found->second;
    }

    // The first spelling used becomes the variable's name; a later one that differs only in case
    // has the same key and returns the same variable.
    VxVariable& findOrCreate(VxNameRef name)
    {
        // A missing key gets a null entry here, which the branch fills in through the reference;
        // make does not touch the map, so the reference stays valid.
        VxVariable*& global = m_globals[VxNameGetCaselessSearchKey(name)];
        if (global == nullptr) {
            global = &make(name);
            global->m_flags |= VxVariable::kGlobal;
            if (VxVariable::isEnvironmentName(name))
                mirrorEnvironment(*global);
        }
        return *global;
    }

    std::vector<VxVariable*> newestFirst() const
    {
        std::vector<VxVariable*> globals;
        // The engine variables made without kGlobal are in the vector too, so the flag has to be
        // tested.
        for (auto variable = m_variables.rbegin(); variable != m_variables.rend(); ++variable) {
            if ((*variable)->isGlobal())
                globals.push_back(variable->get());
        }
        return globals;
    }

private:
    VxVariable& make(VxNameRef name) { return *m_variables.emplace_back(std::make_unique<VxVariable>(name)); }

    static void mirrorEnvironment(VxVariable& global)
    {
        // The flag is set even if the environment has no such variable, since environmentName
        // relies on it later.
        global.m_flags |= VxVariable::kEnvironment;
        VxOwnedString variable;
        VxOwnedString value;
        // The range starts at 1 to skip the dollar sign: "$HOME" looks up "HOME".
        if (VxStringCopySubstring(VxNameGetString(global.name()), {1, UINT32_MAX}, variable.out()) &&
            VxSystemGetEnv(variable, value))
            global.assign(VxExecValue(std::move(value)));
    }

    std::vector<std::unique_ptr<VxVariable>> m_variables; // Oldest first.
    std::unordered_map<VxNameRef, VxVariable*> m_globals; // By the name's caseless key.
};

namespace {

VxGlobalVariables table;

const VxStartupStep openVariables{VxStartupStage::Variables, [] { return table.open(); }};
const VxShutdownStep closeVariables{VxShutdownStage::Variables, [] { table.close(); }};

} // namespace

bool VxVariable::isEnvironmentName(VxNameRef name)
{
    // The test for an empty name comes first, as such a name has no character at index 0.
    return !VxNameIsEmpty(name) && VxStringGetCharAtIndex(VxNameGetString(name), 0) == u'$';
}

VxVariable& VxVariable::findOrCreateGlobal(VxNameRef name)
{
    return table.findOrCreate(name);
}

VxVariable* VxVariable::findGlobal(VxNameRef name)
{
    return table.find(name);
}

VxVariable* VxVariable::findGlobalByCString(const char* name)
{
    const VxNameRef key = VxNameLookup(VxStringFromNative(name));
    // Without a name there is no key to search for, so the answer is null and nothing is created.
    return key ? table.find(key) : nullptr;
}

std::vector<VxVariable*> VxVariable::globals()
{
    return table.newestFirst();
}
