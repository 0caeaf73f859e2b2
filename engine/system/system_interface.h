// The engine's one doorway to the operating system.
//
// Paths here are native and taken as given; nearly all callers go through the wrappers of
// system.h and files.h, which resolve them first. Everything runs on the main thread. An operation
// either answers false without a message, leaving the cause in errno, or, where its comment says
// so, leaves its outcome in the result variable.
#pragma once

#include "engine/system/file_handle.h"
#include "engine/system/text_encodings.h"
#include "foundation/value.h"

#include <functional>
#include <string>
#include <string_view>

struct VxProcess;

struct VxFolderEntry {
    VxStringRef name; // Borrowed for the time of the callback.
    uint64_t dataSize;
    uint32_t creationTime; // Seconds since 1970, like the next two.
    uint32_t modificationTime;
    uint32_t accessTime;
    int32_t userId;
    int32_t groupId;
    uint16_t permissions; // The low nine bits of the mode.
    bool isFolder;
};

// Answers false to stop the listing.
using VxFolderEntryCallback = std::function<bool(const VxFolderEntry&)>;

// What a listing fills in beyond each entry's name: whether it is a folder, which the folder itself mostly tells, or
// every field, which takes a question to the system for each entry.
enum class VxFolderEntryFields : uint8_t { Kind = 0, All = 1 };

// How scripts open files, devices and processes.
enum class VxOpenMode : uint8_t {
    Append = 0,
    Neither = 1,
    Read = 3,
    Write = 4,
    Update = 5,
};

// A loaded code module.
using VxModuleHandle = void*;

class VxSystemInterface {
public:
    virtual ~VxSystemInterface() = default;

    virtual void initialize() = 0;
    virtual void finalize() = 0;

    // The host and this process.
    virtual double getCurrentTime() = 0; // Seconds since 1970, to the microsecond.
    [[nodiscard]] virtual bool getVersion(VxOwnedString& version) = 0;
    [[nodiscard]] virtual bool getMachine(VxOwnedString& machine) = 0;
    virtual VxNameRef getProcessor() = 0;
    [[nodiscard]] virtual bool getAddress(VxOwnedString& address) = 0;
    virtual uint32_t getProcessId() = 0;
    [[nodiscard]] virtual bool getExecutablePath(VxOwnedString& path) = 0;
    virtual void setEnv(VxStringRef name, VxStringRef value) = 0; // A null value removes it.
    [[nodiscard]] virtual bool getEnv(VxStringRef name, VxOwnedString& value) = 0;
    virtual uint16_t umask(uint16_t mask) = 0; // Gives the previous mask.
    virtual int getSystemError() = 0;
    virtual bool isInteractiveDescriptor(int descriptor) = 0;

    // Files and folders. Deleting and renaming act on a symbolic link, not on its target.
    [[nodiscard]] virtual bool createFolder(VxStringRef path) = 0;
    [[nodiscard]] virtual bool deleteFolder(VxStringRef path) = 0;
    [[nodiscard]] virtual bool deleteFile(VxStringRef path) = 0;
    [[nodiscard]] virtual bool renameFileOrFolder(VxStringRef oldPath, VxStringRef newPath) = 0;
    [[nodiscard]] virtual bool backupFile(VxStringRef path, VxStringRef backupPath) = 0;
    [[nodiscard]] virtual bool unbackupFile(VxStringRef backupPath, VxStringRef path) = 0;
    [[nodiscard]] virtual bool createAlias(VxStringRef target, VxStringRef aliasPath) = 0;
    // Says why it failed in the result.
    [[nodiscard]] virtual bool resolveAlias(VxStringRef aliasPath, VxOwnedString& target) = 0;
    virtual bool fileExists(VxStringRef path) = 0;
    virtual bool folderExists(VxStringRef path) = 0;
    // A file that must not be saved over: no one may write it, or this process may not.
    virtual bool isFileProtected(VxStringRef path) = 0;
    // Sorted by name, without "." and "..". A null folder is the current one. `withResources` goes on with the
    // files that an application bundle keeps elsewhere for this folder. With `fields` Kind, only the name and the
    // folder flag of an entry are meant.
    [[nodiscard]] virtual bool listFolderEntries(VxStringRef folder, bool withResources, VxFolderEntryFields fields,
                                                 const VxFolderEntryCallback& callback) = 0;

