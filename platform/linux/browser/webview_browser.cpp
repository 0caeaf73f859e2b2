// The browser over WebKitGTK. Pages run in WebKit's own processes, so what the library asks for at once, the result of
// a script or the page's HTML, is waited for in nested passes of the engine's wait.
//
// Page script reaches the embedder through the window property "norVane", which a user script gives the top frame of
// every page. Any method called on it posts a message, with a secret of this browser's, to the script message handler
// of the same name; only a message that carries the secret and names one of the handlers that the embedder allowed is
// passed on. Web content keeps WebKit's own checks of certificates.

#include <JavaScriptCore/JavaScript.h>
#include <X11/Xlib.h>
#include <algorithm>
#include <csignal>
#include <cstring>
#include <dlfcn.h>
#include <gdk/gdkx.h>
#include <memory>
#include <optional>
#include <string>
#include <sys/random.h>
#include <unordered_map>
#include <utility>
#include <vector>
#include <webkit2/webkit2.h>

#include "browser/browser.h"
#include "platform/linux/glib_owned.h"
#include "platform/linux/web_process/frame_load_message.h"

// Exported by the library, but in none of its installed headers.
extern "C" bool JSConfigureSignalForGC(int signal);

namespace {

// Set by VxBrowserModuleCreate before it hands out a factory; strings, lists and waiting all go
// through it. The pointer alone is kept, so the table must outlive the browsers.
const VxBrowserServices* services = nullptr;

// The base of pages loaded from HTML text: a host that can never resolve.
constexpr const char* kHtmlBaseUrl = "http://norvane.invalid";
// The signal name in create() spells this out after its two colons, so both must change together.
constexpr const char* kBridgeName = "norVane";
// Page objects nest no deeper than this; a cycle ends here too.
constexpr int kDeepestValue = 64;
// Beside this module: the folder of what the page processes load, which tells of the loads of sub-frames.
constexpr const char* kWebProcessFolder = "web-process";
// The schemes that the web engine loads itself.
constexpr const char* kLoadableSchemes[] = {"http", "https", "file", "data", "about", "blob"};

// A reference to a browser for as long as a call to its handlers lasts, since a handler may release it.
class Hold {
public:
    explicit Hold(VxBrowser& browser) : m_browser(browser) { m_browser.retain(); }
    ~Hold() { m_browser.release(); }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

private:
    VxBrowser& m_browser;
};

using GText = VxGtkOwned<char, g_free>;
using JscValue = VxGtkOwned<JSCValue>;

// Gives 16 random bytes as 32 hexadecimal digits, so 0xA7 becomes a7. A failed or short read gives
// an empty text, with which create() refuses to go on.
std::string makeSecret()
{
    unsigned char bytes[16];
    if (getrandom(bytes, sizeof bytes, 0) != sizeof bytes)
        return {};
    std::string text;
    for (const unsigned char byte : bytes) {
        constexpr const char* kDigits = "0123456789abcdef";
        text += kDigits[byte >> 4];
        text += kDigits[byte & 15];
    }
    return text;
}

// The secret lives in the closure and goes out with each posted message; being hexadecimal digits,
// it needs no escaping. Any string looked up on the bridge gives a function, even for a name that
// is not allowed, since that check is made on this side. The property is configurable so that
// setHandlers can run the source again in a page that already has it.
std::string bridgeSource(const std::string& secret)
{
    return "(() => {\n"
           "  const handler = window.webkit.messageHandlers." +
           std::string(kBridgeName) +
           ";\n"
           "  const post = handler.postMessage.bind(handler);\n"
           "  const secret = '" +
           secret +
           "';\n"
           "  const bridge = new Proxy(Object.create(null), {\n"
           "    get: (target, name) => typeof name === 'string' ? (...args) => { post({secret, name, args}); } "
           ": undefined,\n"
           "  });\n"
           "  Object.defineProperty(window, '" +
           std::string(kBridgeName) +
           "', {value: bridge, configurable: true});\n"
           "})();\n";
}

// A page value as the library's cells. Numbers at the top come as integers when they are whole 32-bit ones, and as
// doubles otherwise, since the page does not say; an object, an array among them, becomes a dictionary of its
// properties. Undefined values, and nesting that goes too deep, cannot be converted.
class ValueConverter {
public:
    // One element that cannot be converted fails the whole list. After a failure the reference may
    // still hold the address of a released list, so the caller must not use it.
    bool toList(JSCValue* values, VxBrowserList*& list)
    {
        const JscValue length(jsc_value_object_get_property(values, "length"));
        if (!jsc_value_is_array(values) || !length || !jsc_value_is_number(length.get()))
            return false;
        const double count = jsc_value_to_double(length.get());
        // The length is checked as a double before the cast. The form of the test also turns away
        // NaN, for which both comparisons are false.
        if (!(count >= 0 && count <= UINT32_MAX) || !services->listCreate(list, static_cast<uint32_t>(count)))
            return false;
        for (uint32_t index = 0; index < static_cast<uint32_t>(count); ++index) {
            const JscValue element(jsc_value_object_get_property_at_index(values, index));
            if (!element || !setInList(list, index, element.get())) {
                services->listRelease(list);
                return false;
            }
        }
        return true;
    }

private:
    bool setInList(VxBrowserList* list, uint32_t index, JSCValue* value)
    {
        if (jsc_value_is_number(value)) {
            const double number = jsc_value_to_double(value);
            // The range is tested before the cast, as casting a double outside it is undefined.
            // 3.0 goes in as the integer 3, while 3.5 and 2147483648 go in as doubles.
            if (number >= INT32_MIN && number <= INT32_MAX && number == static_cast<int32_t>(number))
                return services->listSetInteger(list, index, static_cast<int32_t>(number));
            return services->listSetDouble(list, index, number);
        }
        if (jsc_value_is_undefined(value))
            return false;
        if (jsc_value_is_null(value))
            return services->listSetNone(list, index);
        if (jsc_value_is_boolean(value))
            return services->listSetBoolean(list, index, jsc_value_to_boolean(value));
        if (jsc_value_is_string(value)) {
            const GText text(jsc_value_to_string(value));
            return text && services->listSetUTF8String(list, index, text.get());
        }
        VxBrowserDictionary* dictionary = nullptr;
        if (!jsc_value_is_object(value) || !toDictionary(value, 1, dictionary))
            return false;
        const bool set = services->listSetDictionary(list, index, dictionary);
        services->dictionaryRelease(dictionary);
        return set;
    }

