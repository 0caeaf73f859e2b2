// Making, copying and deleting stacks, and their stop on the message path.

#include "engine/objects/stack/stack.h"

#include "engine/core/engine_state.h"
#include "engine/core/global_names.h"
#include "engine/core/util/scoped_value.h"
#include "engine/exec/externals/external.h"
#include "engine/objects/card.h"
#include "engine/objects/card/card_list.h"
#include "engine/objects/card/recent_name_lookups.h"
#include "engine/objects/deletion_pool.h"
#include "engine/objects/dispatcher.h"
#include "engine/objects/object_errors.h"
#include "engine/objects/object_visitor.h"
#include "engine/objects/parent_script.h"
#include "engine/objects/script_lists.h"
#include "engine/objects/stack/stack_list.h"
#include "engine/system/system.h"
#include "foundation/name.h"
#include "foundation/string.h"

namespace {

constexpr uint32_t kFirstIdCounter = 1001;
constexpr uint16_t kDefaultSize = 32 * kVxNewObjectUnit;

VxOwnedName nameOf(VxStringRef text)
{
    VxOwnedName name;
    return VxNameCreate(text, name.out()) ? name : VxRetained(kVxEmptyName);
}

// "Stack" and the time in seconds; further names within that second get ".2", ".3" and so on.
VxOwnedName makeUpName()
{
    static uint32_t lastSecond = 0;
    static uint32_t countInSecond = 0;
    const auto second = static_cast<uint32_t>(VxSystemGetCurrentTime());
    countInSecond = std::exchange(lastSecond, second) == second ? countInSecond + 1 : 1;
    return nameOf(countInSecond == 1 ? VxStringFormatted("Stack %u", second)
                                     : VxStringFormatted("Stack %u.%u", second, countInSecond));
}

VxOwnedName unusedNameForCopy(VxNameRef original)
{
    const VxStringRef base = VxNameIsEmpty(original) ? VxSTR("Unnamed") : VxNameGetString(original);
    VxOwnedName name = nameOf(base);
    for (uint32_t copy = 1; Vxdispatcher->findStackByName(name); ++copy)
        name = nameOf(copy == 1 ? VxStringFormatted("Copy of %@", base)
                                : VxStringFormatted("Copy (%u) of %@", copy, base));
    return name;
}

} // namespace

VxStack::VxStack()
    : VxObject(VxObjectType::Stack),
      m_fileName(VxRetained(kVxEmptyString)),
      m_externals(VxRetained(kVxEmptyString)),
      m_windowSettings{.title = VxRetained(kVxEmptyString),
                       .documentFileName = VxRetained(kVxEmptyString),
                       .menubar = VxRetained(kVxEmptyName)}
{
    m_id = kFirstIdCounter;
    m_flags =
        VxObjectFlags::Visible | VxObjectFlags::Opaque | VxStackFlags::CustomDecorations | VxStackFlags::Resizable;
    m_rect = m_restoreRect = {0, 0, kDefaultSize, kDefaultSize};
}

VxStack::VxStack(const VxStack& source)
    : VxObject(source),
      m_isScriptOnly(source.m_isScriptOnly),
      m_fileName(VxRetained(kVxEmptyString)),
      m_externals(source.m_externals),
      m_stackFiles(source.m_stackFiles),
      m_linkAttributes(source.m_linkAttributes),
      m_windowSettings(source.m_windowSettings),
      m_menu{.isThemed = source.m_menu.isThemed, .anchor = source.m_menu.anchor}
{
    m_id = source.m_id;
    // The rest of the state tells of the source's window.
    m_state &= VxObjectState::NoMessages | VxStackState::EditMenus | VxStackState::ForeignCharset;
    if (isUnnamed())
        setName(makeUpName());
    m_windowSettings.iconId = 0;
    m_windowSettings.compositor.reset();
    m_windowSettings.documentFileName = VxRetained(kVxEmptyString);
    m_rect.height = static_cast<uint16_t>(m_rect.height + source.m_vScroll);
    m_restoreRect = m_rect;
    copyContents(source);
}

VxHandleOf<VxStack> VxStack::clone()
{
    const VxObjectPin pin(*this);
    stopEditingBackground();
    auto copy = std::make_unique<VxStack>(*this);
    const bool hasPlace = this == Vxtemplatestack.get() && (m_rect.x != 0 || m_rect.y != 0);
    if (!hasPlace && Vxdefaultstack) {
        copy->positionRelativeToRect(Vxdefaultstack->getRect(), VxPlacement::Center, VxPlacement::Middle);
        copy->m_rect = copy->m_restoreRect = VxUtilRectOffset(copy->m_rect, Vxpasteoffset, Vxpasteoffset);
    }
    VxHandleOf<VxStack> handle = &Vxdispatcher->addMainStack(std::move(copy));
    handle->sendMessage(VxNames::NewStack);
    return handle;
}

