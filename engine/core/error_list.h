// The lists of parse errors and execution errors.
//
// An error is a line of numbers, "code,line,column", with an optional hint as a fourth item. Lines are appended from
// the innermost cause outwards. Nothing is added while errors are locked or the list is frozen.

#pragma once

#include "engine/core/error_codes.h"
#include "engine/core/script_position.h"
#include "foundation/value.h"

#include <cstdint>
#include <string>
#include <string_view>

// The code of either kind of error.
struct VxErrorCode {
    constexpr VxErrorCode(VxParseError code) : number(static_cast<uint16_t>(code)) {}
    constexpr VxErrorCode(VxExecError code) : number(static_cast<uint16_t>(code)) {}

    uint16_t number;
};

class VxErrorList {
public:
    void add(VxErrorCode code, uint32_t line, uint32_t column);
    // The hint may be null.
    void addWithValue(VxErrorCode code, uint32_t line, uint32_t column, VxValueRef hint);
    void addWithCString(VxErrorCode code, uint32_t line, uint32_t column, const char* hint);
    void addWithUInt(VxErrorCode code, uint32_t line, uint32_t column, uint32_t hint);
    // Only the hint's first line is kept.
    void addWithText(VxErrorCode code, uint32_t line, uint32_t column, std::u16string_view hint)
    {
        appendLine(code, line, column, hint);
    }

    // Replaces the text, as a thrown value does. The first position is kept.
    void setText(VxStringRef text, bool frozen);
    VxOwnedString copyAsString() const;
    bool isEmpty() const { return m_text.empty(); }
    // Grows with every error offered while the list accepts them, whether or not there is room for its line.
    uint64_t offeredCount() const { return m_offered; }
    void clear();

    // Where the first error with a line other than 0 was; 0, 0 while there is none.
    VxScriptPosition getFirstPosition() const { return m_first; }

    // How the command line tells that a script failed: "COMMAND: Script KIND error at line L, column C" on standard
    // error, with the first position.
    void printFirstPosition(const char* kind) const;

private:
    bool accepts() const;
    void appendLine(VxErrorCode code, uint32_t line, uint32_t column, std::u16string_view hint);

    std::u16string m_text;
    VxScriptPosition m_first;
    uint32_t m_count = 0;
    uint64_t m_offered = 0;
    bool m_frozen = false;
};

// The errors of the last script that failed to compile or to run; the engine's names of the parts are references into
// this.
struct VxErrorState {
    VxErrorList parseErrors;
    VxErrorList execErrors;
    // No error is recorded while this is above 0.
    int32_t lock = 0;
};

extern VxErrorState Vxerrors;

inline constexpr VxErrorList& Vxparseerrors = Vxerrors.parseErrors;
inline constexpr VxErrorList& Vxexecerrors = Vxerrors.execErrors;
inline constexpr int32_t& Vxerrorlock = Vxerrors.lock;

// Keeps errors out of both lists for a scope in which failure is expected.
class VxErrorLock {
public:
    VxErrorLock() : m_outerCount(Vxerrorlock++) {}
    ~VxErrorLock() { Vxerrorlock = m_outerCount; }
    VxErrorLock(const VxErrorLock&) = delete;
    VxErrorLock& operator=(const VxErrorLock&) = delete;

private:
    int32_t m_outerCount;
};
