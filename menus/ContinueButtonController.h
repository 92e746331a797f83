#pragma once
// The continue button's labels: the world and number of the puzzle it will play, with the world's
// size and difficulty, rebuilt when the selection changes.

#include <string>

#include "platform/Scene.h"

namespace lumkin {

class ProgressController;
class PuzzleCollectionController;
class UiTextBinding;

class ContinueButtonController : public Controller {
public:
    std::string SelectedWorldName;
    std::string SelectedPuzzleSize;
    std::string SelectedPuzzleDifficulty;
    // Shown on the main menu once every puzzle of the game is solved; may be null.
    SceneObject* AllSolvedMarker = nullptr;
    // Puzzles are shown to the player counting from 1.
    std::string SelectedPuzzleName() const { return std::to_string(_selectedPuzzle + 1); }

    void Start() override;
    void Update() override;

private:
    void lookUpLabels();

    ProgressController* _progressController = nullptr;
    PuzzleCollectionController* _puzzleCollectionController = nullptr;
    std::string _selectedWorld;
    int _selectedPuzzle = 0;
    UiTextBinding* _puzzleNameBinding = nullptr;
    UiTextBinding* _puzzleSizeBinding = nullptr;
    UiTextBinding* _puzzleDifficultyBinding = nullptr;
};

}  // namespace lumkin