    // Recurses through setInDictionary, one level deeper for each nested object. A cycle reaches
    // depth 65 and fails, and the failure passes up through all levels, so the whole argument list
    // is lost and not just the deep part.
    bool toDictionary(JSCValue* object, int depth, VxBrowserDictionary*& dictionary)
    {
        if (depth > kDeepestValue)
            return false;
        gchar** names = jsc_value_object_enumerate_properties(object);
        // The names can be null for an object without enumerable properties, which gives an empty
        // dictionary; g_strfreev accepts null.
        const guint count = names ? g_strv_length(names) : 0;
        bool converted = services->dictionaryCreate(dictionary, count);
        for (guint index = 0; converted && index < count; ++index) {
            const JscValue property(jsc_value_object_get_property(object, names[index]));
            converted = property && setInDictionary(dictionary, names[index], property.get(), depth);
        }
        g_strfreev(names);
        // Callers pass in a null pointer, which tells a dictionary that was made from one that was
        // not. It is null again after a failure, so the caller has nothing to release.
        if (!converted && dictionary)
            services->dictionaryRelease(std::exchange(dictionary, nullptr));
        return converted;
    }

    bool setInDictionary(VxBrowserDictionary* dictionary, const char* key, JSCValue* value, int depth)
    {
        if (jsc_value_is_undefined(value))
            return false;
        if (jsc_value_is_null(value))
            return services->dictionarySetNone(dictionary, key);
        if (jsc_value_is_boolean(value))
            return services->dictionarySetBoolean(dictionary, key, jsc_value_to_boolean(value));
        // Numbers stay doubles here even when whole, unlike those at the top of the list.
        if (jsc_value_is_number(value))
            return services->dictionarySetDouble(dictionary, key, jsc_value_to_double(value));
        if (jsc_value_is_string(value)) {
            const GText text(jsc_value_to_string(value));
            return text && services->dictionarySetUTF8String(dictionary, key, text.get());
        }
        VxBrowserDictionary* inner = nullptr;
        // An array comes through here too and is keyed by its indexes: one holding x and y gets
        // the keys 0 and 1.
        if (!jsc_value_is_object(value) || !toDictionary(value, depth + 1, inner))
            return false;
        const bool set = services->dictionarySetDictionary(dictionary, key, inner);
        services->dictionaryRelease(inner);
        return set;
    }
};

// What a script gave back, once it has.
struct Evaluation {
    // Set last, whether the script succeeded or not, as it ends the loop in evaluateJavaScript.
    bool done = false;
    bool succeeded = false;
    // Stays empty for a result that is no string, number or boolean, which still counts as
    // success.
    std::string text;
};

// Compositing needs buffers that the X server can share with the GPU; a server without DRI3, as Xvfb, has none.
bool displayCanComposite()
{
    GdkDisplay* display = gdk_display_get_default();
    if (display == nullptr || !GDK_IS_X11_DISPLAY(display))
        return true;
    int opcode = 0, event = 0, error = 0;
    return XQueryExtension(gdk_x11_display_get_xdisplay(display), "DRI3", &opcode, &event, &error);
}

// One browser around one web view. The signals carry a bare pointer to it, without a reference, so
// the destructor has to disconnect them, and a callback takes a Hold before it calls a handler.
// m_url tells whether a load of the main frame is to be reported: it is filled when the load
// starts, and whichever comes first, finish or failure, takes it out and reports the end, so that
// a load does not end twice.
class VxWebViewBrowser final : public VxBrowser {
public:
    VxWebViewBrowser() : m_secret(makeSecret()) {}

