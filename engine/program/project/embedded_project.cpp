/*
 * Finds the project that travels with the executable and turns it, section by section, into a
 * loaded main stack. The payload is opened over the bytes in the ELF section or from a separate
 * file, and the capsule reader hands each section to one startup context, which acts on it at
 * once. Order in the payload therefore matters: a startup script runs with only what earlier
 * sections have loaded. The first section that answers false stops the reading.
 */
#include "engine/program/project/embedded_project.h"

#include "engine/core/invocation.h"
#include "engine/exec/context.h"
#include "engine/exec/extensions/extensions.h"
#include "engine/objects/dispatcher.h"
#include "engine/objects/stack/stack.h"
#include "engine/program/project/capsule_reader.h"
#include "engine/system/files.h"
#include "engine/system/memory_file.h"
#include "engine/system/streams/stream_io.h"
#include "foundation/data.h"
#include "foundation/string.h"

struct VxProjectArea {
    static constexpr int32_t kSize = 0x30000;

    // Volatile, so that each read goes to memory instead of resting on the zero that the
    // initializer gives.
    volatile int32_t length; // Filled in after linking.
    uint8_t payload[kSize - sizeof(int32_t)];
};

[[gnu::section(".project"), gnu::used]] VxProjectArea Vxprojectarea{};

namespace {

constexpr size_t kPrologueSize = 8;

// Answers false, so that a check can end in "|| fail(...)" and set the reason only when it does
// not hold.
bool fail(const char* message)
{
    VxExecutionContext::setTheResultToCString(message);
    return false;
}

bool skip(const VxCapsuleSection& section, size_t length, const char* failure)
{
    return VxIoSkip(section.stream, length) == VxIOStatus::Normal || fail(failure);
}

bool readText(const VxCapsuleSection& section, VxOwnedString& text, const char* failure)
{
    std::string bytes;
    if (VxIoReadBytes(section.stream, section.length, bytes) != VxIOStatus::Normal)
        return fail(failure);
    // Passed on as a plain C string, so the text ends at the first zero byte: a section of "ab"
    // and two zeros gives "ab".
    text = VxStringFromNative(bytes.c_str());
    return true;
}

bool checkDigest(const VxCapsuleSection& section)
{
    VxMD5Context::Digest stored;
    if (VxIoRead(section.stream, stored.data(), stored.size()) != VxIOStatus::Normal)
        return fail("failed to read standalone checksum");
    return stored == section.digest || fail("standalone checksum mismatch");
}

bool loadExternal(const VxCapsuleSection& section)
{
    VxOwnedString name;
    return readText(section, name, "failed to read external ref") &&
           (Vxdispatcher->loadExternal(name) || fail("failed to load external"));
}

bool loadModule(const VxCapsuleSection& section)
{
    std::string bytes;
    if (VxIoReadBytes(section.stream, section.length, bytes) != VxIOStatus::Normal)
        return fail("failed to read module");
    VxOwnedData data;
    VxScriptModuleRef module;
    if (!VxDataCreateWithBytes(bytes.data(), bytes.size(), data.out()) || !VxScriptCreateModuleFromData(data, module))
        return fail("failed to load module");
    // A refused registration answers false with no reason set here, unlike the failures above.
    return VxExtensionRegisterModule(std::move(module));
}

bool addLibraryMapping(const VxCapsuleSection& section)
{
    VxOwnedString mapping;
    if (!readText(section, mapping, "failed to read library mapping"))
        return false;
    Vxdispatcher->addLibraryMapping(mapping);
    return true;
}

class VxStandaloneStartupContext {
public:
    bool handleSection(const VxCapsuleSection& section)
    {
        using enum VxCapsuleSectionType;
        // The exchange tells whether the section before this one was the Epilogue, and notes
        // whether this one is. After an Epilogue any section fails, a second Epilogue included.
        if (std::exchange(m_sawEpilogue, section.type == Epilogue))
            return fail("unexpected data encountered");

        switch (section.type) {
        case Epilogue: return true;
        case Prologue: return skip(section, kPrologueSize, "failed to read standalone prologue");
        case Digest: return checkDigest(section);
        case MainStack: return loadMainStack(section);
        case ExternalReference: return loadExternal(section);
        case Module: return loadModule(section);
        case AuxiliaryStack:
            return Vxdispatcher->loadFromStream(nullptr, nullptr, section.stream) ||
                   fail("failed to read auxiliary stack");
        // Read past and not used, like FontMap below.
        case RedirectReference: return skip(section, section.length, "failed to read redirect ref");
        case StartupScript: return runStartupScript(section);
        case FontMap: return skip(section, section.length, "failed to read fontmap");
        case LibraryMapping: return addLibraryMapping(section);
        }
        return fail("unrecognized section encountered");
    }

    bool requireMainStack() const { return m_mainStack || fail("standalone has no main stack"); }
    VxStack* getMainStack() const { return m_mainStack.get(); }

private:
    bool loadMainStack(const VxCapsuleSection& section)
    {
        m_mainStack = Vxdispatcher->loadStartupStack(section.stream);
        if (!m_mainStack)
            return fail("failed to read standalone stack");
        // Set as soon as the stack is there, so that a startup script later in the payload already
        // finds a default stack.
        Vxdefaultstack = Vxbasedefaultstack = m_mainStack.get();
        return true;
    }

    // Whether the script succeeds makes no difference.
    bool runStartupScript(const VxCapsuleSection& section)
    {
        VxOwnedString script;
        // The main stack runs the script, so a script that comes before it in the payload fails.
        if (!readText(section, script, "failed to read startup script") || !requireMainStack())
            return false;
        m_mainStack->runScriptFragment(script);
        return true;
    }

    bool m_sawEpilogue = false;
    VxHandleOf<VxStack> m_mainStack;
};

VxOwnedFile openPayload()
{
    // Read once, so that the checks and the size below work on the same value.
    const int32_t length = Vxprojectarea.length;
    if (length < 0)
        return VxSystemOpenFile(VxStringFormatted("%@.dat", Vxcommandpath.get()), VxFileMode::Read);
    // The length counts its own four bytes: 4 means an empty payload, 3 is refused, and the full
    // 0x30000 leaves 196604 bytes. Negative lengths have left above, so the cast to size_t keeps
    // the value.
    if (static_cast<size_t>(length) < sizeof length || length > VxProjectArea::kSize) {
        fail("standalone has a bad project length");
        return nullptr;
    }
    return std::make_unique<VxMemoryFileHandle>(Vxprojectarea.payload, length - sizeof length);
}

} // namespace

bool VxStandaloneHasProject()
{
    return Vxprojectarea.length != 0;
}

VxStack* VxStandaloneLoadProject()
{
    const VxOwnedFile payload = openPayload();
    VxStandaloneStartupContext context;
    const auto handleSection = [&](const VxCapsuleSection& section) { return context.handleSection(section); };
    // The main stack is asked for at the end too, since a payload can be read through without
    // containing one.
    if (!payload || !VxCapsuleReaderProcess(*payload, handleSection) || !context.requireMainStack())
        return nullptr;
    // A plain pointer: the context's own handle ends with this function.
    return context.getMainStack();
}
