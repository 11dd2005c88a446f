#pragma once
// One step of a solution as the player makes it in the game: a tap on the stock,
// a tap on the recycle button, or a drag of cards from one pile to another.
// Pile codes are the game's: -2 stock, -1 waste, 0..6 columns, 7..10 foundations.
#include <string>

namespace solver {

enum class MoveKind { Draw, Recycle, Move };

struct SolutionMove {
    MoveKind kind = MoveKind::Move;
    int from = -2;  // Draw and Recycle: -2
    int to = -2;    // Draw: -1; Recycle: -2
    int count = 0;  // cards moved or drawn (1..3); 0 for Recycle

    // "draw", "recycle", "w>c3", "w>f0", "c2>f1", "c1:3>c4", "f0>c2".
    std::string Text() const;
    bool operator==(const SolutionMove&) const = default;
};

} // namespace solver
