#pragma once
// The player's sound settings on "State": whether their own ambient mix replaces the worlds', and
// that mix's six levels, kept in the stored preferences.

#include <string>
#include <string_view>

#include "platform/Scene.h"

namespace lumkin {

class AmbientSoundController;
class MediationController;

class SettingsController : public Controller {
public:
    static constexpr std::string_view CUSTOM_AMBIENT_SOUND_KEY = "CustomAmbientSound";
    static constexpr std::string_view AMBIENT_SOUND_KEY_TEMPLATE = "AmbientSound{0}Level";
    // The channels in the order their levels are stored when the switch goes on.
    static constexpr std::string_view CHANNELS[] = {"Wind", "Rain", "Birds", "Water", "Crickets", "Owl"};

    void Awake() override;

    bool CustomAmbientSound() const { return _customAmbientSound; }
    // Turning it on keeps the mix in effect as the player's own, so nothing is heard to jump.
    void SetCustomAmbientSound(bool on);
    // A stored level, 0 to 1; 0 when none is stored.
    float GetAmbientSoundLevel(std::string_view name) const;
    void SetAmbientSoundLevel(std::string_view name, float level);

private:
    static std::string key(std::string_view name);

    MediationController* _mediationController = nullptr;
    AmbientSoundController* _ambientSoundController = nullptr;
    bool _customAmbientSound = false;
};

}  // namespace lumkin
