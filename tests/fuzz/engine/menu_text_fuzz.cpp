// Parses any bytes as the menu text of every kind of menu, and gives them to a button, which must keep them through
// its record and answer for any of their lines.

#include "engine/controls/button/button.h"
#include "engine/system/memory_file.h"
#include "engine/system/streams/record_tags.h"
#include "foundation/string.h"
#include "tests/support/engine_fixture.h"

#include <cstdlib>

namespace {

// Receives the items of one parse and aborts on the first that breaks a bound. The length is that
// of the whole menu text, so a checker fits only the text it was made for.
class Checker final : public VxMenuParseCallback {
public:
    explicit Checker(uint32_t length) : m_length(length) {}

    void item(VxMenuItem& item) override
    {
        // No item can be nested deeper than the text has units. A mnemonic may be one more than
        // the label's length: for "Cut" 4 passes and 5 aborts. An item with a label must also have
        // a tag.
        if (item.depth > m_length || item.mnemonic > VxStringGetLength(item.label) + 1 ||
            (VxStringIsEmpty(item.tag) && !VxStringIsEmpty(item.label)) || (item.flags & VxMenuItemFlags::Spare))
            std::abort();
    }

private:
    uint32_t m_length;
};

} // namespace

// The text is parsed in each of the five modes first, then a single button in Option mode goes
// through choosing, searching, saving and loading.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    startEngine();
    const VxOwnedString text = VxStringFromUTF8({reinterpret_cast<const char*>(data), size});
    using Mode = VxButtonMenuMode;
    for (const Mode mode : {Mode::Tabbed, Mode::Pulldown, Mode::Popup, Mode::Option, Mode::ComboBox}) {
        Checker checker(VxStringGetLength(text));
        VxMenuParse(text, checker, mode);
    }

    VxButton button;
    button.SetStyle(VxButtonStyle::Menu);
    button.SetMenuMode(Mode::Option);
    button.SetText(text);
    // The lines are set whether or not the menu has them. 65535 comes last, so the button is saved
    // in the state which that call leaves.
    for (const uint16_t line : {0, 1, 2, 65535})
        button.setMenuHistory(line);
    VxOwnedString path;
    bool disabled = false;
    (void)button.findAcceleratedItem('q', VxAcceleratorModifiers::Command, path, disabled);

    VxMemoryFileHandle output;
    if (button.save(output, 0, false, VxFormatVersion::Newest) != VxIOStatus::Normal ||
        VxIoWriteTag(output, VxRecordTag::End) != VxIOStatus::Normal)
        std::abort();
    VxMemoryFileHandle record(output.bytes().data(), output.bytes().size());
    VxButton loaded;
    // The conditions run in order: the tag must be consumed before load(), and load() must succeed
    // before anything is compared. The history is compared with what the button reports, not with
    // 65535.
    if (VxIoRequireTag(record, VxRecordTag::Button) != VxIOStatus::Normal ||
        loaded.load(record, VxFormatVersion::Newest) != VxIOStatus::Normal ||
        !VxStringIsEqualTo(loaded.GetText(), button.GetText(), VxStringOptions::Exact) ||
        loaded.GetMenuHistory() != button.GetMenuHistory())
        std::abort();
    return 0;
}
