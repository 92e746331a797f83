/*
 * Copies a world's solved and total counts into public fields at start, then polls the progress
 * controller each frame and touches markers and label only when something differs.
 */
#include "menus/WorldButtonProgressController.h"

#include "platform/Widgets.h"
#include "shell/ProgressController.h"
#include "shell/PuzzleCollectionController.h"

namespace lumkin {

void WorldButtonProgressController::Start() {
    Scene& scene = GetScene();
    _progressController = scene.FindController<ProgressController>("State");
    _puzzleCollectionController = scene.FindController<PuzzleCollectionController>("Puzzle");
    _labelBinding = Owner().Get<UiTextBinding>();
    if (_progressController) SolvedCount = _progressController->GetSolvedCount(WorldName);
    if (_puzzleCollectionController) PuzzleCount = _puzzleCollectionController->GetPuzzleCount(WorldName);
    if (_labelBinding) _labelBinding->Refresh();
}

void WorldButtonProgressController::Update() {
    if (!_progressController) return;
    if (SelectedMarker) {
        const bool selected = _progressController->SelectedWorld() == WorldName;
        if (SelectedMarker->ActiveSelf() != selected) SelectedMarker->SetActive(selected);
    }
    const int solved = _progressController->GetSolvedCount(WorldName);
    if (FinishedMarker) {
        // A world with no puzzles never counts as finished, though 0 >= 0 would hold; with 12
        // puzzles, the marker appears at 12 solved.
        const bool finished = PuzzleCount > 0 && solved >= PuzzleCount;
        if (FinishedMarker->ActiveSelf() != finished) FinishedMarker->SetActive(finished);
    }
    // The markers are handled above this return, so they stay current even when the count has not
    // moved.
    if (solved == SolvedCount) return;
    SolvedCount = solved;
    if (_labelBinding) _labelBinding->Refresh();
}

}  // namespace lumkin
