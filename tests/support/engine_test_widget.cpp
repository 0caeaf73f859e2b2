/*
 * Builds a clickable widget module whose handlers record what happens to them. OnCreate sets up
 * the colour, the click count and the log, which the other handlers share as module variables.
 * Most event handlers do no more than append their name to the log, while clicking, painting,
 * loading and saving also act on the colour or the count. The lambdas run C++ that emits script
 * code, so a C++ string in them is fixed when the module is built.
 */
#include "tests/support/engine_test_widget.h"

#include "vm/building/module_writer.h"

namespace {

using Code = VxScriptCodeWriter;
using enum VxScriptParameterMode;

// Emits code that appends a comma and a fixed text to mLog: "create" followed by note(code,
// "Open") becomes "create,Open". The text is a constant of the module, so handlers that log a
// value known only at run time build their entry themselves.
void note(Code& code, const char* what)
{
    const auto comma = code.evaluate("VxStringEvalConcatenate", {code.fetch("mLog"), code.text(",")});
    code.store("mLog", code.evaluate("VxStringEvalConcatenate", {comma, code.text(what)}));
}

void defineHandlers(VxScriptModuleWriter& module)
{
    module.variable("mColor", "String");
    module.variable("mClicks", "Number");
    module.variable("mLog", "String");
    module.handler("GetLog", {}, "String", [](Code& code) { code.returnValue(code.fetch("mLog")); });
    module.handler("GetClicks", {}, "Number", [](Code& code) { code.returnValue(code.fetch("mClicks")); });
    module.handler("GetColor", {}, "String", [](Code& code) { code.returnValue(code.fetch("mColor")); });
    // The redraw is what makes a new colour visible, as OnPaint reads mColor afresh each time.
    module.handler("SetColor", {{"pColor", "String"}}, "nothing", [](Code& code) {
        code.store("mColor", code["pColor"]);
        code.call("VxWidgetExecRedrawAll");
    });
    module.property("log", "GetLog", "");
    module.property("clicks", "GetClicks", "");
    module.property("color", "GetColor", "SetColor");
    module.handler("GetPreferredSize", {}, "List", [](Code& code) {
        code.returnValue(code.list({code.number(100), code.number(60)}));
    });
    module.property("preferredSize", "GetPreferredSize", "");

    // A keyed property: "tag" reads "tag KEY" and logs what is stored. "odd" takes too many keys to be one.
    module.handler("GetTagOfElement", {{"pKey", "String"}}, "String", [](Code& code) {
        code.returnValue(code.evaluate("VxStringEvalConcatenate", {code.text("tag "), code["pKey"]}));
    });
    // Logs the key and value as one entry: setting "a" to "b" turns a log of "create" into
    // "create,a=b". Nothing else is stored, so reading the tag "a" still gives "tag a".
    module.handler("SetTagOfElement", {{"pKey", "String"}, {"pValue", "String"}}, "nothing", [](Code& code) {
        const auto pair = code.evaluate("VxStringEvalConcatenate", {code["pKey"], code.text("=")});
        code.store("mLog", code.evaluate("VxStringEvalConcatenate", {code.fetch("mLog"), code.text(",")}));
        code.store("mLog", code.evaluate(
                               "VxStringEvalConcatenate",
                               {code.fetch("mLog"), code.evaluate("VxStringEvalConcatenate", {pair, code["pValue"]})}));
    });
    module.handler("GetOddOfElement", {{"pKey", "String"}, {"pOther", "String"}}, "String",
                   [](Code& code) { code.returnValue(code.text("odd")); });

    // A push button of the toolkit's in a native layer, made only when it is asked for.
    module.foreignHandler("_newButton", {{"pLabel", "ZStringNative"}}, "Pointer",
                          "libgtk-3.so.0>gtk_button_new_with_label");
    module.handler("SetNative", {{"pOn", "CBool"}}, "nothing", [](Code& code) {
        const auto view = code.temporary();
        // The null has to be there first, as the branch below assigns a button only when pOn is
        // true. With false, the null reaches the layer call and no button is made.
        code.assign(view, code.constant(kVxNull));
        code.when(code["pOn"], [&] { code.assign(view, code.call("_newButton", {code.text("Native")})); });
        code.call("VxWidgetSetMyNativeLayer", {view});
    });
    module.property("native", "", "SetNative");

    // The name of the display that the host's window is on, asked of the toolkit.
    module.foreignHandler("_displayName", {{"pDisplay", "Pointer"}}, "ZStringNative",
                          "libgdk-3.so.0>gdk_display_get_name");
    module.handler("GetDisplayName", {}, "String", [](Code& code) {
        // The display comes from the widget's own stack, so the handler relies on that stack
        // having a native window.
        code.returnValue(code.call("_displayName", {code.evaluate("VxWidgetGetMyStackNativeDisplay")}));
    });
    module.property("displayName", "GetDisplayName", "");

    // Pops the text up as a menu at the mouse, and posts "menuChosen" with what was chosen.
    module.handler("SetMenu", {{"pText", "String"}}, "nothing", [](Code& code) {
        // The handler goes on to the post once the popup call has returned, and passes its result
        // on as the only argument, whatever it is.
        const auto chosen = code.call("VxWidgetExecPopupMenuAtLocation", {code["pText"], code.constant(kVxNull)});
        code.call("VxWidgetExecPostWithArguments", {code.text("menuChosen"), code.list({chosen})});
    });
    module.property("choices", "", "SetMenu");

    // The log starts without a comma here, so the entries that note adds later are separated
    // properly. The count must be a number before OnClick adds to it.
    module.handler("OnCreate", {}, "nothing", [](Code& code) {
        code.store("mColor", code.text("red"));
        code.store("mClicks", code.number(0));
        code.store("mLog", code.text("create"));
    });
    for (const char* handler : {"OnOpen", "OnAttach", "OnDetach", "OnClose", "OnStartEditing", "OnMouseEnter",
                                "OnMouseLeave", "OnMouseDown", "OnMouseUp", "OnMouseCancel", "OnTimer"}) {
        // Skipping two characters drops the "On", so OnMouseDown logs "MouseDown". The captured
        // pointer refers to a string literal, which outlives the loop.
        module.handler(handler, {}, "nothing", [handler](Code& code) { note(code, handler + 2); });
    }
    // Takes the saved state as the colour, replacing the "red" from OnCreate. It must accept what
    // OnSave hands out.
    module.handler("OnLoad", {{"pState", "String"}}, "nothing", [](Code& code) {
        code.store("mColor", code["pState"]);
        note(code, "Load");
    });
    module.handler("OnSave", {{"rState", "optional any", Out}}, "nothing", [](Code& code) {
        // Assigning to the register of an Out parameter is how the state gets back to the caller.
        // The colour alone is saved; the clicks and the log are not.
        code.assign(code["rState"], code.fetch("mColor"));
        note(code, "Save");
    });
    module.handler("OnClick", {}, "nothing", [](Code& code) {
        const auto clicks = code.fetch("mClicks");
        // The addition changes the fetched register in place, so the sum has to be stored back
        // into mClicks. The same register then serves the message and the popup result: a first
        // click stores 1 and posts 1.
        code.call("VxArithmeticExecAddNumberToNumber", {code.number(1), clicks});
        code.store("mClicks", clicks);
        code.call("VxWidgetExecPostWithArguments", {code.text("widgetClicked"), code.list({clicks})});
        note(code, "Click");
        // Closing comes last, after the count is stored, posted and logged, and is done only for a
        // popup.
        code.when(code.evaluate("VxWidgetEvalIsPopup"),
                  [&] { code.call("VxWidgetExecClosePopupWithResult", {clicks}); });
    });
    // Logs the script text without running it: "x" adds the entry "Do x".
    module.handler("OnDo", {{"pScript", "String"}}, "nothing", [](Code& code) {
        const auto what = code.evaluate("VxStringEvalConcatenate", {code.text("Do "), code["pScript"]});
        code.store("mLog", code.evaluate("VxStringEvalConcatenate", {code.fetch("mLog"), code.text(",")}));
        code.store("mLog", code.evaluate("VxStringEvalConcatenate", {code.fetch("mLog"), what}));
    });
    module.handler("OnPaint", {}, "nothing", [](Code& code) {
        const auto canvas = code.evaluate("VxCanvasThisCanvas");
        const auto isRed = code.evaluate("VxStringEvalIsEqualTo", {code.fetch("mColor"), code.text("red")});
        const auto red = code.temporary(), blue = code.temporary();
        // Blue is the default, and the branch swaps the two components when the colour equals
        // "red". So "red" paints with (1, 0, 0, 1), and "green" or any other text with (0, 0, 1,
        // 1).
        code.assign(red, code.number(0));
        code.assign(blue, code.number(1));
        code.when(isRed, [&] {
            code.assign(red, code.number(1));
            code.assign(blue, code.number(0));
        });
        const auto color = code.evaluate("VxCanvasColorMakeRGBA", {red, code.number(0), blue, code.number(1)});
        // The paint is part of the canvas state and must be set before the fill that uses it.
        code.call("VxCanvasSetPaint", {code.evaluate("VxCanvasSolidPaintMakeWithColor", {color}), canvas});
        // Bounds are asked for on each paint, so the fill follows the widget's current size.
        const auto bounds = code.evaluate("VxWidgetGetMyBounds");
        code.call("VxCanvasFillPath", {code.evaluate("VxCanvasPathMakeWithRectangle", {bounds}), canvas});
    });
}

} // namespace

bool writeTestWidget(VxOwnedData& file)
{
    VxScriptModuleWriter module(VxScriptModuleKind::Widget, kTestWidgetKind,
                                {"com.norvane.widget", "com.norvane.canvas", "com.norvane.engine",
                                 "com.norvane.foreign", "com.norvane.arithmetic", "com.norvane.list",
                                 "com.norvane.string"});
    defineHandlers(module);
    return module.finish(file);
}
