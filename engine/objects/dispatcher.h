// The root of all objects: it owns the main stacks, finds and reads stack files, ends the message path, and hands the
// platform's events to the stack that they are for. There is one, Vxdispatcher.

#pragma once

#include "engine/objects/object.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/object_list.h"

#include <functional>
#include <optional>
#include <string>

class VxExternalHandlerList;

class VxStackDispatcher final : public VxObject {
public:
    // What no object and no theme sets.
    static constexpr const char* kDefaultTextFont = "Helvetica";
    static constexpr uint16_t kDefaultTextSize = 14;
    static constexpr uint16_t kDefaultTextHeight = 18;
    static constexpr uint16_t kDefaultTextStyle = 0x55;
    // The name of a colour; empty for a property that is none of the eight colours.
    static VxStringRef getDefaultColor(VxPropertyId property);

    VxStackDispatcher();
    ~VxStackDispatcher() override;

    const VxPropertyTable& getPropertyTable() const override;
    bool recomputeFonts(const std::shared_ptr<VxFont>& parentFont, bool force = false) override;

    // The end of the message path: library stacks, back scripts, plug-ins and extensions.
    VxExecStatus handle(VxHandlerKind kind, VxNameRef message, VxArguments arguments, VxObject* passingObject) override;
    bool mayHandle(VxHandlerKind kind, VxNameRef message, const VxObject* passingObject) override;
    void sendStartUp();

    // Main stacks

    // The first stack that was loaded.
    VxStack* getHomeStack() const { return m_mainStacks.first(); }
    const VxObjectList<VxStack>& getMainStacks() const { return m_mainStacks; }
    bool isMainStack(const VxObject* object) const;
    VxStack& addMainStack(std::unique_ptr<VxStack> stack);
    std::unique_ptr<VxStack> removeMainStack(VxStack& stack);
    // Removes a main stack from memory, without any message.
    void destroyStack(VxStack& stack);
    VxOwnedString getMainStackNames() const;
    // Main stacks and substacks. Stops at the first false.
    bool forEachStack(const std::function<bool(VxStack&)>& callback) const;

    // Forgets the cursors that are in use, before the screen device makes the standard ones anew.
    void forgetStandardCursors();

    // Lookups

    // A loaded stack, or else one that a file of this name holds; the runtime's own stacks that are loaded come last.
    VxStack* findStackByName(VxNameRef name);
    // One of the runtime's own stacks, loaded from the folder of stacks beside its modules when it is not yet. They
    // serve only where there are windows and secure mode allows the disk, and come after every stack of the
    // application, so that one of the application's of the same name wins.
    VxStack* findRuntimeStack(VxNameRef name);
    bool isRuntimeStack(const VxStack& stack) const;
    VxStack* findStackById(uint32_t altId) const;
    VxStack* findStackForWindow(VxPlatformWindow* window) const;
    VxStack* findStackByWindowId(uint32_t windowId) const;
    VxObject* findObjectById(VxObjectType type, uint32_t id) const;
    VxObject* findObjectByName(VxObjectType type, VxNameRef name);

    // Stack files. These give null on failure, and most failures leave their reason in the result.

    // Either may be null.
    void setSearchFolders(VxStringRef startUpFolder, VxStringRef engineFolder);
    // Tries the name as a path, then its last part in each folder of the search path.
    VxStack* loadFile(VxStringRef name);
    VxStack* loadFromStream(VxStringRef path, VxStringRef requestedName, VxFileHandle& file);
    // The main stack of the embedded project, which becomes the home stack.
    VxStack* loadStartupStack(VxFileHandle& file);
    // An empty path means the stack's own file. After a failure that file is as it was.
    bool saveStack(VxStack& stack, VxStringRef path, uint32_t version);

    // Menus and popups. Their stacks belong to whoever shows them.

    // While a menu is active, its object gets the keys and the mouse.
    VxObject* getActiveMenu() const { return m_activeMenu.get(); }
    void setActiveMenu(VxObject& object);
    void clearActiveMenu() { m_activeMenu.reset(); }
    void closeActiveMenu();
    void addMenuStack(VxStack& stack);
    void removeMenuStack(const VxStack& stack);
    void addPopupStack(VxStack& stack);
    void removePopupStack(const VxStack& stack);
    bool isPopupStack(const VxStack& stack) const;

    // Where named libraries are. The text is a name, a colon and a path.

    void addLibraryMapping(VxStringRef text);
    [[nodiscard]] bool lookupLibraryMapping(VxStringRef name, VxOwnedString& path) const;

    // A stack made from another program's file becomes a main stack, as one read from a stack file does.
    VxStack* adoptImportedStack(std::unique_ptr<VxStack> stack);

    // A plug-in library of the engine's own, which hears what no back script took.
    [[nodiscard]] bool loadExternal(VxStringRef name);

    // Events from the platform. Points are in window coordinates.

    void windowCloseRequest(VxPlatformWindow* window);
    void windowFocus(VxPlatformWindow* window);
    void windowUnfocus(VxPlatformWindow* window);
    bool windowKeyDown(VxPlatformWindow* window, VxStringRef text, uint32_t key);
    void windowKeyUp(VxPlatformWindow* window, VxStringRef text, uint32_t key);
    void windowMouseMove(VxStack* stack, VxPoint point);
    void windowMouseDown(VxStack* stack, uint16_t button);
    void windowMouseUp(VxStack* stack, uint16_t button);

    // Drag and drop

    // Runs a drag that starts in the window to its end.
    void dragStart(VxPlatformWindow* window);
    void dragEnter(VxPlatformWindow* window);
    VxDragAction dragMove(VxPlatformWindow* window, VxPoint point);
    void dragLeave(VxPlatformWindow* window);
    VxDragAction dragDrop();
    bool isDragSource() const { return m_isDragSource; }
    bool isDragTarget() const { return m_isDragTarget; }

    // Pastes the clipboard into the active field, the edited image or the default stack. Objects are pasted only under
    // the pointer tool, unless forced; the last of them is handed back.
    bool pasteClipboard(VxObject*& pasted, bool forced);

private:
    struct LibraryMapping {
        VxOwnedString name;
        VxOwnedString path;
    };

    VxStack* findApplicationStack(VxNameRef name);
    VxStack* readStackFile(VxStringRef path, VxStringRef requestedName, VxFileHandle& file);
    VxStack* readOtherFormats(VxStringRef path, VxStringRef requestedName, VxDataRef bytes);
    VxObject& getOwnerOfMainStacks();
    VxStack* adoptLoadedStack(std::unique_ptr<VxStack> stack);
    VxStack* makeCommandLineStack(VxDataRef bytes);
    std::vector<std::u16string> getSearchFolders() const;
    void setOptionKeyDown(bool down);
    void resetDrag();
    void finishDrag(bool sourceOnly);
    VxObject* menuOr(VxStack* stack) const;

    VxObjectList<VxStack> m_mainStacks;
    std::vector<VxStack*> m_menuStacks;
    std::vector<VxStack*> m_popupStacks;
    VxObjectHandle m_activeMenu;
    VxOwnedString m_startUpFolder;
    VxOwnedString m_engineFolder;
    std::vector<LibraryMapping> m_libraryMappings;
    std::vector<VxHandleOf<VxStack>> m_runtimeStacks;
    std::unique_ptr<VxExternalHandlerList> m_externalHandlers;
    bool m_redrawnForOptionKey = false;
    bool m_isDragSource = false;
    bool m_isDragTarget = false;
    bool m_dragEndSent = false;
    std::optional<std::pair<VxPoint, uint16_t>> m_lastDragMove; // With the modifier keys.
};
