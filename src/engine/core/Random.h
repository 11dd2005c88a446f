#pragma once
// The one shared pseudo-random generator. The engine seeds it once at start-up
// from the OS; tests and `--seed` seed it explicitly; game code never seeds it.
// xoshiro256** with an unbiased bounded draw, so a seed gives the same sequence
// on every platform and standard library.
#include <cstdint>

namespace engine {

class RandomGenerator {
public:
    explicit RandomGenerator(uint64_t seed = 0) { Seed(seed); }
    void Seed(uint64_t seed);
    uint64_t Next();
    // Uniform integer in [min, max); min when max <= min.
    int Range(int min, int max);
    // Uniform float in [min, max] (either order).
    float Range(float min, float max);
    // Uniform float in [0, 1].
    float Value();
private:
    uint64_t s_[4];
};

class Random {
public:
    static void InitState(uint64_t seed) { Shared().Seed(seed); }
    static void SeedFromOs();
    static int Range(int min, int max) { return Shared().Range(min, max); }
    static float Range(float min, float max) { return Shared().Range(min, max); }
    static float value() { return Shared().Value(); }
    static RandomGenerator& Shared();
};

} // namespace engine
