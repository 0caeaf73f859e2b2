// The forms in which adjectives stand before a function: `the long date`, `the short english time`, `the detailed
// files`, `the working screenRect`. The function's own area says what they give:
//
//     const VxAdjectiveFormTable kForms{{VxFunctionId::Date, evalDate}, {VxFunctionId::Time, evalTime}};
//
// A form that nobody has registered fails as a property that cannot be read.

#pragma once

#include "engine/core/function_id.h"

#include <cstdint>
#include <initializer_list>

class VxExecutionContext;
class VxExecValue;

struct VxAdjectives {
    // Added to the id of the first adjective. "working" counts as "english" does.
    static constexpr uint32_t kEnglish = 1000;
    static constexpr uint32_t kSystem = 2000;

    // 1 short, 2 abbreviated, 3 long, 4 internet; 1006 and 2007 for "english" and "system" alone.
    uint32_t code = 0;
    bool effective = false;
};

struct VxAdjectiveForm {
    VxFunctionId function;
    void (*evaluate)(VxExecutionContext& context, VxAdjectives adjectives, VxExecValue& result);
};

struct VxAdjectiveFormTable {
    VxAdjectiveFormTable(std::initializer_list<VxAdjectiveForm> forms);

    static const VxAdjectiveForm* find(VxFunctionId function);
};
