// The layer of a control on its card, and the number of a card in its stack, which scripts can set alike.

#include "engine/core/properties/property_table.h"
#include "engine/core/util/number_text.h"
#include "engine/exec/chunks/chunk_errors.h"
#include "engine/exec/context.h"
#include "engine/objects/card.h"
#include "engine/objects/stack/stack.h"
#include "foundation/string.h"

namespace VxExecErrors {
// Lets scripts read and set the layer of a control and the number of a card through one custom
// type, which accepts an integer, "top" or "bottom". The parsed number goes to the card for a
// control and to the stack for a card. An object without an owner reads as 0, since it has no
// place to count.
constexpr VxExecError LayerCantBeSet{345};
constexpr VxExecError BadLayer{349};
} // namespace VxExecErrors

namespace {

constexpr int32_t kBottomLayer = 1;
// Beyond the last layer, however many there are.
constexpr int32_t kTopLayer = INT32_MAX;

// On text that is neither a known word nor an integer, the error is thrown. No range is checked
// here, so -3 or 0 is passed on to the setter.
void parseLayer(VxValueContext& context, VxStringRef text, int32_t& layer)
{
    if (VxStringIsEqualTo(text, VxSTR("top"), VxStringOptions::Caseless))
        layer = kTopLayer;
    else if (VxStringIsEqualTo(text, VxSTR("bottom"), VxStringOptions::Caseless))
        layer = kBottomLayer;
    else if (!VxUtilStringToInt32(text, layer))
        context.throwError(VxExecErrors::BadLayer);
}

void formatLayer(VxValueContext& context, const int32_t& layer, VxOwnedString& text)
{
    if (!context.formatInteger(layer, text))
        context.setError();
}

constexpr VxExecCustomTypeInfo<int32_t> kLayerType{parseLayer, formatLayer};

int32_t getLayer(VxExecutionContext& context, VxObject& object, uint32_t part)
{
    if (object.getOwner() == nullptr)
        return 0;
    uint32_t layer = 0;
    // countObjects writes its count through the last argument, which stays 0 if the object has no
    // card and the error is thrown instead.
    if (VxCard* card = object.getCard(part))
        card->countObjects(VxObjectType::Control, VxControlFilter::None, &object, layer);
    else
        context.throwError(VxExecErrors::ChunkNoCard);
    return static_cast<int32_t>(layer);
}

void setLayer(VxExecutionContext& context, VxObject& object, uint32_t part, int32_t layer)
{
    // An object without an owner, or one that is not a control, ends up with a null card and so
    // gets the same error as a layer the card refuses. The control check also makes the cast below
    // valid.
    VxCard* card = object.getOwner() && object.isControl() ? object.getCard(part) : nullptr;
    if (card == nullptr || !card->setLayer(static_cast<VxControl&>(object), layer))
        context.throwError(VxExecErrors::LayerCantBeSet);
}

int32_t getCardNumber(VxCard& card)
{
    return card.getOwner() ? static_cast<int32_t>(card.getStack()->countObjects(VxObjectType::Card, &card)) : 0;
}

void setCardNumber(VxCard& card, int32_t number)
{
    // A card without an owner is left alone and no error is raised, unlike a control in setLayer.
    // For "top" the number passed is INT32_MAX.
    if (card.getOwner())
        card.getStack()->insertCardAt(card, number);
}

constexpr VxPropertyInfo kObjectRows[] = {
    property<&getLayer, &setLayer>(VxPropertyId::Layer, kLayerType),
};

// Layer and Number are the same thing for a card, so both accept "top" and "bottom".
constexpr VxPropertyInfo kCardRows[] = {
    property<&getCardNumber, &setCardNumber>(VxPropertyId::Layer, kLayerType),
    property<&getCardNumber, &setCardNumber>(VxPropertyId::Number, kLayerType),
};

const VxPropertyRegistration kOfObjects(Vxobjectproperties, kObjectRows);
const VxPropertyRegistration kOfCards(Vxcardproperties, kCardRows);

} // namespace

VX_PROPERTY_HOME_ROWS(Layers, kObjectRows, kCardRows);
