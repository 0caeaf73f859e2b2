// The rules are named as in Unicode Standard Annex #9.

#include "foundation/unicode/bidi.h"

#include <algorithm>
#include <optional>
#include <span>

#include "foundation/string.h"
#include "foundation/unicode/properties.h"

namespace {

// The values of the Bidi Class property.
enum BidiClass : uint8_t {
    // classOf casts the property's number straight to this type, so the order here has to match
    // the numbers that VxUnicodeGetIntProperty answers.
    L,
    R,
    EN,
    ES,
    ET,
    AN,
    CS,
    B,
    S,
    WS,
    ON,
    LRE,
    LRO,
    AL,
    RLE,
    RLO,
    PDF,
    NSM,
    BN,
    FSI,
    LRI,
    RLI,
    PDI
};

using Classes = std::span<BidiClass>;

BidiClass classOf(char32_t codepoint)
{
    return static_cast<BidiClass>(VxUnicodeGetIntProperty(codepoint, VxUnicodeProperty::BidiClass));
}

// Gives one class for each code unit: a surrogate pair puts in its class twice, which keeps the
// indexes equal to those of the text and the levels.
std::vector<BidiClass> classesOf(VxTextView text)
{
    std::vector<BidiClass> classes;
    classes.reserve(text.length());
    while (classes.size() < text.length()) {
        const char32_t codepoint = text.codepointAt(static_cast<uint32_t>(classes.size()));
        classes.insert(classes.end(), VxUnicodeCodepointWidth(codepoint), classOf(codepoint));
    }
    return classes;
}

bool isStrong(BidiClass type)
{
    return type == L || type == R || type == AL;
}

bool isIsolateControl(BidiClass type)
{
    return type == FSI || type == LRI || type == RLI || type == PDI;
}

bool isNeutral(BidiClass type)
{
    return type == B || type == S || type == WS || type == ON || isIsolateControl(type);
}

BidiClass directionOf(uint8_t level)
{
    return level % 2 == 0 ? L : R;
}

// Turns each FSI into the isolate that VxBidiFirstStrongIsRightToLeft would choose there, in one backward pass.
void resolveFirstStrongIsolates(Classes classes)
{
    bool isRightToLeft = false;
    std::vector<bool> afterIsolates;
    for (auto type = classes.rbegin(); type != classes.rend(); ++type) {
        if (isStrong(*type)) {
            isRightToLeft = *type != L;
        } else if (*type == PDI) {
            afterIsolates.push_back(isRightToLeft);
        } else if (*type == LRI || *type == RLI) {
            // What lies inside the isolate must not count further left. In LRI, alef, PDI, a: the
            // a gives false, the PDI saves it, the alef gives true and the LRI restores false.
            // With nothing saved the isolate runs to the end of the text.
            isRightToLeft = !afterIsolates.empty() && afterIsolates.back();
            if (!afterIsolates.empty())
                afterIsolates.pop_back();
        } else if (*type == FSI) {
            *type = isRightToLeft ? RLI : LRI;
        }
    }
}

// Rules X1 to X9.
class ExplicitLevels {
public:
    explicit ExplicitLevels(uint8_t paragraphLevel) : m_stack{{paragraphLevel, std::nullopt, false}} {}

    // The level of the next unit, whose class may change.
    uint8_t next(BidiClass& type)
    {
        const Status status = m_stack.back();
        switch (type) {
        case RLE: embed(R, std::nullopt); break;
        case LRE: embed(L, std::nullopt); break;
        case RLO: embed(R, R); break;
        case LRO: embed(L, L); break;
        case PDF: popEmbedding(); break;
        case BN: break;
        case RLI:
        case LRI: isolate(type == RLI ? R : L); return status.level;
        // The pop comes first, so that a PDI gets the level that its opener got.
        case PDI: popIsolate(); return m_stack.back().level;
        // In a right-to-left paragraph the 0 is not final: resolveRun uses R as the edge there, B
        // turns into R, and implicitLevel raises it to 1.
        case B: return 0;
        default: type = status.override.value_or(type); return status.level;
        }
        // Embedding controls end as BN, which resolveRun leaves out. Their level is read after the
        // change, so RLE counts with the text it opens and PDF with the text after it.
        type = BN;
        return m_stack.back().level;
    }

private:
    // Each push adds at most 2, so 125 pushes take level 1 to 251 at most, and implicitLevel ends
    // no higher than 252, which uint8_t still holds.
    static constexpr size_t kMostPushes = 125;

