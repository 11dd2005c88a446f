// Positions of games under way: their text form, and the solver on positions
// reached by random play, every winning line played on the reference game.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "ReferenceGame.h"
#include "SeededDeal.h"
#include "solver/Card.h"
#include "solver/Position.h"
#include "solver/Rules.h"
#include "solver/Solver.h"

namespace {

using solver::Position;

// Everything up but the spades from the ten, which the waste holds.
Position SpadesLeftInTheWaste(int passes) {
    // A complete position: 9 spades and 39 other cards on the foundations and 4 in the waste make
    // 52, which CheckPosition demands. The tests below move or remove cards from here. A passes
    // value of -1 means unlimited.
    Position p;
    p.draw = 1;
    p.passes = passes;
    for (int s = 0; s < 4; ++s)
        for (int n = 1; n <= (s == 0 ? 9 : 13); ++n) p.foundations[s].Push(solver::MakeCard(s, n));
    // The ten goes in first and the king last, so Pop takes the king.
    for (int n = 10; n <= 13; ++n) p.waste.Push(solver::MakeCard(0, n));
    return p;
}

TEST(PositionText, ReadsWhatItWrites) {
    Position p = SpadesLeftInTheWaste(2);
    // Move a few cards about so that every kind of pile has some.
    p.waste.Pop();
    p.columns[3].cards.Push(solver::MakeCard(1, 5)); // face down
    p.columns[3].cards.Push(solver::MakeCard(0, 13));
    // Face-down cards are counted from the bottom of the column, so the five of hearts is hidden
    // and the king of spades is face up.
    p.columns[3].faceDown = 1;
    // Cutting the size to 4 frees nine hearts, and each must be placed again: the 5 in column 3,
    // the 10 to K in the stock, the 6 to 9 in column 5.
    p.foundations[1].size = 4; // hearts A..4 stay up; 5 face down, 6..9 face down, 10..K in the stock
    p.stock.Push(solver::MakeCard(1, 13));
    p.stock.Push(solver::MakeCard(1, 12));
    p.stock.Push(solver::MakeCard(1, 11));
    p.stock.Push(solver::MakeCard(1, 10));
    for (int n = 9; n >= 6; --n) p.columns[5].cards.Push(solver::MakeCard(1, n));
    p.columns[5].faceDown = 4;
    // An empty string means valid. This guards the setup, so that a failure below is one of the
    // text form and not of a miscounted position.
    ASSERT_EQ(solver::CheckPosition(p), "");
    for (const char* separator : {"\n", "; "}) {
        const std::string text = solver::FormatPosition(p, separator);
        const solver::PositionParse back = solver::ParsePosition(text);
        ASSERT_TRUE(back.ok) << back.error << "\n" << text;
        EXPECT_EQ(back.position, p) << text;
    }
    // A dealt table, and the other spellings of cards.
    const Position dealt = solver::PositionFromDeal(tools::SeededDeal(5), 3, 3);
    const solver::PositionParse back = solver::ParsePosition(solver::FormatPosition(dealt));
    ASSERT_TRUE(back.ok) << back.error;
    EXPECT_EQ(back.position, dealt);
    std::string text = solver::FormatPosition(p, "; ");
    // The reader must also take "ts" for 10S, in lower case and with T for the ten, and white
    // space around the whole text. The replace changes the local text in place.
    const solver::PositionParse lower = solver::ParsePosition("\n " + text.replace(text.find("10S"), 3, "ts") + " \n");
    ASSERT_TRUE(lower.ok) << lower.error;
    EXPECT_EQ(lower.position, p);
}

TEST(PositionText, RefusesWhatTheGameCannotHold) {
    const std::string good = solver::FormatPosition(SpadesLeftInTheWaste(-1), "; ");
    // Swaps one piece of the good text, or of t when given, so calls can be nested to move a card:
    // the inner one takes it out of the waste, the outer one puts it in a column. A piece that is
    // not found is reported, so a case cannot pass with an edit that never happened.
    auto with = [&](const std::string& from, const std::string& to, std::string t = "") {
        if (t.empty()) t = good;
        const size_t at = t.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? t : t.replace(at, from.size(), to);
    };
    // An empty error marks a text that must be accepted. The jack and ten of spades show the
    // difference: both face up in a column are refused, being of one suit, but with the jack face
    // down the ten may lie on it.
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {"", "field \"draw\" is missing"},
        {with("; f3", "; x3"), "unknown field"},
        {good + "; c0 |", "given twice"},
        {with("draw 1", "draw 2"), "must be 1 or 3"},
        {with("passes unlimited", "passes 0"), "unlimited or 1..200"},
        {with("c0 |", "c0"), "needs \"|\""},
        {with("c0 |", "c0 | | "), "more than one"},
        {with("waste 10S", "waste 1S"), "\"1S\" is not a card"},
        {with("waste 10S", "waste 10S 10S"), "10S is there 2 times"},
        {with("waste 10S", "waste"), "10S is missing"},
        {with("c2 |", "c2 | JS", with("waste 10S JS", "waste 10S")), ""},
        {with("c2 |", "c2 | JS 10S", with("waste 10S JS", "waste")), "10S cannot lie face up on JS"},
        {with("c2 |", "c2 JS | 10S", with("waste 10S JS", "waste")), ""},
        {with("f0 AS 2S", "f0 2S AS"), "one suit from the Ace"},
    };
    for (const auto& c : cases) {
        const solver::PositionParse r = solver::ParsePosition(c.text);
        if (c.error.empty()) { // the same cards, somewhere else
            EXPECT_TRUE(r.ok) << c.text << " -> " << r.error;
            continue;
        }
        EXPECT_FALSE(r.ok) << c.text;
        EXPECT_NE(r.error.find(c.error), std::string::npos) << c.text << " -> " << r.error;
        // Errors have to stay on one line, even though a position's text may span several.
        EXPECT_EQ(r.error.find('\n'), std::string::npos);
    }
    Position deep = SpadesLeftInTheWaste(-1);
    // Moves the hearts from the king down to the 7 into column 0; n only counts the seven cards.
    for (int n = 1; n <= 7; ++n) deep.columns[0].cards.Push(deep.foundations[1].Pop());
    deep.columns[0].faceDown = 7;
    EXPECT_EQ(solver::CheckPosition(deep), "column 0: more than 6 face-down cards");
    // Now only the last two cards, the 8 and 7 of hearts, are face up, and one suit cannot be
    // stacked there.
    deep.columns[0].faceDown = 5;
    EXPECT_NE(solver::CheckPosition(deep).find("cannot lie face up"), std::string::npos);
}

