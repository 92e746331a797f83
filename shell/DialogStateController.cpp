#include "shell/DialogStateController.h"

#include "platform/Ui.h"
#include "shell/AlertDialogController.h"
#include "shell/ConfirmationController.h"
#include "shell/LevelCompleteDialogController.h"
#include "shell/MediationController.h"
#include "shell/MenuController.h"

namespace lumkin {

void DialogStateController::Start() {
    _mediationController = GetScene().FindController<MediationController>("State");
    using M = MediationController;
    auto opened = [this](Kind kind) { return [this, kind] { _dialogOpened(kind); }; };
    auto closed = [this](Kind kind) { return [this, kind] { _dialogClosed(kind); }; };
    _mediationController->Subscribe(M::TOPIC_ALERT_DIALOG_OPENED, *this, opened(Alert));
    _mediationController->Subscribe(M::TOPIC_ALERT_DIALOG_CLOSED, *this, closed(Alert));
    _mediationController->Subscribe(M::TOPIC_CONFIRMATION_REQUIRED, *this, opened(Confirmation));
    _mediationController->Subscribe(M::TOPIC_CONFIRMATION_NO, *this, closed(Confirmation));
    _mediationController->Subscribe(M::TOPIC_CONFIRMATION_YES, *this, closed(Confirmation));
    _mediationController->Subscribe(M::TOPIC_TUTORIAL_MENU_OPENED, *this, opened(Tutorial));
    _mediationController->Subscribe(M::TOPIC_TUTORIAL_MENU_CLOSED, *this, closed(Tutorial));
    _mediationController->Subscribe(M::TOPIC_LEVEL_COMPLETED_DIALOG_OPENED, *this, opened(LevelComplete));
    _mediationController->Subscribe(M::TOPIC_LEVEL_COMPLETED_DIALOG_CLOSED, *this, closed(LevelComplete));
    _mediationController->Subscribe(M::TOPIC_MENU_CHANGED, *this, [this] { _updateUIGlobalVolume(); });
    _menuController = GetScene().FindController<MenuController>("Menu");

    GetScene().SetDumpSection("dialog", *this, [this] {
        nlohmann::json out{{"open", _isDialogOpen}};
        const Scene& scene = GetScene();
        if (auto* confirmation = scene.FindController<ConfirmationController>(ConfirmationController::OBJECT_NAME)) {
            out["confirmation"] = {{"shown", confirmation->IsShown()}, {"text", confirmation->Text()}};
        }
        if (auto* alert = scene.FindController<AlertDialogController>(AlertDialogController::OBJECT_NAME)) {
            out["alert"] = {{"shown", alert->IsShown()}, {"text", alert->Text()}};
        }
        if (auto* complete =
                scene.FindController<LevelCompleteDialogController>(LevelCompleteDialogController::OBJECT_NAME)) {
            out["levelComplete"] = {{"shown", complete->IsShown()}, {"text", complete->Text()}};
        }
        out["volume"] = UiGlobalVolume != nullptr && UiGlobalVolume->ActiveSelf();
        return out;
    });
}

void DialogStateController::setVolumeActive(bool active) {
    if (UiGlobalVolume && UiGlobalVolume->ActiveSelf() != active) UiGlobalVolume->SetActive(active);
}

bool DialogStateController::overlayShown() const {
    return _menuController && _menuController->IsOverlay();
}

void DialogStateController::_dialogOpened(Kind kind) {
    _open[kind] = true;
    _isDialogOpen = true;
    setVolumeActive(true);
}

void DialogStateController::_dialogClosed(Kind kind) {
    _open[kind] = false;
    // Another kind of dialog still open keeps the flag, and the dimming behind it.
    for (bool open : _open) {
        if (open) return;
    }
    _isDialogOpen = false;
    setVolumeActive(overlayShown());
}

void DialogStateController::_updateUIGlobalVolume() {
    setVolumeActive(_isDialogOpen || overlayShown());
}

}  // namespace lumkin