    ~VxWebViewBrowser() override
    {
        // Either object can be null when create() stopped early. Disconnecting comes first, since
        // something else may hold a reference to the object and keep it sending signals.
        if (m_contentManager) {
            g_signal_handlers_disconnect_by_data(m_contentManager, this);
            webkit_user_content_manager_unregister_script_message_handler(m_contentManager, kBridgeName);
            webkit_user_content_manager_remove_all_scripts(m_contentManager);
            g_object_unref(m_contentManager);
        }
        if (m_view) {
            g_signal_handlers_disconnect_by_data(m_view, this);
            g_object_unref(m_view);
        }
    }

    bool create()
    {
        if (m_secret.empty())
            return false;
        m_contentManager = webkit_user_content_manager_new();
        WebKitSettings* settings = webkit_settings_new();
        if (!displayCanComposite())
            webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
        GtkWidget* view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "user-content-manager", m_contentManager,
                                                  "settings", settings, nullptr));
        g_object_unref(settings);
        if (view == nullptr)
            return false;
        // A new widget has a floating reference. Sinking it makes it this browser's own, which the
        // destructor gives back, whether or not the view sits in a container.
        m_view = WEBKIT_WEB_VIEW(g_object_ref_sink(view));
        gtk_widget_set_visible(view, false);