VxRecentNameLookups& VxStack::keepRecentNameLookups()
{
    if (!m_recentNames)
        m_recentNames = std::make_unique<VxRecentNameLookups>();
    return *m_recentNames;
}

VxStack::~VxStack()
{
    const VxScopedValue lock(Vxlockmessages, true);
    setFlag(VxStackFlags::DestroyStack, false);
    setState(VxStackState::BeingDestroyed, true);
    VxNoteMessagePathChange();
    closeCompletely();
    // The buttons whose menu this stack is hold it by a handle, which forgets it now.
    m_substacks.clear();
    undoPreOpen();
    destroyWindow();

    VxParentScript::unlinkStack(*this);
    VxDeletionPoolForgetOwner(*this);
    m_currentCard = nullptr;
    m_controls.clear();
    m_audioClips.clear();
    m_videoClips.clear();
    m_cards.clear();

    forgetAsGlobalStack();
    Vxstacks.remove(*this);
    if (Vxdispatcher) {
        Vxdispatcher->removeMenuStack(*this);
        Vxdispatcher->removePopupStack(*this);
    }
    // The window and the tiles go with the stack.
    if (m_hasSurface)
        VxControl::layerSurfaceCountChanged(false);
}

void VxStack::forgetAsGlobalStack()
{
    for (VxStack& substack : m_substacks)
        substack.forgetAsGlobalStack();
    Vxlibrarystacks.remove(*this);
    Vxtodestroy.remove(*this);
    Vxrecentcards.removeStack(*this);
    Vxpushedcards.removeStack(*this);
    for (VxStack** global : {&Vxmousestack, &Vxclickstack, &Vxfocusedstack}) {
        if (*global == this)
            *global = nullptr;
    }
    if (Vxbasedefaultstack == this) {
        const bool hasOtherTop = Vxtopstack && Vxtopstack != this;
        Vxbasedefaultstack = hasOtherTop ? Vxtopstack : Vxdispatcher ? Vxdispatcher->getHomeStack() : nullptr;
    }
    if (Vxdefaultstack == this)
        Vxdefaultstack = Vxbasedefaultstack;
}

bool VxStack::deleteObject()
{
    if (getOwner() == nullptr || isRunningHandler() || getFlag(VxStackFlags::CantDelete))
        return VxObjectRefuseDeletion();
    if (this == Vxdispatcher->getHomeStack())
        return false;
    // One of the handlers below may ask for the deletion again.
    if (!changeState(VxStackState::BeingDestroyed, true))
        return true;

    const VxObjectPin pin(*this);
    allowMessages(true);
    setFlag(VxStackFlags::DestroyWindow, true);
    closeCompletely();
    if (m_currentCard)
        m_currentCard->sendMessage(VxNames::DeleteStack);
    closeSubstacks();

    std::unique_ptr<VxStack> self =
        m_isSubstack ? getMainStack().removeSubstack(*this) : Vxdispatcher->removeMainStack(*this);
    if (self)
        VxObjectSetAside(std::move(self));
    forgetAsGlobalStack();
    visitStackAndSubstacks([](VxStack& stack) {
        VxParentScript::unlinkStack(stack);
        return true;
    });
    return VxObject::deleteObject();
}

// They go with their main stack, and get their closing messages while it is still whole.
void VxStack::closeSubstacks()
{
    for (const auto& substack : m_substacks.snapshot()) {
        if (substack) {
            const VxObjectPin pin(*substack.get());
            substack->setState(VxStackState::BeingDestroyed, true);
            VxNoteMessagePathChange();
            substack->closeCompletely();
        }
    }
}

void VxStack::paste()
{
    const VxOwnedName name = unusedNameForCopy(getName());
    std::unique_ptr<VxStack> self = VxObjectTakeBack(*this);
    if (!self)
        return;
    setName(name);
    Vxdispatcher->addMainStack(std::move(self));
    if (Vxdefaultstack)
        positionRelativeToRect(Vxdefaultstack->getRect(), VxPlacement::Center, VxPlacement::Middle);
    open();
}

