#include "solver/Search.h"

#include <algorithm>
#include <bit>

#include "solver/Card.h"
#include "solver/Deadlock.h"

namespace solver {
namespace {

template <class Key>
struct Keys {
    Key pair[52][53][2]; // card, the card under it (52 = none), face up
    Key talon[24];
    Key wasteEnd[25];
    Key recycles[256];
    Key need[53][2][16]; // the needed column's top (52: empty), may go up, suits that may come down
    Key onParents[52][26]; // a face-up card on a face-up one, by the card and its parent % 26 (either twin)
};

// Not keys: facts about cards the search looks up.
struct Tables {
    uint64_t lieOn[52];       // the cards that could be put on each card
    uint64_t nextUp[4][14];   // the suit's next card for a foundation height (none at 13)
};

class KeyStream {
public:
    constexpr explicit KeyStream(uint64_t seed) : x_(seed) {}
    constexpr uint64_t Next() {
        uint64_t z = (x_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

private:
    uint64_t x_;
};

// The low 64 bits of a wide key are the narrow key itself; the high ones come
// from a stream of their own.
struct KeyMaker {
    KeyStream low{0x6A09E667F3BCC909ull}, high{0xBB67AE8584CAA73Bull};
    constexpr void Make(uint64_t& k) { k = low.Next(); }
    constexpr void Make(WideKey& k) {
        k.lo = low.Next();
        k.hi = high.Next();
    }
};

template <class Key>
constexpr Keys<Key> MakeKeys() {
    Keys<Key> k{};
    KeyMaker make;
    for (auto& a : k.pair)
        for (auto& b : a)
            for (auto& c : b) make.Make(c);
    for (auto& v : k.talon) make.Make(v);
    for (auto& v : k.wasteEnd) make.Make(v);
    for (auto& v : k.recycles) make.Make(v);
    for (auto& a : k.need)
        for (auto& b : a)
            for (auto& c : b) make.Make(c);
    for (auto& a : k.onParents)
        for (auto& v : a) make.Make(v);
    return k;
}

// Made by the compiler, so that no lookup has to ask whether they exist yet.
template <class Key>
inline constexpr Keys<Key> kKeys = MakeKeys<Key>();
template <class Key>
constexpr const Keys<Key>& TheKeys() {
    return kKeys<Key>;
}

// Worked out by the compiler: the search reads these all the time.
inline constexpr Tables kTables = [] {
    Tables t{};
    for (int card = 0; card < 52; ++card) {
        t.lieOn[card] = 0;
        const int n = NumberOf(card) - 1;
        if (n < 1) continue;
        for (int suit = IsRed(card) ? 0 : 1; suit < 4; suit += 2) t.lieOn[card] |= uint64_t{1} << MakeCard(suit, n);
    }
    for (int suit = 0; suit < 4; ++suit)
        for (int height = 0; height <= 13; ++height)
            t.nextUp[suit][height] = height < 13 ? uint64_t{1} << MakeCard(suit, height + 1) : 0;
    return t;
}();
constexpr const Tables& TheTables() { return kTables; }

// A requirement's entry: only the low bits of the slot word differ, so it
// lands next to the plain one (slots come from the high bits) and both probes
// share a cache line. A wide key tells the two apart by its other word too.
inline uint64_t WithNeed(uint64_t key, uint64_t need) { return key ^ (need & 0xFFFFF); }
inline WideKey WithNeed(WideKey key, const WideKey& need) {
    key.lo ^= need.lo & 0xFFFFF;
    key.hi ^= need.hi;
    return key;
}

// Talon places in a mask. Without a hardware instruction std::popcount is a
// library call, and this is on every talon move.
int CountPlaces(uint32_t x) {
    x -= x >> 1 & 0x55555555u;
    x = (x & 0x33333333u) + (x >> 2 & 0x33333333u);
    x = (x + (x >> 4)) & 0x0F0F0F0Fu;
    return static_cast<int>(x * 0x01010101u >> 24);
}

// Short runs find most wins soonest, and many short runs find more of the
// hard wins than a few long ones. A proof loses little to a restart: only the
// current line leaves the table.
constexpr uint64_t kFirstAllowance = 250;
constexpr double kAllowanceGrowth = 1.01;
// Scores run from 5 to about 100: beyond the first run the order is mostly
// shuffled, with a lean towards the likelier moves (a wholly random order finds
// the wins more slowly, and so does a stronger lean).
constexpr uint64_t kRestartJitter = 200;
// Positions searched below a position before it gets the order test: most
// lines end sooner, the test costs about as much as a few positions, and it
// pays mostly where it cuts off a large part of the search.
constexpr uint64_t kTestOrderAfter = 256;
} // namespace

template <class Key>
BasicSearch<Key>::BasicSearch(const Position& start, const Settings& settings)
    : settings_(settings),
      keyHasBoundary_(!(settings.draw == 1 && settings.maxPasses == 0)),
      keyHasRecycles_(settings.maxPasses > 0),
      talonAutoPlay_(settings.draw == 1 && settings.maxPasses == 0),
      boundaryFolds_(settings.draw == 3 && settings.maxPasses == 0),
      visited_(settings.maxMemoryBytes) {
    visited_.SetKeepGoing(settings.keepGoing);
    const Keys<Key>& keys = TheKeys<Key>();
    std::fill(std::begin(talonPlace_), std::end(talonPlace_), -1);
    for (int c = 0; c < 7; ++c) {
        Column& col = col_[c];
        const PositionColumn& from = start.columns[c];
        col.size = from.cards.size;
        // A face-down top is turned up by the game before anything else.
        col.down = from.faceDown < col.size ? from.faceDown : static_cast<uint8_t>(col.size ? col.size - 1 : 0);
        for (int r = 0; r < col.size; ++r) {
            const int card = from.cards.card[r];
            col.card[r] = static_cast<uint8_t>(card);
            columnOf_[card] = static_cast<uint8_t>(c);
            if (r < col.down) {
                hash_ ^= keys.pair[card][Below(col, r)][0];
            } else {
                hash_ ^= FaceUpKey(col, r, card);
                faceUp_ |= uint64_t{1} << card;
            }
        }
    }
    for (int f = 0; f < 4; ++f) {
        if (start.foundations[f].Empty()) continue;
        found_[SuitOf(start.foundations[f].card[0])] = start.foundations[f].size;
        foundTotal_ += start.foundations[f].size;
    }
    // The talon in the order its cards come up: the waste from the bottom
    // (as a recycle brings it back), then the stock from the top.
    int n = 0;
    for (uint8_t card : start.waste) talon_[n++] = card;
    for (int i = start.stock.size - 1; i >= 0; --i) talon_[n++] = start.stock.card[i];
    for (int i = 0; i < n; ++i) {
        talonPlace_[talon_[i]] = static_cast<int8_t>(i);
        talonCards_ |= uint64_t{1} << talon_[i];
        hash_ ^= keys.talon[i];
    }
    for (int i = n; i < 24; ++i) talon_[i] = 0;
    present_ = n ? (1u << n) - 1 : 0;
    wasteEnd_ = start.waste.size;
    if (keyHasBoundary_) {
        boundary_ = static_cast<uint8_t>(BoundaryKey());
        hash_ ^= keys.wasteEnd[boundary_];
    }
    if (keyHasRecycles_) hash_ ^= keys.recycles[0];
}

template <class Key>
size_t BasicSearch<Key>::PeakBytes() const { return visited_.PeakBytes() + Bytes() - visited_.Bytes(); }

template <class Key>
size_t BasicSearch<Key>::Bytes() const {
    return visited_.Bytes() + moves_.capacity() * sizeof(Move) + frames_.capacity() * sizeof(Frame) +
           autos_.capacity() * sizeof(AutoMove) + sizeof(*this);
}

template <class Key>
Key BasicSearch<Key>::PairKey(int card, int below, bool up) { return TheKeys<Key>().pair[card][below][up]; }

// A face-up card at this place of the column. On a face-up card it lies on one
// of its parents, and which of the two does not count: positions that differ
// only in which twin holds which pile win or lose alike (see Search.h).
template <class Key>
[[gnu::always_inline]] inline Key BasicSearch<Key>::FaceUpKey(const Column& c, int place, int card) {
    if (place > c.down) return TheKeys<Key>().onParents[card][c.card[place - 1] % 26];
    return PairKey(card, place > 0 ? c.card[place - 1] : kFloor, true);
}

// A card may go up for good when every card that could ever lie on it is up
// already: both of the other colour one lower, and (since those could come back
// down onto it to hold a card) the other suit of its colour two lower.
template <class Key>
bool BasicSearch<Key>::Safe(int card) const {
    const int n = NumberOf(card);
    if (n <= 2) return true;
    const int s = SuitOf(card);
    return found_[(s + 1) & 3] >= n - 1 && found_[(s + 3) & 3] >= n - 1 && found_[SameColourSuit(s)] >= n - 2;
}

template <class Key>
[[gnu::always_inline]] inline bool BasicSearch<Key>::TurnUp(Column& c) {
    if (c.size == 0 || c.down != c.size) return false;
    --c.down;
    const int p = c.size - 1;
    hash_ ^= PairKey(c.card[p], Below(c, p), false) ^ PairKey(c.card[p], Below(c, p), true);
    faceUp_ |= uint64_t{1} << c.card[p];
    return true;
}

template <class Key>
[[gnu::always_inline]] inline void BasicSearch<Key>::TakeFromTalon(int place, int wasteEnd, bool recycle) {
    const Keys<Key>& keys = TheKeys<Key>();
    present_ &= ~(1u << place);
    talonCards_ &= ~(uint64_t{1} << talon_[place]);
    hash_ ^= keys.talon[place];
    wasteEnd_ = static_cast<uint8_t>(wasteEnd);
    if (keyHasBoundary_) {
        hash_ ^= keys.wasteEnd[boundary_];
        boundary_ = static_cast<uint8_t>(BoundaryKey());
        hash_ ^= keys.wasteEnd[boundary_];
    }
    if (recycle) {
        if (keyHasRecycles_) hash_ ^= keys.recycles[recycles_] ^ keys.recycles[recycles_ + 1];
        ++recycles_;
    }
}

// The boundary as far as the future can tell. Draw three without a pass limit:
// a waste of a multiple of three cards reaches the same places as a recycle,
// and so does a waste holding every card (its top is the stock's last draw),
// so either counts as no waste at all.
template <class Key>
[[gnu::always_inline]] inline int BasicSearch<Key>::BoundaryKey() const {
    if (!boundaryFolds_) return wasteEnd_;
    const int waste = CountPlaces(present_ & ((1u << wasteEnd_) - 1));
    return waste % 3 == 0 || waste == CountPlaces(present_) ? 0 : wasteEnd_;
}

template <class Key>
[[gnu::always_inline]] inline void BasicSearch<Key>::PutOnColumn(int column, int card) {
    Column& c = col_[column];
    hash_ ^= FaceUpKey(c, c.size, card);
    c.card[c.size++] = static_cast<uint8_t>(card);
    faceUp_ |= uint64_t{1} << card;
    columnOf_[card] = static_cast<uint8_t>(column);
}

// The top card lies face up on a card one higher of the other colour. On the
// foundation it is as good as there: it can come back down onto that card, and
// whatever it could hold there it can hold then.
template <class Key>
bool BasicSearch<Key>::OnItsParent(const Column& c) {
    if (c.size < 2 || c.size - 2 < c.down) return false;
    const int top = c.card[c.size - 1], under = c.card[c.size - 2];
    return NumberOf(under) == NumberOf(top) + 1 && IsRed(under) != IsRed(top);
}

template <class Key>
uint64_t BasicSearch<Key>::NextUp() const {
    const auto& next = TheTables().nextUp;
    return next[0][found_[0]] | next[1][found_[1]] | next[2][found_[2]] | next[3][found_[3]];
}

template <class Key>
void BasicSearch<Key>::AutoPlay(unsigned columns, bool talon) {
    // The cards that could go up next, one per suit: most calls end at this test.
    uint64_t next = NextUp();
    bool again = true;
    bool changed = false; // something went up in this call
    while (again) {
        again = false;
        // Those of them face up in the columns, each checked for being a top.
        for (uint64_t todo = next & faceUp_; todo; todo &= todo - 1) {
            const int card = std::countr_zero(todo);
            const int i = columnOf_[card];
            if (!changed && !(columns >> i & 1)) continue;
            Column& c = col_[i];
            if (c.card[c.size - 1] != card) continue;
            if (!Safe(card) && ((broughtDown_ >> card & 1) || !OnItsParent(c))) continue;
            --c.size;
            hash_ ^= FaceUpKey(c, c.size, card);
            faceUp_ &= ~(uint64_t{1} << card);
            ++found_[SuitOf(card)];
            ++foundTotal_;
            const bool flipped = TurnUp(c);
            autos_.push_back({0, static_cast<uint8_t>(i), static_cast<uint8_t>(card), flipped, 0});
            next = (next & ~(uint64_t{1} << card)) | (NumberOf(card) < 13 ? uint64_t{1} << (card + 1) : 0);
            again = changed = true;
        }
        // Draw one without a pass limit reaches every talon card at no cost.
        for (int s = 0; s < 4 && talonAutoPlay_ && (talon || changed); ++s) {
            if (found_[s] == 13) continue;
            const int card = MakeCard(s, found_[s] + 1);
            const int place = talonPlace_[card];
            if (place < 0 || !(present_ & (1u << place))) continue;
            // Up there it can come back down whenever wanted, as long as nothing
            // lands on it that cannot: a card from the talon has no place to
            // come down to. So besides the safe ones, only the lowest card of
            // its suit that is not safe goes up (the next one is not safe either).
            if (!Safe(card) && !Safe(MakeCard(s, found_[s]))) continue;
            const uint32_t before = present_ & ((1u << place) - 1);
            const int wasteEnd = before ? 32 - std::countl_zero(before) : 0;
            autos_.push_back({1, static_cast<uint8_t>(place), static_cast<uint8_t>(card), 0, wasteEnd_});
            TakeFromTalon(place, wasteEnd, false);
            ++found_[s];
            ++foundTotal_;
            next = (next & ~(uint64_t{1} << card)) | (NumberOf(card) < 13 ? uint64_t{1} << (card + 1) : 0);
            again = changed = true;
        }
    }
}

template <class Key>
auto BasicSearch<Key>::Make(const Move& m) -> Undo {
    Undo u{m, 0, 0, wasteEnd_, recycles_, boundary_, static_cast<uint32_t>(autos_.size()), hash_, broughtDown_, faceUp_};
    switch (m.kind) {
    case kColToFound: {
        Column& c = col_[m.a];
        const int card = c.card[--c.size];
        hash_ ^= FaceUpKey(c, c.size, card);
        faceUp_ &= ~(uint64_t{1} << card);
        ++found_[SuitOf(card)];
        ++foundTotal_;
        u.card = static_cast<uint8_t>(card);
        u.flipped = TurnUp(c);
        break;
    }
    case kColToCol: {
        Column& s = col_[m.a];
        Column& d = col_[m.b];
        lastSourceSize_ = s.size;
        const int first = s.size - m.n;
        const int base = s.card[first];
        hash_ ^= FaceUpKey(s, first, base) ^ FaceUpKey(d, d.size, base);
        // A short run: one loop, no library call.
        for (int i = 0; i < m.n; ++i) {
            const uint8_t card = s.card[first + i];
            d.card[d.size + i] = card;
            columnOf_[card] = m.b;
        }
        d.size = static_cast<uint8_t>(d.size + m.n);
        s.size = static_cast<uint8_t>(first);
        u.flipped = TurnUp(s);
        break;
    }
    case kTalonToFound:
    case kTalonToCol: {
        const int card = talon_[m.a];
        u.card = static_cast<uint8_t>(card);
        TakeFromTalon(m.a, m.n, m.flag);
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
        // It came down for a use, which may take a few moves to set up.
        broughtDown_ |= uint64_t{1} << card;
        break;
    }
    }
    // The table probe is the slowest part of a node; most moves play nothing
    // further, so the key is usually final here already.
    visited_.Prefetch(hash_);
    // Play stopped at the position before, so only what this move changed can
    // start it again: the columns it touched, or everything when a card went up.
    // A card put on a column from the talon can go up only if it is its suit's
    // next; one brought down from a foundation stays, and nothing else moved.
    switch (m.kind) {
    case kColToCol: AutoPlay(1u << m.a | 1u << m.b, false); break;
    case kTalonToCol:
        if (found_[SuitOf(u.card)] == NumberOf(u.card) - 1) AutoPlay(1u << m.b, false);
        break;
    case kFoundToCol: break;
    default: AutoPlay(); break;
    }
    return u;
}

template <class Key>
void BasicSearch<Key>::Unmake(const Undo& u) {
    while (autos_.size() > u.autoStart) {
        const AutoMove a = autos_.back();
        autos_.pop_back();
        --found_[SuitOf(a.card)];
        --foundTotal_;
        if (a.fromTalon) {
            present_ |= 1u << a.source;
            talonCards_ |= uint64_t{1} << a.card;
            wasteEnd_ = a.wasteEnd;
        } else {
            Column& c = col_[a.source];
            if (a.flipped) ++c.down;
            c.card[c.size++] = a.card;
            // Up there it may have come down elsewhere on a later line.
            columnOf_[a.card] = a.source;
        }
    }
    const Move& m = u.move;
    switch (m.kind) {
    case kColToFound: {
        Column& c = col_[m.a];
        if (u.flipped) ++c.down;
        c.card[c.size++] = u.card;
        columnOf_[u.card] = m.a;
        --found_[SuitOf(u.card)];
        --foundTotal_;
        break;
    }
    case kColToCol: {
        Column& s = col_[m.a];
        Column& d = col_[m.b];
        if (u.flipped) ++s.down;
        d.size = static_cast<uint8_t>(d.size - m.n);
        for (int i = 0; i < m.n; ++i) {
            const uint8_t card = d.card[d.size + i];
            s.card[s.size + i] = card;
            columnOf_[card] = m.a;
        }
        s.size = static_cast<uint8_t>(s.size + m.n);
        break;
    }
    case kTalonToFound:
    case kTalonToCol:
        present_ |= 1u << m.a;
        talonCards_ |= uint64_t{1} << u.card;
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
    boundary_ = u.boundary;
    hash_ = u.hash;
    broughtDown_ = u.broughtDown;
    faceUp_ = u.faceUp;
}

// Every talon place the draws can bring to the waste top, with the boundary
// after the card is played and whether a recycle was needed on the way.
template <class Key>
int BasicSearch<Key>::TalonPlaces(TalonPlace* out) const {
    uint8_t place[24];
    int total = 0, waste = 0;
    for (uint32_t bits = present_; bits; bits &= bits - 1) {
        const int p = std::countr_zero(bits);
        if (p < wasteEnd_) ++waste;
        place[total++] = static_cast<uint8_t>(p);
    }
    if (total == 0) return 0;
    const bool canRecycle = settings_.maxPasses == 0 || recycles_ + 1 < settings_.maxPasses;
    uint32_t seen = 0; // by waste size
    int n = 0;
    auto add = [&](int size, bool recycle) {
        if (seen & (1u << size)) return;
        seen |= 1u << size;
        out[n++] = {place[size - 1], static_cast<uint8_t>(size >= 2 ? place[size - 2] + 1 : 0),
                    static_cast<uint8_t>(recycle)};
    };
    const int step = settings_.draw;
    if (waste > 0) add(waste, false);
    for (int size = waste + step; size < total; size += step) add(size, false);
    if (total > waste) add(total, false);
    if (canRecycle) {
        for (int size = step; size < total; size += step) add(size, true);
        add(total, true);
    }
    return n;
}

// These few are wanted inline: they run for every move generated, and the
// compiler would otherwise call them, at more than their own cost.
template <class Key>
[[gnu::always_inline]] inline void BasicSearch<Key>::AddMove(Kind kind, int a, int b, int n, int recycle, int score) {
    if (shuffled_) {
        rng_ ^= rng_ << 13;
        rng_ ^= rng_ >> 7;
        rng_ ^= rng_ << 17;
        // By a constant, so that no division is needed.
        score += static_cast<int>(rng_ % kRestartJitter);
    }
    moves_.push_back({kind, static_cast<uint8_t>(a), static_cast<uint8_t>(b), static_cast<uint8_t>(n),
                      static_cast<uint8_t>(recycle), static_cast<int16_t>(score)});
}

// The column whose top the card is, or -1.
template <class Key>
[[gnu::always_inline]] inline int BasicSearch<Key>::TopAt(int card) const {
    if (!(faceUp_ >> card & 1)) return -1;
    const Column& c = col_[columnOf_[card]];
    return c.card[c.size - 1] == card ? static_cast<int>(columnOf_[card]) : -1;
}

// The columns a card may be put on (their top one higher, other colour), or -1.
template <class Key>
[[gnu::always_inline]] inline void BasicSearch<Key>::RestingPlaces(int card, int out[2]) const {
    const int n = NumberOf(card) + 1;
    const int first = IsRed(card) ? 0 : 1;
    out[0] = n <= 13 ? TopAt(MakeCard(first, n)) : -1;
    out[1] = n <= 13 ? TopAt(MakeCard(first + 2, n)) : -1;
}

// The talon changes only with talon moves, so the places are kept.
template <class Key>
[[gnu::always_inline]] inline auto BasicSearch<Key>::Talon() -> const TalonEntry& {
    const uint64_t mix = (present_ | uint64_t{wasteEnd_} << 24 | uint64_t{recycles_} << 32) * 0x9E3779B97F4A7C15ull;
    TalonEntry& e = talonEntries_[mix >> (64 - kTalonEntryBits)];
    if (e.present != present_ || e.wasteEnd != wasteEnd_ || e.recycles != recycles_) {
        e.present = present_;
        e.wasteEnd = wasteEnd_;
        e.recycles = recycles_;
        e.count = static_cast<uint8_t>(TalonPlaces(e.places));
        e.reachable = 0;
        for (int i = 0; i < e.count; ++i) e.reachable |= uint64_t{1} << talon_[e.places[i].place];
    }
    return e;
}

// A King that could move into an empty column right now.
template <class Key>
bool BasicSearch<Key>::KingReady(uint64_t reachable) const {
    for (int s = 0; s < 4; ++s) {
        const int king = MakeCard(s, 13);
        if ((reachable >> king & 1) || (found_[s] == 13 && !Safe(king)) ||
            ((faceUp_ >> king & 1) && col_[columnOf_[king]].down > 0))
            return true;
    }
    return false;
}

// Cards on the foundations are free: each can come down onto a parent
// whenever wanted, and with draw one and no pass limit so can talon cards.
// Moved lines keep a free card out until the move right before its use, and
// its use is another free card only when that one is used in turn, so a free
// card goes onto a column only to start a line of free cards, each on the one
// before, that ends in a face-up column card or (when talon moves are not
// free) a talon card within reach. Nothing turns up or leaves the talon
// along such a line, so the card at its end is there already.
//
// Which cards of each colour (0 black, 1 red) start such a line, as a mask of
// numbers (bit n - 1): a card does when one of the other colour, one lower,
// ends a line or is free and starts one itself. Lines grow by one card a
// round, so the rounds stop when nothing changes.
template <class Key>
void BasicSearch<Key>::LineStarts(uint64_t reachable, uint64_t hostsBy[2]) const {
    uint64_t freeCards = talonAutoPlay_ ? talonCards_ : 0;
    for (int s = 0; s < 4; ++s) freeCards |= ((uint64_t{1} << found_[s]) - 1) << (13 * s);
    const uint64_t lineEnds = faceUp_ | (talonAutoPlay_ ? 0 : reachable);
    auto numbers = [](uint64_t cards, int red) {
        return (red ? cards >> 13 | cards >> 39 : cards | cards >> 26) & 0x1FFF;
    };
    const uint64_t ends[2] = {numbers(lineEnds, 0), numbers(lineEnds, 1)};
    const uint64_t loose[2] = {numbers(freeCards, 0), numbers(freeCards, 1)};
    hostsBy[0] = hostsBy[1] = 0;
    for (bool more = true; more;) {
        const uint64_t black = (ends[1] | (loose[1] & hostsBy[1])) << 1 & 0x1FFE;
        const uint64_t red = (ends[0] | (loose[0] & hostsBy[0])) << 1 & 0x1FFE;
        more = black != hostsBy[0] || red != hostsBy[1];
        hostsBy[0] = black;
        hostsBy[1] = red;
    }
}

// Draw one without a pass limit: the talon places of these cards in the order
// TalonPlaces would give them: the waste top, the stock, then the rest of the
// waste (after a recycle).
template <class Key>
template <class F>
[[gnu::always_inline]] inline void BasicSearch<Key>::ForDrawOnePlaces(uint64_t cards, F&& visit) const {
    uint32_t places = 0;
    for (uint64_t b = cards; b; b &= b - 1) places |= 1u << talonPlace_[std::countr_zero(b)];
    const uint32_t waste = present_ & ((1u << wasteEnd_) - 1);
    const int top = waste ? 31 - std::countl_zero(waste) : -1;
    auto at = [&](int place, bool recycle) {
        const uint32_t before = present_ & ((1u << place) - 1);
        visit(TalonPlace{static_cast<uint8_t>(place), static_cast<uint8_t>(before ? 32 - std::countl_zero(before) : 0),
                         static_cast<uint8_t>(recycle)});
    };
    if (top >= 0 && (places >> top & 1)) at(top, false);
    for (uint32_t b = places & ~((1u << wasteEnd_) - 1); b; b &= b - 1) at(std::countr_zero(b), false);
    for (uint32_t b = top >= 0 ? places & waste & ~(1u << top) : 0; b; b &= b - 1) at(std::countr_zero(b), true);
}

// Best first; the lists are short, so insertion keeps it cheap and stable.
template <class Key>
void BasicSearch<Key>::SortMoves(size_t begin) {
    Move* first = moves_.data() + begin;
    Move* last = moves_.data() + moves_.size();
    for (Move* i = first + 1; i < last; ++i) {
        const Move m = *i;
        Move* j = i;
        while (j > first && (j - 1)->score < m.score) {
            *j = *(j - 1);
            --j;
        }
        *j = m;
    }
}

// Runs onto column d: only two cards can start a run that fits its top. A
// face-up card's column is kept, and its place follows from its column's run,
// which goes down by one from its base.
template <class Key>
template <class F>
[[gnu::always_inline]] inline void BasicSearch<Key>::AddRunsOnto(int d, F&& kingReady) {
    const Column& t = col_[d];
    const int top = t.card[t.size - 1];
    const int n = NumberOf(top) - 1;
    for (int suit = IsRed(top) ? 0 : 1; suit < 4; suit += 2) {
        const int base = MakeCard(suit, n);
        if (!(faceUp_ >> base & 1)) continue;
        const int s = columnOf_[base];
        const Column& c = col_[s];
        const int p = c.down + NumberOf(c.card[c.down]) - NumberOf(base);
        int score;
        int partial = 0;
        if (p == c.down) {
            if (c.down > 0) {
                score = 85 + c.down;
            } else {
                if (!kingReady()) continue; // an empty column would serve nobody yet
                score = 30;
            }
        } else {
            // Only for the card it uncovers to go up. Making room there for
            // the moved card's twin is never needed: the twin can go onto
            // this target instead, and the two piles on the twin parents then
            // stand swapped, which wins or loses alike (see Search.h).
            const int under = c.card[p - 1];
            if (found_[SuitOf(under)] != NumberOf(under) - 1) continue;
            score = 50;
            partial = 1;
        }
        AddMove(kColToCol, s, d, c.size - p, partial, score);
    }
}

// Kings (with their runs) out of a column with face-down cards, into an empty one.
template <class Key>
void BasicSearch<Key>::AddKingsInto(int empty) {
    for (int s = 0; s < 7; ++s) {
        const Column& c = col_[s];
        if (c.down > 0 && c.size > c.down && NumberOf(c.card[c.down]) == 13)
            AddMove(kColToCol, s, empty, c.size - c.down, 0, 80 + c.down);
    }
}

template <class Key>
void BasicSearch<Key>::Generate() {
    const size_t begin = moves_.size();

    // The column tops: what could be put on them, which may go up, which a
    // face-up card may go onto; and the first empty column.
    int empty = -1;
    const uint64_t faceUp = faceUp_;
    const uint64_t nextUp = NextUp();
    uint64_t onTops = 0;  // the cards that could be put on a column top
    unsigned upColumns = 0, runTargets = 0; // tops that may go up; tops a face-up card may go onto
    for (int i = 0; i < 7; ++i) {
        const Column& c = col_[i];
        if (c.size == 0) {
            if (empty < 0) empty = i;
            continue;
        }
        const int top = c.card[c.size - 1];
        const uint64_t on = TheTables().lieOn[top];
        onTops |= on;
        if (nextUp >> top & 1) upColumns |= 1u << i;
        if (on & faceUp) runTargets |= 1u << i;
    }

    // Draw one without a pass limit reaches every talon card, each found when wanted.
    const TalonEntry* talon = talonAutoPlay_ ? nullptr : &Talon();
    const uint64_t reachable = talon ? talon->reachable : talonCards_;

    // A King that could move into an empty column right now (asked for rarely).
    int kingState = -1;
    auto kingReady = [&] {
        if (kingState < 0) kingState = KingReady(reachable);
        return kingState != 0;
    };

    // Column tops that may go up but are not sure to be safe there.
    for (unsigned cols = upColumns; cols; cols &= cols - 1) {
        const int i = std::countr_zero(cols);
        const Column& c = col_[i];
        const bool reveals = c.size - 1 == c.down && c.down > 0;
        AddMove(kColToFound, i, 0, 0, 0, reveals ? 90 + c.down : 60);
    }

    // Cards in play that could be put on another: face up on a column, in the
    // talon, or on top of a foundation and free to come down. With draw one and
    // no pass limit a talon card waits in the talon until one of them is ready
    // to lie on it.
    uint64_t inPlay = 0;
    if (talonAutoPlay_ && !settings_.chainMoves) {
        inPlay = faceUp | talonCards_;
        for (int s = 0; s < 4; ++s)
            if (found_[s] > 0 && !Safe(MakeCard(s, found_[s]))) inPlay |= uint64_t{1} << MakeCard(s, found_[s]);
    }
    const bool freeCardsWait = settings_.chainMoves;
    // Wanted for every talon card with draw one, else only for foundation tops.
    uint64_t hostsBy[2] = {0, 0};
    bool hostsKnown = false;
    auto lineStarts = [&] {
        if (!hostsKnown) LineStarts(reachable, hostsBy);
        hostsKnown = true;
    };
    if (talonAutoPlay_ && freeCardsWait) lineStarts();
    auto hosts = [&](int card) { return (hostsBy[IsRed(card)] >> (NumberOf(card) - 1) & 1) != 0; };

    // From the talon.
    auto fromTalon = [&](const TalonPlace& tp) {
        const int card = talon_[tp.place];
        const int number = NumberOf(card);
        if (found_[SuitOf(card)] == number - 1) AddMove(kTalonToFound, tp.place, 0, tp.wasteEnd, tp.recycle, 55);
        if (number == 1) return;
        if (talonAutoPlay_ && !(freeCardsWait ? hosts(card) : (inPlay & TheTables().lieOn[card]) != 0)) return;
        if (number == 13) {
            if (empty >= 0) AddMove(kTalonToCol, tp.place, empty, tp.wasteEnd, tp.recycle, 40);
            return;
        }
        int to[2];
        RestingPlaces(card, to);
        for (int d : to)
            if (d >= 0) AddMove(kTalonToCol, tp.place, d, tp.wasteEnd, tp.recycle, 45);
    };
    if (talonAutoPlay_) {
        // Only the talon cards that may go up or start a line have moves.
        uint64_t wanted = ~uint64_t{0};
        if (freeCardsWait)
            wanted = hostsBy[0] | hostsBy[0] << 26 | hostsBy[1] << 13 | hostsBy[1] << 39 | nextUp;
        ForDrawOnePlaces(talonCards_ & wanted, fromTalon);
    } else {
        // Most talon cards have nowhere to go; skip those at once.
        const uint64_t movable = onTops | (empty >= 0 ? kKings : 0) | nextUp;
        if (movable & talon->reachable)
            for (int i = 0; i < talon->count; ++i)
                if (movable >> talon_[talon->places[i].place] & 1) fromTalon(talon->places[i]);
    }

    // Runs between columns, by target.
    for (unsigned targets = runTargets; targets; targets &= targets - 1)
        AddRunsOnto(std::countr_zero(targets), kingReady);
    if (empty >= 0) AddKingsInto(empty);

    // Back down from the foundations.
    for (int s = 0; s < 4; ++s) {
        const int number = found_[s];
        if (number < 3) continue;
        const int card = MakeCard(s, number);
        if (Safe(card)) continue;
        // It comes down to be used, or to let a card under it come down for a use.
        if (freeCardsWait) {
            lineStarts();
            if (!(hostsBy[s & 1] & ((uint64_t{1} << number) - 1))) continue;
        }
        if (number == 13) {
            if (empty >= 0) AddMove(kFoundToCol, s, empty, 0, 0, 5);
            continue;
        }
        int to[2];
        RestingPlaces(card, to);
        for (int d : to)
            if (d >= 0) AddMove(kFoundToCol, s, d, 0, 0, 10);
    }
    SortMoves(begin);
}

// The moves a requirement allows (see NeedAfter), found from the needed column
// alone: most positions have a requirement, and need no look at the whole table.
template <class Key>
void BasicSearch<Key>::GenerateFor(const Need& need) {
    const size_t begin = moves_.size();
    const int nc = need.column;
    const Column& t = col_[nc];
    const int top = t.size ? t.card[t.size - 1] : -1; // -1: empty, for a King
    // Only the cards that lie on its top (or Kings) may go onto it.
    const uint64_t onNeed = top >= 0 ? TheTables().lieOn[top] : kKings;
    // Each looked up only when wanted.
    auto reachable = [&] { return talonAutoPlay_ ? talonCards_ : Talon().reachable; };
    uint64_t hostsBy[2] = {0, 0};
    bool hostsKnown = false;
    auto lineStarts = [&] {
        if (!hostsKnown) LineStarts(reachable(), hostsBy);
        hostsKnown = true;
    };

    // Its top going up.
    if (top >= 0 && need.up && (NextUp() >> top & 1)) {
        const bool reveals = t.size - 1 == t.down && t.down > 0;
        AddMove(kColToFound, nc, 0, 0, 0, reveals ? 90 + t.down : 60);
    }

    // From the talon onto it.
    if (talonCards_ & onNeed) {
        auto fromTalon = [&](const TalonPlace& tp) {
            const int card = talon_[tp.place];
            if (NumberOf(card) == 1) return;
            if (talonAutoPlay_ && !(hostsBy[IsRed(card)] >> (NumberOf(card) - 1) & 1)) return;
            AddMove(kTalonToCol, tp.place, nc, tp.wasteEnd, tp.recycle, top < 0 ? 40 : 45);
        };
        if (talonAutoPlay_) {
            lineStarts();
            ForDrawOnePlaces(talonCards_ & onNeed &
                                 (hostsBy[0] | hostsBy[0] << 26 | hostsBy[1] << 13 | hostsBy[1] << 39),
                             fromTalon);
        } else {
            const TalonEntry& e = Talon();
            if (onNeed & e.reachable)
                for (int i = 0; i < e.count; ++i)
                    if (onNeed >> talon_[e.places[i].place] & 1) fromTalon(e.places[i]);
        }
    }

    // Runs onto it.
    if (top >= 0 && (onNeed & faceUp_)) AddRunsOnto(nc, [&] { return KingReady(reachable()); });
    // Kings into it when the last move emptied it.
    if (top < 0) AddKingsInto(nc);

    // Down from the foundations: onto it, or a card of the suits it allows
    // anywhere it fits.
    for (int s = 0; s < 4; ++s) {
        const int number = found_[s];
        if (number < 3) continue;
        const bool suitOk = need.suits >> s & 1;
        const int card = MakeCard(s, number);
        if (!suitOk && !(onNeed >> card & 1)) continue;
        if (Safe(card)) continue;
        lineStarts();
        if (!(hostsBy[s & 1] & ((uint64_t{1} << number) - 1))) continue;
        if (number == 13) {
            // Into it when it is empty, else into the first empty column.
            int target = top < 0 ? nc : -1;
            for (int i = 0; target < 0 && i < 7; ++i)
                if (col_[i].size == 0) target = i;
            if (target >= 0) AddMove(kFoundToCol, s, target, 0, 0, 5);
            continue;
        }
        int to[2];
        RestingPlaces(card, to);
        for (int d : to)
            if (d >= 0 && (suitOk || d == nc)) AddMove(kFoundToCol, s, d, 0, 0, 10);
    }
    SortMoves(begin);
}

// A move that gains nothing by itself is only worth making right before the move
// that uses it, so the move after it must use it. Any winning line can be
// reordered that way, each such move pushed later until just before its first
// use. The moves, and what may use them:
// - a split run: the card it uncovers, going up or taking a card;
// - a card brought down from a foundation: the card, taking a card, or the card
//   under it on the foundation, coming down too;
// - with draw one and no pass limit, a card put from the talon on a column: the
//   card, taking a card.
// A card that could take a card may wait for one dug out of a foundation, so
// bringing down the cards above that one counts as a use as well.
template <class Key>
[[gnu::always_inline]] inline auto BasicSearch<Key>::NeedAfter(const Move& m) const -> Need {
    Need need;
    if (!settings_.chainMoves) return need;
    int column = -1;
    switch (m.kind) {
    case kColToCol:
        // The uncovered card may have gone up on its own already.
        if (m.flag && col_[m.a].size > 0 && col_[m.a].size + m.n == lastSourceSize_) {
            column = m.a;
            need.up = true;
        }
        // An emptied column is for a King.
        if (!m.flag && lastSourceSize_ == m.n && col_[m.a].size == 0) {
            need.column = static_cast<int8_t>(m.a);
            return need;
        }
        break;
    case kTalonToCol:
        if (talonAutoPlay_) column = m.b;
        break;
    case kFoundToCol:
        column = m.b;
        need.suits = static_cast<uint8_t>(1u << m.a);
        break;
    default: break;
    }
    if (column < 0) return need;
    const Column& c = col_[column];
    if (c.size == 0) return Need{};
    need.column = static_cast<int8_t>(column);
    const int top = c.card[c.size - 1];
    for (int s = IsRed(top) ? 0 : 1; s < 4; s += 2)
        if (found_[s] >= NumberOf(top)) need.suits = static_cast<uint8_t>(need.suits | 1u << s);
    return need;
}

template <class Key>
void BasicSearch<Key>::AddAutos(std::vector<PlanStep>& plan, size_t from, size_t to) const {
    for (size_t i = from; i < to; ++i) {
        const AutoMove& a = autos_[i];
        if (a.fromTalon)
            plan.push_back({PlanStep::TalonToFoundation, 0, 0, 0, a.card});
        else
            plan.push_back({PlanStep::ColumnToFoundation, a.source, 0, 1, a.card});
    }
}

template <class Key>
void BasicSearch<Key>::AddStep(std::vector<PlanStep>& plan, const Undo& u) const {
    const Move& m = u.move;
    switch (m.kind) {
    case kColToFound: plan.push_back({PlanStep::ColumnToFoundation, m.a, 0, 1, u.card}); break;
    case kColToCol: plan.push_back({PlanStep::ColumnToColumn, m.a, m.b, m.n, 0}); break;
    case kTalonToFound: plan.push_back({PlanStep::TalonToFoundation, 0, 0, 1, u.card}); break;
    case kTalonToCol: plan.push_back({PlanStep::TalonToColumn, 0, m.b, 1, u.card}); break;
    case kFoundToCol: plan.push_back({PlanStep::FoundationToColumn, m.a, m.b, 1, u.card}); break;
    }
}

template <class Key>
void BasicSearch<Key>::RecordPlan(const Undo* last) {
    std::vector<Undo> line;
    for (size_t i = 1; i < frames_.size(); ++i) line.push_back(frames_[i].undo);
    if (last) line.push_back(*last);
    plan_.clear();
    AddAutos(plan_, 0, line.empty() ? autos_.size() : line.front().autoStart);
    for (size_t i = 0; i < line.size(); ++i) {
        AddStep(plan_, line[i]);
        AddAutos(plan_, line[i].autoStart, i + 1 < line.size() ? line[i + 1].autoStart : autos_.size());
    }
}

template <class Key>
void BasicSearch<Key>::Restart() {
    // Only the positions on the current line are unfinished; every other entry
    // of the table has been explored to the end and stays.
    while (frames_.size() > 1) {
        visited_.Remove(frames_.back().key);
        const Undo undo = frames_.back().undo;
        frames_.pop_back();
        Unmake(undo);
    }
    allowance_ *= kAllowanceGrowth;
    restartAt_ = nodes_ + static_cast<uint64_t>(allowance_);
    shuffled_ = true;
    moves_.clear();
    Generate();
    frames_.back() = {0, static_cast<uint32_t>(moves_.size()), 0, {}, hash_, nodes_, true};
}

template <class Key>
auto BasicSearch<Key>::Step(uint64_t nodes) -> Status {
    if (status_ != Status::Running) return status_;
    if (!started_) {
        started_ = true;
        AutoPlay();
        if (foundTotal_ == 52) {
            RecordPlan(nullptr);
            return status_ = Status::Won;
        }
        if (OrderDeadlocked(col_, found_)) return status_ = Status::Lost;
        if (visited_.Add(hash_) == Insert::Full) return status_ = Status::Full;
        Generate();
        frames_.push_back({0, static_cast<uint32_t>(moves_.size()), 0, {}, hash_, nodes_, true});
        allowance_ = kFirstAllowance;
        restartAt_ = kFirstAllowance;
    }
    const uint64_t stopAt = nodes_ + nodes;
    while (nodes_ < stopAt) {
        if (nodes_ >= restartAt_) Restart();
        Frame& f = frames_.back();
        // A position whose moves lead far is worth the order test: when it
        // fails, the rest of its moves are skipped (the position is lost).
        if (!f.tested && nodes_ - f.start >= kTestOrderAfter) {
            f.tested = true;
            if (OrderDeadlocked(col_, found_)) f.next = f.end;
        }
        if (f.next == f.end) {
            moves_.resize(f.begin);
            if (frames_.size() == 1) return status_ = Status::Lost;
            const Undo undo = f.undo;
            frames_.pop_back();
            Unmake(undo);
            continue;
        }
        const Move m = moves_[f.next++];
        const Undo u = Make(m);
        ++nodes_;
        if (foundTotal_ == 52) {
            RecordPlan(&u);
            return status_ = Status::Won;
        }
        // What may follow depends on the move that led here, so a position with
        // a requirement is its own entry; seen without one, it is done. Not so
        // after a split run: moving a pile onto the other twin keys as the
        // position before, where the uncovered card could not go up.
        const Need need = NeedAfter(m);
        Key key = hash_;
        Insert added;
        if (need.column < 0) {
            added = visited_.Add(key);
        } else if (!need.up && visited_.Contains(hash_)) {
            added = Insert::Present;
        } else {
            const Column& c = col_[need.column];
            key = WithNeed(key, TheKeys<Key>().need[c.size ? c.card[c.size - 1] : kFloor][need.up][need.suits]);
            added = visited_.Add(key);
        }
        if (added != Insert::Added) {
            Unmake(u);
            if (added == Insert::Full) return status_ = Status::Full;
            continue;
        }
        const uint32_t begin = static_cast<uint32_t>(moves_.size());
        if (need.column < 0)
            Generate();
        else
            GenerateFor(need);
        frames_.push_back({begin, static_cast<uint32_t>(moves_.size()), begin, u, key, nodes_, false});
    }
    return status_;
}

template class BasicSearch<uint64_t>;
template class BasicSearch<WideKey>;

} // namespace solver
