/*
 * Listens to the hub's dialog topics and derives from them one open flag and the state of the
 * dimming layer. Each opened or closed message sets the entry of its kind in _open, and
 * _isDialogOpen is true while at least one entry is. The layer is active while a dialog is open or
 * Navigation reports an overlay, so it is worked out again on menu changes too.
 */
#include "shell/DialogStateController.h"

#include "platform/Ui.h"
#include "shell/MediationController.h"
#include "shell/Navigation.h"
#include "shell/ShownDialog.h"

namespace lumkin {

void DialogStateController::Start() {
    _mediationController = GetScene().FindController<MediationController>("State");
    using M = MediationController;
    // These build the callbacks; kind is captured by value because the parameter is gone by the
    // time a message arrives.
    auto opened = [this](Kind kind) { return [this, kind] { _dialogOpened(kind); }; };
    auto closed = [this](Kind kind) { return [this, kind] { _dialogClosed(kind); }; };
    _mediationController->Subscribe(M::TOPIC_ALERT_DIALOG_OPENED, *this, opened(Alert));
    _mediationController->Subscribe(M::TOPIC_ALERT_DIALOG_CLOSED, *this, closed(Alert));
    _mediationController->Subscribe(M::TOPIC_CONFIRMATION_REQUIRED, *this, opened(Confirmation));
    // Yes and no both end the confirmation, so either answer clears the same entry.
    _mediationController->Subscribe(M::TOPIC_CONFIRMATION_NO, *this, closed(Confirmation));
    _mediationController->Subscribe(M::TOPIC_CONFIRMATION_YES, *this, closed(Confirmation));
    _mediationController->Subscribe(M::TOPIC_TUTORIAL_MENU_OPENED, *this, opened(Tutorial));
    _mediationController->Subscribe(M::TOPIC_TUTORIAL_MENU_CLOSED, *this, closed(Tutorial));
    _mediationController->Subscribe(M::TOPIC_LEVEL_COMPLETED_DIALOG_OPENED, *this, opened(LevelComplete));
    _mediationController->Subscribe(M::TOPIC_LEVEL_COMPLETED_DIALOG_CLOSED, *this, closed(LevelComplete));
    _mediationController->Subscribe(M::TOPIC_MENU_CHANGED, *this, [this] { _updateUIGlobalVolume(); });
    _navigation = GetScene().FindController<Navigation>(Navigation::OBJECT_NAME);

    GetScene().SetDumpSection("dialog", *this, [this] {
        nlohmann::json out{{"open", _isDialogOpen}};
        const Scene& scene = GetScene();
        const std::pair<const char*, std::string_view> dialogs[] = {
            {"confirmation", ShownDialog::CONFIRMATION_OBJECT},
            {"alert", ShownDialog::ALERT_OBJECT},
            {"levelComplete", ShownDialog::LEVEL_COMPLETE_OBJECT},
        };
        for (const auto& [key, objectName] : dialogs) {
            if (auto* dialog = scene.FindController<ShownDialog>(objectName)) {
                out[key] = {{"shown", dialog->IsShown()}, {"text", dialog->Text()}};
            }
        }
        out["volume"] = UiGlobalVolume != nullptr && UiGlobalVolume->ActiveSelf();
        return out;
    });
}

// Does nothing when the layer is absent or already in the wanted state, so callers can ask on
// every message.
void DialogStateController::setVolumeActive(bool active) {
    if (UiGlobalVolume && UiGlobalVolume->ActiveSelf() != active) UiGlobalVolume->SetActive(active);
}

bool DialogStateController::overlayShown() const {
    return _navigation && _navigation->IsOverlay();
}

// Entries are flags, not counts: opening the same kind twice still takes only one close.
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
    // The last dialog has closed, but an overlay menu beneath it still needs the dimming. With an
    // alert and a confirmation both open, answering the confirmation returns from the loop above
    // and changes neither flag nor layer.
    setVolumeActive(overlayShown());
}

void DialogStateController::_updateUIGlobalVolume() {
    setVolumeActive(_isDialogOpen || overlayShown());
}

}  // namespace lumkin
