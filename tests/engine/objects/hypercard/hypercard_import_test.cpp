// HyperCard stacks assembled by hand from the format's tables, plain, in MacBinary and in BinHex.

#include "engine/controls/button/button.h"
#include "engine/controls/field/field.h"
#include "engine/controls/image/image.h"
#include "engine/media/audio_clip.h"
#include "engine/objects/hypercard/binhex.h"
#include "engine/objects/hypercard/importer.h"
#include "engine/objects/properties/value_types.h"
#include "engine/system/resources/resource_fork.h"
#include "engine/system/resources/resource_map.h"
#include "engine/text/paragraph.h"
#include "engine/text/paragraph_list.h"
#include "tests/engine/objects/hypercard/hc_stack_builder.h"
#include "tests/support/engine_stack_files.h"
#include "tests/support/files.h"
#include "tests/support/test_objects.h"

#include <gtest/gtest.h>

namespace {

using namespace hc;

// A stack block and free space, so that the file is as long as the smallest one that is taken.
std::string start(std::string_view script = {})
{
    return stackBlock(script) + block("FREE", 0, Record(600));
}

std::unique_ptr<VxStack> import(std::string_view file, const char* path = "/stacks/Home")
{
    std::unique_ptr<VxStack> stack;
    EXPECT_EQ(VxHcImportStack(VxStringFromNative(path), VxBytesOf(file), stack), VxIOStatus::Normal) << Vxhcimportstat;
    return stack;
}

VxIOStatus importStatus(std::string_view file)
{
    std::unique_ptr<VxStack> stack;
    return VxHcImportStack(VxSTR("x"), VxBytesOf(file), stack);
}

std::string text(VxStringRef string)
{
    return VxStringConvertToNative(string);
}

template<typename Control>
Control* find(VxCard& card, VxObjectType type, const char* name, VxControlFilter filter)
{
    return static_cast<Control*>(card.getObjectByName(makeName(name), type, filter));
}

// Three rows of 32 pixels: black, white, and black on the left half only.
const std::string kPicture = fromHex("82 81 20FFFF 02");

// A background with a field that shows each card's text and a button hilited on one card; two cards, of which
// the second comes first in the page; a picture on each layer.
std::string sampleStack(std::string_view stackScript = "on openStack\r  put 1 \xB2 2\rend openStack")
{
    const Part backgroundField{.id = 1, .type = 2, .name = "Notes", .script = "on mouseUp\r  beep\rend mouseUp"};
    const Part shared{.id = 2, .type = 2, .name = "Title", .flagsA = 0x08, .style = 7, .fontId = 3};
    const Part check{.id = 3, .type = 1, .name = "Done", .flagsB = 0x10, .style = 5, .iconId = 1000};
    const Part go{.id = 1,
                  .type = 1,
                  .name = "Go",
                  .script = "on mouseUp\r  if 1 \xAD 2 then \xC2\r  go next\rend mouseUp",
                  .flagsB = 0x80,
                  .style = 8,
                  .iconId = 1002};
    const Part own{.id = 2, .type = 2, .name = "Own", .fontId = 3, .textStyle = 0x0100};
    return stackBlock(stackScript) + fontTable({{3, "Geneva"}}) + styleTable({{7, 3, 0x0200, 18}}) +
           listAndPage({{1002, true}, {1001, false}}) +
           backgroundBlock(2000, {backgroundField, shared, check}, {{2, "Same everywhere"}}, "Paper",
                           "on openBackground\rend openBackground", 3000) +
           bitmapBlock(3000, 0, 0, 3, 20, kPicture) + bitmapBlock(3001, 10, 40, 13, 60, kPicture) +
           cardBlock(1001, 2000, {go, own}, {{1, "First\rline two"}, {3, "1"}, {-2, "mine", {{0, 7}, {2, 99}}}}, "One",
                     "on openCard\rend openCard", 3001) +
           cardBlock(1002, 2000, {}, {{1, "Second"}, {3, "0"}}, "Two") + tail();
}

TEST(HyperCardImport, AStackBecomesCardsBackgroundsControlsAndPictures)
{
    const std::unique_ptr<VxStack> stack = import(sampleStack());
    ASSERT_TRUE(stack);
    EXPECT_EQ(shortName(stack.get()), "Home");
    EXPECT_EQ(text(stack->getScript()), "on openStack\n  put 1 <= 2\nend openStack");
    EXPECT_TRUE(stack->getHcStack() && stack->getHcAddressing());
    EXPECT_EQ(stack->getRect().width, 640);
    EXPECT_EQ(stack->getRect().height, 480);

    // The page's order, and its marks.
    ASSERT_EQ(stack->getCards().size(), 2u);
    VxCard& two = stack->getCards()[0];
    VxCard& one = stack->getCards()[1];
    EXPECT_EQ(shortName(&two), "Two");
    EXPECT_TRUE(two.isMarked());
    EXPECT_FALSE(one.isMarked());
    EXPECT_EQ(text(one.getScript()), "on openCard\nend openCard");

    // The background field has each card's text; the shared one the background's own.
    auto* notes = find<VxField>(one, VxObjectType::Field, "Notes", VxControlFilter::Background);
    ASSERT_TRUE(notes);
    EXPECT_EQ(text(notes->GetText(one.getId())), "First\nline two");
    EXPECT_EQ(text(notes->GetText(two.getId())), "Second");
    EXPECT_EQ(text(notes->getScript()), "on mouseUp\n  beep\nend mouseUp");
    EXPECT_EQ(notes->getAltId(), 1);
    auto* title = find<VxField>(one, VxObjectType::Field, "Title", VxControlFilter::Background);
    ASSERT_TRUE(title);
    EXPECT_EQ(text(title->GetText(one.getId())), "Same everywhere");
    EXPECT_EQ(text(title->GetText(two.getId())), "Same everywhere");
    EXPECT_TRUE(title->getFlag(VxFieldFlags::SharedText) && title->getFlag(VxFieldFlags::LockText));
    EXPECT_TRUE(title->getFlag(VxControlFlags::VerticalScrollbar));
    EXPECT_FALSE(title->getFlag(VxFieldFlags::ShowLines));
    EXPECT_EQ(text(VxNameGetString(title->getEffectiveTextFont())), "Geneva");

    // The check box is hilited on the one card whose text begins with "1", and loses its icon.
    auto* done = find<VxButton>(one, VxObjectType::Button, "Done", VxControlFilter::Background);
    ASSERT_TRUE(done);
    EXPECT_EQ(done->getShape(), VxButtonShape::CheckBox);
    EXPECT_EQ(done->getCardHilite(one.getId()), VxTriState::True);
    EXPECT_EQ(done->getCardHilite(two.getId()), VxTriState::False);
    EXPECT_EQ(done->getIconId(VxButtonIconSlot::Icon), 0u);

    // A card's own field takes the entry with the negative id, and its style runs.
    auto* own = find<VxField>(one, VxObjectType::Field, "Own", VxControlFilter::Card);
    ASSERT_TRUE(own);
    EXPECT_EQ(text(own->GetText(one.getId())), "mine");
    const VxParagraph& paragraph = *own->getParagraphsForCard(one.getId()).first();
    EXPECT_EQ(paragraph.getRuns().front().getStyle().textSize, 18);
    auto* go = find<VxButton>(one, VxObjectType::Button, "Go", VxControlFilter::Card);
    ASSERT_TRUE(go);
    EXPECT_EQ(text(go->getScript()), "on mouseUp\n  if 1 <> 2 then \\\n  go next\nend mouseUp");
    EXPECT_EQ(go->getIconId(VxButtonIconSlot::Icon), 379u);
    EXPECT_TRUE(go->getFlag(VxButtonFlags::ShowName) && go->getFlag(VxButtonFlags::ShowIcon));

    // The pictures: one in the background group, one on the first card only.
    VxGroup* paper = static_cast<VxGroup*>(one.getObjectByName(makeName("Paper"), VxObjectType::Group));
    ASSERT_TRUE(paper);
    EXPECT_TRUE(paper->isBackground());
    ASSERT_FALSE(paper->getControls().empty());
    EXPECT_EQ(paper->getControls()[0].getType(), VxObjectType::Image);
    EXPECT_TRUE(one.getObjectById(3001, VxObjectType::Image));
    EXPECT_FALSE(two.getObjectById(3001, VxObjectType::Image));

    // New objects take ids above every id of the file.
    EXPECT_GT(go->getId(), 3001u);
    EXPECT_EQ(stack->getId(), std::max({go->getId(), own->getId(), notes->getId(), title->getId(), done->getId()}));
    EXPECT_EQ(Vxhcimportstat, "Loading stack /stacks/Home...");
}

std::vector<uint32_t> pixelsOf(VxImage& image)
{
    const VxImageBitmap bitmap = image.copyBitmap(false);
    return {bitmap.pixels().begin(), bitmap.pixels().end()};
}

TEST(HyperCardImport, APictureWithoutAMaskIsBlackWhereItsBitsAreSet)
{
    const std::unique_ptr<VxStack> stack = import(sampleStack());
    ASSERT_TRUE(stack);
    auto* picture = static_cast<VxImage*>(stack->getCards()[1].getObjectById(3001, VxObjectType::Image));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->getRect().x, 32); // 40 rounded down to a word.
    EXPECT_EQ(picture->getRect().width, 32);
    EXPECT_EQ(picture->getRect().height, 3);
    const std::vector<uint32_t> pixels = pixelsOf(*picture);
    ASSERT_EQ(pixels.size(), 96u);
    EXPECT_EQ(pixels[0], kVxPixelBlack);
    EXPECT_EQ(pixels[32], kVxPixelClear); // White is transparent without a mask.
    EXPECT_EQ(pixels[64], kVxPixelBlack);
    EXPECT_EQ(pixels[64 + 16], kVxPixelClear);
}

