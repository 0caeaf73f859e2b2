// Reads a chunk expression. Its words come innermost first, and each must name something no smaller than the last.

#include "engine/core/settings/script.h"
#include "engine/exec/interface/object_resolution.h"
#include "engine/objects/lookup.h"
#include "engine/script/chunk.h"
#include "engine/script/chunks/parse_errors.h"
#include "engine/script/literal.h"
#include "engine/script/operators/number_program.h"
#include "engine/script/script_reader.h"
#include "engine/script/variable_reference.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Each nested `owner of` is parsed by a recursive VxChunkParser: 256 nested owners parse, the
// 257th fails.
constexpr uint32_t kMaxOwnerDepth = 256;

// The functions that name a piece of a field's text.
bool namesFieldText(VxFunctionId function)
{
    using enum VxFunctionId;
    constexpr VxFunctionId kFunctions[] = {ClickCharChunk, ClickChunk,   ClickLine,      ClickText,   FoundChunk,
                                           FoundLine,      FoundText,    MouseCharChunk, MouseChunk,  MouseLine,
                                           MouseText,      SelectedLine, SelectedChunk,  SelectedText};
    return std::ranges::find(kFunctions, function) != std::end(kFunctions);
}

VxChunkHead headOf(VxFunctionId function)
{
    using enum VxFunctionId;
    switch (function) {
    case Me: return VxChunkHead::Me;
    case Owner: return VxChunkHead::Owner;
    case MenuObject:
    case Target:
    case SelectedObject:
    case TopStack:
    case ClickStack:
    case MouseStack: return VxChunkHead::NamedObject;
    case ClickField:
    case DragDestination:
    case DragSource:
    case FocusedObject:
    case FoundField:
    case MouseControl:
    case SelectedField:
    case SelectedImage: return VxChunkHead::Function;
    default:
        // Matched as a range, so an id that lies between these two in VxFunctionId becomes a
        // NamedObject head as well.
        if (function >= TemplateButton && function <= TemplateStack)
            return VxChunkHead::NamedObject;
        return namesFieldText(function) ? VxChunkHead::Function : VxChunkHead::None;
    }
}

// The types that can lie within their own kind, as in `group 1 of group 2`; readChunkWord refuses
// the others when named twice in a row.
bool mayRepeat(VxChunkType type)
{
    using enum VxChunkType;
    return type == Stack || type == Group || type == Control || type == Element;
}

} // namespace

// Fills a VxChunk token by token. Each read method takes the current token and answers whether the
// loop in parse goes on; m_expectsMore, m_ordinal, m_lastType and m_afterThe carry what the next
// token needs. They are never reset, so a parser serves for one parse.
class VxChunkParser {
public:
    VxChunkParser(VxChunk& chunk, VxScriptReader& reader, bool afterThe, uint32_t ownerDepth = 0)
        : m_chunk(chunk), m_reader(reader), m_ownerDepth(ownerDepth), m_afterThe(afterThe)
    {}

    bool parse()
    {
        m_chunk.initPosition(m_reader);
        Outcome outcome = Outcome::GoOn;
        while (outcome == Outcome::GoOn) {
            if (m_reader.nextToken())
                outcome = readToken();
            else
                outcome = m_expectsMore ? fail(VxParseErrors::ChunkIncomplete) : Outcome::Done;
        }
        for (auto* list :
             {&m_chunk.m_text, &m_chunk.m_elements, &m_chunk.m_controls, &m_chunk.m_groups, &m_chunk.m_stacks})
            std::ranges::reverse(*list);
        return outcome == Outcome::Done;
    }

private:
    enum class Outcome { GoOn, Done, Failed };

    Outcome fail(VxParseError code)
    {
        m_reader.fail(code);
        return Outcome::Failed;
    }

    // The token belongs to whatever follows the chunk.
    Outcome endBeforeToken()
    {
        m_reader.backup();
        return Outcome::Done;
    }

    bool wantsVariable() const { return m_chunk.m_isDestination && !m_chunk.hasObjectDescriptors(); }

