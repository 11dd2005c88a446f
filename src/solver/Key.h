#pragma once
// Position keys. The whole-deal tools use 64 bits, the fastest; a verdict
// shown to a player rests on 128 (see the README for the odds of a collision).
#include <cstdint>

namespace solver {

struct WideKey {
    uint64_t lo = 0; // the table slot comes from these bits
    uint64_t hi = 0;
    WideKey& operator^=(const WideKey& o) {
        lo ^= o.lo;
        hi ^= o.hi;
        return *this;
    }
    friend WideKey operator^(WideKey a, const WideKey& b) { return a ^= b; }
    bool operator==(const WideKey&) const = default;
};

inline uint64_t KeyLow(uint64_t key) { return key; }
inline uint64_t KeyLow(const WideKey& key) { return key.lo; }
inline bool KeyIsZero(uint64_t key) { return key == 0; }
inline bool KeyIsZero(const WideKey& key) { return (key.lo | key.hi) == 0; }
inline uint64_t NonZeroKey(uint64_t key) { return key ? key : 1; }
inline WideKey NonZeroKey(WideKey key) {
    if (KeyIsZero(key)) key.lo = 1;
    return key;
}

} // namespace solver