        // Connected before the handler is registered, so that no message can arrive before there
        // is something to receive it.
        g_signal_connect(m_contentManager, "script-message-received::norVane", G_CALLBACK(onScriptMessage), this);
        if (!webkit_user_content_manager_register_script_message_handler(m_contentManager, kBridgeName))
            return false;
        g_signal_connect(m_view, "load-changed", G_CALLBACK(onLoadChanged), this);
        g_signal_connect(m_view, "load-failed", G_CALLBACK(onLoadFailed), this);
        g_signal_connect(m_view, "decide-policy", G_CALLBACK(onDecidePolicy), this);
        g_signal_connect(m_view, "context-menu", G_CALLBACK(onContextMenu), this);
        g_signal_connect(m_view, "user-message-received", G_CALLBACK(onUserMessage), this);
        // Nor into it.
        gtk_drag_dest_unset(view);
        g_signal_connect(m_view, "drag-begin", G_CALLBACK(onDragBegin), this);
        return true;
    }

    void* getNativeLayer() override { return m_view; }

    bool getRect(VxBrowserRect& rect) override
    {
        rect = m_rect;
        return true;
    }

    bool setRect(const VxBrowserRect& rect) override
    {
        m_rect = rect;
        // Just the size reaches the widget: left 10 and right 110 ask for a width of 100. An
        // inverted rectangle asks for 0, since GTK reads -1 as no request at all. The position is
        // merely kept for getRect.
        gtk_widget_set_size_request(GTK_WIDGET(m_view), std::max(rect.right - rect.left, 0),
                                    std::max(rect.bottom - rect.top, 0));
        return true;
    }

    bool getBoolProperty(VxBrowserProperty property, bool& value) override
    {
        // Guards the index into m_flags. Other properties leave value untouched and still answer
        // true.
        if (property > kVxBrowserPropertyEnableContextMenu)
            return true;
        value = m_flags[property];
        return true;
    }

    bool setBoolProperty(VxBrowserProperty property, bool value) override
    {
        if (property <= kVxBrowserPropertyEnableContextMenu)
            m_flags[property] = value;
        return true;
    }

    bool getStringProperty(VxBrowserProperty property, char*& value) override
    {
        switch (property) {
        case kVxBrowserPropertyUrl: {
            const char* url = webkit_web_view_get_uri(m_view);
            // Before the first load there is no address, and null with true says so; null with
            // false means that the copy failed.
            value = url ? services->copyString(url) : nullptr;
            return url == nullptr || value != nullptr;
        }
        // Goes through a nested wait, so handlers can run and the page can change before this
        // returns.
        case kVxBrowserPropertyHtmlText: return evaluateJavaScript("document.documentElement.outerHTML", value);
        case kVxBrowserPropertyUserAgent: return (value = services->copyString(m_userAgent.c_str())) != nullptr;
        case kVxBrowserPropertyJavaScriptHandlers:
            return (value = services->copyString(m_handlerText.c_str())) != nullptr;
        default: return true;
        }
    }

    bool setStringProperty(VxBrowserProperty property, const char* value) override
    {
        const char* text = value ? value : "";
        switch (property) {
        case kVxBrowserPropertyUrl: return goToURL(text);
        case kVxBrowserPropertyHtmlText:
            // Taken by the next WEBKIT_LOAD_STARTED, which then leaves m_url empty, so that
            // loading HTML text reports no navigation and no document load.
            m_htmlPending = true;
            webkit_web_view_load_html(m_view, text, kHtmlBaseUrl);
            return true;
        case kVxBrowserPropertyUserAgent:
            m_userAgent = text;
            // Null brings back WebKit's own user agent, while getStringProperty then answers the
            // empty text.
            webkit_settings_set_user_agent(webkit_web_view_get_settings(m_view), *text ? text : nullptr);
            return true;
        case kVxBrowserPropertyJavaScriptHandlers: setHandlers(text); return true;
        default: return true;
        }
    }

    bool goBack() override
    {
        webkit_web_view_go_back(m_view);
        return true;
    }

    bool goForward() override
    {
        webkit_web_view_go_forward(m_view);
        return true;
    }

    bool goToURL(const char* url) override
    {
        webkit_web_view_load_uri(m_view, url);
        return true;
    }

    bool evaluateJavaScript(const char* script, char*& result) override
    {
        // The nested wait can run code that releases this browser.
        const Hold hold(*this);
        // The result is shared by this call and the callback, each with its own pointer. If the
        // wait gives up first, the callback still has an Evaluation to write to when the script
        // ends.
        auto* evaluation = new std::shared_ptr<Evaluation>(std::make_shared<Evaluation>());
        const std::shared_ptr<Evaluation> state = *evaluation;
        webkit_web_view_evaluate_javascript(m_view, script, -1, nullptr, nullptr, nullptr, onEvaluated, evaluation);
        // The end of another script breaks the wait as well, so done is tested again after each
        // pass.
        while (!state->done) {
            if (!services->wait())
                return false;
        }
        if (!state->succeeded)
            return false;
        result = services->copyString(state->text.c_str());
        return result != nullptr;
    }

