#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <thread>
#include <type_traits>
#include <vector>

#include "ReferenceGame.h"
#include "SeededDeal.h"
#include "solver/Card.h"
#include "solver/Deadlock.h"
#include "solver/Solver.h"
#include "solver/VisitedSet.h"

namespace {

using solver::MakeCard;
using solver::Verdict;

// A deal from the table it should produce: columns bottom first, and the stock
// in drawing order.
solver::Deal DealFrom(const std::vector<std::vector<int>>& columns, const std::vector<int>& stock) {
    solver::Deal deal;
    int next = 51;
    for (int row = 0; row < 7; ++row)
        for (int c = row; c < 7; ++c) deal.cards[next--] = static_cast<uint8_t>(columns[c][row]);
    for (int i = 0; i < 24; ++i) deal.cards[23 - i] = static_cast<uint8_t>(stock[i]);
    return deal;
}

// Every card sorted so that it all goes up without a single choice.
solver::Deal SortedDeal() {
    auto run = [](int suit, int high, int low) {
        std::vector<int> v;
        for (int n = high; n >= low; --n) v.push_back(MakeCard(suit, n));
        return v;
    };
    std::vector<int> stock;
    for (int n = 1; n <= 6; ++n)
        for (int s = 0; s < 4; ++s) stock.push_back(MakeCard(s, n));
    return DealFrom({run(1, 7, 7), run(2, 8, 7), run(3, 9, 7), run(3, 13, 10), run(2, 13, 9), run(1, 13, 8), run(0, 13, 7)},
                    stock);
}

// Nothing can ever move: the column tops are the four Kings and three Jacks,
// every Queen, ten and Ace lies face down, so no talon card fits anywhere.
solver::Deal BlockedDeal() {
    std::vector<std::vector<int>> columns(7);
    const int tops[7] = {MakeCard(0, 13), MakeCard(1, 13), MakeCard(2, 13), MakeCard(3, 13),
                         MakeCard(0, 11), MakeCard(2, 11), MakeCard(1, 11)};
    std::vector<int> hidden, rest;
    for (int card = 0; card < 52; ++card) {
        const int n = solver::NumberOf(card);
        bool isTop = false;
        for (int t : tops) isTop |= t == card;
        if (isTop) continue;
        (n == 1 || n == 12 || n == 10 ? hidden : rest).push_back(card);
    }
    while (hidden.size() < 21) {
        hidden.push_back(rest.back());
        rest.pop_back();
    }
    size_t h = 0;
    for (int c = 0; c < 7; ++c) {
        for (int r = 0; r < c; ++r) columns[c].push_back(hidden[h++]);
        columns[c].push_back(tops[c]);
    }
    return DealFrom(columns, rest);
}

// The foundation a card should be sent to: the one its suit holds, else the
// leftmost empty one.
int ExpectedSlot(const reference::Game& game, const reference::Card& card) {
    for (int f = 0; f < 4; ++f) {
        const reference::Card* top = game.Top(7 + f);
        if (top && top->suit == card.suit) return f;
    }
    for (int f = 0; f < 4; ++f)
        if (!game.Top(7 + f)) return f;
    return -1;
}

// Column 6 from `bottom` up, topped up to seven cards from `rest`, which deals
// columns 0..5 first and leaves the stock the remainder.
solver::Deal DealAround(std::vector<int> bottom, const std::vector<int>& rest) {
    std::vector<std::vector<int>> columns(7);
    size_t next = 0;
    for (int c = 0; c < 6; ++c)
        for (int r = 0; r <= c; ++r) columns[c].push_back(rest[next++]);
    while (bottom.size() < 7) bottom.push_back(rest[next++]);
    columns[6] = bottom;
    return DealFrom(columns, std::vector<int>(rest.begin() + static_cast<std::ptrdiff_t>(next), rest.end()));
}

// Every card not in `used`, in order.
std::vector<int> CardsBut(const std::vector<int>& used) {
    std::vector<int> rest;
    for (int card = 0; card < 52; ++card)
        if (std::find(used.begin(), used.end(), card) == used.end()) rest.push_back(card);
    return rest;
}

// The six of hearts lies on the five of hearts with both black sevens under
// them: it can only leave upwards, and only after the five.
solver::Deal SelfBlockedDeal() {
    const std::vector<int> column6 = {MakeCard(0, 7), MakeCard(2, 7), MakeCard(1, 5), MakeCard(1, 6),
                                      MakeCard(0, 1), MakeCard(1, 1), MakeCard(2, 1)};
    return DealAround(column6, CardsBut(column6));
}

// The six of hearts lies face down on the ace of hearts and both red eights.
// Its parents are the black sevens: the seven of spades lies under it and the
// seven of clubs, in the talon, can only come out onto a red eight. So the six
// can only leave upwards, after the ace under it: lost. With the seven of clubs
// above the six instead, the six may leave onto it.
solver::Deal OrderBlockedDeal(bool clubSevenInTalon) {
    std::vector<int> column6 = {MakeCard(1, 1), MakeCard(0, 7), MakeCard(1, 8), MakeCard(3, 8), MakeCard(1, 6)};
    std::vector<int> used = column6;
    used.push_back(MakeCard(2, 7));
    if (!clubSevenInTalon) column6.push_back(MakeCard(2, 7));
    std::vector<int> rest = CardsBut(used);
    std::reverse(rest.begin(), rest.end()); // Kings and Queens on the columns
    if (clubSevenInTalon) rest.push_back(MakeCard(2, 7));
    return DealAround(column6, rest);
}

// Replays a solution on the reference model; "" when it wins. Every table on
// the way can still be won, so the order test must not call any of them lost.
std::string Replay(const solver::Deal& deal, int draw, const std::vector<solver::SolutionMove>& moves, int passes = 0) {
    reference::Game game(deal, draw, passes);
    for (size_t i = 0; i < moves.size(); ++i) {
        solver::TableColumn columns[7];
        uint8_t found[4];
        game.Layout(columns, found);
        if (solver::OrderDeadlocked(columns, found)) return "before step " + std::to_string(i) + ": called lost";
        const solver::SolutionMove& m = moves[i];
        if (m.kind == solver::MoveKind::Move && m.to >= 7) {
            const reference::Card* card = game.Top(m.from);
            if (card && ExpectedSlot(game, *card) != m.to - 7)
                return "step " + std::to_string(i) + " " + m.Text() + ": not the foundation the card should take";
        }
        const std::string why = game.Apply(moves[i]);
        if (!why.empty()) return "step " + std::to_string(i) + " " + moves[i].Text() + ": " + why;
    }
    if (game.FoundationCards() != 52) return std::to_string(game.FoundationCards()) + " cards up at the end";
    return "";
}

solver::SolveOptions Options(int draw, uint64_t nodes = 200000) {
    solver::SolveOptions o;
    o.draw = draw;
    o.maxNodes = nodes;
    return o;
}

TEST(Solver, HandMadeDealsInBothModes) {
    for (int draw : {1, 3}) {
        const solver::SolveResult sorted = solver::Solve(SortedDeal(), Options(draw));
        ASSERT_EQ(sorted.verdict, Verdict::Winnable) << draw;
        EXPECT_EQ(Replay(SortedDeal(), draw, sorted.moves), "") << draw;

        const solver::SolveResult blocked = solver::Solve(BlockedDeal(), Options(draw));
        EXPECT_EQ(blocked.verdict, Verdict::Unwinnable) << draw;
        EXPECT_TRUE(blocked.moves.empty());
        EXPECT_LT(blocked.nodes, 100u);
    }
}

TEST(Solver, ACardBlockingItsOwnSuitLosesAtOnce) {
    for (int draw : {1, 3}) {
        const solver::SolveResult r = solver::Solve(SelfBlockedDeal(), Options(draw));
        EXPECT_EQ(r.verdict, Verdict::Unwinnable) << draw;
        EXPECT_EQ(r.nodes, 0u) << draw;
    }
}

TEST(Solver, ACardWhoseParentsAreOutOfReachLosesAtOnce) {
    for (int draw : {1, 3}) {
        const solver::SolveResult lost = solver::Solve(OrderBlockedDeal(true), Options(draw));
        EXPECT_EQ(lost.verdict, Verdict::Unwinnable) << draw;
        EXPECT_EQ(lost.nodes, 0u) << draw;
        EXPECT_GT(solver::Solve(OrderBlockedDeal(false), Options(draw)).nodes, 0u) << draw;
    }
}

// Tables met during play: each column bottom first with its face-down count,
// nothing up yet, every card not on them in the talon.
struct MidGame {
    const char* what;
    std::vector<std::pair<std::vector<int>, int>> columns;
    bool lost;
};

TEST(OrderDeadlocked, CardsHigherInARun) {
    const int S = 0, H = 1, C = 2, D = 3;
    auto card = [](int suit, int n) { return MakeCard(suit, n); };
    const MidGame tables[] = {
        // The eight of spades can leave only upwards (both red nines under it),
        // and the seven of hearts on it only upwards too: its other parent, the
        // eight of clubs, can only come onto a red nine. The five of hearts under
        // them must go up first.
        {"run held by its own column",
         {{{card(H, 9), card(D, 9), card(H, 5), card(S, 8), card(H, 7)}, 3}},
         true},
        // The nine of hearts lies on both black tens, so the run on it stays; the
        // six of hearts under the nine of spades comes free only after the run's
        // eight of spades goes up, which needs the seven of hearts up first.
        {"run on a base that cannot move",
         {{{card(S, 10), card(C, 10), card(C, 8), card(D, 9), card(C, 4), card(H, 9), card(S, 8), card(H, 7)}, 5},
          {{card(H, 10), card(D, 10), card(H, 6), card(S, 9)}, 3}},
         true},
        // The same with the black tens in the talon: the run can move onto one,
        // away from the nine of diamonds and the eight of clubs under it.
        {"run on a base that can move",
         {{{card(C, 8), card(D, 9), card(C, 4), card(H, 9), card(S, 8), card(H, 7)}, 3},
          {{card(H, 10), card(D, 10), card(H, 6), card(S, 9)}, 3}},
         false},
        // The eight of clubs lies face down on the nine of hearts. Its twin, the
        // eight of spades, lies on it and cannot go up before the five of spades
        // under the club does, so the spade must take the nine of diamonds first
        // and keeps it: the club can only go up, after the seven under it.
        {"twin holding the only parent",
         {{{card(C, 7), card(H, 9), card(S, 5), card(C, 8), card(S, 8), card(D, 7)}, 4}},
         true},
        // With the five of hearts there instead, the spade may go up first.
        {"twin free to go up",
         {{{card(C, 7), card(H, 9), card(H, 5), card(C, 8), card(S, 8), card(D, 7)}, 4}},
         false},
        // The eight of spades lies on the nine of diamonds already and stays
        // there: its other place, the nine of hearts, is under the club.
        {"twin lying on the only parent",
         {{{card(H, 9), card(C, 7), card(S, 5), card(C, 8)}, 3}, {{card(D, 9), card(S, 8)}, 1}},
         true},
        {"twin lying elsewhere",
         {{{card(H, 9), card(C, 7), card(S, 5), card(C, 8)}, 3}, {{card(D, 10), card(S, 8)}, 1}},
         false},
    };
    for (const MidGame& t : tables) {
        solver::TableColumn columns[7] = {};
        for (size_t i = 0; i < t.columns.size(); ++i) {
            const auto& [cards, down] = t.columns[i];
            for (int c : cards) columns[i].card[columns[i].size++] = static_cast<uint8_t>(c);
            columns[i].down = static_cast<uint8_t>(down);
        }
        const uint8_t found[4] = {};
        EXPECT_EQ(solver::OrderDeadlocked(columns, found), t.lost) << t.what;
    }
}

// The move-chaining reduction must never turn a won deal into a lost one.
TEST(Solver, ChainingKeepsVerdicts) {
    for (int draw : {1, 3}) {
        for (uint64_t seed = 300; seed < 340; ++seed) {
            const solver::Deal deal = tools::SeededDeal(seed);
            solver::SolveOptions o = Options(draw, 30000);
            const solver::SolveResult chained = solver::Solve(deal, o);
            o.chainMoves = false;
            const solver::SolveResult plain = solver::Solve(deal, o);
            if (chained.verdict != Verdict::Undecided && plain.verdict != Verdict::Undecided) {
                EXPECT_EQ(chained.verdict, plain.verdict) << "seed " << seed << " draw " << draw;
            }
        }
    }
}

TEST(SolutionMove, TextForms) {
    EXPECT_EQ((solver::SolutionMove{solver::MoveKind::Draw, -2, -1, 3}.Text()), "draw");
    EXPECT_EQ((solver::SolutionMove{solver::MoveKind::Move, -1, 3, 1}.Text()), "w>c3");
    EXPECT_EQ((solver::SolutionMove{solver::MoveKind::Move, 2, 8, 1}.Text()), "c2>f1");
    EXPECT_EQ((solver::SolutionMove{solver::MoveKind::Move, 1, 4, 3}.Text()), "c1:3>c4");
    EXPECT_EQ((solver::SolutionMove{solver::MoveKind::Move, 8, 2, 1}.Text()), "f1>c2");
    EXPECT_EQ((solver::SolutionMove{solver::MoveKind::Recycle, -2, -2, 0}.Text()), "recycle");
}

// In these deals the winning line moves a pile from one twin card onto the other
// so that the uncovered twin can go up. The key does not tell the two piles
// apart, so that position must not count as seen with the pile where it was.
TEST(Solver, PileMovedOntoTheTwinLetsTheUncoveredCardGoUp) {
    for (uint64_t seed : {659u, 1098u, 1990u}) {
        for (int draw : {1, 3}) {
            const solver::Deal deal = tools::SeededDeal(seed);
            const solver::SolveResult r = solver::Solve(deal, Options(draw));
            ASSERT_EQ(r.verdict, Verdict::Winnable) << "seed " << seed << " draw " << draw;
            EXPECT_EQ(Replay(deal, draw, r.moves), "") << "seed " << seed << " draw " << draw;
        }
    }
}

// This deal is lost with draw three; most of its positions differ only in which
// of two twin cards holds which pile of low cards. Counted as one, the proof
// takes under a million positions (tens of millions otherwise).
TEST(Solver, PilesSwappedBetweenTwinsAreOnePosition) {
    const solver::SolveResult r = solver::Solve(tools::SeededDeal(93), Options(3, 1000000));
    EXPECT_EQ(r.verdict, Verdict::Unwinnable);
}

// Every solution found for a run of seeds replays in the reference model.
TEST(Solver, SolutionsReplayUnderTheGamesRules) {
    for (int draw : {1, 3}) {
        int winnable = 0;
        for (uint64_t seed = 1; seed <= 60; ++seed) {
            const solver::Deal deal = tools::SeededDeal(seed);
            const solver::SolveResult r = solver::Solve(deal, Options(draw, 40000));
            if (r.verdict != Verdict::Winnable) continue;
            ++winnable;
            EXPECT_EQ(Replay(deal, draw, r.moves), "") << "seed " << seed << " draw " << draw;
        }
        EXPECT_GE(winnable, 30) << draw;
    }
}

// Seeds found winnable within the limits: a single pass with draw one, three
// passes with draw three (the game's Vegas limits).
TEST(Solver, PassLimitIsKept) {
    const struct {
        int draw, passes;
        std::vector<uint64_t> seeds;
    } cases[] = {{1, 1, {19, 145, 155}}, {3, 3, {18, 44, 52, 64, 80, 126}}};
    for (const auto& c : cases) {
        for (uint64_t seed : c.seeds) {
            const solver::Deal deal = tools::SeededDeal(seed);
            solver::SolveOptions o = Options(c.draw, 20000);
            o.maxPasses = c.passes;
            const solver::SolveResult r = solver::Solve(deal, o);
            ASSERT_EQ(r.verdict, Verdict::Winnable) << "seed " << seed << " draw " << c.draw;
            EXPECT_EQ(Replay(deal, c.draw, r.moves, c.passes), "") << "seed " << seed << " draw " << c.draw;
            const auto recycles = std::count_if(r.moves.begin(), r.moves.end(),
                                                [](const solver::SolutionMove& m) { return m.kind == solver::MoveKind::Recycle; });
            EXPECT_LT(recycles, c.passes) << "seed " << seed;
        }
    }
}

TEST(Solver, BudgetsEndTheSearchUndecided) {
    // Found by trying seeds: this one needs over a hundred million nodes.
    const solver::Deal deal = tools::SeededDeal(71);
    solver::SolveResult r = solver::Solve(deal, Options(1, 5000));
    EXPECT_EQ(r.verdict, Verdict::Undecided);
    EXPECT_EQ(r.stop, solver::Stop::Nodes);
    EXPECT_EQ(r.nodes, 5000u);

    solver::SolveOptions o = Options(1, 0);
    o.maxSeconds = 0.05;
    r = solver::Solve(deal, o);
    EXPECT_EQ(r.verdict, Verdict::Undecided);
    EXPECT_EQ(r.stop, solver::Stop::Time);

    o.maxSeconds = 0;
    o.maxNodes = 0;
    o.maxMemoryBytes = 1 << 20;
    r = solver::Solve(deal, o);
    EXPECT_EQ(r.verdict, Verdict::Undecided);
    EXPECT_EQ(r.stop, solver::Stop::Memory);
    EXPECT_LE(r.peakMemoryBytes, size_t{1} << 21);
}

// Draw three: the draw-one helper wins this one at once and leaves its share of
// the memory to the main search, which needs more than it can ever get.
TEST(Solver, DrawThreeGetsTheHelpersMemoryBack) {
    solver::SolveOptions o = Options(3, 0);
    o.maxMemoryBytes = size_t{12} << 20;
    const solver::SolveResult r = solver::Solve(tools::SeededDeal(664), o);
    EXPECT_EQ(r.verdict, Verdict::Undecided);
    EXPECT_EQ(r.stop, solver::Stop::Memory);
    EXPECT_GT(r.peakMemoryBytes, o.maxMemoryBytes / 6 * 5); // more than its first three quarters
    EXPECT_LE(r.peakMemoryBytes, o.maxMemoryBytes + (size_t{1} << 20));
}

// Draw three: the draw-one proof of this deal needs more than the helper's first
// quarter of the memory; once the helper has run long it may take what the main
// search leaves, and the two together still keep to the budget.
TEST(Solver, LongDrawOneHelperGrowsIntoUnusedMemory) {
    solver::SolveOptions o = Options(3, 0);
    o.maxMemoryBytes = size_t{16} << 20;
    const solver::SolveResult r = solver::Solve(tools::SeededDeal(71), o);
    EXPECT_EQ(r.verdict, Verdict::Unwinnable);
    EXPECT_GT(r.peakMemoryBytes, o.maxMemoryBytes / 2);
    EXPECT_LE(r.peakMemoryBytes, o.maxMemoryBytes + (size_t{1} << 20));
}

TEST(Solver, ThreadsGiveTheSameAnswers) {
    const int kDeals = 24;
    std::vector<solver::SolveResult> alone(kDeals), together(kDeals);
    for (int i = 0; i < kDeals; ++i) alone[i] = solver::Solve(tools::SeededDeal(100 + i), Options(1 + 2 * (i & 1), 20000));
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = t; i < kDeals; i += 4)
                together[i] = solver::Solve(tools::SeededDeal(100 + i), Options(1 + 2 * (i & 1), 20000));
        });
    for (auto& th : threads) th.join();
    for (int i = 0; i < kDeals; ++i) {
        EXPECT_EQ(alone[i].verdict, together[i].verdict) << i;
        EXPECT_EQ(alone[i].nodes, together[i].nodes) << i;
        EXPECT_EQ(alone[i].moves, together[i].moves) << i;
    }
}

