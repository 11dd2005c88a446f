#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "ReferenceGame.h"
#include "solver/Solver.h"

namespace {

const std::string kTree = std::string(CARDMERE_SOURCE_DIR) + "/assets/server/data2";

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The built-in tree: as many files as the manifest says, each a deal record the
// game can read, and (checked on a sample) each with a win that replays.
TEST(BuiltInDeals, MatchTheManifestAndAreWinnable) {
    const nlohmann::json counts = nlohmann::json::parse(ReadFile(kTree + "/counts.json"), nullptr, false);
    ASSERT_TRUE(counts.is_object());
    for (int draw : {1, 3}) {
        const std::string mode = std::to_string(draw);
        ASSERT_TRUE(counts.contains(mode) && counts[mode].is_number_integer()) << mode;
        const int n = counts[mode].get<int>();
        EXPECT_GE(n, 1000);
        EXPECT_FALSE(std::ifstream(kTree + "/data" + mode + "/" + std::to_string(n)).good()) << "file beyond the count";
        for (int i = 0; i < n; ++i) {
            const std::string text = ReadFile(kTree + "/data" + mode + "/" + std::to_string(i));
            const solver::DealParse parsed = solver::ParseDeal(text);
            ASSERT_TRUE(parsed.ok) << mode << "/" << i << ": " << parsed.error;
            ASSERT_EQ(solver::FormatDeal(parsed.deal), text) << "not in the game's own form: " << mode << "/" << i;
            if (i % 100 != 0) continue;
            solver::SolveOptions options;
            options.draw = draw;
            options.maxNodes = 400000;
            const solver::SolveResult r = solver::Solve(parsed.deal, options);
            ASSERT_EQ(r.verdict, solver::Verdict::Winnable) << mode << "/" << i;
            reference::Game game(parsed.deal, draw);
            for (const auto& m : r.moves) ASSERT_EQ(game.Apply(m), "") << mode << "/" << i << " " << m.Text();
            EXPECT_EQ(game.FoundationCards(), 52) << mode << "/" << i;
        }
    }
}

// Every built-in deal is known winnable, so the solver must never call one of
// them lost: a reduction that cuts off a winning line shows up here first.
TEST(BuiltInDeals, AreNeverCalledLost) {
    for (int draw : {1, 3}) {
        const std::string mode = std::to_string(draw);
        int won = 0, n = 0;
        for (;; ++n) {
            const solver::DealParse parsed = solver::ParseDeal(ReadFile(kTree + "/data" + mode + "/" + std::to_string(n)));
            if (!parsed.ok) break;
            solver::SolveOptions options;
            options.draw = draw;
            options.maxNodes = 20000;
            const solver::SolveResult r = solver::Solve(parsed.deal, options);
            EXPECT_NE(r.verdict, solver::Verdict::Unwinnable) << mode << "/" << n;
            won += r.verdict == solver::Verdict::Winnable;
        }
        EXPECT_GE(n, 1000) << mode;
        EXPECT_GE(won, n * 9 / 10) << mode;
    }
}

} // namespace
