/*
 * Turns chunk references into objects. An Eval function takes a starting point and usually a
 * selector, picks a lookup by the selector's kind, and passes the outcome through found, which
 * throws the given error when the object is null. Card lookups run inside a CardFilterScope, which
 * puts filters on the stack itself and clears them at the end. References that start from nothing
 * read engine globals such as the default stack, the mouse stack and the dispatcher. The Find
 * functions and the stack loader answer a plain null without throwing, so their callers decide
 * what a miss means.
 */
#include "engine/exec/interface/object_resolution.h"
#include "engine/media/audio_clip.h"
#include "engine/media/player.h"

#include "engine/exec/chunks/chunk_errors.h"
#include "engine/exec/context.h"
#include "engine/exec/multimedia.h"
#include "engine/objects/card/card_list.h"
#include "engine/objects/current_controls.h"
#include "engine/objects/dispatcher.h"
#include "engine/objects/editing/selection_list.h"
#include "engine/objects/group.h"
#include "engine/objects/message_path.h"
#include "engine/objects/stack/stack.h"
#include "engine/objects/templates.h"
#include "engine/system/memory_file.h"
#include "foundation/name.h"
#include "foundation/string.h"

namespace {

// The return still runs after throwError, so a miss gives a null object beside the error. The part
// is passed on as it came and may be nonzero even then, so callers must test the object and not
// the part.
VxObjectPart found(VxExecutionContext& context, VxObject* object, uint32_t part, VxExecError missing)
{
    if (object == nullptr)
        context.throwError(missing);
    return {object, part};
}

// Restricts a stack's card lookups for a scope.
class CardFilterScope {
public:
    // The filters are state of the stack, not arguments of its lookups, so the scope must be alive
    // while the lookup or count runs. A null background or a false marked leaves that filter
    // unset.
    CardFilterScope(VxStack& stack, VxCardFilters filters) : m_stack(stack)
    {
        if (filters.background)
            stack.setBackgroundFilter(*filters.background);
        if (filters.marked)
            stack.setMarkedFilter();
    }
    // Clears both filters, whichever of them this scope set. Scopes on one stack therefore do not
    // nest: the end of an inner one would also drop the filters of the outer one.
    ~CardFilterScope()
    {
        m_stack.clearBackgroundFilter();
        m_stack.clearMarkedFilter();
    }

private:
    VxStack& m_stack;
};

VxObject* objectIn(const VxObjectHandle& handle)
{
    return handle.get();
}

// Needs a mouse stack, which the caller checks first. The card's own record of the control under
// the mouse wins over the global one.
VxObject* mouseControl()
{
    VxCard* card = Vxmousestack->getCurrentCard();
    if (VxControl* control = card ? card->getMouseControl() : nullptr)
        return control;
    // The global control counts only while it is on the card that the mouse stack shows, so one
    // left over from a different card is not answered.
    return Vxmousecontrol && Vxmousecontrol->getCard() == card ? Vxmousecontrol.get() : nullptr;
}

// Falls back from the focused control to the card, so this is null only when there is no default
// stack or it has no current card.
VxObject* focusedObject()
{
    VxCard* card = Vxdefaultstack ? Vxdefaultstack->getCurrentCard() : nullptr;
    VxObject* control = card ? card->getFocusedControl() : nullptr;
    return control ? control : card;
}

// Maps a function to the object that its answer is about. Functions that describe a piece of text,
// such as clickLine and clickChunk, share the field that holds the text. Null means that there is
// no such object now, and the caller turns it into an error.
VxObject* objectOfFunction(VxFunctionId function)
{
    using enum VxFunctionId;
    switch (function) {
    case MenuObject: return Vxmenuobject.get();
    case TopStack: return Vxtopstack;
    case ClickStack: return Vxclickstack;
    case MouseStack: return Vxmousestack;
    case FocusedObject: return focusedObject();
    case DragSource: return Vxdragsource.get();
    case DragDestination: return Vxdragtarget.get();
    case SelectedImage: return objectIn(Vxeditingimage);
    case ClickCharChunk:
    case ClickChunk:
    case ClickField:
    case ClickLine:
    case ClickText: return objectIn(Vxclickfield);
    case SelectedChunk:
    case SelectedField:
    case SelectedLine:
    case SelectedText: return objectIn(Vxactivefield);
    case FoundChunk:
    case FoundField:
    case FoundLine:
    case FoundText: return objectIn(Vxfoundfield);
    case TemplateStack: return VxObjectTemplate::find(VxObjectType::Stack);
    case TemplateCard: return VxObjectTemplate::find(VxObjectType::Card);
    case TemplateGroup: return VxObjectTemplate::find(VxObjectType::Group);
    case TemplateButton: return VxObjectTemplate::find(VxObjectType::Button);
    case TemplateField: return VxObjectTemplate::find(VxObjectType::Field);
    case TemplateImage: return VxObjectTemplate::find(VxObjectType::Image);
    case TemplateGraphic: return VxObjectTemplate::find(VxObjectType::Graphic);
    case TemplateEps: return VxObjectTemplate::find(VxObjectType::Eps);
    case TemplateScrollbar: return VxObjectTemplate::find(VxObjectType::Scrollbar);
    case TemplatePlayer: return VxObjectTemplate::find(VxObjectType::Player);
    case TemplateAudioClip: return VxObjectTemplate::find(VxObjectType::AudioClip);
    case TemplateVideoClip: return VxObjectTemplate::find(VxObjectType::VideoClip);
    case SelectedObject: return Vxselected.getFirst();
    // Functions with no object behind them end here, and so do the mouse functions when there is
    // no mouse stack.
    default: return nullptr;
    }
}

// The order of the tests matters, since a number and a name both come as ByExpression and only a
// nonzero number tells them apart. With number 3 the third matching control is asked for; the text
// 65536 is beyond the range for numbers, leaves number at 0 and is looked up as a name.
VxControl* findOnCard(VxCard& card, VxControlQuery query, const VxObjectSelector& selector)
{
    if (selector.kind == VxChunkType::ById)
        return card.getObjectById(selector.id, query.type, query.filter);
    if (selector.kind == VxChunkType::ByExpression && selector.number != 0)
        return card.getObjectByNumber(selector.number, query.type, query.filter);
    if (selector.kind == VxChunkType::ByExpression)
        return card.getObjectByName(selector.name, query.type, query.filter);
    return card.getObjectByOrdinal(selector.kind, query.type, query.filter);
}

// Makes the same choice as findOnCard, but among the children of a group, where the query's card
// or background filter is not applied.
VxControl* findInGroup(VxGroup& group, VxObjectType type, const VxObjectSelector& selector)
{
    if (selector.kind == VxChunkType::ById)
        return group.findChildById(selector.id, type);
    if (selector.kind == VxChunkType::ByExpression && selector.number != 0)
        return group.findChildByNumber(selector.number, type);
    if (selector.kind == VxChunkType::ByExpression)
        return group.findChildByName(selector.name, type);
    return group.findChildByOrdinal(selector.kind, type);
}

// Filters must already be set on the stack, as VxInterfaceFindCard does.
VxCard* findCard(VxStack& stack, const VxObjectSelector& selector)
{
    if (selector.kind == VxChunkType::ById)
        return stack.getCardById(selector.id);
    // The name "window" stands for the current card and skips the lookup, so the filters do not
    // affect it. Other names, and numbers written as digits, go to getCardByName.
    if (selector.kind == VxChunkType::ByExpression)
        return selector.name == VxNAME("window") ? &stack.ensureCurrentCard() : stack.getCardByName(selector.name);
    // The recent card comes from the global history, so neither the stack nor its filters play a
    // part.
    if (selector.kind == VxChunkType::Recent)
        return Vxrecentcards.peek(-1);
    return stack.getCardByPosition(selector.kind);
}

} // namespace