// Worked in slices it is the same search: draw one to the position and the line; draw
// three, whose helper takes its turns in smaller rounds, to the verdict.
TEST(SolveRun, SlicesGiveTheAnswersOfOneCall) {
    for (uint64_t seed = 100; seed < 112; ++seed)
        for (int draw : {1, 3}) {
            const solver::Deal deal = tools::SeededDeal(seed);
            const solver::SolveResult whole = solver::Solve(deal, Options(draw, 20000));
            solver::SolveRun run(deal, Options(draw, 20000));
            int steps = 0;
            while (!run.Step(0.0002)) ++steps;
            ASSERT_TRUE(run.Done());
            const solver::SolveResult& sliced = run.Result();
            EXPECT_EQ(sliced.verdict, whole.verdict) << seed << " draw " << draw;
            EXPECT_EQ(sliced.stop, whole.stop) << seed << " draw " << draw;
            if (draw == 1) {
                EXPECT_EQ(sliced.nodes, whole.nodes) << seed;
                EXPECT_EQ(sliced.moves, whole.moves) << seed;
            }
            EXPECT_TRUE(run.Step(0.0002)); // done stays done
        }
    solver::Position broken = solver::PositionFromDeal(tools::SeededDeal(7), 1);
    broken.stock.Pop();
    solver::SolveRun refused(broken, Options(1));
    EXPECT_TRUE(refused.Done());
    EXPECT_EQ(refused.Result().stop, solver::Stop::Invalid);
}

