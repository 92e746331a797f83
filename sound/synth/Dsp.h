#pragma once
// What the synthesiser's sounds are made of: sample buffers at one rate, a seeded noise source, and
// the WAV writer. Every sound is the same bytes on every run.

#include <cstdint>
#include <string>
#include <vector>

namespace synth {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

using Samples = std::vector<double>;

// A fixed-seed xorshift generator, uniform in [-1, 1].
class Noise {
public:
    explicit Noise(uint32_t seed) : _state(seed ? seed : 1) {}
    double Next() {
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        return double(_state) / 4294967295.0 * 2.0 - 1.0;
    }
    // Uniform in [lo, hi].
    double Range(double lo, double hi) { return lo + (Next() + 1.0) * 0.5 * (hi - lo); }

private:
    uint32_t _state;
};

// 16-bit mono PCM.
std::string Wav(const Samples& sound);

// The six ambient loops, each joining its end to its start: birds, water, crickets, owl, rain, wind.
Samples Birds();
Samples Water();
Samples Crickets();
Samples Owl();
Samples Rain();
Samples Wind();

}  // namespace synth
