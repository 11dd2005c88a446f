#pragma once
// Depth-first search over positions with a transposition table.
//
// Position: seven columns (face-down cards at the bottom, a face-up run above),
// four foundation heights, and the talon: the cards of waste and stock (24
// after the deal) in the order they are turned, a mask of those still there
// and the waste/stock boundary. A search starts from a dealt table or from any
// table of a game under way (Position.h). Drawing never reorders the talon and
// a recycle only moves the boundary back to the start, so each move from the
// talon is one step "play the card at that place", for every place the draws
// can reach.
//
// Reductions, each keeping every winnable position winnable:
// - cards that no other card can need go to the foundations at once, and so
//   does a column top lying on a card one higher of the other colour (it can
//   come back down there whenever it is wanted);
// - draw one without a pass limit: the lowest card of a suit that is not safe
//   goes up from the talon as soon as it can (it could come out of the talon
//   only onto a parent, and so it can from there);
// - a card comes down from a foundation (or, with draw one and no pass limit,
//   out of the talon) only to start a line of such cards, each on the one before,
//   ending in a face-up column card (or a talon card within reach);
// - the key ignores the order of the columns (so empty columns are one);
// - the key ignores which of two face-up twin column cards (same number and
//   colour) holds which pile: such positions win or lose alike, since each move
//   in one is a move in the other too, except a twin going up, where the other
//   position first moves that twin's pile onto the other twin, and from then on
//   the two are the same;
// - so a part of a run leaves its column only when the card it uncovers goes
//   up: the uncovered card never needs to take the moved card's twin, which can
//   go where the moved part went instead;
// - a run leaves a column bottom (emptying it) only while some King needs a place;
// - a King already at a column bottom never moves to an empty column;
// - a card comes down from a foundation only when something could still need it;
// - moves that gain nothing by themselves must be followed by their use (NeedAfter);
// - draw one without a pass limit: the waste/stock boundary is not part of the key;
// - draw three without a pass limit: a waste of a multiple of three cards, or
//   of every talon card, keys as an empty one (each reaches the same places).
// A deal is lost at once when the order in which its cards can first go up has
// a cycle (OrderDeadlocked); so is a position met in the search, tested once
// its moves have led to a number of positions.
//
// The search restarts now and then in a shuffled move order (every position it
// has fully explored stays in the table), so that an early wrong turn does not
// hold it for long.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "solver/Deadlock.h"
#include "solver/Key.h"
#include "solver/Plan.h"
#include "solver/Position.h"
#include "solver/VisitedSet.h"

namespace solver {

// Key: uint64_t (fast) or WideKey (a verdict to show a player).
template <class Key>
class BasicSearch {
public:
    struct Settings {
        int draw = 1;
        int maxPasses = 0; // 0: unlimited
        size_t maxMemoryBytes = 0;
        bool chainMoves = true;
        // Asked while the table grows (it must outlive the search); null: never.
        const std::function<bool()>* keepGoing = nullptr;
    };
    // A position that CheckPosition accepts.
    BasicSearch(const Position& start, const Settings& settings);

    enum class Status { Running, Won, Lost, Full };
    // Expands up to `nodes` more positions.
    Status Step(uint64_t nodes);
    uint64_t Nodes() const { return nodes_; }
    size_t PeakBytes() const;
    size_t Bytes() const; // in use now
    // The memory the table may grow into from now on.
    void SetMemory(size_t maxBytes) { visited_.SetBudget(maxBytes); }
    // Worked in slices: whether the next `nodes` could make the table grow, and that
    // growth a part at a time (VisitedSet::GrowSome), true once it is over.
    bool TableGrowthDue(uint64_t nodes) const { return visited_.GrowthDue(static_cast<size_t>(nodes) + 1); }
    bool GrowTable(size_t work) { return visited_.GrowSome(work); }
    // The winning line, once Step has returned Won.
    std::vector<PlanStep> Plan() const { return plan_; }

private:
    static constexpr int kFloor = 52; // "below the bottom card"
    using Column = TableColumn;

    enum Kind : uint8_t { kColToFound, kColToCol, kTalonToFound, kTalonToCol, kFoundToCol };
    struct Move {
        Kind kind;
        uint8_t a;     // source column, talon place, or suit
        uint8_t b;     // target column
        uint8_t n;     // cards (column to column); new boundary (talon moves)
        uint8_t flag;  // talon moves: recycled on the way; column moves: a split run
        int16_t score; // ordering, higher first
    };
    struct Undo {
        Move move;
        uint8_t card;
        uint8_t flipped;
        uint8_t wasteEnd;
        uint8_t recycles;
        uint8_t boundary;
        uint32_t autoStart;
        Key hash;
        uint64_t broughtDown;
        uint64_t faceUp;
    };
    struct AutoMove {
        uint8_t fromTalon;
        uint8_t source; // column or talon place
        uint8_t card;
        uint8_t flipped;
        uint8_t wasteEnd;
    };
    struct Frame {
        uint32_t begin, end, next;
        Undo undo;    // how this position was entered (unused at the root)
        Key key;        // its entry in the table
        uint64_t start; // nodes when it was entered
        bool tested;    // by OrderDeadlocked
    };
    struct TalonPlace {
        uint8_t place, wasteEnd, recycle;
    };
    // What the next move must use; column < 0: anything may follow.
    struct Need {
        int8_t column = -1; // moves onto this column
        bool up = false;    // or its top going to a foundation
        uint8_t suits = 0;  // or a card of these suits down from a foundation
    };

