#pragma once
// Until the game has its main menu, the windowed game goes straight on: a moment after start, and
// after every finished or closed puzzle, it continues with the selected puzzle as the menu's continue
// button will. The headless runner never has one; its scripts choose their puzzles.

#include "platform/Scene.h"

namespace lumkin {

class PuzzleController;
class PuzzleCollectionController;
class ProgressController;
class DialogStateController;

class QuickContinueController : public Controller {
public:
    static constexpr float START_DELAY = 1.0f;
    // Long enough for the creatures of a finished puzzle to fly off first.
    static constexpr float NEXT_DELAY = 2.5f;

    void Start() override;
    void Update() override;

private:
    void waitThenContinue(float delay);

    PuzzleController* _puzzleController = nullptr;
    PuzzleCollectionController* _puzzleCollectionController = nullptr;
    ProgressController* _progressController = nullptr;
    DialogStateController* _dialogStateController = nullptr;
    bool _waiting = false;
    float _delay = 0.0f;
};

}  // namespace lumkin
