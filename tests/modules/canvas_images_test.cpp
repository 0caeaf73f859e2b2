// Images that modules find by path: a widget's from where its stack is, an extension's among its resources.

#include <gtest/gtest.h>

#include "engine/objects/card.h"
#include "engine/objects/stack/stack.h"
#include "tests/modules/builtin_calls.h"
#include "tests/support/engine_expressions.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/files.h"
#include "vm/building/module_writer.h"

namespace {

// A widget whose "pictureWidth" is the width of the image at the path that its "picture" was set to.
bool writeImageWidget(VxOwnedData& file)
{
    // The kind and name given here count later: the script creates the widget by this very name,
    // and the canvas module has to be among those listed for its image handlers to be called
    // below.
    VxScriptModuleWriter module(VxScriptModuleKind::Widget, "com.example.pictures",
                                {"com.norvane.widget", "com.norvane.canvas", "com.norvane.foreign"});
    module.variable("mPath", "String");
    module.handler("SetPicture", {{"pPath", "String"}}, "nothing",
                   [](VxScriptCodeWriter& code) { code.store("mPath", code["pPath"]); });
    // The image is made anew from the stored path at each read, so setting "picture" looks for no
    // file and a bad path shows only once the width is asked for.
    module.handler("GetPictureWidth", {}, "UInt32", [](VxScriptCodeWriter& code) {
        code.returnValue(code.evaluate("VxCanvasImageGetWidth",
                                       {code.evaluate("VxCanvasImageMakeWithPath", {code.fetch("mPath")})}));
    });
    // The empty name stands for the accessor a property lacks: "picture" can only be set and
    // "pictureWidth" only read.
    module.property("picture", "", "SetPicture");
    module.property("pictureWidth", "GetPictureWidth", "");
    return module.finish(file);
}

TEST(CanvasImages, AreFoundBesideTheStackOrWhereAnAbsolutePathSays)
{
    VxOwnedData file;
    VxScriptModuleRef module;
    ASSERT_TRUE(writeImageWidget(file)) << takeError();
    ASSERT_TRUE(VxScriptCreateModuleFromData(file, module)) << takeError();
    const TemporaryFolder folder;
    // Three wide and two high, so a height returned by mistake would not pass for the width.
    writeFile(folder / "three.png", runTool("convert -size 3x2 xc:red png:-"));
    const TestStack stack;
    // No file of this name is written; the name alone tells in which folder the stack is.
    stack->setFileName(VxStringFromUTF8(folder / "pictures.vx"));
    ASSERT_TRUE(stack->ensureCurrentCard().runScriptFragment(VxSTR("create widget as \"com.example.pictures\"")));
    // The expectation inside covers the setting alone, which succeeds for a missing file too, as
    // it merely stores the path.
    const auto widthOf = [&](const std::string& path) {
        const std::string statement = "set the picture of widget 1 to \"" + path + "\"";
        EXPECT_TRUE(stack->ensureCurrentCard().runScriptFragment(VxStringFromUTF8(statement)));
        return evaluate("the pictureWidth of widget 1");
    };
    EXPECT_EQ(widthOf("three.png"), "3");
    EXPECT_EQ(widthOf(folder / "three.png"), "3");
    EXPECT_NE(widthOf("missing.png"), "3");
}

TEST(CanvasImages, AreFoundInTheResourcesOfTheRunningExtension)
{
    const TemporaryFolder folder;
    VxScriptModuleWriter module(VxScriptModuleKind::Library, "com.example.resources",
                                {"com.norvane.canvas", "com.norvane.foreign"});
    module.handler("resourceWidth", {{"pPath", "String"}}, "Number", [](VxScriptCodeWriter& code) {
        code.returnValue(code.evaluate("VxCanvasImageGetWidth",
                                       {code.evaluate("VxCanvasImageMakeWithResourceFile", {code["pPath"]})}));
    });
    VxOwnedData file;
    ASSERT_TRUE(module.finish(file)) << takeError();
    // The compiled module goes to disk because the script statement below loads an extension from
    // a file.
    writeFile(folder / "resources.module", VxDataGetView(file));
    writeFile(folder / "three.png", runTool("convert -size 3x2 xc:red png:-"));
    const TestStack stack;
    const std::string load = "load extension from file \"" + folder / "resources.module" + "\" with resource path \"" +
                             folder.path() + "/\"";
    ASSERT_TRUE(stack->ensureCurrentCard().runScriptFragment(VxStringFromUTF8(load)));
    // A failing call is caught within the script and becomes "none", so the fragment itself
    // succeeds either way and the global tells the outcomes apart.
    const auto widthOf = [&](const std::string& path) {
        const std::string statements =
            "global g\ntry\nput resourceWidth(\"" + path + "\") into g\ncatch tError\nput \"none\" into g\nend try";
        EXPECT_TRUE(stack->ensureCurrentCard().runScriptFragment(VxStringFromUTF8(statements)));
        return takeGlobal("g");
    };
    EXPECT_EQ(widthOf("three.png"), "3");
    EXPECT_EQ(widthOf("four.png"), "none");
    // Unloading goes by the name the module was written with, not by the name of its file.
    EXPECT_TRUE(stack->ensureCurrentCard().runScriptFragment(VxSTR("unload extension \"com.example.resources\"")));
}

} // namespace
