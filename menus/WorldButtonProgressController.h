#pragma once
// A world button's label: the world's solved and total puzzle counts, kept up to date each frame.

#include <string>

#include "platform/Scene.h"

namespace lumkin {

class ProgressController;
class PuzzleCollectionController;
class UiTextBinding;

class WorldButtonProgressController : public Controller {
public:
    // Set by the scene on each button: one of the seven world names.
    std::string WorldName;
    int SolvedCount = 0;
    int PuzzleCount = 0;
    // Shown while this world is the selected one; may be null.
    SceneObject* SelectedMarker = nullptr;
    // Shown once every puzzle of the world is solved.
    SceneObject* FinishedMarker = nullptr;

    void Start() override;
    void Update() override;

private:
    ProgressController* _progressController = nullptr;
    PuzzleCollectionController* _puzzleCollectionController = nullptr;
    UiTextBinding* _labelBinding = nullptr;
};

}  // namespace lumkin
