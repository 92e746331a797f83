/*
 * Loads the selected puzzle once a delay has run out while the board stands solved. Start looks up
 * the other controllers and arms the first wait, and the solved and closed topics arm later ones.
 * Update counts the delay down and does the loading.
 */
#include "shell/QuickContinueController.h"

#include "board/PuzzleController.h"
#include "platform/Services.h"
#include "shell/DialogStateController.h"
#include "shell/MediationController.h"
#include "shell/ProgressController.h"
#include "shell/PuzzleCollectionController.h"

namespace lumkin {

void QuickContinueController::Start() {
    Scene& scene = GetScene();
    _puzzleController = scene.FindController<PuzzleController>("Puzzle");
    _puzzleCollectionController = scene.FindController<PuzzleCollectionController>("Puzzle");
    _progressController = scene.FindController<ProgressController>("State");
    _dialogStateController = scene.FindController<DialogStateController>("State");
    if (auto* bus = scene.FindController<MediationController>("State")) {
        bus->Subscribe(MediationController::TOPIC_PUZZLE_SOLVED, *this, [this] { waitThenContinue(NEXT_DELAY); });
        bus->Subscribe(MediationController::TOPIC_PUZZLE_CLOSED, *this, [this] { waitThenContinue(NEXT_DELAY); });
    }
    waitThenContinue(START_DELAY);
}

void QuickContinueController::waitThenContinue(float delay) {
    // A new call restarts the countdown instead of adding a second one. A puzzle solved and then
    // closed one second later is followed 2.5 seconds after the closing.
    _waiting = true;
    _delay = delay;
}

void QuickContinueController::Update() {
    // These three are required, and without one of them nothing is ever loaded. The dialog
    // controller is optional.
    if (!_waiting || !_puzzleController || !_puzzleCollectionController || !_progressController) return;
    if (!_puzzleController->Solved()) {
        _waiting = false;  // something else started a puzzle
        return;
    }
    // Returning before the subtraction freezes the countdown while a dialog is open, and it
    // resumes where it stopped.
    if (_dialogStateController && _dialogStateController->IsDialogOpen()) return;
    _delay -= Svc().time.FrameTime();
    if (_delay > 0.0f) return;
    _waiting = false;
    _puzzleController->LoadPuzzle(_puzzleCollectionController->GetPuzzle(_progressController->SelectedWorld(),
                                                                         _progressController->SelectedPuzzle()));
}

}  // namespace lumkin
