/*
 * Connects three parties: callers of the C functions, browser implementations and the engine's run
 * loop. Callers get a factory from a table that makes each one on first request, and the browser
 * functions then check for null and forward to virtual methods, while two adapter classes carry
 * events back to C callbacks. Implementations register polling actions in a linked list, which the
 * engine runs through the callback it gets from VxBrowserLibraryGetRunloopCallback. The table, the
 * list and the two wait functions are plain globals without locks. VxBrowserLibraryFinalize
 * deletes the factories, so pointers to them must not be used after it.
 */
#include "browser/browser_library.h"

#include <strings.h>

#include "platform/runloop_actions.h"

#include <new>
#include <utility>

namespace {

// One row of the table. The factory stays null until makeFactory first succeeds, and from then on
// the row owns it.
struct FactoryEntry {
    const char* name;
    VxBrowserFactory* factory;
    bool (*create)(VxBrowserFactory*& factory);
};

// The row with the null name ends the table, and the loops over it stop there, so new rows go
// above it. Their order is the order of preference when any factory will do.
FactoryEntry factories[] = {
    {"WebView", nullptr, VxWebViewBrowserFactoryCreate},
    {nullptr, nullptr, nullptr},
};

// Both stay null until the engine sets them. Until then VxBrowserWait answers true without
// waiting, and VxBrowserBreakWait does nothing.
VxBrowserWaitFunction waitFunction = nullptr;
VxBrowserBreakWaitFunction breakWaitFunction = nullptr;

// Newest first. An action removed while the list is being run stays linked, marked, until the outermost pass frees it,
// since a pass further out may be standing on it.
struct RunloopAction {
    VxBrowserRunloopCallback callback;
    void* context;
    // Adds less removals of the same callback and context; the action goes when this reaches 0.
    uint32_t references;
    bool removed;
    RunloopAction* next;
};

RunloopAction* runloopActions = nullptr;
// The number of runRunloopActions calls now on the stack. It exceeds 1 when an action waits and
// the engine's wait runs the actions again.
uint32_t runningDepth = 0;

// Marked actions are passed over, so a pair that is removed and added again during a pass gets a
// new node, and the old one is still freed.
RunloopAction* findLiveAction(VxBrowserRunloopCallback callback, void* context)
{
    for (RunloopAction* action = runloopActions; action; action = action->next) {
        if (!action->removed && action->callback == callback && action->context == context)
            return action;
    }
    return nullptr;
}

// Walks the addresses of the links rather than the nodes, so that the head needs no case of its
// own. It frees at once, and is therefore called only while no pass is running.
void unlinkAction(RunloopAction* target)
{
    for (RunloopAction** link = &runloopActions; *link; link = &(*link)->next) {
        if (*link == target) {
            *link = target->next;
            VxBrowserMemoryDeallocate(target);
            return;
        }
    }
}

void runRunloopActions(void*)
{
    ++runningDepth;
    // The link, not the node, is the loop's position, so a marked node can be cut out in place and
    // the walk goes on from the same link.
    for (RunloopAction** link = &runloopActions; *link;) {
        RunloopAction* action = *link;
        if (action->removed) {
            // In a nested pass the outer one still holds a pointer to a node or to its next field,
            // so only the outermost pass may free.
            if (runningDepth == 1) {
                *link = action->next;
                VxBrowserMemoryDeallocate(action);
            } else {
                link = &action->next;
            }
            continue;
        }
        // The callback may add or remove actions, itself included. Its own node stays linked while
        // a pass runs, so reading its next field afterwards is valid. Actions added meanwhile go
        // to the head, behind this position, and first run in a later pass.
        action->callback(action->context);
        link = &action->next;
    }
    --runningDepth;
}

// Actions that are only waiting to be freed poll nothing.
bool hasLiveActions(void*)
{
    for (const RunloopAction* action = runloopActions; action; action = action->next) {
        if (!action->removed)
            return true;
    }
    return false;
}

// A factory once made is reused. A failure leaves the row null, whatever the creator stored, so
// the next request tries again.
bool makeFactory(FactoryEntry& entry)
{
    if (entry.factory == nullptr && (entry.create == nullptr || !entry.create(entry.factory)))
        entry.factory = nullptr;
    return entry.factory != nullptr;
}

// Events as calls of one C callback.
class RequestAdapter final : public VxBrowserEventHandler {
public:
    RequestAdapter(VxBrowserRequestCallback callback, void* context) : m_callback(callback), m_context(context) {}