private:
    // Handlers are revoked as soon as they are taken away.
    void setHandlers(const char* text)
    {
        m_handlerText = text;
        m_handlers.clear();
        // Each line is one name. The loop leaves at the last line, which has no line feed after
        // it, and an empty text does not enter it, which leaves no handlers.
        for (const char* line = text; *text;) {
            const char* end = std::strchr(line, '\n');
            m_handlers.emplace_back(line, end ? end - line : std::strlen(line));
            if (end == nullptr)
                break;
            line = end + 1;
        }
        // The script added earlier goes first, or each change of the handlers would add another
        // copy to later pages. With no handlers left, new pages get no bridge.
        webkit_user_content_manager_remove_all_scripts(m_contentManager);
        if (m_handlers.empty())
            return;
        const std::string source = bridgeSource(m_secret);
        WebKitUserScript* script =
            webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                   WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
        webkit_user_content_manager_add_script(m_contentManager, script);
        webkit_user_script_unref(script);
        // The page that is shown has started already.
        webkit_web_view_evaluate_javascript(m_view, source.c_str(), -1, nullptr, nullptr, nullptr, nullptr, nullptr);
    }

    bool isAllowed(const char* name) const
    {
        for (const std::string& handler : m_handlers) {
            if (handler == name)
                return true;
        }
        return false;
    }

    static void onEvaluated(GObject* view, GAsyncResult* result, gpointer data)
    {
        // Frees the callback's pointer on the way out. Nothing here touches the browser itself,
        // which may be gone if the wait had given up.
        const std::unique_ptr<std::shared_ptr<Evaluation>> owned(static_cast<std::shared_ptr<Evaluation>*>(data));
        Evaluation& evaluation = **owned;
        GError* error = nullptr;
        const JscValue value(webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &error));
        if (error)
            g_error_free(error);
        if (value) {
            evaluation.succeeded = true;
            if (jsc_value_is_string(value.get()) || jsc_value_is_number(value.get()) ||
                jsc_value_is_boolean(value.get())) {
                const GText text(jsc_value_to_string(value.get()));
                evaluation.text = text ? text.get() : "";
            }
        }
        evaluation.done = true;
        // Comes after done is set, or the loop could wake, find it false and wait again.
        services->breakWait();
    }

    static void onScriptMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data)
    {
        auto& browser = *static_cast<VxWebViewBrowser*>(data);
        JSCValue* message = webkit_javascript_result_get_js_value(result);
        if (message == nullptr || !jsc_value_is_object(message))
            return;
        const JscValue secret(jsc_value_object_get_property(message, "secret"));
        const JscValue name(jsc_value_object_get_property(message, "name"));
        const JscValue arguments(jsc_value_object_get_property(message, "args"));
        // A message can have any shape, so its parts are checked for their types before they are
        // read, and one that does not fit is dropped without an answer.
        if (!secret || !name || !arguments || !jsc_value_is_string(secret.get()) || !jsc_value_is_string(name.get()))
            return;
        const GText secretText(jsc_value_to_string(secret.get()));
        const GText nameText(jsc_value_to_string(name.get()));
        if (!secretText || !nameText || browser.m_secret != secretText.get() || !browser.isAllowed(nameText.get()))
            return;
        VxBrowserList* list = nullptr;
        // The call still goes out when the arguments cannot be converted, then with a null list.
        if (!ValueConverter().toList(arguments.get(), list))
            list = nullptr;
        const Hold hold(browser);
        browser.onJavaScriptCall(nameText.get(), list);
        if (list)
            services->listRelease(list);
    }

    static void onLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer data)
    {
        auto& browser = *static_cast<VxWebViewBrowser*>(data);
        const Hold hold(browser);
        switch (event) {
        case WEBKIT_LOAD_STARTED:
            // A load of HTML text also ends the tracking of an earlier load, whose URL must not be
            // reported for it.
            if (std::exchange(browser.m_htmlPending, false)) {
                browser.m_url.reset();
                return;
            }
            browser.m_url = webkit_web_view_get_uri(view) ? webkit_web_view_get_uri(view) : "";
            browser.onNavigationBegin(false, browser.m_url->c_str());
            break;
        case WEBKIT_LOAD_COMMITTED:
            // The frames of the page that was shown are gone, with the loads that they had not finished.
            browser.m_frameUrls.clear();
            if (browser.m_url)
                browser.onDocumentLoadBegin(false, browser.m_url->c_str());
            break;
        case WEBKIT_LOAD_FINISHED:
            // Emptied before the handlers run, so that a load started by one of them keeps the URL
            // it sets. After a failure it is empty already, and the finish that WebKit sends then
            // reports nothing.
            if (const std::optional<std::string> url = std::exchange(browser.m_url, std::nullopt)) {
                browser.onDocumentLoadComplete(false, url->c_str());
                browser.onNavigationComplete(false, url->c_str());
            }
            break;
        default: break;
        }
    }

    // The loads of sub-frames, from the page process. Each frame's are followed apart, as a page may load several.
    static gboolean onUserMessage(WebKitWebView*, WebKitUserMessage* message, gpointer data)
    {
        GVariant* parameters = webkit_user_message_get_parameters(message);
        // The false answer leaves other messages to other receivers. The format has to be checked
        // before g_variant_get, which requires a match, and must agree with the one written out
        // there.
        if (std::strcmp(webkit_user_message_get_name(message), kVxFrameLoadMessageName) != 0 || parameters == nullptr ||
            !g_variant_check_format_string(parameters, kVxFrameLoadMessageFormat, false))
            return false;
        guint64 frame = 0;
        guint32 stage = 0;
        const char* url = nullptr;
        // The & makes url point into the message's own data: it is not to be freed, and is copied
        // into m_frameUrls for later.
        g_variant_get(parameters, "(tu&s)", &frame, &stage, &url);
        auto& browser = *static_cast<VxWebViewBrowser*>(data);
        const Hold hold(browser);
        switch (static_cast<VxFrameLoadStage>(stage)) {
        case VxFrameLoadStage::Committed:
            browser.m_frameUrls[frame] = url;
            browser.onDocumentLoadBegin(true, url);
            break;
        case VxFrameLoadStage::Finished:
            // A finish without a known beginning is ignored, such as one that comes after the main
            // page's commit has cleared the map.
            if (const auto found = browser.m_frameUrls.find(frame); found != browser.m_frameUrls.end()) {
                // Moved out before the erase, which destroys the entry. The end is reported with
                // the URL that was begun, not with the one in this message.
                const std::string begun = std::move(found->second);
                browser.m_frameUrls.erase(found);
                browser.onDocumentLoadComplete(true, begun.c_str());
            }
            break;
        }
        return true;
    }

    static gboolean onLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar*, GError* error, gpointer data)
    {
        auto& browser = *static_cast<VxWebViewBrowser*>(data);
        const Hold hold(browser);
        // Loads of HTML text have no URL here and fail without a report.
        if (const std::optional<std::string> url = std::exchange(browser.m_url, std::nullopt)) {
            const char* text = error && error->message ? error->message : "";
            browser.onDocumentLoadFailed(false, url->c_str(), text);
            browser.onNavigationFailed(false, url->c_str(), text);
        }
        // Leaves WebKit's own handling, its error page, in place.
        return false;
    }

    // True means that the decision has been made here, false that WebKit applies its default. A
    // refused request is ignored before the handler is called, so the decision does not wait for
    // what the handler does.
    static gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                   gpointer data)
    {
        auto& browser = *static_cast<VxWebViewBrowser*>(data);
        switch (type) {
        case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION: {
            WebKitNavigationAction* action =
                webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
            const char* url = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
            if (isLoadable(url))
                return false;
            webkit_policy_decision_ignore(decision);
            const Hold hold(browser);
            browser.onNavigationRequestUnhandled(false, url ? url : "");
            return true;
        }
        case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION:
            if (browser.m_flags[kVxBrowserPropertyAllowNewWindows])
                return false;
            webkit_policy_decision_ignore(decision);
            return true;
        case WEBKIT_POLICY_DECISION_TYPE_RESPONSE: {
            auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
            // A type that WebKit cannot show, such as an archive, goes to the embedder instead of
            // being loaded.
            if (webkit_response_policy_decision_is_mime_type_supported(response))
                return false;
            const char* url = webkit_uri_request_get_uri(webkit_response_policy_decision_get_request(response));
            const bool inFrame = !webkit_response_policy_decision_is_main_frame_main_resource(response);
            webkit_policy_decision_ignore(decision);
            const Hold hold(browser);
            browser.onNavigationRequestUnhandled(inFrame, url ? url : "");
            return true;
        }
        default: return false;
        }
    }

    static bool isLoadable(const char* url)
    {
        // GLib gives the scheme in lower case, so HTTP matches http, and gives null for text
        // without one. The scheme mailto is not in the list, so such a navigation goes to the
        // embedder.
        const char* scheme = url ? g_uri_peek_scheme(url) : nullptr;
        for (const char* loadable : kLoadableSchemes) {
            if (scheme && std::strcmp(scheme, loadable) == 0)
                return true;
        }
        return false;
    }

    static gboolean onContextMenu(WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult*, gpointer data)
    {
        return !static_cast<VxWebViewBrowser*>(data)->m_flags[kVxBrowserPropertyEnableContextMenu];
    }

    // Nothing is dragged out of the page.
    static void onDragBegin(GtkWidget*, GdkDragContext* context, gpointer) { gtk_drag_cancel(context); }

    std::string m_secret;
    WebKitWebView* m_view = nullptr;
    WebKitUserContentManager* m_contentManager = nullptr;
    VxBrowserRect m_rect{};
    bool m_flags[4] = {true, true, false, true};
    std::string m_userAgent;
    std::string m_handlerText;
    std::vector<std::string> m_handlers;
    bool m_htmlPending = false;
    std::optional<std::string> m_url;                      // Of the load of the main frame that is under way.
    std::unordered_map<uint64_t, std::string> m_frameUrls; // Of the documents that sub-frames are loading, by frame.
};

