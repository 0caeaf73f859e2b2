// The browser library's exported functions: start and stop, the factories by name, the browsers' operations, the
// adapters from C callbacks to handlers, and the library's share in the engine's run loop. Main thread only.

#pragma once

#include "browser/browser_values.h"

using VxBrowserWaitFunction = bool (*)();
using VxBrowserBreakWaitFunction = void (*)();
using VxBrowserRunloopCallback = void (*)(void* context);
using VxBrowserRequestCallback = void (*)(void* context, VxBrowser* browser, VxBrowserRequestType type,
                                          VxBrowserRequestState state, bool inFrame, const char* url,
                                          const char* error);
using VxBrowserJavaScriptCallback = void (*)(void* context, VxBrowser* browser, const char* handler,
                                             VxBrowserList* parameters);

VX_BROWSER_EXPORT bool VxBrowserLibraryInitialize();
VX_BROWSER_EXPORT void VxBrowserLibraryFinalize();
VX_BROWSER_EXPORT void VxBrowserLibrarySetWaitFunction(VxBrowserWaitFunction function);
VX_BROWSER_EXPORT void VxBrowserLibrarySetBreakWaitFunction(VxBrowserBreakWaitFunction function);
VX_BROWSER_EXPORT bool VxBrowserLibraryGetRunloopCallback(VxBrowserRunloopCallback& callback, void*& context);

// "WebView", or null, empty or "default" for the first that can be made; not retained for the caller.
VX_BROWSER_EXPORT bool VxBrowserFactoryGet(const char* id, VxBrowserFactory*& factory);
VX_BROWSER_EXPORT bool VxBrowserFactoryCreateBrowser(VxBrowserFactory* factory, void* display, void* parentView,
                                                     VxBrowser*& browser);

VX_BROWSER_EXPORT VxBrowser* VxBrowserRetain(VxBrowser* browser);
VX_BROWSER_EXPORT void VxBrowserRelease(VxBrowser* browser);
VX_BROWSER_EXPORT void* VxBrowserGetNativeLayer(VxBrowser* browser);
VX_BROWSER_EXPORT bool VxBrowserGetRect(VxBrowser* browser, VxBrowserRect& rect);
VX_BROWSER_EXPORT bool VxBrowserSetRect(VxBrowser* browser, VxBrowserRect rect);
VX_BROWSER_EXPORT bool VxBrowserGetBoolProperty(VxBrowser* browser, VxBrowserProperty property, bool& value);
VX_BROWSER_EXPORT bool VxBrowserSetBoolProperty(VxBrowser* browser, VxBrowserProperty property, bool value);
VX_BROWSER_EXPORT bool VxBrowserGetStringProperty(VxBrowser* browser, VxBrowserProperty property, char*& value);
VX_BROWSER_EXPORT bool VxBrowserSetStringProperty(VxBrowser* browser, VxBrowserProperty property, const char* value);
VX_BROWSER_EXPORT bool VxBrowserGoBack(VxBrowser* browser);
VX_BROWSER_EXPORT bool VxBrowserGoForward(VxBrowser* browser);
VX_BROWSER_EXPORT bool VxBrowserGoToURL(VxBrowser* browser, const char* url);
VX_BROWSER_EXPORT bool VxBrowserEvaluateJavaScript(VxBrowser* browser, const char* script, char*& result);
VX_BROWSER_EXPORT bool VxBrowserSetRequestHandler(VxBrowser* browser, VxBrowserRequestCallback callback, void* context);
VX_BROWSER_EXPORT bool VxBrowserSetJavaScriptHandler(VxBrowser* browser, VxBrowserJavaScriptCallback callback,
                                                     void* context);

// For browser implementations.
[[nodiscard]] bool VxBrowserAddRunloopAction(VxBrowserRunloopCallback callback, void* context);
void VxBrowserRemoveRunloopAction(VxBrowserRunloopCallback callback, void* context);
// False when the engine cannot wait now.
[[nodiscard]] bool VxBrowserWait();
void VxBrowserBreakWait();
const VxBrowserServices& VxBrowserGetServices();

// The table's one factory: the web engine's, from its loadable module.
bool VxWebViewBrowserFactoryCreate(VxBrowserFactory*& factory);