    void onNavigationBegin(VxBrowser* browser, bool inFrame, const char* url) override
    {
        tell(browser, kVxBrowserRequestTypeNavigate, kVxBrowserRequestStateBegin, inFrame, url, nullptr);
    }
    void onNavigationComplete(VxBrowser* browser, bool inFrame, const char* url) override
    {
        tell(browser, kVxBrowserRequestTypeNavigate, kVxBrowserRequestStateComplete, inFrame, url, nullptr);
    }
    void onNavigationFailed(VxBrowser* browser, bool inFrame, const char* url, const char* error) override
    {
        tell(browser, kVxBrowserRequestTypeNavigate, kVxBrowserRequestStateFailed, inFrame, url, error);
    }
    void onDocumentLoadBegin(VxBrowser* browser, bool inFrame, const char* url) override
    {
        tell(browser, kVxBrowserRequestTypeDocumentLoad, kVxBrowserRequestStateBegin, inFrame, url, nullptr);
    }
    void onDocumentLoadComplete(VxBrowser* browser, bool inFrame, const char* url) override
    {
        tell(browser, kVxBrowserRequestTypeDocumentLoad, kVxBrowserRequestStateComplete, inFrame, url, nullptr);
    }
    void onDocumentLoadFailed(VxBrowser* browser, bool inFrame, const char* url, const char* error) override
    {
        tell(browser, kVxBrowserRequestTypeDocumentLoad, kVxBrowserRequestStateFailed, inFrame, url, error);
    }
    void onNavigationRequestUnhandled(VxBrowser* browser, bool inFrame, const char* url) override
    {
        tell(browser, kVxBrowserRequestTypeNavigate, kVxBrowserRequestStateUnhandled, inFrame, url, nullptr);
    }

private:
    // Every event ends here. The error is null except for the two failed events, and the strings
    // are passed on without a copy.
    void tell(VxBrowser* browser, VxBrowserRequestType type, VxBrowserRequestState state, bool inFrame, const char* url,
              const char* error)
    {
        m_callback(m_context, browser, type, state, inFrame, url, error);
    }

    // Not null, because VxBrowserSetRequestHandler makes an adapter only when there is a callback.
    VxBrowserRequestCallback m_callback;
    // Handed back with each event and never freed here; whoever set it must keep it valid as long
    // as the handler is in place.
    void* m_context;
};

// The script counterpart of RequestAdapter. Null parameters are passed on as they are, so the
// callback has to expect them.
class JavaScriptAdapter final : public VxBrowserJavaScriptHandler {
public:
    JavaScriptAdapter(VxBrowserJavaScriptCallback callback, void* context) : m_callback(callback), m_context(context) {}

    void onJavaScriptCall(VxBrowser* browser, const char* handler, VxBrowserList* parameters) override
    {
        m_callback(m_context, browser, handler, parameters);
    }

private:
    VxBrowserJavaScriptCallback m_callback;
    void* m_context;
};

bool allocateForModule(uint32_t size, void*& block)
{
    return VxBrowserMemoryAllocate(size, block);
}

bool listSetNone(VxBrowserList* list, uint32_t index)
{
    VxBrowserValue* cell = list ? list->at(index) : nullptr;
    if (cell)
        cell->clear();
    return cell != nullptr;
}

// The cell is obtained with findOrAdd, so a key that was not there is added rather than refused. A
// null dictionary or key, or no cell, answers false.
bool dictionarySetNone(VxBrowserDictionary* dictionary, const char* key)
{
    VxBrowserValue* cell = dictionary && key ? dictionary->findOrAdd(key) : nullptr;
    if (cell)
        cell->clear();
    return cell != nullptr;
}

// Designated initializers must follow the order of the members in VxBrowserServices, so a new
// service takes the same place in both. The table has static lifetime, and a browser module may
// keep its address.
const VxBrowserServices kServices{
    .addRunloopAction = VxBrowserAddRunloopAction,
    .removeRunloopAction = VxBrowserRemoveRunloopAction,
    .wait = VxBrowserWait,
    .breakWait = VxBrowserBreakWait,
    .allocate = allocateForModule,
    .deallocate = VxBrowserMemoryDeallocate,
    .copyString = VxBrowserCopyString,
    .listCreate = VxBrowserListCreate,
    .listRelease = VxBrowserListRelease,
    .listSetBoolean = VxBrowserListSetBoolean,
    .listSetInteger = VxBrowserListSetInteger,
    .listSetDouble = VxBrowserListSetDouble,
    .listSetUTF8String = VxBrowserListSetUTF8String,
    .listSetList = VxBrowserListSetList,
    .listSetDictionary = VxBrowserListSetDictionary,
    .listSetNone = listSetNone,
    .dictionaryCreate = VxBrowserDictionaryCreate,
    .dictionaryRelease = VxBrowserDictionaryRelease,
    .dictionarySetBoolean = VxBrowserDictionarySetBoolean,
    .dictionarySetDouble = VxBrowserDictionarySetDouble,
    .dictionarySetUTF8String = VxBrowserDictionarySetUTF8String,
    .dictionarySetDictionary = VxBrowserDictionarySetDictionary,
    .dictionarySetNone = dictionarySetNone,
};

} // namespace

