// The frame of a stack's window: "the decorations", the properties that are each one bit of them, and the shape.

#include "engine/core/properties/property_table.h"
#include "engine/core/util/number_text.h"
#include "engine/exec/context.h"
#include "engine/objects/stack/stack.h"
#include "foundation/string.h"

#include <algorithm>

namespace VxExecErrors {
constexpr VxExecError BadDecoration{556};
} // namespace VxExecErrors

namespace {

using Context = VxExecutionContext;
namespace Bits = VxDecorations;

// Absent for the decorations that go with the stack's mode.
struct Setting {
    // Three cases share this: no word for the default, a word with the Numeric bit for a number
    // given as such, and any other word for a list of names.
    std::optional<uint16_t> word;
};

// The buttons that need a title bar to sit in. parseWords adds the title for any of them, and
// setBit starts from them when the stack has the default frame.
constexpr uint16_t kTitleBarButtons = Bits::Menu | Bits::Minimize | Bits::Maximize | Bits::Close;

struct Word {
    const char* name;
    uint16_t bit;
};

// The order here is the order in which names are written out, so "close,title" reads back as
// "title,close". Bits without a word, such as LiveResizing, do not appear in the list.
constexpr Word kWords[] = {
    {"title", Bits::Title},       {"menu", Bits::Menu},         {"minimize", Bits::Minimize},
    {"maximize", Bits::Maximize}, {"close", Bits::Close},       {"metal", Bits::Metal},
    {"system", Bits::System},     {"noshadow", Bits::NoShadow}, {"forcetaskbar", Bits::ForceTaskBar},
};

// Gathers bits into the word it is given. A name given twice changes nothing, and an empty list
// adds no bits.
void parseWords(VxValueContext& context, std::string_view list, uint16_t& bits)
{
    while (!list.empty()) {
        std::string_view item = list.substr(0, list.find(','));
        // Drops the item and its comma, limited to what is left because the last item has no
        // comma. With "title,close" it removes 6 characters, then min(6, 5) = 5, which ends the
        // loop.
        list.remove_prefix(std::min(item.size() + 1, list.size()));
        // Allows "title, close". Only spaces before the name are dropped.
        while (!item.empty() && VxCharIsSpace(item.front()))
            item.remove_prefix(1);

        const Word* word =
            std::ranges::find_if(kWords, [&](const Word& known) { return VxCStringIsEqualCaseless(item, known.name); });
        if (word == std::end(kWords))
            return context.throwError(VxExecErrors::BadDecoration);
        // A button brings the title along: "close" sets Close and Title, while "metal" sets Metal
        // alone.
        bits |= word->bit | (word->bit & kTitleBarButtons ? Bits::Title : 0);
    }
}

void parseSetting(VxValueContext& context, VxStringRef text, Setting& setting)
{
    // Leaves the word absent, which is not the same as a word of 0: the first means the default
    // frame, the second a custom frame with nothing in it.
    if (VxStringIsEqualToCString(text, "default", VxStringOptions::Caseless))
        return;
    int32_t number = 0;
    // A number is tried before the names and marked with Numeric, so that formatSetting can give
    // it back as a number: 5 is stored as 5 | Numeric and read as "5".
    if (VxUtilStringToInt32(text, number))
        setting.word = static_cast<uint16_t>(number | Bits::Numeric);
    else
        parseWords(context, VxStringConvertToUTF8(text), setting.word.emplace(0));
}

void formatSetting(VxValueContext&, const Setting& setting, VxOwnedString& text)
{
    std::string words;
    if (!setting.word) {
        words = "default";
    } else if (*setting.word & Bits::Numeric) {
        words = std::to_string(*setting.word & ~Bits::Numeric);
    } else {
        for (const Word& word : kWords) {
            if (*setting.word & word.bit)
                words.append(words.empty() ? "" : ",").append(word.name);
        }
    }
    text = VxStringFromNative(words);
}

constexpr VxExecCustomTypeInfo<Setting> kDecorationType{parseSetting, formatSetting};

Setting getDecorations(const VxStack& stack)
{
    // The stored decorations count only while CustomDecorations is set. Without the flag, bits may
    // remain in the settings, but the property reads as default.
    return stack.getFlag(VxStackFlags::CustomDecorations) ? Setting{stack.windowSettings().decorations} : Setting{};
}

void setDecorations(VxStack& stack, Setting setting)
{
    stack.SetDecorations(setting.word);
}

// `setMeans` is the value of the property while its bit is set.
template<uint16_t bit, bool setMeans>
bool getBit(const VxStack& stack)
{
    // A default frame counts as a word of 0. Draggable then reads false, while Shadow, whose bit
    // means no shadow, reads true.
    return ((getDecorations(stack).word.value_or(0) & bit) != 0) == setMeans;
}

template<uint16_t bit, bool setMeans>
void setBit(VxStack& stack, bool value)
{
    // A stack with the default frame starts from a title and all four buttons, so turning off
    // CloseBox there leaves title, menu, minimize and maximize. The stack has custom decorations
    // afterwards.
    const uint16_t word = getDecorations(stack).word.value_or(Bits::Title | kTitleBarButtons);
    // The bit is set when the value equals `setMeans`. For Shadow, where that is false, storing
    // false sets NoShadow and storing true clears it.
    stack.SetDecorations(static_cast<uint16_t>(value == setMeans ? word | bit : word & ~bit));
}

template<uint16_t bit, bool setMeans = true>
constexpr VxPropertyInfo bitRow(VxPropertyId id)
{
    return property<&getBit<bit, setMeans>, &setBit<bit, setMeans>>(id);
}

uint32_t getShape(const VxStack& stack)
{
    return stack.windowSettings().shapeId;
}

// A shaped window has no frame. When the shape goes, the default frame comes back.
void setShape(VxStack& stack, uint32_t imageId)
{
    // Held to the end of the function, since the stack is still used after its window has been
    // reopened.
    const VxObjectPin pin(stack);
    VxWindowSettings& settings = stack.windowSettings();
    settings.shapeId = imageId;
    // With a shape, NoShadow is the one decoration that survives, and Shape is added. With an id
    // of 0, just the Shape bit is removed.
    settings.decorations = static_cast<uint16_t>(imageId != 0 ? (settings.decorations & Bits::NoShadow) | Bits::Shape
                                                              : settings.decorations & ~Bits::Shape);
    // This is what brings the default back: with the flag clear, getDecorations ignores whatever
    // bits are left in the settings.
    stack.setFlag(VxStackFlags::CustomDecorations, imageId != 0);
    // The settings are already stored, so a closed stack needs no more. An open one has its window
    // made again before it is redrawn.
    if (!stack.isOpen())
        return;
    stack.reopenWindow();
    stack.redrawAll();
}

using enum VxPropertyId;

// ZoomBox and MaximizeBox share a bit, as do CollapseBox and MinimizeBox, so setting one changes
// the other. Shadow is the one row whose bit means the opposite of the property.
constexpr VxPropertyInfo kRows[] = {
    property<&getDecorations, &setDecorations>(Decorations, kDecorationType),
    bitRow<Bits::Title>(Draggable),
    bitRow<Bits::Close>(CloseBox),
    bitRow<Bits::Maximize>(ZoomBox),
    bitRow<Bits::Maximize>(MaximizeBox),
    bitRow<Bits::Minimize>(CollapseBox),
    bitRow<Bits::Minimize>(MinimizeBox),
    bitRow<Bits::LiveResizing>(LiveResizing),
    bitRow<Bits::System>(SystemWindow),
    bitRow<Bits::Metal>(Metal),
    bitRow<Bits::NoShadow, false>(Shadow),
    property<&getShape, &setShape>(WindowShape),
};

const VxPropertyRegistration kRegistration(Vxstackproperties, kRows);

} // namespace

VX_PROPERTY_HOME_ROWS(StackDecorations, kRows);
