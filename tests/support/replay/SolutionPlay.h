#pragma once
// A solver solution played in the real headless game by pointer drags and taps, shared
// by the replay tests. Every move must be taken by the game, and the table must end won.
#include <cstdint>
#include <string>

#include "solver/Solver.h"

namespace testsupport {

// Boots the game on `deal` (its text form) in draw mode `draw`, with its own data folder
// named by `tag`, and plays `result` to the win dialog. A refused move, a game-over
// dialog or a table that is not won is a fatal failure: check HasFatalFailure after,
// and name the deal in a SCOPED_TRACE.
void PlaySolution(const std::string& deal, int draw, uint64_t seed, const std::string& tag,
                  const solver::SolveResult& result);

} // namespace testsupport
