/*
 * Checks what the scripts' ask and answer commands pass to the system's dialogs, and what comes
 * back in it, in the result and in the print and record settings. A test sets the choice that the
 * fake desktop will give, runs a script, and compares the request that the desktop wrote down; a
 * choice that is reset stands for a cancel. The fixture holds the system's selectors on while a
 * test runs. Print and record settings outlast the stack of a script, so tests that change them
 * set them again before they end.
 */
#include "engine/core/settings/appearance.h"
#include "engine/core/settings/media.h"
#include "engine/core/util/scoped_value.h"
#include "engine/objects/stack/stack.h"
#include "tests/support/engine_fake_backend.h"
#include "tests/support/engine_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// Runs the lines in a handler, and gives what they put into gOut.
std::string run(const std::string& lines)
{
    // Each call has a stack and a handler of its own, so it starts afresh, while settings of the
    // engine carry over from one call to the next.
    const TestStack stack("on test\nglobal gOut\n" + lines + "\nend test");
    stack->sendMessage(VxNAME("test"));
    return takeGlobal("gOut");
}

// The engine started without a user interface, which turned the system's selectors off.
class SystemDialogs : public testing::Test {
protected:
    FakeDesktop desktop;
    // The scoped values put the flags back when the fixture goes, so a test may also assign to the
    // flags directly.
    VxScopedValue<bool> files{Vxsystemfileselector, true};
    VxScopedValue<bool> colors{Vxsystemcolorselector, true};
    VxScopedValue<bool> printing{Vxsystemprintselector, true};
};

TEST_F(SystemDialogs, FilesComeBackOnePerLineWithTheChosenType)
{
    desktop->fileChoice = VxBackendFileChoice{{"/tmp/a.txt", "/tmp/b\nc.txt", "/tmp/d.TXT"}, 1};
    // The choice names its filter by an index from zero, so 1 gives "All" in the result. The path
    // with a line feed is dropped, since it would read as two files in a list with one path a
    // line.
    EXPECT_EQ(run("answer files \"Pick\" with \"/tmp/x.txt\" with type \"Text|txt,TXT\" or type \"All|*|\" or type "
                  "\"Codes||TEXT\"\nput it & \"|\" & the result into gOut"),
              "/tmp/a.txt\n/tmp/d.TXT|All");
    const VxBackendFileRequest& shown = desktop->fileRequest;
    EXPECT_EQ(shown.action, VxBackendFileAction::OpenSeveral);
    EXPECT_EQ(shown.title, "Pick");
    EXPECT_EQ(shown.folder, "/tmp");
    // An open dialog takes only the folder of "/tmp/x.txt"; the file's name is proposed by a save
    // dialog alone.
    EXPECT_EQ(shown.name, "");
    // Asserted because the lines below index into the filters.
    ASSERT_EQ(shown.filters.size(), 3u);
    EXPECT_EQ(shown.filters[0].label, "Text");
    EXPECT_EQ(shown.filters[0].extensions, (std::vector<std::string>{"txt", "TXT"}));
    // "*" and type codes alone show every file.
    EXPECT_TRUE(shown.filters[1].extensions.empty());
    EXPECT_TRUE(shown.filters[2].extensions.empty());
}

TEST_F(SystemDialogs, ASaveDialogProposesTheNameAndCancelEmptiesIt)
{
    desktop->fileChoice.reset();
    EXPECT_EQ(run("ask file \"Save as\" with \"/tmp/Report.txt\" titled \"Save\"\nput it & \"|\" & the result into "
                  "gOut"),
              "|Cancel");
    EXPECT_EQ(desktop->fileRequest.action, VxBackendFileAction::Save);
    EXPECT_EQ(desktop->fileRequest.title, "Save");
    EXPECT_EQ(desktop->fileRequest.message, "Save as");
    EXPECT_EQ(desktop->fileRequest.folder, "/tmp");
    EXPECT_EQ(desktop->fileRequest.name, "Report.txt");

    desktop->fileChoice = VxBackendFileChoice{{"/tmp"}, -1};
    // An index of -1 means that no filter was chosen, which leaves the result empty.
    EXPECT_EQ(run("answer folder \"Where?\" with \"/tmp\"\nput it & \"|\" & the result into gOut"), "/tmp|");
    EXPECT_EQ(desktop->fileRequest.action, VxBackendFileAction::Folder);
    // The path given to a folder dialog is itself the place to start, and is not split into folder
    // and name.
    EXPECT_EQ(desktop->fileRequest.folder, "/tmp");
}