TEST(PositionSolve, RefusesAPositionItCannotTake) {
    Position bad = SpadesLeftInTheWaste(-1);
    // Without the king of spades there are only 51 cards.
    bad.waste.Pop();
    const solver::SolveResult r = solver::Solve(bad, solver::SolveOptions{});
    // An invalid position is not called lost: the verdict stays Undecided, and only the stop
    // reason tells it from a search that ran out of nodes.
    EXPECT_EQ(r.verdict, solver::Verdict::Undecided);
    EXPECT_EQ(r.stop, solver::Stop::Invalid);
}

// A dealt table as a position is the deal: same search, same line, both key widths.
TEST(PositionSolve, ADealtTableSolvesAsItsDeal) {
    for (int draw : {1, 3}) {
        for (uint64_t seed = 1; seed <= 12; ++seed) {
            const solver::Deal deal = tools::SeededDeal(seed);
            solver::SolveOptions options;
            options.draw = draw;
            // Every third seed gets a limit of three passes. Unlimited is 0 in the options but -1
            // in a position, hence the different values in the two calls.
            options.maxPasses = seed % 3 == 0 ? 3 : 0;
            options.maxNodes = 200000;
            const solver::SolveResult a = solver::Solve(deal, options);
            const solver::PositionParse parsed =
                solver::ParsePosition(solver::FormatPosition(solver::PositionFromDeal(deal, draw, seed % 3 == 0 ? 3 : -1)));
            ASSERT_TRUE(parsed.ok) << parsed.error;
            const solver::SolveResult b = solver::Solve(parsed.position, options);
            EXPECT_EQ(a.verdict, b.verdict) << seed;
            // Equal node counts show that both searches took the same course, not just that they
            // agree on the result.
            EXPECT_EQ(a.nodes, b.nodes) << seed;
            EXPECT_EQ(a.moves, b.moves) << seed;
            options.wideKeys = true;
            const solver::SolveResult w = solver::Solve(parsed.position, options);
            // Wide keys are compared only where the first search finished; a verdict cut short by
            // the node budget says nothing firm about the deal.
            if (a.stop == solver::Stop::None) {
                EXPECT_EQ(w.verdict, a.verdict) << seed;
            }
        }
    }
}

// Random legal play into seeded deals, in both draw modes and with pass limits;
// the moves go to the reference game too, which must accept each of them.
struct Walk {
    Position position;
    bool over = false; // the game declared the game lost on the way
};

// Plays up to the given number of random legal moves on a position and the reference game side by
// side, comparing the two after each move. It stops early when no move is legal or the reference
// game declares the game lost.
Walk RandomPlay(uint64_t seed, int draw, int passes, int moves) {
    // The draw mode is part of the seed, so both modes get their own sequence, and a failing walk
    // can be repeated from its seed.
    std::mt19937_64 rng(seed * 7919 + static_cast<uint64_t>(draw));
    Walk w;
    w.position = solver::PositionFromDeal(tools::SeededDeal(seed), draw, passes);
    // The reference game takes 0 for unlimited passes, where the position has -1.
    reference::Game game(tools::SeededDeal(seed), draw, passes > 0 ? passes : 0);
    std::vector<solver::SolutionMove> legal;
    for (int i = 0; i < moves; ++i) {
        solver::LegalMoves(w.position, legal);
        if (legal.empty()) break;
        const solver::SolutionMove m = legal[rng() % legal.size()];
        EXPECT_EQ(solver::ApplyMove(w.position, m), "");
        const std::string refused = game.Apply(m);
        // This one refusal is an expected end, not an error, and is recognised by its exact
        // wording. The move has already been applied to the position by then, so the two no longer
        // match and callers must leave out a walk marked over.
        if (refused == "the last draw leaves no move the game's search sees") {
            w.over = true;
            break;
        }
        EXPECT_EQ(refused, "") << "seed " << seed << " move " << i << " " << m.Text();
        EXPECT_EQ(game.ToPosition(), w.position) << "seed " << seed << " move " << i;
    }
    return w;
}

