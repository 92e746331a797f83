// lumkin-synth --out DIR
// Writes the game's sounds as 16-bit mono WAV files into DIR: the board's four effects, line-on.wav (a
// soft pluck), line-off.wav (a lower one), level-start.wav (a rising chime) and level-complete.wav (a
// short arpeggio), and the six ambient loops birds.wav, water.wav, crickets.wav, owl.wav, rain.wav and
// wind.wav. The output is the same bytes on every run. Exit status: 0, or 1 when a file cannot be
// written.

#include <CLI/CLI.hpp>

#include "platform/Services.h"
#include "sound/synth/Dsp.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

using synth::kPi;
using synth::kRate;
using synth::Noise;
using synth::Samples;

Samples silence(double seconds) {
    return Samples(size_t(seconds * kRate), 0.0);
}

// Adds the sound into the mix from the given time on, growing the mix as needed.
void mixAt(Samples& mix, const Samples& sound, double atSeconds, double gain) {
    const size_t start = size_t(atSeconds * kRate);
    if (mix.size() < start + sound.size()) mix.resize(start + sound.size(), 0.0);
    for (size_t i = 0; i < sound.size(); ++i) mix[start + i] += sound[i] * gain;
}

// A plucked string (Karplus-Strong): a delay line of one period, filled with softened noise and
// averaged on every pass, so the high partials die first. brightness below 1 damps it further.
Samples pluck(double frequency, double seconds, double brightness, uint32_t seed) {
    Noise noise(seed);
    const size_t period = std::max<size_t>(2, size_t(std::lround(kRate / frequency)));
    std::vector<double> delay(period);
    double smooth = 0.0;
    for (auto& v : delay) {
        // A low-passed burst makes the attack soft rather than scratchy.
        smooth += (noise.Next() - smooth) * 0.5;
        v = smooth;
    }
    Samples out(size_t(seconds * kRate));
    size_t pos = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const size_t next = (pos + 1) % period;
        const double value = delay[pos];
        delay[pos] = brightness * 0.5 * (delay[pos] + delay[next]);
        pos = next;
        // A quiet sine at the fundamental gives the pluck a round body.
        const double t = double(i) / kRate;
        out[i] = value + 0.25 * std::sin(2.0 * kPi * frequency * t) * std::exp(-t * 9.0);
    }
    return out;
}

// A bell: a few inharmonic partials, each with its own decay, after a short attack.
Samples bell(double frequency, double seconds, double decay) {
    struct Partial {
        double ratio, gain, decayScale;
    };
    constexpr Partial partials[] = {{1.0, 1.0, 1.0}, {2.0, 0.35, 1.6}, {2.76, 0.22, 2.4}, {5.4, 0.08, 4.0}};
    Samples out(size_t(seconds * kRate));
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate;
        const double attack = std::min(1.0, t / 0.006);
        double v = 0.0;
        for (const auto& p : partials) {
            v += p.gain * std::sin(2.0 * kPi * frequency * p.ratio * t) * std::exp(-t * decay * p.decayScale);
        }
        out[i] = v * attack;
    }
    return out;
}

// Scales the sound to the given peak and fades out its last milliseconds so it ends without a click.
void finish(Samples& sound, double peak) {
    double max = 0.0;
    for (double v : sound) max = std::max(max, std::abs(v));
    const double scale = max > 0.0 ? peak / max : 0.0;
    const size_t fade = std::min(sound.size(), size_t(0.02 * kRate));
    for (size_t i = 0; i < sound.size(); ++i) {
        double v = sound[i] * scale;
        const size_t fromEnd = sound.size() - i;
        if (fromEnd <= fade) v *= double(fromEnd) / double(fade);
        sound[i] = v;
    }
}

Samples lineOn() {
    Samples s = pluck(587.33, 0.35, 0.996, 11);  // D5
    finish(s, 0.6);
    return s;
}

Samples lineOff() {
    Samples s = pluck(392.00, 0.30, 0.990, 23);  // G4, duller and shorter
    finish(s, 0.55);
    return s;
}

Samples levelStart() {
    // C5, G5, C6: each bell a little later and higher.
    Samples mix = silence(0.1);
    const double notes[] = {523.25, 783.99, 1046.50};
    for (int i = 0; i < 3; ++i) mixAt(mix, bell(notes[i], 1.3 - 0.12 * i, 2.4), 0.12 * i, 1.0 - 0.15 * i);
    finish(mix, 0.7);
    return mix;
}

Samples levelComplete() {
    // C5, E5, G5, C6 in quick succession, the last one left to ring.
    Samples mix = silence(0.1);
    const double notes[] = {523.25, 659.25, 783.99, 1046.50};
    for (int i = 0; i < 4; ++i) {
        Samples note = pluck(notes[i], i == 3 ? 1.1 : 0.5, 0.997, uint32_t(41 + i));
        mixAt(mix, note, 0.11 * i, 1.0);
        mixAt(mix, bell(notes[i] * 2.0, i == 3 ? 1.1 : 0.5, 4.0), 0.11 * i, 0.25);
    }
    finish(mix, 0.75);
    return mix;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Writes the game's sound effects and ambient loops as WAV files."};
    std::string outDir;
    app.add_option("--out", outDir, "folder for the WAV files")->required();
    CLI11_PARSE(app, argc, argv);

    const std::pair<const char*, Samples> sounds[] = {
        {"line-on.wav", lineOn()},           {"line-off.wav", lineOff()},
        {"level-start.wav", levelStart()},   {"level-complete.wav", levelComplete()},
        {"birds.wav", synth::Birds()},       {"water.wav", synth::Water()},
        {"crickets.wav", synth::Crickets()}, {"owl.wav", synth::Owl()},
        {"rain.wav", synth::Rain()},         {"wind.wav", synth::Wind()},
    };
    for (const auto& [name, samples] : sounds) {
        std::string error;
        if (!lumkin::WriteFileAtomically(std::filesystem::path(outDir) / name, synth::Wav(samples), &error)) {
            std::cerr << "lumkin-synth: " << error << std::endl;
            return 1;
        }
    }
    return 0;
}
