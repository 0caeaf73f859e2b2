#include "platform/ssl_library.h"

#include "platform/loadable_module.h"

VxSslLibrary* VxSslLibraryGet()
{
    // Main thread only, like every user of it. A failed load is tried again, in case the library was installed since.
    static VxSslLibrary* library = nullptr;
    if (library == nullptr) {
        std::string reason;
        if (auto* create = VxLoadableModuleOpen<VxSslLibraryFactory>("ssl", "VxSslModuleCreate", reason))
            library = create();
    }
    return library;
}