TEST_F(SystemDialogs, SeveralFilesAndFoldersFollowTheirLinksAndOneFileDoesNot)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "dialog-links";
    // Leftovers of a run that broke off would make create_symlink throw, as it does not replace an
    // existing entry.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "real");
    std::ofstream(folder / "real" / "a.txt") << "a";
    std::filesystem::create_symlink(folder / "real" / "a.txt", folder / "link.txt");
    std::filesystem::create_symlink(folder / "link.txt", folder / "chain.txt");
    std::filesystem::create_directory_symlink(folder / "real", folder / "place");
    std::filesystem::create_symlink(folder / "missing", folder / "dangling");
    const std::string real = (folder / "real").string(), link = (folder / "link.txt").string();

    desktop->fileChoice =
        VxBackendFileChoice{{link, (folder / "chain.txt").string(), (folder / "dangling").string()}, -1};
    // chain.txt leads to link.txt and that to real/a.txt, so links are followed to their end, and
    // the same file may come twice. The dangling link has nothing to lead to and is kept under its
    // own path instead of being dropped.
    EXPECT_EQ(run("answer files \"Pick\"\nput it into gOut"),
              real + "/a.txt\n" + real + "/a.txt\n" + (folder / "dangling").string());
    desktop->fileChoice = VxBackendFileChoice{{link}, -1};
    // A single file comes back as the link that was chosen, though the same link was followed in
    // the list above.
    EXPECT_EQ(run("answer file \"Pick\"\nput it into gOut"), link);
    desktop->fileChoice = VxBackendFileChoice{{(folder / "place").string()}, -1};
    EXPECT_EQ(run("answer folder \"Where?\"\nput it into gOut"), real);
    std::filesystem::remove_all(folder);
}

TEST_F(SystemDialogs, TheColourChooserTakesAndGivesEightBitComponents)
{
    desktop->colorChoice = 0x10FF80;
    // Red is the highest byte: 0x10, 0xFF and 0x80 give 16,255,128. The starting colour is packed
    // in the same way, so 1,2,3 is shown as 0x010203.
    EXPECT_EQ(run("answer color with \"1,2,3\"\nput it & \"|\" & the result into gOut"), "16,255,128|");
    EXPECT_EQ(desktop->colorShown, 0x010203u);
    desktop->colorChoice.reset();
    EXPECT_EQ(run("answer color\nput it & \"|\" & the result into gOut"), "|Cancel");
}

TEST_F(SystemDialogs, ThePrintDialogsChangeWhatTheUserAccepted)
{
    // Uses "after", so that it can follow a line that has already put it and the result into gOut,
    // or stand alone as in the last script.
    const std::string settings = "put the printPaperSize && the printPaperOrientation && the printPaperScale && the "
                                 "printCopies && the printRanges && the printerOutput after gOut";
    // Gives a known start, with a paper size that differs from the one chosen below.
    run("reset printing\nset the printPaperSize to 612,792");

    // Page setup changes only the paper.
    VxPrintDialogSettings chosen{.paperWidth = 595,
                                 .paperHeight = 842,
                                 .orientation = 2,
                                 .scale = 0.5,
                                 .copies = 3,
                                 .ranges = {{2, 3}},
                                 .outputFile = "/tmp/chosen.pdf"};
    desktop->printChoice = chosen;
    // Orientation 2 reads as landscape. The 3 copies, the range 2-3 and the file of the same
    // choice are left out: 1, all and device are still the values after the reset.
    EXPECT_EQ(run("answer page setup\nput it & \"|\" & the result & \"|\" into gOut\n" + settings),
              "||595,842 landscape 0.5 1 all device");
    EXPECT_TRUE(desktop->printShown.first);
    // The dialog opens with the settings in force, 612, and not with those about to be chosen.
    EXPECT_EQ(desktop->printShown.second.paperWidth, 612);

    // The same choice, accepted in the printer dialog, now brings in the copies, the range and the
    // file as well.
    EXPECT_EQ(run("answer printer\nput it & \"|\" & the result & \"|\" into gOut\n" + settings),
              "||595,842 landscape 0.5 3 2-3 file:/tmp/chosen.pdf");
    EXPECT_FALSE(desktop->printShown.first);
    // What page setup changed is where the next dialog starts.
    EXPECT_EQ(desktop->printShown.second.orientation, 2);

    // A cancel keeps everything.
    desktop->printChoice.reset();
    // After a cancelled print dialog it holds "cancel", while a cancelled file or colour dialog
    // leaves it empty.
    EXPECT_EQ(run("answer printer\nput it & \"|\" & the result & \"|\" into gOut\n" + settings),
              "cancel|Cancel|595,842 landscape 0.5 3 2-3 file:/tmp/chosen.pdf");

    // A printer chosen in the dialog takes the job, whatever was to have it before.
    chosen.outputFile.clear();
    chosen.printer = "Office";
    // Assigned anew because printChoice holds a copy, which the changes to chosen do not reach.
    desktop->printChoice = chosen;
    EXPECT_EQ(run("set the printerOutput to \"preview\"\nanswer printer\n" + settings),
              "595,842 landscape 0.5 3 2-3 device");
    run("reset printing");
}

