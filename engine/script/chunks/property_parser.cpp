// Reads a property expression. The property's word decides whether a key or a target may follow it.

#include "engine/core/settings/script.h"
#include "engine/script/chunk.h"
#include "engine/script/chunks/adjective_forms.h"
#include "engine/script/chunks/parse_errors.h"
#include "engine/script/expression_errors.h"
#include "engine/script/literal.h"
#include "engine/script/property_expression.h"
#include "engine/script/script_reader.h"
#include "engine/script/variable_reference.h"

#include <algorithm>

namespace {

// Turns the words of a property expression into the fields of a VxProperty, on which its `eval`
// and `set` later branch. `parse` takes an optional `effective` and the property's word, then goes
// on to custom names, special folders, adjective forms or built-in properties; forms that need an
// object end in `readTarget`. A built-in word without a target may turn out to be a variable. The
// steps share one reader and consume tokens as they go, so the order of calls is the order of the
// words. After success, `VxProperty::parse` works out the written key and the global row, which
// spare evaluation some work.
template<typename Word>
bool isAmong(Word word, std::initializer_list<Word> words)
{
    return std::ranges::find(words, word) != words.end();
}

// Adjectives are handled as plain numbers so that an offset for a second one can be added: `long
// system` becomes the id of Long plus kSystem.
constexpr uint32_t codeOf(VxPropertyId adjective)
{
    return static_cast<uint32_t>(adjective);
}

} // namespace

class VxPropertyParser {
public:
    VxPropertyParser(VxProperty& property, VxScriptReader& reader, bool afterThe)
        : m_property(property), m_reader(reader), m_afterThe(afterThe)
    {}

    bool parse()
    {
        // Taken before any token is read; evaluation reports its errors at this position.
        m_property.initPosition(m_reader);
        m_property.m_effective = m_reader.accept(VxPropertyId::Effective);
        if (!m_reader.nextToken())
            return fail(VxParseErrors::PropertyNoName);

        const VxKeywordEntry* keyword = m_reader.lookup(VxKeywordTable::Factor);
        // An unknown word is no mistake yet: it may name a custom property, or a variable whose
        // value names one.
        if (keyword == nullptr)
            return readCustom();
        // This word is listed as a plural chunk, not a property, so it must be caught before the
        // type test below.
        if (keyword->is(VxPlural(VxChunkType::Marked)))
            return readBuiltIn(VxPropertyId::Mark);
        if (keyword->is(VxChunkType::Url) && m_afterThe)
            return readBuiltIn(VxPropertyId::Url);
        if (keyword->type != VxTokenType::Property)
            return fail(VxParseErrors::PropertyUnknown);

        const auto id = keyword->as<VxPropertyId>();
        switch (VxPropertyUsageOf(id)) {
        case VxPropertyUsage::SpecialFolder: return readSpecialFolder(id);
        case VxPropertyUsage::Adjective: return readAdjectiveForm(readAdjectives(id));
        case VxPropertyUsage::Object:
        case VxPropertyUsage::Engine:
        case VxPropertyUsage::Either:
        case VxPropertyUsage::KeyedEngine: break;
        }
        return readBuiltIn(id);
    }

private:
    bool fail(VxParseError code)
    {
        m_reader.fail(code);
        return false;
    }

    // A missing bracket counts as success and leaves `m_key` null; false means a malformed key.
    // Once `[` is read, both an expression and `]` are required.
    bool readKey(VxParseError badExpression = VxParseErrors::PropertyBadKey,
                 VxParseError unclosed = VxParseErrors::PropertyBadKey)
    {
        return !m_reader.accept(VxTokenKind::LeftBracket) ||
               (m_reader.requireExpression(m_property.m_key, badExpression) &&
                m_reader.require(VxTokenKind::RightBracket, unclosed));
    }

