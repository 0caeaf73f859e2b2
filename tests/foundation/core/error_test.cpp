/*
 * Creates and throws errors, then checks their message text, which one is pending and the frames
 * they collect. Taking an error returns its message and leaves none pending.
 */
#include "tests/support/sample_values.h"

using namespace sample;

TEST(Errors, FillTheirMessagesFromTheDetails)
{
    // PATH finds path, as case does not matter; unknown, null and empty keys yield nothing. %%
    // becomes one percent sign, so a {path} after it stays as text. An unclosed %{abc loses only
    // its %{.
    const std::pair<const char*, const char*> cases[] = {
        {"file %{PATH} has %{count}", "file a.txt has 3"},
        {"[%{missing}%{absent}%{}]", "[]"},
        {"100%% % %", "100% % %"},
        {"%%{path}", "%{path}"},
        {"end %{", "end %{"},
        {"end %{abc", "end abc"},
    };
    for (const auto& [pattern, message] : cases) {
        EXPECT_FALSE(VxErrorThrowGenericWithMessage(
            VxStringFromUTF8(pattern), {{"path", VxSTR("a.txt")}, {"absent", nullptr}, {"count", integer(3)}}));
        EXPECT_EQ(takeError(), message);
    }
}

TEST(Errors, OnlyTheLastThrownIsPending)
{
    VxErrorThrowGeneric(VxSTR("first"));
    VxErrorThrowUnimplemented(VxSTR("second"));
    // This throws the very object that is already pending, which must survive being replaced by
    // itself.
    VxErrorThrow(VxErrorPeek());
    EXPECT_EQ(VxValueGetTypeInfo(VxErrorPeek()), kVxUnimplementedErrorTypeInfo);
    EXPECT_EQ(VxErrorGetDomain(VxErrorPeek()), VxNAME("runtime"));
    EXPECT_EQ(takeError(), "second");
    EXPECT_FALSE(VxErrorIsPending());
}

TEST(Errors, RememberTheFramesTheyLeft)
{
    VxOwnedError error;
    ASSERT_TRUE(VxErrorCreate(kVxGenericErrorTypeInfo, nullptr, error.out()));
    for (uint32_t level = 0; level < 9; ++level)
        ASSERT_TRUE(VxErrorUnwind(error, integer(int32_t(level)), 10 + level, 20 + level));
    // Level 0 is the frame unwound first, so nine frames fill levels 0 to 8, and level 9 gives
    // null.
    EXPECT_EQ(VxErrorGetDepth(error), 9u);
    EXPECT_EQ(describe(VxErrorGetTargetAtLevel(error, 8)), "8");
    EXPECT_EQ(VxErrorGetRowAtLevel(error, 0), 10u);
    EXPECT_EQ(VxErrorGetColumnAtLevel(error, 4), 24u);
    EXPECT_EQ(VxErrorGetTargetAtLevel(error, 9), nullptr);
}
