#pragma once
// The Meadow teaches the game, on "Puzzle" beside the board: each tutorial puzzle may open a dialog
// at its start, and while the player is idle a line hint points at the next line to draw.

#include "assist/Tutorial.h"
#include "platform/Scene.h"

namespace lumkin {

class MediationController;
class ProgressController;
class PuzzleController;
class TouchController;

class TutorialController : public Controller {
public:
    // Quiet time at the start of every tutorial puzzle before any line hint.
    static constexpr float START_DELAY = 4.0f;
    // Added to an entry's gap between line hints: the hint itself runs three seconds.
    static constexpr float HINT_RUN_TIME = 3.0f;

    void Start() override;
    void Update() override;

    bool Enabled() const { return _tutorialEnabled; }
    bool DialogShown() const { return _dialogShown; }

private:
    void _puzzleStarted();
    void _puzzleStopped() { _tutorialEnabled = false; }

    TouchController* _touchController = nullptr;
    PuzzleController* _puzzleController = nullptr;
    ProgressController* _progressController = nullptr;
    MediationController* _mediationController = nullptr;
    const Template* _lineHintTemplate = nullptr;
    Tutorial _tutorial;
    float _lasthintTime = 0.0f;
    bool _tutorialEnabled = false;
    bool _dialogShown = false;
    float _delay = 0.0f;
};

}  // namespace lumkin
