/*
 * Keeps the custom-mix switch in memory and in the preferences, while the channel levels are held
 * only in the preferences and read afresh on each call. Awake has to run before the setters, since
 * it finds the bus they broadcast on. A change is stored first and announced after, so a listener
 * that reads back gets the new values.
 */
#include "sound/SettingsController.h"

#include <algorithm>
#include <cmath>

#include "platform/Assert.h"
#include "platform/Services.h"
#include "shell/MediationController.h"
#include "sound/AmbientSoundController.h"

namespace lumkin {

// "Birds" gives "AmbientSoundBirdsLevel".
std::string SettingsController::key(std::string_view name) {
    return Localization::Format(AMBIENT_SOUND_KEY_TEMPLATE, {std::string(name)});
}

void SettingsController::Awake() {
    Scene& scene = GetScene();
    _mediationController = scene.FindController<MediationController>("State");
    LUMKIN_ASSERT(_mediationController, "the bus is on \"State\"");
    // May be null; SetCustomAmbientSound then leaves the stored levels as they are.
    _ambientSoundController = scene.FindController<AmbientSoundController>("Audio");
    const std::string customKey(CUSTOM_AMBIENT_SOUND_KEY);
    if (Svc().preferences.HasKey(customKey)) _customAmbientSound = Svc().preferences.GetInt(customKey, 0) > 0;
}

void SettingsController::SetCustomAmbientSound(bool on) {
    _customAmbientSound = on;
    Svc().preferences.SetInt(std::string(CUSTOM_AMBIENT_SOUND_KEY), on ? 1 : 0);
    // Copied before the broadcast, while the controller's targets are still the mix being heard.
    if (on && _ambientSoundController) {
        const auto& mix = _ambientSoundController->EnvironmentAmbientSoundSettings();
        for (std::string_view channel : CHANNELS) Svc().preferences.SetFloat(key(channel), mix.Level(channel));
    }
    _mediationController->Broadcast(MediationController::TOPIC_AMBIENT_SOUND_CHANGED);
}

float SettingsController::GetAmbientSoundLevel(std::string_view name) const {
    const float level = Svc().preferences.GetFloat(key(name), 0.0f);
    // A hand-edited file may hold anything: a level is a volume from silent to full.
    return std::isfinite(level) ? std::clamp(level, 0.0f, 1.0f) : 0.0f;
}

// Stored unclamped: 1.4 is written as given, and GetAmbientSoundLevel returns it as 1.
void SettingsController::SetAmbientSoundLevel(std::string_view name, float level) {
    Svc().preferences.SetFloat(key(name), level);
    if (_customAmbientSound) {
        _mediationController->Broadcast(MediationController::TOPIC_AMBIENT_SOUND_CHANGED);
    }
}

}  // namespace lumkin
