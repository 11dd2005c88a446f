/*
 * Expands one seed into four words of state and draws integers and floats from it, each draw
 * moving the state on through Next. The shared generator starts from a fixed seed, so its sequence
 * repeats from run to run until InitState or SeedFromOs replaces that state.
 */
#include "engine/core/Random.h"

#include <random>

namespace engine {
namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
inline uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}

void RandomGenerator::Seed(uint64_t seed) {
    for (auto& s : s_) s = SplitMix(seed);
}

uint64_t RandomGenerator::Next() {
    const uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    const uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
}

int RandomGenerator::Range(int min, int max) {
    if (max <= min) return min;
    // Widened before subtracting, since INT_MAX - INT_MIN overflows int. For min -2 and max 3 the
    // span is 5, so a remainder of 4 gives 2, the largest result.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // Rejection keeps every value equally likely.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t r;
    // Terminates quickly, as fewer than span of the 2^64 values are redrawn.
    do { r = Next(); } while (r >= limit);
    return static_cast<int>(min + static_cast<int64_t>(r % span));
}

float RandomGenerator::Value() {
    // 24 random bits over 2^24 - 1 so that both ends are reachable.
    return static_cast<float>(Next() >> 40) / 16777215.0f;
}

float RandomGenerator::Range(float min, float max) { return min + (max - min) * Value(); }

RandomGenerator& Random::Shared() {
    static RandomGenerator generator(0x5EEDull);
    return generator;
}

void Random::SeedFromOs() {
    std::random_device rd;
    uint64_t seed = (static_cast<uint64_t>(rd()) << 32) ^ rd();
    InitState(seed);
}

} // namespace engine