const VxBrowserServices& VxBrowserGetServices()
{
    return kServices;
}

bool VxBrowserAddRunloopAction(VxBrowserRunloopCallback callback, void* context)
{
    if (RunloopAction* action = findLiveAction(callback, context)) {
        ++action->references;
        return true;
    }
    void* block;
    if (!VxBrowserMemoryAllocate(sizeof(RunloopAction), block))
        return false;
    // The old head is read into the new node before the head is replaced, so this puts the action
    // at the front with one reference.
    runloopActions = new (block) RunloopAction{callback, context, 1, false, runloopActions};
    return true;
}

void VxBrowserRemoveRunloopAction(VxBrowserRunloopCallback callback, void* context)
{
    RunloopAction* action = findLiveAction(callback, context);
    // The count is compared before it drops: from 2 the action stays with 1, while from 1 it falls
    // to 0 and the action is removed below. A pair that was never added is ignored.
    if (action == nullptr || action->references-- > 1)
        return;
    // Unlinking during a pass would free a node that the pass may be standing on, so it is only
    // marked.
    if (runningDepth > 0)
        action->removed = true;
    else
        unlinkAction(action);
}

bool VxBrowserWait()
{
    return waitFunction == nullptr || waitFunction();
}

void VxBrowserBreakWait()
{
    if (breakWaitFunction)
        breakWaitFunction();
}

VX_BROWSER_EXPORT bool VxBrowserLibraryInitialize()
{
    return true;
}

VX_BROWSER_EXPORT void VxBrowserLibraryFinalize()
{
    // Deletes directly, whatever the reference count. Taking the pointer out of the row first
    // makes a second call harmless and lets a later request make the factory anew.
    for (FactoryEntry* entry = factories; entry->name; ++entry)
        delete std::exchange(entry->factory, nullptr);
}

VX_BROWSER_EXPORT void VxBrowserLibrarySetWaitFunction(VxBrowserWaitFunction function)
{
    waitFunction = function;
}

VX_BROWSER_EXPORT void VxBrowserLibrarySetBreakWaitFunction(VxBrowserBreakWaitFunction function)
{
    breakWaitFunction = function;
}

VX_BROWSER_EXPORT bool VxBrowserLibraryGetRunloopCallback(VxBrowserRunloopCallback& callback, void*& context)
{
    callback = runRunloopActions;
    // runRunloopActions ignores its context.
    context = nullptr;
    // So that a run that used a browser once sleeps as long as any other while no browser needs polling.
    VxRunloopActions::setPollQuery(runRunloopActions, hasLiveActions);
    return true;
}

VX_BROWSER_EXPORT bool VxBrowserFactoryGet(const char* id, VxBrowserFactory*& factory)
{
    // Names are compared without regard to case, so "webview" finds "WebView".
    const bool anyWillDo = id == nullptr || *id == '\0' || strcasecmp(id, "default") == 0;
    for (FactoryEntry* entry = factories; entry->name; ++entry) {
        if (!anyWillDo && strcasecmp(entry->name, id) != 0)
            continue;
        if (makeFactory(*entry)) {
            factory = entry->factory;
            return true;
        }
        // A factory asked for by name has no substitute, whereas a request for any goes on to the
        // next row. On failure the caller's pointer is left unchanged.
        if (!anyWillDo)
            return false;
    }
    return false;
}

