/*
 * Fades six looping ambient sounds towards target levels. UpdateSound picks the levels, either the
 * custom ones from the settings or the preset of the selected world, and leaves _settings pointing
 * at them. Update then moves the volume of each source a small step towards its level. Start ties
 * the two together by subscribing UpdateSound to the world and ambient sound topics.
 */
#include "sound/AmbientSoundController.h"

#include <algorithm>

#include "platform/Assert.h"
#include "platform/Services.h"
#include "platform/Views.h"
#include "shell/MediationController.h"
#include "shell/ProgressController.h"
#include "shell/PuzzleCollectionController.h"
#include "sound/SettingsController.h"

namespace lumkin {

// Finds a level by channel name, which the dump section uses to list the targets. The match is
// case-sensitive, and an unknown name gives 0.
float EnvironmentAmbientSoundSettings::Level(std::string_view channel) const {
    if (channel == "Birds") return Birds;
    if (channel == "Water") return Water;
    if (channel == "Crickets") return Crickets;
    if (channel == "Owl") return Owl;
    if (channel == "Rain") return Rain;
    if (channel == "Wind") return Wind;
    return 0.0f;
}

// Birds, Water, Crickets, Owl, Rain, Wind.
const std::map<std::string, EnvironmentAmbientSoundSettings, std::less<>>
    AmbientSoundController::ENVIRONMENT_AMBIENT_SOUND_SETTINGS{
        {std::string(PuzzleCollectionController::WORLD_MEADOW), {1.0f, 0.0f, 0.2f, 0.0f, 0.0f, 0.1f}},
        {std::string(PuzzleCollectionController::WORLD_MOORLAND), {0.5f, 0.0f, 0.3f, 0.0f, 0.0f, 1.0f}},
        {std::string(PuzzleCollectionController::WORLD_BAYOU), {0.5f, 0.8f, 0.2f, 0.0f, 0.0f, 0.2f}},
        {std::string(PuzzleCollectionController::WORLD_BLACKWATER_RIVER), {0.2f, 1.0f, 0.2f, 0.3f, 0.0f, 0.5f}},
        {std::string(PuzzleCollectionController::WORLD_FLOODED_FOREST), {0.8f, 0.5f, 0.2f, 0.3f, 0.5f, 0.2f}},
        {std::string(PuzzleCollectionController::WORLD_SWAMP), {0.0f, 0.8f, 0.4f, 0.0f, 0.5f, 0.2f}},
        {std::string(PuzzleCollectionController::WORLD_DARK_FOREST), {0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.6f}},
    };

void AmbientSoundController::Start() {
    Scene& scene = GetScene();
    _progressController = scene.FindController<ProgressController>("State");
    _settingsController = scene.FindController<SettingsController>("State");
    _mediationController = scene.FindController<MediationController>("State");
    LUMKIN_ASSERT(_mediationController, "the bus is on \"State\"");
    using M = MediationController;
    _mediationController->Subscribe(M::TOPIC_WORLD_SELECTED, *this, [this] { UpdateSound(); });
    _mediationController->Subscribe(M::TOPIC_AMBIENT_SOUND_CHANGED, *this, [this] { UpdateSound(); });
    // Chooses the first levels at once, without waiting for a topic to be published.
    UpdateSound();
    // The loops play for as long as the game runs; only their volumes change.
    for (AudioSource* source : {Birds, Crickets, Owl, Water, Rain, Wind}) {
        if (source) source->Play();
    }

    // The lambda reads the state when it is called, not when it is registered. Targets and volumes
    // differ while a glide is under way, and a source that is not set shows as 0.
    scene.SetDumpSection("sound", *this, [this] {
        nlohmann::json targets = nlohmann::json::object(), volumes = nlohmann::json::object();
        const std::pair<const char*, AudioSource*> channels[] = {
            {"Birds", Birds}, {"Water", Water}, {"Crickets", Crickets}, {"Owl", Owl}, {"Rain", Rain}, {"Wind", Wind}};
        for (const auto& [name, source] : channels) {
            targets[name] = _settings->Level(name);
            volumes[name] = source ? source->volume : 0.0f;
        }
        return nlohmann::json{{"custom", _settingsController && _settingsController->CustomAmbientSound()},
                              {"targets", targets},
                              {"volumes", volumes}};
    });
}

void AmbientSoundController::UpdateSound() {
    if (_progressController) _selectedWorld = _progressController->SelectedWorld();
    // Custom levels take precedence over the preset of the world.
    if (_settingsController && _settingsController->CustomAmbientSound()) {
        _custom = {};
        _custom.Wind = _settingsController->GetAmbientSoundLevel("Wind");
        _custom.Rain = _settingsController->GetAmbientSoundLevel("Rain");
        _custom.Birds = _settingsController->GetAmbientSoundLevel("Birds");
        _custom.Water = _settingsController->GetAmbientSoundLevel("Water");
        _custom.Crickets = _settingsController->GetAmbientSoundLevel("Crickets");
        _custom.Owl = _settingsController->GetAmbientSoundLevel("Owl");
        // _settings now points at a copy held by this object, so a level changed in the settings
        // takes effect only when UpdateSound runs again.
        _settings = &_custom;
        return;
    }
    const auto it = ENVIRONMENT_AMBIENT_SOUND_SETTINGS.find(_selectedWorld);
    // Either way the pointer is not null, which matters because Update and the dump dereference it
    // unchecked. The map is constant, so a pointer to its entry stays valid.
    _settings = it != ENVIRONMENT_AMBIENT_SOUND_SETTINGS.end() ? &it->second : &_none;
}

void AmbientSoundController::Update() {
    _updateVolume(Birds, _settings->Birds);
    _updateVolume(Crickets, _settings->Crickets);
    _updateVolume(Owl, _settings->Owl);
    _updateVolume(Water, _settings->Water);
    _updateVolume(Rain, _settings->Rain);
    _updateVolume(Wind, _settings->Wind);
}

void AmbientSoundController::_updateVolume(AudioSource* audioSource, float volume) {
    if (!audioSource) return;
    const float v = audioSource->volume;
    // Scaling by the frame time keeps the speed of the glide independent of the frame rate.
    const float step = GLIDE_SPEED * float(Svc().time.FrameTime());
    if (volume < v) {
        // The clamp lands exactly on the target. With a step of 0.1, going from 0.25 down to 0.2
        // gives max(0.2, 0.15) = 0.2; without it the volume would swing around the target.
        audioSource->SetVolume(std::max(volume, v - step));
    } else if (volume > v) {
        audioSource->SetVolume(std::min(volume, v + step));
    }
}

}  // namespace lumkin
