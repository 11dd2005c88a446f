#include "solver/VisitedSet.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace solver {
namespace {
constexpr size_t kFirstCapacity = size_t{1} << 13;
constexpr size_t kHugePage = size_t{2} << 20;
// From this size a table sits on 2 MB pages: the probes land anywhere, and
// small pages would make nearly every probe a TLB miss as well as a cache miss
// (and every first touch a page fault, which threads of one process take in
// turns).
#if defined(__EMSCRIPTEN__)
// WebAssembly has no pages to map: its mmap is an allocation cleared at once, which
// cannot be trimmed or handed back in part. The heap serves every size there.
constexpr size_t kMappedFrom = SIZE_MAX;
#else
constexpr size_t kMappedFrom = kHugePage;
#endif

uint64_t* MapSlots(size_t bytes) {
    // Map a little more and trim it to a 2 MB boundary.
    void* raw = mmap(nullptr, bytes + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) return nullptr;
    const uintptr_t start = reinterpret_cast<uintptr_t>(raw);
    const uintptr_t aligned = (start + kHugePage - 1) & ~(kHugePage - 1);
    if (aligned > start) munmap(raw, aligned - start);
    const uintptr_t end = start + bytes + kHugePage;
    if (end > aligned + bytes) munmap(reinterpret_cast<void*>(aligned + bytes), end - (aligned + bytes));
    void* p = reinterpret_cast<void*>(aligned);
    madvise(p, bytes, MADV_HUGEPAGE);
    return static_cast<uint64_t*>(p);
}

// Tables are handled here as 64-bit words, whatever their key.
void ReleaseSlots(uint64_t* slots, size_t count) {
    const size_t bytes = count * sizeof(uint64_t);
    if (bytes < kMappedFrom)
        std::free(slots);
    else
        munmap(slots, bytes);
}

// Each thread keeps the tables it let go of, up to 32 MB (held until the
// thread ends): many solves in a row on many threads would otherwise spend a
// tenth of their time in the system, faulting fresh pages in and handing them
// back (each handed back costs every core running the process an interrupt).
constexpr size_t kKeptBytes = size_t{32} << 20;
struct KeptTables {
    static constexpr int kMax = 24;
    uint64_t* slots[kMax];
    size_t count[kMax];
    int n = 0;
    size_t bytes = 0;
    ~KeptTables() {
        for (int i = 0; i < n; ++i) ReleaseSlots(slots[i], count[i]);
        // A table let go of later still (by an object outliving the thread's
        // own) is released at once.
        n = kMax;
    }
};
thread_local KeptTables kept;

void FreeSlots(uint64_t* slots, size_t count);

// A large table takes a while to fault in (or clear) and to fill (a 64 MB one
// about a tenth of a second): a search that may be called off asks this often.
constexpr size_t kAskEvery = size_t{1} << 16; // words cleared or touched, or entries moved

// A kept table of exactly `count` slots, as it was left; null when none is kept.
uint64_t* TakeKept(size_t count) {
    for (int i = 0; i < kept.n; ++i) {
        if (kept.count[i] != count) continue;
        uint64_t* slots = kept.slots[i];
        kept.bytes -= count * sizeof(uint64_t);
        --kept.n;
        kept.slots[i] = kept.slots[kept.n];
        kept.count[i] = kept.count[kept.n];
        return slots;
    }
    return nullptr;
}

// Zeroed: a kept table is cleared, a new one comes zeroed from the heap or
// the system.
uint64_t* AllocateSlots(size_t count, const std::function<bool()>* keepGoing = nullptr) {
    const size_t bytes = count * sizeof(uint64_t);
    if (uint64_t* slots = TakeKept(count)) {
        for (size_t at = 0; at < count; at += kAskEvery) {
            if (keepGoing && !(*keepGoing)()) {
                FreeSlots(slots, count);
                return nullptr;
            }
            std::memset(slots + at, 0, std::min(kAskEvery, count - at) * sizeof(uint64_t));
        }
        return slots;
    }
    uint64_t* slots = bytes < kMappedFrom ? static_cast<uint64_t*>(std::calloc(count, sizeof(uint64_t))) : MapSlots(bytes);
    // Fresh pages are first written here, one fault each: a page first read
    // while probing would fault twice, the second time interrupting every core
    // running the process.
    if (slots)
        for (size_t i = 0; i < count; i += 4096 / sizeof(uint64_t)) {
            reinterpret_cast<volatile uint64_t*>(slots)[i] = 0;
            if (keepGoing && i % kAskEvery == 0 && !(*keepGoing)()) {
                FreeSlots(slots, count);
                return nullptr;
            }
        }
    return slots;
}

// For a growth by parts, which clears the table itself a part at a time: a kept table
// as it was left, or memory whose pages are not touched yet.
uint64_t* AllocateUnclearedSlots(size_t count) {
    const size_t bytes = count * sizeof(uint64_t);
    if (uint64_t* slots = TakeKept(count)) return slots;
    return bytes < kMappedFrom ? static_cast<uint64_t*>(std::malloc(bytes)) : MapSlots(bytes);
}

void FreeSlots(uint64_t* slots, size_t count) {
    if (!slots) return;
    const size_t bytes = count * sizeof(uint64_t);
    if (kept.n < KeptTables::kMax && kept.bytes + bytes <= kKeptBytes) {
        kept.slots[kept.n] = slots;
        kept.count[kept.n++] = count;
        kept.bytes += bytes;
    } else {
        ReleaseSlots(slots, count);
    }
}
template <class Key>
Key* Allocate(size_t count, const std::function<bool()>* keepGoing = nullptr) {
    static_assert(sizeof(Key) % sizeof(uint64_t) == 0);
    return reinterpret_cast<Key*>(AllocateSlots(count * (sizeof(Key) / sizeof(uint64_t)), keepGoing));
}
template <class Key>
Key* AllocateUncleared(size_t count) {
    return reinterpret_cast<Key*>(AllocateUnclearedSlots(count * (sizeof(Key) / sizeof(uint64_t))));
}
template <class Key>
void Free(Key* slots, size_t count) {
    FreeSlots(reinterpret_cast<uint64_t*>(slots), count * (sizeof(Key) / sizeof(uint64_t)));
}

// Linear probing stays short up to about three quarters full.
size_t GrowPoint(size_t capacity) { return capacity / 4 * 3; }
} // namespace

