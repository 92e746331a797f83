// The six ambient loops. Each is built on a loop of fixed length: events (chirps, bubbles, drops,
// hoots) that run past the end carry on at the start, and continuous beds (brook, rain, wind) are
// filtered noise whose end is crossfaded into its start, so every loop joins without a click. Each is
// then brought to a common loudness and kept below -1 dBFS.

#include <algorithm>
#include <cmath>
#include <numeric>

#include "sound/synth/Dsp.h"

namespace synth {

namespace {

// Adds `sound` into the loop from `at` seconds, wrapping past the end to the start.
void mixWrapped(Samples& loop, const Samples& sound, double at, double gain) {
    const size_t n = loop.size();
    const size_t start = size_t(at * kRate) % n;
    for (size_t i = 0; i < sound.size(); ++i) loop[(start + i) % n] += sound[i] * gain;
}

// Two-pole resonant band-pass (state-variable filter), run over the samples in place.
struct BandPass {
    double low = 0, band = 0;
    double step(double x, double frequency, double q) {
        const double f = 2.0 * std::sin(kPi * std::min(frequency, kRate * 0.2) / kRate);
        const double high = x - low - band / q;
        band += f * high;
        low += f * band;
        return band;
    }
};

struct OnePole {
    double y = 0;
    double low(double x, double cutoff) {
        const double a = 1.0 - std::exp(-2.0 * kPi * cutoff / kRate);
        y += a * (x - y);
        return y;
    }
};

// A continuous bed of `seconds` made by `make` over a little more, with its tail crossfaded (equal
// power) into its head, so it loops.
template <class Make>
Samples seamlessBed(double seconds, double fade, Make make) {
    const size_t n = size_t(seconds * kRate);
    const size_t f = size_t(fade * kRate);
    Samples raw(n + f);
    for (size_t i = 0; i < raw.size(); ++i) raw[i] = make(i);
    Samples out(raw.begin(), raw.begin() + long(n));
    for (size_t i = 0; i < f; ++i) {
        const double t = double(i) / double(f);
        out[i] = raw[i] * std::sin(0.5 * kPi * t) + raw[n + i] * std::cos(0.5 * kPi * t);
    }
    return out;
}

// Loudness: continuous beds by their RMS, sparse calls by the RMS of their loudest tenth of 50 ms
// windows, so that a preset's level means the same for every channel. Then the peak is held below
// -1 dBFS.
void level(Samples& s, bool sparse, double target) {
    double rms = 0;
    if (sparse) {
        const size_t w = size_t(0.05 * kRate);
        std::vector<double> windows;
        for (size_t i = 0; i + w <= s.size(); i += w) {
            double e = 0;
            for (size_t j = i; j < i + w; ++j) e += s[j] * s[j];
            windows.push_back(e / double(w));
        }
        std::sort(windows.rbegin(), windows.rend());
        const size_t top = std::max<size_t>(1, windows.size() / 10);
        rms = std::sqrt(std::accumulate(windows.begin(), windows.begin() + long(top), 0.0) / double(top));
    } else {
        double e = 0;
        for (double v : s) e += v * v;
        rms = std::sqrt(e / double(s.size()));
    }
    double gain = rms > 0 ? target / rms : 0;
    double peak = 0;
    for (double v : s) peak = std::max(peak, std::abs(v));
    const double ceiling = 0.85;  // -1.4 dBFS
    if (peak * gain > ceiling) gain = ceiling / peak;
    for (double& v : s) v *= gain;
}

// One chirp: a sine gliding from f0 to f1 with a soft bell envelope and a little second harmonic.
Samples chirp(double f0, double f1, double seconds) {
    Samples out(size_t(seconds * kRate));
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / double(out.size());
        const double f = f0 + (f1 - f0) * t;
        phase += 2.0 * kPi * f / kRate;
        const double env = std::pow(std::sin(kPi * t), 2.0);
        out[i] = env * (std::sin(phase) + 0.18 * std::sin(2.0 * phase));
    }
    return out;
}

}  // namespace

