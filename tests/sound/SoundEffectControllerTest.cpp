#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "content/Scene.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "shell/MediationController.h"
#include "sound/SoundEffectController.h"

namespace lumkin {
namespace {

TEST(SoundEffects, EachPlayIsOneMoreOverlappingCopyOfItsOwnClip) {
    Services services;
    Scene scene(services);
    scene.Create("State").Add<MediationController>();  // the ambient sound listens on it
    scene.Create("Audio");
    BuildAudioContent(scene);
    scene.Start();
    auto* effects = scene.FindController<SoundEffectController>("Audio");
    ASSERT_NE(effects, nullptr);
    effects->PlayLineOn();
    effects->PlayLineOn();
    effects->PlayLineOff();
    effects->PlayLevelStart();
    effects->PlayLevelComplete();
    const auto& played = static_cast<RecordingAudio&>(*services.audio).played;
    EXPECT_EQ(played, (std::vector<std::string>{"Sounds/line-on.wav", "Sounds/line-on.wav", "Sounds/line-off.wav",
                                                "Sounds/level-start.wav", "Sounds/level-complete.wav"}));
    // The only loops are the six ambient ones; an effect never loops.
    EXPECT_EQ(static_cast<RecordingAudio&>(*services.audio).loops.size(), 6u);
}

uint32_t le32(const std::string& b, size_t at) {
    uint32_t v = 0;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}
uint16_t le16(const std::string& b, size_t at) {
    uint16_t v = 0;
    std::memcpy(&v, b.data() + at, 2);
    return v;
}

// The synthesised clips: 16-bit mono PCM, short, audible, not clipped, and ending in silence so that
// they stop without a click.
TEST(SoundEffects, SynthesisedClipsAreShortCleanPcm) {
    Resources resources;
    resources.contentDir = LUMKIN_CONTENT_DIR;
    struct Clip {
        const char* name;
        double minSeconds, maxSeconds;
    };
    for (const Clip& clip : {Clip{"Sounds/line-on.wav", 0.1, 0.6}, Clip{"Sounds/line-off.wav", 0.1, 0.6},
                             Clip{"Sounds/level-start.wav", 0.5, 2.5}, Clip{"Sounds/level-complete.wav", 0.5, 2.5}}) {
        SCOPED_TRACE(clip.name);
        const auto bytes = resources.Read(clip.name);
        ASSERT_TRUE(bytes.has_value());
        ASSERT_GE(bytes->size(), 44u);
        EXPECT_EQ(bytes->substr(0, 4), "RIFF");
        EXPECT_EQ(bytes->substr(8, 8), "WAVEfmt ");
        EXPECT_EQ(le16(*bytes, 20), 1);   // PCM
        EXPECT_EQ(le16(*bytes, 22), 1);   // mono
        EXPECT_EQ(le16(*bytes, 34), 16);  // bits
        const uint32_t rate = le32(*bytes, 24);
        const uint32_t dataBytes = le32(*bytes, 40);
        ASSERT_EQ(bytes->size(), 44u + dataBytes);
        const double seconds = double(dataBytes / 2) / rate;
        EXPECT_GE(seconds, clip.minSeconds);
        EXPECT_LE(seconds, clip.maxSeconds);
        int peak = 0;
        for (size_t i = 44; i + 1 < bytes->size(); i += 2)
            peak = std::max(peak, std::abs(int(int16_t(le16(*bytes, i)))));
        EXPECT_GT(peak, 8000);
        EXPECT_LT(peak, 32767);
        EXPECT_LT(std::abs(int(int16_t(le16(*bytes, bytes->size() - 2)))), 64);
    }
}

struct Clip {
    std::vector<double> samples;
    double rate = 44100;
};

Clip readClip(const char* name) {
    Resources resources;
    resources.contentDir = LUMKIN_CONTENT_DIR;
    const std::string bytes = resources.Read(name).value_or("");
    Clip clip;
    if (bytes.size() < 44) return clip;
    clip.rate = le32(bytes, 24);
    for (size_t i = 44; i + 1 < bytes.size(); i += 2) clip.samples.push_back(int16_t(le16(bytes, i)) / 32768.0);
    return clip;
}

// The strongest period between the two frequencies, by autocorrelation over [from, to) seconds.
double pitch(const Clip& clip, double from, double to, double lowHz, double highHz) {
    const size_t a = size_t(from * clip.rate), b = std::min(clip.samples.size(), size_t(to * clip.rate));
    double best = -1e300;
    size_t bestLag = 1;
    for (size_t lag = size_t(clip.rate / highHz); lag <= size_t(clip.rate / lowHz); ++lag) {
        double sum = 0;
        for (size_t i = a; i + lag < b; ++i) sum += clip.samples[i] * clip.samples[i + lag];
        if (sum > best) best = sum, bestLag = lag;
    }
    return clip.rate / double(bestLag);
}

double crossingsPerSecond(const Clip& clip, double from, double to) {
    int count = 0;
    for (size_t i = size_t(from * clip.rate) + 1; i < size_t(to * clip.rate) && i < clip.samples.size(); ++i) {
        count += (clip.samples[i - 1] < 0) != (clip.samples[i] < 0);
    }
    return count / (to - from);
}

// Attacks: 10 ms stretches much louder than the one before, and not lost in the tail.
int attacks(const Clip& clip) {
    const size_t frame = size_t(clip.rate / 100);
    std::vector<double> rms;
    for (size_t i = 0; i + frame <= clip.samples.size(); i += frame) {
        double sum = 0;
        for (size_t j = i; j < i + frame; ++j) sum += clip.samples[j] * clip.samples[j];
        rms.push_back(std::sqrt(sum / double(frame)));
    }
    const double peak = rms.empty() ? 0 : *std::max_element(rms.begin(), rms.end());
    int count = 0;
    for (size_t i = 0; i < rms.size(); ++i) count += rms[i] > 0.1 * peak && rms[i] > 1.6 * (i ? rms[i - 1] : 0.0);
    return count;
}

// The ambient loops: long enough not to be heard repeating, below -1 dBFS, and joining their end to
// their start with a step no larger than the steps inside them, so the wrap makes no click.
TEST(AmbientLoops, WrapWithoutAClickAndPeakBelowMinusOneDbfs) {
    for (const char* name : {"Sounds/birds.wav", "Sounds/water.wav", "Sounds/crickets.wav", "Sounds/owl.wav",
                             "Sounds/rain.wav", "Sounds/wind.wav"}) {
        SCOPED_TRACE(name);
        const Clip clip = readClip(name);
        ASSERT_GT(clip.samples.size(), size_t(8 * clip.rate)) << "at least eight seconds";
        double peak = 0;
        std::vector<double> steps;
        for (size_t i = 0; i < clip.samples.size(); ++i) {
            peak = std::max(peak, std::abs(clip.samples[i]));
            if (i) steps.push_back(std::abs(clip.samples[i] - clip.samples[i - 1]));
        }
        EXPECT_LT(peak, std::pow(10.0, -1.0 / 20.0));
        EXPECT_GT(peak, 0.1) << "audible";
        std::sort(steps.begin(), steps.end());
        const double usual = steps[size_t(double(steps.size()) * 0.999)];
        const double wrap = std::abs(clip.samples.front() - clip.samples.back());
        EXPECT_LE(wrap, usual) << "the step from the last sample to the first";
    }
}

// What tells the four effects apart: a line taken away sounds lower than one added, the start rises,
// and the completion is a run of separate notes where the line sounds are single plucks.
TEST(SoundEffects, EachClipHasItsOwnCharacter) {
    const Clip on = readClip("Sounds/line-on.wav");
    const Clip off = readClip("Sounds/line-off.wav");
    const Clip start = readClip("Sounds/level-start.wav");
    const Clip complete = readClip("Sounds/level-complete.wav");
    for (const Clip* clip : {&on, &off, &start, &complete}) ASSERT_GT(clip->samples.size(), 4410u);

    EXPECT_LT(pitch(off, 0.02, 0.12, 250, 1000), 0.8 * pitch(on, 0.02, 0.12, 250, 1000));
    const double early = crossingsPerSecond(start, 0.0, 0.1);
    const double middle = crossingsPerSecond(start, 0.12, 0.22);
    const double late = crossingsPerSecond(start, 0.24, 0.34);
    EXPECT_LT(early * 1.1, middle);
    EXPECT_LT(middle * 1.1, late);
    EXPECT_EQ(attacks(on), 1);
    EXPECT_EQ(attacks(off), 1);
    EXPECT_GE(attacks(complete), 3);
}

}  // namespace
}  // namespace lumkin
