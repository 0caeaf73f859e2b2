// The open stacks from front to back, and the keyboard equivalents that work across them.

#pragma once

#include "engine/core/defined_above/object_handle.h"
#include "foundation/value.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class VxControl;
class VxExecutionContext;
class VxStack;
enum class VxPropertyId : uint16_t;

class VxStackList {
public:
    // In Vxstacks a new stack goes to the front, and every change settles Vxtopstack anew.
    void push(VxStack& stack);
    void moveToTop(VxStack* stack);
    void remove(const VxStack& stack);
    bool isEmpty() const { return m_stacks.empty(); }
    bool contains(const VxStack* stack) const;
    // For a walk during which stacks may open and close.
    std::vector<VxHandleOf<VxStack>> snapshot() const;

    // These two leave out the menus and the engine's own popups. Positions count from 1.
    VxStack* getStackByPosition(size_t position) const;
    [[nodiscard]] bool listProperty(VxExecutionContext& context, VxPropertyId property, VxOwnedString& lines) const;

    void closeAll();
    void destroyAll();
    void restartIdle();
    void recomputeAllFonts();
    // Makes every window anew, for one that shows the stack at another scale.
    void rebuildAllWindows();

    void addAccelerator(VxControl& button, VxStack& stack, uint32_t key, uint8_t modifiers);
    void setAccelerator(VxControl& button, uint32_t key, uint8_t modifiers);
    // Without a stack, removes every accelerator of the button.
    void removeAccelerator(const VxControl& button, const VxStack* stack);
    // True when the key, with the modifiers that are down, has triggered a button.
    bool handleAcceleratorKey(uint32_t key);

    void addMenuMnemonic(VxControl& button, char32_t character);
    void removeMenuMnemonic(const VxControl& button);
    VxControl* findMenuMnemonic(char32_t character) const;

private:
    struct Accelerator {
        uint32_t key;
        uint8_t modifiers;
        VxHandleOf<VxControl> button;
        VxHandleOf<VxStack> stack;
    };
    struct MenuMnemonic {
        char32_t character;
        VxHandleOf<VxControl> button;
    };

    void updateTopStack();
    template<typename Condition>
    VxControl* findAccelerator(uint32_t key, uint32_t mask, Condition condition) const;

    std::vector<VxStack*> m_stacks;
    std::vector<Accelerator> m_accelerators;
    std::vector<MenuMnemonic> m_menuMnemonics;
};

extern VxStackList Vxstacks;
// Closed main stacks that asked to be destroyed.
extern VxStackList Vxtodestroy;
