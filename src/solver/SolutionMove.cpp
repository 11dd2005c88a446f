/*
 * Turns a solution step into short text: a fixed word for a draw or recycle, otherwise two pile
 * names joined by ">".
 */
#include "solver/SolutionMove.h"

#include "solver/Card.h"

namespace solver {
namespace {
std::string PileText(int pile) {
    if (pile == kPileWaste) return "w";
    if (pile == kPileStock) return "s";
    if (pile >= kPileFoundation0) return "f" + std::to_string(pile - kPileFoundation0);
    return "c" + std::to_string(pile);
}
} // namespace

std::string SolutionMove::Text() const {
    switch (kind) {
    case MoveKind::Draw: return "draw";
    case MoveKind::Recycle: return "recycle";
    case MoveKind::Move: break;
    }
    std::string out = PileText(from);
    // Between two columns the count is written even when it is 1, as in "c2:1>c5"; other moves
    // leave it out.
    if (from >= 0 && from < kColumns && to >= 0 && to < kColumns) out += ":" + std::to_string(count);
    return out + ">" + PileText(to);
}

} // namespace solver
