// The index of a paragraph list against a plain model: paragraphs coming and going at the ends and in the middle,
// through enough of them that blocks split, join and even out, with every sum checked as it goes.

#include "tests/support/test_text.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// A paragraph's text is told by its number: "ab" so many times, and every third an accent that combines with the "e"
// before it, so that code units and characters differ.
struct ModelParagraph {
    uint32_t pairs = 0;
    bool accented = false;

    uint32_t units() const { return 2 * pairs + (accented ? 2 : 0); }
    uint32_t characters() const { return 2 * pairs + (accented ? 1 : 0); }
    VxOwnedString text() const
    {
        std::string text;
        for (uint32_t pair = 0; pair < pairs; ++pair)
            text += "ab";
        return VxStringFromUTF8(accented ? text + "e\u0301" : text);
    }
};

ModelParagraph modelFor(uint32_t serial)
{
    return {serial % 5, serial % 3 == 0};
}

void expectIndexMatches(const VxParagraphList& list, const std::vector<ModelParagraph>& model)
{
    ASSERT_EQ(list.count(), model.size());
    uint32_t number = 0, start = 0, character = 0;
    for (const VxParagraph& paragraph : list) {
        const ModelParagraph& expected = model[number];
        ASSERT_EQ(paragraph.getLength(), expected.units());
        ASSERT_EQ(std::tuple(list.numberOf(paragraph), list.startOf(paragraph), list.characterOfIndex(start)),
                  std::tuple(number, start, character));
        ASSERT_EQ(list.at(number), &paragraph);
        ASSERT_EQ(list.indexOfCharacter(character), start);
        for (const uint32_t inside : {0u, expected.units()}) {
            const VxTextPosition found = list.findIndex(start + inside);
            ASSERT_TRUE(found.paragraph == &paragraph && found.index == inside) << number << " at " << inside;
        }
        start += expected.units() + 1;
        character += expected.characters() + 1;
        ++number;
    }
    if (model.empty()) {
        EXPECT_EQ(list.at(0), nullptr);
        return;
    }
    ASSERT_EQ(list.getLength(), start - 1);
    // Beyond the end is the end.
    EXPECT_EQ(list.at(number + 3), list.last());
    EXPECT_EQ(list.findIndex(start + 10).paragraph, list.last());
    EXPECT_EQ(list.findIndex(start + 10).index, model.back().units());
}

// Where a paragraph comes in or goes.
enum class Place { Front, End, Middle, AfterTheThird, Anywhere };

struct TreeCase {
    const char* name;
    Place insertAt;
    Place removeFrom;
    uint32_t grownTo;
};

constexpr TreeCase kTreeCases[] = {
    {"appended, removed from the front", Place::End, Place::Front, 1500},
    {"put in front, removed from the end", Place::Front, Place::End, 1500},
    {"put after one paragraph, removed from the middle", Place::AfterTheThird, Place::Middle, 1500},
    {"put in the middle, removed anywhere", Place::Middle, Place::Anywhere, 1500},
    {"anywhere, in a small text", Place::Anywhere, Place::Anywhere, 40},
};

void PrintTo(const TreeCase& test, std::ostream* out)
{
    *out << test.name;
}

class ParagraphTreeTest : public testing::TestWithParam<TreeCase> {
protected:
    size_t pick(Place place, size_t size)
    {
        switch (place) {
        case Place::Front: return 0;
        case Place::End: return size;
        case Place::Middle: return size / 2;
        case Place::AfterTheThird: return std::min<size_t>(3, size);
        case Place::Anywhere: break;
        }
        return m_random() % (size + 1);
    }

    void insert(Place place)
    {
        const size_t at = pick(place, m_model.size());
        const ModelParagraph paragraph = modelFor(m_serial++);
        m_list.insertAfter(at == 0 ? nullptr : m_list.at(uint32_t(at - 1)),
                           std::make_unique<VxParagraph>(paragraph.text()));
        m_model.insert(m_model.begin() + ptrdiff_t(at), paragraph);
    }

    void remove(Place place)
    {
        const size_t at = std::min(pick(place, m_model.size()), m_model.size() - 1);
        m_list.remove(*m_list.at(uint32_t(at)));
        m_model.erase(m_model.begin() + ptrdiff_t(at));
    }

    // A paragraph's text changes in place, as typing changes it.
    void retype()
    {
        const size_t at = m_random() % m_model.size();
        m_model[at] = modelFor(m_serial++);
        m_list.at(uint32_t(at))->setText(m_model[at].text());
    }