VxObjectPart VxInterfaceEvalDefaultStackAsObject(VxExecutionContext& context)
{
    return found(context, Vxdefaultstack, 0, VxExecErrors::ChunkNoStack);
}

// Text is tried as a stack if it is longer than 8 characters and starts with "AMBR", or if it
// contains "# Tolvaren " at any place. "AMBR" alone, with 4 characters, fails both tests and is
// left as ordinary text.
VxStack* VxInterfaceStackFromData(VxStringRef data, bool& failed)
{
    constexpr uint32_t kHeaderLength = 8;
    // Cleared before the early return, so that a null answer has two meanings: with false the text
    // did not look like a stack, with true it did but could not be loaded.
    failed = false;
    if (!(VxStringGetLength(data) > kHeaderLength && VxStringBeginsWithCString(data, "AMBR", VxStringOptions::Exact)) &&
        !VxStringContains(data, VxSTR("# Tolvaren "), VxStringOptions::Exact))
        return nullptr;

    // Declared before the file handle, so that the buffer outlives the handle made from its
    // pointer.
    const std::string bytes = VxStringConvertToNative(data);
    VxMemoryFileHandle file(bytes.data(), bytes.size());
    VxStack* stack = Vxdispatcher->loadFromStream(kVxEmptyString, kVxEmptyString, file);
    failed = stack == nullptr;
    return stack;
}