VX_BROWSER_EXPORT bool VxBrowserFactoryCreateBrowser(VxBrowserFactory* factory, void* display, void* parentView,
                                                     VxBrowser*& browser)
{
    return factory != nullptr && factory->createBrowser(display, parentView, browser);
}

// Returns its argument, null included, so that a caller can retain and store in one expression.
VX_BROWSER_EXPORT VxBrowser* VxBrowserRetain(VxBrowser* browser)
{
    if (browser)
        browser->retain();
    return browser;
}

VX_BROWSER_EXPORT void VxBrowserRelease(VxBrowser* browser)
{
    if (browser)
        browser->release();
}

VX_BROWSER_EXPORT void* VxBrowserGetNativeLayer(VxBrowser* browser)
{
    return browser ? browser->getNativeLayer() : nullptr;
}

// Like the browser functions after it, this answers false for a null browser and leaves the output
// untouched.
VX_BROWSER_EXPORT bool VxBrowserGetRect(VxBrowser* browser, VxBrowserRect& rect)
{
    return browser && browser->getRect(rect);
}

VX_BROWSER_EXPORT bool VxBrowserSetRect(VxBrowser* browser, VxBrowserRect rect)
{
    return browser && browser->setRect(rect);
}

VX_BROWSER_EXPORT bool VxBrowserGetBoolProperty(VxBrowser* browser, VxBrowserProperty property, bool& value)
{
    return browser && browser->getBoolProperty(property, value);
}

VX_BROWSER_EXPORT bool VxBrowserSetBoolProperty(VxBrowser* browser, VxBrowserProperty property, bool value)
{
    return browser && browser->setBoolProperty(property, value);
}

VX_BROWSER_EXPORT bool VxBrowserGetStringProperty(VxBrowser* browser, VxBrowserProperty property, char*& value)
{
    return browser && browser->getStringProperty(property, value);
}

VX_BROWSER_EXPORT bool VxBrowserSetStringProperty(VxBrowser* browser, VxBrowserProperty property, const char* value)
{
    return browser && browser->setStringProperty(property, value);
}

VX_BROWSER_EXPORT bool VxBrowserGoBack(VxBrowser* browser)
{
    return browser && browser->goBack();
}

VX_BROWSER_EXPORT bool VxBrowserGoForward(VxBrowser* browser)
{
    return browser && browser->goForward();
}

VX_BROWSER_EXPORT bool VxBrowserGoToURL(VxBrowser* browser, const char* url)
{
    return browser && url && browser->goToURL(url);
}

VX_BROWSER_EXPORT bool VxBrowserEvaluateJavaScript(VxBrowser* browser, const char* script, char*& result)
{
    return browser && script && browser->evaluateJavaScript(script, result);
}

VX_BROWSER_EXPORT bool VxBrowserSetRequestHandler(VxBrowser* browser, VxBrowserRequestCallback callback, void* context)
{
    if (browser == nullptr)
        return false;
    // A null callback makes no adapter, and setting a null handler takes the present one away.
    VxBrowserEventHandler* handler = callback ? new RequestAdapter(callback, context) : nullptr;
    browser->setEventHandler(handler);
    // The adapter starts with one reference and the browser's setter adds a second. Giving up the
    // first leaves the browser as sole owner, so the adapter goes when it is replaced or the
    // browser is destroyed.
    if (handler)
        handler->release();
    return true;
}

VX_BROWSER_EXPORT bool VxBrowserSetJavaScriptHandler(VxBrowser* browser, VxBrowserJavaScriptCallback callback,
                                                     void* context)
{
    if (browser == nullptr)
        return false;
    VxBrowserJavaScriptHandler* handler = callback ? new JavaScriptAdapter(callback, context) : nullptr;
    browser->setJavaScriptHandler(handler);
    // The same handover as for the request handler: the browser keeps the only reference.
    if (handler)
        handler->release();
    return true;
}
