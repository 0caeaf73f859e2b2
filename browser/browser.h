// The browser library: web content in a native view, behind a small C interface of reference-counted objects. A
// factory, chosen by name, makes browsers; a browser has a native view, a rectangle, properties by number, navigation
// and JavaScript, and reports its loads and the calls of page script to two handlers.
//
// Every object starts with one reference, owned by whoever made it. Functions answer whether they succeeded and never
// leave an error of the foundation pending. This header is also the whole of what the loadable module of the web
// engine sees of the program, so everything that a browser implementation inherits is defined here.

#pragma once

#include <cstdint>
#include <utility>

#define VX_BROWSER_EXPORT extern "C" __attribute__((visibility("default")))

class VxBrowser;
class VxBrowserList;
class VxBrowserDictionary;

class VxBrowserRefCounted {
public:
    VxBrowserRefCounted() = default;
    VxBrowserRefCounted(const VxBrowserRefCounted&) = delete;
    VxBrowserRefCounted& operator=(const VxBrowserRefCounted&) = delete;
    virtual ~VxBrowserRefCounted() = default;

    void retain() { ++m_references; }
    void release()
    {
        const uint32_t was = m_references;
        if (was != 0)
            --m_references;
        if (was <= 1)
            destroy();
    }

protected:
    // When the last reference goes.
    virtual void destroy() { delete this; }

private:
    uint32_t m_references = 1;
};

enum VxBrowserProperty : uint32_t {
    kVxBrowserPropertyVerticalScrollbarEnabled = 0,
    kVxBrowserPropertyHorizontalScrollbarEnabled = 1,
    kVxBrowserPropertyAllowNewWindows = 2,
    kVxBrowserPropertyEnableContextMenu = 3,
    kVxBrowserPropertyUrl = 4,
    kVxBrowserPropertyHtmlText = 5,
    kVxBrowserPropertyUserAgent = 6,
    kVxBrowserPropertyJavaScriptHandlers = 7,
};

enum VxBrowserRequestType : uint32_t {
    kVxBrowserRequestTypeNavigate = 0,
    kVxBrowserRequestTypeDocumentLoad = 1,
};

enum VxBrowserRequestState : uint32_t {
    kVxBrowserRequestStateBegin = 0,
    kVxBrowserRequestStateComplete = 1,
    kVxBrowserRequestStateFailed = 2,
    kVxBrowserRequestStateUnhandled = 3,
};

struct VxBrowserRect {
    int32_t left, top, right, bottom;
};

class VxBrowserEventHandler : public VxBrowserRefCounted {
public:
    virtual void onNavigationBegin(VxBrowser* browser, bool inFrame, const char* url) = 0;
    virtual void onNavigationComplete(VxBrowser* browser, bool inFrame, const char* url) = 0;
    virtual void onNavigationFailed(VxBrowser* browser, bool inFrame, const char* url, const char* error) = 0;
    virtual void onDocumentLoadBegin(VxBrowser* browser, bool inFrame, const char* url) = 0;
    virtual void onDocumentLoadComplete(VxBrowser* browser, bool inFrame, const char* url) = 0;
    virtual void onDocumentLoadFailed(VxBrowser* browser, bool inFrame, const char* url, const char* error) = 0;
    virtual void onNavigationRequestUnhandled(VxBrowser* browser, bool inFrame, const char* url) = 0;
};

class VxBrowserJavaScriptHandler : public VxBrowserRefCounted {
public:
    // The parameters are null when the page's arguments could not be converted.
    virtual void onJavaScriptCall(VxBrowser* browser, const char* handler, VxBrowserList* parameters) = 0;
};

// In-frame flags are true for a sub-frame. Strings are UTF-8; those given out are copies that the caller frees with
// the foundation's deallocator.
class VxBrowser : public VxBrowserRefCounted {
public:
    ~VxBrowser() override
    {
        setEventHandler(nullptr);
        setJavaScriptHandler(nullptr);
    }

    virtual void setEventHandler(VxBrowserEventHandler* handler) { replace(m_eventHandler, handler); }
    virtual void setJavaScriptHandler(VxBrowserJavaScriptHandler* handler) { replace(m_javaScriptHandler, handler); }

    virtual void* getNativeLayer() = 0;
    virtual bool getRect(VxBrowserRect& rect) = 0;
    virtual bool setRect(const VxBrowserRect& rect) = 0;
    virtual bool getBoolProperty(VxBrowserProperty property, bool& value) = 0;
    virtual bool setBoolProperty(VxBrowserProperty property, bool value) = 0;
    virtual bool getStringProperty(VxBrowserProperty property, char*& value) = 0;
    virtual bool setStringProperty(VxBrowserProperty property, const char* value) = 0;
    virtual bool goBack() = 0;
    virtual bool goForward() = 0;
    virtual bool goToURL(const char* url) = 0;
    virtual bool evaluateJavaScript(const char* script, char*& result) = 0;

