/*
 * Fills the "Audio" object with the game's sounds. Each clip gets a child object with an
 * AudioSource of its own, and the pointers to these sources are handed to the effect and ambient
 * controllers, which sit on "Audio" itself. Effects get a fixed volume and play once, while the
 * ambient loops begin at volume zero.
 */
#include "content/Scene.h"
#include "platform/Views.h"
#include "sound/AmbientSoundController.h"
#include "sound/SettingsController.h"
#include "sound/SoundEffectController.h"

namespace lumkin {

namespace {

// The returned pointer refers to the component on the new child, so it is good only while that
// child exists.
AudioSource* effectSource(Scene& scene, SceneObject& audio, const char* name, const char* clip, float volume) {
    auto& source = scene.Create(name, &audio).Add<AudioSource>();
    source.clip = clip;
    source.volume = volume;
    source.loop = false;
    return &source;
}

// A nature loop that starts silent and glides to its world's level.
AudioSource* ambientSource(Scene& scene, SceneObject& audio, const char* name, const char* clip) {
    auto& source = scene.Create(name, &audio).Add<AudioSource>();
    source.clip = clip;
    source.volume = 0.0f;
    source.loop = true;
    return &source;
}

}  // namespace

// "Audio" must be in the scene before this runs, because the lookup's result is dereferenced at
// once.
void BuildAudioContent(Scene& scene) {
    SceneObject& audio = *scene.Find("Audio");
    auto& effects = audio.Add<SoundEffectController>();
    // The clips are made by lumkin-synth at build time.
    effects.LineOn = effectSource(scene, audio, "Effect Line On", "Sounds/line-on.wav", 0.7f);
    effects.LineOff = effectSource(scene, audio, "Effect Line Off", "Sounds/line-off.wav", 0.7f);
    effects.LevelStart = effectSource(scene, audio, "Effect Level Start", "Sounds/level-start.wav", 0.8f);
    effects.LevelComplete = effectSource(scene, audio, "Effect Level Complete", "Sounds/level-complete.wav", 0.8f);

    auto& ambient = audio.Add<AmbientSoundController>();
    ambient.Birds = ambientSource(scene, audio, "Ambient Birds", "Sounds/birds.wav");
    ambient.Water = ambientSource(scene, audio, "Ambient Water", "Sounds/water.wav");
    ambient.Crickets = ambientSource(scene, audio, "Ambient Crickets", "Sounds/crickets.wav");
    ambient.Owl = ambientSource(scene, audio, "Ambient Owl", "Sounds/owl.wav");
    ambient.Rain = ambientSource(scene, audio, "Ambient Rain", "Sounds/rain.wav");
    ambient.Wind = ambientSource(scene, audio, "Ambient Wind", "Sounds/wind.wav");
    // "State" may be absent, in which case the scene simply gets no settings controller.
    if (SceneObject* state = scene.Find("State")) state->Add<SettingsController>();
}

}  // namespace lumkin
