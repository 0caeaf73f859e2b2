// The records of an import become a stack: cards stay cards, backgrounds become shared groups, parts become buttons
// and fields with the text of each card, pictures become images.

#include "engine/controls/button/button.h"
#include "engine/controls/field/field.h"
#include "engine/controls/image/image.h"
#include "engine/drawing/fonts/text_style.h"
#include "engine/media/audio_clip.h"
#include "engine/objects/card.h"
#include "engine/objects/embedded_scrollbars.h"
#include "engine/objects/group.h"
#include "engine/objects/hypercard/importer.h"
#include "engine/objects/object_globals.h"
#include "engine/objects/properties/value_types.h"
#include "engine/objects/stack/stack.h"
#include "engine/text/paragraph.h"
#include "engine/text/paragraph_list.h"
#include "engine/text/text_run.h"
#include "foundation/name.h"
#include "foundation/string.h"

#include <algorithm>

namespace {

// Bits of the template field's flags that a converted field keeps. makeField clears the others
// before it turns on what the part itself asks for.
constexpr uint32_t kFieldFlagsKept = 0xFFE23F18;
// The same for buttons, applied in makeButton.
constexpr uint32_t kButtonFlagsKept = 0x0FF85918;
constexpr uint16_t kUnknownIcon = 330;
// applyFont takes this size together with the plain style to mean that a part has no text settings
// worth storing.
constexpr uint16_t kPlainSize = 12;

// Those of HyperCard's own icons whose counterparts among ours are known; any other becomes the blank one.
struct IconPair {
    uint16_t hyperCard;
    uint16_t engine;
};
constexpr IconPair kIcons[] = {
    {1000, 344}, {1001, 344},  {1002, 379},  {1003, 379}, {1004, 342}, {1005, 343},
    {2002, 361}, {24694, 330}, {65535, 605}, {1, 604},    {2, 331},
};

// Gives an owned name even when the text can't be turned into one: the fallback is the empty name,
// retained because the result releases its reference later.
VxOwnedName nameOf(std::string_view text)
{
    VxOwnedName name;
    if (!VxNameCreateWithNativeChars(text.data(), uint32_t(text.size()), name.out()))
        return VxRetained(kVxEmptyName);
    return name;
}

// The handler list goes first, since it was built from the script that is about to be replaced.
void setScript(VxObject& object, std::string_view script)
{
    object.discardHandlerList();
    object.replaceScriptText(VxStringFromNative(script));
}

// clone() hands back the base type, so ownership is released, cast and wrapped again. The cast is
// unchecked and relies on a clone having the same class as its template.
template<typename Control>
std::unique_ptr<Control> copyOf(const std::unique_ptr<Control>& templateObject)
{
    return std::unique_ptr<Control>(static_cast<Control*>(templateObject->clone().release()));
}

// Looks at the low byte alone: 1 is centre, and 255 is right, so a stored -1 (0xFFFF) comes out as
// right. Other values leave the alignment that the control already has.
void setAlignment(VxControl& control, int16_t alignment)
{
    const uint8_t code = uint8_t(alignment);
    if (code == 1)
        control.setFlags((control.getFlags() & ~kVxTextAlignMask) | uint32_t(VxTextAlign::Center));
    else if (code == 255)
        control.setFlags((control.getFlags() & ~kVxTextAlignMask) | uint32_t(VxTextAlign::Right));
}

} // namespace

// Tries the sources in a fixed order: 0 stays 0, an icon brought in by this import keeps its id,
// then the table, then the blank icon. So 1002 becomes 379, unless the import has its own icon
// 1002, and 5000 becomes 330 if the import lacks it. addIconGroup empties the icon list, so
// buttons have to be made before it runs.
uint16_t VxHcMapIcon(const VxHcImporter& importer, uint16_t hyperCardId)
{
    if (hyperCardId == 0)
        return 0;
    if (std::ranges::any_of(importer.icons, [&](const auto& icon) { return icon->id == hyperCardId; }))
        return hyperCardId;
    const auto* found = std::ranges::find(kIcons, hyperCardId, &IconPair::hyperCard);
    return found == std::end(kIcons) ? kUnknownIcon : found->engine;
}

