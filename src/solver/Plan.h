#pragma once
// The search's own moves, before they are spelt out as the player's steps: a
// talon move names the card and leaves the draws and recycles that bring it to
// the waste top to the writer.
#include <cstdint>
#include <vector>

#include "solver/Position.h"
#include "solver/SolutionMove.h"

namespace solver {

struct PlanStep {
    enum Kind : uint8_t { ColumnToFoundation, ColumnToColumn, TalonToFoundation, TalonToColumn, FoundationToColumn };
    Kind kind;
    uint8_t from;  // column, or the suit for FoundationToColumn
    uint8_t to;    // column (unused for foundation targets)
    uint8_t count; // cards, ColumnToColumn only
    uint8_t card;  // the card played, talon moves only
};

// Plays the plan on a plain model of the game's table and returns the player's
// steps. Foundations are filled where the game accepts the card: the slot its
// suit already holds, else the leftmost empty one. False when a step is not legal
// there (a solver fault; nothing is returned then).
bool WriteSolution(const Position& start, const std::vector<PlanStep>& plan, std::vector<SolutionMove>& out);

} // namespace solver