VxResource resource(std::string type, int16_t id, std::string name, std::string data)
{
    return {std::move(type), id, std::move(name), 0, std::move(data)};
}

std::string soundResource(std::string_view samples, uint8_t baseNote = 60)
{
    Record sound(20);
    sound.u16(0, 1).u32(16, 20);
    Record header(22);
    header.u32(4, uint32_t(samples.size())).u16(8, 22050).u8(20, 0).u8(21, baseNote);
    return sound.append(header.bytes).append(samples).bytes;
}

// The icon's plane is 32 rows of 4 bytes; the cursor's 16 rows of 2, its mask, and its hot spot.
std::string resourceFork()
{
    std::string icon(128, '\0');
    icon[0] = char(0x80);
    Record cursor(68);
    for (size_t row = 0; row < 16; ++row)
        cursor.u16(row * 2, 0xFF00).u16(32 + row * 2, 0xFFFF);
    cursor.u16(64, 3).u16(66, 4);
    const VxResources resources = {resource("ICON", 1000, "Arrow", icon), resource("ICON", 1200, "", icon),
                                   resource("CURS", 128, "Hand", cursor.bytes),
                                   resource("snd ", 9000, "Boing", soundResource(std::string("\x80\xFF\x00", 3))),
                                   resource("STR ", 128, "Greeting", "hello")};
    const std::optional<std::vector<uint8_t>> fork = VxResourcesFormat(resources);
    return fork ? std::string(VxTextOf(*fork)) : std::string();
}

