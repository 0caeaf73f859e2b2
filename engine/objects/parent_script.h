// Behaviours: an object can take the script of a button or a stack as its parent script.
//
// The parent may be in a stack that is loaded later, renamed or deleted, so it is named by id and stack name. All
// objects that name the same parent share one VxParentScript, which lives as long as it has uses. Each of them holds a
// VxParentScriptUse with its own copies of the parent's script locals, and a further use for each parent of the parent.
// A chain of uses never passes through the same parent twice.

#pragma once

#include "foundation/value.h"

#include <cstdint>
#include <list>
#include <memory>
#include <span>
#include <vector>

class VxObject;
class VxParentScriptUse;
class VxStack;
class VxVariable;

class VxParentScript {
public:
    // An id of 0 names the stack itself.
    static std::shared_ptr<VxParentScriptUse> acquire(VxObject& referrer, uint32_t objectId, VxNameRef stackName);

    uint32_t getObjectId() const { return m_objectId; }
    VxNameRef getStackName() const { return m_stackName; }
    // Null while unresolved.
    VxObject* getObject() const { return m_object; }
    void setObject(VxObject& object);
    void markUnresolvable() { m_unresolvable = true; }
    bool isUnresolvable() const { return m_unresolvable; }

    // The parent has a new parent of its own: every chain through it goes on there.
    void relinkUses();

    static VxParentScript* findByObject(const VxObject& object);
    static void unlinkObject(VxObject& object);
    static void unlinkStack(const VxStack& stack);
    // A stack has been loaded or given a new name: the parents that were missing from a stack of its name (or of one
    // of its substacks' names) are looked for again.
    static void resolveInStack(VxStack& stack);

    // The object's script was parsed again. Old script local i is now number indexMap[i], or gone when that is -1.
    static void syncVariables(const VxObject& object, std::span<const int32_t> indexMap);
    static void clearVariables(const VxObject& object);

private:
    friend class VxParentScriptUse;

    void unlink();
    void removeUse(std::list<VxParentScriptUse*>::iterator position);

    uint32_t m_objectId = 0;
    VxOwnedName m_stackName;
    VxObject* m_object = nullptr;
    bool m_unresolvable = false;
    std::list<VxParentScriptUse*> m_uses;
};

class VxParentScriptUse : public std::enable_shared_from_this<VxParentScriptUse> {
public:
    VxParentScriptUse(VxParentScript& parentScript, VxObject& referrer);
    ~VxParentScriptUse();
    VxParentScriptUse(const VxParentScriptUse&) = delete;
    VxParentScriptUse& operator=(const VxParentScriptUse&) = delete;

    VxParentScript& getParentScript() const { return m_parentScript; }
    VxObject* getParentObject() const { return m_parentScript.getObject(); }
    // The use of the parent's own parent script.
    VxParentScriptUse* getChild() const { return m_child.get(); }

    void relinkChain();
    std::shared_ptr<VxParentScriptUse> clone(VxObject& referrer) const;

    // The referrer's copy of a script local of the parent. Only for a running handler of the parent.
    VxVariable& getVariable(uint32_t index);

    // Held while a handler of the parent runs: whatever the handler changes, the use and its variables outlive it.
    class Running {
    public:
        explicit Running(VxParentScriptUse& use) : m_use(use.shared_from_this()) { ++use.m_runningHandlers; }
        ~Running();
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;

    private:
        std::shared_ptr<VxParentScriptUse> m_use;
    };

private:
    friend class VxParentScript;

    void makeMissingVariables();
    void syncVariables(std::span<const int32_t> indexMap);
    void dropVariables();

    VxParentScript& m_parentScript;
    std::list<VxParentScriptUse*>::iterator m_position;
    VxObject& m_referrer;
    std::shared_ptr<VxParentScriptUse> m_child;
    std::vector<std::unique_ptr<VxVariable>> m_variables;
    uint32_t m_runningHandlers = 0;
    bool m_dropVariablesWhenIdle = false;
};

// Set by an object record that names a parent script, so that the loader knows there is something to resolve.
extern bool Vxloadedparentscripts;
