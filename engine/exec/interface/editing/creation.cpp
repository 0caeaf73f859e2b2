/*
 * Makes stacks, cards, controls and widgets for scripts, clones existing objects, and copies or
 * cuts them into a container, putting the long id of the result into "it". Creation usually checks
 * that the target stack may be modified, clones a template object, attaches the clone to its
 * owner, names it and then answers. The work leans on shared globals: the default stack, the
 * template objects and the menu bars. Attaching, naming and opening can send messages, so objects
 * are kept in handles that are tested again after such steps, and pinned where a plain reference
 * stays in use. Clone and paste paths differ in what they check and in which card or stack
 * receives the result.
 */
#include "engine/exec/interface/editing/creation.h"
#include "engine/media/audio_clip.h"
#include "engine/media/video_clip.h"
#include "widget/widget.h"

#include "engine/controls/button/button.h"
#include "engine/core/global_names.h"
#include "engine/core/property_id.h"
#include "engine/drawing/redraw.h"
#include "engine/exec/context.h"
#include "engine/exec/interface/editing/deletion.h"
#include "engine/objects/card.h"
#include "engine/objects/dispatcher.h"
#include "engine/objects/group.h"
#include "engine/objects/stack/stack.h"
#include "engine/objects/templates.h"
#include "foundation/string.h"

#include <algorithm>

namespace VxExecErrors {
constexpr VxExecError CloneImpossible{104};
constexpr VxExecError CloneCantModify{105};
constexpr VxExecError CopyBadContainer{124};
constexpr VxExecError CreateCantModify{134};
constexpr VxExecError ImportWidgetArray{873};
} // namespace VxExecErrors

