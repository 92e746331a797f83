#pragma once
// The options overlay ("Prefabs/Options Menu"): the switch for the player's own ambient mix, its six
// sliders, the button that erases all progress after a question, and back.

#include <map>
#include <string>
#include <string_view>

#include "platform/LocalizedString.h"
#include "platform/Scene.h"

namespace lumkin {

class AmbientSoundController;
class DialogStateController;
class MediationController;
class Navigation;
class ProgressController;
class SettingsController;
class UiGroup;
class UiSlider;
class UiToggle;

class OptionsMenuController : public Controller {
public:
    static constexpr std::string_view WIND_SLIDER_NAME = "Wind";
    static constexpr std::string_view RAIN_SLIDER_NAME = "Rain";
    static constexpr std::string_view BIRDS_SLIDER_NAME = "Birds";
    static constexpr std::string_view WATER_SLIDER_NAME = "Water";
    static constexpr std::string_view CRICKETS_SLIDER_NAME = "Crickets";
    static constexpr std::string_view OWL_SLIDER_NAME = "Owl";
    // The sliders in the order they are set up and updated.
    static constexpr std::string_view SLIDERS[] = {WIND_SLIDER_NAME,  RAIN_SLIDER_NAME,     BIRDS_SLIDER_NAME,
                                                   WATER_SLIDER_NAME, CRICKETS_SLIDER_NAME, OWL_SLIDER_NAME};

    LocalizedString LocalizedResetProgressConfirmationString;

    // Made with its overlay: it finds its partners and widgets at once, before the menu's first
    // UpdateSettings().
    void Awake() override;

    // The switch and the sliders as the settings are.
    void UpdateSettings();
    void CustomAudioTogglePressed();
    void AudioLevelChanged(std::string_view name);
    void ResetProgressPressed();
    void Back();

    bool WaitingForResetConfirmation() const { return _waitingForResetConfirmation; }
    UiSlider* Slider(std::string_view name) const;

private:
    void ConfirmationYesPressed();
    void ConfirmationNoPressed();

    ProgressController* _progressController = nullptr;
    MediationController* _mediationController = nullptr;
    Navigation* _navigation = nullptr;
    AmbientSoundController* _ambientSoundController = nullptr;
    SettingsController* _settingsController = nullptr;
    DialogStateController* _dialogStateController = nullptr;
    UiGroup* _uiGroup = nullptr;
    UiToggle* _customAudioToggle = nullptr;
    UiGroup* _audioLevelsGroup = nullptr;
    std::map<std::string, UiSlider*, std::less<>> _sliders;
    bool _waitingForResetConfirmation = false;
};

}  // namespace lumkin