std::string sampleWithIcon()
{
    const Part iconic{.id = 1, .type = 1, .name = "Icon", .iconId = 1200};
    const Part unknown{.id = 2, .type = 1, .name = "Other", .iconId = 24000};
    return start() + backgroundBlock(2000, {}, {}) + cardBlock(1001, 2000, {iconic, unknown}, {}) + tail();
}

TEST(HyperCardImport, MacBinaryCarriesIconsCursorsAndSoundsInItsResourceFork)
{
    const std::unique_ptr<VxStack> stack = import(macBinary("Icons Stack", sampleWithIcon(), resourceFork()));
    ASSERT_TRUE(stack);
    EXPECT_EQ(shortName(stack.get()), "Icons Stack");
    VxCard& card = stack->getCards()[0];
    EXPECT_EQ(
        find<VxButton>(card, VxObjectType::Button, "Icon", VxControlFilter::Card)->getIconId(VxButtonIconSlot::Icon),
        1200u); // One of the stack's own.
    EXPECT_EQ(
        find<VxButton>(card, VxObjectType::Button, "Other", VxControlFilter::Card)->getIconId(VxButtonIconSlot::Icon),
        330u);

    const auto groupNamed = [&](const char* name) -> VxGroup* {
        for (VxControl& control : stack->getControls()) {
            if (control.isGroup() && shortName(&control) == name)
                return static_cast<VxGroup*>(&control);
        }
        return nullptr;
    };
    VxGroup* icons = groupNamed("HC Icons");
    ASSERT_TRUE(icons);
    ASSERT_EQ(icons->getControls().size(), 2u);
    EXPECT_EQ(shortName(&icons->getControls()[0]), "Arrow");
    EXPECT_EQ(icons->getControls()[1].getRect().x, 32); // Laid out side by side.
    EXPECT_FALSE(card.hasControlId(icons->getId()));

    VxGroup* cursors = groupNamed("HC cursors");
    ASSERT_TRUE(cursors);
    auto& hand = static_cast<VxImage&>(cursors->getControls()[0]);
    EXPECT_EQ(hand.GetXHot(), 3);
    EXPECT_EQ(hand.GetYHot(), 4);
    const std::vector<uint32_t> pixels = pixelsOf(hand); // Opaque everywhere: black on the left, white on the right.
    ASSERT_EQ(pixels.size(), 256u);
    EXPECT_EQ(pixels[0], kVxPixelBlack);
    EXPECT_EQ(pixels[15], kVxPixelWhite);
    EXPECT_EQ(std::ranges::count(pixels, kVxPixelClear), 0);

    // The sound is an audio clip of the stack, with signed samples.
    VxOwnedName boing;
    ASSERT_TRUE(VxNameCreateWithCString("Boing", boing.out()));
    auto* clip = static_cast<VxAudioClip*>(stack->getClipByName(VxObjectType::AudioClip, boing));
    ASSERT_TRUE(clip);
    EXPECT_EQ(std::string(clip->getSamples().bytes.begin(), clip->getSamples().bytes.end()),
              std::string("\x00\x7F\x80", 3));
    EXPECT_EQ(clip->getSamples().sampleSize, 1);

    EXPECT_EQ(Vxhcimportstat, "Loading stack /stacks/Home...\nNot converting STR  id   128 \"Greeting\"");
}

