#include "menus/AlertDialogController.h"

#include <utility>

#include "menus/DialogGroup.h"
#include "platform/Services.h"
#include "shell/DialogStateController.h"
#include "shell/MediationController.h"

namespace lumkin {

void AlertDialogController::Start() {
    _uiGroup = Owner().Get<UiGroup>();
    if (auto* message = Owner().FindChild("Overlay/Message")) _text = message->Get<UiText>();
    _mediationController = GetScene().FindController<MediationController>("State");
    _dialogState = GetScene().FindController<DialogStateController>("State");
    _mediationController->Subscribe(MediationController::TOPIC_ALERT_DIALOG_OPENED, *this,
                                    [this](std::string_view data) { _opened(data); });
}

void AlertDialogController::Update() {
    auto& notices = Svc().notices;
    for (auto& notice : notices) _notices.push_back(std::move(notice));
    notices.clear();
    showNextNotice();
}

void AlertDialogController::showNextNotice() {
    // One dialog at a time: a notice waits until the player has answered whatever is open.
    if (_notices.empty() || (_dialogState && _dialogState->IsDialogOpen())) return;
    const std::string message = std::move(_notices.front());
    _notices.pop_front();
    _mediationController->Broadcast(MediationController::TOPIC_ALERT_DIALOG_OPENED, message);
}

void AlertDialogController::LateUpdate() {
    // The key press that led to the message (a hint asked for by key, say) does not also close it.
    if (_openedThisFrame) {
        _openedThisFrame = false;
        return;
    }
    if (_uiGroup && _uiGroup->interactable && Svc().input.backPressed) OkClicked();
}

void AlertDialogController::_opened(std::string_view data) {
    _openedThisFrame = true;
    SetDialogGroupOpen(_uiGroup, true);
    if (_text) _text->text = std::string(data);
}

void AlertDialogController::OkClicked() {
    SetDialogGroupOpen(_uiGroup, false);
    _mediationController->Broadcast(MediationController::TOPIC_ALERT_DIALOG_CLOSED);
}

bool AlertDialogController::IsShown() const {
    return IsDialogGroupOpen(_uiGroup);
}

}  // namespace lumkin