// On a manual clock that moves only inside the slices, half a millisecond a round: each
// slice keeps to its time (a round that grows the table is a step longer), and the time
// budget counts the slices alone, not the second between two of them.
TEST(SolveRun, SlicesKeepToTheirTimeAndTheBudgetCountsOnlyThem) {
    constexpr double kRound = 0.0005, kSliceTime = 0.004;
    double now = 0;
    solver::SolveOptions o = Options(3, 0);
    o.maxSeconds = 0.1;
    o.wideKeys = true;
    o.clock = [&] { return now; };
    o.keepGoing = [&] {
        now += kRound / 2; // asked twice a round with draw three's helper
        return true;
    };
    solver::SolveRun run(tools::SeededDeal(71), o); // far more than 0.1 s of rounds
    int slices = 0, full = 0;
    while (true) {
        const double begin = now;
        const bool done = run.Step(kSliceTime);
        EXPECT_LE(now - begin, kSliceTime + kRound + 1e-9) << "slice " << slices;
        if (done) break;
        ++slices;
        if (now - begin >= kSliceTime - kRound - 1e-9) ++full;
        now += 1.0; // the rest of the frame, and a rest
    }
    EXPECT_EQ(run.Result().stop, solver::Stop::Time);
    EXPECT_NEAR(run.Result().seconds, o.maxSeconds, kSliceTime);
    EXPECT_NEAR(slices, 25, 2);
    EXPECT_GE(full, slices - 3);
}