    Outcome readToken()
    {
        if (m_reader.tokenKind() != VxTokenKind::Word)
            return readOther(VxChunkHead::Expression);
        const VxKeywordEntry* keyword = m_reader.lookup(VxKeywordTable::Factor);
        if (keyword == nullptr)
            return readName();

        switch (keyword->type) {
        case VxTokenType::The: return readThe();
        case VxTokenType::Chunk: return readChunkWord(keyword->as<VxChunkType>());
        case VxTokenType::Function: return readFunction(keyword->as<VxFunctionId>());
        case VxTokenType::Property: return readName();
        case VxTokenType::Preposition:
            return m_expectsMore ? fail(VxParseErrors::ChunkBadPreposition) : endBeforeToken();
        case VxTokenType::Of: m_expectsMore = true; return goOn();
        // Unlike "of", "in" goes on only where a source is still owed, as in `word 1 in tText`;
        // after a complete object it belongs to the surrounding statement.
        case VxTokenType::In: return m_expectsMore ? goOn() : endBeforeToken();
        case VxTokenType::To: return readRangeEnd();
        case VxTokenType::PluralChunk:
            m_chunk.m_marked = keyword->as<VxChunkType>() == VxChunkType::Marked;
            return m_chunk.m_marked ? goOn() : fail(VxParseErrors::ChunkIncomplete);
        default: return readOther(VxChunkHead::None);
        }
    }

    Outcome goOn()
    {
        m_afterThe = false;
        return Outcome::GoOn;
    }

    // Reads the factor that begins at the current token, or at the "the" before it.
    Outcome readSource(VxChunkHead head)
    {
        m_reader.backup();
        if (m_afterThe)
            m_reader.backup();
        m_chunk.m_head = head;
        return m_reader.requireExpression(m_chunk.m_source, VxParseErrors::ChunkBadSource, VxExpressionForm::Factor)
                   ? Outcome::Done
                   : Outcome::Failed;
    }

    // A literal, a parenthesis or an operator.
    Outcome readOther(VxChunkHead head)
    {
        if (!m_expectsMore)
            return endBeforeToken();
        if (m_chunk.hasObjectDescriptors())
            return fail(VxParseErrors::ChunkIncomplete);
        // Under head None the source gives only a value; under Expression, findStart can also
        // evaluate it to text that names an object.
        return m_chunk.m_isDestination ? fail(VxParseErrors::ChunkBadDestination) : readSource(head);
    }

    // A word that is no keyword, or is a property's.
    Outcome readName()
    {
        if (!m_expectsMore)
            return endBeforeToken();
        if (!wantsVariable())
            return readSource(VxChunkHead::Expression);

        std::unique_ptr<VxVariableReference> variable;
        if (!m_afterThe) {
            // A known variable is taken first; an unknown one is created only if variables need no
            // declaration and the word is not a constant.
            variable = m_reader.findVariable(m_reader.getTokenName());
            if (!variable && !Vxexplicitvariables && !m_reader.lookupConstant())
                variable = m_reader.findOrCreateVariableNoValue(m_reader.getTokenName());
        }
        if (!variable)
            return fail(VxParseErrors::ChunkNoVariable);
        variable->initPosition(m_reader);
        if (variable->parseSubscripts(m_reader) != VxParseStatus::Normal)
            return Outcome::Failed;
        m_chunk.m_destination = std::move(variable);
        m_chunk.m_head = VxChunkHead::Variable;
        return Outcome::Done;
    }

    Outcome readThe()
    {
        // Cleared because readSource backs up once more when it is set, and here the current token
        // is "the" itself, as in `word 1 of the long date`.
        m_afterThe = false;
        if (!m_chunk.m_text.empty() && !m_chunk.hasObjectDescriptors() && !m_chunk.m_isDestination)
            return readSource(VxChunkHead::None);
        m_afterThe = true;
        return Outcome::GoOn;
    }

