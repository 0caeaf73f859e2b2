// Reads any bytes as a stack file, as a pickle, and as a project both packed and unpacked. No script is run.

#include "engine/core/engine_state.h"
#include "engine/objects/dispatcher.h"
#include "engine/objects/files/object_pickle.h"
#include "engine/objects/files/stack_file.h"
#include "engine/objects/stack/stack.h"
#include "engine/program/project/capsule_reader.h"
#include "engine/system/memory_file.h"
#include "foundation/data.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/engine_stack_files.h"

#include <cstdlib>

namespace {

// A stack that loads can be opened, and is never saved as a file that does not load.
void readAsStack(std::string_view bytes)
{
    std::vector<std::string> saved;
    if (const LoadedStack stack = stackFromBytes(bytes)) {
        stack->openWindow(stack->getRect(), VxStackMode::TopLevel);
        for (const uint32_t version : {2400, 5500, 8000})
            saved.push_back(stackToBytes(*stack, version));
    }
    for (const std::string& file : saved) {
        VxMemoryFileHandle stream(file.data(), file.size());
        if (!file.empty() && !VxStackFileRead(stream, VxStackFileReadHeader(stream).version, *Vxdispatcher))
            std::abort();
    }
}

void readAsProject(std::string_view bytes)
{
    VxMemoryFileHandle payload(bytes.data(), bytes.size());
    static_cast<void>(VxCapsuleReaderProcess(payload, [](const VxCapsuleSection& section) {
        if (section.type == VxCapsuleSectionType::MainStack)
            const LoadedStack stack(Vxdispatcher->loadStartupStack(section.stream));
        return true;
    }));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    startEngine();
    Vxlockmessages = true;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    readAsStack(bytes);
    readAsProject(bytes);
    readAsProject(packProject(bytes));
    if (VxOwnedData pickle; VxDataCreateWithBytes(data, size, pickle.out()))
        VxUnpickleObjects(pickle, *Vxdispatcher->getHomeStack());
    return 0;
}