namespace {

// Side of the square a widget starts with: its rectangle is 0, 0, 160, 160 until attachCopy
// centres it.
constexpr uint16_t kNewWidgetSize = 160;

// A null name leaves the object's name as it is. The pin keeps the object in place while SetName
// runs.
void giveName(VxExecutionContext& context, const VxObjectHandle& object, VxStringRef name)
{
    if (object && name) {
        const VxObjectPin pin(*object.get());
        object->SetName(context, name);
    }
}

// The name is set before the long id is read, and the handle is tested again in between, since
// naming may cost the object. A lost or never made object leaves "it" empty, without an error.
void answerWith(VxExecutionContext& context, const VxObjectHandle& object, VxStringRef name = nullptr)
{
    giveName(context, object, name);
    if (object)
        context.setItToValue(object->getLongId());
    else
        context.setItToEmpty();
}

// Throws the given code and returns false when the stack is locked against changes, so callers
// need only return.
bool ensureModifiable(VxExecutionContext& context, const VxStack& stack,
                      VxExecError code = VxExecErrors::CreateCantModify)
{
    if (stack.getCantModify())
        context.throwError(code);
    return !stack.getCantModify();
}

// Controls

VxHandleOf<VxControl> attachCopy(std::unique_ptr<VxControl> copy, VxObject& owner, VxPlacement placement,
                                 bool invisible)
{
    const VxObjectPin pin(owner);
    // Read before the move below, after which the copy pointer is empty.
    const bool isGroup = copy->isGroup();
    copy->setOwner(&owner);
    VxHandleOf<VxControl> placed = VxControl::attachNew(std::move(copy), placement, invisible);
    // Sent once the group is attached, so a handler finds it in place. The handler may delete it,
    // so callers must test the returned handle.
    if (isGroup)
        owner.getCard()->sendMessage(VxNames::NewBackground);
    return placed;
}

// The copy shows, on the card that it comes to, what the control shows on the card where it was named.
VxHandleOf<VxControl> copyControlInto(VxObjectPart source, VxObject& owner, VxCard& card)
{
    // The cast relies on the caller having checked that the source is a control.
    auto& control = static_cast<VxControl&>(*source.object);
    const VxCard* sourceCard = control.getCard(source.part);
    VxCardDataList content;
    // The content is taken under the id of the source card and put back under the id of the
    // destination card. A field named on card 1005 and copied to card 1010 shows on 1010 what it
    // showed on 1005. Without a card in the source part, the control's own card is used.
    control.takeCardData((sourceCard ? sourceCard : control.getCard())->getId(), true, content);

    std::unique_ptr<VxControl> copy = control.clone();
    copy->setOwner(&owner);
    copy->trimCardData(*owner.getStack());
    // Comes after the trimming, so that the trimming does not run over the content just put.
    copy->putCardData(content, card.getId());

    // Held until the return, so that attaching and the redraw of the layer fall under one screen
    // lock.
    const VxScreenLock lock;
    VxHandleOf<VxControl> placed = attachCopy(std::move(copy), owner, VxPlacement::None, false);
    if (placed)
        placed->layerRedrawAll();
    return placed;
}

// Stacks

// "newStack" finds the stack invisible already.
VxHandleOf<VxStack> cloneTemplateStack(bool invisible)
{
    VxStack& source = *Vxtemplatestack;
    const VxObjectPin pin(source);
    // The template itself is hidden for the length of the clone. It is shown again only if this
    // call changed its flag, so a template that was hidden beforehand stays hidden.
    const bool hidden = invisible && source.changeFlag(VxObjectFlags::Visible, false);
    VxHandleOf<VxStack> stack = source.clone();
    if (hidden)
        source.setFlag(VxObjectFlags::Visible, true);
    return stack;
}

// A new stack's objects are ready to be worked on, but it shows no window until a script goes to it or opens it.
void openAsDefaultStack(const VxHandleOf<VxStack>& stack)
{
    if (stack) {
        const VxDefaultStackScope scope(stack.get());
        stack->openAsObject();
    }
}

// With needsName, a stack named "Demo" gives "Copy of Demo"; otherwise the copy is left for the
// caller to name. Hiding acts on the copy after cloning, so the source is never touched.
VxHandleOf<VxStack> cloneStack(VxExecutionContext& context, VxStack& source, bool needsName, bool invisible)
{
    const VxOwnedString name = VxStringFormatted("Copy of %@", source.getNameForm(VxNameForm::ShortName).get());
    VxHandleOf<VxStack> copy = source.clone();
    giveName(context, copy, needsName ? name.get() : nullptr);
    if (copy && invisible)
        copy->setFlag(VxObjectFlags::Visible, false);
    openAsDefaultStack(copy);
    return copy;
}

// Ends the editing of a background in both stacks.
VxHandleOf<VxCard> copyCardInto(VxCard& named, VxStack& stack)
{
    // Both handles are taken before editing ends, because that step may remove the card or the
    // destination.
    const VxHandleOf<VxCard> card = &named.getStack()->getRealCard(named);
    const VxHandleOf<VxStack> destination = &stack;
    card->getStack()->stopEditingBackground();
    if (!card || !destination)
        return nullptr;
    // The clone lands in the default stack, so the destination is made the default for the length
    // of the call.
    const VxDefaultStackScope scope(&stack);
    return card->clone(true);
}

// Copying into a container

bool canHold(const VxObject& container, const VxObject& object)
{
    // A stack passes everything here, even what cannot be copied; copyInto throws for that later.
    // A card or group takes controls only.
    if (container.isStack())
        return true;
    return (container.isCard() || container.isGroup()) && object.isControl() && !object.isSelfOrInside(container);
}

// Throws for an object that cannot be copied.
VxObjectHandle copyInto(VxExecutionContext& context, VxObjectPart source, VxObjectPart container)
{
    VxObject& owner = *container.object;
    if (source.object->isCard())
        return copyCardInto(static_cast<VxCard&>(*source.object), *owner.getStack());
    // A magnifier is a control too, but is left to fall through to the error at the end.
    if (source.object->isControl() && source.object->getType() != VxObjectType::Magnifier) {
        // Finds the card whose content the copy will carry: the container itself, else the card
        // named with it, else the container's own card. A group stays the owner of the copy; for a
        // stack the card becomes the owner.
        VxCard* card = owner.isCard() ? static_cast<VxCard*>(&owner) : owner.getCard(container.part);
        card = card ? card : owner.getCard();
        return copyControlInto(source, owner.isGroup() ? owner : *card, *card);
    }
    // A clip goes to the container's stack.
    if (source.object->getType() == VxObjectType::AudioClip)
        return &owner.getStack()->appendClip(std::make_unique<VxAudioClip>(static_cast<VxAudioClip&>(*source.object)));
    if (source.object->getType() == VxObjectType::VideoClip)
        return &owner.getStack()->appendClip(std::make_unique<VxVideoClip>(static_cast<VxVideoClip&>(*source.object)));
    context.throwError(VxExecErrors::CopyBadObject);
    return nullptr;
}

// Clips change stacks as the same object. Anything else is copied first and deleted only if the
// copy succeeded, so a failed cut leaves the original. A clip that removeClip does not hand over
// takes the copying path as well.
VxObjectHandle moveInto(VxExecutionContext& context, const VxHeldObject& source, VxObjectPart container)
{
    VxObject& object = *source.object.get();
    if (object.getType() == VxObjectType::AudioClip || object.getType() == VxObjectType::VideoClip) {
        if (std::unique_ptr<VxObject> clip = object.getStack()->removeClip(object))
            return &container.object->getStack()->appendClip(std::move(clip));
    }
    VxObjectHandle copy = copyInto(context, source.get(), container);
    if (copy)
        VxInterfaceExecDeleteObjects(context, {source});
    return copy;
}

// The whole list is checked before the first copy, so one misfit means that nothing is copied. An
// empty list passes and empties "it".
void VxInterfaceCopyObjectsToContainer(VxExecutionContext& context, const VxHeldObjects& objects,
                                       VxObjectPart destination, bool cut)
{
    const auto fits = [&](const VxHeldObject& held) {
        // An object that is already gone counts as fitting, since the loop below skips it.
        return !held.object || canHold(*destination.object, *held.object.get());
    };
    if (destination.object->getOwner() == nullptr || !std::ranges::all_of(objects, fits))
        return context.throwError(VxExecErrors::CopyBadContainer);
    if (!ensureModifiable(context, *destination.object->getStack()))
        return;

    // Held, since copying one object can send messages that delete the container before the next;
    // it is tested on each round.
    const VxHeldObject container = destination;
    VxObjectHandle last;
    for (const VxHeldObject& held : objects) {
        if (!container.object)
            return context.throwError(VxExecErrors::CopyBadContainer);
        if (held.object)
            last = cut ? moveInto(context, held, container.get()) : copyInto(context, held.get(), container.get());
        // Copies made before the error stay, and "it" is not set.
        if (context.hasError())
            return;
    }
    // Only the last result is reported: copying A, B and C leaves the id of the new C in "it".
    answerWith(context, last);
}

} // namespace

