// What buttons of the drawn shapes put on the screen, and that it stays within their rectangles.

#include "engine/controls/button/button.h"
#include "engine/kernel/settings/appearance.h"
#include "engine/kernel/util/scoped_value.h"
#include "engine/script/property_id.h"
#include "tests/support/test_canvas.h"
#include "tests/support/test_objects.h"

#include <gtest/gtest.h>

namespace {

using enum VxPropertyId;

constexpr uint32_t kBlack = 0xFF000000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF;

class ButtonDrawing : public testing::Test {
protected:
    ButtonDrawing() { stack->openWindow({}, VxStackMode::TopLevel); }
    ~ButtonDrawing() override { stack->close(); }

    // Without its name, so that only the shape is drawn.
    VxButton& add(const char* style, VxRectangle rect)
    {
        VxButton& button = attach(*stack->getCard(), std::make_unique<VxButton>(), style);
        button.setRect(rect);
        set(button, Style, style);
        set(button, ShowName, "false");
        VxObjectPaints& paints = button.appearance().paints;
        paints.setColor(VxColorSlot::Foreground, {kVxBlack});
        paints.setColor(VxColorSlot::Background, {kTestGreen});
        paints.setColor(VxColorSlot::Hilite, {kTestBlue});
        return button;
    }

    static void set(VxButton& button, VxPropertyId property, const char* value)
    {
        EXPECT_TRUE(button.setPropertyFromText(property, VxStringFromUTF8(value))) << value;
    }

    // Draws the button on a canvas with a margin of 2 pixels around it.
    static TestCanvas drawn(VxButton& button)
    {
        const VxRectangle& rect = button.getRect();
        TestCanvas canvas(rect.right() + 2, rect.bottom() + 2);
        button.draw(canvas.context, rect, true, false);
        return canvas;
    }

    static bool paintsOutside(const TestCanvas& canvas, const VxRectangle& rect)
    {
        for (int32_t y = 0; y < rect.bottom() + 2; ++y)
            for (int32_t x = 0; x < rect.right() + 2; ++x)
                if (!VxUtilRectContainsPoint(rect, int16_t(x), int16_t(y)) && canvas.at(x, y) != 0)
                    return true;
        return false;
    }

    const VxScopedValue<VxLook> look{Vxlook, VxLook::Windows95};
    TestStack stack;
};

TEST_F(ButtonDrawing, ARoundRectangleIsFramedAlongTheInsideOfItsEdges)
{
    for (const char* width : {"1", "2", "4"}) {
        SCOPED_TRACE(width);
        VxButton& button = add("roundrect", {2, 2, 30, 14});
        set(button, BorderWidth, width);
        const TestCanvas canvas = drawn(button);
        EXPECT_FALSE(paintsOutside(canvas, button.getRect()));
        // The middle of each straight side, on the button's outermost pixels.
        EXPECT_EQ(canvas.at(2, 9), kBlack);
        EXPECT_EQ(canvas.at(31, 9), kBlack);
        EXPECT_EQ(canvas.at(17, 2), kBlack);
        EXPECT_EQ(canvas.at(17, 15), kBlack);
        EXPECT_EQ(canvas.at(17, 9), kGreen);
    }

    VxButton& unframed = add("roundrect", {2, 2, 30, 14});
    set(unframed, BorderWidth, "0");
    const TestCanvas canvas = drawn(unframed);
    EXPECT_EQ(canvas.at(2, 9), kGreen);
    EXPECT_EQ(canvas.at(31, 9), kGreen);
}

TEST_F(ButtonDrawing, AnOvalIsFilledWhenOpaqueAndFramedWhenBorderedOrHilited)
{
    struct Case {
        std::vector<std::pair<VxPropertyId, const char*>> settings;
        uint32_t edge, middle;
    };
    const Case cases[] = {
        {{}, 0, 0},
        {{{Hilite, "true"}}, kBlack, 0},
        {{{Opaque, "true"}}, kGreen, kGreen},
        {{{Opaque, "true"}, {Hilite, "true"}}, kBlack, kBlue},
        {{{Opaque, "true"}, {Hilite, "true"}, {HiliteFill, "false"}}, kBlack, kGreen},
        {{{ShowBorder, "true"}}, kBlack, 0},
        {{{HiliteBorder, "false"}, {Hilite, "true"}}, 0, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(&test - cases);
        VxButton& oval = add("oval", {2, 2, 24, 14});
        for (const auto& [property, value] : test.settings)
            set(oval, property, value);
        const TestCanvas canvas = drawn(oval);
        EXPECT_FALSE(paintsOutside(canvas, oval.getRect()));
        EXPECT_EQ(canvas.at(2, 9), test.edge);
        EXPECT_EQ(canvas.at(14, 9), test.middle);
        EXPECT_EQ(canvas.at(3, 3), 0u) << "the corners stay clear";
    }
}

} // namespace