uint16_t VxHcImporter::mapIcon(uint16_t hyperCardId) const
{
    return VxHcMapIcon(*this, hyperCardId);
}

// Builds the paragraphs from the bare text, then lays the style runs over them. A run lasts until
// the position of the next one, the last until the end of the text, and both ends are held to the
// text length. With 10 bytes of text and runs at 0, 4 and 12, the ranges are 0 to 4 and 4 to 10,
// and the third comes out empty.
std::unique_ptr<VxParagraphList> VxHcPartContents::makeParagraphs(const VxHcImporter& importer) const
{
    std::unique_ptr<VxParagraphList> paragraphs = VxParagraphList::fromText(VxStringFromNative(text));
    const uint32_t length = uint32_t(text.size());
    for (size_t index = 0; index < runs.size(); ++index) {
        const uint32_t start = std::min<uint32_t>(runs[index].position, length);
        const uint32_t end = index + 1 < runs.size() ? std::min<uint32_t>(runs[index + 1].position, length) : length;
        // Drops runs that begin at or past the end, share a position with the next run, or stand
        // after it.
        if (end <= start)
            continue;
        const VxHcTextStyle* style = importer.findStyle(runs[index].styleId);
        VxRunStyle attributes;
        // A font id that the font table lacks leaves the font unset, while size and style of the
        // same run still apply.
        if (style && importer.findFont(style->fontId))
            attributes.textFont = nameOf(importer.findFont(style->fontId)->name);
        // A size of -1 means that the style doesn't set one.
        if (style && style->textSize != -1)
            attributes.textSize = uint16_t(style->textSize);
        if (style && style->textStyle != VxTextStyles::Plain)
            attributes.textStyle = style->textStyle;
        // Nothing to apply, as when the style id is unknown, so the paragraphs aren't walked for
        // this range.
        if (attributes.isEmpty())
            continue;
        paragraphs->forEachInRange({start, end}, [&](VxParagraph& paragraph, VxIndexRange range) {
            paragraph.changeRuns(range, [&](VxTextRun& run) { run.importStyle(attributes); });
        });
    }
    return paragraphs;
}

// The settings that fields and buttons share. Parts are looked up by id within one card or
// background, so the same id can turn up on several of them. The control therefore gets a fresh id
// from the importer and keeps the HyperCard one as its alternative id.
void VxHcPart::applyCommon(VxControl& control, VxHcImporter& importer, VxObject& owner) const
{
    control.setOwner(&owner);
    control.setName(nameOf(name));
    control.setAltId(uint16_t(id));
    control.setId(importer.takeId());
    setScript(control, script);
    control.setRect(rect);
}

// A known font brings its name, size and style along. Without one, a part of size 12 in plain
// style is left as the template has it, while size 14 or bold, say, gets helvetica with that size
// and style.
void VxHcPart::applyFont(VxControl& control, const VxHcImporter& importer) const
{
    const uint16_t converted = VxHcConvertTextStyle(textStyle);
    if (const VxHcFont* font = importer.findFont(fontId)) {
        control.SetTextFont(nameOf(font->name));
    } else if (textSize != kPlainSize || converted != VxTextStyles::Plain) {
        control.SetTextFont(nameOf("helvetica"));
    } else {
        return;
    }
    control.SetTextSize(uint16_t(textSize));
    control.SetTextStyle(converted);
}

std::unique_ptr<VxControl> VxHcFieldPart::makeControl(VxHcImporter& importer, VxObject& owner)
{
    return makeField(importer, owner);
}

