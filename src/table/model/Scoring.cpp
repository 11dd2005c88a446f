/*
 * Looks up points by score mode and by the kinds of the two piles. A step's points are its move
 * plus the turn-up, both taken from the same table.
 */
#include "table/model/Scoring.h"

namespace table {

namespace {
constexpr ScoreTable kNone{};
// The values follow the field order: onto a foundation, waste to column, foundation to column,
// turn-up.
constexpr ScoreTable kStandard{10, 5, -10, 5};
constexpr ScoreTable kVegas{5, 0, -5, 0};
} // namespace

const ScoreTable& ScoresFor(ScoreMode mode) {
    switch (mode) {
    case ScoreMode::Standard: return kStandard;
    case ScoreMode::Vegas: return kVegas;
    case ScoreMode::None: break;
    }
    return kNone;
}

int MovePoints(ScoreMode mode, Pile from, Pile to) {
    const ScoreTable& t = ScoresFor(mode);
    if (to.IsFoundation()) return from.IsFoundation() ? 0 : t.toFoundation;
    if (to.IsColumn()) {
        if (from.IsWaste()) return t.wasteToColumn;
        if (from.IsFoundation()) return t.foundationToColumn;
    }
    return 0;
}

int StepPoints(ScoreMode mode, const StepAction& step) {
    if (step.IsResetWashedList) return 0;
    const auto from = Pile::FromCode(step.From);
    const auto to = Pile::FromCode(step.To);
    int points = from && to ? MovePoints(mode, *from, *to) : 0;
    // Added apart from the move: in Standard, a column card put on a foundation that uncovers a
    // face-down card gives 10 + 5 = 15.
    if (step.PreCardIsBack) points += ScoresFor(mode).turnUp;
    return points;
}

} // namespace table
