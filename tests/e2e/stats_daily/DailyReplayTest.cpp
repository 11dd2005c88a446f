// The daily deal of fixed dates is winnable: the solver wins it and its solution, played
// in the real game by drags and taps, ends in the win dialog.
#include <gtest/gtest.h>

#include <string>

#include "data/GameData.h"
#include "replay/SolutionPlay.h"
#include "solver/Solver.h"
#include "stats/DailyDeal.h"

namespace {

void PlayDaily(CivilDate date, int draw) {
    SCOPED_TRACE(date.ToString() + " draw " + std::to_string(draw));
    const auto deal = DailyDeal::DealFor(date, draw);
    ASSERT_TRUE(deal);
    const std::string text = PokerCardsForRestart::JoinList(*deal);
    const solver::DealParse parsed = solver::ParseDeal(text);
    ASSERT_TRUE(parsed.ok) << parsed.error;
    solver::SolveOptions options;
    options.draw = draw;
    options.maxNodes = 2'000'000;
    const solver::SolveResult result = solver::Solve(parsed.deal, options);
    ASSERT_EQ(result.verdict, solver::Verdict::Winnable);

    const std::string tag = date.ToString() + "_" + std::to_string(draw);
    testsupport::PlaySolution(text, draw, 1, "daily_" + tag, result);
}

TEST(DailyReplay, FixedDatesGiveWinnableDealsInBothModes) {
    for (const CivilDate d : {*CivilDate::FromParts(2026, 12, 25), *CivilDate::FromParts(2027, 1, 1)})
        for (int draw : {1, 3}) {
            PlayDaily(d, draw);
            if (::testing::Test::HasFatalFailure()) return;
        }
}

} // namespace