    Outcome readChunkWord(VxChunkType type)
    {
        if (type == VxChunkType::This && m_reader.accept(VxFunctionId::Me)) {
            m_chunk.m_head = VxChunkHead::ThisMe;
            m_chunk.m_scriptOwner = m_reader.object();
            return Outcome::Done;
        }
        if (VxChunkTypeIsOrdinal(type)) {
            m_ordinal = type;
            return goOn();
        }
        if (m_lastType != VxChunkType::None && (type > m_lastType || (type == m_lastType && !mayRepeat(type))))
            return fail(VxParseErrors::ChunkBadOrder);

        VxChunkDescriptor descriptor{.kind = std::exchange(m_ordinal, VxChunkType::None), .type = type};
        if (type == VxChunkType::Background || type == VxChunkType::Card)
            readFilteredControl(descriptor);
        // Taken after readFilteredControl, which turns `card button 1` into a Button; with Card as
        // the last type, `card button 1 of card 2` would fail as a repeated card.
        m_lastType = descriptor.type;
        m_expectsMore = VxChunkTypeIsValuePart(descriptor.type);

        if (descriptor.kind == VxChunkType::None) {
            descriptor.kind = m_reader.accept(VxTokenType::Property) ? VxChunkType::ById : VxChunkType::ByExpression;
            // A value part takes a whole expression, so `char i + 1 of tText` counts i + 1; an
            // object takes a factor, so `button 1 & x` leaves `& x` outside.
            const auto form = m_expectsMore ? VxExpressionForm::Whole : VxExpressionForm::Factor;
            if (!m_reader.requireExpression(descriptor.start, VxParseErrors::ChunkBadStart, form))
                return Outcome::Failed;
        }
        store(std::move(descriptor));
        return goOn();
    }

    // In `card button 1`, "card" only says where to look.
    void readFilteredControl(VxChunkDescriptor& descriptor)
    {
        const std::optional<VxChunkType> next = m_reader.acceptAny<VxChunkType>();
        // For `card button 1` the exchange leaves type Button and filter Card; any other chunk
        // word is put back.
        if (next && VxChunkTypeNamesControls(*next))
            descriptor.filter = std::exchange(descriptor.type, *next);
        else if (next)
            m_reader.backup();
    }

    void store(VxChunkDescriptor&& descriptor)
    {
        const auto alone = [&] { return std::make_unique<VxChunkDescriptor>(std::move(descriptor)); };
        switch (descriptor.type) {
        case VxChunkType::Url:
        case VxChunkType::UrlHeader: m_chunk.m_url = alone(); break;
        case VxChunkType::Alias:
        case VxChunkType::Document:
            std::fprintf(stderr, "VxChunk: ERROR bad chunk type %d\n", static_cast<int>(descriptor.type));
            break;
        case VxChunkType::Stack: m_chunk.m_stacks.push_back(std::move(descriptor)); break;
        case VxChunkType::Background: m_chunk.m_background = alone(); break;
        case VxChunkType::Card: m_chunk.m_card = alone(); break;
        case VxChunkType::Group: m_chunk.m_groups.push_back(std::move(descriptor)); break;
        case VxChunkType::Element: m_chunk.m_elements.push_back(std::move(descriptor)); break;
        default:
            if (VxChunkTypeIsText(descriptor.type)) {
                m_chunk.m_text.push_back(std::move(descriptor));
                break;
            }
            // Only a "control" can turn out to be a group, and hold the one named before it.
            if (descriptor.type != VxChunkType::Control)
                m_chunk.m_controls.clear();
            m_chunk.m_controls.push_back(std::move(descriptor));
        }
    }

    Outcome readRangeEnd()
    {
        if (!VxChunkTypeIsText(m_lastType))
            return endBeforeToken();
        // The lists are not reversed yet, so back() is the part read last.
        VxChunkDescriptor& descriptor = m_chunk.m_text.back();
        // An ordinal, as in `last char`, has no start and cannot open a range, and a range takes
        // just one end.
        if (descriptor.end || !descriptor.start)
            return fail(VxParseErrors::ChunkBadRange);
        descriptor.kind = VxChunkType::Range;
        return m_reader.requireExpression(descriptor.end, VxParseErrors::ChunkBadEnd) ? goOn() : Outcome::Failed;
    }

