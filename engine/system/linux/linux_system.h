// The system interface on Linux. Its operations are spread by topic over the files of this folder.

#pragma once

#include "engine/system/system_interface.h"

#include <chrono>
#include <cstdint>

class VxLinuxSystemInterface final : public VxSystemInterface {
public:
    void initialize() override;
    void finalize() override;
    double getCurrentTime() override;
    bool getVersion(VxOwnedString& version) override;
    bool getMachine(VxOwnedString& machine) override;
    VxNameRef getProcessor() override;
    bool getAddress(VxOwnedString& address) override;
    uint32_t getProcessId() override;
    bool getExecutablePath(VxOwnedString& path) override;
    void setEnv(VxStringRef name, VxStringRef value) override;
    bool getEnv(VxStringRef name, VxOwnedString& value) override;
    uint16_t umask(uint16_t mask) override;
    int getSystemError() override;
    bool isInteractiveDescriptor(int descriptor) override;
    bool createFolder(VxStringRef path) override;
    bool deleteFolder(VxStringRef path) override;
    bool deleteFile(VxStringRef path) override;
    bool renameFileOrFolder(VxStringRef oldPath, VxStringRef newPath) override;
    bool backupFile(VxStringRef path, VxStringRef backupPath) override;
    bool unbackupFile(VxStringRef backupPath, VxStringRef path) override;
    bool createAlias(VxStringRef target, VxStringRef aliasPath) override;
    bool resolveAlias(VxStringRef aliasPath, VxOwnedString& target) override;
    bool fileExists(VxStringRef path) override;
    bool folderExists(VxStringRef path) override;
    bool isFileProtected(VxStringRef path) override;
    bool listFolderEntries(VxStringRef folder, bool withResources, VxFolderEntryFields fields,
                           const VxFolderEntryCallback& callback) override;
    bool getCurrentFolder(VxOwnedString& path) override;
    bool setCurrentFolder(VxStringRef path) override;
    bool getSpecialFolder(VxNameRef name, VxOwnedString& path) override;
    bool getTemporaryFileName(VxOwnedString& path) override;
    bool makeAbsolutePath(VxStringRef path, VxOwnedString& absolute) override;
    bool resolvePath(VxStringRef path, VxOwnedString& resolved) override;
    double getFreeDiskSpace() override;
    bool listVolumes(VxOwnedString& volumes) override;
    VxOwnedFile openFile(VxStringRef path, VxFileMode mode) override;
    VxOwnedFile openDescriptor(int descriptor, VxFileMode mode) override;
    VxOwnedFile openSerialDevice(VxStringRef path, VxFileMode mode) override;
    bool listSerialPorts(VxOwnedString& ports) override;
    bool shell(VxStringRef command, VxOwnedString& output, int& exitStatus) override;
    void startProcess(VxNameRef name, VxStringRef document, VxOpenMode mode, bool elevated) override;
    void checkProcesses() override;
    bool mayHaveEndedProcesses() override;
    void closeProcessInput(VxProcess& process) override;
    void closeProcess(VxProcess& process) override;
    void killProcess(int32_t processId, int signal) override;
    void killAllProcesses() override;
    VxModuleHandle loadModule(VxStringRef path) override;
    void* resolveModuleSymbol(VxModuleHandle module, VxStringRef symbol) override;
    void unloadModule(VxModuleHandle module) override;
    bool convertText(std::string_view bytes, VxCharset from, VxCharset to, std::string& converted) override;
    bool decodeText(VxTextEncodingId encoding, std::string_view bytes, std::u16string& unicode) override;
    void launchDocument(VxStringRef path) override;
    void launchUrl(VxStringRef url) override;
    void doAlternateLanguage(VxStringRef script, VxStringRef language) override;
    bool listAlternateLanguages(VxOwnedList& languages) override;
    bool getDnsServers(VxOwnedList& servers) override;
    void showMessageDialog(VxStringRef title, VxStringRef message) override;

private:
    // What SIGCHLD's count was at the last check of the children and when that was, and whether its handler counts.
    // The times are the steady clock's, which a change of the date does not move.
    uint64_t m_endsCollected = 0;
    std::chrono::steady_clock::time_point m_childrenCheckedAt{};
    bool m_countsChildEnds = false;
    std::chrono::steady_clock::time_point m_handlerCheckedAt{};
};

// The text as a system call takes it. A NUL would cut a path short and so name another file; such a text gives the
// empty path, which every call refuses.
std::string VxLinuxPath(VxStringRef path);

// A path as the system gives it. Names are bytes and need not be UTF-8: each byte that is not part of a character
// becomes an unpaired surrogate, U+DC80 to U+DCFF, which `VxLinuxPath` turns back into that byte.
VxOwnedString VxLinuxPathToString(std::string_view bytes);

// $HOME, or else what the user database says. Empty when neither knows.
std::string VxLinuxHomeFolder();

// An application bundle keeps the files that belong beside its executable among its resources. This is where the path
// lies there; empty when the engine is not in a bundle, or the path is not in its folder.
std::string VxLinuxRedirectBundlePath(const std::string& path);

// Takes over the process's signals for the rest of its life.
void VxLinuxInstallSignalHandlers();
// Main thread. Does what the signal would have done had it reached the process: for one that reached a command in its
// stead. Without a window an interruption ends the process here.
void VxLinuxActOnSignal(int signalNumber);
// How many times SIGCHLD has reached the handler, which a child's end raises: while the count stays, no child has
// ended.
uint64_t VxLinuxChildEndsCounted();
// Whether that handler is still the one in place. A library may put its own there, and then nothing is counted.
bool VxLinuxCountsChildEnds();