template <class Key>
VisitedSet<Key>::VisitedSet(size_t maxBytes) : maxBytes_(maxBytes) {
    size_t capacity = kFirstCapacity;
    while (capacity > 64 && capacity * sizeof(Key) > maxBytes_) capacity /= 2;
    slots_ = Allocate<Key>(capacity);
    if (slots_) {
        capacity_ = capacity;
        growAt_ = GrowPoint(capacity);
        peakBytes_ = capacity * sizeof(Key);
    } else {
        full_ = true;
    }
}

template <class Key>
VisitedSet<Key>::~VisitedSet() {
    Free(slots_, capacity_);
    if (next_) Free(next_, nextCapacity_);
}

// Backward-shift deletion keeps every probe chain unbroken without tombstones.
template <class Key>
void VisitedSet<Key>::Remove(Key key) {
    key = NonZeroKey(key);
    if (capacity_ == 0) return;
    size_t i = Slot(key);
    while (slots_[i] != key) {
        if (KeyIsZero(slots_[i])) return;
        if (++i == capacity_) i = 0;
    }
    size_t j = i;
    while (true) {
        if (++j == capacity_) j = 0;
        const Key k = slots_[j];
        if (KeyIsZero(k)) break;
        const size_t home = Slot(k);
        // The entry at j may stay when its home lies cyclically in (i, j].
        const bool stays = i <= j ? (i < home && home <= j) : (i < home || home <= j);
        if (stays) continue;
        slots_[i] = k;
        i = j;
    }
    slots_[i] = Key{};
    --count_;
}

template <class Key>
size_t VisitedSet<Key>::NextCapacity() const {
    const size_t budgetSlots = maxBytes_ / sizeof(Key);
    // The old table lives on while the new one fills, so both count.
    size_t capacity = capacity_ * 2;
    if (capacity_ + capacity > budgetSlots) capacity = budgetSlots > capacity_ ? budgetSlots - capacity_ : 0;
    return capacity < capacity_ + capacity_ / 4 ? 0 : capacity;
}

template <class Key>
bool VisitedSet<Key>::Grow() {
    if (full_) return false;
    const size_t capacity = NextCapacity();
    if (!capacity) {
        full_ = true;
        return false;
    }
    Key* slots = Allocate<Key>(capacity, keepGoing_);
    if (!slots) {
        full_ = true;
        return false;
    }
    const size_t oldCapacity = capacity_;
    Key* old = slots_;
    slots_ = slots;
    capacity_ = capacity;
    for (size_t j = 0; j < oldCapacity; ++j) {
        // Called off half way: the search ends here, as on a full table.
        if (keepGoing_ && j % kAskEvery == 0 && j > 0 && !(*keepGoing_)()) {
            Free(slots, capacity);
            slots_ = old;
            capacity_ = oldCapacity;
            full_ = true;
            return false;
        }
        const Key key = old[j];
        if (KeyIsZero(key)) continue;
        size_t i = Slot(key);
        while (!KeyIsZero(slots_[i])) {
            if (++i == capacity_) i = 0;
        }
        slots_[i] = key;
    }
    Free(old, oldCapacity);
    const size_t bytes = (oldCapacity + capacity) * sizeof(Key);
    if (bytes > peakBytes_) peakBytes_ = bytes;
    growAt_ = GrowPoint(capacity);
    return true;
}

template <class Key>
bool VisitedSet<Key>::GrowSome(size_t work) {
    if (full_) return true;
    if (!next_) {
        const size_t capacity = NextCapacity();
        // Memory straight from the system or the heap (its pages not yet touched), or a
        // kept table: cleared here in parts either way.
        if (capacity) next_ = AllocateUncleared<Key>(capacity);
        if (!next_) {
            full_ = true;
            return true;
        }
        nextCapacity_ = capacity;
        cleared_ = moved_ = 0;
        peakBytes_ = std::max(peakBytes_, (capacity_ + nextCapacity_) * sizeof(Key));
    }
    // Clearing is sequential and far cheaper than a move, which lands anywhere.
    if (cleared_ < nextCapacity_) {
        const size_t n = std::min(nextCapacity_ - cleared_, work * 16);
        std::memset(static_cast<void*>(next_ + cleared_), 0, n * sizeof(Key));
        cleared_ += n;
        return false;
    }
    const size_t end = std::min(capacity_, moved_ + work);
    for (; moved_ < end; ++moved_) {
        const Key key = slots_[moved_];
        if (KeyIsZero(key)) continue;
        size_t i = static_cast<size_t>((static_cast<unsigned __int128>(KeyLow(key)) * nextCapacity_) >> 64);
        while (!KeyIsZero(next_[i])) {
            if (++i == nextCapacity_) i = 0;
        }
        next_[i] = key;
    }
    if (moved_ < capacity_) return false;
    Free(slots_, capacity_);
    slots_ = next_;
    capacity_ = nextCapacity_;
    growAt_ = GrowPoint(capacity_);
    next_ = nullptr;
    nextCapacity_ = 0;
    return true;
}

template class VisitedSet<uint64_t>;
template class VisitedSet<WideKey>;

} // namespace solver