void VxInterfaceExecCreateStack(VxExecutionContext& context, VxStack* mainStack, VxStringRef name, bool invisible)
{
    // Taken before cloning, as the plain pointer may no longer be good once messages have run.
    const VxOwnedString mainName = mainStack ? mainStack->getNameForm(VxNameForm::ShortName) : nullptr;
    const VxHandleOf<VxStack> stack = cloneTemplateStack(invisible);
    openAsDefaultStack(stack);
    // A main stack that is refused undoes the creation: the new stack is destroyed and "it" keeps
    // its value.
    if (stack && mainName && !stack->setPropertyTo(context, 0, VxPropertyId::MainStack, false, mainName)) {
        if (stack)
            Vxdispatcher->destroyStack(*stack.get());
        return context.throwError(VxExecErrors::CreateBadContainer);
    }
    answerWith(context, stack, name);
}

// The group stays where it is; the current card of the new stack gets a copy, and the stack takes
// the rectangle of the group's stack.
void VxInterfaceExecCreateStackWithGroup(VxExecutionContext& context, VxGroup& group, VxStringRef name, bool invisible)
{
    const VxHandleOf<VxGroup> source = &group;
    const VxHandleOf<VxStack> stack = cloneTemplateStack(invisible);
    openAsDefaultStack(stack);
    if (stack && source) {
        const VxObjectPin stackPin(*stack.get());
        const VxObjectPin groupPin(group);
        const VxDefaultStackScope scope(stack.get());
        stack->SetRect(false, group.getStack()->getRect());
        if (stack)
            copyControlInto({&group}, *stack->getCard(), *stack->getCard());
    }
    answerWith(context, stack, name);
}

// Starts from a bare stack, not from the template, so the newStack message is sent here by hand.
// The handle is tested after each step that might destroy the stack. The default stack is left
// alone.
void VxInterfaceExecCreateScriptOnlyStack(VxExecutionContext& context, VxStringRef name)
{
    const VxHandleOf<VxStack> stack = &Vxdispatcher->addMainStack(std::make_unique<VxStack>());
    stack->sendMessage(VxNames::NewStack);
    if (stack) {
        stack->setFlag(VxObjectFlags::Visible, false);
        stack->openAsObject();
    }
    if (stack)
        stack->setScriptOnlyScript(kVxEmptyString);
    answerWith(context, stack, name);
}

void VxInterfaceExecCreateCard(VxExecutionContext& context, VxStringRef name)
{
    if (!ensureModifiable(context, *Vxdefaultstack))
        return;
    // The stack must have a current card before the template card is cloned into it.
    Vxdefaultstack->ensureCurrentCard();
    answerWith(context, Vxtemplatecard->clone(false), name);
}

void VxInterfaceExecCreateControl(VxExecutionContext& context, VxStringRef name, VxObjectType type, VxGroup* group,
                                  bool invisible)
{
    const bool isMenu = type == VxObjectType::Menu;
    // A menu ignores the group passed in and goes to the menu bar, or to the default one if none
    // is set. With neither, it ends up on the current card like any other control.
    if (isMenu)
        group = (Vxmenubar ? Vxmenubar : Vxdefaultmenubar).get();
    VxObject& owner = group ? *static_cast<VxObject*>(group) : Vxdefaultstack->ensureCurrentCard();
    if (!ensureModifiable(context, *owner.getStack()))
        return;
    // A background is made from the group template and a menu from the button template, which then
    // gets its menu flags below.
    const VxObjectType kind = type == VxObjectType::Background ? VxObjectType::Group : type;
    const VxObject* source = VxObjectTemplate::find(isMenu ? VxObjectType::Button : kind);
    // Without a control template for the type, nothing is made, no error is thrown and "it" stays
    // as it was.
    if (source == nullptr || !source->isControl())
        return;

    const VxHandleOf<VxControl> control =
        attachCopy(static_cast<const VxControl*>(source)->clone(), owner, VxPlacement::Center, invisible);
    if (VxButton* button = isMenu ? VxButton::from(control.get()) : nullptr)
        button->setMenuObjectFlags();
    // Named before finishCreation, so that the last step already sees the final name; answerWith
    // is then called without one.
    giveName(context, control, name);
    if (control)
        control->finishCreation();
    answerWith(context, control);
}

