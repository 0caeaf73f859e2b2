// The lines of an image that is C source text.

#pragma once

#include <algorithm>
#include <string_view>

class VxImageLineSource {
public:
    explicit VxImageLineSource(std::string_view text) : m_rest(text) {}

    size_t remaining() const { return m_rest.size(); }

    // Without its line feed. False at the end of the text.
    [[nodiscard]] bool read(std::string_view& line)
    {
        if (m_rest.empty())
            return false;
        line = m_rest.substr(0, m_rest.find('\n'));
        m_rest.remove_prefix(std::min(line.size() + 1, m_rest.size()));
        return true;
    }

private:
    std::string_view m_rest;
};

inline void VxImageSkipCharacters(std::string_view& text, std::string_view skipped)
{
    text.remove_prefix(std::min(text.find_first_not_of(skipped), text.size()));
}
