// Paragraphs whose view is no field: what they lack, and the images that they show, come from their client alone.

#include "engine/core/global_names.h"
#include "engine/drawing/fonts/font.h"
#include "engine/text/layout/text_image.h"
#include "engine/text/layout/text_layout.h"
#include "engine/text/link_attributes.h"
#include "engine/text/paragraph_list.h"
#include "engine/text/text_client.h"
#include "foundation/string.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// A stub with nothing but a size: it draws nothing and matches no object, so a test sees it
// through the room it takes in the layout.
class Picture final : public VxTextImage {
public:
    Picture(int32_t width, int32_t height) : VxTextImage(width, height) {}
    bool mayBe(const VxObject&) const override { return false; }
    void draw(VxDrawingContext&, VxTextPoint) const override {}
};

// Answers each question with a constant or from a public field, so a test can change a field and
// then see whether a paragraph picks it up.
class PlainClient final : public VxTextClient {
public:
    std::set<VxTextOption> options;
    VxTextAlign align = VxTextAlign::Left;
    std::vector<uint16_t> stops;
    VxMargins margins{};
    // One entry per request, in order and with repeats kept, so comparing it whole also shows how
    // often an image was asked for.
    std::vector<std::string> askedImages;
    std::shared_ptr<VxFont> font = VxFontCreate(VxNames::Helvetica, 0, 12);

    bool hasTextOption(VxTextOption option) const override { return options.contains(option); }
    VxTextAlign getTextAlign() const override { return align; }
    int16_t getFirstIndent() const override { return 0; }
    const std::vector<uint16_t>& getOwnTabStops() const override { return stops; }
    // A view into the same vector that getOwnTabStops() refers to: assigning to stops can leave a
    // span taken earlier dangling.
    std::span<const uint16_t> getTabStops() const override { return stops; }
    std::span<const VxTabAlign> getTabAlignments() const override { return {}; }
    VxBidiDirection getTextDirection() const override { return VxBidiDirection::LeftToRight; }
    VxCursorMovement getCursorMovement() const override { return VxCursorMovement::Default; }
    int32_t getLayoutWidth() const override { return 1000; }
    int32_t getFixedLineHeight() const override { return 0; }
    int32_t getMaxAscent() const override { return 10; }
    int32_t getSpaceWidth() const override { return 4; }
    VxRectangle getTextBox() const override { return {0, 0, 1000, 100}; }
    VxMargins getTextMargins() const override { return margins; }
    int32_t getTextBorderWidth() const override { return 0; }
    const std::shared_ptr<VxFont>& getTextFont() const override { return font; }
    // Repeats the values that font is created from, so the two must be changed together.
    VxFontAttributes getTextFontAttributes() const override { return {VxRetained(VxNames::Helvetica), 0, 12}; }
    uint32_t getTextPixel(VxColorSlot) const override { return 0; }
    void setTextForeground(VxDrawingContext&, VxColorSlot, bool, bool, bool) const override {}
    void drawTextHilite(VxDrawingContext&, const VxRectangle&) const override {}
    void drawTextBevel(VxDrawingContext&, const VxRectangle&, VxBevelStyle, uint16_t) const override {}
    VxLinkAttributes getTextLinkAttributes() const override { return {}; }
    std::shared_ptr<VxTextImage> resolveTextImage(VxStringRef source) override
    {
        askedImages.push_back(VxStringConvertToUTF8(source));
        // A new picture of the same size for whatever source; its 300 is the width that the image
        // test measures against.
        return std::make_shared<Picture>(300, 40);
    }
};

// The client is declared first and so destroyed last, which keeps it alive while the list that was
// given its address goes away.
struct ClientText {
    PlainClient client;
    std::unique_ptr<VxParagraphList> paragraphs;

    explicit ClientText(const char* text) : paragraphs(VxParagraphList::fromText(VxStringFromUTF8(text)))
    {
        client.stops = {32};
        paragraphs->setOwner(&client);
    }
    VxParagraph& first() { return *paragraphs->first(); }
};

TEST(TextClient, GivesParagraphsWhatTheyLack)
{
    ClientText text("a\tb");
    text.client.align = VxTextAlign::Right;
    // Set after the list already has its owner, so the checks below need paragraphs to pick up the
    // client's later values.
    text.client.stops = {30, 90};
    text.client.margins.left = 10;
    text.client.options = {VxTextOption::VerticalGrid, VxTextOption::HorizontalGrid};
    VxParagraph& paragraph = text.first();
    EXPECT_EQ(paragraph.getTextAlign(), VxTextAlign::Right);
    EXPECT_EQ(std::vector(paragraph.getTabStops().begin(), paragraph.getTabStops().end()), text.client.stops);
    EXPECT_TRUE(paragraph.getHGrid());
    EXPECT_TRUE(paragraph.getVGrid());
    EXPECT_TRUE(paragraph.getDontWrap());     // A grid cell never wraps.
    EXPECT_EQ(paragraph.getCellPadding(), 7); // The margin less what the grid line takes.
    EXPECT_EQ(paragraph.exportStyle(text.client, true).hGrid, true);

    // The paragraph's own settings come first.
    paragraph.setAttributes({.textAlign = VxTextAlign::Center, .tabStops = {50}, .hGrid = false});
    EXPECT_EQ(paragraph.getTextAlign(), VxTextAlign::Center);
    EXPECT_EQ(paragraph.getTabStops().front(), 50);
    // An explicit false counts as a setting of its own: the client still has HorizontalGrid, which
    // an unset hGrid would let through.
    EXPECT_FALSE(paragraph.getHGrid());

    // Without a client, the plain defaults hold.
    text.paragraphs->setOwner(nullptr);
    // Drops the paragraph's own Center, which would otherwise answer in place of the default Left.
    text.first().setAttributes({});
    EXPECT_EQ(text.first().getTextAlign(), VxTextAlign::Left);
    EXPECT_FALSE(text.first().getHGrid());
}

TEST(TextClient, ResolvesTheImagesOfAShownTextOnly)
{
    ClientText closed("ab"), shown("ab");
    // The range {0, 1} covers just the first letter, so the b stays ordinary text beside the
    // image.
    for (ClientText* text : {&closed, &shown})
        text->first().changeRuns({0, 1},
                                 [](VxTextRun& run) { run.importStyle({.imageSource = VxRetained(VxSTR("logo"))}); });
    shown.paragraphs->open();
    EXPECT_LT(closed.first().getWidth(), 300);
    // The picture's 300 plus the width of the b, hence strictly more.
    EXPECT_GT(shown.first().getWidth(), 300);
    EXPECT_TRUE(closed.client.askedImages.empty());
    // A single entry: opening and measuring together ask for the image once.
    EXPECT_EQ(shown.client.askedImages, std::vector<std::string>{"logo"});
    shown.paragraphs->close();
}

} // namespace
