// Runs in each of the web engine's page processes and tells the browser when a sub-frame shows a new document and when
// that document has loaded, which the engine itself reports for the main frame only.
//
// A frame shows a new document when its window object is cleared for it. Its load event is heard in a script world of
// our own: the page shares the window with it but sees none of its listeners, and cannot remove them.

#include <webkit2/webkit-web-extension.h>

#include <string>

#include "platform/linux/web_process/frame_load_message.h"

namespace {

constexpr const char* kWorldName = "norvane-frame-loads";
constexpr const char* kListenForLoad = "(report) => window.addEventListener('load', () => report(), {once: true})";

WebKitWebExtension* extension = nullptr;

// The frame whose load event is awaited.
struct PendingLoad {
    guint64 page;
    guint64 frame;
    std::string url;
};

void tell(WebKitWebPage* page, guint64 frame, VxFrameLoadStage stage, const char* url)
{
    GVariant* parameters = g_variant_new(kVxFrameLoadMessageFormat, frame, static_cast<guint32>(stage), url);
    webkit_web_page_send_message_to_view(page, webkit_user_message_new(kVxFrameLoadMessageName, parameters), nullptr,
                                         nullptr, nullptr);
}

void onLoaded(gpointer data)
{
    const auto& load = *static_cast<const PendingLoad*>(data);
    if (WebKitWebPage* page = webkit_web_extension_get_page(extension, load.page))
        tell(page, load.frame, VxFrameLoadStage::Finished, load.url.c_str());
}

void listenForLoad(WebKitScriptWorld* world, WebKitFrame* frame, PendingLoad* load)
{
    JSCContext* context = webkit_frame_get_js_context_for_script_world(frame, world);
    JSCValue* report = jsc_value_new_function(
        context, nullptr, G_CALLBACK(onLoaded), load, [](gpointer data) { delete static_cast<PendingLoad*>(data); },
        G_TYPE_NONE, 0);
    JSCValue* listen = jsc_context_evaluate(context, kListenForLoad, -1);
    if (listen && jsc_value_is_function(listen)) {
        if (JSCValue* result = jsc_value_function_call(listen, JSC_TYPE_VALUE, report, G_TYPE_NONE))
            g_object_unref(result);
    }
    if (listen)
        g_object_unref(listen);
    g_object_unref(report);
    g_object_unref(context);
}

void onWindowObjectCleared(WebKitScriptWorld* world, WebKitWebPage* page, WebKitFrame* frame, gpointer)
{
    if (webkit_frame_is_main_frame(frame))
        return;
    const char* url = webkit_frame_get_uri(frame);
    const guint64 frameId = webkit_frame_get_id(frame);
    tell(page, frameId, VxFrameLoadStage::Committed, url ? url : "");
    listenForLoad(world, frame, new PendingLoad{webkit_web_page_get_id(page), frameId, url ? url : ""});
}

} // namespace

extern "C" G_MODULE_EXPORT void webkit_web_extension_initialize(WebKitWebExtension* given)
{
    extension = given;
    // Lives as long as the process.
    WebKitScriptWorld* world = webkit_script_world_new_with_name(kWorldName);
    g_signal_connect(world, "window-object-cleared", G_CALLBACK(onWindowObjectCleared), nullptr);
}
