#pragma once
// The board's four short sounds, on the scene object "Audio". Each play is one more overlapping copy
// of the clip, so quick repeats do not cut each other off.

#include "platform/Scene.h"
#include "platform/Views.h"

namespace lumkin {

class SoundEffectController : public Controller {
public:
    // Set by the scene: one source per effect, each with its own clip and volume.
    AudioSource* LineOn = nullptr;
    AudioSource* LineOff = nullptr;
    AudioSource* LevelStart = nullptr;
    AudioSource* LevelComplete = nullptr;

    void PlayLineOn();
    void PlayLineOff();
    void PlayLevelStart();
    void PlayLevelComplete();
};

}  // namespace lumkin