// A plain data fork has its resources in the companion file that keeps a file's resource fork here.
TEST(HyperCardImport, APlainFileTakesItsIconsFromItsOwnResourceFork)
{
    const TemporaryFolder folder;
    const std::string path = folder / "Plain";
    const std::string fork = resourceFork();
    ASSERT_TRUE(VxResourceForkWrite(VxStringFromNative(path), VxBytesOf(fork)));
    const std::unique_ptr<VxStack> stack = import(sampleWithIcon(), path.c_str());
    ASSERT_TRUE(stack);
    EXPECT_EQ(find<VxButton>(stack->getCards()[0], VxObjectType::Button, "Icon", VxControlFilter::Card)
                  ->getIconId(VxButtonIconSlot::Icon),
              1200u);
    EXPECT_NE(Vxhcimportstat.find("Not converting STR  id   128 \"Greeting\""), std::string::npos);
}

TEST(HyperCardImport, SoundsAreMadeSignedAtTheirPitch)
{
    VxHcImporter importer("x");
    VxHcSound sound;
    ASSERT_TRUE(sound.parse(9000, "Boing", VxBytesOf(soundResource(std::string("\x80\xFF\x00", 3), 72)), importer));
    EXPECT_EQ(std::string(sound.samples.bytes.begin(), sound.samples.bytes.end()), std::string("\x00\x7F\x80", 3));
    EXPECT_EQ(sound.samples.rate, 11025); // An octave above the base note.
    EXPECT_EQ(importer.largestId, 9000u);

    std::string compressed = soundResource("abc");
    compressed[20 + 20] = 3;
    EXPECT_FALSE(VxHcSound().parse(1, "", VxBytesOf(compressed), importer));
    // A count beyond the resource's end.
    EXPECT_FALSE(VxHcSound().parse(1, "", VxBytesOf(soundResource("abc").substr(0, 43)), importer));
}