    bool Safe(int card) const;
    uint64_t NextUp() const; // each suit's next card for its foundation
    using Insert = typename VisitedSet<Key>::Insert;
    static Key PairKey(int card, int below, bool up);
    static Key FaceUpKey(const Column& c, int place, int card);
    int Below(const Column& c, int pos) const { return pos > 0 ? c.card[pos - 1] : kFloor; }
    bool TurnUp(Column& c);
    void TakeFromTalon(int place, int wasteEnd, bool recycle);
    int BoundaryKey() const;
    void PutOnColumn(int column, int card);
    static bool OnItsParent(const Column& c);
    // Plays the cards that go up on their own, first looking only at these
    // columns (and the talon if asked), then everywhere once one went up.
    void AutoPlay(unsigned columns = 0x7F, bool talon = true);
    Undo Make(const Move& m);
    void Unmake(const Undo& u);
    int TalonPlaces(TalonPlace* out) const;
    void AddMove(Kind kind, int a, int b, int n, int recycle, int score);
    int TopAt(int card) const;
    void RestingPlaces(int card, int out[2]) const;
    bool KingReady(uint64_t reachable) const;
    void LineStarts(uint64_t reachable, uint64_t hostsBy[2]) const;
    template <class F>
    void ForDrawOnePlaces(uint64_t cards, F&& visit) const;
    template <class F>
    void AddRunsOnto(int column, F&& kingReady);
    void AddKingsInto(int empty);
    void SortMoves(size_t begin);
    void Generate();                   // every move
    void GenerateFor(const Need& need); // those the requirement allows
    Need NeedAfter(const Move& m) const;
    void Restart();
    void RecordPlan(const Undo* last);
    void AddStep(std::vector<PlanStep>& plan, const Undo& u) const;
    void AddAutos(std::vector<PlanStep>& plan, size_t from, size_t to) const;

    const Settings settings_;
    const bool keyHasBoundary_;
    const bool keyHasRecycles_;
    const bool talonAutoPlay_;
    const bool boundaryFolds_;

    Column col_[7];
    uint8_t found_[4] = {};
    int foundTotal_ = 0;
    uint8_t talon_[24];
    int8_t talonPlace_[52]; // the card's place in the talon, or -1
    uint32_t present_ = 0;  // talon places still holding their card
    uint64_t talonCards_ = 0; // the cards at those places
    uint8_t wasteEnd_ = 0;  // places below this are the waste; one past its top
    uint8_t recycles_ = 0;
    uint8_t boundary_ = 0;  // BoundaryKey() as it stands, when the key has it
    Key hash_{};
    // Cards brought down from a foundation on this line: they do not go back up
    // on their own, even where a card lying on its parent would.
    uint64_t broughtDown_ = 0;
    int lastSourceSize_ = 0; // source column size before the last column move
    uint64_t faceUp_ = 0;    // the face-up column cards
    uint8_t columnOf_[52];   // the column of each column card (face up: kept current)

    // Talon places of the talons met lately: the search comes back to the
    // same ones again and again.
    struct TalonEntry {
        uint32_t present = UINT32_MAX; // none such yet
        uint8_t wasteEnd = 0, recycles = 0, count = 0;
        uint64_t reachable = 0; // cards at those places
        TalonPlace places[48];
    };
    static constexpr int kTalonEntryBits = 6;
    TalonEntry talonEntries_[1 << kTalonEntryBits];
    const TalonEntry& Talon();

    std::vector<Move> moves_;
    std::vector<Frame> frames_;
    std::vector<AutoMove> autos_;
    std::vector<PlanStep> plan_;
    VisitedSet<Key> visited_;
    Status status_ = Status::Running;
    bool started_ = false;
    uint64_t nodes_ = 0;

    // Restarts: after `restartAt_` nodes, with a growing allowance; later runs
    // (`shuffled_`) add a random amount to every move's score.
    uint64_t restartAt_ = 0;
    double allowance_ = 0;
    uint64_t rng_ = 0x2545F4914F6CDD1Dull;
    bool shuffled_ = false;
};

using Search = BasicSearch<uint64_t>;
using WideSearch = BasicSearch<WideKey>;

} // namespace solver
