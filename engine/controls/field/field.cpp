// Making, copying, opening and closing fields.

#include "engine/controls/field/field.h"

#include "engine/core/defined_above/screen_device.h"
#include "engine/core/global_names.h"
#include "engine/core/properties/property_info.h"
#include "engine/core/theme/widget_info.h"
#include "engine/objects/card.h"
#include "engine/objects/card_data.h"
#include "engine/objects/current_controls.h"
#include "engine/objects/editing/undo_list.h"
#include "engine/objects/object_visitor.h"
#include "engine/objects/templates.h"
#include "engine/text/paragraph_list.h"

constinit VxPropertyTable Vxfieldproperties(&Vxcontrolproperties);
std::unique_ptr<VxField> Vxtemplatefield;

namespace {

constexpr uint32_t kThemeClassLabel = 6;
constexpr uint32_t kThemeClassInputField = 7;
constexpr uint32_t kThemeClassList = 8;

const VxObjectTemplate kTemplate{VxObjectType::Field, Vxtemplatefield};

} // namespace

VxField::VxField() : VxControl(VxObjectType::Field), m_label(VxRetained(kVxEmptyString))
{
    m_flags |= VxObjectFlags::TraversalOn | VxFieldFlags::FixedLineHeight;
    m_margins = {kDefaultMargin, kDefaultMargin, kDefaultMargin, kDefaultMargin};
}

VxField::VxField(const VxField& source)
    : VxControl(source),
      m_tabStops(source.m_tabStops),
      m_tabAlignments(source.m_tabAlignments),
      m_label(source.m_label),
      m_firstIndent(source.m_firstIndent),
      m_textDirection(source.m_textDirection),
      m_cursorMovement(source.m_cursorMovement)
{
    m_scrollbars.copyFrom(*this, source.m_scrollbars);
    m_scrollbars.copyFlags(*this);
    for (const std::shared_ptr<VxCardData>& text : source.m_cardTexts)
        m_cardTexts.push_back(std::make_shared<VxCardData>(*text));
    setState(VxObjectState::KeyboardFocus, false);
}

VxField::~VxField()
{
    closeCompletely();
}

std::unique_ptr<VxControl> VxField::clone() const
{
    return std::make_unique<VxField>(*this);
}

// A field of a shared group is opened for the next card before it is closed for the last one.
void VxField::open()
{
    const bool isMenuList = getState(VxFieldState::MenuList);
    VxControl::open();
    setState(VxFieldState::MenuList, isMenuList);
    m_scrollbars.open();
    if (m_openCount == 1)
        layoutScrollbars();

    const VxCard* card = getCard();
    const uint32_t storedId = getFlag(VxFieldFlags::SharedText) || !card ? 0 : card->getId();
    if (m_paragraphs && storedId == m_shownId)
        return;
    // A find that went to this card has just marked the text that is about to be shown.
    if (m_foundIn != storedId)
        clearFoundText();
    hideCaret();
    Vxundos.removeStepsOf(*this);
    rememberScroll();
    if (m_scrollbars.vertical) {
        const auto remembered = m_cardScrolls.find(storedId);
        m_vScroll = remembered != m_cardScrolls.end() ? remembered->second : 0;
    }
    showText(storedId);
}

void VxField::close()
{
    if (!isOpen())
        return;
    VxControl::close();
    m_scrollbars.close();
    if (isOpen())
        return;

    dropIbeam();
    hideCaret();
    clearFoundText();
    disarmLink();
    Vxundos.removeStepsOf(*this);
    Vxscreen->cancelMessageObject(*this, VxNames::Internal);
    Vxscreen->cancelMessageObject(*this, VxNames::Internal2);
    setState(VxFieldState::DragSelecting, false);
    for (VxHandleOf<VxField>* role : {&Vxclickfield, &Vxactivefield, &Vxfoundfield}) {
        if (*role == this)
            role->reset();
    }
    rememberScroll();
    hideText();
}

void VxField::rememberScroll()
{
    if (m_paragraphs && m_scrollbars.vertical && (m_vScroll != 0 || m_cardScrolls.contains(m_shownId)))
        m_cardScrolls[m_shownId] = m_vScroll;
}

bool VxField::visitSelf(VxObjectVisitor& visitor)
{
    return visitor.onField(*this);
}

bool VxField::visitChildren(uint32_t style, uint32_t part, VxObjectVisitor& visitor)
{
    if (!visitor.visitsText())
        return true;
    const bool isShared = getFlag(VxFieldFlags::SharedText);
    return std::ranges::all_of(m_cardTexts, [&](const std::shared_ptr<VxCardData>& text) {
        const bool wanted = isShared ? text->getId() == 0 : part == 0 || text->getId() == part;
        return !wanted || text->getParagraphs()->visit(style, visitor);
    });
}

uint32_t VxField::getThemeClass() const
{
    if (appearance().themeClass != kVxThemeClassNone)
        return appearance().themeClass;
    if (getFlag(VxFieldFlags::ListBehavior))
        return kThemeClassList;
    return getFlag(VxFieldFlags::LockText) && !getFlag(VxObjectFlags::Opaque) ? kThemeClassLabel
                                                                              : kThemeClassInputField;
}

VxThemeWidgetInfo VxField::getThemeInfo(VxThemeWidgetType type) const
{
    VxThemeWidgetInfo info = VxControl::getThemeInfo(type);
    if (getState(VxObjectState::Hilited))
        info.state |= VxThemeWidgetState::Hilited;
    if (!getState(VxObjectState::Selected) && VxUtilRectContainsPoint(m_rect, m_mousePosition.x, m_mousePosition.y))
        info.state |= VxThemeWidgetState::MouseOver;
    if (getState(VxObjectState::KeyboardFocus) && !getExtraFlag(VxExtraFlags::NoFocusBorder))
        info.state |= VxThemeWidgetState::Focused;
    if (getFlag(VxFieldFlags::LockText))
        info.state |= VxThemeWidgetState::ReadOnly;
    return info;
}