    // Places.
    [[nodiscard]] virtual bool getCurrentFolder(VxOwnedString& path) = 0;
    [[nodiscard]] virtual bool setCurrentFolder(VxStringRef path) = 0;
    // An unknown name gives the empty string.
    [[nodiscard]] virtual bool getSpecialFolder(VxNameRef name, VxOwnedString& path) = 0;
    [[nodiscard]] virtual bool getTemporaryFileName(VxOwnedString& path) = 0;
    // Expands "~" and makes the path absolute, without following links.
    [[nodiscard]] virtual bool makeAbsolutePath(VxStringRef path, VxOwnedString& absolute) = 0;
    // The same, but a path that names a symbolic link gives the real path of its target.
    [[nodiscard]] virtual bool resolvePath(VxStringRef path, VxOwnedString& resolved) = 0;
    virtual double getFreeDiskSpace() = 0;
    [[nodiscard]] virtual bool listVolumes(VxOwnedString& volumes) = 0;

    // Streams; null on failure. The handle owns the descriptor that it is given.
    virtual VxOwnedFile openFile(VxStringRef path, VxFileMode mode) = 0;
    virtual VxOwnedFile openDescriptor(int descriptor, VxFileMode mode) = 0;
    virtual VxOwnedFile openSerialDevice(VxStringRef path, VxFileMode mode) = 0;
    [[nodiscard]] virtual bool listSerialPorts(VxOwnedString& ports) = 0;

    // Child processes. `shell` gives the output as native text; a failed one has added an execution error.
    [[nodiscard]] virtual bool shell(VxStringRef command, VxOwnedString& output, int& exitStatus) = 0;
    // Outcome in the result. `document` may be null.
    virtual void startProcess(VxNameRef name, VxStringRef document, VxOpenMode mode, bool elevated) = 0;
    virtual void checkProcesses() = 0;
    // False when no child can have ended since the last check, which then has nothing to collect.
    virtual bool mayHaveEndedProcesses() = 0;
    virtual void closeProcessInput(VxProcess& process) = 0;
    virtual void closeProcess(VxProcess& process) = 0;
    virtual void killProcess(int32_t processId, int signal) = 0;
    // Also called from the handler of a fatal signal.
    virtual void killAllProcesses() = 0;

    // Code modules; null on failure.
    virtual VxModuleHandle loadModule(VxStringRef path) = 0;
    virtual void* resolveModuleSymbol(VxModuleHandle module, VxStringRef symbol) = 0;
    virtual void unloadModule(VxModuleHandle module) = 0;

    // Legacy text.
    [[nodiscard]] virtual bool convertText(std::string_view bytes, VxCharset from, VxCharset to,
                                           std::string& converted) = 0;
    [[nodiscard]] virtual bool decodeText(VxTextEncodingId encoding, std::string_view bytes,
                                          std::u16string& unicode) = 0;

    // Other programs. The first three leave their outcome in the result.
    virtual void launchDocument(VxStringRef path) = 0;
    virtual void launchUrl(VxStringRef url) = 0;
    virtual void doAlternateLanguage(VxStringRef script, VxStringRef language) = 0;
    [[nodiscard]] virtual bool listAlternateLanguages(VxOwnedList& languages) = 0;
    [[nodiscard]] virtual bool getDnsServers(VxOwnedList& servers) = 0;
    virtual void showMessageDialog(VxStringRef title, VxStringRef message) = 0;
};

// Set by `VxSystemCreate`, and never replaced.
extern VxSystemInterface* Vxsystem;