TEST(PositionSolve, WinningLinesFromRandomPlayWinOnTheReferenceGame) {
    struct Mode {
        int draw, passes;
    };
    const Mode modes[] = {{1, -1}, {1, 1}, {3, -1}, {3, 3}, {3, 2}};
    int won = 0, lost = 0, open = 0, lostOnLastPass = 0;
    for (const Mode& mode : modes) {
        for (uint64_t seed = 1; seed <= 40; ++seed) {
            // The length varies with the seed and is never above 60: seed 1 gives 10 + 13 = 23
            // moves, seed 4 gives 10 + 52 % 51 = 11.
            const Walk w = RandomPlay(seed, mode.draw, mode.passes, 10 + static_cast<int>(seed * 13 % 51));
            if (w.over) continue;
            const Position& p = w.position;
            ASSERT_EQ(solver::CheckPosition(p), "");
            solver::SolveOptions options;
            options.wideKeys = true;
            options.maxNodes = 300000;
            const solver::SolveResult r = solver::Solve(p, options);
            const std::string where = "seed " + std::to_string(seed) + "\n" + solver::FormatPosition(p);
            if (r.verdict == solver::Verdict::Winnable) {
                ++won;
                // The line is checked twice, by the solver's own rules and then by the reference
                // game, so an error in the solver's rules cannot confirm itself.
                EXPECT_EQ(solver::PlayLine(p, r.moves), "") << where;
                reference::Game game(p);
                for (const solver::SolutionMove& m : r.moves) {
                    const std::string refused = game.Apply(m);
                    ASSERT_EQ(refused, "") << m.Text() << "\n" << where;
                }
                EXPECT_EQ(game.FoundationCards(), 52) << where;
            } else if (r.verdict == solver::Verdict::Unwinnable) {
                ++lost;
                // The same verdict without the chained-move reduction and on
                // narrow keys, where those finish within the budget.
                options.chainMoves = false;
                // Still on wide keys, so only the reduction differs from the first search. Without
                // it the search may run out of nodes, and then it has no say.
                const solver::SolveResult plain = solver::Solve(p, options);
                if (plain.stop == solver::Stop::None) {
                    EXPECT_EQ(plain.verdict, solver::Verdict::Unwinnable) << where;
                }
                // The reduction is switched on again, so that the next search differs from the
                // first in key width alone.
                options.chainMoves = true;
                options.wideKeys = false;
                EXPECT_EQ(solver::Solve(p, options).verdict, solver::Verdict::Unwinnable) << where;
            } else {
                ++open;
            }
            // Fewer passes never win more: on the last pass (no recycle left)
            // a lost position stays lost, and some winnable ones are lost.
            if (mode.passes == -1 && r.stop == solver::Stop::None) {
                Position last = p;
                last.passes = 1;
                // The lost branch above may have changed both options; they are set back so that
                // this search runs like the first.
                options.wideKeys = true;
                options.chainMoves = true;
                const solver::SolveResult q = solver::Solve(last, options);
                if (r.verdict == solver::Verdict::Unwinnable) {
                    EXPECT_EQ(q.verdict, solver::Verdict::Unwinnable) << where;
                }
                // The same rule from the other side: a win on the last pass must also be a win
                // with unlimited passes. An undecided result triggers neither check.
                if (q.verdict == solver::Verdict::Winnable) {
                    EXPECT_EQ(r.verdict, solver::Verdict::Winnable) << where;
                    EXPECT_EQ(solver::PlayLine(last, q.moves), "") << where;
                }
                lostOnLastPass += r.verdict == solver::Verdict::Winnable && q.verdict == solver::Verdict::Unwinnable;
            }
        }
    }
    // At least one position must really need a recycle; otherwise the pass limit could have no
    // effect and the checks above would still hold.
    EXPECT_GT(lostOnLastPass, 0);
    // Random play loses many games: both verdicts must be well represented.
    EXPECT_GT(won, 40);
    // Of at most 5 * 40 = 200 walks, enough must end in each verdict, or the checks inside those
    // branches would hardly run.
    EXPECT_GT(lost, 20);
    std::printf("positions: %d winnable, %d lost, %d open; %d winnable only with a recycle left\n", won, lost, open,
                lostOnLastPass);
}

} // namespace
