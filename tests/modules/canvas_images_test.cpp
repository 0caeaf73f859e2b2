// Images that a widget's module finds by path, from where its stack is.

#include <gtest/gtest.h>

#include "engine/objects/card.h"
#include "engine/objects/stack/stack.h"
#include "script/building/module_writer.h"
#include "tests/modules/builtin_calls.h"
#include "tests/support/engine_expressions.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/files.h"

namespace {

// A widget whose "pictureWidth" is the width of the image at the path that its "picture" was set to.
bool writeImageWidget(VxOwnedData& file)
{
    VxScriptModuleWriter module(VxScriptModuleKind::Widget, "com.example.pictures",
                                {"com.norvane.widget", "com.norvane.canvas", "com.norvane.foreign"});
    module.variable("mPath", "String");
    module.handler("SetPicture", {{"pPath", "String"}}, "nothing",
                   [](VxScriptCodeWriter& code) { code.store("mPath", code["pPath"]); });
    module.handler("GetPictureWidth", {}, "UInt32", [](VxScriptCodeWriter& code) {
        code.returnValue(code.evaluate("VxCanvasImageGetWidth",
                                       {code.evaluate("VxCanvasImageMakeWithPath", {code.fetch("mPath")})}));
    });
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
    writeFile(folder / "three.png", runTool("convert -size 3x2 xc:red png:-"));
    const TestStack stack;
    stack->setFileName(VxStringFromUTF8(folder / "pictures.vx"));
    ASSERT_TRUE(stack->ensureCurrentCard().runScriptFragment(VxSTR("create widget as \"com.example.pictures\"")));
    const auto widthOf = [&](const std::string& path) {
        const std::string statement = "set the picture of widget 1 to \"" + path + "\"";
        EXPECT_TRUE(stack->ensureCurrentCard().runScriptFragment(VxStringFromUTF8(statement)));
        return evaluate("the pictureWidth of widget 1");
    };
    EXPECT_EQ(widthOf("three.png"), "3");
    EXPECT_EQ(widthOf(folder / "three.png"), "3");
    EXPECT_NE(widthOf("missing.png"), "3");
}

} // namespace