    struct Status {
        uint8_t level;
        std::optional<BidiClass> override;
        bool isIsolate;
    };

    // Fails while a refused opener is still counted, so that closers can be matched by counting.
    // The new level is the next one up with the wanted direction: from 0, R gives 1 and L gives 2;
    // from 1, L gives 2 and R gives 3.
    bool push(BidiClass direction, std::optional<BidiClass> override, bool isIsolate)
    {
        if (m_overflowIsolates > 0 || m_overflowEmbeddings > 0 || m_stack.size() > kMostPushes)
            return false;
        const uint8_t level = m_stack.back().level;
        m_stack.push_back(
            {static_cast<uint8_t>(level + (directionOf(level) == direction ? 2 : 1)), override, isIsolate});
        return true;
    }

    void embed(BidiClass direction, std::optional<BidiClass> override)
    {
        // Inside a refused isolate nothing is counted, since popEmbedding ignores PDF there as
        // well.
        if (!push(direction, override, false) && m_overflowIsolates == 0)
            ++m_overflowEmbeddings;
    }

    void isolate(BidiClass direction)
    {
        if (push(direction, std::nullopt, true))
            ++m_validIsolates;
        else
            ++m_overflowIsolates;
    }

    void popEmbedding()
    {
        if (m_overflowIsolates > 0)
            return;
        if (m_overflowEmbeddings > 0)
            --m_overflowEmbeddings;
        else if (m_stack.size() > 1 && !m_stack.back().isIsolate)
            m_stack.pop_back();
    }

    void popIsolate()
    {
        if (m_overflowIsolates > 0) {
            --m_overflowIsolates;
        } else if (m_validIsolates > 0) {
            // Embeddings left open in the isolate end with it, refused ones too. The loop finds
            // its entry because m_validIsolates is the number of isolate entries on the stack.
            m_overflowEmbeddings = 0;
            while (!m_stack.back().isIsolate)
                m_stack.pop_back();
            m_stack.pop_back();
            --m_validIsolates;
        }
    }

