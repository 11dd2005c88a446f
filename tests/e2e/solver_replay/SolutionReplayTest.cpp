// Solver solutions played in the real game by pointer drags and taps: any difference
// between the solver's rules and the game's shows up as a move the game refuses,
// a game-over dialog, or a table that is not won.
#include <gtest/gtest.h>

#include <string>

#include "SeededDeal.h"
#include "replay/SolutionPlay.h"
#include "solver/Solver.h"

namespace {

// The first four seeds from 1 up whose deal the solver wins, in each draw mode.
void ReplayWinnableSeeds(int draw) {
    int played = 0;
    for (uint64_t seed = 1; seed <= 40 && played < 4; ++seed) {
        const solver::Deal deal = tools::SeededDeal(seed);
        solver::SolveOptions options;
        options.draw = draw;
        options.maxNodes = 2'000'000;
        const solver::SolveResult result = solver::Solve(deal, options);
        if (result.verdict != solver::Verdict::Winnable) continue;
        SCOPED_TRACE("seed " + std::to_string(seed) + " draw " + std::to_string(draw));
        testsupport::PlaySolution(solver::FormatDeal(deal), draw, seed, std::to_string(seed), result);
        if (::testing::Test::HasFatalFailure()) return;
        ++played;
    }
    EXPECT_EQ(played, 4);
}

TEST(SolutionReplay, DrawOneSolutionsWinTheRealGame) { ReplayWinnableSeeds(1); }
TEST(SolutionReplay, DrawThreeSolutionsWinTheRealGame) { ReplayWinnableSeeds(3); }

}  // namespace