// Starts from a copy of the template field and turns the HyperCard flag bytes into ours. The
// contents must have been handed to the part by then, because the text is installed here at the
// end; makeCard and makeGroup see to that before they make their parts.
std::unique_ptr<VxField> VxHcFieldPart::makeField(VxHcImporter& importer, VxObject& owner)
{
    std::unique_ptr<VxField> field = copyOf(Vxtemplatefield);
    applyCommon(*field, importer, owner);
    applyFont(*field, importer);
    // After the font: a new text size lets the line height go.
    field->SetTextHeight(uint16_t(lineHeight));

    // Has to come before the flags set below, or the mask could take some of them away again.
    field->setFlags(field->getFlags() & kFieldFlagsKept);
    const int16_t margin = (flagsB & 0x20) ? 14 : 8;
    field->setMargins({margin, margin, margin, margin});
    const auto set = [&](uint32_t bits, bool on = true) { field->setFlag(bits, on); };
    if (flagsB & 0x10)
        set(VxFieldFlags::MultipleHilites);
    if (flagsB & 0x80)
        set(VxFieldFlags::ListBehavior | VxObjectFlags::TraversalOn);
    if (flagsB & 0x40)
        set(VxFieldFlags::ShowLines);
    // Locking a field takes TraversalOn away, except from a list field, for which bit 0x80 has
    // just turned it on.
    if (flagsA & 0x01) {
        set(VxFieldFlags::LockText);
        if (!(flagsB & 0x80))
            set(VxObjectFlags::TraversalOn, false);
    }
    if (flagsA & 0x02)
        set(VxFieldFlags::AutoTab);
    // The sense is turned round: a set bit here clears our flag.
    if (flagsA & 0x04)
        set(VxFieldFlags::FixedLineHeight, false);
    // Shared text is locked as well, even when bit 0x01 is clear.
    if (flagsA & 0x08)
        set(VxFieldFlags::SharedText | VxFieldFlags::LockText);
    if (flagsA & 0x10)
        set(VxFieldFlags::DontSearch);
    if (flagsA & 0x20)
        set(VxFieldFlags::DontWrap);
    if (flagsA & 0x80)
        set(VxObjectFlags::Visible, false);
    setAlignment(*field, alignment);

    using namespace VxObjectFlags;
    // Styles add to the flags gathered so far; a style without a case leaves them alone. Style 7
    // also withdraws the ShowLines that bit 0x40 may have set above, which is why the switch comes
    // after the flag tests.
    switch (style) {
    case 0: set(ThreeD); break;
    case 1: set(ThreeD | Opaque); break;
    case 2: set(ThreeD | Opaque | ShowBorder); break;
    case 4: set(Shadow | Opaque | ShowBorder); break;
    case 7:
        set(VxFieldFlags::ShowLines, false);
        set(ThreeD | Opaque | ShowBorder);
        if (!field->getFlag(VxControlFlags::VerticalScrollbar)) {
            set(VxControlFlags::VerticalScrollbar);
            // Setting the flag isn't enough: the scrollbars are told to follow it. A field that
            // already has the flag skips both steps.
            field->scrollbars().followFlag(*field, VxScrollAxis::Vertical);
        }
        break;
    default: break;
    }
    // 0xFFFF stands for no style, and since it has bit 0x0800 set too, it must be ruled out first.
    if (textStyle != 0xFFFF && (textStyle & 0x0800))
        field->SetColor(VxColorSlot::Foreground, VxNamedColor{kVxWhite});

    // Paragraphs are stored by card id, so one background field can hold different text on
    // different cards.
    for (const VxHcPartContents& entry : contents)
        field->installParagraphs(entry.cardId, entry.makeParagraphs(importer));
    return field;
}

std::unique_ptr<VxControl> VxHcButtonPart::makeControl(VxHcImporter& importer, VxObject& owner)
{
    return makeButton(importer, owner);
}