Samples Birds() {
    constexpr double kSeconds = 14.0;
    Samples loop(size_t(kSeconds * kRate), 0.0);
    Noise rng(101);
    // Three birds with their own voices; each sings short phrases at random moments.
    struct Voice {
        double base, spread, gain;
    };
    const Voice voices[] = {{3200, 900, 1.0}, {4300, 700, 0.7}, {2500, 500, 0.55}};
    double at = 0.3;
    while (at < kSeconds) {
        const Voice& v = voices[size_t(rng.Range(0, 2.999))];
        const int notes = int(rng.Range(2, 7.99));
        double t = at;
        const double rise = rng.Range(-1, 1);
        for (int k = 0; k < notes; ++k) {
            const double f0 = v.base + rng.Range(-v.spread, v.spread) * 0.5 + rise * 120.0 * k;
            const double f1 = f0 + rng.Range(-v.spread, v.spread);
            const double len = rng.Range(0.04, 0.13);
            mixWrapped(loop, chirp(f0, f1, len), t, v.gain * rng.Range(0.6, 1.0));
            t += len + rng.Range(0.02, 0.09);
        }
        // Now and then a trill: quick repeats of one note.
        if (rng.Next() > 0.6) {
            const double f = v.base * rng.Range(0.9, 1.2);
            for (int k = 0; k < 8; ++k) mixWrapped(loop, chirp(f, f * 1.08, 0.03), t + 0.045 * k, v.gain * 0.5);
        }
        at += rng.Range(0.6, 2.2);
    }
    level(loop, true, 0.16);
    return loop;
}

Samples Water() {
    constexpr double kSeconds = 10.0;
    Noise rng(202);
    Noise bedNoise(203);
    BandPass bed;
    OnePole slow;
    // The brook's rush: noise through a low band that wanders a little.
    Samples loop = seamlessBed(kSeconds, 0.5, [&](size_t i) {
        const double t = double(i) / kRate;
        const double centre = 700.0 + 250.0 * std::sin(2.0 * kPi * t / 5.0) + 150.0 * slow.low(bedNoise.Next(), 2.0);
        return bed.step(bedNoise.Next(), centre, 0.8) * 0.35;
    });
    // Bubbles: short sines that rise as they ring out, many a second, in small bursts.
    double at = 0;
    while (at < kSeconds) {
        const int burst = int(rng.Range(1, 4.99));
        for (int k = 0; k < burst; ++k) {
            const double f = rng.Range(450, 1600);
            const double decay = rng.Range(25, 60);
            const double len = 0.08;
            Samples b(size_t(len * kRate));
            double phase = 0;
            for (size_t i = 0; i < b.size(); ++i) {
                const double t = double(i) / kRate;
                phase += 2.0 * kPi * f * (1.0 + 3.0 * t) / kRate;
                b[i] = std::sin(phase) * std::exp(-t * decay) * std::min(1.0, t / 0.002);
            }
            mixWrapped(loop, b, at + k * rng.Range(0.01, 0.04), rng.Range(0.15, 0.5));
        }
        at += rng.Range(0.015, 0.07);
    }
    level(loop, false, 0.07);
    return loop;
}

Samples Crickets() {
    constexpr double kSeconds = 12.0;
    Samples loop(size_t(kSeconds * kRate), 0.0);
    Noise rng(303);
    // Two crickets: each chirp is a few pulses of a high carrier, chirps at a steady but living pace.
    struct Cricket {
        double carrier, period, gain;
        int pulses;
    };
    const Cricket crickets[] = {{4600, 0.62, 1.0, 4}, {5200, 0.81, 0.6, 3}};
    for (const Cricket& c : crickets) {
        for (double at = rng.Range(0, 0.3); at < kSeconds; at += c.period * rng.Range(0.94, 1.06)) {
            const double pulse = 0.016, gap = 0.017;
            Samples chirpSound(size_t((pulse + gap) * c.pulses * kRate));
            for (size_t i = 0; i < chirpSound.size(); ++i) {
                const double t = double(i) / kRate;
                const double within = std::fmod(t, pulse + gap);
                const double env = within < pulse ? std::pow(std::sin(kPi * within / pulse), 2.0) : 0.0;
                chirpSound[i] = env * std::sin(2.0 * kPi * c.carrier * t);
            }
            mixWrapped(loop, chirpSound, at, c.gain * rng.Range(0.8, 1.0));
        }
    }
    level(loop, true, 0.1);
    return loop;
}