// Tables are kept for reuse once let go of; a reused one must start empty, at
// every size it grows through (small ones from the heap, large ones mapped),
// also when a table of the other key width takes it over.
template <class First, class Second>
void TableComesBackEmpty() {
    auto key = [](uint64_t i, auto kind) {
        const uint64_t k = (i + 1) * 0x9E3779B97F4A7C15ull;
        if constexpr (std::is_same_v<decltype(kind), uint64_t>) return k;
        else return solver::WideKey{k, ~k};
    };
    constexpr uint64_t kKeys = 400000; // grows past 2 MB
    {
        solver::VisitedSet<First> first(size_t{64} << 20);
        for (uint64_t i = 0; i < kKeys; ++i)
            ASSERT_EQ(first.Add(key(i, First{})), solver::VisitedSet<First>::Insert::Added);
    }
    solver::VisitedSet<Second> second(size_t{64} << 20);
    for (uint64_t i = 0; i < kKeys; ++i) {
        ASSERT_FALSE(second.Contains(key(i, Second{}))) << i;
        ASSERT_EQ(second.Add(key(i, Second{})), solver::VisitedSet<Second>::Insert::Added) << i;
    }
    EXPECT_EQ(second.Count(), kKeys);
    for (uint64_t i = 0; i < kKeys; i += 2) second.Remove(key(i, Second{}));
    for (uint64_t i = 0; i < 1000; ++i) ASSERT_EQ(second.Contains(key(i, Second{})), i % 2 == 1) << i;
}