// Does not pass on the failed flag: text that is no stack and a stack that does not load give the
// same error.
VxObjectPart VxInterfaceEvalBinaryStackAsObject(VxExecutionContext& context, VxStringRef data)
{
    bool failed = false;
    return found(context, VxInterfaceStackFromData(data, failed), 0, VxExecErrors::ChunkNoStack);
}

// Vxmenubar wins over the default menu bar, and the error comes only when the one chosen holds no
// object.
VxObjectPart VxInterfaceEvalMenubarAsObject(VxExecutionContext& context)
{
    return found(context, (Vxmenubar ? Vxmenubar : Vxdefaultmenubar).get(), 0, VxExecErrors::ChunkNoBackground);
}

VxObjectPart VxInterfaceEvalFunctionAsObject(VxExecutionContext& context, VxFunctionId function)
{
    using enum VxFunctionId;
    // The target is handled apart because it brings its own part; the other functions answer part
    // 0.
    if (function == Target)
        return found(context, Vxtarget.object.get(), Vxtarget.part, VxExecErrors::ChunkNoTarget);
    // mouseControl dereferences the mouse stack, so it is called only when there is one. Otherwise
    // objectOfFunction finds no case for these functions and the answer is the error.
    const bool isUnderMouse = function == MouseControl || function == MouseCharChunk || function == MouseChunk ||
                              function == MouseLine || function == MouseText;
    return found(context, isUnderMouse && Vxmousestack ? mouseControl() : objectOfFunction(function), 0,
                 VxExecErrors::ChunkNoTarget);
}

// The object must not be null. Its part is handed on to the owner, so going from a control to its
// group keeps the card it was reached through.
VxObjectPart VxEngineEvalOwnerAsObject(VxExecutionContext& context, VxObjectPart object)
{
    VxObject* owner = Vxdispatcher->isMainStack(object.object) ? nullptr : object.object->getOwner();
    return found(context, owner, object.part, VxExecErrors::ChunkNoTarget);
}

// "This" answers the stack itself with no lookup and no error. Otherwise a name, when set,
// decides, and the id is read only without one.
VxObjectPart VxInterfaceEvalStackOfStack(VxExecutionContext& context, VxStack& stack, const VxObjectSelector& selector)
{
    if (selector.kind == VxChunkType::This)
        return {&stack};
    return found(context, selector.name ? stack.findStackByName(selector.name) : stack.findStackById(selector.id), 0,
                 VxExecErrors::ChunkNoStack);
}

// Chooses as VxInterfaceEvalStackOfStack does, but looks only among substacks. "This" still
// answers the given stack, without a check that it is a substack.
VxObjectPart VxInterfaceEvalSubstackOfStack(VxExecutionContext& context, VxStack& stack,
                                            const VxObjectSelector& selector)
{
    if (selector.kind == VxChunkType::This)
        return {&stack};
    return found(context, selector.name ? stack.findSubstackByName(selector.name) : stack.findSubstackById(selector.id),
                 0, VxExecErrors::ChunkNoStack);
}

VxObjectPart VxInterfaceEvalClipOfStack(VxExecutionContext& context, VxStack& stack, VxObjectType type,
                                        const VxObjectSelector& selector)
{
    VxObject* clip = nullptr;
    if (selector.kind == VxChunkType::ById) {
        clip = stack.getObjectById(type, selector.id);
    } else if (selector.kind == VxChunkType::ByExpression) {
        clip = stack.getClipByName(type, selector.name);
        // A sound or a movie that plays from a file is found by its name too, while it plays: the movie as its player.
        if (!clip && type == VxObjectType::AudioClip && Vxplayingaudioclip &&
            Vxplayingaudioclip->hasName(selector.name))
            clip = Vxplayingaudioclip;
        // The answer may be a player although a video clip was asked for, so callers must not cast
        // it by the requested type.
        if (!clip && type == VxObjectType::VideoClip)
            clip = VxMultimediaFindClipPlayer(selector.name);
    } else {
        clip = stack.getClipByPosition(type, selector.kind);
    }
    return found(context, clip, 0, VxExecErrors::ChunkNoObject);
}