    Outcome readFunction(VxFunctionId function)
    {
        const VxChunkHead head = headOf(function);
        if (head == VxChunkHead::None) {
            if (m_expectsMore && !wantsVariable())
                return readSource(VxChunkHead::Expression);
            m_reader.backup();
            return m_expectsMore ? Outcome::Failed : Outcome::Done;
        }
        // With text parts before it, the function is evaluated as the source of a value; without
        // them, or in a destination, it stays the head and is resolved later.
        if (head == VxChunkHead::Function && !m_chunk.m_isDestination && !m_chunk.m_text.empty())
            return readSource(VxChunkHead::None);

        m_chunk.m_head = head;
        m_chunk.m_function = function;
        m_chunk.m_scriptOwner = m_reader.object();
        if (head == VxChunkHead::Owner)
            return readOwned();
        if (m_reader.accept(VxTokenKind::LeftParenthesis) && !m_reader.accept(VxTokenKind::RightParenthesis))
            return fail(VxParseErrors::ChunkBadSource);
        return Outcome::Done;
    }

    // Hands all that follows "of" to a chunk of its own in m_owned; findStart resolves that chunk
    // first and then asks for its owner.
    Outcome readOwned()
    {
        if (!m_reader.accept(VxTokenType::Of) && !m_afterThe)
            return fail(VxParseErrors::PropertyNeedsOf);
        m_chunk.m_owned = std::make_unique<VxChunk>();
        // The depth is tested before the nested parser runs, so the recursion stops at the limit.
        if (m_ownerDepth == kMaxOwnerDepth ||
            !VxChunkParser(*m_chunk.m_owned, m_reader, false, m_ownerDepth + 1).parse())
            return fail(VxParseErrors::PropertyBadTarget);
        return Outcome::Done;
    }

    VxChunk& m_chunk;
    VxScriptReader& m_reader;
    uint32_t m_ownerDepth;
    VxChunkType m_ordinal = VxChunkType::None; // Read, and waiting for the word that it counts.
    VxChunkType m_lastType = VxChunkType::None;
    // While set, a token that cannot continue the chunk is an error; while clear, it ends the
    // chunk and is given back. It starts set, since a chunk must name something.
    bool m_expectsMore = true;
    bool m_afterThe; // The token before the current one is "the".
};

namespace {

// A reference to no variable at all: an expression independent of it runs no script, stores nothing, and reads whole
// variables alone.
const VxVariableReference& noVariable()
{
    static const VxVariableReference none(VxVariableReference::Scope::Fixed, UINT32_MAX);
    return none;
}

// A chunk number written as a whole number from 1 on, or 0.
int32_t writtenNumber(const VxExpressionPtr& expression)
{
    const auto* literal = dynamic_cast<const VxLiteral*>(expression.get());
    const double number = literal ? literal->number() : kVxNoNumber;
    // The range is tested before the cast, which is undefined for a double outside int32_t. `3`
    // gives 3, while `2.5` gives 0, which callers read as not written.
    if (!VxIsNumber(number) || number < 1 || number > INT32_MAX || number != std::floor(number))
        return 0;
    return static_cast<int32_t>(number);
}

} // namespace

VxChunk::VxChunk(bool isDestination) : m_isDestination(isDestination) {}

VxChunk::~VxChunk() = default;