TEST(HyperCardImport, BinHexFromMacutilsDecodesToTheSameStack)
{
    const TemporaryFolder folder;
    // Text shorter than the smallest stack is refused, so the script has to be long enough not to pack away.
    std::string script;
    for (int line = 0; line < 200; ++line)
        script += "put " + std::to_string(line * 7919 % 1000) + " into x\r";
    const std::string binary = macBinary("Wrapped", sampleStack(script), resourceFork());
    writeFile(folder / "stack.bin", binary);
    std::string hexed;
    try {
        hexed = runTool("binhex '" + folder / "stack.bin" + "'");
    } catch (...) {
        GTEST_SKIP() << "binhex of macutils is not installed";
    }
    ASSERT_EQ(hexed.find("BinHex"), std::string::npos); // It names no encoder.

    const std::unique_ptr<VxStack> stack = import(hexed);
    ASSERT_TRUE(stack);
    EXPECT_EQ(shortName(stack.get()), "Wrapped");
    ASSERT_EQ(stack->getCards().size(), 2u);
    auto* notes = find<VxField>(stack->getCards()[1], VxObjectType::Field, "Notes", VxControlFilter::Background);
    ASSERT_TRUE(notes);
    EXPECT_EQ(text(notes->GetText(stack->getCards()[1].getId())), "First\nline two");
    EXPECT_EQ(Vxhcimportstat.find("Not converting STR "), 30u);

    // Line breaks may come anywhere in the text.
    std::string rewrapped;
    for (const char character : hexed.substr(hexed.find(':')))
        if (character != '\n' && character != '\r')
            rewrapped += character;
    for (size_t at = 7; at < rewrapped.size(); at += 13)
        rewrapped.insert(at, "\r\n");
    const std::string prefix = hexed.substr(0, hexed.find(':'));
    EXPECT_EQ(VxBinHexDecode(VxBytesOf(rewrapped.substr(1))),
              VxBinHexDecode(VxBytesOf(hexed.substr(prefix.size() + 1))));
    EXPECT_TRUE(import(prefix + rewrapped));
}

TEST(HyperCardImport, BinHexRunsExpand)
{
    const auto expand = [](std::string_view hex) {
        const std::vector<uint8_t> bytes = VxBinHexExpandRuns(VxBytesOf(fromHex(hex)));
        return toHex(std::string(bytes.begin(), bytes.end()));
    };
    EXPECT_EQ(expand("41 9004 42"), expand("41414141 42"));
    EXPECT_EQ(expand("9000"), expand("90"));
    EXPECT_EQ(expand("41 9000"), expand("41 90"));
    EXPECT_EQ(expand("41 9000 9005"), toHex(fromHex("41 9090909090")));
    EXPECT_EQ(expand("41 9004 42"), toHex(fromHex("41414141 42")));
    EXPECT_EQ(expand("41 90"), expand("41 90"));
}

TEST(HyperCardImport, FilesThatAreNoSuchStackAreRefused)
{
    const std::string stack = sampleStack();
    EXPECT_EQ(importStatus(stack.substr(0, 2047)), VxIOStatus::Error);
    EXPECT_EQ(importStatus(stack.substr(0, stack.size() - 16)), VxIOStatus::Error); // No TAIL.

    std::string notStack = macBinary("x", stack);
    notStack.replace(65, 4, "TEXT");
    EXPECT_EQ(importStatus(notStack), VxIOStatus::Error);

    EXPECT_EQ(importStatus(stackBlock("", 3) + stack.substr(stack.find("FTBL") - 4)), VxIOStatus::Error);
    EXPECT_TRUE(import(stackBlock("", 0) + stack.substr(stack.find("FTBL") - 4)));

    // A block that claims fewer bytes than its own header, or none, or more than the file has, with or without the
    // flags of the top bits.
    for (const uint32_t size : {0u, 4u, 7u, 0x40000004u, 0xC0000000u, 0x7FFFFFFFu, 0x3FFFFFF0u}) {
        std::string broken = stack;
        Record patch;
        patch.bytes = broken.substr(0, 8);
        patch.u32(0, size);
        broken.replace(0, 4, patch.bytes.substr(0, 4));
        EXPECT_EQ(importStatus(broken), VxIOStatus::Error) << size;
    }

    std::string text(3000, 'x');
    EXPECT_EQ(importStatus(text), VxIOStatus::Error); // Text without the BinHex mark.
}

TEST(HyperCardImport, AnUnknownBlockIsLoggedAndPassedOver)
{
    const std::string stack = sampleStack();
    const size_t tailAt = stack.size() - 16;
    const std::unique_ptr<VxStack> imported =
        import(stack.substr(0, tailAt) + block("WHAT", 9, Record(20)) + stack.substr(tailAt));
    ASSERT_TRUE(imported);
    EXPECT_EQ(imported->getCards().size(), 2u);
    EXPECT_EQ(Vxhcimportstat, "Loading stack /stacks/Home...\nError: unknown section type -> 57484154");
}