TEST_F(SystemDialogs, AWindowTakesOnePrintSheetAtATime)
{
    const TestStack stack("on askForSheet\nglobal gOut\nanswer printer as sheet\n"
                          "put it & \"|\" & the result & \"|\" after gOut\nend askForSheet");
    stack->openWindow(stack->getRect(), VxStackMode::TopLevel);
    FakeDesktop::settle();
    desktop->printChoice = VxPrintDialogSettings{};
    desktop->printDialogs = 0;
    // A second sheet asked for while the first is up is refused without being shown; the first goes on.
    desktop->whilePrintShown = [&] { stack->sendMessage(VxNAME("askForSheet")); };
    stack->sendMessage(VxNAME("askForSheet"));
    // The nested call ends first and adds "cancel|Cancel|"; the outer one is then accepted and
    // adds "||", with it and the result both empty.
    EXPECT_EQ(takeGlobal("gOut"), "cancel|Cancel|||");
    EXPECT_EQ(desktop->printDialogs, 1);
    EXPECT_NE(desktop->printOwner, nullptr);
    // Once it is gone the window takes another.
    stack->sendMessage(VxNAME("askForSheet"));
    // There is no refusal in this text, so the hook that asks for a second sheet ran for the first
    // dialog only.
    EXPECT_EQ(takeGlobal("gOut"), "||");
    EXPECT_EQ(desktop->printDialogs, 2);
    run("reset printing");
}

TEST_F(SystemDialogs, WithoutTheSystemSelectorsTheDialogStacksAreAsked)
{
    Vxsystemfileselector = Vxsystemcolorselector = false;
    // A marker: a system dialog would write its own title over it, so finding it unchanged at the
    // end shows that none was asked for.
    desktop->fileRequest.title = "untouched";
    EXPECT_EQ(run("answer file \"Pick\"\nput it & \"|\" & the result into gOut"), "|Cancel");
    EXPECT_EQ(run("answer color\nput it & \"|\" & the result into gOut"), "|Cancel");
    EXPECT_EQ(desktop->fileRequest.title, "untouched");
}

} // namespace

TEST_F(SystemDialogs, TheRecordSettingsAndTheEffectChooserChangeOnlyWhatWasAccepted)
{
    const std::string settings = "put the recordCompression && the recordRate && the recordSampleSize && "
                                 "the recordChannels after gOut";
    run("set the recordCompression to \"raw \"\nset the recordRate to 22\nset the recordSampleSize to 8\n"
        "set the recordChannels to 1");
    desktop->optionsChoice.reset();
    // The rate set as 22 reads back as 22.05. The code "raw " ends in a space, hence the two
    // spaces before the rate.
    EXPECT_EQ(run("answer record\nput the result & \"|\" into gOut\n" + settings), "Cancel|raw  22.05 8 1");
    EXPECT_EQ(desktop->optionsShown.first, "Sound Settings");
    // The lists come in the order compressor, rate, sample size, channels, and a choice has one
    // index from zero for each.
    ASSERT_EQ(desktop->optionsShown.second.size(), 4u);
    EXPECT_EQ(desktop->optionsShown.second[0].choices.front(), "Linear PCM");
    EXPECT_EQ(desktop->optionsShown.second[1].chosen, 3u); // 22.05 kHz

    // The second compressor that the recorder offers, mu-law, at 48 kHz, 16 bits, stereo.
    desktop->optionsChoice = std::vector<uint32_t>{1, 7, 1, 1};
    EXPECT_EQ(run("answer record\nput the result & \"|\" into gOut\n" + settings), "|ulaw 48 16 2");
    // Sets the starting values again, since the accepted dialog has changed the recorder itself.
    run("set the recordCompression to \"raw \"\nset the recordRate to 22\nset the recordSampleSize to 8\n"
        "set the recordChannels to 1");

    // Holds for both effect scripts below, and puts the former value back when the test ends.
    const VxScopedValue useTheFramework(Vxdontuseqt, false);
    desktop->optionsChoice = std::vector<uint32_t>{0};
    EXPECT_EQ(run("put \"kept\" into it\nanswer effect\nput the result & \"|\" & (it is \"kept\") into gOut"),
              "|false");
    EXPECT_EQ(desktop->optionsShown.second[0].choices.front(), "Cross Fade");
    desktop->optionsChoice.reset();
    // A cancelled effect chooser leaves it as it was, unlike the file dialogs, which empty it.
    EXPECT_EQ(run("put \"kept\" into it\nanswer effect\nput the result & \"|\" & it into gOut"), "Cancel|kept");
}
