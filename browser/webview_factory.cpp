// The factory of web views lives in a loadable module of its own, since the web engine is heavy and few runs show a
// page. The module is loaded the first time a factory is asked for, and stays loaded.

#include "browser/browser_library.h"
#include "platform/loadable_module.h"

bool VxWebViewBrowserFactoryCreate(VxBrowserFactory*& factory)
{
    std::string reason;
    auto* create = VxLoadableModuleOpen<VxBrowserModuleFactory>("browser", "VxBrowserModuleCreate", reason);
    VxBrowserFactory* made = create ? create(&VxBrowserGetServices()) : nullptr;
    if (made == nullptr)
        return false;
    factory = made;
    return true;
}
