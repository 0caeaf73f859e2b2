/*
 * Builds a widget module by emitting the code of its handlers through a code writer. Opening the
 * widget creates a browser, hooks two callbacks to it and shows its native layer; closing undoes
 * this. The callbacks forward what the browser reports as messages to the stack found on opening.
 * The module's variables carry the browser, that stack and the last script result from one handler
 * to another.
 */
#include "tests/support/engine_test_browser_widget.h"

#include "vm/building/module_writer.h"

namespace {

using Code = VxScriptCodeWriter;
using Register = Code::Register;

// Emits the test and returns the register with its outcome, for use as the condition of a when
// block.
Register isDefined(Code& code, Register value)
{
    return code.evaluate("VxTypeEvalIsDefined", {value});
}

// Emits a post of the message to the object in mStack, with the arguments packed in order into one
// list. OnOpen must have stored mStack by the time the emitted code runs.
void post(Code& code, const char* message, const Code::Registers& arguments)
{
    code.call("VxEngineExecPostToScriptObjectWithArguments",
              {code.text(message), code.fetch("mStack"), code.list(arguments)});
}

void defineBrowser(VxScriptModuleWriter& module)
{
    module.variable("mBrowser", "optional Pointer");
    module.variable("mStack", "optional any");
    module.variable("mResult", "optional any");

    module.handler("_OnRequest",
                   {{"pContext", "optional Pointer"},
                    {"pBrowser", "Pointer"},
                    {"pType", "UInt32"},
                    {"pState", "UInt32"},
                    {"pFrame", "CBool"},
                    {"pUrl", "ZStringUTF8"},
                    {"pError", "optional ZStringUTF8"}},
                   "nothing", [](Code& code) {
                       // The order here is the order of the message's parameters. The context, the
                       // browser and the error text are not passed on.
                       post(code, "browserEvent", {code["pType"], code["pState"], code["pFrame"], code["pUrl"]});
                   });
    module.handler("_OnCall",
                   {{"pContext", "optional Pointer"},
                    {"pBrowser", "Pointer"},
                    {"pHandler", "ZStringUTF8"},
                    {"pParameters", "optional Pointer"}},
                   "nothing", [](Code& code) {
                       // The empty list stands when the page gives no parameters or when their
                       // conversion fails, so browserCall carries a list as its second argument in
                       // either case.
                       const Register arguments = code.list({});
                       code.when(isDefined(code, code["pParameters"]), [&] {
                           const Register converted = code.temporary();
                           // The converted list arrives in a temporary and replaces the empty one
                           // only if the call reports success.
                           code.when(code.call("browserListToNVBList", {code["pParameters"], converted}),
                                     [&] { code.assign(arguments, converted); });
                       });
                       post(code, "browserCall", {code["pHandler"], arguments});
                   });

    module.handler("OnOpen", {}, "nothing", [](Code& code) {
        code.call("libbrowserInit");
        // Must come before the callbacks are set and before the post below, since both send their
        // messages to mStack.
        code.store("mStack", code.call("VxEngineExecResolveScriptObject", {code.text("this stack")}));
        const Register factory = code.temporary();
        const Register browser = code.temporary();
        const Register none = code.constant(kVxNull);
        // Without a factory the handler ends here with no message, and mBrowser stays unset.
        code.unless(code.call("VxBrowserFactoryGet", {none, factory}), [&] { code.returnNothing(); });
        // A factory that makes no browser is reported with the single argument "none", which a
        // script can tell from the four arguments of a real request event.
        code.unless(code.call("VxBrowserFactoryCreateBrowser", {factory, none, none, browser}), [&] {
            post(code, "browserEvent", {code.text("none")});
            code.returnNothing();
        });
        code.store("mBrowser", browser);
        // The handlers are fetched as values and handed over as callbacks, so the browser can call
        // back into this module from here on.
        code.call("VxBrowserSetRequestHandler", {browser, code.fetch("_OnRequest"), none});
        code.call("VxBrowserSetJavaScriptHandler", {browser, code.fetch("_OnCall"), none});
        code.call("VxWidgetSetMyNativeLayer", {code.call("VxBrowserGetNativeLayer", {browser})});
    });
    module.handler("OnClose", {}, "nothing", [](Code& code) {
        // OnOpen may have returned early without a browser, in which case there is nothing to take
        // down.
        code.when(isDefined(code, code.fetch("mBrowser")), [&] {
            // The layer belongs to the browser, so the widget lets go of it before the browser is
            // released. Clearing mBrowser afterwards keeps a second close from releasing it again.
            code.call("VxWidgetSetMyNativeLayer", {code.constant(kVxNull)});
            code.call("VxBrowserRelease", {code.fetch("mBrowser")});
            code.store("mBrowser", code.constant(kVxNull));
        });
    });

    // Under names that scripts do not use for properties of their own.
    for (const auto& [property, name] : {std::pair{"pageUrl", "url"},
                                         {"pageHtml", "htmlText"},
                                         {"pageAgent", "userAgent"},
                                         {"pageHandlers", "javaScriptHandlers"}}) {
        // Each pair yields two handlers and a property: "pageUrl" gets Get_pageUrl and
        // Set_pageUrl, which read and write the browser's "url".
        const std::string getter = std::string("Get_").append(property);
        const std::string setter = std::string("Set_").append(property);
        module.handler(getter, {}, "optional any", [name](Code& code) {
            code.returnValue(code.call("browserGetProperty", {code.fetch("mBrowser"), code.text(name)}));
        });
        module.handler(setter, {{"pValue", "optional any"}}, "nothing", [name](Code& code) {
            code.call("browserSetProperty", {code.fetch("mBrowser"), code.text(name), code["pValue"]});
        });
        module.property(property, getter, setter);
    }
    module.handler("SetJavaScript", {{"pScript", "String"}}, "nothing", [](Code& code) {
        const Register result = code.temporary();
        // Stored before the script runs, so that a failed evaluation leaves "failed" and not the
        // result of an earlier script.
        code.store("mResult", code.text("failed"));
        code.when(code.call("VxBrowserEvaluateJavaScript", {code.fetch("mBrowser"), code["pScript"], result}),
                  [&] { code.store("mResult", result); });
    });
    module.property("pageScript", "", "SetJavaScript");
    module.handler("GetResult", {}, "optional any", [](Code& code) { code.returnValue(code.fetch("mResult")); });
    module.property("scriptResult", "GetResult", "");
}

} // namespace

bool writeTestBrowserWidget(VxOwnedData& file)
{
    VxScriptModuleWriter module(VxScriptModuleKind::Widget, kTestBrowserWidgetKind,
                                {"com.norvane.widget", "com.norvane.engine", "com.norvane.foreign",
                                 "com.norvane.extensions.libbrowser", "com.norvane.type", "com.norvane.list"});
    // All definitions have to be in the module before finish writes it to the file.
    defineBrowser(module);
    return module.finish(file);
}