// A kind whose module cannot be had gives a widget that shows its placeholder and keeps its kind.
void VxInterfaceExecCreateWidget(VxExecutionContext& context, VxStringRef name, VxNameRef kind, VxGroup* group,
                                 bool invisible)
{
    VxObject& owner = group ? *static_cast<VxObject*>(group) : Vxdefaultstack->ensureCurrentCard();
    if (!ensureModifiable(context, *owner.getStack()))
        return;
    auto widget = std::make_unique<VxWidget>();
    widget->setOwner(&owner);
    widget->setRect({0, 0, kNewWidgetSize, kNewWidgetSize});
    // A failed binding is no failure of the command: the pending error is dropped and the widget
    // is still attached.
    if (!widget->bindToKind(kind, nullptr))
        VxErrorDiscard();
    const VxHandleOf<VxControl> control = attachCopy(std::move(widget), owner, VxPlacement::Center, invisible);
    giveName(context, control, name);
    if (control)
        control->finishCreation();
    answerWith(context, control);
}

// The array is what export gives for a widget: its kind under "$kind" and its module's state under "$state".
void VxInterfaceExecImportWidget(VxExecutionContext& context, VxArrayRef array, VxObject* container)
{
    VxObject& owner = container ? *container : Vxdefaultstack->ensureCurrentCard();
    if (!ensureModifiable(context, *owner.getStack()))
        return;
    const VxValueRef kindValue = VxArrayFindValue(array, false, VxNAME("$kind"));
    VxOwnedName kind;
    VxOwnedArray state;
    // A missing kind, a kind that is not a name, or a state that is no array throws before any
    // widget is made.
    if (kindValue == nullptr || !context.convertToName(kindValue, kind) ||
        !context.fetchArrayElementAsArray(array, false, VxNAME("$state"), state))
        return context.throwError(VxExecErrors::ImportWidgetArray);
    auto widget = std::make_unique<VxWidget>();
    widget->setOwner(&owner);
    widget->setRect({0, 0, kNewWidgetSize, kNewWidgetSize});
    if (!widget->bindToKind(kind, state.get()))
        VxErrorDiscard();
    const VxHandleOf<VxControl> control = attachCopy(std::move(widget), owner, VxPlacement::Center, false);
    if (control)
        control->finishCreation();
    answerWith(context, control);
}

void VxInterfaceExecClone(VxExecutionContext& context, VxObject& object, VxStringRef name, bool invisible)
{
    // Puts the default stack back on return, whatever the cloning changes.
    const VxDefaultStackScope keepDefaultStack(Vxdefaultstack);
    VxStack& stack = *object.getStack();
    if (object.isStack()) {
        answerWith(context, cloneStack(context, stack, name == nullptr, invisible), name);
    } else if (object.isCard()) {
        // A card is cloned into the default stack, not its own, so the default stack is the one
        // checked. A control stays in its own stack, which is checked instead.
        if (ensureModifiable(context, *Vxdefaultstack, VxExecErrors::CloneCantModify))
            answerWith(context, copyCardInto(static_cast<VxCard&>(object), *Vxdefaultstack), name);
    } else if (!object.isControl() || &object == stack.getEditedBackground()) {
        // Clips end here, and so does the background whose editing is in progress.
        context.throwError(VxExecErrors::CloneImpossible);
    } else if (ensureModifiable(context, stack, VxExecErrors::CloneCantModify)) {
        answerWith(context, static_cast<VxControl&>(object).cloneAndAttach(VxPlacement::Offset, invisible), name);
    }
}

void VxInterfaceExecCopyObjectsToContainer(VxExecutionContext& context, const VxHeldObjects& objects,
                                           VxObjectPart container)
{
    VxInterfaceCopyObjectsToContainer(context, objects, container, false);
}

void VxInterfaceExecCutObjectsToContainer(VxExecutionContext& context, const VxHeldObjects& objects,
                                          VxObjectPart container)
{
    VxInterfaceCopyObjectsToContainer(context, objects, container, true);
}
