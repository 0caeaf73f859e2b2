// The payload in which an application carries its project: a raw deflate stream of sections, each with a type and a
// length and padded to four bytes. It is inflated piece by piece, as the sections are read.

#pragma once

#include "engine/system/digests.h"
#include "engine/system/file_handle.h"

#include <functional>

enum class VxCapsuleSectionType : uint32_t {
    Epilogue = 0,
    Prologue = 1,
    Digest = 2,
    MainStack = 3,
    ExternalReference = 4,
    Module = 5,
    AuxiliaryStack = 6,
    RedirectReference = 7,
    StartupScript = 8,
    FontMap = 9,
    LibraryMapping = 10,
};

struct VxCapsuleSection {
    VxCapsuleSectionType type;
    uint32_t length;
    // Ends with the section. It goes only forwards, but for one byte that may be put back.
    VxFileHandle& stream;
    // Of all that comes before the section's header; zeros for the first section.
    VxMD5Context::Digest digest;
};

// Need not read all of the section. Answers false to stop.
using VxCapsuleSectionCallback = std::function<bool(const VxCapsuleSection&)>;

// Reads the whole of the payload. False when it is damaged or the callback stopped it.
[[nodiscard]] bool VxCapsuleReaderProcess(VxFileHandle& payload, const VxCapsuleSectionCallback& callback);