// Works like makeField, but what the contents mean depends on whether the highlight is shared, and
// an icon decides which font the button gets. The flags are masked first and then added to.
std::unique_ptr<VxButton> VxHcButtonPart::makeButton(VxHcImporter& importer, VxObject& owner)
{
    std::unique_ptr<VxButton> button = copyOf(Vxtemplatebutton);
    applyCommon(*button, importer, owner);

    button->setFlags(button->getFlags() & kButtonFlagsKept);
    button->SetFamily(flagsB & 0x0F);
    const auto set = [&](uint32_t bits, bool on = true) { button->setFlag(bits, on); };
    set(VxButtonFlags::SharedHilite, !(flagsB & 0x10));
    if (flagsB & 0x80)
        set(VxButtonFlags::ShowName);
    // The mask takes in the four family bits, so a button that belongs to a family highlights by
    // itself even with bit 0x20 clear. A flagsB of 0x03 gives family 3 and AutoHilite.
    if (flagsB & 0x2F)
        set(VxButtonFlags::AutoHilite);
    if (flagsA & 0x80)
        set(VxObjectFlags::Visible, false);
    if (flagsA & 0x01)
        set(VxObjectFlags::Disabled);

    // Decides how the contents are read. With a shared highlight, an entry is the text of the
    // button. Without one, an entry for card 0 is still the text, but an entry for another card is
    // the highlight on that card, on if it starts with 1.
    const bool sharedHilite = button->getFlag(VxButtonFlags::SharedHilite);
    for (const VxHcPartContents& entry : contents) {
        if (sharedHilite || entry.cardId == 0)
            button->SetText(VxStringFromNative(entry.text));
        else
            std::ignore =
                button->setCardHilite(entry.cardId, entry.text.starts_with('1') ? VxTriState::True : VxTriState::False);
    }

    // A copy, because popups use iconId as the chosen menu line and styles 5 and 6 drop the icon,
    // while the member itself stays as it was read.
    uint16_t icon = iconId;
    bool isPopup = false;
    // Each mask turns on a whole set of flags at once and clears none.
    switch (style) {
    case 0: set(0x107); break;
    case 1: set(0x40000147); break;
    case 2: set(0xE0000167); break;
    case 3: set(0x40000061); break;
    case 4: set(0xC00000E7); break;
    case 5:
    case 6:
        set(style == 5 ? 0x103 : 0x104);
        set(kVxTextAlignMask, false);
        icon = 0;
        break;
    case 8: set(0xE0000160); break;
    case 9: set(0xE0080160); break;
    case 10: set(0x40000006); break;
    case 11:
        set(0x20000365);
        isPopup = true;
        break;
    default: break;
    }
    // Styles 5 and 6 had their alignment bits cleared above; going through here could set them
    // again.
    if (style != 5 && style != 6)
        setAlignment(*button, alignment);
    // For a popup, iconId holds the chosen line and not an icon, so icon is zeroed to keep the
    // number away from mapIcon. The update from the menu text comes last, once the text, the mode
    // and the line are in place.
    if (isPopup) {
        button->SetMenuMode(VxButtonMenuMode::Option);
        button->SetMenuHistory(iconId);
        button->SetLabelWidth(uint16_t(titleWidth));
        icon = 0;
        std::ignore = button->updateFromMenuText();
    }

    // mapIcon gives 0 for 0 alone, so an unknown icon still takes this branch and shows the blank
    // one. A button with an icon ignores the font of its part and gets a fixed small one for its
    // name.
    if (const uint16_t mapped = icon != 0 ? importer.mapIcon(icon) : 0) {
        button->setIcon(VxButtonIconSlot::Icon, VxButtonIcon{mapped, {}});
        set(VxButtonFlags::ShowIcon);
        button->SetTextFont(nameOf("textfont"));
        button->SetTextSize(9);
        button->SetTextStyle(VxTextStyles::Plain);
        button->SetTextHeight(12);
    } else {
        applyFont(*button, importer);
        // Four thirds of the size in whole numbers: 12 gives 16, and 10 gives 13.
        button->SetTextHeight(uint16_t(textSize * 4 / 3));
    }
    if (textStyle != 0xFFFF && (textStyle & 0x0800))
        button->SetColor(VxColorSlot::Foreground, VxNamedColor{kVxWhite});
    // A shared highlight is stored once, under card 0; separate ones were stored in the loop over
    // the contents.
    if (sharedHilite)
        std::ignore = button->setCardHilite(0, (flagsB & 0x40) ? VxTriState::True : VxTriState::False);
    return button;
}

