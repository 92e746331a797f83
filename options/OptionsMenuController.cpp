/*
 * Connects the options widgets to the settings, the ambient mix and the progress reset. Awake
 * gathers partners and widgets and subscribes to the confirmation answers; UpdateSettings then
 * pushes state into the widgets, while the toggle and slider handlers write the player's changes
 * back. Erasing progress takes two steps: ResetProgressPressed asks over the bus and sets a flag,
 * and the Yes or No handler acts only while that flag is set. Missing widgets and most partners
 * are tolerated, but the bus and the navigation must exist.
 */
#include "options/OptionsMenuController.h"

#include "platform/Assert.h"
#include "platform/Services.h"
#include "platform/Ui.h"
#include "platform/Widgets.h"
#include "shell/DialogStateController.h"
#include "shell/MediationController.h"
#include "shell/Navigation.h"
#include "shell/ProgressController.h"
#include "sound/AmbientSoundController.h"
#include "sound/SettingsController.h"

namespace lumkin {

void OptionsMenuController::Awake() {
    Scene& scene = GetScene();
    _progressController = scene.FindController<ProgressController>("State");
    _mediationController = scene.FindController<MediationController>("State");
    LUMKIN_ASSERT(_mediationController, "the bus is on \"State\"");
    _navigation = scene.FindController<Navigation>(Navigation::OBJECT_NAME);
    LUMKIN_ASSERT(_navigation, "the main menu is on \"Menu\"");
    _ambientSoundController = scene.FindController<AmbientSoundController>("Audio");
    _settingsController = scene.FindController<SettingsController>("State");
    _dialogStateController = scene.FindController<DialogStateController>("State");
    _uiGroup = Owner().Get<UiGroup>();
    if (SceneObject* toggle = Owner().FindDescendant("Custom Audio Toggle"))
        _customAudioToggle = toggle->Get<UiToggle>();
    if (SceneObject* levels = Owner().FindDescendant("Audio Levels")) _audioLevelsGroup = levels->Get<UiGroup>();
    // Objects are looked up by full name, such as "Wind Slider", but stored under the bare name
    // "Wind". A slider that is not found gets no entry, so Slider() returns null for it.
    for (std::string_view name : SLIDERS) {
        if (SceneObject* object = Owner().FindDescendant(std::string(name) + " Slider")) {
            if (auto* slider = object->Get<UiSlider>()) _sliders[std::string(name)] = slider;
        }
    }
    using M = MediationController;
    _mediationController->Subscribe(M::TOPIC_CONFIRMATION_YES, *this, [this] { ConfirmationYesPressed(); });
    _mediationController->Subscribe(M::TOPIC_CONFIRMATION_NO, *this, [this] { ConfirmationNoPressed(); });
}

UiSlider* OptionsMenuController::Slider(std::string_view name) const {
    const auto it = _sliders.find(name);
    return it == _sliders.end() ? nullptr : it->second;
}

// Without a settings controller the mix counts as not custom: the toggle goes off, the levels dim
// to 0.2 and the sliders lock.
void OptionsMenuController::UpdateSettings() {
    const bool custom = _settingsController && _settingsController->CustomAmbientSound();
    if (_customAudioToggle) _customAudioToggle->SetIsOn(custom);
    if (_audioLevelsGroup) _audioLevelsGroup->alpha = custom ? 1.0f : 0.2f;
    for (std::string_view name : SLIDERS) {
        if (UiSlider* slider = Slider(name)) slider->interactable = custom;
    }
    // Without an ambient controller the sliders keep the values they had; their locked or unlocked
    // state is already set above.
    if (!_ambientSoundController) return;
    const auto& mix = _ambientSoundController->EnvironmentAmbientSoundSettings();
    for (std::string_view name : SLIDERS) {
        if (UiSlider* slider = Slider(name)) slider->SetValue(mix.Level(name));
    }
}

void OptionsMenuController::CustomAudioTogglePressed() {
    if (_settingsController && _customAudioToggle)
        _settingsController->SetCustomAmbientSound(_customAudioToggle->IsOn());
    UpdateSettings();
}

void OptionsMenuController::AudioLevelChanged(std::string_view name) {
    UiSlider* slider = Slider(name);
    if (!slider || !_settingsController) return;
    // A value equal to the stored level is not written again.
    if (slider->Value() != _settingsController->GetAmbientSoundLevel(name)) {
        _settingsController->SetAmbientSoundLevel(name, slider->Value());
    }
}

void OptionsMenuController::ResetProgressPressed() {
    // The question is asked over the options, which stay in sight (out of reach) behind it: hiding them
    // would leave it floating over the main menu, as if it came from there.
    if (_uiGroup) _uiGroup->interactable = false;
    // Set before the broadcast, so that an answer arriving while it is still running is accepted.
    _waitingForResetConfirmation = true;
    _mediationController->Broadcast(MediationController::TOPIC_CONFIRMATION_REQUIRED,
                                    LocalizedResetProgressConfirmationString.Get(Svc().strings));
}

void OptionsMenuController::ConfirmationYesPressed() {
    // The answer topics carry no sender, so the flag tells whether the question was this menu's;
    // answers to other questions are ignored.
    if (!_waitingForResetConfirmation) return;
    if (_uiGroup) _uiGroup->alpha = 1.0f;
    if (_progressController) _progressController->ResetProgress();
    if (_uiGroup) _uiGroup->interactable = true;
    _waitingForResetConfirmation = false;
}

// Declining leaves progress untouched and only makes the options usable again.
void OptionsMenuController::ConfirmationNoPressed() {
    if (!_waitingForResetConfirmation) return;
    if (_uiGroup) _uiGroup->alpha = 1.0f;
    _waitingForResetConfirmation = false;
    if (_uiGroup) _uiGroup->interactable = true;
}

void OptionsMenuController::Back() {
    _navigation->Back();
}

}  // namespace lumkin