    bool readCustom()
    {
        if (m_reader.tokenKind() == VxTokenKind::Word)
            m_property.m_variable = m_reader.findVariable(m_reader.getTokenName());
        // A known variable gives the property's name at run time. Brackets after it are then
        // subscripts of the variable, and `m_key` stays null; a key can come only from the text
        // itself, which `evalRequest` splits.
        if (m_property.m_variable) {
            m_property.m_id = VxPropertyId::Computed;
            if (m_property.m_variable->parseSubscripts(m_reader) != VxParseStatus::Normal)
                return false;
        } else {
            m_property.m_id = VxPropertyId::Custom;
            m_property.m_customName = VxRetained(m_reader.getTokenName());
            if (!readKey())
                return false;
        }
        // The parentheses are looked at only after "of" has been consumed, since `&&` evaluates
        // them last.
        return m_afterThe && m_reader.accept(VxTokenType::Of) && readTarget(acceptParenthesisBeforeObject());
    }

    // In `the cSize of (button 1)` the parentheses hold the object itself, rather than a text that names it.
    bool acceptParenthesisBeforeObject()
    {
        // The look ahead runs on a copy, so before a text such as `(tName)` the real reader does
        // not move and the target's parser gets the parenthesis.
        VxScriptReader ahead = m_reader;
        if (!ahead.accept(VxTokenKind::LeftParenthesis))
            return false;
        const bool isObject = ahead.accept(VxFunctionId::Me) ||
                              VxChunkTypeIsObject(ahead.acceptAny<VxChunkType>().value_or(VxChunkType::None));
        return isObject && m_reader.accept(VxTokenKind::LeftParenthesis);
    }

    // Only the first word's id is kept; the second is merely checked. No target is read, so
    // `access` treats the property as a global one.
    bool readSpecialFolder(VxPropertyId id)
    {
        m_property.m_id = id;
        if (!m_reader.nextToken())
            return fail(VxParseErrors::AdjectiveNoWord);
        return m_reader.tokenIs(VxPropertyId::DefaultFolder) || fail(VxParseErrors::AdjectiveBadWord);
    }

    // Takes at most one further adjective, and none if the first is already system, english or
    // working. In `long internet` the second word replaces the first instead of being added to it.
    uint32_t readAdjectives(VxPropertyId first)
    {
        using enum VxPropertyId;
        if (first == System || m_reader.accept(System))
            return codeOf(first) + VxAdjectives::kSystem;
        if (first == English || first == Working || m_reader.accept(English) || m_reader.accept(Working))
            return codeOf(first) + VxAdjectives::kEnglish;
        return codeOf(m_reader.accept(Internet) ? Internet : first);
    }

    bool readAdjectiveForm(uint32_t code)
    {
        if (!m_reader.nextToken())
            return fail(VxParseErrors::AdjectiveNoWord);
        const VxKeywordEntry* keyword = m_reader.lookup(VxKeywordTable::Factor);
        if (keyword == nullptr || (keyword->type != VxTokenType::Function && keyword->type != VxTokenType::Property))
            return fail(VxParseErrors::AdjectiveBadWord);

        // The forms of a name, an id and an owner follow the plain one's id.
        const bool isLength = code <= codeOf(VxPropertyId::Long);
        // The sums hold only while the length adjectives have the lowest ids and each family's
        // forms follow its plain id in the same order. `long owner` becomes Owner plus Long and is
        // then read like any built-in property. Owner is listed as a function, so its base id is
        // given by hand.
        if (isLength && keyword->is(VxFunctionId::Owner))
            return readBuiltIn(static_cast<VxPropertyId>(codeOf(VxPropertyId::Owner) + code));
        if (isLength && (keyword->is(VxPropertyId::Name) || keyword->is(VxPropertyId::Id)))
            return readBuiltIn(static_cast<VxPropertyId>(keyword->id + code));
        if (keyword->type == VxTokenType::Property)
            return fail(VxParseErrors::AdjectiveBadProperty);

        m_property.m_function = keyword->as<VxFunctionId>();
        m_property.m_adjectives = code;
        return checkAdjectives(m_property.m_function, code);
    }

