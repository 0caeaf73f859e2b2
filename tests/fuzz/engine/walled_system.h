// A doorway to the operating system that stands in front of the real one while a fuzzed script runs in secure mode,
// and stops the program at once when the script reaches an operation that secure mode must keep it from: changing or
// opening files, listing folders, starting or killing processes, loading code or handing work to other programs.
// Environment variables are no category of secure mode, so a script may still set them.
//
// The engine's own work between scripts (starting, closing, reading its own resources) passes unwatched.

#pragma once

#include "engine/system/system_interface.h"

#include <cstdio>
#include <cstdlib>

// Present when the program is built with a sanitizer.
extern "C" void __sanitizer_print_stack_trace() __attribute__((weak));

// Passes each system call on to the same member of a wrapped object, with its arguments unchanged.
// The guarded members first call reach with their own name; it returns at once while watching is
// off, and otherwise prints the name and ends the program. Watching is off at first and changes
// only through setWatching, which has to bracket the script's run. A guarded member added later
// needs the same order, reach first, or the operation would already have happened when the program
// stops.
class WalledSystem final : public VxSystemInterface {
public:
    // Keeps a reference and takes no ownership, so the wrapped system must outlive this object.
    explicit WalledSystem(VxSystemInterface& inner) : m_inner(inner) {}

    // The setting holds until the next call, so it has to be turned off again before the engine
    // opens files of its own, or that work would stop the program as if a script had asked for it.
    void setWatching(bool watching) { m_isWatching = watching; }