VxGroup* VxInterfaceFindBackground(VxStack& stack, const VxObjectSelector& selector)
{
    if (selector.kind == VxChunkType::ById)
        return stack.getBackgroundById(selector.id);
    if (selector.kind == VxChunkType::ByExpression)
        return stack.getBackgroundByName(selector.name);
    return stack.getBackgroundByPosition(selector.kind);
}

VxObjectPart VxInterfaceEvalBackgroundOfStack(VxExecutionContext& context, VxStack& stack,
                                              const VxObjectSelector& selector)
{
    return found(context, VxInterfaceFindBackground(stack, selector), 0, VxExecErrors::ChunkNoBackground);
}

VxObjectPart VxInterfaceEvalThisCardOfStack(VxExecutionContext&, VxStack& stack)
{
    VxCard& card = stack.ensureCurrentCard();
    return {&card, card.getId()};
}

// The filters last only for this call; the card that it answers stays valid after they are
// cleared.
VxCard* VxInterfaceFindCard(VxStack& stack, VxCardFilters filters, const VxObjectSelector& selector)
{
    const CardFilterScope scope(stack, filters);
    return findCard(stack, selector);
}

VxObjectPart VxInterfaceEvalCardOfStack(VxExecutionContext& context, VxStack& stack, VxCardFilters filters,
                                        const VxObjectSelector& selector)
{
    VxCard* card = VxInterfaceFindCard(stack, filters, selector);
    // The id is read only from a card that was found, since a miss still has to reach found to
    // throw.
    return found(context, card, card ? card->getId() : 0, VxExecErrors::ChunkNoCard);
}

// The container must be a card or a group: whatever is not a group is cast to a card without a
// check.
VxObjectPart VxInterfaceEvalControlOfContainer(VxExecutionContext& context, VxObjectPart container,
                                               VxControlQuery query, const VxObjectSelector& selector)
{
    const VxExecError missing =
        query.type == VxObjectType::Group ? VxExecErrors::ChunkNoBackground : VxExecErrors::ChunkNoObject;
    if (VxGroup* group = VxAsGroup(container.object))
        return found(context, findInGroup(*group, query.type, selector), container.part, missing);

    VxControl* control = findOnCard(static_cast<VxCard&>(*container.object), query, selector);
    // Only a lookup by id on a card goes on to the whole stack. A control found that way gets part
    // 0 instead of the container's part, because it was not found on that card.
    if (control == nullptr && query.idsSpanStack && selector.kind == VxChunkType::ById)
        return found(context, container.object->getStack()->getControlById(query.type, selector.id), 0, missing);
    return found(context, control, container.part, missing);
}

// Cards are counted through the stack's filters, everything else by the kind of container. A
// container that is neither a group, a card nor a stack counts 0.
uint32_t VxInterfaceCountObjects(VxObject& container, VxObjectType type, VxControlFilter filter)
{
    VxStack& stack = *container.getStack();
    VxGroup* group = VxAsGroup(&container);
    if (type == VxObjectType::Card || type == VxObjectType::Marked) {
        // A group as container becomes the background filter, so the marked cards of a group must
        // pass both filters. The count asks for Card even for Marked, as the filter does the
        // narrowing, and it is taken before the scope clears the filters.
        const CardFilterScope scope(stack, {group, type == VxObjectType::Marked});
        return stack.countObjects(VxObjectType::Card);
    }

    uint32_t count = 0;
    if (group) {
        count = group->countChildren(type);
    } else if (container.isCard()) {
        static_cast<VxCard&>(container).countObjects(type, filter, nullptr, count);
    } else if (container.isStack() && filter != VxControlFilter::None) {
        // A stack asked for card or background controls answers for its current card alone;
        // without a filter it counts over the stack.
        stack.ensureCurrentCard().countObjects(type, filter, nullptr, count);
    } else if (container.isStack()) {
        count = stack.countObjects(type);
    }
    return count;
}