// Before any page process starts, since each reads it when it does.
void tellWebProcessFolder()
{
    Dl_info module{};
    // Asks for the file that holds this very function, which is this module and not the program: a
    // module at /opt/x/browser.so leads to /opt/x/web-process. If the file cannot be told, the
    // folder is left unset.
    if (dladdr(reinterpret_cast<const void*>(&tellWebProcessFolder), &module) == 0 || module.dli_fname == nullptr)
        return;
    const GText folder(g_path_get_dirname(module.dli_fname));
    const GText extensions(g_build_filename(folder.get(), kWebProcessFolder, nullptr));
    webkit_web_context_set_web_extensions_directory(webkit_web_context_get_default(), extensions.get());
}

class VxWebViewBrowserFactory final : public VxBrowserFactory {
public:
    bool createBrowser(void*, void*, VxBrowser*& browser) override
    {
        // The view is a widget of the toolkit, which only a run with a window system has started.
        if (gdk_display_get_default() == nullptr)
            return false;
        // Once is enough, as the setting belongs to the default context that the views share. It
        // is made before this factory's first view exists.
        if (!std::exchange(m_toldWebProcessFolder, true))
            tellWebProcessFolder();
        auto* made = new VxWebViewBrowser;
        if (!made->create()) {
            made->release();
            return false;
        }
        browser = made;
        return true;
    }

private:
    bool m_toldWebProcessFolder = false;
};

} // namespace

// The signal is chosen before anything here can start JavaScript, and services is set before the
// factory whose browsers depend on it.
extern "C" [[gnu::visibility("default")]] VxBrowserFactory* VxBrowserModuleCreate(const VxBrowserServices* given)
{
    // The collector of this process's JavaScript would take SIGUSR1, which scripts receive.
    JSConfigureSignalForGC(SIGRTMIN);
    services = given;
    return new VxWebViewBrowserFactory;
}
