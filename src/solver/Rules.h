#pragma once
// The game's rules on a Position, move by move, as the player makes them: to
// replay a line before it is called winnable, and for random play in tests and
// benchmarks. A press on a column picks up its whole face-up run and the target
// decides how much of it moves, as the game's release does.
#include <string>
#include <vector>

#include "solver/Position.h"
#include "solver/SolutionMove.h"

namespace solver {

// "" when the game accepts the move (and it is made), else why not.
std::string ApplyMove(Position& position, const SolutionMove& move);
// Every move the game accepts here, in a fixed order.
void LegalMoves(const Position& position, std::vector<SolutionMove>& out);
// "" when the line, played from the position, ends with all 52 cards up.
std::string PlayLine(Position position, const std::vector<SolutionMove>& line);
// The game turns up a face-down column top at once; so does this.
void TurnUpTops(Position& position);

} // namespace solver