    // Every step while the text is small, then now and then.
    void check(uint32_t step)
    {
        if (m_model.size() < 100 || step % 97 == 0) {
            ASSERT_NO_FATAL_FAILURE(expectIndexMatches(m_list, m_model));
        }
    }

    VxParagraphList m_list;
    std::vector<ModelParagraph> m_model;
    std::mt19937 m_random{7};
    uint32_t m_serial = 0;
};

TEST_P(ParagraphTreeTest, SumsFollowEveryChange)
{
    const TreeCase& test = GetParam();
    uint32_t step = 0;
    while (m_model.size() < test.grownTo) {
        insert(test.insertAt);
        ASSERT_NO_FATAL_FAILURE(check(++step));
    }
    ASSERT_NO_FATAL_FAILURE(expectIndexMatches(m_list, m_model));

    // Changes that keep the size, then a shrinking to nothing.
    for (uint32_t churn = 0; churn < test.grownTo; ++churn) {
        if (churn % 3 == 2)
            retype();
        else if (churn % 2 == 0)
            insert(test.insertAt);
        else
            remove(test.removeFrom);
        ASSERT_NO_FATAL_FAILURE(check(++step));
    }
    ASSERT_NO_FATAL_FAILURE(expectIndexMatches(m_list, m_model));
    while (!m_model.empty()) {
        remove(test.removeFrom);
        ASSERT_NO_FATAL_FAILURE(check(++step));
    }
    ASSERT_NO_FATAL_FAILURE(expectIndexMatches(m_list, m_model));

    // An empty index takes paragraphs again.
    insert(test.insertAt);
    insert(test.insertAt);
    ASSERT_NO_FATAL_FAILURE(expectIndexMatches(m_list, m_model));
}

INSTANTIATE_TEST_SUITE_P(Places, ParagraphTreeTest, testing::ValuesIn(kTreeCases),
                         [](const testing::TestParamInfo<TreeCase>& info) {
                             std::string name;
                             for (const char* letter = info.param.name; *letter; ++letter) {
                                 if (std::isalnum(static_cast<unsigned char>(*letter)))
                                     name += *letter;
                             }
                             return name;
                         });

// Tops and the widest line of a long field whose paragraphs differ in height and width, through deletions and
// insertions that join and split blocks of the index.
TEST(ParagraphTree, TopsAndWidthFollowTheLayout)
{
    const TestField field(2000);
    std::string text;
    for (int line = 0; line < 3000; ++line)
        text += std::string(size_t(line % 11), 'w') + (line == 1234 ? std::string(120, 'W') : "") + "\n";
    field.show(text);
    VxParagraphList& paragraphs = field.paragraphs();
    for (uint32_t number = 0; number < paragraphs.count(); number += 7)
        paragraphs.at(number)->setAttributes({.spaceBelow = int16_t(number % 5 * 3)});

    const auto expectGeometry = [&] {
        int32_t top = 0, width = 0;
        for (VxParagraph& paragraph : paragraphs) {
            ASSERT_EQ(paragraphs.topOf(paragraph), top);
            ASSERT_EQ(paragraphs.findAtY(top), &paragraph);
            ASSERT_EQ(paragraphs.findAtY(top + paragraph.getHeight() - 1), &paragraph);
            top += paragraph.getHeight();
            width = std::max(width, paragraph.getWidth());
        }
        ASSERT_EQ(std::pair(field->getTextHeight(), field->getTextWidth()), std::pair(top, width));
        ASSERT_EQ(paragraphs.findAtY(top + 50), paragraphs.last());
    };
    ASSERT_NO_FATAL_FAILURE(expectGeometry());

    // The widest line goes, and its width with it.
    const int32_t widest = field->getTextWidth();
    const uint32_t from = paragraphs.startOf(*paragraphs.at(1000));
    paragraphs.replaceRange({from, paragraphs.startOf(*paragraphs.at(2000))}, kVxEmptyString);
    ASSERT_NO_FATAL_FAILURE(expectGeometry());
    EXPECT_LT(field->getTextWidth(), widest);

    paragraphs.replaceRange({0, 0}, VxStringFromUTF8(text.substr(0, 4000)));
    paragraphs.at(10)->setAttributes({.spaceBelow = 40});
    ASSERT_NO_FATAL_FAILURE(expectGeometry());
}

} // namespace