    std::vector<Status> m_stack;
    uint32_t m_overflowIsolates = 0;
    uint32_t m_overflowEmbeddings = 0;
    uint32_t m_validIsolates = 0;
};

// Rules W1 to W3. `edge` is the direction on both sides of the run.
void resolveMarksAndArabic(Classes run, BidiClass edge)
{
    BidiClass previous = edge, lastStrong = edge;
    for (BidiClass& type : run) {
        if (type == NSM)
            type = isIsolateControl(previous) ? ON : previous;
        // Kept before the changes below, as is lastStrong: AL, EN, NSM gives R, AN, AN, because
        // the mark first copies EN and then still finds AL as the last strong class.
        previous = type;
        if (isStrong(type))
            lastStrong = type;
        if (type == EN && lastStrong == AL)
            type = AN;
        else if (type == AL)
            type = R;
    }
}

// Rules W4 to W7.
void resolveNumbers(Classes run, BidiClass edge)
{
    for (size_t index = 1; index + 1 < run.size(); ++index) {
        const BidiClass number = run[index - 1];
        // A single separator joins two numbers of the same class: EN, CS, EN becomes three EN, but
        // with two CS in a row neither has numbers on both sides. ES joins EN only.
        const bool joins = run[index] == CS ? number == EN || number == AN : run[index] == ES && number == EN;
        if (joins && run[index + 1] == number)
            run[index] = number;
    }
    for (size_t index = run.size(); index > 1; --index) {
        if (run[index - 2] == ET && run[index - 1] == EN)
            run[index - 2] = EN;
    }
    BidiClass lastStrong = edge;
    for (BidiClass& type : run) {
        if (isStrong(type))
            lastStrong = type;
        else if (type == ES || type == ET || type == CS)
            type = ON;
        else if (type == EN && lastStrong == L)
            type = L;
    }
}

// Rules N1 and N2. Numbers count as right to left.
void resolveNeutrals(Classes run, BidiClass edge, BidiClass embedding)
{
    auto first = run.begin();
    while ((first = std::find_if(first, run.end(), isNeutral)) != run.end()) {
        const auto last = std::find_if_not(first, run.end(), isNeutral);
        const bool leftBefore = (first == run.begin() ? edge : first[-1]) == L;
        const bool leftAfter = (last == run.end() ? edge : *last) == L;
        // Equal sides give their direction, others the embedding: between L and EN at level 0 a
        // space becomes L, between R and EN it becomes R.
        std::fill(first, last, leftBefore != leftAfter ? embedding : leftBefore ? L : R);
        first = last;
    }
}

// Rules I1 and I2.
uint8_t implicitLevel(uint8_t level, BidiClass type)
{
    if (type == directionOf(level))
        return level;
    // Only L, R, EN and AN are left by now. From level 0, R goes to 1 and numbers to 2; from level
    // 1, L and numbers go to 2.
    return static_cast<uint8_t>(level + (directionOf(level) == L && type != R ? 2 : 1));
}

void resolveRun(Classes classes, std::span<uint8_t> levels, uint8_t paragraphLevel)
{
    const uint8_t level = levels.front();
    const BidiClass edge = directionOf(std::max(level, paragraphLevel));
    std::vector<BidiClass> run;
    // BN is taken out so that it cannot part a mark or separator from its neighbours. Those units
    // keep their explicit level.
    std::ranges::remove_copy(classes, std::back_inserter(run), BN);
    resolveMarksAndArabic(run, edge);
    resolveNumbers(run, edge);
    resolveNeutrals(run, edge, directionOf(level));

    auto resolved = run.begin();
    for (size_t index = 0; index < classes.size(); ++index) {
        if (classes[index] != BN)
            levels[index] = implicitLevel(level, *resolved++);
    }
}

} // namespace

bool VxBidiResolveLevels(VxStringRef paragraph, VxBidiDirection direction, std::vector<uint8_t>& levels)
{
    const uint8_t paragraphLevel = direction == VxBidiDirection::FirstStrong
                                       ? VxBidiFirstStrongIsRightToLeft(paragraph, 0)
                                       : direction == VxBidiDirection::RightToLeft;
    // No native character runs right to left.
    if (paragraphLevel == 0 && VxStringIsNative(paragraph)) {
        levels.assign(VxStringGetLength(paragraph), 0);
        return true;
    }

    std::vector<BidiClass> classes = classesOf(VxStringGetView(paragraph));
    // Has to come before the levels: ExplicitLevels has no case for FSI and would open no isolate
    // for it.
    resolveFirstStrongIsolates(classes);
    levels.clear();
    ExplicitLevels explicitLevels(paragraphLevel);
    for (BidiClass& type : classes)
        levels.push_back(explicitLevels.next(type));

    // A run is a longest stretch of one explicit level. resolveRun rewrites only levels before
    // `end`, so the search for the next run still compares explicit levels.
    for (size_t start = 0, end = 0; start < levels.size(); start = end) {
        while (end < levels.size() && levels[end] == levels[start])
            ++end;
        resolveRun(Classes(classes).subspan(start, end - start), std::span(levels).subspan(start, end - start),
                   paragraphLevel);
    }
    return true;
}

bool VxBidiFirstStrongIsRightToLeft(VxStringRef text, uint32_t start)
{
    const VxTextView units = VxStringGetView(text);
    uint32_t isolateDepth = 0;
    for (uint32_t index = start; index < units.length();) {
        const char32_t codepoint = units.codepointAt(index);
        index += VxUnicodeCodepointWidth(codepoint);
        const BidiClass type = classOf(codepoint);
        // A PDI with no opener leaves the depth at 0 rather than wrapping it round.
        if (type == LRI || type == RLI)
            ++isolateDepth;
        else if (type == PDI && isolateDepth > 0)
            --isolateDepth;
        else if (isolateDepth == 0 && isStrong(type))
            return type != L;
    }
    return false;
}
