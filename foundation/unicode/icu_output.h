// Runs an ICU function that writes into a buffer and answers how long its whole result is.
#pragma once

#include <string>
#include <string_view>
#include <unicode/utypes.h>

// `write` is called with the text, its length, the buffer, its size and a status; twice if the result is longer.
template<typename Write>
[[nodiscard]] bool VxUnicodeTransform(std::u16string_view text, std::u16string& result, Write write)
{
    result.resize(text.size());
    if (text.empty() || text.size() > INT32_MAX)
        return text.empty();
    while (true) {
        UErrorCode status = U_ZERO_ERROR;
        const int32_t length = write(text.data(), static_cast<int32_t>(text.size()), result.data(),
                                     static_cast<int32_t>(result.size()), &status);
        if (U_FAILURE(status) && status != U_BUFFER_OVERFLOW_ERROR)
            return false;
        result.resize(static_cast<size_t>(length));
        if (U_SUCCESS(status))
            return true;
    }
}
