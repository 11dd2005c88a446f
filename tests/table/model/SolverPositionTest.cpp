// The table model as the solver takes it, on positions reached by seeded random play,
// and the solver's lines played back on the model by the game's rules.
#include <gtest/gtest.h>

#include <random>

#include "SeededDeal.h"
#include "TableText.h"
#include "analysis/Analysis.h"
#include "solver/Rules.h"
#include "table/model/MoveSearch.h"
#include "table/model/SolverPosition.h"

namespace tablemodeltest {
namespace {

using table::DrawMode;

// Builds the model by the game's own route, a record that is then dealt, so the tests also cover
// Deal(). A card id counts thirteen cards to a suit: id 27 gives suit 27 / 13 = 2 and number 27 %
// 13 + 1 = 2, the two of clubs.
table::TableModel DealtModel(const solver::Deal& deal) {
    std::vector<PokerCardsForRestart> record;
    for (uint8_t id : deal.cards) record.emplace_back(static_cast<Suit>(id / 13), static_cast<int32_t>(id % 13 + 1));
    table::TableModel t = table::TableModel::FromRecord(record);
    t.Deal();
    return t;
}

// One game to play. The seed picks the deal and also starts the random choice of moves, so a game
// that fails can be replayed from its seed alone.
struct Game {
    uint64_t seed;
    DrawMode draw;
    int passes;  // as a new deal sets them: Vegas limits them
};

// Odd seeds draw one and even seeds three, while every third seed plays Vegas. As 2 and 3 share no
// factor, both draw modes meet both pass rules: seed 3 is draw one in Vegas, seed 6 draw three in
// Vegas.
std::vector<Game> Games() {
    std::vector<Game> out;
    for (uint64_t seed = 1; seed <= 24; ++seed) {
        const DrawMode draw = seed % 2 ? DrawMode::One : DrawMode::Three;
        const bool vegas = seed % 3 == 0;
        out.push_back({seed, draw, table::StartPasses(static_cast<int32_t>(draw), vegas ? 3 : 2)});
    }
    return out;
}

// Random play on the model and on the solver's own rules side by side: each legal
// move of the solver is one the game makes, to the same table, and the position read
// back from the model is the solver's. Taking the journal back retraces the positions.
TEST(SolverPosition, FollowsSeededRandomPlayInBothDrawModesAndUnderPassLimits) {
    for (const Game& g : Games()) {
        SCOPED_TRACE("seed " + std::to_string(g.seed) + " draw " + std::to_string(static_cast<int>(g.draw)) + " passes " +
                     std::to_string(g.passes));
        const solver::Deal deal = tools::SeededDeal(g.seed);
        table::TableModel model = DealtModel(deal);
        int passes = g.passes;
        table::TablePosition read = table::PositionOf(model, g.draw, passes);
        ASSERT_TRUE(read.ok) << read.error;
        solver::Position expected = solver::PositionFromDeal(deal, static_cast<int>(g.draw), g.passes);
        // Both sides must agree before the first move, so that a later difference can only come
        // from a move.
        ASSERT_EQ(read.position, expected) << solver::FormatPosition(read.position, "; ") << "\n"
                                           << solver::FormatPosition(expected, "; ");

        // The raw generator output is reduced with % below. The standard fixes that output, but
        // not how a distribution object uses it, so a seed picks the same moves with every
        // library.
        std::mt19937_64 rng(g.seed);
        // Holds the starting position first, so seen[k] is the position after k moves and seen[k -
        // 1] the one that taking back journal[k - 1] must restore.
        std::vector<solver::Position> seen{expected};
        std::vector<StepAction> journal;
        std::vector<solver::SolutionMove> legal;
        for (int i = 0; i < 150; ++i) {
            solver::LegalMoves(expected, legal);
            // Must come before the pick below, where an empty list would mean a remainder by zero.
            if (legal.empty()) break;
            const solver::SolutionMove move = legal[rng() % legal.size()];
            std::string why;
            // The step is worked out while the model still shows the table before the move. Asked
            // for after MakeMove, it would describe a different table.
            const auto step = table::StepOfMove(model, g.draw, passes, move, &why);
            ASSERT_TRUE(step) << move.Text() << ": " << why;
            // Nothing else in this loop touches passes, so MakeMove has to keep the count right
            // through a recycle for the comparison below to hold.
            ASSERT_EQ(table::MakeMove(model, g.draw, passes, move), "") << move.Text();
            ASSERT_EQ(solver::ApplyMove(expected, move), "");
            journal.push_back(*step);
            read = table::PositionOf(model, g.draw, passes);
            ASSERT_TRUE(read.ok) << move.Text() << ": " << read.error;
            ASSERT_EQ(read.position, expected) << "after " << move.Text() << "\n"
                                               << solver::FormatPosition(read.position, "; ") << "\n"
                                               << solver::FormatPosition(expected, "; ");
            // The way back as well: a table rebuilt from the position equals the model, so the
            // position loses nothing the model holds. This is table::TableOf, not the text helper
            // of the same name.
            ASSERT_EQ(table::TableOf(read.position), model);
            seen.push_back(expected);
        }
        // Back along the journal, as undo goes (a recycle taken back in Vegas gives its pass back).
        for (size_t k = journal.size(); k > 0; --k) {
            ASSERT_TRUE(model.TakeBack(journal[k - 1], g.draw));
            // The pass count lives outside the model, so TakeBack cannot restore it and it is
            // corrected here, before the position is read again.
            if (journal[k - 1].IsResetWashedList) passes = table::PassesAfterRecycleUndo(passes, table::ScoreMode::Vegas);
            read = table::PositionOf(model, g.draw, passes);
            ASSERT_TRUE(read.ok) << read.error;
            ASSERT_EQ(read.position, seen[k - 1]) << "step " << k << " taken back";
        }
    }
}

// Every line the analysis calls winning plays on the model to a win; a line the game
// would not play is refused with the move that fails.
TEST(SolverPosition, EveryWinningLinePlaysToAWinOnTheModel) {
    // Count the verdicts, so that the test cannot pass without having checked winning lines.
    int winnable = 0, lost = 0;
    for (const Game& g : Games()) {
        // Moves on to seeds 101 to 124, so these deals are not those of the test above.
        const solver::Deal deal = tools::SeededDeal(g.seed + 100);
        table::TableModel model = DealtModel(deal);
        int passes = g.passes;
        std::mt19937_64 rng(g.seed * 7919);
        // The remainder is 0 to 50, so 10 to 60 moves are played and the analysis starts from
        // tables at different depths.
        const int moves = 10 + static_cast<int>(rng() % 51);
        std::vector<solver::SolutionMove> legal;
        for (int i = 0; i < moves; ++i) {
            const table::TablePosition p = table::PositionOf(model, g.draw, passes);
            solver::LegalMoves(p.position, legal);
            if (legal.empty()) break;
            ASSERT_EQ(table::MakeMove(model, g.draw, passes, legal[rng() % legal.size()]), "");
        }
        const table::TablePosition p = table::PositionOf(model, g.draw, passes);
        ASSERT_TRUE(p.ok) << p.error;
        analysis::Budget budget;
        budget.seconds = 2;
        // The search is capped at two seconds a game. LineWinsOnTable is handed in so that the
        // analysis can test its lines against the game's rules. A game that ends with neither
        // verdict below is not counted.
        const analysis::Analysis a = analysis::Analyse(p.position, budget, table::LineWinsOnTable);
        if (a.outlook == analysis::Outlook::Winnable) {
            ++winnable;
            EXPECT_EQ(table::PlayLineOnTable(model, g.draw, passes, a.line), "");
            // Cut short, the same line is no win.
            std::vector<solver::SolutionMove> shorter(a.line.begin(), a.line.end() - 1);
            // Starts from the same model and passes as the full line, so it means something only
            // while PlayLineOnTable leaves both as they were.
            EXPECT_NE(table::PlayLineOnTable(model, g.draw, passes, shorter), "");
        } else if (a.outlook == analysis::Outlook::Lost) {
            ++lost;
        }
    }
    EXPECT_GT(winnable, 4);
    EXPECT_GT(lost, 0);

    // A small table on which each refusal has one cause: 8H is the only face-up card of column 0,
    // QS tops the waste, and column 3 is empty.
    const table::TableModel t = TableOf("s=2C w=KH,QS c0=#9S,8H c1=9C f0=AD");
    // Returns the reason, so that each check below can compare the whole message. A move is
    // written as kind, source, target and card count, with -2 for the stock, -1 for the waste and
    // 0 upwards for the columns.
    auto refused = [&](solver::SolutionMove move, int passes = -1) {
        std::string why;
        EXPECT_FALSE(table::StepOfMove(t, DrawMode::One, passes, move, &why)) << move.Text();
        return why;
    };
    using solver::MoveKind;
    EXPECT_EQ(refused({MoveKind::Draw, -2, -1, 3}), "the stock turns 1 cards, not 3");
    EXPECT_EQ(refused({MoveKind::Recycle, -2, -2, 0}), "recycle while the stock holds cards");
    EXPECT_EQ(refused({MoveKind::Move, -1, 1, 1}), "column 1 does not take the cards");
    // Column 0 holds two cards, but 9S is face down, so only 8H can be lifted.
    EXPECT_EQ(refused({MoveKind::Move, 0, 1, 2}), "the game would move 1 cards, not 2");
    EXPECT_EQ(refused({MoveKind::Move, 3, 1, 1}), "nothing to pick up on column 3");
    EXPECT_EQ(refused({MoveKind::Move, -2, 1, 1}), "no such move s>c1");
    const auto step = table::StepOfMove(t, DrawMode::One, -1, {MoveKind::Move, 0, 1, 1});
    ASSERT_TRUE(step);
    // The legal counterpart of the refused move: 8H alone goes onto 9C and bares the face-down 9S.
    // The text form of the step is pinned exactly.
    EXPECT_EQ(step->ToString(), "0_1_1_True_False");
    // The stock is empty and the waste is not, so only the pass count stands in the way of a
    // recycle. A count of 1 means the current pass is the last.
    const table::TableModel spent = TableOf("w=KH,QS");
    std::string why;
    EXPECT_FALSE(table::StepOfMove(spent, DrawMode::One, 1, {MoveKind::Recycle, -2, -2, 0}, &why));
    EXPECT_EQ(why, "no pass left");
}

// A table the solver cannot take (a model fault) is refused with one line saying why.
TEST(SolverPosition, RefusesATableThatIsNoGamePosition) {
    const solver::Deal deal = tools::SeededDeal(5);
    const table::TableModel dealt = DealtModel(deal);
    // Each case names a fault, a function that puts it into a sound table, and part of the message
    // expected. The lambdas capture nothing, which lets them convert to plain function pointers.
    const struct {
        const char* what;
        void (*spoil)(table::TableModel&, int&);
        const char* error;
    } cases[] = {
        {"a face-up card under a face-down one",
         [](table::TableModel& t, int&) { t.columns[3][1].faceUp = true; }, "column 3 holds"},
        {"a card lost", [](table::TableModel& t, int&) { t.stock.pop_back(); }, "is missing"},
        {"a card twice", [](table::TableModel& t, int&) { t.stock[0] = t.stock[1]; }, "is there 2 times"},
        {"a face-up card in the stock", [](table::TableModel& t, int&) { t.stock[4].faceUp = true; }, "the stock holds"},
        {"a card that is none", [](table::TableModel& t, int&) { t.waste.push_back({Suit::Heart, 14, true}); },
         "the waste holds a card that is none"},
        {"passes the game never has", [](table::TableModel&, int& passes) { passes = 0; }, "passes must be"},
        {"more than 24 cards in stock and waste",
         [](table::TableModel& t, int&) {
             // Moves a card instead of adding one, so all 52 are still there once and only the
             // count is wrong: 24 in the stock and 1 in the waste make 25. The copy has to come
             // before pop_back removes the card.
             t.waste.push_back(t.columns[6].back());
             t.waste.back().faceUp = true;
             t.columns[6].pop_back();
         },
         "more than 24"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case, so that one fault never hides behind another.
        table::TableModel t = dealt;
        int passes = -1;
        c.spoil(t, passes);
        const table::TablePosition p = table::PositionOf(t, DrawMode::One, passes);
        EXPECT_FALSE(p.ok);
        EXPECT_NE(p.error.find(c.error), std::string::npos) << p.error;
    }
}

} // namespace
} // namespace tablemodeltest