// Makes the card and its own controls, and on the way hands the contents kept with the card to the
// parts they belong to, on the card or on its background. The controls belong to the stack, and
// the card refers to them by id.
VxCard& VxHcCard::makeCard(VxHcImporter& importer, VxStack& stack)
{
    VxCard& card = stack.appendCard(Vxtemplatecard->cloneDetached());
    card.setId(id);
    card.setName(nameOf(name));
    setScript(card, script);
    card.setFlag(VxCardFlags::DontSearch, (flags & 0x08) != 0);
    card.setFlag(VxCardFlags::CantDelete, (flags & 0x40) != 0);

    // The group doesn't exist yet. The reference holds because makeGroup later gives the group
    // this same id.
    card.addReferenceById(backgroundId);
    if (bitmapId != 0) {
        card.addReferenceById(bitmapId);
        // The image is made later, in buildStack, so only its visibility is noted here.
        if (VxHcBitmap* picture = importer.findBitmap(bitmapId))
            picture->visible = !(flags & 0x20);
    }

    VxHcBackground* background = importer.findBackground(backgroundId);
    for (VxHcPartContents& entry : contents) {
        // An entry belongs to a part of this card or of its background. If that background is
        // unknown, or neither lookup finds the part, the entry is dropped.
        VxHcLayer* layer = entry.cardPart ? static_cast<VxHcLayer*>(this) : background;
        VxHcPart* part = layer ? layer->findPart(true, entry.partId) : nullptr;
        if (!part && layer)
            part = layer->findPart(false, entry.partId);
        if (part)
            part->contents.push_back(std::move(entry));
    }
    contents.clear();

    // Runs after the contents are shared out, since makeControl puts the text of the part into the
    // control.
    for (const auto& part : parts) {
        VxControl& control = stack.appendControl(part->makeControl(importer, stack));
        card.addReferenceById(control.getId());
    }
    return card;
}

// Makes the shared group for a background. By now the cards have added their text to its parts, so
// the controls made here carry the text of the cards too.
VxGroup& VxHcBackground::makeGroup(VxHcImporter& importer, VxStack& stack)
{
    std::unique_ptr<VxGroup> group = copyOf(Vxtemplategroup);
    group->setOwner(&stack);
    group->setBackground(true);
    group->setFlag(VxGroupFlags::Shared, true);
    group->setId(id);
    group->setName(nameOf(name));
    group->setRect(VxUtilMakeRect(0, 0, importer.cardWidth, importer.cardHeight));
    setScript(*group, script);
    group->setFlag(VxGroupFlags::DontSearch, (flags & 0x08) != 0);
    group->setFlag(VxGroupFlags::CantDelete, (flags & 0x40) != 0);

    // Taken out of the importer and not just looked up, so that buildStack doesn't make a second
    // image of it among the pictures left over.
    if (std::unique_ptr<VxHcBitmap> picture = bitmapId != 0 ? importer.takeBitmap(bitmapId) : nullptr) {
        picture->visible = !(flags & 0x20);
        if (std::unique_ptr<VxImage> image = picture->makeImage())
            group->insertChild(std::move(image), nullptr);
    }
    // Adds the background's own contents to what the cards have already handed over; it must
    // happen before the parts become controls.
    attachContents(std::exchange(contents, {}));
    for (const auto& part : parts)
        group->insertChild(part->makeControl(importer, *group), nullptr);
    return static_cast<VxGroup&>(stack.appendControl(std::move(group)));
}

namespace {

// Gathers imported icons or cursors in one shared group, and makes no group when there are none.
// The list is empty afterwards, so mapIcon no longer finds these ids.
void addIconGroup(VxHcImporter& importer, VxStack& stack, std::vector<std::unique_ptr<VxHcBitmap>>& bitmaps,
                  const char* name)
{
    if (bitmaps.empty())
        return;
    std::unique_ptr<VxGroup> group = copyOf(Vxtemplategroup);
    group->setOwner(&stack);
    group->setBackground(true);
    group->setFlag(VxGroupFlags::Shared, true);
    group->setId(importer.takeId());
    group->setNameFromCString(name);
    for (const auto& bitmap : bitmaps) {
        if (std::unique_ptr<VxImage> image = bitmap->makeImage())
            group->insertChild(std::move(image), nullptr);
    }
    bitmaps.clear();
    stack.appendControl(std::move(group));
}

} // namespace

