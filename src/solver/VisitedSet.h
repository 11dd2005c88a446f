#pragma once
// The transposition table: a set of 64-bit position keys with open addressing.
// It grows by steps while the whole of it (old and new table during a rehash)
// stays within the memory budget; a full table ends the search as undecided.
#include <cstddef>
#include <cstdint>

namespace solver {

class VisitedSet {
public:
    explicit VisitedSet(size_t maxBytes);
    ~VisitedSet();
    VisitedSet(const VisitedSet&) = delete;
    VisitedSet& operator=(const VisitedSet&) = delete;

    enum class Insert { Added, Present, Full };
    Insert Add(uint64_t key);
    bool Contains(uint64_t key) const;
    void Remove(uint64_t key);
    // Starts loading the key's slot, so that a lookup soon after finds it in cache.
    void Prefetch(uint64_t key) const {
        if (capacity_) __builtin_prefetch(slots_ + Slot(key));
    }

    // The budget from the next growth on (a table already full stays so).
    void SetBudget(size_t maxBytes) { maxBytes_ = maxBytes; }

    size_t Count() const { return count_; }
    size_t Bytes() const { return capacity_ * sizeof(uint64_t); }
    size_t PeakBytes() const { return peakBytes_; }

private:
    bool Grow();
    size_t Slot(uint64_t key) const {
        return static_cast<size_t>((static_cast<unsigned __int128>(key) * capacity_) >> 64);
    }

    uint64_t* slots_ = nullptr;
    size_t capacity_ = 0;
    size_t count_ = 0;
    size_t growAt_ = 0;
    size_t maxBytes_;
    size_t peakBytes_ = 0;
    bool full_ = false;
};

inline VisitedSet::Insert VisitedSet::Add(uint64_t key) {
    if (key == 0) key = 1; // 0 marks a free slot
    if (count_ >= growAt_ && !Grow()) return Insert::Full;
    size_t i = Slot(key);
    while (true) {
        const uint64_t k = slots_[i];
        if (k == key) return Insert::Present;
        if (k == 0) break;
        if (++i == capacity_) i = 0;
    }
    slots_[i] = key;
    ++count_;
    return Insert::Added;
}

inline bool VisitedSet::Contains(uint64_t key) const {
    if (key == 0) key = 1;
    if (capacity_ == 0) return false;
    for (size_t i = Slot(key);; ) {
        const uint64_t k = slots_[i];
        if (k == key) return true;
        if (k == 0) return false;
        if (++i == capacity_) i = 0;
    }
}

} // namespace solver
