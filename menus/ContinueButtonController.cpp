/*
 * Polls the progress controller each frame and refreshes the text bindings only when the selected
 * world or puzzle differs from the last one seen. A new world has its name, difficulty and size
 * looked up again; a new puzzle in the same world needs only the name binding refreshed. Start
 * must run first, since it finds the controllers and the bindings on the child objects.
 */
#include "menus/ContinueButtonController.h"

#include "platform/Services.h"
#include "platform/Widgets.h"
#include "shell/ProgressController.h"
#include "shell/PuzzleCollectionController.h"

namespace lumkin {

namespace {

UiTextBinding* bindingAt(const SceneObject& owner, std::string_view path) {
    const SceneObject* object = owner.FindChild(path);
    return object ? object->Get<UiTextBinding>() : nullptr;
}

void refresh(UiTextBinding* binding) {
    if (binding) binding->Refresh();
}

}  // namespace

void ContinueButtonController::Start() {
    _progressController = GetScene().FindController<ProgressController>("State");
    _puzzleCollectionController = GetScene().FindController<PuzzleCollectionController>("Puzzle");
    _puzzleNameBinding = bindingAt(Owner(), "Puzzle Name");
    _puzzleSizeBinding = bindingAt(Owner(), "Details/Size");
    _puzzleDifficultyBinding = bindingAt(Owner(), "Details/Difficulty");
}

void ContinueButtonController::Update() {
    if (!_progressController) return;
    if (AllSolvedMarker && _puzzleCollectionController) {
        int total = 0;
        for (std::string_view w : PuzzleCollectionController::WORLDS)
            total += _puzzleCollectionController->GetPuzzleCount(w);
        // Without the total > 0 test, 0 solved out of 0 puzzles would pass as everything solved.
        // With 60 puzzles the marker shows at 60 solved, not at 59.
        const bool all = total > 0 && _progressController->GetTotalSolvedCount() >= total;
        if (AllSolvedMarker->ActiveSelf() != all) AllSolvedMarker->SetActive(all);
    }
    if (_selectedWorld != _progressController->SelectedWorld()) {
        _selectedWorld = _progressController->SelectedWorld();
        // The puzzle is taken over together with the world, before the look-up, so that the name
        // binding sees both new values and the test below does not refresh it a second time.
        _selectedPuzzle = _progressController->SelectedPuzzle();
        lookUpLabels();
    }
    if (_selectedPuzzle != _progressController->SelectedPuzzle()) {
        _selectedPuzzle = _progressController->SelectedPuzzle();
        refresh(_puzzleNameBinding);
    }
}

void ContinueButtonController::lookUpLabels() {
    if (_selectedWorld.empty()) return;
    // The string tables are loaded at start, so each look-up is finished when asked.
    const Localization& strings = Svc().strings;
    SelectedWorldName = strings.Get("Environments", _selectedWorld);
    refresh(_puzzleNameBinding);
    const auto& difficulty = PuzzleCollectionController::PuzzleDifficulty;
    const auto& size = PuzzleCollectionController::PuzzleSize;
    if (auto it = difficulty.find(_selectedWorld); it != difficulty.end()) {
        SelectedPuzzleDifficulty = strings.Get("Environments", Localization::Format("Difficulty/{0}", {it->second}));
        refresh(_puzzleDifficultyBinding);
    }
    if (auto it = size.find(_selectedWorld); it != size.end()) {
        SelectedPuzzleSize = strings.Get("Environments", Localization::Format("Size/{0}", {it->second}));
        refresh(_puzzleSizeBinding);
    }
}

}  // namespace lumkin