// The pages as the LIST block orders them; those that it does not name follow in file order.
std::vector<const VxHcPage*> VxHcImporter::orderedPages() const
{
    // Pages are marked as taken by index, so none is returned twice. If the list names 7, 3, 7 and
    // the file has pages 3, 7, 9, the result is 7, 3, 9. The pointers lead into pages and hold
    // until that vector changes.
    std::vector<const VxHcPage*> ordered;
    std::vector<bool> taken(pages.size());
    for (const uint32_t id : pageOrder) {
        for (size_t index = 0; index < pages.size(); ++index) {
            if (!taken[index] && pages[index].id == id) {
                taken[index] = true;
                ordered.push_back(&pages[index]);
                break;
            }
        }
    }
    for (size_t index = 0; index < pages.size(); ++index) {
        if (!taken[index])
            ordered.push_back(&pages[index]);
    }
    return ordered;
}

// Turns the parsed records into a stack, using most of them up. The order matters: cards fill the
// parts of the backgrounds, backgrounds take their pictures, and what is left of the bitmaps
// follows. The icon groups come after the buttons, whose icons are checked against the import.
std::unique_ptr<VxStack> VxHcImporter::buildStack()
{
    auto stack = std::make_unique<VxStack>(*Vxtemplatestack);
    stack->setFlag(VxStackFlags::DynamicPaths | VxStackFlags::HcAddressing | VxStackFlags::HcStack, true);
    // The name is the last part of the path: "disk/Home" gives "Home".
    const size_t slash = path.rfind('/');
    stack->setName(nameOf(slash == std::string::npos ? path : std::string_view(path).substr(slash + 1)));
    setScript(*stack, stackScript);
    // The position comes from the template, the size from the import.
    const VxRectangle rect = stack->getRect();
    stack->setRect(VxUtilMakeRect(rect.x, rect.y, cardWidth, cardHeight));
    // Size 12 and plain are the very settings that applyFont doesn't store for a part without a
    // known font.
    stack->SetTextFont(nameOf("helvetica"));
    stack->SetTextSize(12);
    stack->SetTextStyle(VxTextStyles::Plain);
    stack->SetTextHeight(16);

    // Pages list the cards in their order; an id of 0 ends a page.
    struct Listed {
        uint32_t id;
        bool marked;
    };
    std::vector<Listed> order;
    for (const VxHcPage* page : orderedPages()) {
        VxHcBytes bytes(page->bytes);
        // Entries begin at byte 24 and need five bytes for the id and the flags. An entry size of
        // 0 would never move on, so it yields no cards. With entries of 8 bytes, a page of 48
        // bytes has them at 24, 32 and 40.
        for (uint64_t at = 24; pageEntrySize != 0 && bytes.contains(at, std::max<uint16_t>(pageEntrySize, 5));
             at += pageEntrySize) {
            const uint32_t cardId = bytes.u32(at);
            if (cardId == 0)
                break;
            order.push_back({cardId, (bytes.u8(at + 4) & 0x10) != 0});
        }
    }

    // Cards first: they hand the contents of background parts to the backgrounds.
    if (order.empty()) {
        // Without any listed card, the cards follow in file order and no marks are set.
        for (const auto& card : cards)
            card->makeCard(*this, *stack);
    } else {
        for (const Listed& listed : order) {
            const auto found = std::ranges::find(cards, listed.id, [](const auto& card) { return card->id; });
            // An id without a card left is passed over. Cards that no page lists aren't made at
            // all.
            if (found == cards.end())
                continue;
            // A card that two pages list is made once.
            const std::unique_ptr<VxHcCard> card = std::move(*found);
            cards.erase(found);
            card->makeCard(*this, *stack).setMarked(listed.marked);
        }
    }
    for (const auto& background : backgrounds)
        background->makeGroup(*this, *stack);
    // What remains are the pictures of cards, and any that no background has taken; their
    // visibility was set in makeCard.
    for (const auto& bitmap : bitmaps) {
        if (std::unique_ptr<VxImage> image = bitmap->makeImage())
            stack->appendControl(std::move(image));
    }
    bitmaps.clear();
    addIconGroup(*this, *stack, icons, "HC Icons");
    addIconGroup(*this, *stack, cursors, "HC cursors");
    for (VxHcSound& sound : sounds) {
        auto clip = std::make_unique<VxAudioClip>();
        clip->setName(nameOf(sound.name));
        clip->setSamples(std::move(sound.samples));
        stack->appendClip(std::move(clip));
    }
    sounds.clear();

    // Comes after the last use of takeId in the conversion.
    stack->setId(largestId);
    return stack;
}
