// The card that a "go" statement names: the home or the help stack's card, or the card that its steps lead to, the
// stack's first. Each step's operand is evaluated only when the search comes to it, so that a step which finds nothing
// leaves the later ones unevaluated. Finding nothing is no error: the result says what was missing.

#pragma once

#include "engine/core/error_codes.h"
#include "engine/core/keyword_ids.h"
#include "engine/exec/interface/object_resolution.h"

#include <memory>
#include <optional>
#include <vector>

class VxExpression;

namespace VxExecErrors {
constexpr VxExecError GoBackground{226};
constexpr VxExecError GoCard{227};
constexpr VxExecError GoStack{228};
constexpr VxExecError GoNowhere{231};
} // namespace VxExecErrors

struct VxCardDestination {
    // An object by its ordinal, its id, or its name or number.
    struct Step {
        VxChunkType kind = VxChunkType::None;
        std::unique_ptr<VxExpression> value;

        explicit operator bool() const { return kind != VxChunkType::None; }
    };

    std::optional<VxGoWord> word; // "back", "home" and so on.
    std::vector<Step> stacks;     // Outermost first.
    Step background;
    Step card;
    bool saysCard = false;
    bool marked = false;
};

// Null when nothing is found, or when an operand failed, with its error thrown.
VxCard* VxInterfaceFindDestinationCard(VxExecutionContext& context, const VxCardDestination& destination);

// A visit to a recent, a relative or the first or last card leaves the default stack's background first.
void VxInterfaceLeaveBackgroundEditing(VxExecutionContext& context);