VxExecStatus VxStack::handle(VxHandlerKind kind, VxNameRef message, VxArguments arguments, VxObject* passingObject)
{
    const VxObjectPin pin(*this);
    // Handlers can work with the window of a stack that has not been opened yet.
    if (!isOpen() && !hasWindow() && !getState(VxStackState::BeingDestroyed) &&
        !VxNameIsEqualToCaseless(message, VxNames::StartUp))
        realizeWindow();

    if (Vxdynamicpath && Vxdynamiccard && Vxdynamiccard->getOwner() == this) {
        if (passingObject == nullptr)
            return VxExecStatus::NotHandled;
        // The message comes back here from the card, and then takes the usual way.
        Vxdynamicpath = false;
        return noteErrorObject(Vxdynamiccard->handle(kind, message, arguments, this));
    }

    VxExecStatus status = handleSelf(kind, message, arguments);
    const bool offerToExternals = status == VxExecStatus::NotHandled || (status == VxExecStatus::Pass && passingObject);
    if (m_externalHandlers && offerToExternals)
        status = VxExecStatusCombine(status, m_externalHandlers->handle(*this, kind, message, arguments));
    if (passingObject && VxExecStatusContinues(status) && getOwner()) {
        VxObject* next = m_isSubstack ? getOwner() : Vxdispatcher;
        status = VxExecStatusCombine(status, next->handle(kind, message, arguments, this));
    }
    return noteErrorObject(status);
}

bool VxStack::mayHandle(VxHandlerKind kind, VxNameRef message, const VxObject* passingObject)
{
    if (!isOpen() && !hasWindow() && !getState(VxStackState::BeingDestroyed) &&
        !VxNameIsEqualToCaseless(message, VxNames::StartUp) && !realizingWindowChangesNothing())
        return true;
    if ((Vxdynamicpath && Vxdynamiccard) || mayHandleSelf(kind, message) || m_externalHandlers)
        return true;
    if (passingObject == nullptr || getOwner() == nullptr)
        return false;
    VxObject* next = m_isSubstack ? getOwner() : Vxdispatcher;
    return next->mayHandle(kind, message, this);
}

bool VxStack::visitSelf(VxObjectVisitor& visitor)
{
    return visitor.onStack(*this);
}

// A control that is on several cards is visited once for each.
bool VxStack::visitChildren(uint32_t style, uint32_t part, VxObjectVisitor& visitor)
{
    const bool recursive = (style & VxVisitStyle::Recursive) != 0;
    // Its substacks are among a stack's own children, though a recursive visit comes to them last.
    for (VxStack& substack : m_substacks) {
        if (!recursive && !substack.visitSelf(visitor))
            return false;
    }
    for (VxCard& card : m_cards) {
        if (!(recursive ? card.visit(style, part, visitor) : card.visitSelf(visitor)))
            return false;
    }
    for (VxControl& control : m_controls) {
        if ((!recursive || control.getOwner() == this) && !control.visit(style, part, visitor))
            return false;
    }
    for (VxStack& substack : m_substacks) {
        if (recursive && !substack.visit(style, part, visitor))
            return false;
    }
    return true;
}

bool VxStack::setStackFlag(uint32_t traits, bool on)
{
    return changeBits(m_traits, traits, on);
}

void VxStack::setShowInvisibles(VxShowInvisibles setting)
{
    const bool showed = showsInvisibleObjects();
    m_showInvisibles = setting;
    if (showsInvisibleObjects() != showed)
        redrawAll();
}

bool VxStack::resolveParentScripts()
{
    const VxObjectPin pin(*this);
    const auto resolveAll = [](const auto& objects, auto resolve) {
        for (const auto& object : objects.snapshot()) {
            if (object && !(object.get()->*resolve)())
                return false;
        }
        return true;
    };
    return resolveParentScript() && resolveAll(m_cards, &VxObject::resolveParentScript) &&
           resolveAll(m_controls, &VxObject::resolveParentScript) &&
           resolveAll(m_substacks, &VxStack::resolveParentScripts);
}

void VxStack::recompute()
{
    if (m_currentCard)
        m_currentCard->recompute();
}

bool VxStack::recomputeFonts(const std::shared_ptr<VxFont>& parentFont, bool force)
{
    if ((!isOpen() && !getStackFlag(VxStackTraits::PreOpened)) || !VxObject::recomputeFonts(parentFont, force))
        return false;
    bool changed = isOpen() && m_currentCard && m_currentCard->recomputeFonts(m_font, force);
    for (VxStack& substack : m_substacks)
        changed |= substack.recomputeFonts(m_font, force);
    return changed;
}

void VxStack::recomputeFontsAndRedraw()
{
    recomputeFonts(getOwner() ? getOwner()->getFont() : nullptr);
    recompute();
    redrawAll();
}

void VxStack::toolChanged(VxTool tool)
{
    if (m_currentCard)
        m_currentCard->toolChanged(tool);
}

uint32_t VxStack::getThemeClass() const
{
    const uint32_t own = appearance().themeClass;
    return own != kVxThemeClassNone ? own : kVxThemeClassWindow;
}

void VxStack::loadExternals()
{
    VxNoteMessagePathChange();
    VxExternalsLoadList(m_externals, m_externalHandlers);
}