TEST(VisitedSet, ATableLetGoOfComesBackEmpty) {
    TableComesBackEmpty<uint64_t, uint64_t>();
    TableComesBackEmpty<solver::WideKey, solver::WideKey>();
    TableComesBackEmpty<uint64_t, solver::WideKey>();
}

// A search called off while its table grows leaves the table as it was, full:
// whether the call comes while the new table is faulted in or while the keys
// move over (asks 1..16 and 17..19 of this growth), or never.
TEST(VisitedSet, AGrowthCalledOffLeavesTheTableAsItWas) {
    using Set = solver::VisitedSet<solver::WideKey>;
    auto key = [](uint64_t i) { return solver::WideKey{(i + 1) * 0x9E3779B97F4A7C15ull, i}; };
    constexpr uint64_t kBefore = 196608; // a table of 262,144 slots grows at the next key
    for (int callOffAt : {1, 16, 17, 19, 40}) {
        int asks = -1; // not armed yet
        const std::function<bool()> keepGoing = [&] { return asks < 0 || --asks > 0; };
        Set set(size_t{64} << 20);
        set.SetKeepGoing(&keepGoing);
        for (uint64_t i = 0; i < kBefore; ++i) ASSERT_EQ(set.Add(key(i)), Set::Insert::Added);
        asks = callOffAt;
        const Set::Insert next = set.Add(key(kBefore));
        EXPECT_EQ(next, callOffAt <= 19 ? Set::Insert::Full : Set::Insert::Added) << callOffAt;
        EXPECT_EQ(set.Count(), kBefore + (next == Set::Insert::Added)) << callOffAt;
        for (uint64_t i = 0; i < kBefore; i += 97) ASSERT_TRUE(set.Contains(key(i))) << callOffAt << " " << i;
    }
}

