#pragma once
// The soundscape on "Audio": six looping nature sounds whose volumes glide towards the selected
// world's mix, or the player's own mix when the custom switch is on.

#include <map>
#include <string>

#include "platform/Scene.h"

namespace lumkin {

class AudioSource;
class MediationController;
class ProgressController;
class SettingsController;

struct EnvironmentAmbientSoundSettings {
    float Birds = 0.0f;
    float Water = 0.0f;
    float Crickets = 0.0f;
    float Owl = 0.0f;
    float Rain = 0.0f;
    float Wind = 0.0f;
    bool operator==(const EnvironmentAmbientSoundSettings&) const = default;
    // The level of a channel by its name ("Birds", "Water"...); 0 for any other name.
    float Level(std::string_view channel) const;
};

class AmbientSoundController : public Controller {
public:
    // Volume units a second: a swing from silent to full takes two seconds.
    static constexpr float GLIDE_SPEED = 0.5f;
    static const std::map<std::string, lumkin::EnvironmentAmbientSoundSettings, std::less<>>
        ENVIRONMENT_AMBIENT_SOUND_SETTINGS;

    AudioSource* Birds = nullptr;
    AudioSource* Crickets = nullptr;
    AudioSource* Owl = nullptr;
    AudioSource* Water = nullptr;
    AudioSource* Rain = nullptr;
    AudioSource* Wind = nullptr;

    void Start() override;
    void Update() override;
    // Chooses the targets anew: the player's mix or the selected world's preset.
    void UpdateSound();

    // The targets in effect.
    const lumkin::EnvironmentAmbientSoundSettings& EnvironmentAmbientSoundSettings() const { return *_settings; }

private:
    void _updateVolume(AudioSource* audioSource, float volume);

    MediationController* _mediationController = nullptr;
    ProgressController* _progressController = nullptr;
    SettingsController* _settingsController = nullptr;
    std::string _selectedWorld;
    // A preset of the table, or the player's mix below.
    const lumkin::EnvironmentAmbientSoundSettings* _settings = &_none;
    lumkin::EnvironmentAmbientSoundSettings _custom;
    lumkin::EnvironmentAmbientSoundSettings _none;
};

}  // namespace lumkin
