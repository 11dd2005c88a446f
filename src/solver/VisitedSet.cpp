#include "solver/VisitedSet.h"

#include <cstdlib>

namespace solver {
namespace {
constexpr size_t kFirstCapacity = size_t{1} << 13;
// Linear probing stays short up to about three quarters full.
size_t GrowPoint(size_t capacity) { return capacity / 4 * 3; }
} // namespace

VisitedSet::VisitedSet(size_t maxBytes) : maxBytes_(maxBytes) {
    size_t capacity = kFirstCapacity;
    while (capacity > 64 && capacity * sizeof(uint64_t) > maxBytes_) capacity /= 2;
    // calloc: large tables come zeroed from the system without touching every page.
    slots_ = static_cast<uint64_t*>(std::calloc(capacity, sizeof(uint64_t)));
    if (slots_) {
        capacity_ = capacity;
        growAt_ = GrowPoint(capacity);
        peakBytes_ = capacity * sizeof(uint64_t);
    } else {
        full_ = true;
    }
}

VisitedSet::~VisitedSet() { std::free(slots_); }

VisitedSet::Insert VisitedSet::Add(uint64_t key) {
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

bool VisitedSet::Contains(uint64_t key) const {
    if (key == 0) key = 1;
    if (capacity_ == 0) return false;
    for (size_t i = Slot(key);; ) {
        const uint64_t k = slots_[i];
        if (k == key) return true;
        if (k == 0) return false;
        if (++i == capacity_) i = 0;
    }
}

// Backward-shift deletion keeps every probe chain unbroken without tombstones.
void VisitedSet::Remove(uint64_t key) {
    if (key == 0) key = 1;
    if (capacity_ == 0) return;
    size_t i = Slot(key);
    while (slots_[i] != key) {
        if (slots_[i] == 0) return;
        if (++i == capacity_) i = 0;
    }
    size_t j = i;
    while (true) {
        if (++j == capacity_) j = 0;
        const uint64_t k = slots_[j];
        if (k == 0) break;
        const size_t home = Slot(k);
        // The entry at j may stay when its home lies cyclically in (i, j].
        const bool stays = i <= j ? (i < home && home <= j) : (i < home || home <= j);
        if (stays) continue;
        slots_[i] = k;
        i = j;
    }
    slots_[i] = 0;
    --count_;
}

bool VisitedSet::Grow() {
    if (full_) return false;
    const size_t budgetSlots = maxBytes_ / sizeof(uint64_t);
    // The old table lives on while the new one fills, so both count.
    size_t capacity = capacity_ * 2;
    if (capacity_ + capacity > budgetSlots) capacity = budgetSlots > capacity_ ? budgetSlots - capacity_ : 0;
    if (capacity < capacity_ + capacity_ / 4) {
        full_ = true;
        return false;
    }
    uint64_t* slots = static_cast<uint64_t*>(std::calloc(capacity, sizeof(uint64_t)));
    if (!slots) {
        full_ = true;
        return false;
    }
    const size_t oldCapacity = capacity_;
    uint64_t* old = slots_;
    slots_ = slots;
    capacity_ = capacity;
    for (size_t j = 0; j < oldCapacity; ++j) {
        const uint64_t key = old[j];
        if (!key) continue;
        size_t i = Slot(key);
        while (slots_[i]) {
            if (++i == capacity_) i = 0;
        }
        slots_[i] = key;
    }
    std::free(old);
    const size_t bytes = (oldCapacity + capacity) * sizeof(uint64_t);
    if (bytes > peakBytes_) peakBytes_ = bytes;
    growAt_ = GrowPoint(capacity);
    return true;
}

} // namespace solver