TEST(HyperCardImport, DamagedRecordsAreCutOffAtTheirBlock)
{
    // A part that claims more bytes than the card has, and contents whose size runs past the end.
    Part big{.id = 1, .type = 2, .name = "Big"};
    std::string card = cardBlock(1001, 2000, {big}, {{1, "text"}});
    Record patch;
    patch.bytes = card;
    patch.u16(54, 0xFFF0);
    const std::unique_ptr<VxStack> stack = import(start() + backgroundBlock(2000, {}, {}) + patch.bytes + tail());
    ASSERT_TRUE(stack);
    EXPECT_EQ(stack->getCards()[0].getControls().size(), 1u); // Only the background.

    patch.bytes = card;
    patch.u16(54 + big.record().size() + 2, 0x7FFF);
    EXPECT_TRUE(import(start() + backgroundBlock(2000, {}, {}) + patch.bytes + tail()));
}

TEST(HyperCardImport, TheTopBitsOfABlockSizeAreFlags)
{
    std::string master = block("MAST", 0xFFFFFFFF, Record(64));
    Record flagged;
    flagged.bytes = master;
    flagged.u32(0, 0x40000000 | uint32_t(master.size()));
    const std::unique_ptr<VxStack> stack =
        import(start() + flagged.bytes + backgroundBlock(2000, {}, {}) + cardBlock(1001, 2000, {}, {}, "One") + tail());
    ASSERT_TRUE(stack);
    ASSERT_EQ(stack->getCards().size(), 1u);
    // The blocks of the file as a whole name no object: the stack's id is the largest one of an object.
    EXPECT_EQ(stack->getId(), 2000u);
}

TEST(HyperCardImport, CardsComeInTheOrderOfThePageList)
{
    // Two pages, the second in the file first in the list, whose entries are 6 bytes long.
    const auto page = [](uint32_t id, uint32_t card) {
        Record entries(24);
        entries.u32(24, card).u16(28, 0).u32(30, 0).u16(34, 0);
        return block("PAGE", id, entries);
    };
    Record list(60);
    list.u32(16, 2).u16(28, 6).u32(48, 31).u16(52, 1).u32(54, 30).u16(58, 1);
    const std::string cards =
        backgroundBlock(2000, {}, {}) + cardBlock(1001, 2000, {}, {}, "One") + cardBlock(1002, 2000, {}, {}, "Two");
    const std::unique_ptr<VxStack> stack =
        import(start() + block("LIST", 2, list) + page(30, 1001) + page(31, 1002) + cards + tail());
    ASSERT_TRUE(stack);
    ASSERT_EQ(stack->getCards().size(), 2u);
    EXPECT_EQ(shortName(&stack->getCards()[0]), "Two");
    EXPECT_EQ(shortName(&stack->getCards()[1]), "One");

    // Pages that the list does not name follow those it names, in file order.
    list.u32(16, 1);
    const std::unique_ptr<VxStack> partly =
        import(start() + block("LIST", 2, list) + page(30, 1001) + page(31, 1002) + cards + tail());
    ASSERT_TRUE(partly);
    ASSERT_EQ(partly->getCards().size(), 2u);
    EXPECT_EQ(shortName(&partly->getCards()[0]), "Two");
    EXPECT_EQ(shortName(&partly->getCards()[1]), "One");
}

TEST(HyperCardImport, TheLastEntryOfAPageIsACardUnlessItsIdIsZero)
{
    Record list(32);
    list.u16(28, 6);
    Record page(24);
    page.u32(24, 1002).u32(30, 1001).u16(34, 0); // No terminating entry.
    const std::string file = start() + block("LIST", 2, list) + block("PAGE", 3, page) + backgroundBlock(2000, {}, {}) +
                             cardBlock(1001, 2000, {}, {}, "One") + cardBlock(1002, 2000, {}, {}, "Two") +
                             cardBlock(1003, 2000, {}, {}, "Unlisted") + tail();
    const std::unique_ptr<VxStack> stack = import(file);
    ASSERT_TRUE(stack);
    ASSERT_EQ(stack->getCards().size(), 2u);
    EXPECT_EQ(shortName(&stack->getCards()[0]), "Two");
    EXPECT_EQ(shortName(&stack->getCards()[1]), "One");
}