// Wide keys that share their slot word but differ in the other are two entries.
// Grown a part at a time, as a search worked in slices grows it, the table keeps every
// key, and fills up at the budget where a growth at once would.
TEST(VisitedSet, AGrowthByPartsKeepsEveryKeyAndTheBudget) {
    using Set = solver::VisitedSet<solver::WideKey>;
    auto key = [](uint64_t i) {
        const uint64_t k = (i + 1) * 0x9E3779B97F4A7C15ull;
        return solver::WideKey{k, ~k};
    };
    auto fill = [&](Set& set, bool byParts, int& parts) {
        uint64_t n = 0;
        for (;; ++n) {
            while (byParts && set.GrowthDue(1)) {
                set.GrowSome(1000);
                ++parts;
            }
            if (set.Add(key(n)) == Set::Insert::Full) return n;
        }
    };
    int parts = 0, none = 0;
    Set byParts(size_t{4} << 20), atOnce(size_t{4} << 20);
    const uint64_t n = fill(byParts, true, parts);
    EXPECT_EQ(n, fill(atOnce, false, none));
    EXPECT_GT(parts, 100);
    EXPECT_LE(byParts.PeakBytes(), size_t{4} << 20);
    EXPECT_EQ(byParts.Count(), n);
    for (uint64_t i = 0; i < n; ++i) ASSERT_TRUE(byParts.Contains(key(i))) << i;
    EXPECT_FALSE(byParts.Contains(key(n)));
    EXPECT_FALSE(byParts.GrowthDue(1)); // full: no growth left to do
}

TEST(VisitedSet, WideKeysDifferingInTheHighWordAreApart) {
    solver::VisitedSet<solver::WideKey> set(size_t{1} << 20);
    EXPECT_EQ(set.Add({5, 1}), solver::VisitedSet<solver::WideKey>::Insert::Added);
    EXPECT_EQ(set.Add({5, 2}), solver::VisitedSet<solver::WideKey>::Insert::Added);
    EXPECT_EQ(set.Add({5, 1}), solver::VisitedSet<solver::WideKey>::Insert::Present);
    set.Remove({5, 1});
    EXPECT_FALSE(set.Contains({5, 1}));
    EXPECT_TRUE(set.Contains({5, 2}));
}

} // namespace
