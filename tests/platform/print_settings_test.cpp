/*
 * Checks that a printer takes saved settings whole or not at all. The helpers pack entries under
 * four-letter keys into one block of bytes, setDeviceSettings reads the block, and resultText()
 * tells whether it was refused. One printer serves the whole test, so the values from the first
 * good block are what the refused blocks must leave alone.
 */
#include "engine/core/util/blob_list.h"
#include "engine/drawing/defined_above/print_service.h"
#include "engine/drawing/printing/printer.h"
#include "foundation/data.h"
#include "tests/support/engine_stack_files.h"

#include <gtest/gtest.h>

#include <string>

namespace {

VxOwnedData dataOf(const std::vector<uint8_t>& bytes)
{
    VxOwnedData data;
    // A gtest ASSERT returns without a value, so it cannot be used in a function that returns one.
    EXPECT_TRUE(VxDataCreateWithBytes(bytes.data(), bytes.size(), data.out()));
    return data;
}

// The array type admits four letters and their closing zero; a longer or shorter literal does not
// compile.
void put(VxBlobList& list, const char (&key)[5], const std::string& text)
{
    list.set(VxBlobKey(key), {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

TEST(SystemPrinterSettings, ComeBackOnlyWhole)
{
    const std::unique_ptr<VxPrinter> printer = VxPrinterCreateSystem();
    // A name to be replaced, so that "Hall" below must come from the settings.
    printer->setDeviceName(VxSTR("Office"));
    VxBlobList whole;
    // A name without its zero byte is bounded by its entry.
    put(whole, "NMEA", "Hall");
    put(whole, "OSXS", "copies=4\n");
    put(whole, "OSXP", "width=595\nheight=842\n");
    printer->setDeviceSettings(dataOf(whole.flatten()));
    EXPECT_EQ(resultText(), "");
    EXPECT_EQ(printer->getDeviceName(), "Hall");
    EXPECT_EQ(printer->getJobCopies(), 4);
    EXPECT_EQ(printer->getPageWidth(), 595);

    // Without any one of the three entries nothing changes.
    constexpr char kKeys[3][5] = {"NMEA", "OSXS", "OSXP"};
    for (size_t missing = 0; missing < 3; ++missing) {
        VxBlobList partial;
        // The name and the copies differ from those in force, so a block taken in part would show.
        for (size_t key = 0; key < 3; ++key)
            if (key != missing)
                put(partial, kKeys[key], key == 0 ? "Other" : "copies=9\n");
        printer->setDeviceSettings(dataOf(partial.flatten()));
        EXPECT_EQ(resultText(), "unknown printer") << kKeys[missing];
        EXPECT_EQ(printer->getDeviceName(), "Hall") << kKeys[missing];
        EXPECT_EQ(printer->getJobCopies(), 4) << kKeys[missing];
    }

    // Settings that another system wrote, as property lists, are not ours.
    const std::string propertyList = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
                                     "\t<key>com.example.copies</key>\n\t<integer>2</integer>\n</dict>\n</plist>\n";
    for (const std::string& text : {propertyList, std::string("<?xml version=\"1.0\"?><plist version=\"1.0\"/>")}) {
        VxBlobList foreign;
        // The name is well formed and the three entries are present, which leaves the property
        // list as the reason to refuse.
        put(foreign, "NMEA", std::string("Other") + '\0');
        put(foreign, "OSXS", text);
        put(foreign, "OSXP", text);
        printer->setDeviceSettings(dataOf(foreign.flatten()));
        EXPECT_EQ(resultText(), "unknown printer") << text;
        EXPECT_EQ(printer->getDeviceName(), "Hall") << text;
    }
}

} // namespace
