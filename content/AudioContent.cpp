#include "content/Scene.h"
#include "platform/Views.h"
#include "sound/SoundEffectController.h"

namespace lumkin {

namespace {

AudioSource* effectSource(Scene& scene, SceneObject& audio, const char* name, const char* clip, float volume) {
    auto& source = scene.Create(name, &audio).Add<AudioSource>();
    source.clip = clip;
    source.volume = volume;
    source.loop = false;
    return &source;
}

}  // namespace

void BuildAudioContent(Scene& scene) {
    SceneObject& audio = *scene.Find("Audio");
    auto& effects = audio.Add<SoundEffectController>();
    // The clips are made by lumkin-synth at build time.
    effects.LineOn = effectSource(scene, audio, "Effect Line On", "Sounds/line-on.wav", 0.7f);
    effects.LineOff = effectSource(scene, audio, "Effect Line Off", "Sounds/line-off.wav", 0.7f);
    effects.LevelStart = effectSource(scene, audio, "Effect Level Start", "Sounds/level-start.wav", 0.8f);
    effects.LevelComplete = effectSource(scene, audio, "Effect Level Complete", "Sounds/level-complete.wav", 0.8f);
}

}  // namespace lumkin