Samples Owl() {
    constexpr double kSeconds = 16.0;
    Samples loop(size_t(kSeconds * kRate), 0.0);
    Noise rng(404);
    Noise breath(405);
    // A soft hoot: a low sine falling a little, a touch of its octave and of breathy noise.
    auto hoot = [&](double f, double seconds) {
        Samples out(size_t(seconds * kRate));
        double phase = 0;
        OnePole soft;
        for (size_t i = 0; i < out.size(); ++i) {
            const double t = double(i) / double(out.size());
            const double freq = f * (1.0 + 0.04 * (1.0 - t) - 0.03 * t * t);
            phase += 2.0 * kPi * freq / kRate;
            const double env = std::sin(kPi * std::pow(t, 0.7)) * std::min(1.0, t * 8.0);
            out[i] = env * (std::sin(phase) + 0.12 * std::sin(2.0 * phase) + 0.05 * soft.low(breath.Next(), 900.0));
        }
        return out;
    };
    // "Hoo ... hoo-hoo", twice in the loop, at slightly different pitches.
    for (double at : {2.0, 10.5}) {
        const double f = rng.Range(360, 400);
        mixWrapped(loop, hoot(f, 0.45), at, 1.0);
        mixWrapped(loop, hoot(f * 0.97, 0.22), at + 0.95, 0.75);
        mixWrapped(loop, hoot(f * 0.97, 0.5), at + 1.25, 0.9);
    }
    level(loop, true, 0.16);
    return loop;
}

Samples Rain() {
    constexpr double kSeconds = 10.0;
    Noise rng(505);
    Noise hiss(506);
    OnePole lp;
    OnePole hp;
    // Steady rain: noise with the lows taken out and the highs softened.
    Samples loop = seamlessBed(kSeconds, 0.5, [&](size_t) {
        const double x = hiss.Next();
        const double high = x - hp.low(x, 400.0);
        return lp.low(high, 6000.0) * 0.5;
    });
    // Drops: tiny clicks ringing at a high pitch, many a second.
    for (double at = 0; at < kSeconds; at += rng.Range(0.004, 0.03)) {
        const double f = rng.Range(2000, 6000);
        Samples d(size_t(0.012 * kRate));
        for (size_t i = 0; i < d.size(); ++i) {
            const double t = double(i) / kRate;
            d[i] = std::sin(2.0 * kPi * f * t) * std::exp(-t * 400.0);
        }
        mixWrapped(loop, d, at, rng.Range(0.05, 0.3));
    }
    level(loop, false, 0.07);
    return loop;
}

Samples Wind() {
    constexpr double kSeconds = 16.0;
    Noise gustNoise(606);
    BandPass band;
    OnePole body;
    OnePole slowA, slowB;
    Noise drift(607);
    // Slow gusts: noise through a band whose centre and loudness rise and fall on cycles that fit the
    // loop, with a little random drift.
    Samples loop = seamlessBed(kSeconds, 1.0, [&](size_t i) {
        const double t = double(i) / kRate;
        const double gust = 0.55 + 0.3 * std::sin(2.0 * kPi * t / 8.0) + 0.15 * std::sin(2.0 * kPi * t / 5.333 + 1.0) +
                            0.1 * slowA.low(drift.Next(), 0.5) * 6.0;
        const double centre = 350.0 + 300.0 * gust + 60.0 * slowB.low(drift.Next(), 0.8) * 6.0;
        const double x = gustNoise.Next();
        return (band.step(x, centre, 1.6) * 0.6 + body.low(x, 180.0) * 0.8) * std::max(0.1, gust);
    });
    level(loop, false, 0.07);
    return loop;
}

std::string Wav(const Samples& sound) {
    auto put16 = [](std::string& out, uint16_t v) {
        out += char(v & 0xff);
        out += char(v >> 8);
    };
    auto put32 = [&](std::string& out, uint32_t v) {
        put16(out, uint16_t(v & 0xffff));
        put16(out, uint16_t(v >> 16));
    };
    const uint32_t dataBytes = uint32_t(sound.size() * 2);
    std::string out = "RIFF";
    put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, kRate);
    put32(out, kRate * 2);
    put16(out, 2);
    put16(out, 16);
    out += "data";
    put32(out, dataBytes);
    for (double v : sound) {
        const auto s = int16_t(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0));
        put16(out, uint16_t(s));
    }
    return out;
}

}  // namespace synth