    // Each tells the event handler, when there is one. A handler may release the browser: callers keep a reference.
    virtual void onNavigationBegin(bool inFrame, const char* url)
    {
        if (m_eventHandler)
            m_eventHandler->onNavigationBegin(this, inFrame, url);
    }
    virtual void onNavigationComplete(bool inFrame, const char* url)
    {
        if (m_eventHandler)
            m_eventHandler->onNavigationComplete(this, inFrame, url);
    }
    virtual void onNavigationFailed(bool inFrame, const char* url, const char* error)
    {
        if (m_eventHandler)
            m_eventHandler->onNavigationFailed(this, inFrame, url, error);
    }
    virtual void onDocumentLoadBegin(bool inFrame, const char* url)
    {
        if (m_eventHandler)
            m_eventHandler->onDocumentLoadBegin(this, inFrame, url);
    }
    virtual void onDocumentLoadComplete(bool inFrame, const char* url)
    {
        if (m_eventHandler)
            m_eventHandler->onDocumentLoadComplete(this, inFrame, url);
    }
    virtual void onDocumentLoadFailed(bool inFrame, const char* url, const char* error)
    {
        if (m_eventHandler)
            m_eventHandler->onDocumentLoadFailed(this, inFrame, url, error);
    }
    virtual void onNavigationRequestUnhandled(bool inFrame, const char* url)
    {
        if (m_eventHandler)
            m_eventHandler->onNavigationRequestUnhandled(this, inFrame, url);
    }
    virtual void onJavaScriptCall(const char* handler, VxBrowserList* parameters)
    {
        if (m_javaScriptHandler)
            m_javaScriptHandler->onJavaScriptCall(this, handler, parameters);
    }

private:
    template<typename Handler>
    static void replace(Handler*& slot, Handler* handler)
    {
        if (handler)
            handler->retain();
        if (Handler* const previous = std::exchange(slot, handler))
            previous->release();
    }

    VxBrowserEventHandler* m_eventHandler = nullptr;
    VxBrowserJavaScriptHandler* m_javaScriptHandler = nullptr;
};

class VxBrowserFactory : public VxBrowserRefCounted {
public:
    // The display and the parent view are handed through; a browser made is owned by the caller.
    virtual bool createBrowser(void* display, void* parentView, VxBrowser*& browser) = 0;
};

// What a browser implementation may ask of the library.
struct VxBrowserServices {
    // Run-loop actions run in each pass of the engine's waits; adding one twice counts it twice.
    bool (*addRunloopAction)(void (*callback)(void*), void* context);
    void (*removeRunloopAction)(void (*callback)(void*), void* context);
    // One pass of the engine's wait, in which scripts may run; false when the engine cannot wait now.
    bool (*wait)();
    void (*breakWait)();

    bool (*allocate)(uint32_t size, void*& block);
    void (*deallocate)(void* block);
    // A copy with the foundation's allocator, as given-out strings are.
    char* (*copyString)(const char* text);

    bool (*listCreate)(VxBrowserList*& list, uint32_t size);
    void (*listRelease)(VxBrowserList* list);
    bool (*listSetBoolean)(VxBrowserList* list, uint32_t index, bool value);
    bool (*listSetInteger)(VxBrowserList* list, uint32_t index, int32_t value);
    bool (*listSetDouble)(VxBrowserList* list, uint32_t index, double value);
    bool (*listSetUTF8String)(VxBrowserList* list, uint32_t index, const char* value);
    bool (*listSetList)(VxBrowserList* list, uint32_t index, VxBrowserList* value);
    bool (*listSetDictionary)(VxBrowserList* list, uint32_t index, VxBrowserDictionary* value);
    bool (*listSetNone)(VxBrowserList* list, uint32_t index);

    bool (*dictionaryCreate)(VxBrowserDictionary*& dictionary, uint32_t capacity);
    void (*dictionaryRelease)(VxBrowserDictionary* dictionary);
    bool (*dictionarySetBoolean)(VxBrowserDictionary* dictionary, const char* key, bool value);
    bool (*dictionarySetDouble)(VxBrowserDictionary* dictionary, const char* key, double value);
    bool (*dictionarySetUTF8String)(VxBrowserDictionary* dictionary, const char* key, const char* value);
    bool (*dictionarySetDictionary)(VxBrowserDictionary* dictionary, const char* key, VxBrowserDictionary* value);
    bool (*dictionarySetNone)(VxBrowserDictionary* dictionary, const char* key);
};

// The export of the web engine's module, "VxBrowserModuleCreate": its factory, or null when it cannot start.
using VxBrowserModuleFactory = VxBrowserFactory*(const VxBrowserServices* services);