TEST(HyperCardImport, TheStackLoaderTriesFilesThatAreNoStackFile)
{
    const LoadedStack stack = stackFromBytes(sampleStack());
    ASSERT_TRUE(stack);
    EXPECT_TRUE(stack->getHcStack());
    EXPECT_EQ(stack->getCards().size(), 2u);
}

// Rows of four bytes (a width of 32).
std::string decoded(std::string_view hex, uint16_t height = 3, uint16_t width = 32)
{
    const std::vector<uint8_t> plane = VxHcDecodeBitmap(width, VxBytesOf(fromHex(hex)), height);
    return toHex(std::string(plane.begin(), plane.end()));
}

TEST(HyperCardBitmap, OpcodesWriteRowsAndBytes)
{
    const struct {
        const char* input;
        const char* rows;
    } cases[] = {
        {"A3 82", "FFFFFFFF FFFFFFFF FFFFFFFF"},
        {"31 AABBCC 10 DD 81 81", "00AABBCC DD000000 00000000"},
        {"00 82 81 82", "FFFFFFFF 00000000 FFFFFFFF"},          // A zero byte before an opcode is passed over.
        {"80 01020304 85 86", "01020304 01020304 01020304"},    // Copies of the rows above.
        {"85 86 82", "00000000 00000000 FFFFFFFF"},             // Above the first row all is white.
        {"8A 40 F0F0F0F0 04 04", "F0F0F0F0 F0F0F0F0 F0F0F0F0"}, // Each row XORed with the one above.
        {"89 40 F0F0F0F0 04 04", "F0F0F0F0 00000000 00000000"},
        {"8F 40 01000000 40 01000000 81", "01000000 01010101 00000000"},
        {"8C 40 80000000 81 81", "FFFFFFFF 00000000 00000000"},   // A running XOR of the bits.
        {"8E 40 40000000 81 81", "55555555 00000000 00000000"},   // Of pairs of bits.
        {"C1 0102030405060708 E1", "01020304 05060708 00000000"}, // Eight bytes, then sixteen zeros.
    };
    for (const auto& testCase : cases)
        EXPECT_EQ(decoded(testCase.input), toHex(fromHex(testCase.rows))) << testCase.input;
}

TEST(HyperCardBitmap, OverrunsAndUnknownOpcodesAreLoggedAndKeepWhatWasDecoded)
{
    Vxhcimportstat.clear();
    EXPECT_EQ(decoded("82 90 82", 2), toHex(fromHex("FFFFFFFF 00000000")));
    EXPECT_EQ(Vxhcimportstat, "Unknown BMAP opcode 90 at offset 2, line 1");

    Vxhcimportstat.clear();
    EXPECT_EQ(decoded("A5 82", 2), toHex(fromHex("FFFFFFFF FFFFFFFF")));
    EXPECT_EQ(Vxhcimportstat, "Error: ran off end of image at offset 2 line 4");

    // Input that ends early leaves white; long zero runs on narrow pictures stay inside the plane.
    EXPECT_EQ(decoded("40 AABB", 1), toHex(fromHex("AABB0000")));
    EXPECT_EQ(decoded("FF FF FF FF FF FF", 1, 8), toHex(std::string(4, '\0')));
    EXPECT_EQ(decoded("82", 1, 0), "");
}

TEST(HyperCardBitmap, AStoredPatternLastsIntoTheNextPicture)
{
    EXPECT_EQ(decoded("A2 83 3C", 2), toHex(fromHex("3C3C3C3C 55555555")));
    EXPECT_EQ(decoded("A2 84", 2), toHex(fromHex("3C3C3C3C 55555555")));
}

TEST(HyperCardBitmap, UpsideDownRectanglesGiveNoPicture)
{
    const std::string file = start() + backgroundBlock(2000, {}, {}) + bitmapBlock(3000, 10, 10, 5, 40, fromHex("82")) +
                             cardBlock(1001, 2000, {}, {}, "", "", 3000) + tail();
    const std::unique_ptr<VxStack> stack = import(file);
    ASSERT_TRUE(stack);
    EXPECT_FALSE(stack->getCards()[0].getObjectById(3000, VxObjectType::Image));
}

} // namespace
