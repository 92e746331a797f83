#include "assist/TutorialDialogController.h"

#include <algorithm>

#include "platform/Assert.h"
#include "platform/Services.h"
#include "platform/Ui.h"
#include "shell/MediationController.h"
#include "shell/Navigation.h"

namespace lumkin {

void TutorialDialogController::Start() {
    _uiGroup = Owner().Get<UiGroup>();
    _stage = TutorialDialogControllerStage::FadeIn;
    _mediationController = GetScene().FindController<MediationController>("State");
    LUMKIN_ASSERT(_mediationController, "the bus is on \"State\"");
    _mediationController->Broadcast(MediationController::TOPIC_TUTORIAL_MENU_OPENED);
}

void TutorialDialogController::Update() {
    const Input& input = Svc().input;
    // A click shorter than a frame is pressed and released within it: it counts as well.
    const bool touched = !input.touches.empty() || input.pointerHeld || input.pointerPressed || input.backPressed;
    if (touched && _stage != TutorialDialogControllerStage::FadeOut) {
        _mediationController->Broadcast(MediationController::TOPIC_TUTORIAL_MENU_CLOSED);
        _stage = TutorialDialogControllerStage::FadeOut;
        // Closed: while it fades the board already takes the player's touches.
        if (_uiGroup) {
            _uiGroup->interactable = false;
            _uiGroup->blocksRaycasts = false;
        }
    }
    const float dt = float(Svc().time.FrameTime());
    if (_stage == TutorialDialogControllerStage::FadeOut) {
        if (_uiGroup) _uiGroup->alpha = std::max(0.0f, _uiGroup->alpha - dt);
        if (!_uiGroup || _uiGroup->alpha <= 0.0f) GetScene().Destroy(Owner());
        return;
    }
    // It comes in once the main menu has faded away, so the menu's buttons never show through it.
    if (const SceneObject* menu = GetScene().Find(Navigation::MAIN_MENU)) {
        if (const auto* group = menu->Get<UiGroup>(); group && group->alpha > 0.0f) return;
    }
    if (_uiGroup) _uiGroup->alpha = std::min(1.0f, _uiGroup->alpha + dt);
}

}  // namespace lumkin
