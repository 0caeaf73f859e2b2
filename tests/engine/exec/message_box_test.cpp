// The message box of an application: its stack "Message Box" shows what is put into the message.

#include "engine/controls/field/field.h"
#include "engine/core/engine_state.h"
#include "engine/core/global_names.h"
#include "engine/core/util/scoped_value.h"
#include "engine/exec/context.h"
#include "engine/exec/interface/navigation/window_modes.h"
#include "engine/exec/interface/showing.h"
#include "engine/objects/card.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/stack/stack.h"
#include "foundation/string.h"
#include "tests/support/engine_fixture.h"

#include <gtest/gtest.h>

namespace {

TEST(MessageBox, ShowsTheMessageInItsFirstField)
{
    TestStack box("", "Message Box");
    ASSERT_TRUE(box->runScriptFragment(VxSTR("create field \"Shown\"\ncreate field \"Other\"")));
    const VxScopedValue withInterface(Vxnoui, false);

    ASSERT_TRUE(box->runScriptFragment(VxSTR("put \"hello\" into msg")));
    VxField* shown = VxField::from(box->ensureCurrentCard().getObjectByNumber(1, VxObjectType::Field));
    VxField* other = VxField::from(box->ensureCurrentCard().getObjectByNumber(2, VxObjectType::Field));
    ASSERT_TRUE(shown && other);
    EXPECT_EQ(VxStringConvertToUTF8(shown->GetText(0)), "hello");
    EXPECT_EQ(VxStringConvertToUTF8(other->GetText(0)), "");
    EXPECT_EQ(box->getMode(), VxStackMode::Modeless);

    // A put after the message adds to what the box shows.
    ASSERT_TRUE(box->runScriptFragment(VxSTR("put \" world\" after msg")));
    EXPECT_EQ(VxStringConvertToUTF8(shown->GetText(0)), "hello world");

    ASSERT_TRUE(box->runScriptFragment(VxSTR("hide message box")));
    EXPECT_FALSE(box->isOpen());
    ASSERT_TRUE(box->runScriptFragment(VxSTR("show message box")));
    EXPECT_EQ(box->getMode(), VxStackMode::Palette);
}

// A handler that runs in no object, while no stack is the default, has no stack to look in.
TEST(MessageBox, WithoutARunningStackIsNotFound)
{
    TestStack box("", "Message Box");
    const VxScopedValue<VxStack*> noDefault(Vxdefaultstack, nullptr);
    VxExecutionContext context(nullptr);
    EXPECT_EQ(VxInterfaceGetRunningStack(context), nullptr);
    EXPECT_EQ(VxInterfaceFindStackToOpen(context, VxNames::MessageBox), nullptr);
    VxIdeExecShowMessageBox(context, true);
    EXPECT_FALSE(box->isOpen());
}

} // namespace
