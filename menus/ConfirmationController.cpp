/*
 * Shows a yes-or-no question that arrives over the bus and broadcasts the answer. Open shows it,
 * and YesClicked, NoClicked or the back key, which counts as no, closes it.
 */
#include "menus/ConfirmationController.h"

#include "menus/DialogGroup.h"
#include "platform/Services.h"
#include "shell/MediationController.h"

namespace lumkin {

void ConfirmationController::Start() {
    _mediationController = GetScene().FindController<MediationController>("State");
    _uiGroup = Owner().Get<UiGroup>();
    if (auto* text = Owner().FindChild("Overlay/Text")) _text = text->Get<UiText>();
    _mediationController->Subscribe(MediationController::TOPIC_CONFIRMATION_REQUIRED, *this,
                                    [this](std::string_view data) { Open(data); });
}

void ConfirmationController::Open(std::string_view data) {
    if (_text) _text->text = std::string(data);
    _openedThisFrame = true;
    SetDialogGroupOpen(_uiGroup, true);
}

void ConfirmationController::LateUpdate() {
    // A back press in the frame that opened the question must not answer it as well.
    if (_openedThisFrame) {
        _openedThisFrame = false;
        return;
    }
    if (_uiGroup && _uiGroup->interactable && Svc().input.backPressed) NoClicked();
}

// Closes before the broadcast, so that a question opened by a listener in reply is not closed
// again.
void ConfirmationController::YesClicked() {
    SetDialogGroupOpen(_uiGroup, false);
    _mediationController->Broadcast(MediationController::TOPIC_CONFIRMATION_YES);
}

void ConfirmationController::NoClicked() {
    SetDialogGroupOpen(_uiGroup, false);
    _mediationController->Broadcast(MediationController::TOPIC_CONFIRMATION_NO);
}

bool ConfirmationController::IsShown() const {
    return IsDialogGroupOpen(_uiGroup);
}

}  // namespace lumkin