// Reads the chunk, then works out once which shapes it has. The steps build on one another: the
// places of the whole chunk, then each descriptor's number, slot and program, then what follows
// from those. After a syntax error none of this is worked out.
VxParseStatus VxChunk::parse(VxScriptReader& reader, bool afterThe)
{
    if (!VxChunkParser(*this, reader, afterThe).parse())
        return VxParseStatus::Error;
    m_writtenPlace = writtenPlace();
    m_isOnePlace = namesOnePlace();
    // `line i of tList` qualifies; `line (the number of lines of tList) of tList` does not, as its
    // place reads the variable being stored into. The kind is tested because namesOnePlace also
    // admits a character range, whose end this check would pass over.
    m_isVariablePlace = m_isOnePlace && m_destination && m_destination->namesWholeVariable() &&
                        m_text.front().kind == VxChunkType::ByExpression &&
                        std::ranges::all_of(m_text, [&](const VxChunkDescriptor& descriptor) {
                            return descriptor.start->isIndependentOf(*m_destination);
                        });
    if (const auto* source = dynamic_cast<const VxVariableReference*>(m_source.get());
        m_writtenPlace != 0 && source != nullptr && source->isPlainLocal() && !hasObjectDescriptors())
        m_localSource = source->slot();
    // Also covers computed and nested places, as in `word i of line j of tText`, provided that
    // none depends on the text's own variable.
    if (const auto* source = dynamic_cast<const VxVariableReference*>(m_source.get());
        m_isOnePlace && m_text.front().kind == VxChunkType::ByExpression && source != nullptr &&
        source->isPlainLocal() && !hasObjectDescriptors() &&
        std::ranges::all_of(
            m_text, [&](const VxChunkDescriptor& descriptor) { return descriptor.start->isIndependentOf(*source); }))
        m_placeSource = source->slot();
    // m_placeSource is tested first: it is set only when m_isOnePlace holds, so m_text is not
    // empty and front() may be used.
    m_isCharacterOfLocal = m_placeSource != kNoLocalSource && m_text.size() == 1 &&
                           m_text.front().type == VxChunkType::Character && !m_text.front().end;
    if (m_isOnePlace && m_text.front().kind == VxChunkType::Range) {
        // `char 2 to 5` gives {2, 5} and `char 2 to n` gives {2, 0}, the 0 marking an end that is
        // not a written number.
        m_writtenRange = {writtenNumber(m_text.front().start), writtenNumber(m_text.front().end)};
        m_isVariableCharacters = m_destination && m_destination->namesWholeVariable();
    }
    for (VxChunkDescriptor& descriptor : m_text) {
        if (descriptor.start &&
            (descriptor.kind == VxChunkType::ByExpression || descriptor.kind == VxChunkType::Range)) {
            descriptor.writtenPlace = writtenNumber(descriptor.start);
            descriptor.placeSlot = descriptor.start->localSlot();
            descriptor.placeProgram = VxNumberProgramOf(*descriptor.start);
            descriptor.isQuiet = descriptor.start->isIndependentOf(noVariable());
        }
    }
    // The inner places must all be written numbers, while the outermost may be computed: `word 2
    // of line i of tText` stores {Word, 2} and a count of 1. Nesting deeper than the array can
    // hold leaves the count as it was.
    if (m_isOnePlace && m_text.size() > 1 && m_text.size() - 1 <= m_writtenInnerPlaces.size() &&
        std::all_of(m_text.begin() + 1, m_text.end(), [](const VxChunkDescriptor& descriptor) {
            return descriptor.kind == VxChunkType::ByExpression && !descriptor.end && descriptor.writtenPlace >= 1;
        })) {
        for (size_t level = 1; level < m_text.size(); ++level)
            m_writtenInnerPlaces[level - 1] = {m_text[level].type, static_cast<uint32_t>(m_text[level].writtenPlace)};
        m_writtenInnerCount = static_cast<uint8_t>(m_text.size() - 1);
    }
    const bool isLastLine =
        m_text.size() == 1 && m_text.front().type == VxChunkType::Line && m_text.front().kind == VxChunkType::Last;
    m_isQuietLinePlace = ((m_isOnePlace && m_text.front().type == VxChunkType::Line &&
                           std::ranges::all_of(m_text, &VxChunkDescriptor::isQuiet)) ||
                          isLastLine) &&
                         hasObjectDescriptors() && !m_destination && !m_url && !hasTextFunctionHead();
    // AtHand needs no arithmetic: the place is a written number, as in `char 3 of tText`, or lies
    // in a local, as in `char i of tText`.
    if (m_isCharacterOfLocal && (m_text.front().writtenPlace != 0 || m_text.front().placeSlot != kNoLocalSlot)) {
        m_characterPlace = CharacterPlace::AtHand;
    } else if (m_isCharacterOfLocal) {
        // A place of a single arithmetic operation, as in `char i + 1 of tText`, runs as a program all the same.
        VxChunkDescriptor& place = m_text.front();
        // m_ownPlaceProgram owns the program and the descriptor only points to it, so the two must
        // live equally long. If no program can be written, m_characterPlace keeps its initial
        // value.
        if (place.placeProgram == nullptr && (m_ownPlaceProgram = VxWriteNumberProgramOfAnySize(*place.start)))
            place.placeProgram = m_ownPlaceProgram.get();
        if (place.placeProgram != nullptr)
            m_characterPlace = CharacterPlace::Computed;
    }
    for (std::vector<VxChunkDescriptor>* descriptors : {&m_groups, &m_controls}) {
        for (VxChunkDescriptor& descriptor : *descriptors)
            nameWrittenStart(descriptor);
    }
    // Must follow the naming above, because writtenName is read below. A name that reads as a
    // number, such as "3", asks for the control by its position; 0 stands for a name that is no
    // number.
    m_isControlOfThisCard = namesControlOfThisCard();
    if (m_isControlOfThisCard) {
        const VxChunkDescriptor& control = m_controls.front();
        if (control.writtenName)
            m_writtenControlNumber = VxLookupNameAsNumber(control.writtenName).value_or(0);
        else if (control.kind != VxChunkType::ById)
            m_controlPlaceSlot = control.start->localSlot();
        m_controlFilter = VxControlFilterOf(control.filter);
    }
    return VxParseStatus::Normal;
}