    // Internet is allowed with Date alone. The screen rectangles need exactly working, so `long
    // working screenRect` fails with BadArgument, as its code starts from Long. An unlisted
    // function fails first, whatever its adjective.
    bool checkAdjectives(VxFunctionId function, uint32_t code)
    {
        using enum VxFunctionId;
        bool isAllowed = function == Date || code != codeOf(VxPropertyId::Internet);
        if (function == ScreenRect || function == ScreenRects)
            isAllowed = code == codeOf(VxPropertyId::Working) + VxAdjectives::kEnglish;
        else if (!isAmong(function, {Date, DateFormat, Folders, Files, Milliseconds, MonthNames, Seconds, Ticks, Time,
                                     WeekdayNames}))
            return fail(VxParseErrors::AdjectiveBadFunction);
        return isAllowed || fail(VxParseErrors::BadArgument);
    }

    bool readBuiltIn(VxPropertyId id)
    {
        m_property.m_id = id;
        // Saved now because reading on changes the current token. After `the` the word cannot be a
        // variable, so it is not needed.
        const VxOwnedName word = m_afterThe ? nullptr : VxRetained(m_reader.getTokenName());
        if (id == VxPropertyId::Tool && m_reader.accept(VxTokenKind::LeftParenthesis))
            return m_reader.require(VxTokenKind::RightParenthesis, VxParseErrors::ArgumentsNotClosed);

        switch (VxPropertyUsageOf(id)) {
        case VxPropertyUsage::Engine: return true;
        case VxPropertyUsage::KeyedEngine:
            return readKey(VxParseErrors::SubscriptExpression, VxParseErrors::SubscriptUnclosed);
        // Without a target the property is the engine's own, and parsing ends here with `m_target`
        // null.
        case VxPropertyUsage::Either:
            // An object's textStyle takes a key, so anything may come between it and its "of".
            if (id == VxPropertyId::TextStyle ? m_reader.atEndOfLine() : !m_reader.comesNext(VxPreposition::Of))
                return true;
            break;
        case VxPropertyUsage::Object:
        case VxPropertyUsage::Adjective:
        case VxPropertyUsage::SpecialFolder: break;
        }

        // Without `the`, `width of button 1` is a property, but in `width + 1` the word can only
        // be a variable.
        if (!m_afterThe && !targetFollows())
            return readVariable(word);
        if (!readKey())
            return false;
        // `width(button 1)` means the same as `width of button 1`.
        const bool isInParentheses = m_reader.accept(VxTokenKind::LeftParenthesis);
        if (!isInParentheses)
            m_reader.accept(VxTokenType::Of);
        return readTarget(isInParentheses);
    }

    // Looks past a key without parsing it, since it may turn out to be a variable's subscript.
    bool targetFollows() const
    {
        const VxErrorLock lock;
        VxScriptReader ahead = m_reader;
        // Counts open brackets. For `[a[1]] of` the depth goes 1, 2, 1, 0, and "of" comes next.
        // Without a bracket it starts at 0 and the loop is skipped; if the tokens run out, no
        // target follows.
        for (uint32_t depth = ahead.accept(VxTokenKind::LeftBracket); depth > 0 && ahead.nextToken();) {
            depth += ahead.tokenKind() == VxTokenKind::LeftBracket;
            depth -= ahead.tokenKind() == VxTokenKind::RightBracket;
        }
        return ahead.accept(VxTokenKind::LeftParenthesis) || ahead.accept(VxTokenType::Of);
    }

    bool readVariable(VxNameRef name)
    {
        // With explicit variables an undeclared word is not created, so it fails below for want of
        // its "of".
        m_property.m_variable =
            Vxexplicitvariables ? m_reader.findVariable(name) : m_reader.findOrCreateVariableNoValue(name);
        if (!m_property.m_variable)
            return fail(VxParseErrors::PropertyNeedsOf);
        return m_property.m_variable->parseSubscripts(m_reader) == VxParseStatus::Normal;
    }

