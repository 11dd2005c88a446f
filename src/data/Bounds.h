#pragma once
// Limits the loader puts on stored numbers and texts, so that whatever a record held,
// the game's own arithmetic on it never overflows and a store never grows past what
// a start reads back.
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace Bounds {

// Counters read back above this are taken as this: one session cannot add the more
// than a billion steps it would take to reach the 32-bit limit from here.
inline constexpr int32_t CounterCeiling = 1'000'000'000;
// Longest text member kept (clock text, names); real ones are a few characters.
inline constexpr std::size_t MaxText = 4096;

inline int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : v > hi ? hi : v; }

inline int32_t SaturatingAdd(int32_t a, int32_t b) {
    const int64_t sum = int64_t{a} + b;
    if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(sum);
}

inline void Counter(int32_t& v) { v = Clamp(v, 0, CounterCeiling); }
inline void Signed(int32_t& v) { v = Clamp(v, -CounterCeiling, CounterCeiling); }
inline void Text(std::optional<std::string>& s) {
    if (!s || s->size() <= MaxText) return;
    std::size_t n = MaxText;
    while (n > 0 && (static_cast<unsigned char>((*s)[n]) & 0xC0) == 0x80) --n; // whole characters only
    s->resize(n);
}

} // namespace Bounds
