/*
 * Opens the solved-puzzle dialog when the hub announces it and, on OK, hands control back to the
 * board. Start finds the groups and controllers the other methods use, so it has to run first. The
 * dialog is an outer group with a contents group inside the overlay, and both are opened together.
 */
#include "shell/LevelCompleteDialogController.h"

#include "board/PuzzleController.h"
#include "shell/DialogGroup.h"
#include "shell/MediationController.h"

namespace lumkin {

void LevelCompleteDialogController::Start() {
    _uiGroup = Owner().Get<UiGroup>();
    _mediationController = GetScene().FindController<MediationController>("State");
    if (auto* overlay = Owner().FindChild("Overlay")) {
        _overlayRect = overlay->Get<RectTransform>();
        if (auto* contents = overlay->FindChild("Contents")) _contentsGroup = contents->Get<UiGroup>();
    }
    _puzzleController = GetScene().FindController<PuzzleController>("Puzzle");
    _mediationController->Subscribe(MediationController::TOPIC_LEVEL_COMPLETED_DIALOG_OPENED, *this,
                                    [this] { _opened(); });
}

void LevelCompleteDialogController::_opened() {
    SetDialogGroupOpen(_uiGroup, true);
    ShowContinue();
}

void LevelCompleteDialogController::ShowContinue() {
    if (_overlayRect) _overlayRect->sizeDelta = {0.0f, 450.0f};
    SetDialogGroupOpen(_contentsGroup, true);
}

// The order matters: Broadcast returns only after its listeners have run, so DialogStateController
// has cleared its entry for this dialog before the board closes the puzzle.
void LevelCompleteDialogController::OkClicked() {
    SetDialogGroupOpen(_uiGroup, false);
    _mediationController->Broadcast(MediationController::TOPIC_LEVEL_COMPLETED_DIALOG_CLOSED);
    _puzzleController->CloseSolvedPuzzle();
}

bool LevelCompleteDialogController::IsShown() const { return IsDialogGroupOpen(_uiGroup); }

// Reads the label from the scene on each call; a missing object or label gives an empty string.
std::string LevelCompleteDialogController::Text() const {
    if (auto* text = Owner().FindChild("Overlay/Contents/Text")) {
        if (auto* label = text->Get<UiText>()) return label->text;
    }
    return {};
}

}  // namespace lumkin
