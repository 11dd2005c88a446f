#pragma once
// The transposition table: a set of position keys (64 or 128 bits, Key.h) with open addressing.
// It grows by steps while the whole of it (old and new table during a rehash)
// stays within the memory budget; a full table ends the search as undecided.
#include <cstddef>
#include <cstdint>
#include <functional>

#include "solver/Key.h"

namespace solver {

template <class Key>
class VisitedSet {
public:
    explicit VisitedSet(size_t maxBytes);
    ~VisitedSet();
    VisitedSet(const VisitedSet&) = delete;
    VisitedSet& operator=(const VisitedSet&) = delete;

    enum class Insert { Added, Present, Full };
    Insert Add(Key key);
    bool Contains(Key key) const;
    void Remove(Key key);
    // Starts loading the key's slot, so that a lookup soon after finds it in cache.
    void Prefetch(const Key& key) const {
        if (capacity_) __builtin_prefetch(slots_ + Slot(key));
    }

    // The budget from the next growth on (a table already full stays so).
    void SetBudget(size_t maxBytes) { maxBytes_ = maxBytes; }
    // Asked now and then while the table grows; false leaves it full (the
    // search is being called off). Null: never asked.
    void SetKeepGoing(const std::function<bool()>* keepGoing) { keepGoing_ = keepGoing; }

    // Growth by parts, for a search worked in slices (a whole growth of a large table
    // takes longer than a frame): when the next `adds` could make the table grow,
    // GrowSome does about `work` entries of that growth at a time (clearing the new
    // table, then moving the entries over) and returns true once it is over. No Add,
    // Contains or Remove until then.
    bool GrowthDue(size_t adds) const { return !full_ && (next_ || count_ + adds >= growAt_); }
    bool GrowSome(size_t work);

    size_t Count() const { return count_; }
    size_t Bytes() const { return (capacity_ + nextCapacity_) * sizeof(Key); }
    size_t PeakBytes() const { return peakBytes_; }

private:
    bool Grow();
    // The size the next growth takes, 0 when the budget holds none.
    size_t NextCapacity() const;
    size_t Slot(const Key& key) const {
        return static_cast<size_t>((static_cast<unsigned __int128>(KeyLow(key)) * capacity_) >> 64);
    }

    Key* slots_ = nullptr;
    size_t capacity_ = 0;
    size_t count_ = 0;
    size_t growAt_ = 0;
    size_t maxBytes_;
    size_t peakBytes_ = 0;
    bool full_ = false;
    const std::function<bool()>* keepGoing_ = nullptr;
    // A growth by parts under way: the new table, its slots cleared so far, the old
    // table's slots moved so far.
    Key* next_ = nullptr;
    size_t nextCapacity_ = 0;
    size_t cleared_ = 0;
    size_t moved_ = 0;
};

template <class Key>
inline typename VisitedSet<Key>::Insert VisitedSet<Key>::Add(Key key) {
    key = NonZeroKey(key); // 0 marks a free slot
    if (count_ >= growAt_ && !Grow()) return Insert::Full;
    size_t i = Slot(key);
    while (true) {
        const Key& k = slots_[i];
        if (k == key) return Insert::Present;
        if (KeyIsZero(k)) break;
        if (++i == capacity_) i = 0;
    }
    slots_[i] = key;
    ++count_;
    return Insert::Added;
}

template <class Key>
inline bool VisitedSet<Key>::Contains(Key key) const {
    key = NonZeroKey(key);
    if (capacity_ == 0) return false;
    for (size_t i = Slot(key);; ) {
        const Key& k = slots_[i];
        if (k == key) return true;
        if (KeyIsZero(k)) return false;
        if (++i == capacity_) i = 0;
    }
}

} // namespace solver