    bool readTarget(bool isInParentheses)
    {
        if (m_reader.atEndOfLine())
            return fail(VxParseErrors::PropertyNoTarget);
        // Created before counting is tried, so `the number of cards` has a target, though an empty
        // one; `countObjects` then falls back to the default stack.
        m_property.m_target = std::make_unique<VxChunk>();

        bool hasTarget = true;
        if (m_property.m_id == VxPropertyId::Number && readCounted()) {
            // Objects can be counted without a container, but parts of a value cannot.
            hasTarget = m_reader.accept(VxTokenType::Of) || m_reader.accept(VxTokenType::In);
            if (!hasTarget && VxChunkTypeIsValuePart(m_property.m_counted))
                return fail(m_reader.atEndOfLine() ? VxParseErrors::CountNoContainer : VxParseErrors::CountNeedsOf);
        }
        if (hasTarget && m_property.m_target->parse(m_reader, false) != VxParseStatus::Normal)
            return fail(VxParseErrors::PropertyBadTarget);
        // Lets `eval` answer with the string's length when the whole target is a plain local,
        // without counting.
        if (hasTarget && m_property.m_counted == VxChunkType::Character &&
            m_property.m_countFilter == VxChunkType::None)
            m_property.m_countedLocal = m_property.m_target->wholeLocalSlot();
        if (isInParentheses)
            m_reader.accept(VxTokenKind::RightParenthesis);
        return true;
    }

    // Reads "lines", "marked cards", "card buttons" and the like, if that is what comes.
    bool readCounted()
    {
        // A false result must leave the reader where it was, because `readTarget` then parses the
        // same words as an ordinary target, as in `the number of card 1`.
        return m_reader.tentative([this] {
            VxChunkType filter = VxChunkType::None;
            if (m_reader.accept(VxChunkType::Background))
                filter = VxChunkType::Background;
            else if (m_reader.accept(VxChunkType::Card))
                filter = VxChunkType::Card;

            const VxKeywordEntry* plural = m_reader.nextToken() ? m_reader.lookup(VxKeywordTable::Factor) : nullptr;
            if (plural == nullptr || plural->type != VxTokenType::PluralChunk)
                return false;
            const VxChunkType counted = plural->as<VxChunkType>();
            if (filter != VxChunkType::None && !VxChunkTypeNamesControls(counted) && !VxChunkTypeIsValuePart(counted))
                return false;
            // Stored only after every test has passed, so a failed attempt leaves no count in the
            // property.
            m_property.m_counted = counted;
            m_property.m_countFilter = filter;
            if (m_property.m_counted == VxChunkType::Marked)
                m_reader.accept(VxPlural(VxChunkType::Card));
            return true;
        });
    }

    VxProperty& m_property;
    VxScriptReader& m_reader;
    bool m_afterThe;
};

VxProperty::VxProperty() = default;

// Defined here, where VxChunk is a complete type, as destroying `m_target` requires.
VxProperty::~VxProperty() = default;

VxParseStatus VxProperty::parse(VxScriptReader& reader, bool afterThe)
{
    if (!VxPropertyParser(*this, reader, afterThe).parse())
        return VxParseStatus::Error;
    // Names are unique for their spelling, so a key written as text is the name that evaluating it would make.
    if (m_key && m_id != VxPropertyId::Computed)
        m_writtenKey = VxLiteralNameOf(m_key.get());
    // A bare word has a fixed row in the global table, so it is looked up once here. If there is
    // none, or it lacks the accessor needed, `access` takes the general path.
    if (!m_target && !m_key && m_function == VxFunctionId::None && m_counted == VxChunkType::None &&
        m_id != VxPropertyId::Computed && m_id != VxPropertyId::Custom)
        m_globalRow = Vxglobalproperties.find(m_id, m_effective, false);
    return VxParseStatus::Normal;
}
