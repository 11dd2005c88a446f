#include "solver/Search.h"

#include <algorithm>
#include <bit>

#include "solver/Card.h"

namespace solver {
namespace {

struct Keys {
    uint64_t pair[52][53][2]; // card, the card under it (52 = none), face up
    uint64_t talon[24];
    uint64_t wasteEnd[25];
    uint64_t recycles[256];
};

const Keys& TheKeys() {
    static const Keys keys = [] {
        Keys k;
        uint64_t x = 0x6A09E667F3BCC909ull;
        auto next = [&x] {
            uint64_t z = (x += 0x9E3779B97F4A7C15ull);
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            return z ^ (z >> 31);
        };
        for (auto& a : k.pair)
            for (auto& b : a)
                for (auto& c : b) c = next();
        for (auto& v : k.talon) v = next();
        for (auto& v : k.wasteEnd) v = next();
        for (auto& v : k.recycles) v = next();
        return k;
    }();
    return keys;
}

bool Fits(int card, int onto) { return NumberOf(onto) == NumberOf(card) + 1 && IsRed(onto) != IsRed(card); }

} // namespace

Search::Search(const Deal& deal, const SolveOptions& options)
    : deal_(deal),
      options_(options),
      keyHasBoundary_(!(options.draw == 1 && options.maxPasses == 0)),
      keyHasRecycles_(options.maxPasses > 0),
      talonAutoPlay_(options.draw == 1 && options.maxPasses == 0),
      visited_(options.maxMemoryBytes) {
    const Keys& keys = TheKeys();
    const DealtTable dealt = DealOut(deal);
    std::fill(std::begin(talonPlace_), std::end(talonPlace_), -1);
    for (int c = 0; c < 7; ++c) {
        Column& col = col_[c];
        col.size = static_cast<uint8_t>(c + 1);
        col.down = static_cast<uint8_t>(c);
        for (int r = 0; r <= c; ++r) {
            col.card[r] = dealt.column[c][r];
            hash_ ^= keys.pair[col.card[r]][Below(col, r)][r == c];
        }
    }
    for (int i = 0; i < 24; ++i) {
        talon_[i] = dealt.stockDrawOrder[i];
        talonPlace_[talon_[i]] = static_cast<int8_t>(i);
        hash_ ^= keys.talon[i];
    }
    present_ = (1u << 24) - 1;
    if (keyHasBoundary_) hash_ ^= keys.wasteEnd[0];
    if (keyHasRecycles_) hash_ ^= keys.recycles[0];
}

uint64_t Search::PairKey(int card, int below, bool up) const { return TheKeys().pair[card][below][up]; }

// A card may go up for good when every card that could ever lie on it is up
// already: both of the other colour one lower, and (since those could come back
// down onto it to hold a card) the other suit of its colour two lower.
bool Search::Safe(int card) const {
    const int n = NumberOf(card);
    if (n <= 2) return true;
    const int s = SuitOf(card);
    return found_[(s + 1) & 3] >= n - 1 && found_[(s + 3) & 3] >= n - 1 && found_[SameColourSuit(s)] >= n - 2;
}

bool Search::TurnUp(Column& c) {
    if (c.size == 0 || c.down != c.size) return false;
    --c.down;
    const int p = c.size - 1;
    hash_ ^= PairKey(c.card[p], Below(c, p), false) ^ PairKey(c.card[p], Below(c, p), true);
    return true;
}

void Search::TakeFromTalon(int place, int wasteEnd, bool recycle) {
    const Keys& keys = TheKeys();
    present_ &= ~(1u << place);
    hash_ ^= keys.talon[place];
    if (keyHasBoundary_) hash_ ^= keys.wasteEnd[wasteEnd_] ^ keys.wasteEnd[wasteEnd];
    wasteEnd_ = static_cast<uint8_t>(wasteEnd);
    if (recycle) {
        if (keyHasRecycles_) hash_ ^= keys.recycles[recycles_] ^ keys.recycles[recycles_ + 1];
        ++recycles_;
    }
}

void Search::PutOnColumn(int column, int card) {
    Column& c = col_[column];
    hash_ ^= PairKey(card, c.size ? c.card[c.size - 1] : kFloor, true);
    c.card[c.size++] = static_cast<uint8_t>(card);
}

void Search::AutoPlay() {
    bool again = true;
    while (again) {
        again = false;
        for (int i = 0; i < 7; ++i) {
            Column& c = col_[i];
            if (c.size == 0) continue;
            const int card = c.card[c.size - 1];
            if (found_[SuitOf(card)] != NumberOf(card) - 1 || !Safe(card)) continue;
            --c.size;
            hash_ ^= PairKey(card, Below(c, c.size), true);
            ++found_[SuitOf(card)];
            ++foundTotal_;
            const bool flipped = TurnUp(c);
            autos_.push_back({0, static_cast<uint8_t>(i), static_cast<uint8_t>(card), flipped, 0});
            again = true;
        }
        if (!talonAutoPlay_) continue;
        // Draw one without a pass limit reaches every talon card at no cost.
        for (int s = 0; s < 4; ++s) {
            if (found_[s] == 13) continue;
            const int card = MakeCard(s, found_[s] + 1);
            const int place = talonPlace_[card];
            if (place < 0 || !(present_ & (1u << place)) || !Safe(card)) continue;
            const uint32_t before = present_ & ((1u << place) - 1);
            const int wasteEnd = before ? 32 - std::countl_zero(before) : 0;
            autos_.push_back({1, static_cast<uint8_t>(place), static_cast<uint8_t>(card), 0, wasteEnd_});
            TakeFromTalon(place, wasteEnd, false);
            ++found_[s];
            ++foundTotal_;
            again = true;
        }
    }
}

Search::Undo Search::Make(const Move& m) {
    Undo u{m, 0, 0, wasteEnd_, recycles_, static_cast<uint32_t>(autos_.size()), hash_};
    switch (m.kind) {
    case kColToFound: {
        Column& c = col_[m.a];
        const int card = c.card[--c.size];
        hash_ ^= PairKey(card, Below(c, c.size), true);
        ++found_[SuitOf(card)];
        ++foundTotal_;
        u.card = static_cast<uint8_t>(card);
        u.flipped = TurnUp(c);
        break;
    }
    case kColToCol: {
        Column& s = col_[m.a];
        Column& d = col_[m.b];
        const int first = s.size - m.n;
        const int base = s.card[first];
        hash_ ^= PairKey(base, Below(s, first), true) ^ PairKey(base, d.size ? d.card[d.size - 1] : kFloor, true);
        std::copy(s.card + first, s.card + s.size, d.card + d.size);
        d.size = static_cast<uint8_t>(d.size + m.n);
        s.size = static_cast<uint8_t>(first);
        u.flipped = TurnUp(s);
        break;
    }
    case kTalonToFound:
    case kTalonToCol: {
        const int card = talon_[m.a];
        u.card = static_cast<uint8_t>(card);
        TakeFromTalon(m.a, m.n, m.recycle);
        if (m.kind == kTalonToFound) {
            ++found_[SuitOf(card)];
            ++foundTotal_;
        } else {
            PutOnColumn(m.b, card);
        }
        break;
    }
    case kFoundToCol: {
        const int card = MakeCard(m.a, found_[m.a]);
        u.card = static_cast<uint8_t>(card);
        --found_[m.a];
        --foundTotal_;
        PutOnColumn(m.b, card);
        break;
    }
    }
    AutoPlay();
    return u;
}

void Search::Unmake(const Undo& u) {
    while (autos_.size() > u.autoStart) {
        const AutoMove a = autos_.back();
        autos_.pop_back();
        --found_[SuitOf(a.card)];
        --foundTotal_;
        if (a.fromTalon) {
            present_ |= 1u << a.source;
            wasteEnd_ = a.wasteEnd;
        } else {
            Column& c = col_[a.source];
            if (a.flipped) ++c.down;
            c.card[c.size++] = a.card;
        }
    }
    const Move& m = u.move;
    switch (m.kind) {
    case kColToFound: {
        Column& c = col_[m.a];
        if (u.flipped) ++c.down;
        c.card[c.size++] = u.card;
        --found_[SuitOf(u.card)];
        --foundTotal_;
        break;
    }
    case kColToCol: {
        Column& s = col_[m.a];
        Column& d = col_[m.b];
        if (u.flipped) ++s.down;
        d.size = static_cast<uint8_t>(d.size - m.n);
        std::copy(d.card + d.size, d.card + d.size + m.n, s.card + s.size);
        s.size = static_cast<uint8_t>(s.size + m.n);
        break;
    }
    case kTalonToFound:
    case kTalonToCol:
        present_ |= 1u << m.a;
        if (m.kind == kTalonToFound) {
            --found_[SuitOf(u.card)];
            --foundTotal_;
        } else {
            --col_[m.b].size;
        }
        break;
    case kFoundToCol:
        ++found_[m.a];
        ++foundTotal_;
        --col_[m.b].size;
        break;
    }
    wasteEnd_ = u.wasteEnd;
    recycles_ = u.recycles;
    hash_ = u.hash;
}

// Every talon place the draws can bring to the waste top, with the boundary
// after the card is played and whether a recycle was needed on the way.
int Search::TalonPlaces(TalonPlace* out) const {
    uint8_t place[24];
    int total = 0, waste = 0;
    for (uint32_t bits = present_; bits; bits &= bits - 1) {
        const int p = std::countr_zero(bits);
        if (p < wasteEnd_) ++waste;
        place[total++] = static_cast<uint8_t>(p);
    }
    if (total == 0) return 0;
    const bool canRecycle = options_.maxPasses == 0 || recycles_ + 1 < options_.maxPasses;
    uint32_t seen = 0; // by waste size
    int n = 0;
    auto add = [&](int size, bool recycle) {
        if (seen & (1u << size)) return;
        seen |= 1u << size;
        out[n++] = {place[size - 1], static_cast<uint8_t>(size >= 2 ? place[size - 2] + 1 : 0),
                    static_cast<uint8_t>(recycle)};
    };
    const int step = options_.draw;
    if (waste > 0) add(waste, false);
    for (int size = waste + step; size < total; size += step) add(size, false);
    if (total > waste) add(total, false);
    if (canRecycle) {
        for (int size = step; size < total; size += step) add(size, true);
        add(total, true);
    }
    return n;
}

void Search::Generate() {
    const size_t begin = moves_.size();
    auto add = [this](Kind kind, int a, int b, int n, int recycle, int score) {
        moves_.push_back({kind, static_cast<uint8_t>(a), static_cast<uint8_t>(b), static_cast<uint8_t>(n),
                          static_cast<uint8_t>(recycle), static_cast<int16_t>(score)});
    };

    int empty = -1;
    int kingsAtBottom = 0;
    uint64_t faceUp = 0;
    for (int i = 0; i < 7; ++i) {
        const Column& c = col_[i];
        if (c.size == 0) {
            if (empty < 0) empty = i;
            continue;
        }
        kingsAtBottom += NumberOf(c.card[0]) == 13;
        for (int p = c.down; p < c.size; ++p) faceUp |= uint64_t{1} << c.card[p];
    }

    TalonPlace places[48];
    const int placeCount = TalonPlaces(places);
    uint64_t reachable = 0;
    for (int i = 0; i < placeCount; ++i) reachable |= uint64_t{1} << talon_[places[i].place];

    // Column tops that may go up but are not sure to be safe there.
    for (int i = 0; i < 7; ++i) {
        const Column& c = col_[i];
        if (c.size == 0) continue;
        const int card = c.card[c.size - 1];
        if (found_[SuitOf(card)] != NumberOf(card) - 1) continue;
        const bool reveals = c.size - 1 == c.down && c.down > 0;
        add(kColToFound, i, 0, 0, 0, reveals ? 90 + c.down : 60);
    }

    // From the talon.
    for (int i = 0; i < placeCount; ++i) {
        const TalonPlace& tp = places[i];
        const int card = talon_[tp.place];
        const int number = NumberOf(card);
        if (found_[SuitOf(card)] == number - 1) add(kTalonToFound, tp.place, 0, tp.wasteEnd, tp.recycle, 55);
        if (number == 13) {
            if (empty >= 0) add(kTalonToCol, tp.place, empty, tp.wasteEnd, tp.recycle, 40);
        } else if (number > 1) {
            for (int d = 0; d < 7; ++d) {
                const Column& c = col_[d];
                if (c.size && Fits(card, c.card[c.size - 1]))
                    add(kTalonToCol, tp.place, d, tp.wasteEnd, tp.recycle, 45);
            }
        }
    }

    // Runs between columns.
    for (int s = 0; s < 7; ++s) {
        const Column& c = col_[s];
        for (int p = c.down; p < c.size; ++p) {
            const int base = c.card[p];
            const int n = c.size - p;
            if (NumberOf(base) == 13) {
                if (p == c.down && c.down > 0 && empty >= 0) add(kColToCol, s, empty, n, 0, 80 + c.down);
                continue;
            }
            int score;
            if (p == c.down) {
                if (c.down > 0) {
                    score = 85 + c.down;
                } else {
                    if (kingsAtBottom == 4) continue; // an empty column would serve nobody
                    score = 30;
                }
            } else {
                const int under = c.card[p - 1];
                const int twin = MakeCard(SameColourSuit(SuitOf(base)), NumberOf(base));
                const int twinSuit = SuitOf(twin);
                const bool underGoesUp = found_[SuitOf(under)] == NumberOf(under) - 1;
                const bool twinComes = (faceUp >> twin & 1) || (reachable >> twin & 1) ||
                                       (found_[twinSuit] == NumberOf(twin) && !Safe(twin));
                if (!underGoesUp && !twinComes) continue;
                score = underGoesUp ? 50 : 25;
            }
            for (int d = 0; d < 7; ++d) {
                if (d == s) continue;
                const Column& t = col_[d];
                if (t.size && Fits(base, t.card[t.size - 1])) add(kColToCol, s, d, n, 0, score);
            }
        }
    }

    // Back down from the foundations.
    for (int s = 0; s < 4; ++s) {
        const int number = found_[s];
        if (number < 3) continue;
        const int card = MakeCard(s, number);
        if (Safe(card)) continue;
        if (number == 13) {
            if (empty >= 0) add(kFoundToCol, s, empty, 0, 0, 5);
            continue;
        }
        for (int d = 0; d < 7; ++d) {
            const Column& t = col_[d];
            if (t.size && Fits(card, t.card[t.size - 1])) add(kFoundToCol, s, d, 0, 0, 10);
        }
    }

    std::stable_sort(moves_.begin() + static_cast<std::ptrdiff_t>(begin), moves_.end(),
                     [](const Move& x, const Move& y) { return x.score > y.score; });
}

void Search::AddAutos(std::vector<PlanStep>& plan, size_t from, size_t to) const {
    for (size_t i = from; i < to; ++i) {
        const AutoMove& a = autos_[i];
        if (a.fromTalon)
            plan.push_back({PlanStep::TalonToFoundation, 0, 0, 0, a.card});
        else
            plan.push_back({PlanStep::ColumnToFoundation, a.source, 0, 1, a.card});
    }
}

void Search::AddStep(std::vector<PlanStep>& plan, const Undo& u) const {
    const Move& m = u.move;
    switch (m.kind) {
    case kColToFound: plan.push_back({PlanStep::ColumnToFoundation, m.a, 0, 1, u.card}); break;
    case kColToCol: plan.push_back({PlanStep::ColumnToColumn, m.a, m.b, m.n, 0}); break;
    case kTalonToFound: plan.push_back({PlanStep::TalonToFoundation, 0, 0, 1, u.card}); break;
    case kTalonToCol: plan.push_back({PlanStep::TalonToColumn, 0, m.b, 1, u.card}); break;
    case kFoundToCol: plan.push_back({PlanStep::FoundationToColumn, m.a, m.b, 1, u.card}); break;
    }
}

std::vector<PlanStep> Search::PlanOf(const Undo* last) const {
    std::vector<Undo> line;
    for (size_t i = 1; i < frames_.size(); ++i) line.push_back(frames_[i].undo);
    if (last) line.push_back(*last);
    std::vector<PlanStep> plan;
    AddAutos(plan, 0, line.empty() ? autos_.size() : line.front().autoStart);
    for (size_t i = 0; i < line.size(); ++i) {
        AddStep(plan, line[i]);
        AddAutos(plan, line[i].autoStart, i + 1 < line.size() ? line[i + 1].autoStart : autos_.size());
    }
    return plan;
}

SolveResult Search::Run() {
    start_ = std::chrono::steady_clock::now();
    SolveResult result;
    auto finish = [&](Verdict verdict, Stop stop) {
        result.verdict = verdict;
        result.stop = stop;
        result.nodes = nodes_;
        result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        result.peakMemoryBytes = visited_.PeakBytes() + moves_.capacity() * sizeof(Move) +
                                 frames_.capacity() * sizeof(Frame) + autos_.capacity() * sizeof(AutoMove);
        return result;
    };
    auto won = [&](const Undo* last) {
        if (!WriteSolution(deal_, options_.draw, PlanOf(last), result.moves)) return finish(Verdict::Undecided, Stop::None);
        return finish(Verdict::Winnable, Stop::None);
    };

    AutoPlay();
    if (foundTotal_ == 52) return won(nullptr);
    if (visited_.Add(hash_) == VisitedSet::Insert::Full) return finish(Verdict::Undecided, Stop::Memory);
    Generate();
    frames_.push_back({0, static_cast<uint32_t>(moves_.size()), 0, {}});

    while (true) {
        Frame& f = frames_.back();
        if (f.next == f.end) {
            moves_.resize(f.begin);
            if (frames_.size() == 1) break;
            const Undo undo = f.undo;
            frames_.pop_back();
            Unmake(undo);
            continue;
        }
        const Move m = moves_[f.next++];
        const Undo u = Make(m);
        ++nodes_;
        if (foundTotal_ == 52) return won(&u);
        const VisitedSet::Insert added = visited_.Add(hash_);
        if (added != VisitedSet::Insert::Added) {
            Unmake(u);
            if (added == VisitedSet::Insert::Full) return finish(Verdict::Undecided, Stop::Memory);
            continue;
        }
        if (options_.maxNodes && nodes_ >= options_.maxNodes) return finish(Verdict::Undecided, Stop::Nodes);
        if ((nodes_ & 1023) == 0 && options_.maxSeconds > 0 &&
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count() >= options_.maxSeconds)
            return finish(Verdict::Undecided, Stop::Time);
        const uint32_t begin = static_cast<uint32_t>(moves_.size());
        Generate();
        frames_.push_back({begin, static_cast<uint32_t>(moves_.size()), begin, u});
    }
    return finish(Verdict::Unwinnable, Stop::None);
}

} // namespace solver
