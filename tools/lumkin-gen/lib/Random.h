#pragma once
// A small random generator of our own, so that the same seed gives the same puzzles with any
// standard library (the distributions of <random> differ between implementations).

#include <cstdint>

namespace lumkin::gen {

class Random {
public:
    explicit Random(uint64_t seed) : _state(seed) {}

    // Seed for candidate index of a stream: independent of the order in which candidates are made.
    static uint64_t SeedFor(uint64_t stream, uint64_t index) {
        Random mix(stream * 0x9E3779B97F4A7C15ull ^ (index + 0x632BE59BD9B4E019ull));
        mix.Next();
        return mix.Next();
    }

    uint64_t Next() {
        uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // Uniform in [0, bound), bound > 0; the tiny modulo bias does not matter for puzzle making.
    int Below(int bound) { return static_cast<int>(Next() % static_cast<uint64_t>(bound)); }

    // Uniform in [low, high].
    int Between(int low, int high) { return low + Below(high - low + 1); }

    // True with probability percent / 100.
    bool Chance(int percent) { return Below(100) < percent; }

private:
    uint64_t _state;
};

}  // namespace lumkin::gen
