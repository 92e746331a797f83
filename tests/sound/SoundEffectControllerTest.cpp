#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "content/Scene.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "sound/SoundEffectController.h"

namespace lumkin {
namespace {

TEST(SoundEffects, EachPlayIsOneMoreOverlappingCopyOfItsOwnClip) {
    Services services;
    Scene scene(services);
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
    EXPECT_TRUE(static_cast<RecordingAudio&>(*services.audio).loops.empty());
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
        for (size_t i = 44; i + 1 < bytes->size(); i += 2) peak = std::max(peak, std::abs(int(int16_t(le16(*bytes, i)))));
        EXPECT_GT(peak, 8000);
        EXPECT_LT(peak, 32767);
        EXPECT_LT(std::abs(int(int16_t(le16(*bytes, bytes->size() - 2)))), 64);
    }
}

}  // namespace
}  // namespace lumkin