bool VxChunk::namesControlOfThisCard() const
{
    if (m_head != VxChunkHead::None || m_url || !m_stacks.empty() || m_background || m_card || !m_groups.empty() ||
        m_controls.size() != 1)
        return false;
    const VxChunkDescriptor& control = m_controls.front();
    return (control.kind == VxChunkType::ByExpression || control.kind == VxChunkType::ById) && control.start &&
           control.type != VxChunkType::Menu && !VxChunkTypeIsClip(control.type);
}

// Names that a script writes are made once, not each time that the object is looked up by them.
void VxChunk::nameWrittenStart(VxChunkDescriptor& descriptor)
{
    // Ids are left out because evalSelector takes a writtenName before it looks at the kind, so an
    // id with a name would be looked up by that name.
    if (descriptor.kind == VxChunkType::ByExpression)
        descriptor.writtenName = VxLiteralNameOf(descriptor.start.get());
}

uint32_t VxChunk::writtenPlace() const
{
    if (m_text.size() != 1 || !m_elements.empty())
        return 0;
    const VxChunkDescriptor& descriptor = m_text.front();
    const bool isDelimited = descriptor.type == VxChunkType::Line || descriptor.type == VxChunkType::Item;
    if (!isDelimited || descriptor.kind != VxChunkType::ByExpression || descriptor.end)
        return 0;
    return static_cast<uint32_t>(writtenNumber(descriptor.start));
}

bool VxChunk::namesOnePlace() const
{
    if (m_text.empty() || !m_elements.empty())
        return false;
    const VxChunkDescriptor& first = m_text.front();
    if (first.kind == VxChunkType::Range)
        return m_text.size() == 1 && first.type == VxChunkType::Character && first.start && first.end;
    // A unit named twice in a row counts once, as marking the text takes it; such a chunk is left to the marking.
    VxChunkType outer = VxChunkType::None;
    for (const VxChunkDescriptor& descriptor : m_text) {
        const bool isWalked = descriptor.type == VxChunkType::Line || descriptor.type == VxChunkType::Item ||
                              descriptor.type == VxChunkType::Word || descriptor.type == VxChunkType::Character;
        if (!isWalked || descriptor.kind != VxChunkType::ByExpression || descriptor.end || descriptor.type == outer)
            return false;
        outer = descriptor.type;
    }
    return true;
}

bool VxChunk::namesWrittenPlaceOf(const VxVariable& variable, VxChunkType& type, uint32_t& place) const
{
    const auto* source = dynamic_cast<const VxVariableReference*>(m_source.get());
    if (m_writtenPlace == 0 || hasObjectDescriptors() || source == nullptr || source->fixedVariable() != &variable)
        return false;
    type = m_text.front().type;
    place = m_writtenPlace;
    return true;
}

VxVariableReference* VxChunk::getRootVarRef()
{
    if (m_destination)
        return m_destination.get();
    return m_source ? m_source->getRootVarRef() : nullptr;
}

// The Function head also covers functions such as ClickField, which are not in the field-text
// list, so the head alone does not decide.
bool VxChunk::hasTextFunctionHead() const
{
    return m_head == VxChunkHead::Function && namesFieldText(m_function);
}