    void initialize() override { m_inner.initialize(); }
    void finalize() override { m_inner.finalize(); }
    double getCurrentTime() override { return m_inner.getCurrentTime(); }
    [[nodiscard]] bool getVersion(VxOwnedString& version) override { return m_inner.getVersion(version); }
    [[nodiscard]] bool getMachine(VxOwnedString& machine) override { return m_inner.getMachine(machine); }
    VxNameRef getProcessor() override { return m_inner.getProcessor(); }
    [[nodiscard]] bool getAddress(VxOwnedString& address) override { return m_inner.getAddress(address); }
    uint32_t getProcessId() override { return m_inner.getProcessId(); }
    [[nodiscard]] bool getExecutablePath(VxOwnedString& path) override { return m_inner.getExecutablePath(path); }
    void setEnv(VxStringRef name, VxStringRef value) override { m_inner.setEnv(name, value); }
    [[nodiscard]] bool getEnv(VxStringRef name, VxOwnedString& value) override { return m_inner.getEnv(name, value); }
    uint16_t umask(uint16_t mask) override { return m_inner.umask(mask); }
    int getSystemError() override { return m_inner.getSystemError(); }
    bool isInteractiveDescriptor(int descriptor) override { return m_inner.isInteractiveDescriptor(descriptor); }
    [[nodiscard]] bool createFolder(VxStringRef path) override
    {
        // Comes before the forward, so that a run which stops here leaves no new folder on the
        // disk.
        reach("createFolder");
        return m_inner.createFolder(path);
    }
    [[nodiscard]] bool deleteFolder(VxStringRef path) override
    {
        reach("deleteFolder");
        return m_inner.deleteFolder(path);
    }
    [[nodiscard]] bool deleteFile(VxStringRef path) override
    {
        reach("deleteFile");
        return m_inner.deleteFile(path);
    }
    [[nodiscard]] bool renameFileOrFolder(VxStringRef oldPath, VxStringRef newPath) override
    {
        reach("renameFileOrFolder");
        return m_inner.renameFileOrFolder(oldPath, newPath);
    }
    [[nodiscard]] bool backupFile(VxStringRef path, VxStringRef backupPath) override
    {
        reach("backupFile");
        return m_inner.backupFile(path, backupPath);
    }
    [[nodiscard]] bool unbackupFile(VxStringRef backupPath, VxStringRef path) override
    {
        reach("unbackupFile");
        return m_inner.unbackupFile(backupPath, path);
    }
    [[nodiscard]] bool createAlias(VxStringRef target, VxStringRef aliasPath) override
    {
        reach("createAlias");
        return m_inner.createAlias(target, aliasPath);
    }
    [[nodiscard]] bool resolveAlias(VxStringRef aliasPath, VxOwnedString& target) override
    {
        // Watched, unlike makeAbsolutePath and resolvePath, so engine code that a script can reach
        // must make its permission check before it resolves an alias.
        reach("resolveAlias");
        return m_inner.resolveAlias(aliasPath, target);
    }
    // Questions about one path pass even under watch: the answer is yes or no, with no contents
    // and no list of names.
    bool fileExists(VxStringRef path) override { return m_inner.fileExists(path); }
    bool folderExists(VxStringRef path) override { return m_inner.folderExists(path); }
    bool isFileProtected(VxStringRef path) override { return m_inner.isFileProtected(path); }
    [[nodiscard]] bool listFolderEntries(VxStringRef folder, bool withResources, VxFolderEntryFields fields,
                                         const VxFolderEntryCallback& callback) override
    {
        // Stops before the callback is first called, so not one entry reaches the caller.
        reach("listFolderEntries");
        return m_inner.listFolderEntries(folder, withResources, fields, callback);
    }
    [[nodiscard]] bool getCurrentFolder(VxOwnedString& path) override { return m_inner.getCurrentFolder(path); }
    [[nodiscard]] bool setCurrentFolder(VxStringRef path) override
    {
        reach("setCurrentFolder");
        return m_inner.setCurrentFolder(path);
    }
    [[nodiscard]] bool getSpecialFolder(VxNameRef name, VxOwnedString& path) override
    {
        return m_inner.getSpecialFolder(name, path);
    }
    // Passes because a path is all that comes back; opening that path goes through openFile, which
    // is watched.
    [[nodiscard]] bool getTemporaryFileName(VxOwnedString& path) override { return m_inner.getTemporaryFileName(path); }
    [[nodiscard]] bool makeAbsolutePath(VxStringRef path, VxOwnedString& absolute) override
    {
        return m_inner.makeAbsolutePath(path, absolute);
    }
    [[nodiscard]] bool resolvePath(VxStringRef path, VxOwnedString& resolved) override
    {
        return m_inner.resolvePath(path, resolved);
    }
    double getFreeDiskSpace() override { return m_inner.getFreeDiskSpace(); }
    [[nodiscard]] bool listVolumes(VxOwnedString& volumes) override { return m_inner.listVolumes(volumes); }
    VxOwnedFile openFile(VxStringRef path, VxFileMode mode) override
    {
        // The mode plays no part, so opening a file just to read stops the program as surely as
        // opening it to write.
        reach("openFile");
        return m_inner.openFile(path, mode);
    }
    // Unwatched, unlike openFile: it takes the number of a descriptor instead of a path, so
    // standard input or output can still be opened while a script is watched.
    VxOwnedFile openDescriptor(int descriptor, VxFileMode mode) override
    {
        return m_inner.openDescriptor(descriptor, mode);
    }
    VxOwnedFile openSerialDevice(VxStringRef path, VxFileMode mode) override
    {
        reach("openSerialDevice");
        return m_inner.openSerialDevice(path, mode);
    }
    [[nodiscard]] bool listSerialPorts(VxOwnedString& ports) override { return m_inner.listSerialPorts(ports); }
    [[nodiscard]] bool shell(VxStringRef command, VxOwnedString& output, int& exitStatus) override
    {
        // Stops before the command is handed on, with output and exitStatus still as the caller
        // left them.
        reach("shell");
        return m_inner.shell(command, output, exitStatus);
    }
    void startProcess(VxNameRef name, VxStringRef document, VxOpenMode mode, bool elevated) override
    {
        reach("startProcess");
        m_inner.startProcess(name, document, mode, elevated);
    }
    void checkProcesses() override { m_inner.checkProcesses(); }
    bool mayHaveEndedProcesses() override { return m_inner.mayHaveEndedProcesses(); }
    void closeProcessInput(VxProcess& process) override { m_inner.closeProcessInput(process); }
    void closeProcess(VxProcess& process) override { m_inner.closeProcess(process); }
    void killProcess(int32_t processId, int signal) override
    {
        reach("killProcess");
        m_inner.killProcess(processId, signal);
    }
    void killAllProcesses() override { m_inner.killAllProcesses(); }
    VxModuleHandle loadModule(VxStringRef path) override
    {
        // The stop sits at the loading. Looking up a symbol and unloading take a handle to a
        // module, so they still work under watch for one that was loaded before.
        reach("loadModule");
        return m_inner.loadModule(path);
    }
    void* resolveModuleSymbol(VxModuleHandle module, VxStringRef symbol) override
    {
        return m_inner.resolveModuleSymbol(module, symbol);
    }
    void unloadModule(VxModuleHandle module) override { m_inner.unloadModule(module); }
    [[nodiscard]] bool convertText(std::string_view bytes, VxCharset from, VxCharset to,
                                   std::string& converted) override
    {
        return m_inner.convertText(bytes, from, to, converted);
    }
    [[nodiscard]] bool decodeText(VxTextEncodingId encoding, std::string_view bytes, std::u16string& unicode) override
    {
        return m_inner.decodeText(encoding, bytes, unicode);
    }
    void launchDocument(VxStringRef path) override
    {
        reach("launchDocument");
        m_inner.launchDocument(path);
    }
    void launchUrl(VxStringRef url) override
    {
        reach("launchUrl");
        m_inner.launchUrl(url);
    }
    void doAlternateLanguage(VxStringRef script, VxStringRef language) override
    {
        reach("doAlternateLanguage");
        m_inner.doAlternateLanguage(script, language);
    }
    // Naming the languages passes, while running a script in one is stopped in
    // doAlternateLanguage.
    [[nodiscard]] bool listAlternateLanguages(VxOwnedList& languages) override
    {
        return m_inner.listAlternateLanguages(languages);
    }
    [[nodiscard]] bool getDnsServers(VxOwnedList& servers) override { return m_inner.getDnsServers(servers); }
    void showMessageDialog(VxStringRef title, VxStringRef message) override
    {
        m_inner.showMessageDialog(title, message);
    }

private:
    // The name is printed as given and is what tells one stop from another, so each caller passes
    // that of its own member.
    void reach(const char* operation) const
    {
        if (!m_isWatching)
            return;
        std::fprintf(stderr, "A script in secure mode reached the system's %s\n", operation);
        // A weak symbol has a null address when nothing in the program defines it, so a build
        // without a sanitizer skips the call instead of jumping to address zero.
        if (__sanitizer_print_stack_trace)
            __sanitizer_print_stack_trace();
        // Does not return, so the forward that follows reach in the caller is not run. Returning
        // after the message would let the operation through.
        std::abort();
    }

    VxSystemInterface& m_inner;
    bool m_isWatching = false;
};
